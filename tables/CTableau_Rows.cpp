// The table's row and column operations. Each pair of twins is one routine
// taking the axis: rows true works on rows and heights, false on columns
// and widths.
#include "platform/afx/CException.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tables/TableCells.h"
#include "text/CNewBlock.h"

#include <algorithm>
#include <chrono>
#include <set>

using tables_detail::FrameOf;
using tables_detail::ScaleCellAbout;

namespace {

// The extent of a rectangle along the chosen axis; passing !rows instead of rows gives the extent
// across it.
int SizeAlong(bool rows, const CRect& rc) { return rows ? rc.Height() : rc.Width(); }

// A cell grown along one axis by delta, about a point of its own; a cell of
// no size cannot be scaled and stays.
void GrowAlong(CCell* pCell, bool rows, int delta, CPoint about)
{
    const int size = SizeAlong(rows, FrameOf(pCell));
    if (size == 0 || delta == 0)
        return;
    // The division is done in double, so a cell of 50 grown by 10 gets the factor 1.2. The other
    // axis gets 1.0 and keeps its size.
    const double f = double(size + delta) / size;
    ScaleCellAbout(pCell, rows ? 1.0 : f, rows ? f : 1.0, about);
}

CPoint TopLeft(CCell* pCell) { return FrameOf(pCell).TopLeft(); }

// The far edge of the axis: the bottom-left (rows) or top-right corner.
CPoint FarCorner(CCell* pCell, bool rows)
{
    // Scaling about this corner holds the far edge still, so the cell gives or takes at its near
    // edge. The second coordinate has no effect, as that axis is scaled by 1.0.
    const CRect rc = FrameOf(pCell);
    return rows ? CPoint(rc.left, rc.bottom) : CPoint(rc.right, rc.top);
}

// A merged-away cell yields its master; one that has no master yields itself.
CCell* BlockOf(CCell* pCell) { return pCell->IsMergedAway() && pCell->GetMaster() ? pCell->GetMaster() : pCell; }

// The number stored on the cell. It lags behind the lists until RenumberAndRelayout, and the band
// routines count on that: they compare old numbers with old indices while they work.
int BandOf(bool rows, const CCell* pCell) { return rows ? pCell->GetRow() : pCell->GetColumn(); }

} // namespace

// --- Shared steps --------------------------------------------------------------

int CTableau::CellStart(bool rows, int band) const
{
    const std::vector<int>& bands = rows ? m_arrRowHeights : m_arrColWidths;
    // An outer band holds half a gap, on its inner side; an inner band holds half a gap on both.
    // With spacing 10 and bands 55, 60, 55 the cells start at 0, 5 + 55 = 60 and 5 + 115 = 120.
    int start = band > 0 ? HalfSpacing() : 0;
    for (int b = 0; b < band; ++b)
        start += bands.at(size_t(b));
    return start;
}

// Takes the band's own share of the spacing off its size. In the example of bands 55, 60, 55 the
// cells end at 50, at 60 + 60 - 10 = 110 and at 120 + 55 - 5 = 170. A band past the end makes at()
// throw.
int CTableau::CellEnd(bool rows, int band) const
{
    const std::vector<int>& bands = rows ? m_arrRowHeights : m_arrColWidths;
    return CellStart(rows, band) + bands.at(size_t(band)) - BandSpacing(band, BandCount(rows));
}

// The last step of a structural change. The row lists, the counts and the band sizes must already
// agree when it is called, because the grid is rebuilt from the new state before the cells are
// numbered through it.
void CTableau::RenumberAndRelayout()
{
    RebuildGrid();
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            Cell(r, c)->SetRowCol(r, c);
    // The spacing itself does not change; the call is made for the layout it brings about.
    SetCellSpacing(m_nSpacing);
}

// --- Appending -------------------------------------------------------------------

void CTableau::AddRow(int count)
{
    // A table whose structure follows data ignores the request without an error. The test comes
    // before the argument checks, so a bad count goes unreported there too.
    if (!StructureFollowsData())
        AddBands(true, count);
}

void CTableau::AddColumn(int count)
{
    if (!StructureFollowsData())
        AddBands(false, count);
}

