/*
 * Keeps a grid of child cells in rows and columns and does its layout, scaling, merging, lookup
 * and storage. The cells are owned as children; m_arrRows and the row-by-row m_ppGrid only point
 * at them and have to be kept in agreement. m_arrRowHeights and m_arrColWidths hold band sizes
 * that include the spacing, with a smaller share in the outer bands. Fitting changes bands and
 * cell sizes together, and SetCellSpacing then moves the cells to the band starts. Merging leaves
 * the cells in their grid positions: the master is enlarged over them and linked to them.
 */
#include "tables/CTableau.h"

#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/win/CWaitCursor.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/TableCells.h"
#include "text/CNewBlock.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <memory>
#include <set>

IMPLEMENT_SERIAL(CTableau, CComplexDraw, VERSIONABLE_SCHEMA | 10)

namespace {

using tables_detail::FrameOf;

// The table's own style record mirrors what its cells were given.
void SetTableDefaults(CSettings& settings)
{
    settings.m_lineWidth = 2;
    settings.m_fillColor = 0xD8D8D8;
    settings.m_fillKind = 0;
}

// Halves round toward zero (a negative spacing change halves to the same magnitude).
int HalfOf(int value) { return value / 2; }

// Scales a cell about its corner by factors of its size.
void ScaleCell(CCell* pCell, double sx, double sy, BOOL bRecord, BOOL bReflow)
{
    tables_detail::ScaleCellAbout(pCell, sx, sy, tables_detail::FrameOf(pCell).TopLeft(), bRecord, bReflow);
}

// A cell's height (rows) or width grown by delta, recorded; with bRestore it
// drops its latest recorded transformation instead. A cell of no size cannot
// be scaled: that axis stays.
void GrowCell(CCell* pCell, bool rows, int delta, BOOL bRestore, BOOL bReflow)
{
    // A band that keeps its size records nothing: a table refitted on every
    // reading (a database table) would otherwise gain a step per cell each
    // time it is opened, and its undo has nothing to drop either.
    if (delta == 0) {
        if (!bRestore)
            ScaleCell(pCell, 1.0, 1.0, FALSE, bReflow);
        return;
    }
    if (bRestore) {
        // Index 0 is the latest step, because new transformations are added at the head of the
        // list. The geometry is then worked out again from the steps that remain.
        pCell->RemoveTransformAt(0);
        pCell->TransformGeometry(FALSE, TRUE);
        return;
    }
    CRect rc;
    pCell->GetFrameRect(rc);
    const int size = rows ? rc.Height() : rc.Width();
    if (size == 0)
        return;
    // The change becomes a factor of the present size: 200 grown by 50 is scaled by 250 / 200 =
    // 1.25.
    const double factor = double(size + delta) / size;
    ScaleCell(pCell, rows ? 1.0 : factor, rows ? factor : 1.0, TRUE, bReflow);
}

} // namespace

CTableau::CTableau() { SetTableDefaults(m_settings); }

CTableau::CTableau(int rows, int columns, int spacing) : m_nSpacing(spacing)
{
    SetTableDefaults(m_settings);
    MakeEmptyGrid(rows, columns);
}

bool CTableau::CellsCanBeStored() const
{
    // One cell that is too large makes the answer false; null positions and an empty grid do not.
    return std::all_of(m_ppGrid.begin(), m_ppGrid.end(),
                       [](const CCell* pCell) { return !pCell || CTextRect::RectCanBeStored(pCell->Rect()); });
}

void CTableau::MakeEmptyGrid(int rows, int columns)
{
    // Negative counts become 0. Cells from an earlier grid are not removed here, so a caller with
    // a filled grid must run ClearCells first.
    m_nRows = std::max(rows, 0);
    m_nCols = std::max(columns, 0);
    m_arrRowHeights.assign(size_t(m_nRows), 0);
    m_arrColWidths.assign(size_t(m_nCols), 0);
    m_arrRows.assign(size_t(m_nRows), {});
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            auto* pCell = new CCell(r, c, CSize(0, 0));
            const POINT origin{0, 0};
            // Each cell goes in with an offset entry of its own, both at the head, as CopyGridInto
            // does too.
            AddOffsetsHead(&origin);
            pCell->SetParent(this);
            // Bounds once at the end: per cell they cost the square of the count.
            AddChildHeadKeepBounds(0, 0, pCell);
            m_arrRows[size_t(r)].push_back(pCell);
        }
    }
    RecalcBounds(0, 0, 0);
    // The flat grid is copied from m_arrRows, so this has to wait until all the rows are filled.
    RebuildGrid();
}

void CTableau::ClearCells()
{
    // Merge links first: a deleted master must not be reached from its cells.
    for (CCell* pCell : m_ppGrid)
        if (pCell && !pCell->MergedCells().empty())
            pCell->RemoveMergedCell(nullptr);
    for (auto row = m_arrRows.rbegin(); row != m_arrRows.rend(); ++row)
        for (CCell* pCell : *row)
            if (pCell)
                RemoveChild(pCell, 2);
    // m_nRows and m_nCols keep their old values. An empty m_ppGrid is therefore the sign of a
    // table without cells, and it has to be tested before Cell is used.
    m_arrRows.clear();
    m_ppGrid.clear();
    m_arrRowHeights.clear();
    RecalcBounds(0, 0, 0);
}

void CTableau::CopyGridInto(CTableau& copy)
{
    copy.ClearCells();
    copy.m_nRows = m_nRows;
    copy.m_nCols = m_nCols;
    copy.m_nSpacing = m_nSpacing;
    copy.m_arrColWidths = m_arrColWidths;
    copy.m_arrRowHeights = m_arrRowHeights;
    // Rows and flat grid are sized first and filled by index, so the clones take the same
    // positions as their models.
    copy.m_arrRows.assign(size_t(m_nRows), std::vector<CCell*>(size_t(m_nCols), nullptr));
    copy.m_ppGrid.assign(m_ppGrid.size(), nullptr);
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            auto* pCell = static_cast<CCell*>(Cell(r, c)->Clone());
            copy.m_arrRows[size_t(r)][size_t(c)] = pCell;
            copy.m_ppGrid[size_t(r) * size_t(m_nCols) + size_t(c)] = pCell;
            const POINT origin{0, 0};
            copy.AddOffsetsHead(&origin);
            pCell->SetParent(&copy);
            copy.AddChildHeadKeepBounds(0, 0, pCell);
        }
    }
    // Links need a second pass, once all positions of the copy are filled, because a master may
    // refer to cells cloned after it. The partner is looked up by row and column in the copy, so
    // no link points back into this table.
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            for (CCell* merged : Cell(r, c)->MergedCells())
                copy.Cell(r, c)->AddMergedCell(copy.Cell(merged->GetRow(), merged->GetColumn()));
    copy.CopyTransforms(m_transforms);
    copy.SetGroupTransform(m_groupTransform);
    CExtrusionParams params;
    if (GetExtrusionParams(&params))
        copy.BuildExtrusion(&params);
    // The automatic fitting mode is carried over as well; the bounds come last, when cells, links,
    // transformations and extrusion are in place.
    copy.m_nAutoFit = m_nAutoFit;
    copy.RecalcBounds(0, 0, 2);
}

// The cells are children: the composite deletes them.
CTableau::~CTableau() = default;

