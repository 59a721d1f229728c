// Selection geometry of one frame: hit tests and the inverted bands.
#include "text/layout/CBlock.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/story/CTextPos.h"

// Calls band once for each shown line of the range, top to bottom, with the left and right x in
// frame coordinates; hit test, invalidation and inversion all take their bands from here. The
// first line begins at the start column and the last stops at the end column. Columns are not put
// in order, so the caller passes start before end.
template <class Band>
void CBlock::ForEachSelectionBand(const CTextPos& start, const CTextPos& end, Band band) const
{
    if (m_lineCount == 0 || end.m_frame < m_frameIndex || start.m_frame > m_frameIndex)
        return;
    // The range restricted to this frame; one going on into a later frame
    // ends after this frame's last cell.
    const bool fromEarlier = start.m_frame < m_frameIndex;
    const bool goesOn = end.m_frame > m_frameIndex;
    const unsigned firstLine = fromEarlier ? 0 : start.m_line;
    const unsigned lastLine = goesOn ? m_lineCount - 1 : end.m_line;
    // A position whose line lies outside the current layout gives no band instead of an index past
    // the lines.
    if (firstLine >= m_lineCount || lastLine >= m_lineCount || firstLine > lastLine)
        return;
    // A column at or past the count gives the right edge of the last cell: with three cells,
    // column 3 gives cell 2's x plus its width. The empty line is tested first because its
    // unsigned count minus 1 would wrap.
    const auto cellX = [](const CTextLine& line, unsigned column) {
        if (line.m_cellCount == 0)
            return 0;
        const CCharNewText& cell = line.m_cells[std::min(column, line.m_cellCount - 1)];
        return column < line.m_cellCount ? cell.m_x : cell.m_x + cell.m_width;
    };
    const auto lineEnd = [&](const CTextLine& line) { return line.m_cellCount ? cellX(line, line.m_cellCount) : 0; };
    const unsigned startColumn = fromEarlier ? 0 : start.m_column;
    const auto endX = [&](const CTextLine& line) {
        if (!goesOn)
            return cellX(line, end.m_column);
        return lineEnd(line);
    };
    const auto shown = [&](const CTextLine& line) { return line.m_bottom <= m_height; };
    if (firstLine == lastLine) {
        const CTextLine& line = *m_lines[firstLine];
        if (shown(line) || firstLine == 0)
            band(line, cellX(line, startColumn), endX(line));
        return;
    }
    const CTextLine& first = *m_lines[firstLine];
    if (firstLine == 0 || shown(first))
        band(first, cellX(first, startColumn), lineEnd(first));
    for (unsigned l = firstLine + 1; l < lastLine; ++l) {
        const CTextLine& line = *m_lines[l];
        // Ends the whole walk, so the last line gets no band either.
        if (!shown(line))
            return;
        band(line, cellX(line, 0), lineEnd(line));
    }
    const CTextLine& last = *m_lines[lastLine];
    if (shown(last))
        band(last, cellX(last, 0), endX(last));
}

BOOL CBlock::HitTestSelection(const CTextPos& start, const CTextPos& end, int x, int y) const
{
    BOOL hit = FALSE;
    ForEachSelectionBand(start, end, [&](const CTextLine& line, int left, int right) {
        // Left and top belong to the band, right and bottom do not: a line with bottom 40 and
        // height 15 takes y from 25 to 39.
        if (x >= left && x < right && y >= line.m_bottom - line.m_height && y < line.m_bottom)
            hit = TRUE;
    });
    return hit;
}

namespace {

// The view that shows the frame's page, when it is the page shown.
CPageViewLink* ShowingView(CTextRect* owner, CPage*& page)
{
    page = owner ? owner->GetPage() : nullptr;
    CPageViewLink* view = page ? page->GetView() : nullptr;
    return view && view->GetCurrentPage() == page ? view : nullptr;
}

} // namespace

void CBlock::DrawSelection(const CTextPos& start, const CTextPos& end, CDC* pDC) const
{
    CPage* page = nullptr;
    // A view is found only through a non-null owner and page, so both are used unchecked below.
    CPageViewLink* view = ShowingView(m_owner, page);
    if (!view)
        return;
    CRect frame;
    m_owner->GetFrameRect(frame);
    POINT offset{};
    page->GetChildOffset(&offset, m_owner);
    frame.OffsetRect(offset.x, offset.y);
    if (pDC) {
        const CPoint scroll = view->GetScrollOrigin();
        DrawSelection(start, end, pDC, frame.left, frame.top, view->GetZoom(), scroll.x, scroll.y);
        return;
    }
    // The view's image is drawn whole: repainting the band shows the
    // selection as it now stands.
    ForEachSelectionBand(start, end, [&](const CTextLine& line, int left, int right) {
        RECT rc{frame.left + left, frame.top + line.m_bottom - line.m_height, frame.left + right + 1,
                frame.top + line.m_bottom + 1};
        view->InvalidateDocRect(rc, FALSE, 0);
    });
}

void CBlock::DrawSelection(const CTextPos& start, const CTextPos& end, CDC* pDC, int x, int y, double zoom,
                           int originX, int originY) const
{
    if (!pDC)
        return;
    CBrush black(RGB(0, 0, 0));
    CBrush* oldBrush = pDC->SelectObject(&black);
    CPen* oldPen = pDC->GetCurrentPen();
    pDC->SelectStockObject(NULL_PEN);
    // With a black brush this mode complements each pixel, so drawing the same band twice restores
    // the picture.
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    ForEachSelectionBand(start, end, [&](const CTextLine& line, int left, int right) {
        const int l = DocToDevice(left - originX + x, zoom);
        const int r = DocToDevice(right - originX + x, zoom);
        const int bottom = DocToDevice(line.m_bottom - originY + y, zoom);
        const int top = bottom - DocToDevice(line.m_height, zoom);
        // Without a pen GDI leaves the rectangle one pixel smaller at the right and bottom; the
        // added 1 makes up for it.
        pDC->Rectangle(l, top, r + 1, bottom + 1);
    });
    pDC->SetROP2(oldRop);
    pDC->SelectObject(oldPen);
    // The local brush has to leave the context before it is destroyed.
    pDC->SelectObject(oldBrush);
}
