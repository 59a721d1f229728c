// The alignment zone of the selection: the nearest line of the page on one
// side of the selection, or the edit zone holding it.
#include "document/CPage.h"

#include "document/CGuideLine.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

namespace {

// Side of the square that Square centres on a label, so it reaches 850000 to each side.
constexpr int kDiscHole = 1700000;
// Fixed page coordinates: these three are x on a portrait page and y otherwise, and the start and
// end below lie on the other axis.
constexpr int kStripNear = 17350000, kStripMid = 17900000, kStripFar = 18450000;
constexpr int kStripStart = 1700000, kStripEnd = 13150000;

// The candidate lines, in page coordinates, against the selection S.
struct Candidates {
    // In page coordinates, like the lines: GetAlignmentZone takes the page's position off before
    // any line is collected.
    CRect s;
    // Both lists stay ascending because they are filled through CPage::InsertSorted; the two
    // searches below rely on that order. Duplicates are kept and do no harm.
    CList<int, int> xs;
    CList<int, int> ys;

    // A rectangle's vertical edges count beside the selection's rows, its
    // horizontal edges beside its columns.
    void Overlap(const CRect& r)
    {
        // The comparisons are strict, so a rectangle that merely touches the selection's rows,
        // such as top 100 against bottom 100, adds no line.
        if (s.bottom > r.top && s.top < r.bottom) {
            CPage::InsertSorted(xs, r.left);
            CPage::InsertSorted(xs, r.right);
        }
        if (s.right > r.left && s.left < r.right) {
            CPage::InsertSorted(ys, r.top);
            CPage::InsertSorted(ys, r.bottom);
        }
    }
    void Square(CPoint centre, int side)
    {
        // The far edges are the near edges plus the side, so an odd side keeps its length: centre
        // 10 and side 5 give 8 to 13.
        Overlap(CRect(centre.x - side / 2, centre.y - side / 2, centre.x - side / 2 + side,
                      centre.y - side / 2 + side));
    }
};

// The list ascends, so the last value that passes is the largest: 0, 50, 100 with v = 70 gives 50.
// Empty when no value passes.
std::optional<int> LargestAtMost(const CList<int, int>& list, int v)
{
    std::optional<int> best;
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const int x = list.GetNext(pos);
        if (x <= v)
            best = x;
    }
    return best;
}

// The first value that passes is the smallest, so the walk can stop there: 0, 50, 100 with v = 70
// gives 100.
std::optional<int> SmallestAtLeast(const CList<int, int>& list, int v)
{
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const int x = list.GetNext(pos);
        if (x >= v)
            return x;
    }
    return std::nullopt;
}

// Steps along one direction while the label's far edge stays on the sheet;
// a step of 0 or less gives one label.
template <class F> void ForEachLabel(int origin, int label, int step, int sheet, F f)
{
    // Origin 10, label 40, step 50 and sheet 100 give labels at 10 and 60; the second ends exactly
    // on the sheet's edge and still counts. The break below keeps a step of 0 from looping for
    // ever.
    for (int left = origin; left + label <= sheet; left += step) {
        f(left);
        if (step <= 0)
            break;
    }
}

void AddMargins(const CPage& page, Candidates& c)
{
    const CPageGrid& g = page.m_grid;
    const int w = page.m_pageSize.cx, h = page.m_pageSize.cy;
    // With no single label shown, the margins are measured from the page's own edges.
    if (page.m_nCurrentPart < 1) {
        CPage::InsertSorted(c.ys, page.m_nTopMargin);
        CPage::InsertSorted(c.ys, h - page.m_nBottomMargin);
        CPage::InsertSorted(c.xs, page.m_nLeftMargin);
        CPage::InsertSorted(c.xs, w - page.m_nRightMargin);
        return;
    }
    // A shown label: the margins where they pass the sheet's unused border.
    const int rx = g.m_step.x > 0 ? (w - g.m_origin.x - g.m_size.cx) % g.m_step.x : 0;
    // What remains below the last whole label: height 297, origin 10, label 50 and step 60 leave
    // 237 % 60 = 57.
    const int ry = g.m_step.y > 0 ? (h - g.m_origin.y - g.m_size.cy) % g.m_step.y : 0;
    // A margin that ends at or before the label's origin lies outside the label and gives no line.
    if (page.m_nTopMargin > g.m_origin.y)
        CPage::InsertSorted(c.ys, page.m_nTopMargin);
    // Only the part of the margin beyond the remainder reaches into the label. With origin 10,
    // label 50, remainder 57 and margin 60, the line is at 57, 3 above the label's bottom at 60.
    if (page.m_nBottomMargin > ry)
        CPage::InsertSorted(c.ys, g.m_origin.y - page.m_nBottomMargin + g.m_size.cy + ry);
    if (page.m_nLeftMargin > g.m_origin.x)
        CPage::InsertSorted(c.xs, page.m_nLeftMargin);
    if (page.m_nRightMargin > rx)
        CPage::InsertSorted(c.xs, g.m_origin.x - page.m_nRightMargin + g.m_size.cx + rx);
}