void CTableau::RebuildGrid()
{
    // Cells lie row after row: with 4 columns, row 2 and column 1 is at 2 * 4 + 1 = 9. Positions
    // that m_arrRows does not cover stay null.
    m_ppGrid.assign(size_t(m_nRows) * size_t(m_nCols), nullptr);
    for (int r = 0; r < m_nRows && size_t(r) < m_arrRows.size(); ++r)
        for (int c = 0; c < m_nCols && size_t(c) < m_arrRows[size_t(r)].size(); ++c)
            m_ppGrid[size_t(r) * size_t(m_nCols) + size_t(c)] = m_arrRows[size_t(r)][size_t(c)];
}

int CTableau::BandSpacing(int index, int count) const
{
    // An outer band has a neighbour on one side only and so takes half the spacing. A lone band is
    // first and last at once and still takes it a single time.
    return index == 0 || index == count - 1 ? HalfSpacing() : m_nSpacing;
}

int CTableau::GetTableKind() { return 1; }

void CTableau::GetChildExtent(CDraw* pChild, CRect& rc)
{
    if (auto* pCell = dynamic_cast<CCell*>(pChild))
        pCell->GetUneditedRect(&rc);
    else
        pChild->GetRect(&rc);
}

void CTableau::GetTypeName(CString& name) { name.LoadString(IDS_TABLE); }

// --- Layout ----------------------------------------------------------------

void CTableau::InitGrid(const CRect& rect, COLORREF textColor, COLORREF highlight, const LOGFONT& font,
                        int alignment, int language, int hyphenation)
{
    if (m_nRows <= 0 || m_nCols <= 0 || m_ppGrid.empty())
        return;
    const double gapsY = double(m_nRows - 1) * m_nSpacing, gapsX = double(m_nCols - 1) * m_nSpacing;
    // The gaps come off before dividing: 320 high with 3 rows and a spacing of 10 leaves 300, or
    // 100 a row. The result is rounded to the nearest unit for one cell, so the rows together may
    // miss the rectangle by a few units.
    const int height = int(std::floor((rect.Height() - gapsY) / m_nRows + 0.5));
    const int width = int(std::floor((rect.Width() - gapsX) / m_nCols + 0.5));
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            // Cells are one size plus one spacing apart: with a width of 100 and a spacing of 10,
            // column 2 starts 220 right of the edge.
            const int x = rect.left + c * (width + m_nSpacing), y = rect.top + r * (height + m_nSpacing);
            Cell(r, c)->Init(x, y, nullptr, CRect(x, y, x + width, y + height), textColor, highlight, font, alignment,
                             language, hyphenation);
        }
    }
    // A band counts its cell and the spacing, here 100 + 10 = 110; the first and last are then
    // reduced by HalfSpacing.
    for (int r = 0; r < m_nRows; ++r)
        m_arrRowHeights[size_t(r)] = m_nSpacing + height;
    for (int c = 0; c < m_nCols; ++c)
        m_arrColWidths[size_t(c)] = m_nSpacing + width;
    // Outer bands take half the spacing, once when first and last coincide.
    m_arrRowHeights.front() -= HalfSpacing();
    if (m_nRows > 1)
        m_arrRowHeights.back() -= HalfSpacing();
    m_arrColWidths.front() -= HalfSpacing();
    if (m_nCols > 1)
        m_arrColWidths.back() -= HalfSpacing();
    RecalcBounds(0, 0, 2);
}

void CTableau::SetCellSpacing(int spacing)
{
    // Callers also pass the present spacing. The delta is then 0, bands and masters keep their
    // sizes, and the cells are just moved back to their band starts, as is needed after fitting.
    const int delta = spacing - m_nSpacing;
    m_nSpacing = spacing;
    if (m_ppGrid.empty())
        return;
    // Columns, then rows: each cell back at its band's start.
    int x = 0;
    // This pass changes the left edges and keeps the tops; the row pass below does the reverse.
    // The first band holds only its half of the gap, so HalfSpacing is added to reach the second
    // cell: a band of 105 with a half of 5 puts it at 110.
    for (int c = 0; c < m_nCols; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            CRect rc;
            Cell(r, c)->GetFrameRect(rc);
            Cell(r, c)->MoveCornerTo(CPoint(x, rc.top));
        }
        // Outer bands follow with half the change: going from 10 to 16 adds 6 to an inner column
        // and 3 to the first and last.
        m_arrColWidths[size_t(c)] += c == 0 || c == m_nCols - 1 ? HalfOf(delta) : delta;
        // Saturated: a table grown past what can be stored is taken back
        // after this step, not before.
        x = ClampedSum(POINT{x, 0}, POINT{m_arrColWidths[size_t(c)] + (c == 0 ? HalfSpacing() : 0), 0}).x;
    }
    int y = 0;
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            CRect rc;
            Cell(r, c)->GetFrameRect(rc);
            Cell(r, c)->MoveCornerTo(CPoint(rc.left, y));
        }
        m_arrRowHeights[size_t(r)] += r == 0 || r == m_nRows - 1 ? HalfOf(delta) : delta;
        y = ClampedSum(POINT{0, y}, POINT{0, m_arrRowHeights[size_t(r)] + (r == 0 ? HalfSpacing() : 0)}).y;
    }
    // A master spanning k bands grows by (k - 1) spacing changes.
    if (delta != 0) {
        for (int c = 0; c < m_nCols; ++c) {
            for (int r = 0; r < m_nRows; ++r) {
                CCell* master = Cell(r, c);
                if (master->MergedCells().empty())
                    continue;
                // The span is counted down the master's own column, as long as the cells there
                // name it as their master. With 3 rows and a change of 6, the master grows by 12.
                int k = 1;
                while (r + k < m_nRows && Cell(r + k, c)->GetMaster() == master)
                    ++k;
                CRect rc;
                master->GetFrameRect(rc);
                // The scaling is not recorded: a change of spacing is no step in the cell's list
                // of transformations. A height of 0 is left alone, as no factor could change it.
                if (k > 1 && rc.Height() != 0)
                    ScaleCell(master, 1.0, double(delta * (k - 1) + rc.Height()) / rc.Height(), FALSE, TRUE);
            }
        }
        for (int r = 0; r < m_nRows; ++r) {
            for (int c = 0; c < m_nCols; ++c) {
                CCell* master = Cell(r, c);
                if (master->MergedCells().empty())
                    continue;
                int k = 1;
                while (c + k < m_nCols && Cell(r, c + k)->GetMaster() == master)
                    ++k;
                CRect rc;
                master->GetFrameRect(rc);
                if (k > 1 && rc.Width() != 0)
                    ScaleCell(master, double(delta * (k - 1) + rc.Width()) / rc.Width(), 1.0, FALSE, TRUE);
            }
        }
    }
    for (CCell* pCell : m_ppGrid)
        pCell->ShiftTextRect(delta);
    RecalcBounds(0, 0, 2);
}

