/*
 * Lets the user try brightness, contrast, saturation and hue on a zoomed part of a picture before
 * recording them. InitFromPicture must come before the dialog opens: it loads the present values
 * and prepares m_source, an unadjusted image from which UpdatePreview cuts and colours the visible
 * part. Trackbars, edits and spins all end in m_values, which is the state the preview and OnApply
 * use. Because setting one control makes another send its own notification, m_bQuiet mutes the
 * handlers while the dialog writes to them, and m_bReady holds back the edit handlers and the
 * preview until the controls are set up. The picture itself is left to the undo task that OnApply
 * adds.
 */
#include "view/dialogs/CDlgPropPageImage.h"

#include "platform/afx/Utf8Text.h"
#include "widgets/CBitmapCtrl.h"
#include "document/CTavixDoc.h"
#include "pictures/CTvxBmp.h"
#include "pictures/SEffet.h"
#include "platform/gdi/SysColors.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/CursorImages.h"
#include "platform/win/WinInput.h"
#include "resources/CursorIds.h"
#include "undo/CPictureTasks.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/PictureDialogGeometry.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QSlider>
#include <algorithm>
#include <cstdlib>

namespace {

using DAdjust = CDlgPropPageImage;

// limit is the largest value on either side of zero and tics the spacing of the trackbar's marks.
struct Adjustment {
    LPCTSTR label;
    int trackbar, edit, spin, limit, tics;
};
// The row number is also the index into m_values, m_trackbars and m_spins, and the order in which
// OnApply passes the values, so rows can't be moved on their own.
const Adjustment kAdjustments[4] = {
    {"&Luminosité :", DAdjust::IDC_BRIGHTNESS, DAdjust::IDC_BRIGHTNESS_EDIT, DAdjust::IDC_BRIGHTNESS_SPIN, 100, 10},
    {"&Contraste :", DAdjust::IDC_CONTRAST, DAdjust::IDC_CONTRAST_EDIT, DAdjust::IDC_CONTRAST_SPIN, 100, 10},
    {"&Saturation :", DAdjust::IDC_SATURATION, DAdjust::IDC_SATURATION_EDIT, DAdjust::IDC_SATURATION_SPIN, 100, 10},
    {"&Teinte :", DAdjust::IDC_HUE, DAdjust::IDC_HUE_EDIT, DAdjust::IDC_HUE_SPIN, 180, 15},
};

// The effects the preview shows: noise, blur, emboss, mosaic, solarise,
// posterise, greys and painting.
bool IsSimpleEffect(int kind) { return (kind >= 1 && kind <= 7) || kind == 10; }

const bool registeredAdjustColors = CDialogTemplate::Register(DAdjust::IDD, [](CDialogTemplate& t) {
    t.SetCaption("Ajuster les couleurs");
    auto* grid = new QGridLayout;
    QLabel* preview = t.Static(DAdjust::IDC_PREVIEW, "", SS_LEFT);
    preview->setFixedSize(t.DialogUnits(140, 110));
    preview->setFrameShape(QFrame::StyledPanel);
    preview->setFrameShadow(QFrame::Sunken);
    grid->addWidget(preview, 0, 0, 5, 1);
    for (int i = 0; i < 4; ++i) {
        const Adjustment& a = kAdjustments[i];
        grid->addWidget(t.Static(IDC_STATIC, Utf8(a.label)), i, 1);
        grid->addWidget(t.Slider(a.trackbar), i, 2);
        grid->addWidget(t.Edit(a.edit), i, 3);
        // UDS_SETBUDDYINT makes the spin write its position into the edit, so a spin step arrives
        // in OnValueEdit as if it had been typed.
        grid->addWidget(t.UpDown(a.spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), i, 4);
    }
    auto* zoom = new QHBoxLayout;
    zoom->addWidget(t.Static(IDC_STATIC, "&Zoom (%)"));
    zoom->addWidget(t.Edit(DAdjust::IDC_ZOOM, ES_NUMBER | WS_BORDER | WS_TABSTOP));
    zoom->addWidget(t.UpDown(DAdjust::IDC_ZOOM_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT));
    zoom->addStretch();
    grid->addLayout(zoom, 4, 1, 1, 4);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(DAdjust::IDC_APPLY, "&Appliquer"));
    buttons->addWidget(t.Button(DAdjust::IDC_RESET, "&Réinitialiser"));
    buttons->addWidget(t.Button(IDCANCEL, "&Fermer"));
    grid->addLayout(buttons, 5, 0, 1, 5);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgPropPageImage, CDialog)
    ON_WM_HSCROLL()
    // The four edits lie in this range; the other controls there send no EN_CHANGE.
    ON_CONTROL_RANGE(EN_CHANGE, CDlgPropPageImage::IDC_CONTRAST_EDIT, CDlgPropPageImage::IDC_HUE_EDIT, OnValueEdit)
    ON_EN_CHANGE(CDlgPropPageImage::IDC_ZOOM, OnZoomEdit)
    ON_BN_CLICKED(CDlgPropPageImage::IDC_APPLY, OnApply)
    ON_BN_CLICKED(CDlgPropPageImage::IDC_RESET, OnReset)
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CDlgPropPageImage::CDlgPropPageImage(CTavixDoc* pDoc, CWnd* pParent) : CDialog(IDD, pParent), m_pDoc(pDoc) {}

// Defined here because the header just declares CBitmapCtrl, and std::unique_ptr needs the whole
// type to delete it.
CDlgPropPageImage::~CDlgPropPageImage() = default;

BOOL CDlgPropPageImage::InitFromPicture(CTvxBmp* pPicture)
{
    if (!pPicture || !pPicture->m_dib.m_bmpOriginal.Flags.Allocated)
        return FALSE;
    const CDIBProperties& adjustments = pPicture->m_dib.GetColorAdjustments();
    m_values[0] = adjustments.m_nBrightness;
    m_values[1] = adjustments.m_nContrast;
    m_values[2] = adjustments.m_nSaturation;
    m_values[3] = adjustments.m_nHue;
    // The source: the original through its simple effects only, unadjusted.
    std::unique_ptr<CDraw> clone(pPicture->Clone());
    // Effects are removed and adjustments cleared on a clone, so the picture isn't altered. Should
    // the cast fail, m_source stays null and the original bitmap is used further down.
    auto* copy = dynamic_cast<CTvxBmp*>(clone.get());
    if (copy) {
        std::vector<SEffet> effects;
        // The list has to be read before RemoveEffect(-2), since the simple effects are put back
        // from it in their old order.
        copy->m_dib.GetEffects(effects);
        copy->m_dib.RemoveEffect(-2);
        for (const SEffet& e : effects)
            if (IsSimpleEffect(e.m_nType))
                copy->m_dib.AddEffect(e, FALSE);
        // UpdatePreview applies m_values itself; adjustments left in the source would be counted
        // twice.
        copy->m_dib.SetColorAdjustments(0, 0, 0, 0);
        copy->m_dib.ApplyEffects();
        struct_LEAD_Bitmap result;
        copy->m_dib.GetBitmap(&result, CDIB::kResult);
        m_source = L_BitmapToImage(&result).convertToFormat(QImage::Format_RGB32);
    }
    if (m_source.isNull())
        m_source = L_BitmapToImage(&pPicture->m_dib.m_bmpOriginal).convertToFormat(QImage::Format_RGB32);
    // The width test tells whether the turn is still to be made. With a 400 by 300 original and
    // perspective 6, a source still 400 wide is rotated to 300 by 400, while one that is already
    // 300 wide is left alone. A square source gives no such sign and isn't turned.
    const int perspective = pPicture->m_dib.m_bmpOriginal.ViewPerspective;
    // A quarter turn shows the picture on its turned sides.
    if (perspective >= 5 && perspective <= 8 && m_source.width() == pPicture->m_dib.m_bmpOriginal.Width &&
        m_source.width() != m_source.height())
        m_source = m_source.transformed(QTransform().rotate(perspective <= 6 ? 90 : -90));
    // Taken after the turn, as the centre is in pixels of the image as shown: 150,200 for a 300 by
    // 400 source.
    m_ptCentre = CPoint(m_source.width() / 2, m_source.height() / 2);
    return !m_source.isNull();
}

QSize CDlgPropPageImage::PictureSize() const { return m_source.size(); }

void CDlgPropPageImage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    // Just the zoom goes through the exchange; the four values are kept in m_values by the
    // handlers.
    DDX_Text(pDX, IDC_ZOOM, m_nZoom);
    DDV_MinMaxUInt(pDX, m_nZoom, 5, 1000);
}