// Adds count bands past the far edge, each as large as the band that was last at the start. A
// count of 0 only recalculates the bounds. New cells are made at their final place, so no relayout
// follows as it does after an insertion.
void CTableau::AddBands(bool rows, int count)
{
    if (count < 0 || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    std::vector<int>& bands = Bands(rows);
    const int old = BandCount(rows), across = BandCount(!rows);
    // Read before the loop, which enlarges the last band when it stops being the outer one.
    const int last = bands.back();
    // Models are read before the first new band changes the grid.
    std::vector<CCell*> models;
    for (int i = 0; i < across; ++i)
        models.push_back(BlockOf(CellOn(rows, old - 1, i)));
    for (int k = 0; k < count; ++k) {
        // The edge must include the band added by the previous pass, so the bounds are brought up
        // to date before m_rect is read.
        RecalcBounds(0, 0, 2);
        const int edge = rows ? m_rect.bottom : m_rect.right;
        // The old outer band becomes an inner one and takes the second half of its gap; the new
        // band gets the outer size.
        bands.back() += HalfSpacing();
        bands.push_back(last);
        // With spacing 10, an edge at 170 and a last band of 55, the new cell runs from 180 to 170
        // + 5 + 55 = 230. That is 50, the content of an outer band of 55.
        const int from = edge + m_nSpacing, to = edge + HalfSpacing() + last;
        std::vector<CCell*> made;
        for (int i = 0; i < across; ++i) {
            const int a = CellStart(!rows, i), b = CellEnd(!rows, i);
            const CRect rc = rows ? CRect(a, from, b, to) : CRect(from, a, to, b);
            auto* pCell = new CCell;
            pCell->SetParent(this);
            pCell->InitFromModel(rc.left, rc.top, rc, models[size_t(i)]);
            pCell->SetRowCol(rows ? old + k : i, rows ? i : old + k);
            AddChildHeadKeepBounds(0, 0, pCell);
            made.push_back(pCell);
        }
        if (rows) {
            m_arrRows.push_back(made);
            ++m_nRows;
        } else {
            // m_arrRows is held by rows, so a new column gives one cell to each list, while a new
            // row is a list of its own.
            for (int i = 0; i < across; ++i)
                m_arrRows[size_t(i)].push_back(made[size_t(i)]);
            ++m_nCols;
        }
        // The grid is rebuilt in each pass, once lists and counts agree again.
        RebuildGrid();
    }
    RecalcBounds(0, 0, 2);
}

// --- Inserting -------------------------------------------------------------------

void CTableau::InsertRow(int row, BOOL bSplit)
{
    if (!StructureFollowsData())
        InsertBand(true, row, bSplit);
}

void CTableau::InsertColumn(int column, BOOL bSplit)
{
    if (!StructureFollowsData())
        InsertBand(false, column, bSplit);
}

// Puts a new band before index, which may not equal the count: appending is left to AddBands.
// Without bSplit the table grows by a band; with it, the old band's size is shared between the
// two. The grid stays the old one until the closing RenumberAndRelayout, so CellOn keeps returning
// the old cells throughout.
void CTableau::InsertBand(bool rows, int index, BOOL bSplit)
{
    const int count = BandCount(rows), across = BandCount(!rows);
    if (index < 0 || index >= count || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    std::vector<int>& bands = Bands(rows);
    const int h = bands[size_t(index)], half = HalfSpacing(), sp = m_nSpacing;
    const bool first = index == 0, last = index == count - 1;
    int newBand = 0, oldBand = 0, content = 0;
    if (!bSplit) {
        // The new band comes before the old one, so at the last place it is an inner band and
        // needs a whole gap. With spacing 10 and h = 55 the new band is 60, the old one stays 55
        // and the content is 50.
        if (last)
            newBand = h + half, oldBand = h, content = h - half;
        else if (first)
            newBand = h, oldBand = h + half, content = h - half;
        else
            newBand = oldBand = h, content = h - sp;
    } else {
        // The old band keeps what the halving leaves, an odd unit included.
        if (!first && !last) {
            // An inner band of 61 with spacing 10 gives a new band of 30 with content 20, and
            // leaves 31 with content 21.
            newBand = h / 2;
            content = newBand - sp;
        } else if (last && !first) {
            // Only what lies beyond the outer half gap is halved, so both contents match: h = 55
            // gives 25 + 5 = 30 for the new band and 25 for the old, each with content 20.
            newBand = (h - half) / 2 + half;
            content = newBand - sp;
        } else {
            newBand = (h - half) / 2;
            content = newBand - half;
        }
        oldBand = h - newBand;
    }
    // The new cells' extent across the axis is read before the bands change.
    std::vector<CRect> rects;
    for (int i = 0; i < across; ++i) {
        const int a = CellStart(!rows, i), b = CellEnd(!rows, i);
        // Along the axis the rectangle starts at 0 and not at the band's place; only its size
        // counts until the relayout.
        rects.push_back(rows ? CRect(a, 0, b, content) : CRect(0, a, content, b));
    }
    bands.insert(bands.begin() + index, newBand);
    // The old band has moved up by one, so its new size belongs at index + 1.
    bands[size_t(index) + 1] = oldBand;

    std::vector<CCell*> made;
    std::set<CCell*> grown;
    for (int i = 0; i < across; ++i) {
        CCell* old = CellOn(rows, index, i);
        auto* pCell = new CCell;
        pCell->SetParent(this);
        pCell->InitFromModel(rects[size_t(i)].left, rects[size_t(i)].top, rects[size_t(i)], old);
        pCell->SetRowCol(rows ? index : i, rows ? i : index);
        AddChildHeadKeepBounds(0, 0, pCell);
        made.push_back(pCell);
        if (bSplit) {
            const int size = SizeAlong(rows, FrameOf(old));
            if (size != 0)
                GrowAlong(old, rows, -(sp + content), CPoint(0, 0));
        }
        CCell* master = old->IsMergedAway() ? old->GetMaster() : nullptr;
        // A block that began in an earlier band runs through the insertion point, so the new cell
        // joins it. A block that begins at index is pushed along whole and does not take the new
        // cell in.
        if (master && BandOf(rows, master) < index) {
            master->AddMergedCell(pCell);
            // The set makes a block grow once, however many of its cells lie in this band. In a
            // split the block's total extent is unchanged, so it does not grow at all.
            if (!bSplit && grown.insert(master).second)
                GrowAlong(master, rows, newBand, CPoint(0, 0));
        }
    }
    // A block lying along the band: the new cell under its master leads the
    // new cells beside it, as wide as the old master.
    std::set<CCell*> spanned;
    // Runs after the first loop because it needs all of made. If a master in column 1 covers
    // columns 1 and 2, made[1] becomes the lead, takes in made[2] and is widened from one column
    // to the master's width.
    for (int i = 0; i < across; ++i) {
        CCell* old = CellOn(rows, index, i);
        CCell* master = old->IsMergedAway() ? old->GetMaster() : nullptr;
        if (!master || BandOf(rows, master) != index)
            continue;
        CCell* lead = made[size_t(BandOf(!rows, master))];
        lead->AddMergedCell(made[size_t(i)]);
        if (spanned.insert(lead).second) {
            const int want = SizeAlong(!rows, FrameOf(master)), have = SizeAlong(!rows, FrameOf(lead));
            GrowAlong(lead, !rows, want - have, CPoint(0, 0));
        }
    }
    if (rows) {
        m_arrRows.insert(m_arrRows.begin() + index, made);
        ++m_nRows;
    } else {
        for (int i = 0; i < across; ++i)
            m_arrRows[size_t(i)].insert(m_arrRows[size_t(i)].begin() + index, made[size_t(i)]);
        ++m_nCols;
    }
    RenumberAndRelayout();
}

// --- Deleting and restoring ---------------------------------------------------------

void CTableau::DeleteRow(int row, BOOL bDelete)
{
    if (!StructureFollowsData())
        DeleteBand(true, row, bDelete);
}

void CTableau::DeleteColumn(int column, BOOL bDelete)
{
    if (!StructureFollowsData())
        DeleteBand(false, column, bDelete);
}

// Removes one band and closes the gap. The last remaining band cannot be deleted. Cells are
// collected through the old grid first, then freed from their blocks, and only then taken out of
// the table.
void CTableau::DeleteBand(bool rows, int index, BOOL bDelete)
{
    const int count = BandCount(rows), across = BandCount(!rows);
    if (index < 0 || index >= count || count < 2 || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    std::vector<int>& bands = Bands(rows);
    const int h = bands[size_t(index)];
    // What a block crossing the band loses: the band's content and one gap.
    const int taken = h - BandSpacing(index, count) + m_nSpacing;
    bands.erase(bands.begin() + index);
    // The band that becomes the outer one gives up half the spacing, unless
    // it was outer already (the two-band table).
    if (count > 2) {
        if (index == count - 1)
            bands.back() -= HalfSpacing();
        else if (index == 0)
            bands.front() -= HalfSpacing();
    }
    std::vector<CCell*> cells;
    for (int i = 0; i < across; ++i)
        cells.push_back(CellOn(rows, index, i));
    std::set<CCell*> shrunk;
    for (CCell* pCell : cells) {
        if (pCell->IsMergedAway() && pCell->GetMaster()) {
            CCell* master = pCell->GetMaster();
            master->RemoveMergedCell(pCell);
            // A master in the deleted band goes with it and needs no new size; one elsewhere
            // shrinks once, even if several of its cells are removed.
            if (BandOf(rows, master) != index && shrunk.insert(master).second)
                GrowAlong(master, rows, -taken, CPoint(0, 0));
        } else if (!pCell->MergedCells().empty()) {
            pCell->RemoveMergedCell(nullptr);
        }
    }
    for (CCell* pCell : cells) {
        // A column's cells are spread over all row lists and are taken out one by one, before
        // RemoveChild. A row's list is dropped whole below.
        if (!rows)
            for (auto& list : m_arrRows)
                list.erase(std::remove(list.begin(), list.end(), pCell), list.end());
        RemoveChild(pCell, bDelete ? 2 : 0);
    }
    if (rows) {
        m_arrRows.erase(m_arrRows.begin() + index);
        --m_nRows;
    } else {
        --m_nCols;
    }
    RenumberAndRelayout();
}

void CTableau::RestoreRow(int row, std::vector<CCell*>& cells)
{
    if (!StructureFollowsData())
        RestoreBand(true, row, cells);
}

void CTableau::RestoreColumn(int column, std::vector<CCell*>& cells)
{
    if (!StructureFollowsData())
        RestoreBand(false, column, cells);
}

// Puts a band of existing cells back, the counterpart of DeleteBand. Here index may equal the
// count, which restores the last band. The cells must be as many as the other axis has bands, with
// no null among them.
void CTableau::RestoreBand(bool rows, int index, std::vector<CCell*>& cells)
{
    const int count = BandCount(rows), across = BandCount(!rows);
    if (index < 0 || index > count || int(cells.size()) != across || m_ppGrid.empty() ||
        std::find(cells.begin(), cells.end(), nullptr) != cells.end())
        AfxThrowInvalidArgException();
    std::vector<int>& bands = Bands(rows);
    // The size is taken from the first cell alone. With spacing 10 a cell of 50 gives an inner
    // band of 60, or 55 at either end.
    int band = m_nSpacing + SizeAlong(rows, FrameOf(cells.front()));
    if (index == 0 || index == count) {
        band -= HalfSpacing();
        // The band that stops being the outer one takes its whole gap back.
        if (count > 1)
            (index == 0 ? bands.front() : bands.back()) += HalfSpacing();
    }
    bands.insert(bands.begin() + index, band);
    for (CCell* pCell : cells) {
        pCell->SetParent(this);
        AddChildHeadKeepBounds(0, 0, pCell);
    }
    if (rows) {
        m_arrRows.insert(m_arrRows.begin() + index, cells);
        ++m_nRows;
    } else {
        for (int i = 0; i < across; ++i)
            m_arrRows[size_t(i)].insert(m_arrRows[size_t(i)].begin() + index, cells[size_t(i)]);
        ++m_nCols;
    }
    RenumberAndRelayout();
}

// --- Boundaries and band sizes ------------------------------------------------------

void CTableau::MoveRowBoundary(int boundary, int distance) { MoveBoundary(true, boundary, distance); }

// Boundary moves and resizing do not ask StructureFollowsData, unlike the operations that change
// the number of bands.
void CTableau::MoveColumnBoundary(int boundary, int distance) { MoveBoundary(false, boundary, distance); }

// Boundary b lies before band b, so 0 and count are the table's outer edges and move just one
// band. An inner boundary takes from one side what it gives to the other, which keeps the total.
// No relayout follows, so each cell is scaled about a corner that must stay put.
void CTableau::MoveBoundary(bool rows, int b, int distance)
{
    const int count = BandCount(rows), across = BandCount(!rows);
    if (b < 0 || b > count || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    std::vector<int>& bands = Bands(rows);
    if (b > 0) {
        bands[size_t(b) - 1] += distance;
        for (int i = 0; i < across; ++i) {
            CCell* above = CellOn(rows, b - 1, i);
            // A block running across the boundary keeps its size.
            if (b < count && above->HasMergedCell(CellOn(rows, b, i)))
                continue;
            GrowAlong(above, rows, distance, TopLeft(above));
            CCell* master = above->IsMergedAway() ? above->GetMaster() : nullptr;
            // A block ending at this boundary is recognised by its last merged cell, which can
            // match only once. A master in band b - 1 is one of the cells of this loop and has
            // grown already.
            if (master && master->GetLastMergedCell() == above && BandOf(rows, master) != b - 1)
                GrowAlong(master, rows, distance, TopLeft(master));
        }
    }
    if (b < count) {
        bands[size_t(b)] -= distance;
        for (int i = 0; i < across; ++i) {
            CCell* pCell = CellOn(rows, b, i);
            GrowAlong(pCell, rows, -distance, FarCorner(pCell, rows));
        }
    }
}

void CTableau::ResizeRow(int row, int distance) { ResizeBand(true, row, distance); }

void CTableau::ResizeColumn(int column, int distance) { ResizeBand(false, column, distance); }

// Changes one band and leaves its neighbours' sizes alone, so the table's total changes by
// distance. The closing relayout moves the bands behind it.
void CTableau::ResizeBand(bool rows, int index, int distance)
{
    const int across = BandCount(!rows);
    if (index < 0 || index >= BandCount(rows) || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    Bands(rows)[size_t(index)] += distance;
    std::set<CCell*> grown;
    for (int i = 0; i < across; ++i) {
        CCell* pCell = CellOn(rows, index, i);
        GrowAlong(pCell, rows, distance, FarCorner(pCell, rows));
        CCell* master = pCell->IsMergedAway() ? pCell->GetMaster() : nullptr;
        // Only masters from earlier bands are grown here; one lying in this band was already
        // scaled as pCell.
        if (master && BandOf(rows, master) < index && grown.insert(master).second)
            GrowAlong(master, rows, distance, CPoint(0, 0));
    }
    SetCellSpacing(m_nSpacing);
}

// --- Moving bands --------------------------------------------------------------------

BOOL CTableau::IsBandFixed(int, int) { return FALSE; }

// Moves a row (kind 0) or a column (kind 1) from one place to another. Every band in the range
// shifts, so a single fixed one refuses the move with FALSE before anything has changed. Equal
// places skip that test and return TRUE.
BOOL CTableau::Permute(int kind, int from, int to)
{
    const bool rows = kind == 0;
    const int count = BandCount(rows);
    if ((kind != 0 && kind != 1) || from < 0 || from >= count || to < 0 || to >= count || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    const int lo = std::min(from, to), hi = std::max(from, to);
    for (int b = lo; b <= hi && from != to; ++b)
        if (IsBandFixed(kind, b))
            return FALSE;
    // One rotation of the range moves the band and shifts those between.
    auto move = [&](auto& v) {
        // Moving 0 to 2 turns 0, 1, 2, 3 into 1, 2, 0, 3; moving 3 to 1 gives 0, 3, 1, 2.
        if (from < to)
            std::rotate(v.begin() + from, v.begin() + from + 1, v.begin() + to + 1);
        else if (from > to)
            std::rotate(v.begin() + to, v.begin() + from, v.begin() + from + 1);
    };
    std::vector<int>& bands = Bands(rows);
    // The outer bands' half gaps stay with the outer places.
    std::vector<int> content(bands.size());
    for (size_t b = 0; b < bands.size(); ++b)
        content[b] = bands[b] - BandSpacing(int(b), count);
    move(content);
    for (size_t b = 0; b < bands.size(); ++b)
        bands[b] = content[b] + BandSpacing(int(b), count);
    if (rows)
        move(m_arrRows);
    else
        for (auto& list : m_arrRows)
            move(list);
    RenumberAndRelayout();
    return TRUE;
}

void CTableau::ReverseRows()
{
    // Rows from i on are still in their old places, so taking each to the front reverses the
    // order: 0, 1, 2 becomes 1, 0, 2 and then 2, 1, 0.
    for (int i = 1; i < m_nRows; ++i)
        Permute(0, i, 0);
}

void CTableau::ReverseColumns()
{
    for (int i = 1; i < m_nCols; ++i)
        Permute(1, i, 0);
}

// --- Sorting ---------------------------------------------------------------------------

namespace {

CString CellText(CCell* pCell)
{
    CString text;
    pCell->GetText(text, 0);
    return text;
}

// Out of order: the first compares greater (ascending) or smaller, case ignored.
bool OutOfOrder(const CString& a, const CString& b, BOOL bAscending)
{
    // Cells compare as text, not as numbers: ascending, "10" comes before "9". Equal texts are
    // never out of order, which keeps sorts stable.
    const int cmp = a.CompareNoCase(b);
    return bAscending ? cmp > 0 : cmp < 0;
}

} // namespace

// One step of an exchange sort on row and the row after it. TRUE means they were exchanged, and
// order with them; FALSE means either that they were in order or that a fixed row refused the
// move.
BOOL CTableau::SortCompareSwap(int row, int column, BOOL bAscending, std::vector<int>& order)
{
    if (row < 0 || row + 1 >= m_nRows || column < 0 || column >= m_nCols || order.size() < size_t(m_nRows))
        AfxThrowInvalidArgException();
    if (!OutOfOrder(CellText(Cell(row, column)), CellText(Cell(row + 1, column)), bAscending))
        return FALSE;
    if (!Permute(0, row + 1, row))
        return FALSE;
    std::swap(order[size_t(row)], order[size_t(row) + 1]);
    return TRUE;
}

// The exchange sort's order, reached at once: an exchange never crosses a
// fixed row, so each run of movable rows is sorted stably on its own.
void CTableau::SortRows(int column, BOOL bAscending, std::vector<int>& order)
{
    if (column < 0 || column >= m_nCols || order.size() < size_t(m_nRows) || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    std::vector<CString> texts;
    // perm[r] is the old row that will stand at place r. Texts c, a, b sorted ascending give 1, 2,
    // 0.
    std::vector<int> perm(static_cast<size_t>(m_nRows));
    for (int r = 0; r < m_nRows; ++r) {
        texts.push_back(CellText(Cell(r, column)));
        perm[size_t(r)] = r;
    }
    for (int start = 0; start < m_nRows;) {
        if (IsBandFixed(0, start)) {
            ++start;
            continue;
        }
        int end = start;
        while (end < m_nRows && !IsBandFixed(0, end))
            ++end;
        std::stable_sort(perm.begin() + start, perm.begin() + end, [&](int a, int b) {
            // The arguments are turned round: a goes before b when b, placed first, would be out
            // of order.
            return OutOfOrder(texts[size_t(b)], texts[size_t(a)], bAscending);
        });
        start = end;
    }
    ReorderRows(perm, order);
}

// Applies a whole permutation with one relayout. It does not ask IsBandFixed, so the caller must
// leave fixed rows in place. Entries of order past the row count stay as they are.
void CTableau::ReorderRows(const std::vector<int>& perm, std::vector<int>& order)
{
    if (perm.size() != size_t(m_nRows) || order.size() < size_t(m_nRows) || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    // With the length checked, a list of valid rows without repeats names each row exactly once.
    // This is settled before anything is changed.
    std::vector<char> seen(perm.size(), 0);
    for (int from : perm) {
        if (from < 0 || from >= m_nRows || seen[size_t(from)])
            AfxThrowInvalidArgException();
        seen[size_t(from)] = 1;
    }
    bool moved = false;
    for (int r = 0; r < m_nRows; ++r)
        moved = moved || perm[size_t(r)] != r;
    if (!moved)
        return;
    // order is overwritten in place, so the old values are read from a copy.
    std::vector<int> contents(static_cast<size_t>(m_nRows)), oldOrder(order.begin(), order.begin() + m_nRows);
    std::vector<std::vector<CCell*>> lists(static_cast<size_t>(m_nRows));
    for (int r = 0; r < m_nRows; ++r) {
        const size_t from = size_t(perm[size_t(r)]);
        // The gap share is taken off for the old place and put on again for the new one, as in
        // Permute.
        contents[size_t(r)] = m_arrRowHeights[from] - BandSpacing(int(from), m_nRows);
        lists[size_t(r)] = m_arrRows[from];
        order[size_t(r)] = oldOrder[from];
    }
    for (int r = 0; r < m_nRows; ++r)
        m_arrRowHeights[size_t(r)] = contents[size_t(r)] + BandSpacing(r, m_nRows);
    m_arrRows = std::move(lists);
    RenumberAndRelayout();
}

// --- Texts -------------------------------------------------------------------------------

void CTableau::PutCellText(CCell* pCell, const CString& text)
{
    CNewBlock* story = pCell->GetBlock();
    if (!story)
        return;
    story->InsertOutsideText(text, FALSE);
    story->ReflowAll();
    story->UpdateCaret();
    pCell->SetEditState(0);
}

void CTableau::ClearCellText(CCell* pCell)
{
    CNewBlock* story = pCell->GetBlock();
    // A cell with no text returns early, with its caret and edit state untouched.
    if (!story || story->IsEmpty())
        return;
    story->SelectAll(FALSE);
    story->DeleteKey(0);
    story->ReflowAll();
    story->UpdateCaret();
    pCell->SetEditState(0);
}

void CTableau::SetCellTexts(const std::vector<CString>& texts)
{
    if (m_ppGrid.empty())
        return;
    // Surplus texts are dropped, and cells beyond the last text keep what they have.
    const size_t n = std::min(texts.size(), m_ppGrid.size());
    for (size_t k = 0; k < n; ++k)
        PutCellText(m_ppGrid[k], texts[k]);
    // Columns are fitted before rows, since the height of wrapped text depends on the width.
    FitColumnWidth(-1, -2, FALSE);
    FitRowHeight(-1, -1, FALSE);
    SetCellSpacing(m_nSpacing);
}

// Writes a month, counted from 0, into the first seven columns. All checks come before the first
// text is written. Cells before day 1 and after the last day are not cleared.
void CTableau::FillMonth(int month, int year, BOOL bDayNames, BOOL bTitle)
{
    using namespace std::chrono;
    if (month < 0 || month > 11 || m_nCols < 7 || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    const year_month ym{std::chrono::year(year), std::chrono::month(unsigned(month) + 1)};
    if (!ym.ok())
        AfxThrowInvalidArgException();
    const int days = int(unsigned((ym / last).day()));
    // c_encoding counts from Sunday as 0, so adding 6 modulo 7 turns Monday into 0 and Sunday into
    // 6.
    const int firstColumn = int((weekday(sys_days(ym / 1)).c_encoding() + 6) % 7); // Monday first
    // Adding 6 rounds the weeks up: 31 days starting in column 6 need (6 + 31 + 6) / 7 = 6 rows,
    // or 8 with title and day names.
    const int needed = (bTitle ? 1 : 0) + (bDayNames ? 1 : 0) + (firstColumn + days + 6) / 7;
    if (needed > m_nRows)
        AfxThrowInvalidArgException();
    int row = 0;
    if (bTitle) {
        CString name, title;
        name.LoadString(IDS_MONTH_JANUARY + UINT(month));
        title.Format("%s %d", static_cast<const char*>(name), year);
        PutCellText(Cell(0, 0), title);
        // The title's block spans the whole first row, including columns past the seventh.
        // MergeCells is given a copy of the row's list.
        std::vector<CCell*> first = m_arrRows.front();
        MergeCells(first);
        row = 1;
    }
    if (bDayNames) {
        for (int i = 0; i < 7; ++i) {
            CString name;
            // The name resources must be numbered in sequence from Sunday: i = 0 takes the one
            // after it, and i = 6 wraps back to Sunday.
            name.LoadString(IDS_DAY_SUNDAY + UINT((i + 1) % 7));
            PutCellText(Cell(row, i), name);
        }
        ++row;
    }
    for (int day = 1, column = firstColumn; day <= days; ++day) {
        CString text;
        text.Format("%d", day);
        PutCellText(Cell(row, column), text);
        if (++column == 7)
            column = 0, ++row;
    }
    FitColumnWidth(-1, -2, FALSE);
    // The first fit gives each column its own width; the widest of the seven day columns is then
    // used for the second fit.
    int widest = 0;
    for (int c = 0; c < 7; ++c)
        widest = std::max(widest, m_arrColWidths[size_t(c)]);
    FitColumnWidth(-1, widest, FALSE);
    FitRowHeight(-1, -1, FALSE);
    SetCellSpacing(m_nSpacing);
}
