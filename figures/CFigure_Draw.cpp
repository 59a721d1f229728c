// The figure drawn, measured, hit and asked about its geometry: all through
// its derived objects (part lines, fill surface, extrusion faces), rebuilt
// when a drawing comes at a new zoom. Also its text wrap, context menu,
// context bar and HTML area.
#include "figures/CFigure.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CUserServices.h"
#include "drawing/CSurface.h"
#include "drawing/FillStyledArea.h"
#include "drawing/Geometry.h"
#include "drawing/ObjectCommands.h"
#include "platform/gdi/CDC.h"
#include "platform/win/ZqMenu.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace {

constexpr UINT kModeAnyBit = 0x100u;
// Compared as whole values, not tested bit by bit, which is why the 0x100 bit has to be removed
// first.
constexpr UINT kModeOutline = 1, kModeFill = 2, kModeColor = 4, kModeClipPath = 8,
               kModeRelief = 0x10;

// True for fills that need FillStyledArea. A solid fill at opacity 255 is not one of them and is
// drawn by the fill surface itself.
bool IsStyledFill(const CSettings& s)
{
    const int kind = s.m_fillKind;
    return (kind == kFillSolid && s.m_fillOpacity != 255) || kind == kFillHatch ||
           kind == kFillGradient || kind == kFillRays || kind == kFillTexture;
}

template <class Fn> void ForEachFace(const CObList& faces, Fn fn)
{
    // GetNext moves pos on before fn runs. The cast is unchecked, so the list must hold nothing
    // but CDraw objects.
    for (POSITION pos = faces.GetHeadPosition(); pos;)
        fn(static_cast<CDraw*>(faces.GetNext(pos)));
}

} // namespace

// -- Drawing --

void CFigure::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                   UINT mode, COLORREF color, INT_PTR flag)
{
    // Without this a mode of 0x101 would match none of the comparisons below; with it, it is mode
    // 1.
    mode &= ~kModeAnyBit;
    if (!pDC)
        return;
    // An extrusion type of -1 stands for a flat figure.
    const bool extruded = m_extrusion.type != -1;
    if (extruded && mode != kModeOutline && mode != kModeRelief && mode != kModeClipPath) {
        // The outline itself comes with the calls in mode 1 or 0x10.
        ForEachFace(m_extrusionFaces, [&](CDraw* pFace) {
            // The faces are drawn in mode 1 with colour 0, whatever mode and colour the caller
            // asked for.
            pFace->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, kModeOutline, 0, 0);
        });
        return;
    }
    DrawParts(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag, extruded);
}

// Paints the fill first and the part lines after it, so the lines lie on top. In clip path mode
// the same lines become a clipping region instead.
void CFigure::DrawParts(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                        UINT mode, COLORREF color, INT_PTR flag, bool)
{
    mode &= ~kModeAnyBit;
    // A figure being reshaped draws as it stands too: the view adds the
    // node marks over it, and every other output (print, export, previews)
    // shows what the user made.
    // A zoom that is no number draws nothing and flattens nothing.
    if (!std::isfinite(zoom) || zoom <= 0.0)
        return;
    // The outline is flattened for one zoom, so any other value calls for a refresh. It has to
    // come before the fill surface and the parts are used below, as both derive from that outline.
    if (zoom != m_flatnessZoom && m_nPartCount > 0)
        RefreshForZoom(zoom);
    // This mode paints the fill surface alone, in the caller's colour, and leaves out the lines.
    if (mode == kModeFill) {
        if (m_nPartCount > 0 && m_pFillSurface)
            m_pFillSurface->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, kModeFill, color, 0);
        return;
    }
    // A single open part is enough to leave the whole figure without a fill.
    if (m_nPartCount > 0 && mode != kModeRelief && mode != kModeClipPath && AllPartsClosed() &&
        m_pFillSurface) {
        const CSettings& s = m_settings;
        // The single-colour drawing compares the fill with the parent's.
        auto sameFillAsParent = [&] {
            CSettings parent;
            // Without a parent, or when it gives no settings, the figure is compared with itself.
            // That always matches, so mode 4 then leaves the fill out.
            const CSettings& p = m_pParent && m_pParent->GetSettings(&parent) ? parent : s;
            return p.m_fillKind == s.m_fillKind && p.m_fillStyle == s.m_fillStyle &&
                   p.m_fillColor == s.m_fillColor && p.m_secondColor == s.m_secondColor;
        };
        if (mode == kModeColor && sameFillAsParent()) {
            // The single-colour drawing of an unchanged fill leaves it out.
        } else if (IsStyledFill(s)) {
            FillStyledArea(this, x, y, pDC, zoom, xOrigin, yOrigin, clip, &m_settings);
        } else {
            m_pFillSurface->DrawWithStyle(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode,
                                          0x02000000, 0, &m_settings, 1);
        }
    }
    // From here to EndPath the device context records what the parts draw as a path instead of
    // painting it.
    if (mode == kModeClipPath)
        pDC->BeginPath();
    int offset = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        if (!m_parts[p])
            MakePart(p, offset);
        // The offset is where the next part starts in the flattened outline. Outline counts of 5
        // and 8 put the parts at 0 and 5. It advances for parts that already exist too, or a
        // missing later part would be made from the wrong points.
        offset += m_partOutlineCounts[p];
        m_parts[p]->Draw(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, 0);
    }
    if (mode == kModeClipPath) {
        pDC->EndPath();
        CRect box;
        pDC->GetClipBox(&box);
        // Flag 0 adds the path to the clipping region; any other value narrows the region to it.
        // When the clip box is empty the path replaces the region, since an intersection with
        // nothing would stay empty.
        pDC->SelectClipPath(flag == 0 ? RGN_OR : box.IsRectEmpty() ? RGN_COPY : RGN_AND);
    }
}

