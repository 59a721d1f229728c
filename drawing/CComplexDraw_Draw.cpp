// Painting of composites: children from the tail (bottom) to the head (top),
// every relief under every face, a group's own fill laid once over all its
// children, masked pictures clipped to their shape, and the result picture
// of combined pictures.
#include "drawing/CComplexDraw.h"

#include "drawing/DocUnits.h"
#include "drawing/FillStyledArea.h"
#include "graphictext/CTTChar.h"
#include "platform/gdi/CDC.h"

namespace {

constexpr COLORREF kBlack = 0x02000000;

// Rectangles that touch count as meeting, so objects of no height or width
// (a level hairline) are still painted.
bool Meets(const CRect& a, const RECT& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

bool IsPictureKind(CDraw* pObject)
{
    return pObject->IsPicture() || pObject->IsWmf() || pObject->IsEmf();
}

} // namespace

// Visits the children from the tail to the head with their positions.
template <class Fn>
void CComplexDraw::WalkFromTail(int x, int y, Fn fn)
{
    POSITION pos = m_records.GetTailPosition();
    while (pos) {
        ChildRecord& r = m_records.GetPrev(pos);
        if (r.pChild && !fn(r.pChild, ClampedSum(CPoint(x, y), r.current)))
            return;
    }
}

// The child's rectangle at its position meets the clip.
static bool ChildVisible(CDraw* pChild, CPoint at, const RECT& clip)
{
    CRect rc;
    pChild->GetRect(&rc);
    rc.NormalizeRect();
    rc.OffsetRect(at.x, at.y);
    return Meets(rc, clip);
}

void CComplexDraw::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip,
                        UINT mode, COLORREF color, INT_PTR flag)
{
    if (!pDC)
        return;
    if (m_nComplexType == kComplexMaskedPicture || m_nComplexType == kComplexMaskedPictureInverted) {
        DrawMaskedPicture(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, flag);
        return;
    }
    if (mode & 32) {
        DrawReliefs(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag, true);
        return;
    }
    if (mode & 2) {
        // A glyph's drawing object: every child, locked or not.
        WalkFromTail(x, y, [&](CDraw* pChild, CPoint at) {
            if (ChildVisible(pChild, at, clip))
                PaintChild(pChild, at, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, color, flag);
            return true;
        });
        return;
    }
    const CSettings& s = m_settings;
    const bool groupFill = s.m_fillKind == kFillHatch || s.m_fillKind == kFillGradient ||
                           s.m_fillKind == kFillTexture ||
                           (s.m_fillKind == kFillSolid && s.m_fillOpacity != 255);
    if ((mode & 1) && GetChildCount() > 1 && groupFill)
        DrawGroupFill(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode);
    else
        DrawPlain(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, flag);
}

