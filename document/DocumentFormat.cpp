/*
 * Turns a header's version text into a format generation and uses it to decide whether a file
 * carries a preview picture. One process-wide generation is kept for the readers that follow a
 * header, while the preview loader works with a local one and leaves the shared value alone.
 */
#include "document/DocumentFormat.h"

#include "document/CGzipMirrorFile.h"
#include "document/DocumentHeader.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/imaging/LeadFile.h"

#include <QByteArray>
#include <cstring>
#include <string>

namespace {

int g_generation = 4;

} // namespace

int ReadFileVersion(const CString& version, int& generation)
{
    // These texts must be compared before the number is worked out: "Version 1.0" would give 10
    // and so generation 1 instead of 0.
    if (version == "1, 0, 0, 1" || version == "Version 1.0") {
        generation = 0;
        return kVersionKnown;
    }
    const int v = HeaderVersionNumber(version);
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
        // "Version 5.2" gives 52 and counts as newer, while an unlisted 32 is unknown; generation
        // is left unchanged in both cases.
        return v > 51 ? kVersionNewer : kVersionUnknown;
    }
}

int ParseFileVersion(const CString&, const CString& version)
{
    // Starting from the current value means an unknown or newer version stores back the same
    // generation.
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
                // A count larger than the data left in the file raises an exception here, which
                // ends below as result 0.
                ReadArchiveBytes(ar, bytes, n);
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
