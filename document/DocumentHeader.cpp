#include "document/DocumentHeader.h"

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

// The decimal value of text, -1 when it is not made of digits only.
int DigitsValue(const std::string& text)
{
    if (text.empty() || text.size() > 6)
        return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

int HeaderVersionNumber(const CString& version)
{
    const std::string text = version.GetString();
    const size_t dot = text.find('.');
    if (dot == std::string::npos || dot <= 8 || dot + 1 >= text.size())
        return -1;
    return DigitsValue(text.substr(8, dot - 8) + text[dot + 1]);
}

void ReadArchiveBytes(CArchive& ar, QByteArray& out, DWORD n)
{
    out.clear();
    char step[kReadStep];
    for (DWORD done = 0; done < n;) {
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
                if (length == kWideMarker)
                    return CString();
            }
        }
    }
    if (length > maxLength)
        AfxThrowArchiveException(CArchiveException::endOfFile);
    QByteArray bytes;
    ReadArchiveBytes(ar, bytes, length);
    return CString(std::string(bytes.constData(), std::strlen(bytes.constData())));
}
