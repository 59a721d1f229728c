/*
 * Paints a picture and, when one is set, a label grid on top of it. The overlay setters only
 * change m_grid and m_bOverlay and ask for a repaint; OnPaint reads both, and draws the grid only
 * while there is a picture.
 */
#include "app/controls/CDIBCtrl.h"

#include "data/CInterfaceBD.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/imaging/LeadFile.h"

IMPLEMENT_DYNAMIC(CDIBCtrl, CBitmapCtrl)

BEGIN_MESSAGE_MAP(CDIBCtrl, CBitmapCtrl)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CDIBCtrl::CDIBCtrl() { m_nBackBrush = WHITE_BRUSH; }

CDIBCtrl::~CDIBCtrl() = default;

void CDIBCtrl::ClearImage() { SetBitmap(nullptr); }

BOOL CDIBCtrl::LoadImage(const CString& path)
{
    struct_LEAD_Bitmap bitmap;
    const BOOL loaded = !path.IsEmpty() && L_LoadBitmap(path.ToQString(), &bitmap, 24) == SUCCESS;
    SetBitmap(loaded ? &bitmap : nullptr);
    L_FreeBitmap(&bitmap);
    return loaded;
}

void CDIBCtrl::SetOverlay(CInterfaceBD* pCatalogue, int productId)
{
    if (pCatalogue && productId > 0 && m_grid.LoadFromCatalogue(*pCatalogue, productId))
        m_bOverlay = TRUE;
    // The overlay may be set before the window exists; there is nothing to repaint then, and the
    // first paint picks it up.
    if (m_hWnd)
        Invalidate(TRUE);
}

void CDIBCtrl::SetGridOverlay(int pageX, int pageY, int originX, int originY, int stepX, int stepY, int sizeX,
                              int sizeY, int shape, int fold, int countX, int countY)
{
    m_grid.Set(pageX, pageY, originX, originY, stepX, stepY, sizeX, sizeY, shape, fold, countX, countY);
    m_bOverlay = TRUE;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CDIBCtrl::DeleteOverlay()
{
    // Only the flag is cleared: m_grid keeps its values, and Overlay still returns them.
    m_bOverlay = FALSE;
    if (m_hWnd)
        Invalidate(TRUE);
}

void CDIBCtrl::OnPaint()
{
    CPaintDC dc(this);
    PaintPicture(dc);
    if (!m_bOverlay || !HasImage())
        return;
    CRect picture;
    GetPictureRect(&picture);
    if (!picture.IsRectEmpty())
        m_grid.Draw(&dc, picture);
}