// -- Bounds and polygons --

void CFigure::RecalcBounds(int, int, int)
{
    // In this mode the bounds come straight from the points, without asking the parts, faces or
    // fill.
    if (m_nFigureMode == 1) {
        if (m_points.empty()) {
            // An inside-out rectangle, with left beyond right, so that the first real point taken
            // in by minimum and maximum replaces all four sides.
            m_rect.SetRect(1000000000, 1000000000, -1000000000, -1000000000);
            return;
        }
        CRect box(m_points[0], m_points[0]);
        for (const CPoint& pt : m_points)
            box.SetRect(std::min(box.left, pt.x), std::min(box.top, pt.y),
                        std::max(box.right, pt.x), std::max(box.bottom, pt.y));
        m_rect = box;
        return;
    }
    CRect rc = m_rect;
    if (m_nPartCount > 0 && m_parts[0]) {
        // The first part's rectangle replaces the old bounds instead of being joined to them, so
        // the figure's bounds can shrink as well as grow.
        m_parts[0]->GetRect(&rc);
        for (int p = 1; p < m_nPartCount; ++p) {
            if (!m_parts[p])
                continue;
            CRect r;
            m_parts[p]->GetRect(&r);
            rc.UnionRect(rc, r);
        }
    }
    if (m_extrusion.type != -1)
        ForEachFace(m_extrusionFaces, [&](CDraw* pFace) {
            CRect r;
            pFace->GetRect(&r);
            rc.UnionRect(rc, r);
        });
    if (AllPartsClosed() && m_pFillSurface) {
        CRect r;
        m_pFillSurface->GetRect(&r);
        rc.UnionRect(rc, r);
    }
    m_rect = rc;
}

// Measures the points themselves, or with bOutline the bounds of the part objects.
BOOL CFigure::GetBoundRect(RECT* pRect, BOOL bOutline)
{
    CRect box = m_points.empty() ? CRect() : CRect(m_points[0], m_points[0]);
    if (!bOutline) {
        for (const CPoint& pt : m_points)
            box.SetRect(std::min(box.left, pt.x), std::min(box.top, pt.y),
                        std::max(box.right, pt.x), std::max(box.bottom, pt.y));
    } else {
        for (int p = 0; p < m_nPartCount; ++p) {
            CRect r;
            if (m_parts[p] && m_parts[p]->GetBoundRect(&r, FALSE))
                box.UnionRect(box, r);
        }
    }
    CRect result;
    // Cut down to m_rect, so the answer is only as current as the last RecalcBounds. If the two do
    // not meet, the rectangle is empty and the answer is still TRUE.
    result.IntersectRect(box, m_rect);
    *pRect = result;
    return TRUE;
}

int* CFigure::GetPolyCounts(int* counts, BOOL bWithExtrusion)
{
    counts[0] = counts[1] = 0;
    auto add = [&](CDraw* p) {
        // Each object gets a pair of its own, because a call to GetPolyCounts starts by setting
        // its pair to zero and would wipe out the running totals.
        int c[2] = {0, 0};
        p->GetPolyCounts(c, bWithExtrusion);
        counts[0] += c[0];
        counts[1] += c[1];
    };
    for (int p = 0; p < m_nPartCount; ++p)
        if (m_parts[p])
            add(m_parts[p]);
    if (m_extrusion.type != -1 && bWithExtrusion)
        ForEachFace(m_extrusionFaces, add);
    return counts;
}

