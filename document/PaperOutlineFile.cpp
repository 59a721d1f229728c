/*
 * Converts paper outlines between memory and the binary ".rma" layout, and derives the outline
 * file's name from a picture's name. ReadPaperOutlineFile opens the file and leaves the parsing to
 * ReadPaperOutlines, which checks counts and remaining length before it reserves memory.
 * FormatPaperOutlines writes the same layout, so a change to one side needs the same change to the
 * other.
 */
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
    // A count above the cap is cut down to it, not refused: the first records are still read.
    const int records = std::min(count, int32_t(kMaxPaperOutlines));
    for (int k = 0; k < records; ++k) {
        int32_t m = 0;
        if (!file.ReadInt32LE(m) || m < 2 || m > kMaxPaperOutlinePoints)
            break;
        // The sizes are untrusted: a record must fit in what the file still holds.
        const ULONGLONG need = ULONGLONG(m) * 8 + 8;
        // A record needs 8 bytes a point and 8 for the position: 40 bytes for m = 4. Testing at >
        // length first keeps the unsigned subtraction from wrapping.
        const ULONGLONG length = file.GetLength(), at = file.GetPosition();
        if (at > length || length - at < need)
            break;
        PaperOutline outline;
        outline.vertices.reserve(size_t(m - 1));
        bool whole = true;
        for (int i = 0; i < m && whole; ++i) {
            int32_t x = 0, y = 0;
            whole = file.ReadInt32LE(x) && file.ReadInt32LE(y);
            // The closing point must be read to reach the position behind it, but it is not
            // stored.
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
        // Unlike a damaged record, which keeps the outlines before it, an exception gives up the
        // whole result. Abort closes the file without throwing.
        file.Abort();
        return {};
    }
}

namespace {

void AppendInt32LE(std::string& out, int32_t value)
{
    // Shifting the unsigned value gives the same bytes for negative coordinates on any platform.
    const auto u = uint32_t(value);
    for (int shift = 0; shift < 32; shift += 8)
        out += char((u >> shift) & 0xFF);
}

} // namespace

std::string FormatPaperOutlines(const std::vector<PaperOutline>& outlines)
{
    std::string out;
    // An outline without a vertex has no record of its own.
    AppendInt32LE(out, int32_t(std::count_if(outlines.begin(), outlines.end(),
                                             [](const PaperOutline& o) { return !o.vertices.empty(); })));
    for (const PaperOutline& outline : outlines) {
        if (outline.vertices.empty())
            continue;
        AppendInt32LE(out, int32_t(outline.vertices.size() + 1));
        // Runs one step past the end, and the modulo brings back the first vertex: three vertices
        // are written as 0, 1, 2, 0 under a count of 4.
        for (size_t i = 0; i <= outline.vertices.size(); ++i) {
            const CPoint& p = outline.vertices[i % outline.vertices.size()];
            AppendInt32LE(out, p.x);
            AppendInt32LE(out, p.y);
        }
        AppendInt32LE(out, outline.position.x);
        AppendInt32LE(out, outline.position.y);
    }
    return out;
}

CString PaperOutlineFileName(const CString& pictureName)
{
    CString name = pictureName;
    // Without a separator both searches give -1, and Mid(0) keeps the whole name.
    const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    name = name.Mid(slash + 1);
    name.MakeLower();
    // "Cards\Rose.PNG" becomes "rose.rma"; ".png" alone leaves nothing and so gets no name.
    if (name.GetLength() >= 4 && name.Right(4) == ".png")
        name = name.Left(name.GetLength() - 4);
    if (name.IsEmpty() || name == "." || name == "..")
        return CString();
    return name + ".rma";
}