void CTableau::FitRowHeight(int row, int height, BOOL bRestore)
{
    if (row == -1) {
        for (int r = 0; r < m_nRows; ++r) {
            const bool outer = r == 0 || r == m_nRows - 1;
            // A given height is meant for an inner row, so outer rows get HalfSpacing less; -1 is
            // passed on and makes each row measure its own text. The restoring form works on
            // single rows only, hence the FALSE.
            FitRowHeight(r, height != -1 && outer ? height - HalfSpacing() : height, FALSE);
        }
        return;
    }
    if (row < 0 || row >= m_nRows)
        AfxThrowInvalidArgException();
    if (height == -1) {
        for (int c = 0; c < m_nCols; ++c) {
            CCell* pCell = Cell(row, c);
            // A master is larger than this row and would distort the measure. Its text is taken
            // into account at its last merged cell instead, so the final row of the block alone
            // makes up for missing height.
            if (!pCell->MergedCells().empty())
                continue;
            CRect rc;
            pCell->GetFrameRect(rc);
            int need = 0;
            if (pCell->IsMergedAway()) {
                CCell* master = pCell->GetMaster();
                if (!master || master->GetLastMergedCell() != pCell)
                    continue;
                CRect mrc;
                master->GetFrameRect(mrc);
                const int text = master->GetBlock() ? master->GetBlock()->GetParagraphHeight(0) : 0;
                // This row needs its own height plus whatever the master lacks: text and margins
                // of 340 in a master of 300, with 100 for this row, ask for 140. The text height
                // carries 1 percent to spare.
                need = 2 * master->GetMargin() + int(1.01 * text) - mrc.Height() + rc.Height();
            } else {
                const int text = pCell->GetBlock() ? pCell->GetBlock()->GetParagraphHeight(0) : 0;
                need = 2 * pCell->GetMargin() + int(1.01 * text);
            }
            height = std::max(height, need);
        }
        // The measure so far is cell content; the stored band also includes its share of the
        // spacing.
        height += BandSpacing(row, m_nRows);
    }
    const int delta = height - m_arrRowHeights[size_t(row)];
    m_arrRowHeights[size_t(row)] = height;
    // A master lying in a row above has to grow along with this row. The column test picks just
    // one of its merged cells in the row, so a wide block is not enlarged once for each column.
    std::set<CCell*> grown;
    for (int c = 0; c < m_nCols; ++c) {
        CCell* pCell = Cell(row, c);
        GrowCell(pCell, true, delta, bRestore, TRUE);
        CCell* master = pCell->IsMergedAway() ? pCell->GetMaster() : nullptr;
        if (master && master->GetColumn() == c && grown.insert(master).second)
            GrowCell(master, true, delta, bRestore, FALSE);
    }
}

void CTableau::FitColumnWidth(int column, int width, BOOL bRestore)
{
    if (column == -1) {
        for (int c = 0; c < m_nCols; ++c) {
            const bool outer = c == 0 || c == m_nCols - 1;
            // A positive width is meant for an inner column and is reduced for the outer ones.
            // Zero and negative values are passed on unchanged, the negative ones asking for a
            // measurement.
            FitColumnWidth(c, width > 0 && outer ? width - HalfSpacing() : width, FALSE);
        }
        return;
    }
    if (column < 0 || column >= m_nCols)
        AfxThrowInvalidArgException();
    if (width < 0) {
        // The requested mode is kept aside because width now becomes the running maximum. Mode -2
        // passes TRUE to GetTextWidth, other negative values pass FALSE.
        const int mode = width;
        width = -1;
        for (int r = 0; r < m_nRows; ++r) {
            CCell* pCell = Cell(r, column);
            if (!pCell->MergedCells().empty())
                continue;
            CRect rc;
            pCell->GetFrameRect(rc);
            CCell* measured = pCell;
            if (pCell->IsMergedAway()) {
                measured = pCell->GetMaster();
                // As with rows, a block is measured just once, at its last merged cell, so its
                // last column alone takes the extra width.
                if (!measured || measured->GetLastMergedCell() != pCell)
                    continue;
            }
            const int text = measured->GetBlock() ? measured->GetBlock()->GetTextWidth(mode == -2) : 0;
            // Two margins and the text with 10 percent to spare. The sum is kept in double, so
            // that a very long text cannot overflow before it is clamped.
            double need = 2.0 * measured->GetMargin() + 1.1 * text;
            if (measured != pCell) {
                CRect mrc;
                measured->GetFrameRect(mrc);
                need += double(rc.Width()) - double(mrc.Width());
            }
            // A width past the longest storable frame (five metres) is held
            // just beyond it: the size check then takes the change back, and
            // the sums that follow stay inside the int range.
            constexpr double kMaxFit = 510000000;
            width = std::max(width, int(std::clamp(need, -kMaxFit, kMaxFit)));
        }
        width += BandSpacing(column, m_nCols);
    }
    // Any narrower result, given or measured, is replaced by 10000 plus the spacing, so no column
    // can shrink to nothing.
    if (width < 10000)
        width = m_nSpacing + 10000;
    const int delta = width - m_arrColWidths[size_t(column)];
    m_arrColWidths[size_t(column)] = width;
    std::set<CCell*> grown;
    for (int r = 0; r < m_nRows; ++r) {
        CCell* pCell = Cell(r, column);
        GrowCell(pCell, false, delta, bRestore, pCell->MergedCells().empty());
        CCell* master = pCell->IsMergedAway() ? pCell->GetMaster() : nullptr;
        // The master's text is laid out again at its new width: a title
        // merged over a row, first written in one column, would otherwise
        // keep the lines of that column and make its row fit them.
        if (master && master->GetRow() == r && grown.insert(master).second)
            GrowCell(master, false, delta, bRestore, TRUE);
    }
}

void CTableau::RebuildBandsFromCells()
{
    if (m_ppGrid.empty())
        return;
    // One lambda serves both directions: band counts along the direction rebuilt, and i runs
    // across it.
    auto rebuild = [this](bool rows) {
        const int count = rows ? m_nRows : m_nCols, across = rows ? m_nCols : m_nRows;
        std::vector<int>& bands = rows ? m_arrRowHeights : m_arrColWidths;
        auto cellAt = [&](int band, int i) { return rows ? Cell(band, i) : Cell(i, band); };
        auto size = [&](CCell* pCell) {
            CRect rc;
            pCell->GetFrameRect(rc);
            return rows ? rc.Height() : rc.Width();
        };
        for (int b = 0; b < count; ++b) {
            bands[size_t(b)] = 0;
            for (int i = 0; i < across; ++i) {
                CCell* pCell = cellAt(b, i);
                // The first cell across that is not a master gives the band its size. A
                // merged-away cell will do, because merging enlarges the master alone and leaves
                // the others at their own size.
                if (pCell->MergedCells().empty()) {
                    bands[size_t(b)] = size(pCell) + BandSpacing(b, count);
                    break;
                }
            }
        }
        // A band of masters only takes what its first cell spans beyond the next bands.
        for (int b = 0; b + 1 < count; ++b) {
            if (bands[size_t(b)] != 0)
                continue;
            CCell* first = cellAt(b, 0);
            CCell* last = first->GetLastMergedCell();
            int value = size(first) + HalfSpacing();
            const int end = last ? (rows ? last->GetRow() : last->GetColumn()) : b;
            for (int k = b + 1; k <= end && k < count; ++k)
                value -= bands[size_t(k)];
            bands[size_t(b)] = value;
        }
    };
    rebuild(true);
    rebuild(false);
}

// --- Transformations -------------------------------------------------------