// Visits the same objects under the same conditions as GetPolyCounts, parts before faces, so the
// totals from there match what is written here. The arrays and cursors are passed on from one
// object to the next.
int CFigure::GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                           int bWithExtrusion)
{
    int added = 0;
    for (int p = 0; p < m_nPartCount; ++p)
        if (m_parts[p])
            added += m_parts[p]->GetPolyPoints(points, polyCounts, cursors, offset, bWithExtrusion);
    if (m_extrusion.type != -1 && bWithExtrusion)
        ForEachFace(m_extrusionFaces, [&](CDraw* pFace) {
            added += pFace->GetPolyPoints(points, polyCounts, cursors, offset, bWithExtrusion);
        });
    return added;
}

// -- Hit tests --

int CFigure::HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                           POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin, int yOrigin)
{
    if (m_nLockLevel != kLockFree)
        return FALSE;
    // Asks with a copy of the origin, a throwaway result and no selecting, so the caller's origin
    // stays as it was and the figure, not one of its pieces, is reported as found.
    auto ask = [&](CDraw* p) {
        POINT origin = *pOrigin;
        CDraw* pFound = nullptr;
        return p->HitTestSelect(x, y, &pFound, &origin, FALSE, pChildOffset, pDC, zoom, xOrigin,
                                yOrigin) != FALSE;
    };
    bool hit = false;
    // Faces are asked first, then the fill, then the parts. After the first hit nothing more is
    // asked, though the walk over the faces runs to its end.
    if (m_extrusion.type != -1)
        ForEachFace(m_extrusionFaces, [&](CDraw* pFace) { hit = hit || ask(pFace); });
    if (!hit && AllPartsClosed() && m_pFillSurface)
        hit = ask(m_pFillSurface);
    for (int p = 0; !hit && p < m_nPartCount; ++p) {
        if (!m_parts[p])
            continue;
        m_parts[p]->SetSelected(1);
        hit = ask(m_parts[p]);
    }
    if (!hit)
        return FALSE;
    if (bSelect)
        m_nSelected = 1;
    *ppFound = this;
    return TRUE;
}

CDraw* CFigure::HitTestAt(int x, int y, int xOrigin, int yOrigin, int value)
{
    // The fill is asked with 0 and only the parts get the caller's value. Either way the figure
    // itself is the answer.
    if (AllPartsClosed() && m_pFillSurface && m_pFillSurface->HitTestAt(x, y, xOrigin, yOrigin, 0))
        return this;
    for (int p = 0; p < m_nPartCount; ++p)
        if (m_parts[p] && m_parts[p]->HitTestAt(x, y, xOrigin, yOrigin, value))
            return this;
    return nullptr;
}

// Every part that is a complex object must lie within the other; the rest are passed over. A
// figure without such parts therefore answers TRUE.
BOOL CFigure::IsWithin(CDraw* pOther, int dx, int dy)
{
    for (int p = 0; p < m_nPartCount; ++p) {
        CComplexDraw* pPart = AsComplex(m_parts[p]);
        if (pPart && !pPart->IsWithin(pOther, dx, dy))
            return FALSE;
    }
    return TRUE;
}

// Here one overlapping part is enough, and a figure without parts answers FALSE.
BOOL CFigure::Overlaps(CDraw* pOther, int dx, int dy)
{
    for (int p = 0; p < m_nPartCount; ++p) {
        CComplexDraw* pPart = AsComplex(m_parts[p]);
        if (pPart && pPart->Overlaps(pOther, dx, dy))
            return TRUE;
    }
    return FALSE;
}

// -- Geometry queries --

BOOL CFigure::IsClosed()
{
    for (int p = 0; p < m_nPartCount; ++p) {
        CComplexDraw* pPart = AsComplex(m_parts[p]);
        // The part object decides where there is one, and the flag in the table otherwise. With no
        // parts at all the answer is TRUE.
        if (pPart ? !pPart->IsClosed() : !m_partClosed[p])
            return FALSE;
    }
    return TRUE;
}

// The caller's two arrays need an entry for each part. Parts that cannot answer are left as null
// with a count of 0.
void CFigure::GetPoints(POINT** ppPoints, int* pCounts)
{
    for (int p = 0; p < m_nPartCount; ++p) {
        ppPoints[p] = nullptr;
        pCounts[p] = 0;
        if (CComplexDraw* pPart = AsComplex(m_parts[p]))
            pPart->GetPoints(&ppPoints[p], &pCounts[p]);
    }
}

