// The guide lines and edit zones of a page, and the snapping of points to
// guide lines and label edges.
#include "document/CPage.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "platform/gdi/CDC.h"
#include "document/CPageViewLink.h"

#include <cstdlib>

namespace {

// Keeps a page's guide lines and edit zones in lists and measures how far a dragged selection lies
// from the nearest line it may snap to. SnapDraggedSelection feeds guide positions, label edges
// and fold lines through NearestRectEdgeX and NearestRectEdgeY, which keep the smallest signed
// distance per axis. That distance starts as kNoSnap, the marker for no candidate yet, and
// FinishSnap turns a leftover marker into 0. The page deletes the edit zones it removes, while
// bDelete decides the fate of a removed guide.
constexpr int kNoSnap = 2000000000;

// Takes the candidate when it is nearer than best.
void KeepNearer(int candidate, int& best)
{
    if (std::abs(candidate) < std::abs(best))
        best = candidate;
}

// Edge, middle and far edge minus g, each kept when strictly nearer.
int NearestOfThree(int g, int best, int low, int high)
{
    // The sign is edge minus line, so subtracting the result puts the edge on the line. With low
    // 1000, high 1400 and g 1190 the candidates are -190, 10 and 210, and 10 is kept. On a tie the
    // earlier candidate stays.
    KeepNearer(low - g, best);
    // The sum is taken as a double because two large coordinates could overflow an int.
    KeepNearer(DivideRound(double(low) + high, 2) - g, best);
    KeepNearer(high - g, best);
    return best;
}

// An axis with nothing near gets no correction.
CPoint& FinishSnap(CPoint& result)
{
    if (result.x == kNoSnap)
        result.x = 0;
    if (result.y == kNoSnap)
        result.y = 0;
    return result;
}

// Whether the offset stays within the distance in pixels at the zoom.
bool WithinPixels(int offset, double zoom, int pixels)
{
    return offset != kNoSnap && std::abs(DocToDevice(offset, zoom)) <= pixels;
}

void RemoveGuide(CObList& list, CGuideLine* pGuide, BOOL bDelete)
{
    // A guide that is not in this list is left alone and not deleted, even with bDelete set.
    // Without bDelete the caller owns the guide afterwards.
    POSITION pos = list.Find(pGuide);
    if (!pos)
        return;
    list.RemoveAt(pos);
    if (bDelete)
        delete pGuide;
}

} // namespace

// Orientation 0 goes to the horizontal list and any other value to the vertical one, so the guide
// must later be removed with the method for the same list.
void CPage::AddGuideLine(CGuideLine* pGuide)
{
    (pGuide->m_nOrientation == 0 ? m_horzGuides : m_vertGuides).AddTail(pGuide);
}

void CPage::RemoveHorzGuideLine(CGuideLine* pGuide, BOOL bDelete)
{
    RemoveGuide(m_horzGuides, pGuide, bDelete);
}

void CPage::RemoveVertGuideLine(CGuideLine* pGuide, BOOL bDelete)
{
    RemoveGuide(m_vertGuides, pGuide, bDelete);
}

CGuideLine* CPage::GetNextHorzGuide(POSITION& pos) const
{
    // Returns the guide at pos and moves pos on, to null after the last one; pos must not be null
    // on entry.
    return static_cast<CGuideLine*>(m_horzGuides.GetNext(pos));
}

CGuideLine* CPage::GetNextVertGuide(POSITION& pos) const
{
    return static_cast<CGuideLine*>(m_vertGuides.GetNext(pos));
}

void CPage::AddEditZone(CPrefEdZone* pZone) { m_editZones.AddTail(pZone); }

void CPage::DeleteAllEditZones()
{
    POSITION pos = m_editZones.GetHeadPosition();
    while (pos)
        delete m_editZones.GetNext(pos);
    m_editZones.RemoveAll();
}

void CPage::RemoveEditZone(CPrefEdZone* pZone)
{
    if (POSITION at = m_editZones.Find(pZone)) {
        m_editZones.RemoveAt(at);
        delete pZone;
    }
}

CPrefEdZone* CPage::GetNextEditZone(POSITION& pos) const
{
    return static_cast<CPrefEdZone*>(m_editZones.GetNext(pos));
}

void CPage::DrawEditZones(CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    // Without a device context nothing is drawn, but the zones still move from state 0 to 1. Zones
    // already in another state are skipped, so a second call does not draw them again.
    const int oldRop = pDC ? pDC->SetROP2(R2_NOTXORPEN) : 0;
    POSITION pos = GetFirstEditZonePosition();
    while (pos) {
        CPrefEdZone* pZone = GetNextEditZone(pos);
        if (pZone->m_nState != 0)
            continue;
        // Drawn raised then plain: on screen the plain look replaces the raised one.
        if (pDC)
            pZone->Draw(pDC, zoom, xOrigin, yOrigin);
        pZone->m_nState = 1;
        if (pDC)
            pZone->Draw(pDC, zoom, xOrigin, yOrigin);
    }
    if (pDC)
        pDC->SetROP2(oldRop);
}

