/*
 * Keeps one ImageExportChoice in step with the controls and shows what it would give. Lengths are
 * held in document units in m_width and m_height, and the pixel counts in m_choice are derived
 * from them and the resolution. SetUpSource switches between page, selection and original picture,
 * while the change handlers update single values. Handlers and helpers set m_bReady to 0 while
 * they write to edits, so that the resulting notifications are ignored. Changes restart a timer
 * that ends in EstimateNow, and OnOK checks the pixel size before closing.
 */
#include "app/CDlgFileExport.h"

#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "platform/afx/StringTable.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CWaitCursor.h"
#include "resources/StringIds.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QStringList>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

using DExp = CDlgFileExport;

// The controls that follow the page or selection and leave for the original picture.
constexpr int kSizeControls[] = {DExp::IDC_BACKGROUND,  DExp::IDC_OTHERS,         DExp::IDC_WIDTH,
                                 DExp::IDC_WIDTH_SPIN,  DExp::IDC_HEIGHT,         DExp::IDC_HEIGHT_SPIN,
                                 DExp::IDC_RESOLUTION,  DExp::IDC_RESOLUTION_SPIN, DExp::IDC_FORMAT};

// The format list's descriptions, in order.
QStringList FormatDescriptions()
{
    // The filter alternates descriptions and patterns, separated by bars, and only the
    // descriptions are kept. "a|b|c|d||" splits into a, b, c, d and two empty parts: a and c are
    // taken, and the empty part at index 4 is skipped.
    CString filter;
    filter.LoadString(IDS_EXPORT_FILTER);
    const QStringList parts = filter.ToQString().split(QLatin1Char('|'));
    QStringList descriptions;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            descriptions << parts[i];
    return descriptions;
}

const bool registeredFileExport = CDialogTemplate::Register(IDD_FILE_EXPORT, [](CDialogTemplate& t) {
    t.SetCaption("Enregistrer sous forme d'image");
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* type = t.GroupBox(IDC_STATIC, "Type d'image");
    auto* typeRow = new QHBoxLayout(type);
    typeRow->addWidget(t.ComboBox(DExp::IDC_FORMAT));
    typeRow->addWidget(t.Static(DExp::IDC_WEIGHT, "poids"));
    left->addWidget(type);
    auto* size = t.GroupBox(DExp::IDC_SIZE_GROUP, "Taille");
    auto* grid = new QGridLayout(size);
    const struct {
        const char* label;
        int edit, spin;
    } rows[] = {{"&Largeur :", DExp::IDC_WIDTH, DExp::IDC_WIDTH_SPIN},
                {"&Hauteur :", DExp::IDC_HEIGHT, DExp::IDC_HEIGHT_SPIN},
                {"Résolution (ppp)", DExp::IDC_RESOLUTION, DExp::IDC_RESOLUTION_SPIN}};
    for (int r = 0; r < 3; ++r) {
        grid->addWidget(t.Static(IDC_STATIC, Utf8(rows[r].label)), r, 0);
        grid->addWidget(t.Edit(rows[r].edit), r, 1);
        // UDS_SETBUDDYINT makes an up-down control write its whole-number position into its edit.
        // That suits the resolution only, as the two lengths are decimal numbers.
        const DWORD style = UDS_ARROWKEYS | UDS_ALIGNRIGHT | (r == 2 ? UDS_SETBUDDYINT : 0);
        grid->addWidget(t.UpDown(rows[r].spin, style), r, 2);
    }
    left->addWidget(size);
    auto* what = t.GroupBox(IDC_STATIC, "");
    auto* whatColumn = new QVBoxLayout(what);
    whatColumn->addWidget(t.RadioButton(DExp::IDC_PAGE, "Page &courante", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    whatColumn->addWidget(t.RadioButton(DExp::IDC_SELECTION, Utf8("Objet(s) &sélectionné(s)")));
    whatColumn->addWidget(t.RadioButton(DExp::IDC_ORIGINAL, "Image &originale seule"));
    whatColumn->addWidget(t.CheckBox(DExp::IDC_BACKGROUND, "Image de &fond", BS_AUTOCHECKBOX | WS_GROUP | WS_TABSTOP));
    whatColumn->addWidget(t.CheckBox(DExp::IDC_OTHERS, "&Autres objets"));
    left->addWidget(what);
    auto* compression = new QHBoxLayout;
    compression->addWidget(t.Static(DExp::IDC_QUALITY_LABEL, "Compression"));
    compression->addWidget(t.Slider(DExp::IDC_QUALITY));
    left->addLayout(compression);
    columns->addLayout(left);
    auto* right = new QVBoxLayout;
    QLabel* preview = t.Static(DExp::IDC_PREVIEW, "");
    t.SetSizeDU(preview, 160, 160);
    right->addWidget(preview);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "Sauver", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    right->addStretch();
    right->addLayout(buttons);
    columns->addLayout(right);
    t.SetLayout(columns);
});

} // namespace

// The page and selection buttons have neighbouring numbers, 485 and 486, and share one range. The
// original picture is 489 and needs an entry of its own, because 487 between them is the
// background check box.
BEGIN_MESSAGE_MAP(CDlgFileExport, CDialog)
    ON_EN_CHANGE(IDC_WIDTH, OnWidthChange)
    ON_EN_CHANGE(IDC_HEIGHT, OnHeightChange)
    ON_EN_KILLFOCUS(IDC_HEIGHT, OnHeightChange)
    ON_EN_CHANGE(IDC_RESOLUTION, OnResolutionChange)
    ON_CBN_SELCHANGE(IDC_FORMAT, OnFormatChange)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_PAGE, IDC_SELECTION, OnSource)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_ORIGINAL, IDC_ORIGINAL, OnSource)
    ON_BN_CLICKED(IDC_BACKGROUND, OnIncludeChange)
    ON_BN_CLICKED(IDC_OTHERS, OnIncludeChange)
    ON_WM_HSCROLL()
