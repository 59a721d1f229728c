/*
 * Sets how many page parts a picture spans and redraws a preview after each accepted change.
 * OnInitDialog takes the count, direction and part size from the page; from then on OnMode and
 * OnCountChanged lead to DrawPreview, which builds m_preview from m_strip and hands it to the
 * preview control. That control reports the chosen window through WM_CONTROLCHANGED, and
 * OnPositionChanged stores it for the next drawing. Nothing is drawn before m_bInitialised is set,
 * and the result stays in the public members for the caller.
 */
#include "view/dialogs/CDlgDecoupeImage.h"

#include "platform/afx/Utf8Text.h"
#include "widgets/CBitmapCtrlWithRect.h"
#include "widgets/ControlMessages.h"
#include "document/CPage.h"
#include "pictures/CTvxBmp.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CSpinButtonCtrl.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

const bool registeredCutPicture = CDialogTemplate::Register(IDD_CUT_PICTURE, [](CDialogTemplate& t) {
    using D = CDlgDecoupeImage;
    t.SetCaption(Utf8("Découper l'image"));
    auto* grid = new QGridLayout;
    QLabel* preview = t.Static(D::IDC_PREVIEW, "", SS_NOTIFY);
    preview->setFixedSize(t.DialogUnits(150, 100));
    grid->addWidget(preview, 0, 0, 3, 1);
    QGroupBox* position = t.GroupBox(IDC_STATIC, "Position");
    auto* inside = new QVBoxLayout(position);
    inside->addWidget(t.RadioButton(D::IDC_WHOLE, Utf8("Montrer l'image entière"), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    inside->addWidget(t.RadioButton(D::IDC_FILL, "Maximaliser la taille de l'image"));
    grid->addWidget(position, 0, 1);
    QGroupBox* count = t.GroupBox(IDC_STATIC, "Nombre");
    auto* row = new QHBoxLayout(count);
    row->addWidget(t.Edit(D::IDC_COUNT, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP));
    row->addWidget(t.UpDown(D::IDC_SPIN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT));
    grid->addWidget(count, 1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    grid->addLayout(buttons, 2, 1);
    t.SetLayout(grid);
});

// w × h fitted into the box keeping its proportions, sides rounded.
QSize FitInto(double w, double h, int boxW, int boxH)
{
    // An empty size tells DrawPreview to give up; the test also keeps the divisions below away
    // from zero.
    if (w <= 0 || h <= 0 || boxW <= 0 || boxH <= 0)
        return {};
    // The side that fills the box first is kept whole. A 300 × 100 picture in a 150 × 120 box has
    // ratio 3 against 1.25, so the width is 150 and the height int(150 * 100 / 300 + 0.5) = 50.
    // The minimum of 1 keeps a very thin picture from rounding to nothing.
    if (w / h >= double(boxW) / boxH)
        return QSize(boxW, std::max(1, int(boxW * h / w + 0.5)));
    return QSize(std::max(1, int(boxH * w / h + 0.5)), boxH);
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgDecoupeImage, CDialog)
    ON_BN_CLICKED(CDlgDecoupeImage::IDC_WHOLE, OnMode)
    ON_BN_CLICKED(CDlgDecoupeImage::IDC_FILL, OnMode)
    ON_EN_CHANGE(CDlgDecoupeImage::IDC_COUNT, OnCountChanged)
    ON_MESSAGE(WM_CONTROLCHANGED, OnPositionChanged)
END_MESSAGE_MAP()

CDlgDecoupeImage::CDlgDecoupeImage(CTvxBmp* pPicture, CPage* pPage, CWnd* pParent)
    : CDialog(IDD_CUT_PICTURE, pParent), m_pPicture(pPicture), m_pPage(pPage)
{
}

// DrawPreview frees the previous preview at each redraw, so just the last one is left to release
// here.
CDlgDecoupeImage::~CDlgDecoupeImage() { L_FreeBitmap(&m_preview); }

void CDlgDecoupeImage::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_WHOLE, m_nMode);
    DDX_Text(pDX, IDC_COUNT, m_nCount);
    // A count of 0 would make a strip of no width.
    int columns = 0, rows = 0;
    // One part is assumed without a page or with an empty one, so the upper bound is at least 5. A
    // page of 8 parts accepts counts up to 40.
    const int parts = m_pPage ? std::max(1, m_pPage->GetPartCount(columns, rows)) : 1;
    DDV_MinMaxInt(pDX, m_nCount, 1, 5 * parts);
}

BOOL CDlgDecoupeImage::OnInitDialog()
{
    int columns = 0, rows = 0;
    const int parts = m_pPage ? std::max(1, m_pPage->GetPartCount(columns, rows)) : 1;
    m_nCount = parts;
    // A page of 2 columns and 4 rows gives a vertical strip; equal counts give a horizontal one.
    m_bVertical = rows > columns;
    if (m_pPage) {
        CPoint step, origin;
        CSize cell;
        int optionA = 0, optionB = 0, gridColumns = 0, gridRows = 0, gridId = 0;
        m_pPage->GetGridSettings(step, cell, origin, optionA, optionB, gridColumns, gridRows, gridId);
        // A page without a usable part size leaves m_part at 1 × 1, so the strip still has a valid
        // ratio.
        if (cell.cx > 0 && cell.cy > 0)
            m_part = cell;
    }
    // The base call sends m_nMode and m_nCount to the controls, so the count has to be set before
    // it. Change notices from the edit are ignored meanwhile, as m_bInitialised is still false.
    CDialog::OnInitDialog();
    auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_SPIN));
    spin->SetBuddy(GetDlgItem(IDC_COUNT));
    spin->SetRange32(1, 5 * parts);
    spin->SetPos(m_nCount);
    m_pPreviewCtrl = std::make_unique<CBitmapCtrlWithRect>();
    m_pPreviewCtrl->SubclassDlgItem(IDC_PREVIEW, this);
    m_pPreviewCtrl->m_nBackBrush = WHITE_BRUSH;
    ComputeStrip();
    // Set between the two calls: DrawPreview returns at once without the flag, and it needs the
    // strip that ComputeStrip has just made.
    m_bInitialised = true;
    DrawPreview();
    return TRUE;
}

