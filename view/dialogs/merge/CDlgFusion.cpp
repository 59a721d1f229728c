#include "view/dialogs/merge/CDlgFusion.h"

#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {

using DFus = CDlgFusion;

// A label, its edit and the edit's arrows on one grid row.
void AddNumberRow(CDialogTemplate& t, QGridLayout* grid, int row, int label, const char* text, int edit, int spin)
{
    grid->addWidget(t.Static(label, CString::FromUtf8(text)), row, 0);
    QLineEdit* field = t.Edit(edit, ES_AUTOHSCROLL | ES_NUMBER | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 28, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_SETBUDDYINT), row, 2);
}

const bool registeredFusion = CDialogTemplate::Register(IDD_MERGE_OPTIONS, [](CDialogTemplate& t) {
    t.SetCaption("Fusion");
    auto* column = new QVBoxLayout;
    column->setSpacing(0);

    column->addWidget(t.CheckBox(DFus::IDC_SEVERAL, "&Plusieurs exemplaires de chaque enregistrement"));
    QGroupBox* repeat = t.GroupBox(DFus::IDC_REPEAT_GROUP, "Reproduction");
    auto* grid = new QGridLayout(repeat);
    grid->addWidget(t.RadioButton(DFus::IDC_ACROSS, "&Horizontale", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 0, 0);
    grid->addWidget(t.RadioButton(DFus::IDC_DOWN, "&Verticale"), 0, 1, 1, 2);
    grid->addWidget(t.Static(DFus::IDC_SKIP_LABEL, CString::FromUtf8("Nombre d'étiquettes à passer")), 1, 0, 1, 3);
    AddNumberRow(t, grid, 2, DFus::IDC_BEFORE_LABEL, "&avant le premier enregistrement :", DFus::IDC_BEFORE,
                 DFus::IDC_SPIN_BEFORE);
    AddNumberRow(t, grid, 3, DFus::IDC_BETWEEN_LABEL, "&entre les enregistrements :", DFus::IDC_BETWEEN,
                 DFus::IDC_SPIN_BETWEEN);
    AddNumberRow(t, grid, 4, DFus::IDC_COPIES_LABEL, "&Nombre d'exemplaires :", DFus::IDC_COPIES,
                 DFus::IDC_SPIN_COPIES);
    column->addWidget(repeat);

    // The fitting group in a block of fixed height, so that hiding it takes
    // exactly that height off the dialog.
    auto* fitBlock = new QWidget;
    fitBlock->setObjectName("fitBlock");
    fitBlock->setFixedHeight(DFus::kFitGroupHeight);
    auto* fitColumn = new QVBoxLayout(fitBlock);
    fitColumn->setContentsMargins(0, 4, 0, 0);
    fitColumn->setSpacing(2);
    fitColumn->addWidget(t.CheckBox(DFus::IDC_FIT, "&Ajuster les paragraphes sur une seule ligne"));
    QGroupBox* fit = t.GroupBox(DFus::IDC_FIT_GROUP, "Dans chaque bloc de texte, ajuster les paragraphes");
    auto* fitGrid = new QGridLayout(fit);
    fitGrid->setContentsMargins(6, 2, 6, 2);
    fitGrid->setVerticalSpacing(2);
    fitGrid->addWidget(t.RadioButton(DFus::IDC_PROPORTIONAL, "&Proportionnellement",
                                     BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP),
                       0, 0);
    fitGrid->addWidget(t.RadioButton(DFus::IDC_INDEPENDENT, CString::FromUtf8("&Indépendamment")), 0, 1, 1, 2);
    AddNumberRow(t, fitGrid, 1, DFus::IDC_MIN_SIZE_LABEL, "&Corps minimal de la police :", DFus::IDC_MIN_SIZE,
                 DFus::IDC_SPIN_MIN_SIZE);
    fitColumn->addWidget(fit);
    fitColumn->addStretch();
    column->addWidget(fitBlock);

    column->addWidget(t.CheckBox(DFus::IDC_RECTO_VERSO, "Recto-Verso"));
    column->addSpacing(6);
    column->addLayout(t.OkCancelRow());
    t.SetLayout(column);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgFusion, CDialog)
    ON_BN_CLICKED(IDC_SEVERAL, OnSeveral)
    ON_BN_CLICKED(IDC_FIT, OnFit)
END_MESSAGE_MAP()

void CDlgFusion::GetOptions(MergeOptions& out) const
{
    out = options;
    if (!severalCopies) {
        out.skipBetween = 0;
        out.copies = 1;
        out.skipBefore = 0;
        out.order = 0;
        out.mergeRecords = 1;
    }
}

BOOL CDlgFusion::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The arrows reach what the edits accept.
    const struct {
        CSpinButtonCtrl& spin;
        int spinId, editId, low, high;
    } spins[] = {
        {m_spinBefore, IDC_SPIN_BEFORE, IDC_BEFORE, 0, kMaxCount},
        {m_spinBetween, IDC_SPIN_BETWEEN, IDC_BETWEEN, 0, kMaxCount},
        {m_spinCopies, IDC_SPIN_COPIES, IDC_COPIES, 1, kMaxCount},
        {m_spinMinSize, IDC_SPIN_MIN_SIZE, IDC_MIN_SIZE, 6, 72},
    };
    for (const auto& s : spins) {
        s.spin.SubclassDlgItem(s.spinId, this);
        s.spin.SetBuddy(GetDlgItem(s.editId));
        s.spin.SetRange32(s.low, s.high);
        s.spin.SetPos(int(GetDlgItemInt(s.editId, nullptr, FALSE)));
    }
    if (!showFitGroup) {
        for (int id : {IDC_FIT, IDC_FIT_GROUP, IDC_PROPORTIONAL, IDC_INDEPENDENT, IDC_MIN_SIZE_LABEL, IDC_MIN_SIZE,
                       IDC_SPIN_MIN_SIZE})
            if (CWnd* p = GetDlgItem(id))
                p->ShowWindow(SW_HIDE);
        if (QWidget* block = m_hWnd->findChild<QWidget*>("fitBlock"))
            block->hide();
    }
    if (CWnd* p = GetDlgItem(IDC_RECTO_VERSO))
        p->ShowWindow(offerRectoVerso ? SW_SHOW : SW_HIDE);
    m_hWnd->adjustSize();
    // Each group follows its box, as ticking it would.
    OnSeveral();
    OnFit();
    return TRUE;
}

void CDlgFusion::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_SEVERAL, severalCopies);
    DDX_Radio(pDX, IDC_ACROSS, options.order);
    DDX_Text(pDX, IDC_BEFORE, options.skipBefore);
    DDV_MinMaxInt(pDX, options.skipBefore, 0, kMaxCount);
    DDX_Text(pDX, IDC_BETWEEN, options.skipBetween);
    DDV_MinMaxInt(pDX, options.skipBetween, 0, kMaxCount);
    DDX_Text(pDX, IDC_COPIES, options.copies);
    DDV_MinMaxInt(pDX, options.copies, 1, kMaxCount);
    DDX_Check(pDX, IDC_FIT, options.fitParagraphs);
    DDX_Radio(pDX, IDC_PROPORTIONAL, options.fitIndependently);
    DDX_Text(pDX, IDC_MIN_SIZE, options.minFontSize);
    DDV_MinMaxInt(pDX, options.minFontSize, 6, 72);
    DDX_Check(pDX, IDC_RECTO_VERSO, rectoVerso);
}

void CDlgFusion::EnableControls(std::initializer_list<int> ids, BOOL bEnable)
{
    for (int id : ids)
        if (CWnd* p = GetDlgItem(id))
            p->EnableWindow(bEnable);
}

void CDlgFusion::OnSeveral()
{
    EnableControls({IDC_REPEAT_GROUP, IDC_SKIP_LABEL, IDC_ACROSS, IDC_DOWN, IDC_BEFORE_LABEL, IDC_BEFORE,
                    IDC_SPIN_BEFORE, IDC_BETWEEN_LABEL, IDC_BETWEEN, IDC_SPIN_BETWEEN, IDC_COPIES_LABEL, IDC_COPIES,
                    IDC_SPIN_COPIES},
                   IsDlgButtonChecked(IDC_SEVERAL) != 0);
}

void CDlgFusion::OnFit()
{
    EnableControls({IDC_FIT_GROUP, IDC_PROPORTIONAL, IDC_INDEPENDENT, IDC_MIN_SIZE_LABEL, IDC_MIN_SIZE,
                    IDC_SPIN_MIN_SIZE},
                   IsDlgButtonChecked(IDC_FIT) != 0);
}
