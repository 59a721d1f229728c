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
    KeepNearer(low - g, best);
    KeepNearer(DivideRound(double(low) + high, 2) - g, best);
    KeepNearer(high - g, best);
    return best;
}

// The label edges along one direction nearest to v: left and right (or top
// and bottom) of every label that fits the sheet. A step of 0 or less has
// one label.
int NearestLabelEdge(int v, int pageOrigin, int origin, int label, int step, int sheet)
{
    int best = kNoSnap;
    for (int e = origin + label; e <= sheet; e += step) {
        KeepNearer(v - (pageOrigin + e - label), best);
        KeepNearer(v - (pageOrigin + e), best);
        if (step <= 0)
            break;
    }
    return best;
}

// Whether the offset stays within the distance in pixels at the zoom.
bool WithinPixels(int offset, double zoom, int pixels)
{
    return offset != kNoSnap && std::abs(DocToDevice(offset, zoom)) <= pixels;
}

void RemoveGuide(CObList& list, CGuideLine* pGuide, BOOL bDelete)
{
    POSITION pos = list.Find(pGuide);
    if (!pos)
        return;
    list.RemoveAt(pos);
    if (bDelete)
        delete pGuide;
}

} // namespace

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

void CPage::DeleteEditZone(CPrefEdZone* pZone)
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

CPoint& CPage::GetSnapOffset(CPoint& result, int x, int y, int flags)
{
    result = CPoint(kNoSnap, kNoSnap);
    if (CPageViewLink* pView = GetView())
        m_viewState.zoom = pView->GetZoom();
    const double zoom = m_viewState.zoom;
    const std::optional<ModelSettings> found = AppState().GetSettings();
    if (!found)
        return result = CPoint();
    const ModelSettings& settings = *found;
    if ((flags & 4) && settings.alignGuideLine == 1) {
        int gx = kNoSnap, gy = kNoSnap;
        for (POSITION pos = GetFirstHorzGuidePosition(); pos;)
            KeepNearer(y - GetNextHorzGuide(pos)->m_nPosition, gy);
        for (POSITION pos = GetFirstVertGuidePosition(); pos;)
            KeepNearer(x - GetNextVertGuide(pos)->m_nPosition, gx);
        if (WithinPixels(gx, zoom, settings.deltaGuideLine))
            result.x = gx;
        if (WithinPixels(gy, zoom, settings.deltaGuideLine))
            result.y = gy;
    }
    if ((flags & 8) && settings.alignGrid == 1) {
        const int lx = NearestLabelEdge(x, m_ptPosition.x, m_grid.m_origin.x, m_grid.m_size.cx,
                                        m_grid.m_step.x, m_pageSize.cx);
        const int ly = NearestLabelEdge(y, m_ptPosition.y, m_grid.m_origin.y, m_grid.m_size.cy,
                                        m_grid.m_step.y, m_pageSize.cy);
        // A label edge wins only when strictly nearer than the guide.
        if (WithinPixels(lx, zoom, settings.deltaGrid))
            KeepNearer(lx, result.x);
        if (WithinPixels(ly, zoom, settings.deltaGrid))
            KeepNearer(ly, result.y);
    }
    if (result.x == kNoSnap)
        result.x = 0;
    if (result.y == kNoSnap)
        result.y = 0;
    return result;
}

void NearestRectEdgeX(int g, POINT& best, const RECT& rc)
{
    best.x = NearestOfThree(g, best.x, rc.left, rc.right);
}

void NearestRectEdgeY(int g, POINT& best, const RECT& rc)
{
    best.y = NearestOfThree(g, best.y, rc.top, rc.bottom);
}