void CTableau::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout)
{
    // A table never turns, mirrors or slants.
    if (op.m_kind == kTransformRotate || op.m_kind == kTransformReflect || op.m_kind == kTransformSlantX ||
        op.m_kind == kTransformSlantY || m_ppGrid.empty())
        return;
    // Moving the table changes no band and no cell size, so the base class handles it alone.
    if (op.m_kind == kTransformTranslate) {
        CComplexDraw::Transform(op, bAboutCentre, bRecord, bRelayout);
        return;
    }
    CWaitCursor wait;
    // The table records the step in its own list, and the cells are given the same bRecord below.
    // RemoveTransformAt later takes out the same index on both sides.
    if (bRecord)
        m_transforms.AddHead(new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c, op.m_kind, bAboutCentre));
    const CTransformator t(op);
    CRect bounds;
    GetBoundRect(&bounds, FALSE);
    // Factors per cell and new band starts, along one axis.
    auto axis = [&](bool horizontal, double factor, std::vector<double>& factors, std::vector<int>& starts) {
        const int count = horizontal ? m_nCols : m_nRows, across = horizontal ? m_nRows : m_nCols;
        std::vector<int>& bands = horizontal ? m_arrColWidths : m_arrRowHeights;
        factors.assign(size_t(m_nRows) * size_t(m_nCols), 1.0);
        starts.assign(size_t(count), 0);
        const double size = horizontal ? bounds.Width() : bounds.Height();
        // For a width of 320 with gaps of 20 and a factor of 2, k is 620 / 300 - 1, about 1.067.
        // The content grows from 300 to 620, and with its gaps the table reaches 640.
        const double gaps = double(count - 1) * m_nSpacing;
        // The content part grows; the gaps stay.
        const double k = factor == 1.0 || size - gaps == 0 ? 0.0 : (factor * size - gaps) / (size - gaps) - 1.0;
        int position = 0;
        for (int b = 0; b < count; ++b) {
            starts[size_t(b)] = position;
            if (factor != 1.0) {
                for (int i = 0; i < across; ++i) {
                    CCell* pCell = horizontal ? Cell(i, b) : Cell(b, i);
                    CRect rc;
                    pCell->GetFrameRect(rc);
                    const int own = horizontal ? rc.Width() : rc.Height();
                    // The sum is the content of the bands the cell spans, without the gaps inside
                    // it. A master over two inner bands of 110 at spacing 10 has a sum of 200 and
                    // a size of 210; with k = 0.5 it becomes 310, which is 150 + 10 + 150.
                    double sum = 0;
                    for (int s = b; s < count; ++s) {
                        CCell* spanned = horizontal ? Cell(i, s) : Cell(s, i);
                        if (s > b && spanned->GetMaster() != pCell)
                            break;
                        sum += bands[size_t(s)] - m_nSpacing + (s == 0 || s == count - 1 ? HalfSpacing() : 0);
                    }
                    if (own != 0)
                        factors[horizontal ? size_t(i) * size_t(m_nCols) + size_t(b)
                                           : size_t(b) * size_t(m_nCols) + size_t(i)] = (sum * k + own) / own;
                }
                const int half = BandSpacing(b, count);
                // The band may change only now that its cells are done, since the sums above are
                // taken from the old sizes. Just the content part is scaled: a band of 110 at
                // spacing 10 and k = 0.5 becomes 160.
                bands[size_t(b)] += int(std::floor((bands[size_t(b)] - half) * k + 0.5));
            }
            position += bands[size_t(b)] + (b == 0 ? HalfSpacing() : 0);
        }
    };
    std::vector<double> factorsX, factorsY;
    std::vector<int> lefts, tops;
    // A factor of 1 leaves the sizes along that axis alone, but the starts are still worked out
    // because the cells are moved to them below. The vertical factor applies to the full scaling
    // kind only.
    axis(true, op.m_kind == kTransformScale || op.m_kind == kTransformScaleX ? op.m_a : 1.0, factorsX, lefts);
    axis(false, op.m_kind == kTransformScale ? op.m_b : 1.0, factorsY, tops);
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            CCell* pCell = Cell(r, c);
            const size_t i = size_t(r) * size_t(m_nCols) + size_t(c);
            pCell->Transform(COperation(kTransformScale, factorsX[i], op.m_center.x, op.m_center.y, factorsY[i]), TRUE,
                             bRecord, bRelayout);
            // The corner is set from the band starts rather than left where scaling about the
            // centre put it, so cells of one row or column line up exactly.
            pCell->MoveCornerTo(CPoint(lefts[size_t(c)], tops[size_t(r)]));
        }
    }
    (void)t;
    RecalcBounds(0, 0, 2);
}

void CTableau::RemoveTransformAt(int index)
{
    POSITION pos = m_transforms.FindIndex(index);
    if (!pos)
        return;
    // The cells drop the same index and rebuild their geometry from the steps left. An index the
    // table itself does not have has already returned above, leaving the cells untouched.
    for (CCell* pCell : m_ppGrid) {
        pCell->RemoveTransformAt(index);
        pCell->TransformGeometry(FALSE, FALSE);
    }
    // The list holds plain pointers, so the item has to be deleted before its entry goes.
    delete m_transforms.GetAt(pos);
    m_transforms.RemoveAt(pos);
    SetCellSpacing(m_nSpacing);
    RebuildBandsFromCells();
}

void CTableau::TransformGeometry(BOOL bFirst, BOOL bSecond)
{
    CComplexDraw::TransformGeometry(bFirst, bSecond);
    SetCellSpacing(m_nSpacing);
    RebuildBandsFromCells();
}

// --- Lookups ---------------------------------------------------------------

BOOL CTableau::CellFromPoint(int x, int y, int& row, int& column) const
{
    auto find = [](int p, int start, const std::vector<int>& bands) {
        int index = -1, position = start;
        // Bands are passed until the point is no longer beyond the end reached. With bands of 105,
        // 110 and 105 from 0, point 150 gives index 1 and point 105 still gives 0. At or before
        // the start the answer is -1; past the last band it stays the last index.
        while (p > position && index < int(bands.size()) - 1) {
            ++index;
            position += bands[size_t(index)];
        }
        return index;
    };
    const CRect rc = m_rect;
    column = find(x, rc.left, m_arrColWidths);
    row = find(y, rc.top, m_arrRowHeights);
    return row >= 0 && column >= 0;
}

CCell* CTableau::CellAtPoint(int x, int y, int dx, int dy, int& row, int& column)
{
    CRect bounds;
    GetRect(&bounds);
    // The offset is taken off the point, which brings it into the frame of the table's own
    // rectangle.
    const CPoint p(x - dx, y - dy);
    if (!bounds.PtInRect(p))
        return nullptr;
    for (int c = 0; c < m_nCols; ++c) {
        for (int r = 0; r < m_nRows; ++r) {
            CCell* pCell = Cell(r, c);
            CRect rc;
            pCell->GetFrameRect(rc);
            // Merged-away cells are passed over, so a point in a block is answered by its master.
            // Row and column are written only when a cell is found.
            if (!pCell->IsMergedAway() && rc.PtInRect(p)) {
                row = r;
                column = c;
                return pCell;
            }
        }
    }
    return nullptr;
}