END_MESSAGE_MAP()

CDlgFileExport::CDlgFileExport(CPage& page, double factor, const CString& unitName, CWnd* pParent)
    : CDialog(IDD_FILE_EXPORT, pParent), m_page(page), m_factor(factor > 0 ? factor : 0.01), m_unitName(unitName)
{
    // A single-shot timer: each start begins the wait anew, so a run of quick edits leads to one
    // estimate after the last of them.
    m_estimateTimer.setSingleShot(true);
    m_estimateTimer.setInterval(kEstimateDelayMs);
    QObject::connect(&m_estimateTimer, &QTimer::timeout, [this] { EstimateNow(); });
}

BOOL CDlgFileExport::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Until the end of this method the change handlers return at once, so filling the controls
    // does not alter m_choice through them.
    m_bReady = 0;
    m_choice.pCandidate = nullptr;
    m_editWidth.SubclassDlgItem(IDC_WIDTH, this);
    m_editHeight.SubclassDlgItem(IDC_HEIGHT, this);
    m_spinWidth.SubclassDlgItem(IDC_WIDTH_SPIN, this);
    m_spinHeight.SubclassDlgItem(IDC_HEIGHT_SPIN, this);
    m_editResolution.SubclassDlgItem(IDC_RESOLUTION, this);
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    m_format.SubclassDlgItem(IDC_FORMAT, this);
    m_slider.SubclassDlgItem(IDC_QUALITY, this);

    int selected = 0;
    const QStringList descriptions = FormatDescriptions();
    for (qsizetype i = 0; i < descriptions.size(); ++i) {
        m_format.AddString(CString::FromQString(descriptions[i]));
        // The first three characters of a description are compared with the extension in m_choice.
        // Without a match the first entry is selected.
        if (descriptions[i].left(3) == m_choice.extension.ToQString())
            selected = int(i);
    }
    m_format.SetCurSel(selected);

    CString group;
    GetDlgItemText(IDC_SIZE_GROUP, group);
    SetDlgItemText(IDC_SIZE_GROUP, group + " (" + m_unitName + ") ");

    m_editResolution.SetRange(10, 1000);
    if (auto* spin = static_cast<CSpinButtonCtrl*>(GetDlgItem(IDC_RESOLUTION_SPIN))) {
        spin->SetBuddy(&m_editResolution);
        spin->SetRange32(10, 1000);
        spin->SetPos(150);
    }
    m_choice.resolution = 150;
    m_editResolution.SetValue(150);
    for (CSpinCtrlFloat* spin : {&m_spinWidth, &m_spinHeight}) {
        spin->SetBuddy(spin == &m_spinWidth ? static_cast<CWnd*>(&m_editWidth) : &m_editHeight);
        spin->SetRange(1000 * m_factor, 100000 * m_factor);
        spin->SetStep(0.1);
    }

    // An empty selection leaves the page as the only starting choice and disables its button;
    // otherwise the selection is the starting choice.
    if (m_page.GetSelectionGroup()->GetChildCount() == 0) {
        m_choice.source = 0;
        GetDlgItem(IDC_SELECTION)->EnableWindow(FALSE);
    } else {
        m_choice.source = 1;
    }
    // Without a candidate the button for the original picture is disabled, so source 2 cannot be
    // picked and the pointer is not needed.
    m_choice.pCandidate = FindExportCandidate(m_page);
    if (!m_choice.pCandidate)
        GetDlgItem(IDC_ORIGINAL)->EnableWindow(FALSE);
    CheckRadioButton(IDC_PAGE, IDC_SELECTION, m_choice.source == 0 ? IDC_PAGE : IDC_SELECTION);
    CheckDlgButton(IDC_BACKGROUND, m_choice.bBackground);
    CheckDlgButton(IDC_OTHERS, m_choice.bOthers);
    SetUpSource(m_choice.source);

    m_slider.SetRange(2, 255);
    m_slider.SetPos(2);
    m_choice.quality = 2;
    // Called directly because m_bReady is still 0 and ScheduleEstimate would do nothing. It comes
    // after the quality is set, since the estimate reads all of m_choice.
    EstimateNow();
    m_bReady = 1;
    return TRUE;
}