// The strip of shape -4: its three lines across, and its ends beside the
// selection on the first or second label.
void AddStrip(const CPage& page, Candidates& c)
{
    // One body serves both orientations: across and along stand for x and y on a portrait page and
    // are swapped otherwise, as are the selection's extents and the step.
    const BOOL portrait = page.m_bPortrait != 0;
    CList<int, int>& across = portrait ? c.xs : c.ys;
    CList<int, int>& along = portrait ? c.ys : c.xs;
    const int lo = portrait ? c.s.left : c.s.top, hi = portrait ? c.s.right : c.s.bottom;
    const int from = portrait ? c.s.top : c.s.left, to = portrait ? c.s.bottom : c.s.right;
    const int step = portrait ? page.m_grid.m_step.y : page.m_grid.m_step.x;
    for (int v : {kStripNear, kStripMid, kStripFar})
        CPage::InsertSorted(across, v);
    // The three lines above count wherever the selection is; the ends count only when it overlaps
    // the strip's width.
    if (!(lo < kStripFar && hi > kStripNear))
        return;
    // The first label is tried first, so a selection that meets the strip on both labels gets only
    // the first one's ends.
    if (from < kStripEnd && to > kStripStart) {
        CPage::InsertSorted(along, kStripStart);
        CPage::InsertSorted(along, kStripEnd);
    } else if (from < step + kStripEnd && to > step + kStripStart) {
        CPage::InsertSorted(along, step + kStripStart);
        CPage::InsertSorted(along, step + kStripEnd);
    }
}

void AddFolds(const CPage& page, Candidates& c)
{
    const CPageGrid& g = page.m_grid;
    const int b = g.m_nOptionB;
    // These two magnitudes have one fixed rectangle instead of evenly divided labels, hence the
    // return before the general case.
    if (std::abs(b) == 128 || std::abs(b) == CPageGrid::kInsertSheet) {
        const CRect fold = std::abs(b) == 128 ? CRect(14200000, 1350000, 15500000, 19650000)
                                              : CRect(3650000, 15900000, 17350000, 27700000);
        // A positive value gives vertical lines. For a negative one the rectangle is read with its
        // axes swapped: top and bottom are compared with x, and left and right become y lines.
        if (b > 0 && c.s.bottom > fold.top && c.s.top < fold.bottom) {
            CPage::InsertSorted(c.xs, fold.left);
            CPage::InsertSorted(c.xs, fold.right);
        } else if (b < 0 && c.s.right > fold.top && c.s.left < fold.bottom) {
            CPage::InsertSorted(c.ys, fold.left);
            CPage::InsertSorted(c.ys, fold.right);
        }
        return;
    }
    int columns = 0, rows = 0;
    page.GetPartCount(columns, rows);
    // The lines cut each label into b + 1 equal parts: b = 2 on a width of 90 puts them at 30 and
    // 60. A negative value does the same down the rows, with 1 - b parts.
    if (b > 0)
        for (int col = 0; col < columns; ++col)
            for (int k = 1; k <= b; ++k)
                CPage::InsertSorted(c.xs, g.m_origin.x + col * g.m_step.x + k * g.m_size.cx / (b + 1));
    else
        for (int row = 0; row < rows; ++row)
            for (int k = 1; k <= -b; ++k)
                CPage::InsertSorted(c.ys, g.m_origin.y + row * g.m_step.y + k * g.m_size.cy / (1 - b));
}

