/*
 * Reads a picture file into bytes and can turn it in quarter steps; an empty array stands for no
 * picture.
 */
#include "widgets/CDib2.h"

#include "platform/imaging/PackedDibFile.h"

BOOL CDib2::Read(const CString& path, int bitsPerPixel)
{
    Free();
    m_strFile = path;
    m_dib = LoadDibFromFile(path.ToQString(), bitsPerPixel);
    return IsValid();
}

BOOL CDib2::ReadTurned(const CString& path, int angle)
{
    const BOOL read = Read(path, GetScreenBitsPerPixel());
    // Angle 180 passes the tests for 180 and 90, hence two turns; 45 passes none.
    if (read)
        for (int quarter : {270, 180, 90})
            if (angle >= quarter)
                m_dib = RotateDibQuarter(m_dib);
    return read;
}

int CDib2::Width() const { return IsValid() ? DibWidth(m_dib) : 0; }

int CDib2::Height() const { return IsValid() ? DibHeight(m_dib) : 0; }