void CDlgFileExport::SetUpSource(int source)
{
    // The old value is kept and put back instead of 1, because OnInitDialog also calls this while
    // the dialog is not ready yet.
    const int ready = m_bReady;
    m_bReady = 0; // the edits' own notifications change nothing
    m_choice.source = source;
    if (source == 2 && m_choice.pCandidate) {
        // For the original picture the edits show its own pixel counts, not lengths in the current
        // unit. The length handlers therefore return early for source 2, and m_width and m_height
        // are left alone.
        m_choice.width = m_choice.pCandidate->Width;
        m_choice.height = m_choice.pCandidate->Height;
        m_dRatio = m_choice.height > 0 ? double(m_choice.width) / m_choice.height : 1.0;
        m_editWidth.SetValue(m_choice.width);
        m_editHeight.SetValue(m_choice.height);
        m_choice.resolution = 150;
        EnableSizeControls(FALSE);
        m_preview.SetBitmap(m_choice.pCandidate);
    } else {
        // The ratio is width over height; a result of zero or less is replaced by 1 so that the
        // divisions by it stay valid.
        const double ratio = m_page.GetAspectRatio(source == 0);
        m_dRatio = ratio > 0 ? ratio : 1.0;
        double width = m_page.GetPageSize().cx;
        if (source == 1) {
            CRect r;
            m_page.GetSelectionGroup()->GetRect(&r);
            width = r.Width();
        }
        // Adding 0.5 before cutting off the fraction rounds to the nearest document unit: a width
        // of 10000 at ratio 1.5 gives 6666.67, then 6667.17, then 6667.
        SetLengths(width, std::trunc(width / m_dRatio + 0.5));
        EnableSizeControls(TRUE);
        UpdatePreview();
    }
    // Restored before the call below, which starts the timer only when the dialog is ready.
    m_bReady = ready;
    ScheduleEstimate();
}

void CDlgFileExport::EnableSizeControls(BOOL bEnable)
{
    for (int id : kSizeControls)
        GetDlgItem(id)->EnableWindow(bEnable);
    // Compression applies to JPG alone, and not to the original picture, for which bEnable is
    // FALSE.
    const BOOL bQuality = bEnable && m_choice.extension == "JPG";
    GetDlgItem(IDC_QUALITY_LABEL)->EnableWindow(bQuality);
    GetDlgItem(IDC_QUALITY)->EnableWindow(bQuality);
}

void CDlgFileExport::SetLengths(double width, double height)
{
    m_width = width;
    m_height = height;
    // The pixels are computed from the lengths themselves, not read back from the edits, so the
    // rounding of the shown text does not affect them.
    UpdatePixels();
    ShowLengths();
}

void CDlgFileExport::ShowLengths()
{
    const int ready = m_bReady;
    m_bReady = 0;
    m_editWidth.SetValue(ToShown(m_width));
    m_editHeight.SetValue(ToShown(m_height));
    m_bReady = ready;
}

void CDlgFileExport::UpdatePixels()
{
    // Both counts depend on the resolution as well as on the lengths, so this must follow every
    // change of either.
    m_choice.width = ExportPixels(m_width, m_choice.resolution);
    m_choice.height = ExportPixels(m_height, m_choice.resolution);
}

void CDlgFileExport::OnWidthChange()
{
    if (!m_bReady || m_choice.source == 2)
        return;
    // FromShown divides by m_factor, which the constructor keeps above zero. With factor 1 a shown
    // 9 means 9000 units; at ratio 1.5 the height becomes 6000, shown as 6.
    const double width = FromShown(m_editWidth.GetValue());
    m_width = width;
    m_height = std::trunc(width / m_dRatio + 0.5);
    UpdatePixels();
    const int ready = m_bReady;
    m_bReady = 0;
    // Only the other edit is rewritten, so the text being typed is not disturbed. The flag is off
    // meanwhile, or the height's notification would compute the width again.
    m_editHeight.SetValue(ToShown(m_height));
    m_bReady = ready;
    ScheduleEstimate();
}