CPoint& CPage::SnapDraggedSelection(CPoint& result, int dx, int dy, int flags)
{
    CRect moved = GetSelectionRect();
    moved.OffsetRect(dx, dy);
    result = CPoint(kNoSnap, kNoSnap);
    // The view's zoom is stored in the page, so a call without a view uses the last one known.
    if (CPageViewLink* pView = GetView())
        m_viewState.zoom = pView->GetZoom();
    const double zoom = m_viewState.zoom;
    const std::optional<ModelSettings> found = AppState().GetSettings();
    if (!found)
        return result = CPoint();
    const ModelSettings& settings = *found;
    if ((flags & 4) && settings.alignGuideLine == 1) {
        POINT best{kNoSnap, kNoSnap};
        for (POSITION pos = GetFirstHorzGuidePosition(); pos;)
            NearestRectEdgeY(GetNextHorzGuide(pos)->m_nPosition, best, moved);
        for (POSITION pos = GetFirstVertGuidePosition(); pos;)
            NearestRectEdgeX(GetNextVertGuide(pos)->m_nPosition, best, moved);
        if (WithinPixels(best.x, zoom, settings.deltaGuideLine))
            result.x = best.x;
        if (WithinPixels(best.y, zoom, settings.deltaGuideLine))
            result.y = best.y;
    }
    if (settings.alignGrid != 1 || !(flags & (8 | 16)))
        return FinishSnap(result);
    // Starts afresh, since label and fold lines have their own tolerance, deltaGrid, and must not
    // compete with guides that were already rejected.
    POINT best{kNoSnap, kNoSnap};
    if (flags & 8) {
        // Both edges of every label that fits the sheet; a step of 0 or less
        // has one label.
        for (int x = m_grid.m_origin.x + m_grid.m_size.cx; x <= m_pageSize.cx; x += m_grid.m_step.x) {
            // x is a label's far edge. With origin 100, size 300, step 350 and sheet width 1000,
            // the edges are 100, 400, 450 and 750; the next far edge, 1100, is off the sheet.
            NearestRectEdgeX(m_ptPosition.x + x - m_grid.m_size.cx, best, moved);
            NearestRectEdgeX(m_ptPosition.x + x, best, moved);
            if (m_grid.m_step.x <= 0)
                break;
        }
        for (int y = m_grid.m_origin.y + m_grid.m_size.cy; y <= m_pageSize.cy; y += m_grid.m_step.y) {
            NearestRectEdgeY(m_ptPosition.y + y - m_grid.m_size.cy, best, moved);
            NearestRectEdgeY(m_ptPosition.y + y, best, moved);
            if (m_grid.m_step.y <= 0)
                break;
        }
    }
    // The sign picks the direction: a positive count divides each label's width, a negative one
    // its height. Two folds on a width of 300 lie at 100 and 200; -1 on a height of 300 gives one
    // at 150.
    const int folds = m_grid.m_nOptionB;
    if ((flags & 16) && folds != 0) {
        int columns = 0, rows = 0;
        GetPartCount(columns, rows);
        const CPoint first = m_ptPosition + m_grid.m_origin;
        if (folds > 0) {
            for (int c = 0; c < columns; ++c)
                for (int k = 1; k <= folds; ++k)
                    NearestRectEdgeX(first.x + c * m_grid.m_step.x + k * m_grid.m_size.cx / (folds + 1), best,
                                     moved);
        } else {
            for (int r = 0; r < rows; ++r)
                for (int k = 1; k <= -folds; ++k)
                    NearestRectEdgeY(first.y + r * m_grid.m_step.y + k * m_grid.m_size.cy / (1 - folds), best,
                                     moved);
        }
    }
    // A label or fold line wins only when strictly nearer than the guide.
    if (WithinPixels(best.x, zoom, settings.deltaGrid))
        KeepNearer(best.x, result.x);
    if (WithinPixels(best.y, zoom, settings.deltaGrid))
        KeepNearer(best.y, result.y);
    return FinishSnap(result);
}

void NearestRectEdgeX(int g, POINT& best, const RECT& rc)
{
    // Only x changes, and best carries over between calls, so the caller sets it to kNoSnap before
    // the first line.
    best.x = NearestOfThree(g, best.x, rc.left, rc.right);
}

void NearestRectEdgeY(int g, POINT& best, const RECT& rc)
{
    best.y = NearestOfThree(g, best.y, rc.top, rc.bottom);
}