void CDlgDecoupeImage::ComputeStrip()
{
    // Three parts of 70 × 40 give a strip of 210 × 40 in a row or 70 × 120 in a column.
    const int n = std::max(1, m_nCount);
    m_strip = m_bVertical ? CSize(m_part.cx, m_part.cy * n) : CSize(m_part.cx * n, m_part.cy);
}

void CDlgDecoupeImage::OnMode()
{
    // The button is read directly; UpdateData would also validate the count and could complain
    // about a half-typed one.
    m_nMode = IsDlgButtonChecked(IDC_FILL) ? kFill : kWhole;
    DrawPreview();
}

void CDlgDecoupeImage::OnCountChanged()
{
    if (!m_bInitialised)
        return;
    BOOL ok = FALSE;
    const int count = int(GetDlgItemInt(IDC_COUNT, &ok, FALSE));
    int columns = 0, rows = 0;
    const int parts = m_pPage ? std::max(1, m_pPage->GetPartCount(columns, rows)) : 1;
    // An empty or out-of-range count leaves the last good one and its preview in place while the
    // user types. DoDataExchange refuses it if it is still there at OK.
    if (!ok || count < 1 || count > 5 * parts)
        return;
    m_nCount = count;
    ComputeStrip();
    DrawPreview();
}

LRESULT CDlgDecoupeImage::OnPositionChanged(WPARAM, LPARAM lParam)
{
    // lParam carries the address of a double, which is copied here and held to 0 to 1. No redraw
    // is asked for, since the notice comes from the preview control itself.
    if (lParam)
        m_dPosition = std::clamp(*reinterpret_cast<const double*>(lParam), 0.0, 1.0);
    return 0;
}

void CDlgDecoupeImage::DrawPreview()
{
    if (!m_bInitialised || !m_pPicture || !m_pPreviewCtrl)
        return;
    CRect rect;
    m_pPicture->GetRect(&rect);
    // Only the size of each side matters, so a rectangle running in a negative direction is
    // accepted.
    const double p = std::abs(rect.Width()), q = std::abs(rect.Height());
    const double W = m_strip.cx, H = m_strip.cy;
    if (p <= 0 || q <= 0 || W <= 0 || H <= 0)
        return;
    CRect client;
    m_pPreviewCtrl->GetClientRect(&client);
    double outerW = W, outerH = H;
    // In fill mode the canvas takes the picture's proportions, so the picture covers it and the
    // control can mark the kept strip on it. In whole mode the canvas is the strip. A 210 × 40
    // strip (5.25) over a 400 × 300 picture (1.33) is the wider one, so its window moves from top
    // to bottom.
    if (m_nMode == kFill) {
        outerW = p;
        outerH = q;
        m_bWiderStrip = W / H > p / q;
    }
    const QSize outer = FitInto(outerW, outerH, client.Width(), client.Height());
    // For a 3:1 strip on a 150 × 50 canvas, a square picture becomes 50 × 50.
    const QSize inner = FitInto(p, q, outer.width(), outer.height());
    if (outer.isEmpty() || inner.isEmpty())
        return;
    QImage canvas(outer, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    struct_LEAD_Bitmap drawn;
    // If rendering fails, the blank white canvas is still shown.
    if (m_pPicture->RenderToBitmap(&drawn, inner.width(), inner.height(), RGB(255, 255, 255))) {
        QPoint at((outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2);
        // The whole picture starts the run when the strip leaves room along it.
        const bool room = m_bVertical ? H / W >= q / p : W / H >= p / q;
        // Otherwise the picture stays centred. The square picture on the 150 × 50 canvas goes to
        // the left end instead, because 3 >= 1 leaves room along the row.
        if (m_nMode == kWhole && room)
            at = QPoint(0, 0);
        QPainter painter(&canvas);
        painter.drawImage(at, L_BitmapToImage(&drawn));
        L_FreeBitmap(&drawn);
    }
    // The old pixels are released before the structure is filled again. The control gets the
    // bitmap last, once its ratio, divisions and position match it.
    L_FreeBitmap(&m_preview);
    L_BitmapFromImage(&m_preview, canvas);
    m_pPreviewCtrl->SetRatio(int(W), int(H));
    m_pPreviewCtrl->m_bShowSelection = m_nMode == kFill;
    m_pPreviewCtrl->m_nDivisions = std::max(1, m_nCount);
    m_pPreviewCtrl->m_nDivisionDirection = m_bVertical ? 1 : 0;
    m_pPreviewCtrl->SetPosition(m_dPosition);
    m_pPreviewCtrl->SetBitmap(&m_preview);
}
