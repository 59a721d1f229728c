/*
 * Paints one picture over a filled background, working from a private copy. SetBitmap replaces
 * that copy and asks for a repaint; OnPaint then hands the work to PaintPicture, which asks
 * GetPictureRect where the picture goes. Derived controls can call the same two methods and draw
 * on top.
 */
#include "widgets/CBitmapCtrl.h"

#include "platform/gdi/CWindowDC.h"
#include "platform/imaging/LeadDisplay.h"

IMPLEMENT_DYNAMIC(CBitmapCtrl, CStatic)

BEGIN_MESSAGE_MAP(CBitmapCtrl, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

CBitmapCtrl::CBitmapCtrl() = default;

CBitmapCtrl::~CBitmapCtrl() { L_FreeBitmap(&m_Bitmap); }

void CBitmapCtrl::SetBitmap(const struct_LEAD_Bitmap* pBitmap)
{
    L_FreeBitmap(&m_Bitmap);
    // Null or an unallocated bitmap leaves the member freed, and PaintPicture then shows the
    // background alone.
    if (pBitmap && pBitmap->Flags.Allocated)
        L_CopyBitmap(&m_Bitmap, pBitmap);
    if (m_hWnd)
        Invalidate(TRUE);
}

void CBitmapCtrl::GetPictureRect(RECT* pRect) const
{
    RECT client;
    GetClientRect(&client);
    const int cw = client.right, ch = client.bottom;
    const int w = m_Bitmap.Width, h = m_Bitmap.Height;
    if (m_bStretch) {
        *pRect = client;
    } else if ((w > cw || h > ch) && w > 1 && h > 1) {
        // Fit by width, or by height when that is too tall.
        const int shownHeight = int(double(cw) / w * h);
        // A 400 x 300 picture in a 200 x 100 control would be 150 high when fitted by width, so
        // the height decides: 133 wide, from x 33 to 166.
        if (shownHeight <= ch) {
            const int top = (ch - shownHeight) / 2;
            *pRect = RECT{0, top, cw, top + shownHeight};
        } else {
            const int shownWidth = int(double(ch) / h * w);
            const int left = (cw - shownWidth) / 2;
            *pRect = RECT{left, 0, left + shownWidth, ch};
        }
    } else {
        const int left = (cw - w) / 2, top = (ch - h) / 2;
        *pRect = RECT{left, top, left + w, top + h};
    }
}

void CBitmapCtrl::PaintPicture(CDC& dc)
{
    CRect back;
    GetClientRect(&back);
    back.right += 1; // a rectangle without pen leaves its right and bottom edges
    back.bottom += 1;
    CPen* oldPen = dc.GetCurrentPen();
    CBrush* oldBrush = dc.GetCurrentBrush();
    dc.SelectStockObject(m_nBackBrush);
    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(&back);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    if (!m_Bitmap.Flags.Allocated)
        return;
    CRect picture;
    GetPictureRect(&picture);
    if (picture.IsRectEmpty())
        return;
    // The mode returned here is put back after painting, so the change covers this one picture.
    const unsigned oldMode = L_SetDisplayMode(0x8D, 0x88);
    L_PaintDC(&dc, &m_Bitmap, nullptr, nullptr, &picture, nullptr, SRCCOPY);
    L_SetDisplayMode(0x8D, oldMode);
}

void CBitmapCtrl::OnPaint()
{
    CPaintDC dc(this);
    PaintPicture(dc);
}