CCell* CTableau::CellContainingPoint(int x, int y)
{
    // Merged-away cells keep their frames beneath the master. Whichever of them is met first, the
    // answer is the master, so the order of the search does not matter within a block.
    for (CCell* pCell : m_ppGrid) {
        CRect rc;
        pCell->GetFrameRect(rc);
        if (rc.PtInRect(CPoint(x, y)))
            return pCell->IsMergedAway() && pCell->GetMaster() ? pCell->GetMaster() : pCell;
    }
    return nullptr;
}

CCell* CTableau::GetNeighbourCell(CCell* pCell, int direction)
{
    if (!pCell || m_ppGrid.empty())
        return nullptr;
    int r = pCell->GetRow(), c = pCell->GetColumn();
    // Steps are repeated until a cell that is not merged away turns up or the grid ends.
    // Directions 0 and 1 wrap at the row ends: in 3 columns, the cell after (0, 2) is (1, 0).
    // Directions 2 and 3 stay in their column and give null at its end.
    for (;;) {
        switch (direction) {
        case 0:
            if (++c >= m_nCols) {
                c = 0;
                ++r;
            }
            break;
        case 1:
            if (--c < 0) {
                c = m_nCols - 1;
                --r;
            }
            break;
        case 2: ++r; break;
        case 3: --r; break;
        default: return nullptr;
        }
        if (r < 0 || r >= m_nRows || c < 0 || c >= m_nCols)
            return nullptr;
        if (!Cell(r, c)->IsMergedAway())
            return Cell(r, c);
    }
}

BOOL CTableau::IsRowVisible(int row)
{
    // Apart from a valid index, the height must exceed twice the spacing. A table whose structure
    // follows its data answers FALSE for every row.
    return !StructureFollowsData() && row >= 0 && row < m_nRows && unsigned(m_arrRowHeights[size_t(row)]) > 2 * unsigned(m_nSpacing);
}

BOOL CTableau::IsColumnVisible(int column)
{
    return !StructureFollowsData() && column >= 0 && column < m_nCols && unsigned(m_arrColWidths[size_t(column)]) > 2 * unsigned(m_nSpacing);
}

CCell* CTableau::FindCell(int row, int column)
{
    if (row >= 0 && row < m_nRows && column >= 0 && column < m_nCols && !m_ppGrid.empty())
        return Cell(row, column);
    // Tables built cell by cell (no grid) are searched.
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        auto* cell = dynamic_cast<CCell*>(GetNextChild(&pos));
        if (cell && cell->GetRow() == row && cell->GetColumn() == column)
            return cell;
    }
    return nullptr;
}

void CTableau::SetSelection(int mode, int index)
{
    m_nSelMode = mode;
    // Any other mode leaves both indexes as they were, and GetSelectedLine then answers -1.
    if (mode == 0)
        m_nSelRow = index;
    else if (mode == 1)
        m_nSelCol = index;
}

int CTableau::GetSelectedLine() const { return m_nSelMode == 0 ? m_nSelRow : m_nSelMode == 1 ? m_nSelCol : -1; }

void CTableau::GetBoundaryRange(int& position, int& lower, int& upper) const
{
    // Without a row or column selection the three results are not written, so the caller's values
    // stand.
    if (m_nSelMode != 0 && m_nSelMode != 1)
        return;
    lower = -1000000000;
    upper = 1000000000;
    const bool columns = m_nSelMode == 1;
    const std::vector<int>& bands = columns ? m_arrColWidths : m_arrRowHeights;
    // Boundary n lies before band n, so there is one more boundary than bands. With bands 105, 110
    // and 105 from 0, boundary 1 is at 105 and may move between 0 and 215. The outermost
    // boundaries keep the wide limit on their free side.
    const int boundary = std::clamp(columns ? m_nSelCol : m_nSelRow, 0, int(bands.size()));
    position = columns ? m_rect.left : m_rect.top;
    for (int i = 0; i < boundary; ++i) {
        if (i == boundary - 1)
            lower = position;
        position += bands[size_t(i)];
    }
    if (boundary < int(bands.size()))
        upper = position + bands[size_t(boundary)];
}

// --- Archive and copy --------------------------------------------------------

void CTableau::Serialize(CArchive& ar)
{
    CComplexDraw::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_nRows) << DWORD(m_nCols) << DWORD(m_nSpacing) << DWORD(m_nAutoFit);
        for (int h : m_arrRowHeights)
            ar << DWORD(h);
        for (int w : m_arrColWidths)
            ar << DWORD(w);
        // Only masters write a block: marker 1 with the master's position, marker 2 for each
        // merged cell, then 0. A further 0 ends the list. A master (0, 0) over (0, 1) is written
        // as 1 0 0, 2 0 1, 0, and the closing 0.
        for (CCell* pCell : m_ppGrid) {
            if (pCell->MergedCells().empty())
                continue;
            int row = 0, column = 0;
            pCell->GetRowCol(row, column);
            ar << BYTE(1) << DWORD(row) << DWORD(column);
            for (CCell* merged : pCell->MergedCells()) {
                merged->GetRowCol(row, column);
                ar << BYTE(2) << DWORD(row) << DWORD(column);
            }
            ar << BYTE(0);
        }
        ar << BYTE(0);
        return;
    }
    DWORD rows = 0, columns = 0, spacing = 0, autoFit = 0;
    ar >> rows >> columns >> spacing >> autoFit;
    // Every count must match the cells already read: nothing is sized from
    // the record alone.
    std::vector<CCell*> cells;
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        auto* pCell = dynamic_cast<CCell*>(GetNextChild(&pos));
        if (!pCell)
            ThrowArchiveBadFormat(ar);
        cells.push_back(pCell);
    }
    // The product is taken in 64 bits so that it cannot wrap around to a matching number. Six
    // cells pass as 2 by 3 but not as 2 by 4.
    if (rows == 0 || columns == 0 || rows > cells.size() || columns > cells.size() ||
        std::uint64_t(rows) * columns != cells.size())
        ThrowArchiveBadFormat(ar);
    m_nRows = int(rows);
    m_nCols = int(columns);
    m_nSpacing = int(spacing);
    m_nAutoFit = int(autoFit);
    m_arrRowHeights.assign(rows, 0);
    m_arrColWidths.assign(columns, 0);
    m_arrRows.assign(rows, std::vector<CCell*>(columns, nullptr));
    for (int& h : m_arrRowHeights) {
        DWORD v = 0;
        ar >> v;
        h = int(v);
    }
    for (int& w : m_arrColWidths) {
        DWORD v = 0;
        ar >> v;
        w = int(v);
    }
    // Each grid position holds exactly one cell, whatever the child order.
    for (CCell* pCell : cells) {
        int row = 0, column = 0;
        pCell->GetRowCol(row, column);
        // As the number of cells equals the number of positions, refusing positions outside the
        // grid and positions taken twice also proves that none stays empty. Code that uses Cell
        // without a null test relies on this.
        if (row < 0 || column < 0 || row >= m_nRows || column >= m_nCols || m_arrRows[size_t(row)][size_t(column)])
            ThrowArchiveBadFormat(ar);
        m_arrRows[size_t(row)][size_t(column)] = pCell;
    }
    RebuildGrid();
    auto readCell = [&]() {
        DWORD row = 0, column = 0;
        ar >> row >> column;
        // The values are compared while still unsigned, so a huge number cannot turn into a
        // negative index.
        if (row >= rows || column >= columns)
            ThrowArchiveBadFormat(ar);
        return Cell(int(row), int(column));
    };
    for (;;) {
        BYTE marker = 0;
        ar >> marker;
        if (marker == 0)
            break;
        if (marker != 1)
            ThrowArchiveBadFormat(ar);
        CCell* master = readCell();
        // A master may open one block only and must not lie in another, which keeps the links one
        // level deep.
        if (master->IsMergedAway() || !master->MergedCells().empty())
            ThrowArchiveBadFormat(ar);
        for (;;) {
            ar >> marker;
            if (marker == 0)
                break;
            if (marker != 2)
                ThrowArchiveBadFormat(ar);
            CCell* merged = readCell();
            // Merged twice, its own master, or a master itself: a damaged record.
            if (merged == master || merged->IsMergedAway() || !merged->MergedCells().empty())
                ThrowArchiveBadFormat(ar);
            master->AddMergedCell(merged);
        }
    }
    CExtrusionParams params;
    if (GetExtrusionParams(&params))
        BuildExtrusion(&params);
}

