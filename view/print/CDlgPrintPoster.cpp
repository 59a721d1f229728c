/*
 * Asks over how many sheets a page or its selected objects are to be spread, and previews the
 * result. OnValuesChange copies the fields into the members; UpdatePreview then has PosterPicture
 * draw from those members, the page and the printer's paper, and passes the image to the preview
 * control. Until m_nInitialised is set at the end of OnInitDialog, change messages have no effect.
 * The page and the printer are held by reference and must outlive the dialog.
 */
#include "view/print/CDlgPrintPoster.h"

#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"

#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

using DPoster = CDlgPrintPoster;

const bool registeredPrintPoster = CDialogTemplate::Register(IDD_PRINT_POSTER, [](CDialogTemplate& t) {
    t.SetCaption("Imprimer sur plusieurs feuilles");
    auto* grid = new QGridLayout;
    QLabel* preview = t.Static(DPoster::IDC_PREVIEW, "");
    t.SetSizeDU(preview, 118, 136);
    grid->addWidget(preview, 0, 0, 4, 1);
    // The first button of the group that DDX_Radio reads into m_nSource: this one is 0 and the
    // selection 1, so their order carries the meaning.
    grid->addWidget(t.RadioButton(DPoster::IDC_WHOLE_PAGE, Utf8("Page entière"), BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                    0, 1);
    grid->addWidget(t.RadioButton(DPoster::IDC_SELECTION, Utf8("Objets selectionnés")), 0, 2);
    QGroupBox* sheets = t.GroupBox(IDC_STATIC, "Nombre de feuilles");
    auto* counts = new QGridLayout(sheets);
    counts->addWidget(t.Static(IDC_STATIC, "&Horizontal"), 0, 0);
    counts->addWidget(t.Edit(DPoster::IDC_ACROSS), 0, 1);
    counts->addWidget(t.UpDown(DPoster::IDC_SPIN_ACROSS, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 0, 2);
    counts->addWidget(t.Static(IDC_STATIC, "&Vertical"), 1, 0);
    counts->addWidget(t.Edit(DPoster::IDC_DOWN), 1, 1);
    counts->addWidget(t.UpDown(DPoster::IDC_SPIN_DOWN, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), 1, 2);
    grid->addWidget(sheets, 1, 1, 1, 2);
    QGroupBox* printer = t.GroupBox(IDC_STATIC, "Imprimante");
    auto* row = new QHBoxLayout(printer);
    row->addWidget(t.Static(DPoster::IDC_PRINTER, ""), 1);
    row->addWidget(t.Button(DPoster::IDC_SETUP, "Modifier"));
    grid->addWidget(printer, 2, 1, 1, 2);
    grid->addLayout(t.OkCancelRow(), 3, 1, 1, 2);
    t.SetLayout(grid);
});

// A half goes up, so 2.5 gives 3; the sizes rounded here are not negative.
int Round(double x) { return int(std::trunc(x + 0.5)); }

} // namespace

BEGIN_MESSAGE_MAP(CDlgPrintPoster, CDialog)
    ON_EN_CHANGE(IDC_ACROSS, OnValuesChange)
    ON_EN_CHANGE(IDC_DOWN, OnValuesChange)
    ON_BN_CLICKED(IDC_WHOLE_PAGE, OnValuesChange)
    ON_BN_CLICKED(IDC_SELECTION, OnValuesChange)
    ON_BN_CLICKED(IDC_SETUP, OnSetup)
END_MESSAGE_MAP()

CDlgPrintPoster::CDlgPrintPoster(CPage& page, QPrinter& printer, CWnd* pParent)
    : CDialog(IDD_PRINT_POSTER, pParent), m_page(page), m_printer(printer)
{
}

BOOL CDlgPrintPoster::OnInitDialog()
{
    CDialog::OnInitDialog();
    CTmpGroup* pSelection = m_page.GetSelectionGroup();
    if (!pSelection || pSelection->GetChildCount() == 0) {
        // The base class has already shown the former source by now, so the controls get this
        // change only from the UpdateData below.
        m_nSource = 0;
        if (CWnd* p = GetDlgItem(IDC_SELECTION))
            p->EnableWindow(FALSE);
    }
    for (auto [spin, edit] : {std::pair{&m_spinAcross, IDC_ACROSS}, std::pair{&m_spinDown, IDC_DOWN}}) {
        spin->SubclassDlgItem(edit == IDC_ACROSS ? IDC_SPIN_ACROSS : IDC_SPIN_DOWN, this);
        spin->SetBuddy(GetDlgItem(edit));
        spin->SetRange32(1, kMaxSheets);
        spin->SetPos(1);
    }
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    m_preview.m_nBackBrush = WHITE_BRUSH;
    ShowPrinter();
    // A second transfer to the controls: it shows the source chosen above and writes the members'
    // counts over the 1 that the spins were set to.
    UpdateData(FALSE);
    // Must come before the call to UpdatePreview, which returns at once while this is 0.
    m_nInitialised = 1;
    UpdatePreview();
    return TRUE;
}

void CDlgPrintPoster::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ACROSS, m_nNbrX);
    DDX_Text(pDX, IDC_DOWN, m_nNbrY);
    DDX_Radio(pDX, IDC_WHOLE_PAGE, m_nSource);
}

