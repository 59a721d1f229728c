#pragma once
// A plain picture read from a file (a paper product's photograph): a packed
// DIB with the name of its file, no effects, mask or geometry.
#include "widgets/PavoUIO.h"
#include "platform/afx/CString.h"

#include <QByteArray>

class PAVOUIO_EXPORT CDib2 {
public:
    // Frees the picture first; TRUE when the file gave one.
    BOOL Read(const CString& path, int bitsPerPixel);
    // Read at the screen's depth, then one quarter turn counter-clockwise for
    // each of angle >= 270, >= 180 and >= 90 that holds.
    BOOL ReadTurned(const CString& path, int angle);
    void Free() { m_dib.clear(); }
    BOOL IsValid() const { return !m_dib.isEmpty(); }
    int Width() const;
    int Height() const;
    const QByteArray& Bits() const { return m_dib; }
    const CString& GetFileName() const { return m_strFile; }

private:
    CString m_strFile;
    QByteArray m_dib;
};