CDraw* CTableau::Clone()
{
    CWaitCursor wait;
    auto copy = std::make_unique<CTableau>();
    // Only the plain drawing part is copied here; the cells come from CopyGridInto, which also
    // sets the links between them.
    CDraw::CopyTo(copy.get());
    CopyGridInto(*copy);
    return copy.release();
}

// --- Cell selection and contents ---------------------------------------------

namespace {

// Whether a cell's block (its master when merged away) is selected.
bool BlockSelected(CCell* pCell)
{
    CCell* block = pCell->IsMergedAway() && pCell->GetMaster() ? pCell->GetMaster() : pCell;
    return block->IsSelected() != 0;
}

} // namespace

int CTableau::GetRowSelectionKind()
{
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            if (!Cell(r, c)->IsSelected())
                continue;
            // The first selected cell found fixes the row. A selected block reaching into a later
            // row rules out a row selection, so the answer is 0, the same as for no selection at
            // all.
            for (int rr = r + 1; rr < m_nRows; ++rr)
                for (int cc = 0; cc < m_nCols; ++cc)
                    if (BlockSelected(Cell(rr, cc)))
                        return 0;
            if (c != 0)
                return 1;
            // A cell covered by a selected master counts as selected, so a row containing merged
            // blocks can still be answered as whole, with 2.
            for (int cc = 0; cc < m_nCols; ++cc)
                if (!BlockSelected(Cell(r, cc)))
                    return 1;
            return 2;
        }
    }
    return 0;
}

int CTableau::GetColumnSelectionKind()
{
    for (int r = 0; r < m_nRows; ++r) {
        for (int c = 0; c < m_nCols; ++c) {
            if (!Cell(r, c)->IsSelected())
                continue;
            for (int cc = c + 1; cc < m_nCols; ++cc)
                for (int rr = 0; rr < m_nRows; ++rr)
                    if (BlockSelected(Cell(rr, cc)))
                        return 0;
            if (r != 0)
                return 1;
            for (int rr = 0; rr < m_nRows; ++rr)
                if (!BlockSelected(Cell(rr, c)))
                    return 1;
            return 2;
        }
    }
    return 0;
}

BOOL CTableau::AllRowsHaveSelection()
{
    for (int r = 0; r < m_nRows; ++r) {
        bool any = false;
        // The cell's own flag counts here, not that of its master as in BlockSelected. A table
        // without rows answers TRUE.
        for (int c = 0; c < m_nCols && !any; ++c)
            any = Cell(r, c)->IsSelected() != 0;
        if (!any)
            return FALSE;
    }
    return TRUE;
}

BOOL CTableau::AllColumnsHaveSelection()
{
    for (int c = 0; c < m_nCols; ++c) {
        bool any = false;
        for (int r = 0; r < m_nRows && !any; ++r)
            any = Cell(r, c)->IsSelected() != 0;
        if (!any)
            return FALSE;
    }
    return TRUE;
}

// --- Merging -----------------------------------------------------------------

namespace {

// The cell scaled about its corner to a size; a side of no length stays.
void ScaleCellTo(CCell* pCell, int width, int height)
{
    const CRect rc = FrameOf(pCell);
    const double sx = rc.Width() != 0 ? double(width) / rc.Width() : 1.0;
    const double sy = rc.Height() != 0 ? double(height) / rc.Height() : 1.0;
    // Nothing is recorded when the size already fits, so the cell's list gains no empty step.
    if (sx != 1.0 || sy != 1.0)
        ScaleCell(pCell, sx, sy, TRUE, TRUE);
}

} // namespace

BOOL CTableau::CanMergeSelection()
{
    if (StructureFollowsData())
        return FALSE;
    int selected = 0, r0 = -1, c0 = -1;
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (Cell(r, c)->IsSelected()) {
                if (selected++ == 0)
                    r0 = r, c0 = c;
            }
    if (selected < 2)
        return FALSE;
    // The block starts at the first selected cell and is extended along its row and its column,
    // through merged-away cells whose master is selected.
    int c1 = c0, r1 = r0;
    while (c1 + 1 < m_nCols && BlockSelected(Cell(r0, c1 + 1)))
        ++c1;
    while (r1 + 1 < m_nRows && BlockSelected(Cell(r1 + 1, c0)))
        ++r1;
    auto inside = [&](CCell* pCell) {
        return pCell->GetRow() >= r0 && pCell->GetRow() <= r1 && pCell->GetColumn() >= c0 && pCell->GetColumn() <= c1;
    };
    for (int r = 0; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c) {
            CCell* pCell = Cell(r, c);
            if (inside(pCell))
                continue;
            // A selected cell outside the rectangle means the selection is no single block. A
            // merge link crossing the edge, in either direction, would leave an existing block
            // half inside, so that is refused as well.
            if (pCell->IsSelected() || (pCell->IsMergedAway() && pCell->GetMaster() && inside(pCell->GetMaster())))
                return FALSE;
            for (CCell* merged : pCell->MergedCells())
                if (inside(merged))
                    return FALSE;
        }
    return TRUE;
}

void CTableau::MergeCells(std::vector<CCell*>& cells)
{
    if (!StructureFollowsData())
        MergeBlock(cells);
}

void CTableau::MergeBlock(std::vector<CCell*>& cells)
{
    if (cells.empty() || !cells.front())
        AfxThrowInvalidArgException();
    CCell* master = cells.front();
    CRect merged = FrameOf(master);
    for (size_t i = 1; i < cells.size(); ++i) {
        CCell* pCell = cells[i];
        // Merged-away cells need no link of their own here: when their master is merged, it hands
        // them on to the new master.
        if (!pCell || pCell->IsMergedAway() || pCell == master)
            continue;
        merged |= FrameOf(pCell);
        master->AddMergedCell(pCell);
        pCell->SetSelected(0);
    }
    // The master is scaled last, to the union of all frames: two cells 100 wide with a gap of 10
    // give 210, so the gap is covered too.
    ScaleCellTo(master, merged.Width(), merged.Height());
}