// The sheets are counted portrait: OK turns the printer that way, and
// only OK, so that Cancel leaves the printer as it was.
void CDlgPrintPoster::OnOK()
{
    // A count that cannot be read as a number fails the transfer; the dialog then stays open and
    // the printer is not turned.
    if (!UpdateData(TRUE))
        return;
    m_printer.setPageOrientation(QPageLayout::Portrait);
    EndDialog(IDOK);
}

// The counts as typed (a count that is no number keeps the last one) and the source.
void CDlgPrintPoster::OnValuesChange()
{
    if (!m_nInitialised)
        return;
    BOOL ok = FALSE;
    if (const UINT n = GetDlgItemInt(IDC_ACROSS, &ok, FALSE); ok)
        m_nNbrX = n;
    if (const UINT n = GetDlgItemInt(IDC_DOWN, &ok, FALSE); ok)
        m_nNbrY = n;
    m_nSource = IsDlgButtonChecked(IDC_SELECTION) ? 1 : 0;
    UpdatePreview();
}

void CDlgPrintPoster::OnSetup()
{
    QPageSetupDialog setup(&m_printer, m_hWnd);
    // The result is not needed: after a cancelled setup the same name and picture are simply shown
    // again.
    setup.exec();
    ShowPrinter();
    UpdatePreview();
}

void CDlgPrintPoster::ShowPrinter()
{
    // When no printer is named, the output file's name is shown in its place.
    const QString name = m_printer.printerName().isEmpty() ? m_printer.outputFileName() : m_printer.printerName();
    SetDlgItemText(IDC_PRINTER, CString::FromQString(name));
}

