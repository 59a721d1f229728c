/*
 * Keeps an OLE item and its page object in step: it stores the link between them, carries the
 * item's cached size over to the object, and works out where the object lies in a view.
 */
#include "drawing/COleClientItemEx.h"

#include "drawing/DocUnits.h"
#include "document/CPage.h"
#include "drawing/COleClientItemDraw.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

IMPLEMENT_SERIAL(COleClientItemEx, COleClientItem, VERSIONABLE_SCHEMA | 10)

void COleClientItemEx::Serialize(CArchive& ar)
{
    COleClientItem::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<const CObject*>(m_pDrawItem);
        return;
    }
    // Only a page object may follow the native data; anything else means
    // the data was not framed as read, and the file is refused.
    CObject* pObject = ar.ReadObject(RUNTIME_CLASS(COleClientItemDraw));
    // An item saved without a page object stores a null reference, so it is refused here too.
    if (!pObject)
        AfxThrowArchiveException(CArchiveException::badIndex);
    m_pDrawItem = static_cast<COleClientItemDraw*>(pObject);
}

void COleClientItemEx::UpdateFromExtent()
{
    CSize extent;
    if (!m_pDrawItem || !GetCachedExtent(&extent, GetDrawAspect()))
        return;
    CRect r;
    m_pDrawItem->GetRect(&r);
    // The reverse of UpdateExtent: an extent of 21 by 10 makes the object 21000 by 10000.
    r.right = r.left + extent.cx * 1000;
    r.bottom = r.top + extent.cy * 1000;
    m_pDrawItem->SetRect(r);
    // TransformGeometry restarts from the item rectangle and would bring back the old size if this
    // were left unset.
    m_pDrawItem->SetItemRect(r);
}

void COleClientItemEx::GetDeviceRect(RECT* pRect, double zoom, int scrollX, int scrollY)
{
    *pRect = CRect();
    if (!m_pDrawItem)
        return;
    CPoint o;
    if (CPage* pPage = m_pDrawItem->GetPage())
        pPage->GetChildOffset(&o, m_pDrawItem);
    CRect r;
    m_pDrawItem->GetRect(&r);
    // Page offset and scroll are applied in document units, before the zoom.
    r.OffsetRect(o.x - scrollX, o.y - scrollY);
    CRect device;
    *pRect = DocToDeviceRect(device, r.left, r.top, r.right, r.bottom, zoom);
}
