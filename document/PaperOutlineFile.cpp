#include "document/PaperOutlineFile.h"

#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"

#include <algorithm>

std::vector<PaperOutline> ReadPaperOutlines(CFile& file)
{
    std::vector<PaperOutline> outlines;
    int32_t count = 0;
    if (!file.ReadInt32LE(count) || count < 0)
        return outlines;
    const int records = std::min(count, int32_t(kMaxPaperOutlines));
    for (int k = 0; k < records; ++k) {
        int32_t m = 0;
        if (!file.ReadInt32LE(m) || m < 2 || m > kMaxPaperOutlinePoints)
            break;
        // The sizes are untrusted: a record must fit in what the file still holds.
        const ULONGLONG need = ULONGLONG(m) * 8 + 8;
        const ULONGLONG length = file.GetLength(), at = file.GetPosition();
        if (at > length || length - at < need)
            break;
        PaperOutline outline;
        outline.vertices.reserve(size_t(m - 1));
        bool whole = true;
        for (int i = 0; i < m && whole; ++i) {
            int32_t x = 0, y = 0;
            whole = file.ReadInt32LE(x) && file.ReadInt32LE(y);
            if (whole && i + 1 < m)
                outline.vertices.emplace_back(x, y);
        }
        int32_t px = 0, py = 0;
        if (!whole || !file.ReadInt32LE(px) || !file.ReadInt32LE(py))
            break;
        outline.position = CPoint(px, py);
        outlines.push_back(std::move(outline));
    }
    return outlines;
}

std::vector<PaperOutline> ReadPaperOutlineFile(const char* path)
{
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead))
        return {};
    try {
        std::vector<PaperOutline> outlines = ReadPaperOutlines(file);
        file.Close();
        return outlines;
    } catch (const CException&) {
        file.Abort();
        return {};
    }
}
