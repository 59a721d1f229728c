/*
 * Loads, fits and paints one picture, and in CDibStaticWithRect lets the user drag a frame over
 * it. LoadDib and SetDib replace m_bitmap, shrink it to the control through ResampleBitmap and end
 * in UpdateDib, which repaints at once. OnPaint lends its context to PaintDib through m_pPaintDC,
 * which is null outside painting. Sizes come from the client rectangle at loading time, so the
 * window should exist before a picture is loaded. The frame is worked out from GetPictureRect, so
 * SetRect has to follow a change of picture.
 */
#include "widgets/CDIBStatic.h"

#include "platform/afx/CFile.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/Metafile.h"
#include "platform/imaging/LeadDisplay.h"
#include "platform/imaging/LeadFile.h"
#include "platform/imaging/LeadMetafile.h"
#include "platform/win/CWaitCursor.h"

#include <QFile>
#include <QtEndian>

IMPLEMENT_DYNAMIC(CDIBStatic, CStatic)

BEGIN_MESSAGE_MAP(CDIBStatic, CStatic)
    ON_WM_PAINT()
END_MESSAGE_MAP()

namespace {

constexpr quint32 kPlaceableKey = 0x9AC6CDD7;

enum class MetaKind { None, Wmf, Emf };

// Metafiles by their content: the placeable key, a metafile header (type 1
// or 2, nine words long), or an enhanced metafile's header record.
MetaKind SniffMetafile(const QByteArray& head)
{
    if (head.size() >= 4 && qFromLittleEndian<quint32>(head.constData()) == kPlaceableKey)
        return MetaKind::Wmf;
    // The signature stands at offset 40, hence the 44 bytes. A plain metafile header is not
    // mistaken for this one: its bytes 01 00 09 00 read as 0x00090001, not as 1.
    if (head.size() >= 44 && qFromLittleEndian<quint32>(head.constData()) == 1 && head.mid(40, 4) == " EMF")
        return MetaKind::Emf;
    if (head.size() >= 4) {
        const quint16 type = qFromLittleEndian<quint16>(head.constData());
        const quint16 words = qFromLittleEndian<quint16>(head.constData() + 2);
        if ((type == 1 || type == 2) && words == 9)
            return MetaKind::Wmf;
    }
    return MetaKind::None;
}

} // namespace

CDIBStatic::CDIBStatic() = default;

CDIBStatic::~CDIBStatic() { L_FreeBitmap(&m_bitmap); }

CRect CDIBStatic::Box() const
{
    CRect box;
    if (m_hWnd)
        GetClientRect(&box);
    box.DeflateRect(1, 1);
    return box;
}

int CDIBStatic::LoadDib(LPCTSTR lpszPath)
{
    CWaitCursor wait;
    L_FreeBitmap(&m_bitmap);
    const CString path(lpszPath ? lpszPath : "");
    const CRect box = Box();
    bool loaded = false;
    QFile file(path.ToQString());
    if (!path.IsEmpty() && file.open(QIODevice::ReadOnly)) {
        // The first 64 bytes cover the longest test, and the file is closed before the loaders
        // open it by name.
        const MetaKind kind = SniffMetafile(file.read(64));
        file.close();
        if (kind != MetaKind::None) {
            loaded = LoadMetafile(lpszPath, box, kind == MetaKind::Emf);
        } else if (kind == MetaKind::None) {
            FILEINFO info;
            // The kit first has to recognise the file and report a format from 1 to 116; then the
            // picture is decoded.
            if (L_FileInfo(path.ToQString(), &info) == SUCCESS && info.Format >= 1 && info.Format <= 116)
                loaded = L_LoadBitmap(path.ToQString(), &m_bitmap, 0, ORDER_BGR) == SUCCESS;
        }
    }
    // On failure, whatever a broken load left in the bitmap is freed, so IsValidDib answers no and
    // the cross is drawn.
    if (loaded)
        ResampleBitmap(box);
    else
        L_FreeBitmap(&m_bitmap);
    UpdateDib();
    return loaded ? 1 : 0;
}

// The player checks the bytes: a damaged file shows the cross instead of
// reading what is not there.
bool CDIBStatic::LoadMetafile(LPCTSTR lpszPath, const CRect& box, bool enhanced)
{
    QFile file(CString(lpszPath).ToQString());
    // The size is checked before the whole file is read into memory.
    if (!file.open(QIODevice::ReadOnly) || file.size() > qint64(kMetafileMaxBytes))
        return false;
    const QByteArray bits = file.readAll();
    const auto play = enhanced ? L_PlayEmfBits : L_PlayWmfBits;
    // The box starts at 1, so its right and bottom edges serve as sizes: a client area of 202 x
    // 102 gives a box up to 201, 101 and a picture played at 402 x 202. ResampleBitmap then
    // shrinks it.
    return play(bits.constData(), bits.size(), &m_bitmap, 2 * box.right, 2 * box.bottom) == SUCCESS;
}