void CComplexDraw::PaintChild(CDraw* pChild, CPoint at, CDC* pDC, double zoom, int xOrigin,
                              int yOrigin, RECT clip, UINT mode, int extrusion, COLORREF color,
                              INT_PTR flag)
{
    if (CTTChar* pChar = pChild->IsTTChar() ? CTTChar::AsTTChar(pChild) : nullptr)
        pChar->DrawGlyph(at.x, at.y, pDC, zoom, xOrigin, yOrigin, clip, mode, extrusion, color,
                         flag);
    else
        pChild->Draw(at.x, at.y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
}

// The reliefs of the visible, extruded children. In the extrusion pass
// itself the caller's mode, colour and flag go on; before faces, children
// get the relief pass of their own.
void CComplexDraw::DrawReliefs(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                               RECT clip, UINT mode, COLORREF color, INT_PTR flag, bool pass)
{
    WalkFromTail(x, y, [&](CDraw* pChild, CPoint at) {
        if (pChild->GetLockLevel() == kLockHidden || !pChild->HasExtrusion() ||
            !ChildVisible(pChild, at, clip))
            return true;
        if (pChild->IsTTChar())
            PaintChild(pChild, at, pDC, zoom, xOrigin, yOrigin, clip, mode, 1, color, flag);
        else if (pass)
            pChild->Draw(at.x, at.y, pDC, zoom, xOrigin, yOrigin, clip, mode, color, flag);
        else
            pChild->Draw(at.x, at.y, pDC, zoom, xOrigin, yOrigin, clip, 32, 0, 0);
        return true;
    });
}

void CComplexDraw::DrawGroupFill(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                                 RECT clip, UINT mode)
{
    DrawReliefs(x, y, pDC, zoom, xOrigin, yOrigin, clip, mode, kBlack, 0, false);
    RecalcBounds(0, 0, 0);
    bool found = false;
    WalkFromTail(x, y, [&](CDraw* pChild, CPoint at) {
        if (pChild->GetLockLevel() == kLockHidden || pChild->IsPicture())
            return true;
        if (CTTChar* pChar = pChild->IsTTChar() ? CTTChar::AsTTChar(pChild) : nullptr;
            pChar && pChar->IsControlChar())
            return true;
        found = ChildVisible(pChild, at, clip);
        return !found;
    });
    if (!found)
        return;
    FillStyledArea(this, x, y, pDC, zoom, xOrigin, yOrigin, clip, &m_settings);
    WalkFromTail(x, y, [&](CDraw* pChild, CPoint at) {
        if (pChild->GetLockLevel() != kLockHidden && ChildVisible(pChild, at, clip))
            PaintChild(pChild, at, pDC, zoom, xOrigin, yOrigin, clip, 4, 0,
                       pChild->IsTTChar() ? kBlack : 0, 0);
        return true;
    });
}

void CComplexDraw::DrawPlain(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                             RECT clip, UINT mode, INT_PTR flag)
{
    if (!(mode & (4 | 8 | 16)))
        DrawReliefs(x, y, pDC, zoom, xOrigin, yOrigin, clip, 32, kBlack, flag, false);
    // In mode 8 the first child that draws an outline cuts the caller's
    // clip with it; the later ones add theirs.
    INT_PTR first = flag;
    WalkFromTail(x, y, [&](CDraw* pChild, CPoint at) {
        if (pChild->GetLockLevel() == kLockHidden)
            return true;
        if (mode == 8 && first != 0 && pChild->IsPicture())
            return true;
        if (ChildVisible(pChild, at, clip)) {
            const INT_PTR g = (mode == 8 ? first : flag) != 0 ? 1 : 0;
            CTTChar* pChar = pChild->IsTTChar() ? CTTChar::AsTTChar(pChild) : nullptr;
            PaintChild(pChild, at, pDC, zoom, xOrigin, yOrigin, clip, mode, 0, kBlack, g);
            first = pChar && first != 0 && !pChar->Glyph().m_pSurface ? 1 : 0;
        }
        // Combined pictures show their result picture only.
        return m_nComplexType != kComplexCombinedPictures;
    });
}

void CComplexDraw::DrawMaskedPicture(int x, int y, CDC* pDC, double zoom, int xOrigin,
                                     int yOrigin, RECT clip, UINT mode, INT_PTR flag)
{
    if (GetChildCount() != 2)
        return;
    CDraw* pPicture = nullptr;
    CDraw* pShape = nullptr;
    CPoint picturePos, shapePos;
    WalkFromTail(x, y, [&](CDraw* pChild, CPoint at) {
        if (IsPictureKind(pChild)) {
            pPicture = pChild;
            picturePos = at;
        } else {
            pShape = pChild;
            shapePos = at;
        }
        return true;
    });
    if (!pPicture || !pShape) // two pictures or two shapes: nothing to mask
        return;
    auto toDevice = [&](const CRect& rc, CPoint at) {
        CRect out;
        return DocToDeviceRect(out, rc.left + at.x - xOrigin, rc.top + at.y - yOrigin,
                               rc.right + at.x - xOrigin, rc.bottom + at.y - yOrigin, zoom);
    };
    CRect shapeRect, pictureRect;
    pShape->GetRect(&shapeRect);
    pPicture->GetRect(&pictureRect);
    const CRect deviceClip = toDevice(CRect(clip), CPoint(0, 0));
    const CRect shapeDevice = toDevice(shapeRect, shapePos);
    if (m_nComplexType == kComplexMaskedPicture && (shapeDevice & deviceClip).IsRectEmpty())
        return;
    const CRect visible = toDevice(pictureRect, picturePos) & deviceClip;
    if (pShape->HasExtrusion())
        PaintChild(pShape, shapePos, pDC, zoom, xOrigin, yOrigin, clip,
                   pShape->IsTTChar() ? mode : 32, 1, pShape->IsTTChar() ? kBlack : 0,
                   pShape->IsTTChar() ? flag : 0);
    // The caller's clip (update region, print band) comes back afterwards.
    const int saved = pDC->SaveDC();
    pShape->Draw(shapePos.x, shapePos.y, pDC, zoom, xOrigin, yOrigin, clip, 8, 0, 1);
    if (m_nComplexType == kComplexMaskedPictureInverted) {
        CRgn around;
        around.CreateRectRgnIndirect(&visible);
        pDC->SelectClipRgn(&around, RGN_XOR);
    }
    CRect box;
    pDC->GetClipBox(&box);
    box.NormalizeRect();
    if (box.IntersectRect(box, deviceClip))
        pPicture->Draw(picturePos.x, picturePos.y, pDC, zoom, xOrigin, yOrigin, clip,
                       (mode & 0x100) | 8, 0, 0);
    pDC->RestoreDC(saved);
    if (m_settings.m_lineWidth > 0)
        pShape->Draw(shapePos.x, shapePos.y, pDC, zoom, xOrigin, yOrigin, clip, 16, 0, 0);
}
