/*
 * Ties an OLE item into the page's object model, with the two holding pointers to each other: this
 * object deletes the item, while the item merely points back. The displayed rectangle can be
 * rebuilt from the item rectangle by replaying the recorded transformations. Saving and loading
 * run through both classes, and loading ends by checking that the two halves found each other.
 */
#include "drawing/COleClientItemDraw.h"

#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "drawing/COleClientItemEx.h"
#include "drawing/CTransformator.h"
#include "drawing/ObjectCommands.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/ZqMenu.h"
#include "document/CPageViewLink.h"

IMPLEMENT_SERIAL(COleClientItemDraw, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

namespace {

constexpr COLORREF kPlaceholderFill = RGB(240, 240, 240);
constexpr COLORREF kPlaceholderFrame = RGB(128, 128, 128);

} // namespace

COleClientItemDraw::COleClientItemDraw(COleClientItemEx* pItem) : m_pItem(pItem)
{
    m_nHandleMask = 1;
    if (m_pItem)
        m_pItem->m_pDrawItem = this;
}

COleClientItemDraw::~COleClientItemDraw()
{
    // The back pointer is cleared before Delete, so nothing the item does while going away can
    // reach this half-destroyed object.
    if (m_pItem) {
        m_pItem->m_pDrawItem = nullptr;
        m_pItem->Delete(TRUE);
    }
}

void COleClientItemDraw::Serialize(CArchive& ar)
{
    CDraw::Serialize(ar);
    if (ar.IsStoring()) {
        ar << LONG(m_itemRect.left) << LONG(m_itemRect.top) << LONG(m_itemRect.right)
           << LONG(m_itemRect.bottom);
        // Has to come before the item is written, so that the item's record carries the current
        // size.
        UpdateExtent();
        ar << static_cast<const CObject*>(m_pItem);
        return;
    }
    LONG l = 0, t = 0, r = 0, b = 0;
    ar >> l >> t >> r >> b;
    m_itemRect.SetRect(l, t, r, b);
    auto* pItem = static_cast<COleClientItemEx*>(ar.ReadObject(RUNTIME_CLASS(COleClientItemEx)));
    if (!pItem)
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (pItem != m_pItem) {
        if (m_pItem)
            m_pItem->Delete(TRUE);
        m_pItem = pItem;
    }
    // The item's own Serialize has already read its page object by now; an item that points back
    // to some other object is refused with an exception.
    if (m_pItem->m_pDrawItem != this)
        AfxThrowArchiveException(CArchiveException::badIndex);
}

// Document units are divided by 1000 and the remainder is dropped: a width of 5,000,400 gives an
// extent of 5000.
void COleClientItemDraw::UpdateExtent()
{
    if (!m_pItem || m_pItem->GetDrawAspect() == DVASPECT_ICON)
        return;
    // No server to run here: the size goes into the item's extent only.
    m_pItem->SetExtent(CSize(m_rect.Width() / 1000, m_rect.Height() / 1000), DVASPECT_CONTENT);
}

void COleClientItemDraw::Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT, UINT,
                              COLORREF, INT_PTR)
{
    CRect r = m_rect;
    r.OffsetRect(x - xOrigin, y - yOrigin);
    CRect device;
    DocToDeviceRect(device, r.left, r.top, r.right, r.bottom, zoom);
    // With no item, or when the item's Draw returns zero, control falls through to the
    // placeholder.
    if (m_pItem && m_pItem->Draw(pDC, &device, m_pItem->GetDrawAspect()))
        return;
    pDC->FillSolidRect(&device, kPlaceholderFill);
    pDC->Draw3dRect(&device, kPlaceholderFrame, kPlaceholderFrame);
}

void COleClientItemDraw::DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                                     int handlesMode)
{
    // A missing item counts as empty, so its tracker is still drawn; an item active in place gets
    // none here.
    const auto state = m_pItem ? m_pItem->GetItemState() : COleClientItem::emptyState;
    if (state == COleClientItem::activeState || state == COleClientItem::activeUIState)
        return;
    CDraw::DrawTracker(x, y, pDC, zoom, xOrigin, yOrigin, bXor, handlesMode);
}

void COleClientItemDraw::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL)
{
    // Rotations, slants and mirrors: a server item cannot follow them.
    if (op.m_kind == 1 || op.m_kind == 2 || op.m_kind == 3 || op.m_kind == 7)
        return;
    const CTransformator t(op);
    POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    t.TransformPoints(corners, 2, bAboutCentre);
    m_rect.SetRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    // Scaling by a negative factor swaps the corners: x values that come out as -100 and -300
    // become left -300 and right -100.
    m_rect.NormalizeRect();
    if (bRecord)
        m_transforms.AddHead(new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c, op.m_kind, 1));
}

void COleClientItemDraw::TransformGeometry(BOOL, BOOL)
{
    m_rect = m_itemRect;
    // Transform adds new entries at the head, so walking from the tail replays the oldest first.
    // Recording is off here, or the replay would lengthen the list it is walking.
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* p = m_transforms.GetPrev(pos);
        Transform(COperation(p->m_kind, p->m_a, p->m_center.x, p->m_center.y, p->m_b, 0.0), FALSE, FALSE, FALSE);
    }
}

CDraw* COleClientItemDraw::Clone()
{
    CWaitCursor wait;
    auto* pItem = new COleClientItemEx(m_pItem ? m_pItem->GetDocument() : nullptr);
    if (m_pItem)
        pItem->CreateCloneFrom(m_pItem);
    // The constructor points the new item back at the copy, which then owns it, so original and
    // copy never share an item.
    auto* pCopy = new COleClientItemDraw(pItem);
    CopyTo(pCopy);
    pCopy->SetItemRect(m_itemRect);
    return pCopy;
}

BOOL COleClientItemDraw::IsOleItem() { return TRUE; }

void COleClientItemDraw::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_OLE_ITEM))
        return;
    if (m_pItem && m_pItem->GetDrawAspect() == DVASPECT_ICON)
        menu.GetPopup().CheckMenuItem(ID_OLE_AS_ICON, MF_BYCOMMAND | MF_CHECKED);
    TrackObjectMenu(menu, {100, 620, 635, 555}, pWnd, point);
}

void COleClientItemDraw::Activate()
{
    CPage* pPage = GetPage();
    // Without a page, or a view showing it, the request is silently dropped.
    if (CPageViewLink* pView = pPage ? pPage->GetView() : nullptr)
        pView->SendViewCommand(ID_OLE_EDIT);
}
