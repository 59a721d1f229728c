#include "view/CTavixView.h"

#include "app/DocUnits.h"

IMPLEMENT_DYNAMIC(CTavixView, CView)

void CTavixView::InvalidateDocRect(RECT rc, BOOL bUpdateNow, int margin)
{
    CRect device;
    DocToDeviceRect(device, rc.left - m_scrollOrigin.x, rc.top - m_scrollOrigin.y,
                    rc.right - m_scrollOrigin.x, rc.bottom - m_scrollOrigin.y, m_zoom);
    if (margin == 1)
        device.InflateRect(10, 10);
    if (margin != -1)
        device.InflateRect(RoundToInt(device.Width() / 10.0) + 1, RoundToInt(device.Height() / 10.0) + 1);
    InvalidateDeviceRect(device, bUpdateNow);
}

void CTavixView::InvalidateDeviceRect(const CRect&, BOOL) {}