void AddLabelLines(const CPage& page, Candidates& c, int flags)
{
    const CPageGrid& g = page.m_grid;
    const int w = page.m_pageSize.cx, h = page.m_pageSize.cy;
    const BOOL shown = page.m_nCurrentPart >= 1;
    const int a = g.m_nOptionA;
    if (a == -5 && shown)
        c.Square(CPoint(g.m_origin.x + g.m_size.cx / 2, g.m_origin.y + g.m_size.cy / 2), kDiscHole);
    // A shown label brings its ring even when the label-grid flag is off, which is why
    // CollectLines calls this method without testing that flag.
    if ((a == -2 || a == -3 || a == -4) && ((flags & 8) || shown)) {
        const int inset = a == -2 ? 3800000 : 5000000;
        CRect ring(g.m_origin.x + inset, g.m_origin.y + inset, g.m_origin.x + g.m_size.cx - inset,
                   g.m_origin.y + g.m_size.cy - inset);
        // Goes through Overlap, so the ring's sides count only beside a selection that shares its
        // rows or columns.
        c.Overlap(ring);
        if (a == -4)
            AddStrip(page, c);
        if (!shown) {
            // The second disc of the sheet.
            if (page.m_bPortrait)
                ring.OffsetRect(0, g.m_step.y);
            else
                ring.OffsetRect(g.m_step.y, 0);
            c.Overlap(ring);
        }
    }
    if (!(flags & 8))
        return;
    // This layout takes its two rectangles in place of the regular grid and must return before the
    // grid is stepped through.
    if (std::abs(g.m_nOptionB) == CPageGrid::kInsertSheet) {
        CRect first, second;
        CPageGrid::GetInsertRects(g.m_nOptionB, first, second);
        c.Overlap(first);
        c.Overlap(second);
        return;
    }
    // Label edges count over the whole sheet, whatever rows the selection occupies, unlike the
    // rectangles given to Overlap.
    ForEachLabel(g.m_origin.x, g.m_size.cx, g.m_step.x, w, [&](int x) {
        CPage::InsertSorted(c.xs, x);
        CPage::InsertSorted(c.xs, x + g.m_size.cx);
    });
    ForEachLabel(g.m_origin.y, g.m_size.cy, g.m_step.y, h, [&](int y) {
        CPage::InsertSorted(c.ys, y);
        CPage::InsertSorted(c.ys, y + g.m_size.cy);
    });
    if (a == -5)
        ForEachLabel(g.m_origin.x, g.m_size.cx, g.m_step.x, w, [&](int x) {
            ForEachLabel(g.m_origin.y, g.m_size.cy, g.m_step.y, h, [&](int y) {
                c.Square(CPoint(x + g.m_size.cx / 2, y + g.m_size.cy / 2), kDiscHole);
            });
        });
}

void CollectLines(const CPage& page, Candidates& c, int flags)
{
    // The page edges are added whatever the flags, so a selection inside the page finds a line on
    // either side.
    for (int x : {0, int(page.m_pageSize.cx)})
        CPage::InsertSorted(c.xs, x);
    for (int y : {0, int(page.m_pageSize.cy)})
        CPage::InsertSorted(c.ys, y);
    if (flags & 1)
        AddMargins(page, c);
    // Guide positions include the page's position; it is subtracted to bring them into the page
    // coordinates of the other lines.
    if (flags & 4) {
        for (POSITION pos = page.GetFirstHorzGuidePosition(); pos;)
            CPage::InsertSorted(c.ys, page.GetNextHorzGuide(pos)->m_nPosition - page.m_ptPosition.y);
        for (POSITION pos = page.GetFirstVertGuidePosition(); pos;)
            CPage::InsertSorted(c.xs, page.GetNextVertGuide(pos)->m_nPosition - page.m_ptPosition.x);
    }
    AddLabelLines(page, c, flags);
    if ((flags & 16) && page.m_grid.m_nOptionB != 0)
        AddFolds(page, c);
}


