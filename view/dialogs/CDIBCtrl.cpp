/*
 * Shows a picture scaled into the control, with an optional label grid on top. The setters store
 * state in m_dib, m_pOverlay and m_bOverlay and end in Refresh; OnPaint then draws from that
 * state, picture first and grid last. The grid goes into the rectangle FitPicture gives the
 * picture, so without a picture no grid appears.
 */
#include "view/dialogs/CDIBCtrl.h"

#include "data/CInterfaceBD.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/imaging/LeadDib.h"
#include "platform/imaging/LeadDisplay.h"

IMPLEMENT_DYNAMIC(CDIBCtrl, CStatic)

BEGIN_MESSAGE_MAP(CDIBCtrl, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDIBCtrl::CDIBCtrl() = default;

CDIBCtrl::~CDIBCtrl() { DeleteOverlay(); }

void CDIBCtrl::ClearImage()
{
    m_dib.Free();
    Refresh();
}

BOOL CDIBCtrl::LoadImage(const CString& path, BOOL bTurn)
{
    const BOOL read = !path.IsEmpty() && m_dib.ReadTurned(path, bTurn ? 90 : 0);
    if (!read)
        m_dib.Free();
    Refresh();
    return read;
}

void CDIBCtrl::Refresh()
{
    // Picture and grid may be set before the window exists, and the destructor also comes here
    // through DeleteOverlay; without a handle there is nothing to repaint.
    if (m_hWnd)
        Invalidate(TRUE);
}

CGridLayout& CDIBCtrl::MakeOverlay()
{
    if (!m_pOverlay)
        m_pOverlay = std::make_unique<CGridLayout>();
    return *m_pOverlay;
}

const CGridLayout& CDIBCtrl::Overlay() const
{
    static const CGridLayout none;
    return m_pOverlay ? *m_pOverlay : none;
}

void CDIBCtrl::SetOverlay(CInterfaceBD* pCatalogue, int productId)
{
    // MakeOverlay creates the grid object before the load is tried, so after a failed first load
    // OverlayObject is non-null while HasOverlay is still FALSE.
    if (pCatalogue && productId > 0 && MakeOverlay().LoadFromCatalogue(*pCatalogue, productId))
        m_bOverlay = TRUE;
    Refresh();
}

void CDIBCtrl::SetGridOverlay(int pageX, int pageY, int originX, int originY, int stepX, int stepY, int sizeX,
                              int sizeY, int shape, int fold, int countX, int countY)
{
    MakeOverlay().Set(pageX, pageY, originX, originY, stepX, stepY, sizeX, sizeY, shape, fold, countX, countY);
    m_bOverlay = TRUE;
    Refresh();
}

void CDIBCtrl::DeleteOverlay()
{
    m_pOverlay.reset();
    m_bOverlay = FALSE;
    Refresh();
}

CRect CDIBCtrl::FitPicture(int w, int h, int cw, int ch)
{
    if (w <= 0 || h <= 0)
        return CRect(0, 0, 0, 0);
    // Full width is tried first: 200 x 100 in a 100 x 100 client gives fitH 50 and top 25. When
    // that is too tall, full height is used: 100 x 200 gives fitH 200, hence fitW 50 and left 25.
    const int fitH = int(double(cw) / w * h);
    if (fitH <= ch) {
        const int top = (ch - fitH) / 2;
        return CRect(0, top, cw, top + fitH);
    }
    const int fitW = int(double(ch) / h * w);
    const int left = (cw - fitW) / 2;
    return CRect(left, 0, left + fitW, ch);
}

void CDIBCtrl::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    if (!m_dib.IsValid()) {
        dc.FillSolidRect(&client, face);
        return;
    }
    const CRect dest = FitPicture(m_dib.Width(), m_dib.Height(), client.Width(), client.Height());
    // The bands beside the picture.
    if (dest.top > 0 || dest.bottom < client.bottom) {
        dc.FillSolidRect(0, 0, client.Width(), dest.top, face);
        dc.FillSolidRect(0, dest.bottom, client.Width(), client.bottom - dest.bottom, face);
    } else {
        dc.FillSolidRect(0, 0, dest.left, client.Height(), face);
        dc.FillSolidRect(dest.right, 0, client.right - dest.right, client.Height(), face);
    }
    struct_LEAD_Bitmap bitmap;
    if (L_ConvertFromDIB(&bitmap, m_dib.Bits().constData(), m_dib.Bits().size()) == SUCCESS) {
        // The display mode belongs to the library, not to this control, so the old flags are put
        // back after the drawing.
        const unsigned oldMode = L_SetDisplayMode(0x8D, 0x88);
        L_PaintDC(&dc, &bitmap, nullptr, nullptr, &dest, nullptr, SRCCOPY);
        L_SetDisplayMode(0x8D, oldMode);
        L_FreeBitmap(&bitmap);
    }
    if (m_bOverlay && m_pOverlay && !dest.IsRectEmpty())
        m_pOverlay->Draw(&dc, dest);
}