// The old picture is freed before the copy, so pBitmap must not be the control's own bitmap. A
// null or empty source, or a failed copy, leaves the cross.
void CDIBStatic::SetDib(const struct_LEAD_Bitmap* pBitmap)
{
    L_FreeBitmap(&m_bitmap);
    if (pBitmap && pBitmap->Flags.Allocated && L_CopyBitmap(&m_bitmap, pBitmap) == SUCCESS)
        ResampleBitmap(Box());
    UpdateDib();
}

void CDIBStatic::RemoveDib()
{
    L_FreeBitmap(&m_bitmap);
    UpdateDib();
}

void CDIBStatic::UpdateDib()
{
    if (m_hWnd) {
        // No background erase, since PaintDib fills the box with white itself; this avoids a
        // flicker.
        Invalidate(FALSE);
        UpdateWindow();
    }
}

BOOL CDIBStatic::DoRealizePalette(BOOL bForceBackground)
{
    (void)bForceBackground;
    return TRUE;
}

// Fitted once, so that painting copies pixels unscaled; a small picture is
// never enlarged.
void CDIBStatic::ResampleBitmap(const CRect& box)
{
    const int w = m_bitmap.Width, h = m_bitmap.Height;
    const int bw = box.Width(), bh = box.Height();
    // A control too small to leave room inside its margin keeps the picture at its own size.
    if (!m_bitmap.Flags.Allocated || w <= 0 || h <= 0 || bw <= 0 || bh <= 0)
        return;
    if (w < bw && h < bh)
        return;
    int nw, nh;
    // The side with the smaller scale decides. A 400 x 300 picture in a 200 x 200 box has scales
    // 0.5 and 0.67, so the width becomes 200 and the height 300 * 200 / 400 = 150. The products
    // are 64-bit so that large pictures do not overflow.
    if (double(bh) / h >= double(bw) / w) {
        nw = bw;
        nh = int(std::int64_t(h) * bw / w);
    } else {
        nw = int(std::int64_t(w) * bh / h);
        nh = bh;
    }
    // A very flat picture could round to nothing: 1000 x 2 in a 100 x 100 box gives a height of 0,
    // raised to 1.
    L_SizeBitmap(&m_bitmap, std::max(nw, 1), std::max(nh, 1), SIZE_RESAMPLE);
}

CRect CDIBStatic::GetPictureRect() const
{
    if (!m_bitmap.Flags.Allocated)
        return CRect(0, 0, 0, 0);
    const CRect box = Box();
    const int w = m_bitmap.Width, h = m_bitmap.Height;
    // Half of the free space goes to the left: in a box from 1 to 201, a picture 100 wide starts
    // at (201 - 100 - 1) / 2 + 1 = 51.
    const int left = (box.right - w - box.left) / 2 + box.left;
    const int top = (box.bottom - h - box.top) / 2 + box.top;
    return CRect(left, top, left + w, top + h);
}

// Fills the box but not the one-pixel margin around it, and does nothing outside OnPaint.
void CDIBStatic::ClearDib()
{
    if (!m_pPaintDC)
        return;
    CBrush* white = static_cast<CBrush*>(CGdiObject::FromHandle(GetStockObject(WHITE_BRUSH)));
    const CRect box = Box();
    m_pPaintDC->FillRect(&box, white);
}

void CDIBStatic::PaintDib(BOOL bValid)
{
    if (!m_pPaintDC)
        return;
    ClearDib();
    const CRect box = Box();
    if (bValid) {
        const CRect picture = GetPictureRect();
        // The display mode is changed for this drawing alone; the value returned is put back
        // afterwards.
        const unsigned oldMode = L_SetDisplayMode(0x8D, 0x88);
        L_PaintDC(m_pPaintDC, &m_bitmap, nullptr, nullptr, &picture, nullptr, SRCCOPY);
        L_SetDisplayMode(0x8D, oldMode);
    } else {
        // LineTo leaves out its end point, so the lines aim one pixel past the corner and still
        // stay inside the box.
        m_pPaintDC->MoveTo(box.left, box.top);
        m_pPaintDC->LineTo(box.right, box.bottom);
        m_pPaintDC->MoveTo(box.right - 1, box.top);
        m_pPaintDC->LineTo(box.left - 1, box.bottom);
    }
}

void CDIBStatic::OnPaint()
{
    CPaintDC dc(this);
    // PaintDib is virtual, so a derived class draws over the picture within this same paint. The
    // pointer is cleared before the context goes away.
    m_pPaintDC = &dc;
    PaintDib(IsValidDib());
    m_pPaintDC = nullptr;
}

// --- CDibStaticWithRect ----------------------------------------------------------

IMPLEMENT_DYNAMIC(CDibStaticWithRect, CDIBStatic)