int CFigure::GetPointCount()
{
    int count = 0;
    for (int p = 0; p < m_nPartCount; ++p)
        if (CComplexDraw* pPart = AsComplex(m_parts[p]))
            count += pPart->GetPointCount();
    return count;
}

// Straight segments as cubics through their thirds, of every part or of
// one. pOut null counts only; answers the number of segments.
int CFigure::WalkBezier(POINT* pOut, int onlyPart) const
{
    // g runs through the points of the whole figure, at through the output, and j below through
    // the points of one part.
    int segments = 0, g = 0, at = 0;
    auto put = [&](POINT pt) {
        if (pOut)
            pOut[at] = pt;
        ++at;
    };
    for (int p = 0; p < m_nPartCount; ++p) {
        const int n = m_partPointCounts[p];
        // An empty part must not reach the closing put, which would write a point belonging to the
        // next part.
        if (n == 0)
            continue;
        if (onlyPart >= 0 && p != onlyPart) {
            // A part that is not wanted still moves g on, so that the wanted one starts at its own
            // first point.
            g += n;
            continue;
        }
        for (int j = 1; j < n;) {
            const CPoint a = m_points[size_t(g)];
            // A control point without its whole cubic in the part counts as a line.
            if (OpensCurve(g + 1, j, n)) {
                put(a);
                put(m_points[size_t(g + 1)]);
                put(m_points[size_t(g + 2)]);
                g += 3;
                j += 3;
            } else {
                const CPoint b = m_points[size_t(g + 1)];
                // Whole-number thirds: from x = 0 to x = 10 the step is 3 and the control points
                // lie at 3 and 6. The rounding does not build up, because the end is taken from
                // the stored point.
                const CPoint d((b.x - a.x) / 3, (b.y - a.y) / 3);
                put(a);
                put(CPoint(a.x + d.x, a.y + d.y));
                put(CPoint(a.x + 2 * d.x, a.y + 2 * d.y));
                g += 1;
                j += 1;
            }
            ++segments;
        }
        // g stands on the part's last point here. Writing it completes the last cubic, and the
        // step after it leads to the next part without a segment joining the two.
        put(m_points[size_t(g)]);
        g += 1;
    }
    return segments;
}

// The buffer needs three points for each segment and one more for each part that has points: five
// segments in two such parts make 17.
void CFigure::GetControlPoints(POINT* pPoints) { WalkBezier(pPoints, -1); }
int CFigure::GetBezierCount() { return WalkBezier(nullptr, -1); }

// Part by part: the last point of a part opens no segment.
double CFigure::GetLength()
{
    double total = 0.0;
    std::vector<POINT> bezier;
    for (int p = 0; p < m_nPartCount; ++p) {
        // Room for the worst case, straight lines throughout: 5 points give 4 segments and 13
        // output points, and 16 are reserved.
        bezier.resize(size_t(3 * m_partPointCounts[p] + 1));
        const int segments = WalkBezier(bezier.data(), p);
        total += BezierPathLength(bezier.data(), segments);
    }
    // Cut to whole units and held at INT_MAX, so that the result still fits an int.
    return std::trunc(std::min(total, double(INT_MAX)));
}

// -- Text wrap --

int CFigure::GetWrapMode()
{
    int mode = 0;
    // The strongest mode among the parts counts, and 0 when there are none; the figure's own
    // m_nWrapMode is not consulted.
    for (int p = 0; p < m_nPartCount; ++p)
        if (m_parts[p])
            mode = std::max(mode, m_parts[p]->GetWrapMode());
    return mode;
}

TextWrap* CFigure::GetWrap(TextWrap* pOut)
{
    for (int p = 0; p < m_nPartCount; ++p) {
        if (!m_parts[p])
            continue;
        TextWrap w;
        m_parts[p]->GetWrap(&w);
        // A later part overrides an earlier one, and pOut keeps its old contents if no part has a
        // mode of 0 or more.
        if (w.mode >= 0)
            *pOut = w;
    }
    return pOut;
}

TextWrap* CFigure::ExchangeTextWrap(TextWrap* pOld, TextWrap wrap)
{
    *pOld = TextWrap{m_nWrapMode, m_nWrapStyle, m_nWrapDistance};
    m_nWrapMode = wrap.mode;
    m_nWrapStyle = wrap.style;
    m_nWrapDistance = wrap.distance;
    // The new wrap goes to the parts as well. Their former values are dropped, since the caller
    // gets the figure's own.
    for (int p = 0; p < m_nPartCount; ++p) {
        TextWrap old;
        if (m_parts[p])
            m_parts[p]->ExchangeTextWrap(&old, wrap);
    }
    return pOld;
}