BOOL CDlgPropPageImage::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Filling the controls below sends the same notifications as the user would.
    m_bQuiet = true;
    for (int i = 0; i < 4; ++i) {
        const Adjustment& a = kAdjustments[i];
        m_trackbars[i].SubclassDlgItem(a.trackbar, this);
        m_trackbars[i].SetRange(-a.limit, a.limit);
        if (auto* slider = qobject_cast<QSlider*>(m_trackbars[i].m_hWnd)) {
            slider->setTickInterval(a.tics);
            slider->setTickPosition(QSlider::TicksBelow);
        }
        CSpinButtonCtrl* spin = &m_spins[i];
        spin->SubclassDlgItem(a.spin, this);
        spin->SetBuddy(GetDlgItem(a.edit));
        // The range is set before the position, so that a negative value such as -40 is within it.
        spin->SetRange32(-a.limit, a.limit);
        spin->SetPos(m_values[i]);
        m_trackbars[i].SetPos(m_values[i]);
        CString text;
        text.Format("%4d", m_values[i]);
        SetDlgItemText(a.edit, text);
    }
    CSpinButtonCtrl* zoomSpin = &m_spins[4];
    zoomSpin->SubclassDlgItem(IDC_ZOOM_SPIN, this);
    zoomSpin->SetBuddy(GetDlgItem(IDC_ZOOM));
    zoomSpin->SetRange32(5, 1000);
    zoomSpin->SetPos(100);
    // Written after SetPos, whose 100 the spin copies into the edit, so that m_nZoom has the last
    // word. OnZoomEdit ignores both changes because m_bReady is still false.
    SetDlgItemInt(IDC_ZOOM, m_nZoom);
    m_preview = std::make_unique<CBitmapCtrl>();
    m_preview->SubclassDlgItem(IDC_PREVIEW, this);
    m_bQuiet = false;
    // Set once the preview control exists, as UpdatePreview returns early without it.
    m_bReady = true;
    UpdatePreview(true);
    return TRUE;
}

