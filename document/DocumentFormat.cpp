#include "document/DocumentFormat.h"

#include "document/CGzipMirrorFile.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/imaging/LeadFile.h"

#include <QByteArray>
#include <cstring>
#include <string>

namespace {

constexpr WORD kWideMarker = 0xFFFE;
// Longer values are read in steps, so a length read from the file never
// sizes an allocation beyond the bytes that are really there.
constexpr UINT kReadStep = 4096;

int g_generation = 4;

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

// Reads n bytes into out, raising end-of-file when fewer are left.
void ReadExactly(CArchive& ar, QByteArray& out, DWORD n)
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

CString ReadHeaderString(CArchive& ar)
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
    QByteArray bytes;
    ReadExactly(ar, bytes, length);
    return CString(std::string(bytes.constData(), std::strlen(bytes.constData())));
}

int ReadFileVersion(const CString& version, int& generation)
{
    if (version == "1, 0, 0, 1" || version == "Version 1.0") {
        generation = 0;
        return kVersionKnown;
    }
    const std::string text = version.GetString();
    const size_t dot = text.find('.');
    // The major version after "Version ", then the first digit after the dot.
    if (dot == std::string::npos || dot <= 8 || dot + 1 >= text.size())
        return kVersionUnknown;
    const int v = DigitsValue(text.substr(8, dot - 8) + text[dot + 1]);
    if (v < 0)
        return kVersionUnknown;
    switch (v) {
    case 10: case 11: case 20:
        generation = 1;
        return kVersionKnown;
    case 30:
        generation = 2;
        return kVersionKnown;
    case 31: case 35:
        generation = 3;
        return kVersionKnown;
    case 40: case 42: case 50: case 51:
        generation = 4;
        return kVersionKnown;
    default:
        return v > 51 ? kVersionNewer : kVersionUnknown;
    }
}

int ParseFileVersion(const CString&, const CString& version)
{
    int generation = g_generation;
    const int result = ReadFileVersion(version, generation);
    g_generation = generation;
    return result;
}

int GetFormatGeneration() { return g_generation; }
void SetFormatGeneration(int generation) { g_generation = generation; }

int LoadDocumentPreview(const CString& path, struct_LEAD_Bitmap* pBitmap)
{
    if (path.IsEmpty() || !pBitmap)
        return 0;
    CGzipMirrorFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return 0;
    int result = 0;
    try {
        CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        const CString identifier = ReadHeaderString(ar);
        const CString version = ReadHeaderString(ar);
        // The generation read stays local: previews are read on worker threads.
        int generation = -1;
        if (ReadFileVersion(version, generation) == kVersionKnown && generation == 4) {
            DWORD n = 0;
            ar >> n;
            QByteArray bytes;
            if (n != 0) {
                ReadExactly(ar, bytes, n);
                result = L_LoadBitmapMemory(bytes.constData(), bytes.size(), pBitmap) == SUCCESS;
            }
        }
        ar.Abort();
    } catch (CException&) {
        result = 0;
    }
    file.Abort();
    return result;
}