int CFigure::ExchangeWrapMode(int mode)
{
    const int previous = m_nWrapMode;
    m_nWrapMode = mode;
    for (int p = 0; p < m_nPartCount; ++p)
        if (m_parts[p])
            m_parts[p]->ExchangeWrapMode(mode);
    return previous;
}

int CFigure::ExchangeWrapStyle(int style)
{
    for (int p = 0; p < m_nPartCount; ++p)
        if (m_parts[p])
            m_parts[p]->ExchangeWrapStyle(style);
    return m_nWrapStyle;
}

int CFigure::ExchangeWrapDistance(int distance)
{
    for (int p = 0; p < m_nPartCount; ++p)
        if (m_parts[p])
            m_parts[p]->ExchangeWrapDistance(distance);
    return m_nWrapDistance;
}

int CFigure::GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans)
{
    int best = 0;
    CArray<CRect, CRect&> result;
    for (int p = 0; p < m_nPartCount; ++p) {
        CDraw* pPart = m_parts[p];
        // Parts without wrap, or with a weaker mode than the best so far, cannot add to the
        // result.
        if (!pPart || pPart->GetWrapMode() == 0 || pPart->GetWrapMode() < best)
            continue;
        CArray<CRect, CRect&> spans;
        int m = pPart->GetWrapSpan(band, &spans);
        if (m == 0 || m < best)
            continue;
        // A 4 that meets an earlier result of 1 to 4 turns both into 3, so the spans are merged
        // below instead of replaced. A part answering 2 followed by one answering 4 gives 3 with
        // the spans of both.
        if (best >= 1 && best <= 4 && m == 4)
            m = best = 3;
        // A stronger mode discards the spans collected so far; an equal one is merged into them.
        if (m > best) {
            best = m;
            result.Copy(spans);
        } else {
            CPage::MergeWrapSpans(result, spans);
        }
    }
    // Added behind whatever the caller's array already holds.
    pSpans->Append(result);
    return best;
}

BOOL CFigure::ReflowWrappedTexts() { return CDraw::ReflowWrappedTexts(); }

BOOL CFigure::ReflowWithoutWrap()
{
    BOOL any = FALSE;
    // No early exit: each part has to reflow, even after one has answered TRUE.
    for (int p = 0; p < m_nPartCount; ++p)
        if (m_parts[p] && m_parts[p]->ReflowWithoutWrap())
            any = TRUE;
    return any;
}

// -- Menu, bar, HTML --

void CFigure::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_COMPLEX))
        return;
    bool inserted = false;
    // Lightening is offered only for a closed figure with a solid fill.
    if (IsClosed() && m_settings.m_fillKind == kFillSolid)
        inserted = menu.InsertItemBefore(ID_UNGROUP, ID_LIGHTEN_FILL,
                                         ObjectMenuText(IDS_LIGHTEN_FILL)) != FALSE;
    if (AppState().IsHtmlMail()) {
        menu.AppendSeparator();
        menu.AppendItem(ID_HYPERLINK, ObjectMenuText(IDS_HYPERLINK));
    }
    // Counted from the part objects: two points offer the circle, three the triangle elements.
    const int points = GetPointCount();
    if (points == 2)
        inserted |= menu.InsertItemBefore(ID_UNGROUP, ID_ASSOCIATED_CIRCLE,
                                          ObjectMenuText(IDS_ASSOCIATED_CIRCLE)) != FALSE;
    else if (points == 3)
        inserted |= menu.InsertItemBefore(ID_UNGROUP, ID_TRIANGLE_ELEMENTS,
                                          ObjectMenuText(IDS_TRIANGLE_ELEMENTS)) != FALSE;
    // The separator would have led the inserted items.
    if (!inserted)
        menu.DeleteItemAt(4);
    // Removed last, because the insertions above use this item as their anchor.
    menu.DeleteItem(ID_UNGROUP);
    TrackObjectMenu(menu, {100, 564, 620, 635, 725, 555}, pWnd, point);
}

void CFigure::UpdateStyleBar()
{
    if (CUserServices* pFrame = Frame())
        pFrame->ShowContextBar(ContextBar::Graphics); // the drawing bar (690)
}

void CFigure::GetHtmlAreaCoords(CString* pCoords, double scale)
{
    // Only the first part can supply the area, and only when it is closed; otherwise the general
    // version of the base class answers.
    CComplexDraw* pFirst = m_nPartCount > 0 ? AsComplex(m_parts[0]) : nullptr;
    if (pFirst && pFirst->IsClosed())
        pFirst->GetHtmlAreaCoords(pCoords, scale);
    else
        CComplexDraw::GetHtmlAreaCoords(pCoords, scale);
}
