/*
 * Edits print offsets, zooms and page alignment printer by printer, and prints a calibration page
 * on the selected one. The constructor reads one record a printer into m_records, parallel to
 * m_printers; Show copies a record into the controls and Store reads the controls back. m_nShown
 * tells which record the controls hold, so Store must run before another printer is shown or the
 * records are written. TakePrinter holds a separate QPrinter for the selection, whose name and
 * page layout PrintCalibration lends to the application's printer.
 */
#include "app/CDlgPrinterCalibration.h"

#include "app/CTavixApp.h"
#include "platform/afx/Utf8Text.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CDocument.h"
#include "drawing/DocUnits.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/gdi/PrinterDevMode.h"

#include <QHBoxLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QString>
#include <algorithm>

namespace {

using DCal = CDlgPrinterCalibration;

// The six edits in the members' order: portrait vertical, horizontal, zoom,
// then the same for landscape.
constexpr int kEdits[6] = {DCal::IDC_PORTRAIT_Y,  DCal::IDC_PORTRAIT_X,  DCal::IDC_PORTRAIT_ZOOM,
                           DCal::IDC_LANDSCAPE_Y, DCal::IDC_LANDSCAPE_X, DCal::IDC_LANDSCAPE_ZOOM};
// Their arrows, in the same order.
constexpr int kSpins[6] = {1837, 1834, 1838, 1835, 1836, 1839};
// A limit in the shown unit, whichever unit that is: the arrows use it alone, while FromShown
// takes the smaller of it and kMaxOffset converted.
constexpr double kMaxShownOffset = 500;

// Initializing this constant registers the layout under the dialog's id. The lambda has to create
// each control that OnInitDialog later attaches by id.
const bool registeredCalibration = CDialogTemplate::Register(IDD_PRINTER_CALIBRATION, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Réglages de l'imprimante"));
    auto* grid = new QGridLayout;
    grid->addWidget(t.ComboBox(DCal::IDC_PRINTERS), 0, 0, 1, 8);
    const char* labels[6] = {"(1) Décalage &vert. :", "(2) Décalage &horiz. :", "(3) &Zoom :",
                             "(4) Décalage v&ert. :", "(5) Décalage ho&riz. :", "(6) Z&oom :"};
    grid->addWidget(t.Static(IDC_STATIC, "Portrait"), 1, 0, 1, 4);
    grid->addWidget(t.Static(IDC_STATIC, "Paysage"), 1, 4, 1, 4);
    for (int i = 0; i < 6; ++i) {
        // Each orientation takes four columns: label, edit, arrows, unit. For i = 4, the landscape
        // horizontal offset, this gives column 4 and row 3.
        const int column = i < 3 ? 0 : 4, row = 2 + i % 3;
        grid->addWidget(t.Static(IDC_STATIC, Utf8(labels[i])), row, column);
        grid->addWidget(t.Edit(kEdits[i]), row, column + 1);
        grid->addWidget(t.UpDown(kSpins[i]), row, column + 2);
        const bool zoom = i % 3 == 2;
        // The four offset rows get consecutive ids for OnInitDialog to fill with the unit's name.
        // Landscape subtracts one because the portrait zoom at i = 2 uses no id: i = 0, 1, 3, 4
        // give 374, 375, 376, 377.
        grid->addWidget(zoom ? t.Static(IDC_STATIC, "%") : t.Static(DCal::IDC_UNIT_FIRST + (i < 3 ? i : i - 1), ""),
                        row, column + 3);
    }
    grid->addWidget(t.Static(IDC_STATIC, Utf8("Lorsque la page est plus étroite que le type de papier sélectionné "
                                              "pour l'imprimante, comment alignez-vous la feuille dans "
                                              "l'imprimante ?")),
                    5, 0, 1, 8);
    auto* alignment = new QHBoxLayout;
    alignment->addWidget(t.RadioButton(DCal::IDC_LEFT, "&Gauche", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    alignment->addWidget(t.RadioButton(DCal::IDC_CENTRE, "&Centre"));
    alignment->addWidget(t.RadioButton(DCal::IDC_RIGHT, "&Droite"));
    alignment->addStretch();
    grid->addLayout(alignment, 6, 0, 1, 8);
    auto* pages = new QHBoxLayout;
    pages->addWidget(t.Button(DCal::IDC_PRINT_PORTRAIT, "&Imprimer calibrage portrait"));
    pages->addWidget(t.Button(DCal::IDC_PRINT_LANDSCAPE, "Im&primer calibrage paysage"));
    pages->addWidget(t.Button(DCal::IDC_PROPERTIES, Utf8("Propriétés")));
    grid->addLayout(pages, 7, 0, 1, 8);
    auto* row = t.OkCancelRow();
    row->addWidget(t.Button(DCal::IDC_APPLY, "Appliquer"));
    grid->addLayout(row, 8, 0, 1, 8);
    t.SetLayout(grid);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgPrinterCalibration, CDialog)
    ON_CBN_SELCHANGE(IDC_PRINTERS, OnSelectPrinter)
    ON_BN_CLICKED(IDC_APPLY, OnApply)
    ON_BN_CLICKED(IDC_PRINT_PORTRAIT, OnPrintPortrait)
    ON_BN_CLICKED(IDC_PRINT_LANDSCAPE, OnPrintLandscape)
    ON_BN_CLICKED(IDC_PROPERTIES, OnProperties)
END_MESSAGE_MAP()

CDlgPrinterCalibration::CDlgPrinterCalibration(std::vector<CString> printers, const CString& defaultName,
                                               double factor, const CString& unitName, CWnd* pParent)
    : CDialog(IDD_PRINTER_CALIBRATION, pParent), m_printers(std::move(printers)), m_defaultName(defaultName),
      m_unitName(unitName), m_factor(factor > 0 ? factor : 0.01)
{
    // Loops over the member because the parameter has been moved from. A record's index must stay
    // that of its printer's name.
    for (const CString& name : m_printers)
        m_records.push_back(ReadPrinterCalibration(name));
}

// Dividing by 1000.0 keeps the fraction: with a factor of 0.01, a length of 50000 shows as 0.5.
double CDlgPrinterCalibration::ToShown(int length) const { return length / 1000.0 * m_factor; }

int CDlgPrinterCalibration::FromShown(double value) const
{
    // The arrows' bound, in the unit shown; a typed value past it stops there.
    const double bound = PrinterCalibration::kMaxOffset / 1000.0 * m_factor;
    // Limited before the conversion, so both limits are in the shown unit: with a bound of 300, a
    // typed 450 becomes 300; with a bound of 800, the limit is 500. std::clamp needs its low limit
    // not above the high one, which is why the constructor keeps m_factor positive.
    return DeviceToDoc(std::clamp(value, -std::min(bound, kMaxShownOffset), std::min(bound, kMaxShownOffset)),
                       m_factor);
}

BOOL CDlgPrinterCalibration::OnInitDialog()
{
    CDialog::OnInitDialog();
    for (int id = IDC_UNIT_FIRST; id < IDC_UNIT_FIRST + 4; ++id)
        SetDlgItemText(id, m_unitName);
    for (int i = 0; i < 6; ++i) {
        // The edits must be attached before Show runs at the end, since it writes its values
        // through m_edits.
        m_edits[i].SubclassDlgItem(kEdits[i], this);
        const bool zoom = i % 3 == 2;
        m_edits[i].m_nDecimals = zoom ? 2 : 1;
        m_spins[i].SubclassDlgItem(kSpins[i], this);
        m_spins[i].SetBuddy(&m_edits[i]);
        m_spins[i].SetStep(0.1);
        if (zoom)
            m_spins[i].SetRange(PrinterCalibration::kMinZoom, PrinterCalibration::kMaxZoom);
        else
            m_spins[i].SetRange(-kMaxShownOffset, kMaxShownOffset);
    }
    // Positions in the combo box serve directly as indices into m_printers and m_records, so it
    // has to keep the order in which names are added.
    m_list.SubclassDlgItem(IDC_PRINTERS, this);
    // With no printers the selection is -1, and Show falls back to default values. Otherwise entry
    // 0 stands when no name starts with the default one, compared without regard to case.
    int selected = m_printers.empty() ? -1 : 0;
    const QString wanted = m_defaultName.ToQString();
    for (size_t i = 0; i < m_printers.size(); ++i) {
        m_list.AddString(m_printers[i]);
        if (!wanted.isEmpty() && selected == 0 &&
            m_printers[i].ToQString().startsWith(wanted, Qt::CaseInsensitive))
            selected = int(i);
    }
    m_list.SetCurSel(selected);
    Show(selected);
    return TRUE;
}

void CDlgPrinterCalibration::Show(int index)
{
    // From here on the controls belong to this index. One outside the list shows a default record,
    // which Store later ignores.
    m_nShown = index;
    TakePrinter(index);
    const PrinterCalibration c = index >= 0 && index < int(m_records.size()) ? m_records[index] : PrinterCalibration();
    const double values[6] = {ToShown(c.portraitY),  ToShown(c.portraitX),  c.portraitZoom,
                              ToShown(c.landscapeY), ToShown(c.landscapeX), c.landscapeZoom};
    for (int i = 0; i < 6; ++i)
        m_edits[i].SetValue(values[i]);
    // Works because the left, centre and right ids are consecutive: alignment 2 checks 1574 + 2 =
    // 1576. A stored value outside 0 to 2 is brought to the nearest end.
    CheckRadioButton(IDC_LEFT, IDC_RIGHT, IDC_LEFT + std::clamp(c.alignment, 0, 2));
}

void CDlgPrinterCalibration::Store(int index)
{
    if (index < 0 || index >= int(m_records.size()))
        return;
    PrinterCalibration& c = m_records[index];
    c.portraitY = FromShown(m_edits[0].GetValue());
    c.portraitX = FromShown(m_edits[1].GetValue());
    // A zoom can be typed as well as set with the arrows, so the range is enforced again on the
    // way into the record.
    c.portraitZoom = std::clamp(m_edits[2].GetValue(), PrinterCalibration::kMinZoom, PrinterCalibration::kMaxZoom);
    c.landscapeY = FromShown(m_edits[3].GetValue());
    c.landscapeX = FromShown(m_edits[4].GetValue());
    c.landscapeZoom = std::clamp(m_edits[5].GetValue(), PrinterCalibration::kMinZoom, PrinterCalibration::kMaxZoom);
    // Centre is the fallback: it is stored when neither right nor left is checked.
    c.alignment = IsDlgButtonChecked(IDC_RIGHT) ? 2 : IsDlgButtonChecked(IDC_LEFT) ? 0 : 1;
}

void CDlgPrinterCalibration::OnSelectPrinter()
{
    // The combo box already reports the new selection, while the edits still hold the old
    // printer's values. Going from 0 to 2 stores record 0 first; showing 2 first would overwrite
    // those edits.
    Store(m_nShown);
    Show(m_list.GetCurSel());
}

void CDlgPrinterCalibration::TakePrinter(int index)
{
    // Kept while the same printer stays selected, with what "Propriétés" set.
    const QString name = index >= 0 && index < int(m_printers.size()) ? m_printers[size_t(index)].ToQString() : QString();
    // Another name replaces the held printer, so settings made for the previous one are dropped,
    // even if it is selected again later.
    if (!m_pPrinter || m_pPrinter->printerName() != name)
        m_pPrinter = GetPrinterDeviceHandles(name);
}

void CDlgPrinterCalibration::WriteAll()
{
    // The printer on show may have edits that are not yet in m_records; the others were stored
    // when the selection left them.
    Store(m_nShown);
    for (size_t i = 0; i < m_printers.size(); ++i)
        WritePrinterCalibration(m_printers[i], m_records[i]);
}

void CDlgPrinterCalibration::OnApply() { WriteAll(); }

void CDlgPrinterCalibration::OnOK()
{
    // The controls are read and written out before the base class ends the dialog.
    WriteAll();
    CDialog::OnOK();
}

// Defined here, where QPrinter is complete: the header only declares it, and unique_ptr needs the
// full type to delete it.
CDlgPrinterCalibration::~CDlgPrinterCalibration() = default;

void CDlgPrinterCalibration::OnProperties()
{
    TakePrinter(m_list.GetCurSel());
    if (!m_pPrinter)
        return;
    // The setup dialog works on the held printer itself, so the accepted layout stays there for
    // PrintCalibration to copy.
    QPageSetupDialog setup(m_pPrinter.get(), m_hWnd);
    setup.exec();
}

void CDlgPrinterCalibration::PrintCalibration(BOOL bLandscape)
{
    CTavixApp* pApp = GetTavixApp();
    const int index = m_list.GetCurSel();
    if (!pApp || index < 0 || index >= int(m_printers.size()))
        return;
    // The file name is appended directly, so the folder has to end with a separator.
    const CString path = pApp->m_content.m_installFolder + (bLandscape ? "princall.qvs" : "princalp.qvs");
    CDocument* pDoc = pApp->OpenDocumentFile(path);
    if (!pDoc)
        return;
    // The application's printer takes the selected one for the print, and
    // is given back however the print ends.
    QPrinter& printer = pApp->Printer();
    // The name and layout are copied when kept is created, so it must come before the first change
    // to the printer. Its destructor runs on leaving the function, after the document is closed.
    struct Kept {
        QPrinter& printer;
        QString name = printer.printerName();
        QPageLayout layout = printer.pageLayout();
        ~Kept()
        {
            if (printer.printerName() != name)
                printer.setPrinterName(name);
            // Set after the name, so that the saved layout is applied to the restored printer.
            printer.setPageLayout(layout);
        }
    } kept{printer};
    TakePrinter(index);
    if (m_pPrinter) {
        printer.setPrinterName(m_pPrinter->printerName());
        printer.setPageLayout(m_pPrinter->pageLayout());
    }
    // SendMessage returns only once the command has been handled. A posted message would run after
    // the document was closed and the printer given back.
    if (CWnd* pMain = AfxGetMainWnd())
        pMain->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT, 0);
    pDoc->OnCloseDocument();
}