CRect CDlgPropPageImage::PreviewRect() const
{
    CRect rc;
    if (CWnd* preview = GetDlgItem(IDC_PREVIEW)) {
        // Converted to the dialog's client coordinates, the ones OnLButtonDown gets its point in.
        preview->GetWindowRect(&rc);
        ScreenToClient(&rc);
    }
    return rc;
}

QSize CDlgPropPageImage::PreviewSize() const
{
    CRect rc;
    if (CWnd* preview = GetDlgItem(IDC_PREVIEW))
        preview->GetClientRect(&rc);
    return QSize(rc.Width(), rc.Height());
}

// Cuts the visible part around m_ptCentre out of m_source, enlarges it if needed, then colours
// that small bitmap rather than the whole picture. Dragging passes false and shows the part
// unadjusted until the button is released.
void CDlgPropPageImage::UpdatePreview(bool bWithAdjustments)
{
    if (!m_bReady || !m_preview || m_source.isNull())
        return;
    const UINT zoom = GetDlgItemInt(IDC_ZOOM, nullptr, FALSE);
    // An empty field reads as 0, which can't be divided by.
    if (zoom == 0)
        return;
    const QSize client = PreviewSize();
    // Size in picture pixels: a 280 by 220 preview covers 140 by 110 of them at 200 % and 560 by
    // 440 at 50 %.
    const QSize visible(int(client.width() * 100 / int(zoom)), int(client.height() * 100 / int(zoom)));
    if (visible.isEmpty())
        return;
    // The part beyond the picture shows the face colour.
    const picture_dialogs::VisiblePart part =
        picture_dialogs::VisibleOf(m_source.size(), QPoint(m_ptCentre.x, m_ptCentre.y), visible);
    QImage copy(visible, QImage::Format_RGB32);
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    copy.fill(QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    {
        // The block ends the painter before the image it paints on is replaced by its scaled
        // version.
        QPainter p(&copy);
        p.drawImage(part.target.topLeft(), m_source, part.source);
    }
    if (zoom > 100)
        copy = copy.scaled(client, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    struct_LEAD_Bitmap bitmap;
    L_BitmapFromImage(&bitmap, copy);
    if (bWithAdjustments) {
        // Brightness, contrast and saturation are passed in tenths of the shown step, so 25
        // becomes 250, while the hue goes in as it is. A zero would change nothing and is skipped.
        if (m_values[0])
            L_ChangeBitmapIntensity(&bitmap, m_values[0] * 10);
        if (m_values[1])
            L_ChangeBitmapContrast(&bitmap, m_values[1] * 10);
        if (m_values[2])
            L_ChangeBitmapSaturation(&bitmap, m_values[2] * 10);
        if (m_values[3])
            L_ChangeBitmapHue(&bitmap, m_values[3]);
    }
    m_shown = L_BitmapToImage(&bitmap);
    m_preview->SetBitmap(&bitmap);
    L_FreeBitmap(&bitmap);
}

void CDlgPropPageImage::SetValue(int i, int value, bool bMoveTrackbar)
{
    m_values[i] = value;
    // Moving the spin rewrites its edit, which would call OnValueEdit again. A spin already at the
    // value, as after its own step, is left alone.
    m_bQuiet = true;
    if (bMoveTrackbar)
        m_trackbars[i].SetPos(value);
    if (m_spins[i].m_hWnd && m_spins[i].GetPos() != value)
        m_spins[i].SetPos(value);
    m_bQuiet = false;
}

void CDlgPropPageImage::OnHScroll(UINT, UINT, CScrollBar*)
{
    if (m_bQuiet)
        return;
    // The sender isn't looked at: whichever trackbar differs from its stored value is the one that
    // moved.
    for (int i = 0; i < 4; ++i) {
        const int position = m_trackbars[i].GetPos();
        if (position == m_values[i])
            continue;
        m_values[i] = position;
        CString text;
        text.Format("%4d", position);
        m_bQuiet = true;
        SetDlgItemText(kAdjustments[i].edit, text);
        m_bQuiet = false;
    }
    UpdatePreview(true);
}

void CDlgPropPageImage::OnValueEdit(UINT id)
{
    if (m_bQuiet || !m_bReady)
        return;
    const Adjustment* it =
        std::find_if(std::begin(kAdjustments), std::end(kAdjustments), [id](const Adjustment& a) { return a.edit == int(id); });
    if (it == std::end(kAdjustments))
        return;
    const int i = int(it - kAdjustments);
    CString text;
    GetDlgItemText(int(id), text);
    // Empty text or a lone minus sign reads as 0, so the value passes through 0 while a new number
    // is begun.
    const int typed = std::atoi(text.Trim());
    const int value = std::clamp(typed, -it->limit, it->limit);
    // The text is rewritten just when it was out of range, as 200 typed for the hue becomes 180;
    // otherwise it stays as typed.
    if (value != typed) {
        CString clamped;
        clamped.Format("%4d", value);
        m_bQuiet = true;
        SetDlgItemText(int(id), clamped);
        m_bQuiet = false;
    }
    SetValue(i, value, true);
    UpdatePreview(true);
}

void CDlgPropPageImage::OnZoomEdit()
{
    if (!m_bReady)
        return;
    const int zoom = int(GetDlgItemInt(IDC_ZOOM, nullptr, FALSE));
    // Skips the first digit of a zoom being typed: on the way to 250, the 2 is ignored and 25 is
    // taken.
    if (zoom < 10)
        return;
    m_nZoom = UINT(std::min(zoom, 1000));
    const QSize client = PreviewSize();
    const QSize size = PictureSize();
    // Re-centred on an axis whose visible part would leave the picture.
    auto recentre = [&](int S, int& c, int half) {
        // Picture side 400, centre 100, half the preview 140: at 100 % just 100 pixels lie before
        // the centre, so it goes to 200. At 200 % there are 200 on that side and the centre stays.
        if (!((S - c) * zoom / 100 > half && c * zoom / 100 > half))
            c = S / 2;
    };
    int cx = m_ptCentre.x, cy = m_ptCentre.y;
    recentre(size.width(), cx, client.width() / 2);
    recentre(size.height(), cy, client.height() / 2);
    m_ptCentre = CPoint(cx, cy);
    UpdatePreview(true);
}

void CDlgPropPageImage::OnApply()
{
    // The four values are handed over whole, not as differences from the former ones. The dialog
    // stays open, so a further press adds a further task.
    if (m_pDoc)
        m_pDoc->m_taskStack.AddTask(new CDIBPropertiesTask(m_pDoc, m_values[0], m_values[1], m_values[2], m_values[3]));
}

void CDlgPropPageImage::OnReset()
{
    // Resets the controls and the preview; the picture keeps its adjustments until OnApply.
    m_bQuiet = true;
    for (int i = 0; i < 4; ++i) {
        m_values[i] = 0;
        m_trackbars[i].SetPos(0);
        SetDlgItemText(kAdjustments[i].edit, "   0");
    }
    m_bQuiet = false;
    UpdatePreview(true);
}

void CDlgPropPageImage::OnLButtonDown(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonDown(nFlags, point);
    if (!PreviewRect().PtInRect(point))
        return;
    // With the capture, moves and the button's release still arrive when the pointer leaves the
    // dialog.
    SetCapture();
    m_ptLast = point;
    m_bDragging = true;
}

void CDlgPropPageImage::OnMouseMove(UINT nFlags, CPoint point)
{
    CDialog::OnMouseMove(nFlags, point);
    const int zoom = int(m_nZoom);
    if (!m_bDragging || zoom < 1)
        return;
    SetCursor(LoadProgramCursor(kCursorCrossGrid));
    const QSize client = PreviewSize();
    const QSize size = PictureSize();
    bool moved = false;
    // A candidate centre is taken only while the visible part stays on the picture.
    auto pan = [&](int S, LONG& c, int last, int now, int half) {
        // The centre moves against the pointer, in picture pixels: a drag of 30 to the right at
        // 200 % takes it 15 to the left. Where the picture is smaller than the preview the test
        // below fails, so that axis doesn't pan.
        const int candidate = int(c) + (last - now) * 100 / zoom;
        if (candidate != c && (S - candidate) * zoom / 100 >= half && candidate * zoom / 100 >= half) {
            c = candidate;
            moved = true;
        }
    };
    pan(size.width(), m_ptCentre.x, m_ptLast.x, point.x, client.width() / 2);
    pan(size.height(), m_ptCentre.y, m_ptLast.y, point.y, client.height() / 2);
    // Updated even when the move was refused, so the picture follows as soon as the pointer turns
    // back.
    m_ptLast = point;
    if (moved)
        UpdatePreview(false);
}

void CDlgPropPageImage::OnLButtonUp(UINT nFlags, CPoint point)
{
    CDialog::OnLButtonUp(nFlags, point);
    if (!m_bDragging)
        return;
    m_bDragging = false;
    ReleaseCapture();
    SetCursor(nullptr);
    // Brings back the adjustments left out while dragging.
    UpdatePreview(true);
}