void CDlgFileExport::OnHeightChange()
{
    if (!m_bReady || m_choice.source == 2)
        return;
    const double height = FromShown(m_editHeight.GetValue());
    m_height = height;
    // The reverse of OnWidthChange, so the ratio multiplies: a height of 4000 at ratio 1.5 gives a
    // width of 6000. The message map also calls this when the height edit loses the focus.
    m_width = std::trunc(height * m_dRatio + 0.5);
    UpdatePixels();
    const int ready = m_bReady;
    m_bReady = 0;
    m_editWidth.SetValue(ToShown(m_width));
    m_bReady = ready;
    ScheduleEstimate();
}

void CDlgFileExport::OnResolutionChange()
{
    if (!m_bReady || m_choice.source == 2)
        return;
    // A value outside the range counts as its nearest limit, so a 1 read while 150 is being typed
    // is taken as 10. The edit's text is not changed here.
    m_choice.resolution = std::clamp(m_editResolution.GetValue(), 10, 1000);
    UpdatePixels();
    ScheduleEstimate();
}

void CDlgFileExport::OnFormatChange()
{
    if (!m_bReady)
        return;
    CString description;
    m_format.GetLBText(m_format.GetCurSel(), description);
    // The extension is cut from the description itself, so each description in the filter string
    // must begin with its three-letter extension in capitals for the JPG test to hold.
    m_choice.extension = description.Left(3);
    const BOOL bJpeg = m_choice.extension == "JPG";
    GetDlgItem(IDC_QUALITY_LABEL)->EnableWindow(bJpeg);
    GetDlgItem(IDC_QUALITY)->EnableWindow(bJpeg);
    ScheduleEstimate();
}

void CDlgFileExport::OnSource(UINT nID)
{
    if (!m_bReady)
        return;
    SetUpSource(nID == IDC_PAGE ? 0 : nID == IDC_SELECTION ? 1 : 2);
}

void CDlgFileExport::OnIncludeChange()
{
    if (!m_bReady)
        return;
    m_choice.bBackground = IsDlgButtonChecked(IDC_BACKGROUND) ? 1 : 0;
    m_choice.bOthers = IsDlgButtonChecked(IDC_OTHERS) ? 1 : 0;
    // What is included changes the picture as well as the file size, so the preview is drawn again
    // at once while the estimate waits.
    UpdatePreview();
    ScheduleEstimate();
}

void CDlgFileExport::OnHScroll(UINT, UINT, CScrollBar*)
{
    if (!m_bReady)
        return;
    // The scroll arguments are ignored and the position is read from the slider, so dragging,
    // paging and arrow keys are treated alike.
    m_choice.quality = m_slider.GetPos();
    ScheduleEstimate();
}

void CDlgFileExport::UpdatePreview()
{
    CRect client;
    m_preview.GetClientRect(&client);
    // The picture fills the control's width and takes its height from the ratio: 160 wide at 1.5
    // gives 107. Both are kept at 1 or more, so that a control without area or a very wide page
    // still asks for a valid size.
    const int width = std::max(int(client.Width()), 1);
    const int height = std::max(int(std::trunc(width / m_dRatio + 0.5)), 1);
    struct_LEAD_Bitmap bitmap;
    if (RenderExportBitmap(m_page, m_choice, width, height, 0, &bitmap))
        m_preview.SetBitmap(&bitmap);
    // Reached whether or not the rendering succeeded, so the local bitmap is released on both
    // paths. When rendering fails, the preview is not given a new picture.
    L_FreeBitmap(&bitmap);
}

void CDlgFileExport::ScheduleEstimate()
{
    if (m_bReady)
        m_estimateTimer.start();
}

long long CDlgFileExport::EstimateNow()
{
    // Cancels a waiting estimate, which would only repeat this one when called directly.
    m_estimateTimer.stop();
    CWaitCursor wait;
    const long long bytes = EstimateExportSize(m_page, m_choice);
    if (bytes < 0) {
        CString text;
        text.LoadString(IDS_EXPORT_TOO_LARGE);
        SetDlgItemText(IDC_WEIGHT, text);
    } else {
        CString text;
        // Shifting by 10 divides by 1024 and drops the remainder: 2560 bytes show as 2 KB, and
        // anything below 1024 as 0 KB.
        text.Format("%d KB", int(bytes >> 10));
        SetDlgItemText(IDC_WEIGHT, text);
    }
    return bytes;
}

void CDlgFileExport::OnOK()
{
    // No estimate should start any more while the dialog is closing or the message box is open.
    m_estimateTimer.stop();
    // A size over the kit's limits is refused here, before anything is made.
    if (m_choice.source != 2 && L_CheckBitmapSize(m_choice.width, m_choice.height, 32) != SUCCESS) {
        AfxMessageBox(IDS_EXPORT_TOO_LARGE, MB_OK | MB_ICONEXCLAMATION);
        // Returning without the base call keeps the dialog open with its values, so a smaller size
        // can be entered. The original picture skips the check because its pixel counts are not
        // entered here.
        return;
    }
    CDialog::OnOK();
}