BEGIN_MESSAGE_MAP(CDibStaticWithRect, CDIBStatic)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDibStaticWithRect::CDibStaticWithRect() = default;
CDibStaticWithRect::~CDibStaticWithRect() = default;

// Sets the frame without repainting; the caller follows with UpdateDib to show it.
void CDibStaticWithRect::SetRect(double ratio)
{
    const int w = m_bitmap.Width, h = m_bitmap.Height;
    if (!IsValidDib() || w == 0 || h == 0 || ratio == 0) {
        m_frame.SetRectEmpty();
        return;
    }
    const CRect picture = GetPictureRect();
    // The frame takes the full height or the full width, whichever fits. On a 200 x 100 picture,
    // ratio 1 gives a frame 100 wide that starts 50 from the left; ratio 4 gives one 50 high that
    // starts 25 from the top.
    if (ratio < double(w) / h) {
        const int fw = int(ratio * h);
        m_frame = CRect(picture.left + (w - fw) / 2, picture.top, picture.left + (fw + w) / 2, picture.bottom);
    } else {
        const int fh = int(w / ratio);
        m_frame = CRect(picture.left, picture.top + (h - fh) / 2, picture.right, picture.top + (fh + h) / 2);
    }
    UpdatePercents(picture);
}

void CDibStaticWithRect::UpdatePercents(const CRect& picture)
{
    const int w = picture.Width(), h = picture.Height();
    // Whole percents, rounded towards zero: an offset of 50 in a width of 200 gives 25. An empty
    // picture gives 0 instead of a division by zero.
    m_nPercentLeft = w ? (m_frame.left - picture.left) * 100 / w : 0;
    m_nPercentTop = h ? (m_frame.top - picture.top) * 100 / h : 0;
}

void CDibStaticWithRect::UpdateDib() { CDIBStatic::UpdateDib(); }

void CDibStaticWithRect::PaintDib(BOOL bValid)
{
    CDIBStatic::PaintDib(bValid);
    if (!m_pPaintDC || m_frame.IsRectEmpty() || !bValid)
        return;
    CPen pen(PS_SOLID, 0, RGB(0, 0, 255));
    CBrush* oldBrush = m_pPaintDC->GetCurrentBrush();
    CPen* oldPen = m_pPaintDC->SelectObject(&pen);
    // Without a fill, the picture inside the frame stays visible.
    m_pPaintDC->SelectStockObject(NULL_BRUSH);
    // This mode mixes the pen with what lies beneath: blue over white, yellow over black, so the
    // frame shows on light and dark pictures.
    const int oldRop = m_pPaintDC->SetROP2(R2_NOTXORPEN);
    m_pPaintDC->Rectangle(&m_frame);
    m_pPaintDC->SetROP2(oldRop);
    // The local pen must be out of the context before it is destroyed.
    m_pPaintDC->SelectObject(oldPen);
    m_pPaintDC->SelectObject(oldBrush);
}

void CDibStaticWithRect::OnLButtonDown(UINT nFlags, CPoint point)
{
    (void)nFlags;
    if (m_frame.IsRectEmpty() || !m_frame.PtInRect(point))
        return;
    m_dragOrigin = point;
    // Capture keeps the moves coming when the mouse leaves the control during the drag.
    SetCapture();
}

// The frame follows the mouse and stops at the picture's edges.
void CDibStaticWithRect::OnMouseMove(UINT nFlags, CPoint point)
{
    (void)nFlags;
    // The origin (-1, 0) means that no drag is going on.
    if (m_frame.IsRectEmpty() || m_dragOrigin == CPoint(-1, 0))
        return;
    const CRect picture = GetPictureRect();
    // The frame is moved first and then pushed back by what it overshoots. SetRect makes it no
    // larger than the picture, so pushing it off one edge does not drive it over the opposite one.
    m_frame.OffsetRect(point.x - m_dragOrigin.x, point.y - m_dragOrigin.y);
    if (m_frame.left < picture.left)
        m_frame.OffsetRect(picture.left - m_frame.left, 0);
    if (m_frame.top < picture.top)
        m_frame.OffsetRect(0, picture.top - m_frame.top);
    if (m_frame.right > picture.right)
        m_frame.OffsetRect(picture.right - m_frame.right, 0);
    if (m_frame.bottom > picture.bottom)
        m_frame.OffsetRect(0, picture.bottom - m_frame.bottom);
    // The origin follows the mouse even while the frame is held at an edge, so the frame moves as
    // soon as the mouse turns back.
    m_dragOrigin = point;
    UpdatePercents(picture);
    UpdateDib();
}

void CDibStaticWithRect::OnLButtonUp(UINT nFlags, CPoint point)
{
    (void)nFlags, (void)point;
    m_dragOrigin = CPoint(-1, 0);
    ReleaseCapture();
}