void CTableau::MergeRowWithNext(int row)
{
    if (StructureFollowsData())
        return;
    if (row < 0 || row + 1 >= m_nRows || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    for (int c = 0; c < m_nCols; ++c) {
        CCell* pCell = Cell(row, c);
        if (pCell->IsMergedAway())
            continue;
        CCell* below = Cell(row + 1, c);
        // The union is taken while both frames still have their old sizes. Only the height is used
        // from it; the upper cell keeps its own width.
        const CRect merged = FrameOf(pCell) | FrameOf(below);
        pCell->AddMergedCell(below);
        ScaleCellTo(pCell, FrameOf(pCell).Width(), merged.Height());
    }
}

void CTableau::MergeColumnWithNext(int column)
{
    if (StructureFollowsData())
        return;
    if (column < 0 || column + 1 >= m_nCols || m_ppGrid.empty())
        AfxThrowInvalidArgException();
    for (int r = 0; r < m_nRows; ++r) {
        CCell* pCell = Cell(r, column);
        if (pCell->IsMergedAway())
            continue;
        CCell* right = Cell(r, column + 1);
        // The same as for rows, turned round: the left cell takes the width of the union and keeps
        // its own height.
        const CRect merged = FrameOf(pCell) | FrameOf(right);
        pCell->AddMergedCell(right);
        ScaleCellTo(pCell, merged.Width(), FrameOf(pCell).Height());
    }
}

void CTableau::Unmerge(const std::vector<CCell*>& record, int width, int height)
{
    // A record is read whole before anything changes: it ends with a null.
    if (record.empty() || !record.front() || record.back() || record.size() < 2)
        AfxThrowInvalidArgException();
    CCell* master = record.front();
    // The record starts with the master and a run of cells up to the first null, which is skipped.
    // Groups follow, each a cell to release, the cells it takes back, and a null. In M A B null A
    // null B C null, A and B are released from M, and C goes back under B.
    size_t i = 1;
    while (i < record.size() && record[i])
        ++i;
    ++i; // past the first null
    while (i < record.size()) {
        CCell* taken = record[i++];
        if (!taken)
            continue;
        master->RemoveMergedCell(taken);
        taken->SetSelected(1);
        while (i < record.size() && record[i])
            taken->AddMergedCell(record[i++]);
        ++i;
    }
    ScaleCellTo(master, width, height);
}

void CTableau::SplitOffLastMergedRow(CCell* pMaster)
{
    if (!StructureFollowsData())
        SplitOffLast(pMaster, true);
}

void CTableau::SplitOffLastMergedColumn(CCell* pMaster)
{
    if (!StructureFollowsData())
        SplitOffLast(pMaster, false);
}

// The master's last row (column) of merged cells goes: its cells, when
// several, make a block of their own under the corner cell, and the master
// loses that band and half the spacing.
void CTableau::SplitOffLast(CCell* pMaster, bool rows)
{
    if (!pMaster || pMaster->MergedCells().empty())
        return;
    int lastRow = -1, lastColumn = -1;
    for (CCell* pCell : pMaster->MergedCells()) {
        lastRow = std::max(lastRow, pCell->GetRow());
        lastColumn = std::max(lastColumn, pCell->GetColumn());
    }
    std::vector<CCell*> collected;
    // A copy of the list is walked, because RemoveMergedCell changes the master's own list during
    // the loop.
    const std::vector<CCell*> merged = pMaster->MergedCells();
    for (auto it = merged.rbegin(); it != merged.rend(); ++it)
        if (rows ? (*it)->GetRow() == lastRow : (*it)->GetColumn() == lastColumn) {
            pMaster->RemoveMergedCell(*it);
            collected.push_back(*it);
        }
    if (collected.size() >= 2) {
        // The new block's master is the cell in the last row and last column, not the first one of
        // the band. One released cell alone needs no block and keeps its size.
        CCell* corner = FindCell(lastRow, lastColumn);
        CRect joined = FrameOf(corner);
        for (CCell* pCell : collected)
            if (pCell != corner) {
                joined |= FrameOf(pCell);
                corner->AddMergedCell(pCell);
            }
        const CRect own = FrameOf(corner);
        ScaleCellTo(corner, rows ? joined.Width() : own.Width(), rows ? own.Height() : joined.Height());
    }
    const CRect rc = FrameOf(pMaster);
    if (rows)
        ScaleCellTo(pMaster, rc.Width(), rc.Height() - HalfSpacing() - m_arrRowHeights.at(size_t(lastRow)));
    else
        ScaleCellTo(pMaster, rc.Width() - HalfSpacing() - m_arrColWidths.at(size_t(lastColumn)), rc.Height());
}

BOOL CTableau::GetMoveTarget(int dx, int dy, int& start, int& target)
{
    // A move goes along one axis only; a slanted or empty one has no target.
    if ((dx != 0 && dy != 0) || (dx == 0 && dy == 0))
        return FALSE;
    const bool columns = dx != 0;
    int distance = columns ? dx : dy;
    int firstRow = -1, firstColumn = -1;
    for (int r = 0; r < m_nRows && firstRow < 0; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (Cell(r, c)->IsSelected()) {
                firstRow = r;
                firstColumn = c;
                break;
            }
    if (firstRow < 0)
        return FALSE;
    const std::vector<int>& bands = columns ? m_arrColWidths : m_arrRowHeights;
    const int count = int(bands.size());
    start = target = columns ? firstColumn : firstRow;
    const int step = distance > 0 ? 1 : -1;
    int left = std::abs(distance);
    // Entering a band uses up its whole size, and the walk stops at the grid's edge. A distance of
    // 120 over bands of 110 leaves 10 after the first and so goes on into a second.
    while (left > 0 && target + step >= 0 && target + step < count) {
        target += step;
        left -= bands[size_t(target)];
    }
    if (target == start)
        return FALSE;
    auto masterIndex = [&](CCell* pCell) {
        CCell* master = pCell->IsMergedAway() && pCell->GetMaster() ? pCell->GetMaster() : pCell;
        return columns ? master->GetColumn() : master->GetRow();
    };
    const int across = columns ? m_nRows : m_nCols;
    if (step > 0) {
        if (target == count - 1)
            return TRUE;
        // Moving forward, the band will lie after the target, so the cut falls between target and
        // target + 1. A cell beyond the cut whose master lies before it belongs to a block that
        // would be torn apart.
        for (int i = 0; i < across; ++i) {
            CCell* pCell = columns ? Cell(i, target + 1) : Cell(target + 1, i);
            if (pCell->IsMergedAway() && masterIndex(pCell) <= target)
                return FALSE;
        }
        return TRUE;
    }
    // Moving backward, the cut falls just before the target, so it is the target band itself that
    // must not be covered from an earlier one.
    for (int i = 0; i < across; ++i) {
        CCell* pCell = columns ? Cell(i, target) : Cell(target, i);
        if (pCell->IsMergedAway() && masterIndex(pCell) < target)
            return FALSE;
    }
    return TRUE;
}

void CTableau::LayoutCell(CCell* pCell)
{
    if (!pCell || m_ppGrid.empty())
        return;
    // The links go first: the cell is then scaled to the single position it stands in, and a
    // remaining link would claim cells it no longer covers.
    pCell->RemoveMergedCell(nullptr);
    const int r = pCell->GetRow(), c = pCell->GetColumn();
    auto content = [this](const std::vector<int>& bands, int i) {
        const bool outer = i == 0 || i == int(bands.size()) - 1;
        // This takes the spacing out of the band again: an inner band of 110 at spacing 10 gives
        // 100, and an outer band of 105 with a half of 5 gives 105 - 10 + 5 = 100.
        return bands.at(size_t(i)) - m_nSpacing + (outer ? HalfSpacing() : 0);
    };
    ScaleCellTo(pCell, content(m_arrColWidths, c), content(m_arrRowHeights, r));
}

CCell* CTableau::GetFirstSelectedCell(int& row, int& column)
{
    // Columns are searched before rows, so the leftmost column wins: with (0, 2) and (3, 1)
    // selected, the answer is (3, 1). Row and column stay unwritten when nothing is selected.
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r)
            if (Cell(r, c)->IsSelected()) {
                row = r;
                column = c;
                return Cell(r, c);
            }
    return nullptr;
}

CCell* CTableau::GetLastSelectedCell(int& row, int& column)
{
    CCell* last = nullptr;
    for (int c = 0; c < m_nCols; ++c)
        for (int r = 0; r < m_nRows; ++r)
            if (Cell(r, c)->IsSelected()) {
                // Each hit replaces the one before, so the lowest selected cell of the rightmost
                // column that has one remains.
                row = r;
                column = c;
                last = Cell(r, c);
            }
    return last;
}

int CTableau::GetCommonVerticalJustification()
{
    if (m_ppGrid.empty())
        return -1;
    const int first = m_ppGrid.front()->GetVerticalJustification();
    // The cells must all agree with the first; -1 stands for mixed values as well as for a table
    // without cells.
    for (CCell* pCell : m_ppGrid)
        if (pCell->GetVerticalJustification() != first)
            return -1;
    return first;
}

int CTableau::GetCommonCellMargin()
{
    if (m_ppGrid.empty())
        return 0;
    const int first = m_ppGrid.front()->GetMargin();
    // Here 0 is the answer for differing margins too, so a caller cannot tell these from a common
    // margin of 0.
    for (CCell* pCell : m_ppGrid)
        if (pCell->GetMargin() != first)
            return 0;
    return first;
}

void CTableau::SetAllCellMargins(int margin)
{
    for (CCell* pCell : m_ppGrid) {
        pCell->SetMargin(margin);
        // The margin changes the room left for the text, so the story has to be laid out again. A
        // cell without a story just takes the new margin.
        if (CNewBlock* story = pCell->GetBlock())
            story->ReflowAll();
    }
}

void CTableau::SelectRange(CCell* pA, CCell* pB)
{
    if (!pA || !pB || m_ppGrid.empty())
        return;
    // The two cells may be given in any order. Where one of them is a master, the range is widened
    // to the far corner of its block, but masters in between do not widen it further.
    int top = std::min(pA->GetRow(), pB->GetRow()), bottom = std::max(pA->GetRow(), pB->GetRow());
    int left = std::min(pA->GetColumn(), pB->GetColumn()), right = std::max(pA->GetColumn(), pB->GetColumn());
    for (CCell* pCell : {pA, pB})
        if (CCell* last = pCell->GetLastMergedCell()) {
            bottom = std::max(bottom, last->GetRow());
            right = std::max(right, last->GetColumn());
        }
    for (int r = std::max(top, 0); r <= bottom && r < m_nRows; ++r)
        for (int c = std::max(left, 0); c <= right && c < m_nCols; ++c)
            Cell(r, c)->SetSelected(1);
}

void CTableau::CollectRowCellsAt(int y, std::vector<CCell*>& cells)
{
    int row = -1, column = -1;
    if (y <= m_rect.top || m_ppGrid.empty())
        return;
    // One unit inside the left edge is enough for the column lookup to succeed; the row is all
    // that is used. The earlier test keeps out points at or above the top.
    CellFromPoint(m_rect.left + 1, y, row, column);
    if (row < 0)
        return;
    for (int c = 0; c < m_nCols; ++c) {
        CCell* pCell = Cell(row, c);
        CCell* block = pCell->IsMergedAway() && pCell->GetMaster() ? pCell->GetMaster() : pCell;
        // The cells of a wide block follow one another in the row, so comparing with the last
        // entry is enough to add its master once. Entries already in the list are kept.
        if (cells.empty() || cells.back() != block)
            cells.push_back(block);
    }
}

void CTableau::CollectColumnCellsAt(int x, std::vector<CCell*>& cells)
{
    int row = -1, column = -1;
    if (x <= m_rect.left || m_ppGrid.empty())
        return;
    CellFromPoint(x, m_rect.top + 1, row, column);
    if (column < 0)
        return;
    for (int r = 0; r < m_nRows; ++r) {
        CCell* pCell = Cell(r, column);
        CCell* block = pCell->IsMergedAway() && pCell->GetMaster() ? pCell->GetMaster() : pCell;
        // Going down a column, the cells of a tall block also follow one another, so its master is
        // again added once.
        if (cells.empty() || cells.back() != block)
            cells.push_back(block);
    }
}

int CTableau::GetCellRow(CDraw* pCell)
{
    auto* p = dynamic_cast<CCell*>(pCell);
    // A cell that belongs to another table, or an object that is no cell, gives -1.
    return p && p->GetParent() == this ? p->GetRow() : -1;
}

int CTableau::GetCellColumn(CDraw* pCell)
{
    auto* p = dynamic_cast<CCell*>(pCell);
    return p && p->GetParent() == this ? p->GetColumn() : -1;
}

namespace {
// One more than the largest row (column) of the table's cells (tables built
// cell by cell have no grid).
int CountLines(CTableau& table, bool rows)
{
    int count = 0;
    for (POSITION pos = table.GetFirstChildPosition(nullptr); pos;)
        if (auto* cell = dynamic_cast<CCell*>(table.GetNextChild(&pos)))
            count = std::max(count, (rows ? cell->GetRow() : cell->GetColumn()) + 1);
    return count;
}
} // namespace

int CTableau::CountCellsInRow(int row)
{
    if (row == -1)
        return m_ppGrid.empty() ? CountLines(*this, false) : m_nCols;
    if (row < 0 || row >= m_nRows || m_ppGrid.empty())
        return 0;
    int count = 0;
    for (int c = 0; c < m_nCols; ++c) {
        CCell* pCell = Cell(row, c);
        CCell* master = pCell->IsMergedAway() && pCell->GetMaster() ? pCell->GetMaster() : pCell;
        // A block counts once, in its master's column: with 4 columns and the first two merged,
        // column 1 finds its master in column 0 and adds nothing, which makes 3. A block coming
        // down from a row above still counts.
        count += master->GetColumn() == c;
    }
    return count;
}

int CTableau::CountCellsInColumn(int column)
{
    if (column == -1)
        return m_ppGrid.empty() ? CountLines(*this, true) : m_nRows;
    if (column < 0 || column >= m_nCols || m_ppGrid.empty())
        return 0;
    int count = 0;
    for (int r = 0; r < m_nRows; ++r) {
        CCell* pCell = Cell(r, column);
        CCell* master = pCell->IsMergedAway() && pCell->GetMaster() ? pCell->GetMaster() : pCell;
        // The same count turned round: a block is counted in its master's row, and one reaching in
        // from a column to the left still counts.
        count += master->GetRow() == r;
    }
    return count;
}