// Edit-zone mode: the sides of the first zone that strictly holds the
// selection's centre.
BOOL AlignInZone(const CPage& page, const CRect& selection, int kind, CPoint& result)
{
    // The selection arrives here without the page's position taken off, and the zones are compared
    // with it in that same frame.
    const CPoint c((selection.left + selection.right) / 2, (selection.top + selection.bottom) / 2);
    for (POSITION pos = page.GetFirstEditZonePosition(); pos;) {
        const CPrefEdZone* z = page.GetNextEditZone(pos);
        const CPoint p = z->m_position;
        const CSize sz = z->m_size;
        // A centre exactly on a zone's border is not held by it, and where zones overlap the first
        // in the list wins.
        if (!(p.x < c.x && c.x < p.x + sz.cx && p.y < c.y && c.y < p.y + sz.cy))
            continue;
        // Only the coordinate that belongs to the kind is written; the other keeps the caller's
        // value.
        switch (kind) {
        case 8: result.x = p.x; break;
        case 9: result.x = p.x + sz.cx; break;
        case 10: result.x = p.x + int(0.5 * sz.cx); break;
        case 11: result.y = p.y + int(0.5 * sz.cy); break;
        case 13: result.y = p.y + sz.cy; break;
        // Kind 12, the top, arrives here, and so does any kind not listed.
        default: result.y = p.y; break;
        }
        return TRUE;
    }
    return FALSE;
}

} // namespace

void CPage::InsertSorted(CList<int, int>& list, int value)
{
    // Handles the empty list and a new smallest value, so the walk below starts from a head that
    // is less than the value.
    if (list.IsEmpty() || list.GetHead() >= value) {
        list.AddHead(value);
        return;
    }
    // Finds the last element not above the value: for 40 in 10, 30, 50 it stops at 30, and 40 goes
    // in behind it.
    POSITION pos = list.GetHeadPosition(), after = pos;
    while (pos) {
        // GetNext moves pos on, so the element's own position has to be saved first.
        POSITION here = pos;
        if (list.GetNext(pos) <= value)
            after = here;
    }
    list.InsertAfter(after, value);
}

// The members' rectangles at their offsets in the selection, moved by the
// selection offset: the selection group's rectangle, taken fresh.
CRect CPage::GetSelectionRect() const
{
    CTmpGroup& selection = const_cast<CTmpGroup&>(m_selectionGroup);
    CRect all;
    for (POSITION pos = selection.GetFirstChildPosition(nullptr); pos;) {
        // Must be read before GetNextChild, which advances pos to the following member.
        const POINT offset = *selection.GetOffsetPtrAt(&pos);
        CDraw* pObject = selection.GetNextChild(&pos);
        CRect rc;
        pObject->GetRect(&rc);
        rc.OffsetRect(offset.x + m_ptSelectionOffset.x, offset.y + m_ptSelectionOffset.y);
        // The first member's rectangle replaces the empty start; later ones widen it.
        all = all.IsRectEmpty() ? rc : (all | rc);
    }
    return all;
}

// Finds where the selection's side or centre should go: kinds 8, 9 and 10 are left, right and
// centre in x; 12, 13 and 11 are top, bottom and centre in y. One coordinate of result is written,
// and on FALSE neither is.
BOOL CPage::GetAlignmentZone(CPoint& result, int kind, int flags, int limit)
{
    const CRect selection = GetSelectionRect();
    // Zone mode needs this exact value and ignores the limit. Combined with other flags, 2 has no
    // effect on the line search.
    if (flags == 2)
        return AlignInZone(*this, selection, kind, result);
    Candidates lines;
    lines.s = selection;
    lines.s.OffsetRect(-m_ptPosition.x, -m_ptPosition.y);
    CollectLines(*this, lines, flags);
    const CRect& s = lines.s;
    std::optional<int> value;
    const BOOL horizontal = kind == 8 || kind == 9 || kind == 10;
    switch (kind) {
    case 8: value = LargestAtMost(lines.xs, s.left); break;
    case 9: value = SmallestAtLeast(lines.xs, s.right); break;
    case 12: value = LargestAtMost(lines.ys, s.top); break;
    case 13: value = SmallestAtLeast(lines.ys, s.bottom); break;
    case 10:
    case 11: {
        const CList<int, int>& list = kind == 10 ? lines.xs : lines.ys;
        const auto low = LargestAtMost(list, kind == 10 ? s.left : s.top);
        const auto high = SmallestAtLeast(list, kind == 10 ? s.right : s.bottom);
        if (low && high)
            value = (*low + *high) / 2;
        break;
    }
    default: break;
    }
    if (!value)
        return FALSE;
    if (limit != -1) {
        if (kind == 8 || kind == 12)
            value = std::max(*value, limit);
        else if (kind == 9 || kind == 13)
            value = std::min(*value, limit);
    }
    // Undoes the shift made before the search, so the caller gets the coordinate in the
    // selection's original frame.
    if (horizontal)
        result.x = *value + m_ptPosition.x;
    else
        result.y = *value + m_ptPosition.y;
    return TRUE;
}