// Fits the poster's box into the control and the area's box into the poster's, then draws both.
// When one of them is upright and the other is not, everything is worked out and drawn with the
// area upright to itself, and the finished picture is turned at the end.
QImage CDlgPrintPoster::PosterPicture(int cw, int ch) const
{
    const CRect area = m_page.GetPosterArea(m_nSource == 1);
    const double W = area.Width(), H = area.Height();
    // A control or an area without extent gives a null image; the divisions below rely on all four
    // being positive.
    if (cw <= 0 || ch <= 0 || W <= 0 || H <= 0)
        return QImage();
    // The sheet in whole millimetres, portrait.
    const QSizeF paper = m_printer.pageLayout().pageSize().size(QPageSize::Millimeter);
    const int sheetW = int(std::min(paper.width(), paper.height())), sheetH = int(std::max(paper.width(), paper.height()));
    // The members hold the counts as typed, so the bounds are applied here: 80 is drawn as 50, and
    // 0 as 1.
    const int across = std::clamp(int(m_nNbrX), 1, kMaxSheets), down = std::clamp(int(m_nNbrY), 1, kMaxSheets);
    const double tW = double(across) * std::max(sheetW, 1), tH = double(down) * std::max(sheetH, 1);
    // Two A4 sheets across make 420 by 297, wider than high, so an upright page differs and will
    // be turned. Equal sides count as not upright.
    const bool differ = (H / W > 1) != (tH / tW > 1);
    // The poster box in the control, then the area's box in it.
    int pw, ph;
    // The side that runs out first is filled. In a control 120 by 136, those 420 by 297 have a
    // ratio of 0.71 against 1.13, so the width becomes 120 and the height 120 * 297 / 420, rounded
    // to 85.
    if (tH / tW > double(ch) / cw) {
        ph = ch;
        pw = Round(ch * tW / tH);
    } else {
        pw = cw;
        ph = Round(cw * tH / tW);
    }
    int bw, bh;
    if (differ) {
        // The box is taken on its side here, ph wide and pw high. In the 120 by 85 box, an area of
        // 210 by 297 takes the full 120 as its height and 120 * 210 / 297, rounded to 85, as its
        // width.
        if (W / H > tH / tW) {
            bw = ph;
            bh = Round(ph * H / W);
        } else {
            bh = pw;
            bw = Round(pw * W / H);
        }
    } else if (H / W > tH / tW) {
        bh = ph;
        bw = Round(ph * W / H);
    } else {
        bw = pw;
        bh = Round(pw * H / W);
    }
    // A very long and thin area could round to 0 on one side; the bitmap gets at least one pixel
    // each way.
    bw = std::max(bw, 1);
    bh = std::max(bh, 1);
    struct_LEAD_Bitmap drawn{};
    m_page.RenderToBitmap(&drawn, bw, bh, m_nSource == 0, 0, m_nSource == 0, 0, 0);
    const QImage areaPicture = L_BitmapToImage(&drawn);
    L_FreeBitmap(&drawn);
    const int W2 = differ ? ph : pw, H2 = differ ? pw : ph;
    QImage poster(std::max(W2, 1), std::max(H2, 1), QImage::Format_RGB32);
    poster.fill(Qt::white);
    QPainter painter(&poster);
    painter.drawImage(QRect((W2 - bw) / 2, (H2 - bh) / 2, bw, bh), areaPicture);
    painter.setPen(QPen(QColor(255, 0, 0), 2));
    // Across, the sheets' columns run down the unturned picture.
    const int columns = differ ? down : across, rows = differ ? across : down;
    // Only the borders between sheets are drawn: three columns over a width of 120 give lines at
    // 40 and 80. Multiplying before dividing spreads any remainder over the columns.
    for (int k = 1; k < columns; ++k)
        painter.drawLine(k * W2 / columns, 0, k * W2 / columns, H2);
    for (int k = 1; k < rows; ++k)
        painter.drawLine(0, k * H2 / rows, W2, k * H2 / rows);
    // The painting must be over before poster is replaced by its turned copy, as the painter still
    // works on that image.
    painter.end();
    if (differ)
        poster = poster.transformed(QTransform().rotate(90));
    return poster;
}

void CDlgPrintPoster::UpdatePreview()
{
    if (!m_nInitialised || !m_preview.m_hWnd)
        return;
    CRect client;
    m_preview.GetClientRect(&client);
    const QImage poster = PosterPicture(client.Width(), client.Height());
    struct_LEAD_Bitmap picture{};
    if (!poster.isNull() && L_BitmapFromImage(&picture, poster) == SUCCESS) {
        m_preview.SetBitmap(&picture);
        L_FreeBitmap(&picture);
    } else {
        m_preview.SetBitmap(nullptr);
    }
}
