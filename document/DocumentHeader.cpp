/*
 * Decodes the length-prefixed strings and raw byte runs at the start of a file. Lengths come from
 * the file itself, so they are checked against a limit and the bytes are gathered in small steps,
 * with an end-of-file exception when too few arrive.
 */
#include "document/DocumentHeader.h"

#include "document/HeaderVersion.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr WORD kWideMarker = 0xFFFE;
constexpr UINT kReadStep = 4096;

// The WORD or DWORD that follows a BYTE 0xFF; 0xFFFE is handed back as is.
DWORD ReadLongLength(CArchive& ar)
{
    WORD w = 0;
    ar >> w;
    if (w != 0xFFFF)
        return w;
    DWORD dw = 0;
    ar >> dw;
    return dw;
}


} // namespace

int HeaderVersionNumber(const CString& version)
{
    return HeaderVersionFromText(version.GetString());
}

void ReadArchiveBytes(CArchive& ar, QByteArray& out, DWORD n)
{
    out.clear();
    char step[kReadStep];
    for (DWORD done = 0; done < n;) {
        // For n = 10000 the steps are 4096, 4096 and 1808 bytes.
        const UINT want = UINT(std::min<DWORD>(kReadStep, n - done));
        if (ar.Read(step, want) != want)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        out.append(step, qsizetype(want));
        done += want;
    }
}

CString ReadHeaderString(CArchive& ar, DWORD maxLength)
{
    BYTE b = 0;
    ar >> b;
    DWORD length = b;
    if (b == 0xFF) {
        length = ReadLongLength(ar);
        if (length == kWideMarker) {
            ar >> b;
            length = b;
            if (b == 0xFF) {
                length = ReadLongLength(ar);
                // A second wide marker gives an empty string, with no text bytes read.
                if (length == kWideMarker)
                    return CString();
            }
        }
    }
    if (length > maxLength)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    QByteArray bytes;
    ReadArchiveBytes(ar, bytes, length);
    // QByteArray keeps a zero after its data, so strlen stops even when the text has none or is
    // empty.
    return CString(std::string(bytes.constData(), std::strlen(bytes.constData())));
}
