#include "drawing/FloodFill.h"

#include "platform/imaging/LeadBitmap.h"

#include <cstdint>
#include <vector>

namespace {

// A run of filled pixels on `row` whose neighbours on row + dir are still to
// be scanned.
struct Span {
    int row;
    int left;
    int right;
    int dir;
};

// Scan-line seed fill. Filled pixels are remembered apart from the picture:
// painting them a "visited" colour could map back to the seed colour (a
// palette, a wide tolerance) and fill forever. The pending list grows as
// needed, so no part of a large region is dropped.
class RegionFill {
public:
    RegionFill(const struct_LEAD_Bitmap* source, struct_LEAD_Bitmap* mask, int tolerance, COLORREF seed)
        : m_source(source), m_mask(mask), m_width(source->Width), m_height(source->Height),
          m_tolerance(tolerance), m_seed(seed), m_filled(std::size_t(m_width) * std::size_t(m_height))
    {
    }

    void Run(int column, int row)
    {
        Push(row, column, column, 1);
        Push(row + 1, column, column, -1);
        while (!m_pending.empty()) {
            const Span span = m_pending.back();
            m_pending.pop_back();
            ScanRow(span);
        }
    }

private:
    std::size_t Index(int row, int x) const { return std::size_t(row) * std::size_t(m_width) + std::size_t(x); }

    bool Matches(int row, int x) const
    {
        return !m_filled[Index(row, x)] && ColorsClose(L_GetPixelColor(m_source, row, x), m_seed, m_tolerance);
    }

    void Fill(int row, int x)
    {
        m_filled[Index(row, x)] = 1;
        L_PutPixelColor(m_mask, row, x, 0);
    }

    void Push(int row, int left, int right, int dir)
    {
        if (row + dir >= 0 && row + dir < m_height)
            m_pending.push_back(Span{row, left, right, dir});
    }

    // Fills the runs of row span.row + span.dir that touch span's columns and
    // queues their neighbours: onwards in the same direction, and back where a
    // run overhangs the span.
    void ScanRow(const Span& span)
    {
        const int row = span.row + span.dir;
        int x = span.left;
        while (x >= 0 && Matches(row, x))
            Fill(row, x--);
        int left = x + 1;
        bool inRun = x < span.left;
        if (inRun) {
            if (left < span.left)
                Push(row, left, span.left - 1, -span.dir);
            x = span.left + 1;
        }
        for (;;) {
            if (inRun) {
                while (x < m_width && Matches(row, x))
                    Fill(row, x++);
                Push(row, left, x - 1, span.dir);
                if (x > span.right + 1)
                    Push(row, span.right + 1, x - 1, -span.dir);
            }
            for (++x; x <= span.right && !Matches(row, x); ++x) {
            }
            if (x > span.right)
                return;
            left = x;
            inRun = true;
        }
    }

    const struct_LEAD_Bitmap* m_source;
    struct_LEAD_Bitmap* m_mask;
    int m_width;
    int m_height;
    int m_tolerance;
    COLORREF m_seed;
    std::vector<std::uint8_t> m_filled;
    std::vector<Span> m_pending;
};

} // namespace

BOOL ColorsClose(COLORREF a, COLORREF b, int tolerance)
{
    const int dr = int(GetRValue(a)) - int(GetRValue(b));
    const int dg = int(GetGValue(a)) - int(GetGValue(b));
    const int db = int(GetBValue(a)) - int(GetBValue(b));
    return dr * dr + dg * dg + db * db < std::int64_t(tolerance) * tolerance;
}

void FloodFillMask(const struct_LEAD_Bitmap* source, struct_LEAD_Bitmap* mask, int column, int row,
                   COLORREF /*clicked*/, int tolerance)
{
    if (!source || !source->Flags.Allocated || !mask)
        return;
    if (column < 0 || column >= source->Width || row < 0 || row >= source->Height)
        return;
    RegionFill(source, mask, tolerance, L_GetPixelColor(source, row, column)).Run(column, row);
}
