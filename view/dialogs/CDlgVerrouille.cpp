#include "view/dialogs/CDlgVerrouille.h"

#include "app/CTavixApp.h"
#include "document/CAppState.h"
#include "app/Utf8Text.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CDialogTemplate.h"
#include "resources/DialogIds.h"
#include "undo/CDeverrouilleTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"

#include <QScrollArea>
#include <algorithm>

namespace {

constexpr int IDC_LIST_AREA = 1886;
constexpr int kMaxRows = 2000; // ids 2090 up to the next range of the program's
constexpr COLORREF kRowWhite = 0xFFFFFF;

const bool registeredLockedObjects = CDialogTemplate::Register(IDD_LOCKED_OBJECTS, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Objets verrouillés"));
    auto* column = new QVBoxLayout;
    QLabel* preview = t.Static(CDlgVerrouille::IDC_PREVIEW, "", SS_LEFT | SS_SUNKEN);
    t.SetSizeDU(preview, 127, 68);
    column->addWidget(preview);
    // The rows are made when the dialog opens; eight show at a time.
    auto* area = new QScrollArea(t.Window());
    area->setObjectName("pavo.rows");
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFixedSize(t.DialogUnits(127, 102));
    area->setFrameShape(QFrame::NoFrame);
    column->addWidget(area);
    auto* all = new QHBoxLayout;
    all->addWidget(t.Button(CDlgVerrouille::IDC_UNLOCK_ALL, Utf8("&Déverrouiller tout")));
    all->addWidget(t.Button(CDlgVerrouille::IDC_LOCK_ALL, "&Verrouiller tout"));
    column->addLayout(all);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(t.Button(ID_HELP, "&Aide"));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    buttons->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    column->addLayout(buttons);
    t.SetLayout(column);
});

bool Listed(CDraw* pObject) { return !pObject->IsClone() && pObject->GetLockLevel() != 2; }

} // namespace

BEGIN_MESSAGE_MAP(CDlgVerrouille, CDialog)
    ON_CONTROL_RANGE(BN_CLICKED, IDC_FIRST_ROW, IDC_FIRST_ROW + kMaxRows - 1, OnRowClicked)
    ON_BN_CLICKED(IDC_LOCK_ALL, OnLockAll)
    ON_BN_CLICKED(IDC_UNLOCK_ALL, OnUnlockAll)
END_MESSAGE_MAP()

CDlgVerrouille::CDlgVerrouille(CTavixView* pView) : CDialog(IDD_LOCKED_OBJECTS, pView), m_pView(pView) {}

CDlgVerrouille::~CDlgVerrouille() = default;

BOOL CDlgVerrouille::OnInitDialog()
{
    CDialog::OnInitDialog();
    m_preview.SubclassDlgItem(IDC_PREVIEW, this);
    m_preview.m_nBackBrush = WHITE_BRUSH;
    CPage* pPage = m_pView ? m_pView->GetCurrentPage() : nullptr;
    if (pPage) {
        POSITION pos = pPage->GetFirstChildPosition(nullptr);
        while (pos && int(m_objects.size()) < kMaxRows)
            if (CDraw* pObject = pPage->GetNextChild(&pos); pObject && Listed(pObject))
                m_objects.push_back(pObject);
    }
    auto* area = m_hWnd->findChild<QScrollArea*>("pavo.rows");
    auto* rows = new QWidget;
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(6, 5, 6, 5);
    CDialogTemplate t(rows);
    for (int i = 0; i < int(m_objects.size()); ++i) {
        CString name;
        m_objects[i]->GetTypeName(name);
        QPushButton* nameButton = t.Button(IDC_FIRST_ROW + i, name);
        nameButton->setCheckable(true);
        nameButton->setFlat(true);
        QCheckBox* check = t.CheckBox(IDC_FIRST_ROW + i, "");
        grid->addWidget(nameButton, i, 0);
        grid->addWidget(check, i, 1);
        m_names.push_back(std::make_unique<CButton>());
        m_names.back()->SubclassWindow(nameButton);
        m_checks.push_back(std::make_unique<CButton>());
        m_checks.back()->SubclassWindow(check);
        m_checks.back()->SetCheck(m_objects[i]->GetLockLevel() ? BST_CHECKED : BST_UNCHECKED);
    }
    grid->setRowStretch(int(m_objects.size()), 1);
    if (area)
        area->setWidget(rows);
    if (!m_objects.empty())
        OnRowClicked(IDC_FIRST_ROW);
    return TRUE;
}

void CDlgVerrouille::OnRowClicked(UINT nID)
{
    const int row = int(nID) - IDC_FIRST_ROW;
    if (row < 0 || row >= int(m_objects.size()) || !m_preview.GetSafeHwnd())
        return;
    Preview(row);
}

// An object of no size cannot be previewed: the highlight stays.
void CDlgVerrouille::Preview(int row)
{
    CDraw* pObject = m_objects[row];
    pObject->RecalcBounds(0, 0, 1);
    CRect r;
    pObject->GetRect(&r);
    if (r.IsRectEmpty()) {
        if (row != m_nHighlighted && m_names[row])
            m_names[row]->SetCheck(BST_UNCHECKED);
        return;
    }
    CRect client;
    m_preview.GetClientRect(&client);
    const int w = std::max(1, client.Width());
    const int h = std::max(1, int(double(r.Height()) * w / r.Width() + 0.5));
    struct_LEAD_Bitmap bitmap;
    if (pObject->RenderToBitmap(&bitmap, w, h, kRowWhite))
        m_preview.SetBitmap(&bitmap);
    L_FreeBitmap(&bitmap);
    SelectRow(row);
}

void CDlgVerrouille::SelectRow(int row)
{
    if (m_nHighlighted >= 0 && m_nHighlighted != row)
        m_names[m_nHighlighted]->SetCheck(BST_UNCHECKED);
    m_nHighlighted = row;
    m_names[row]->SetCheck(BST_CHECKED);
}

void CDlgVerrouille::SetAllChecks(int state)
{
    for (auto& check : m_checks)
        check->SetCheck(state);
}

// The objects whose box differs from their lock are toggled: one undo
// step, or directly while the view is taken over (no undo there).
void CDlgVerrouille::OnOK()
{
    auto* pGroup = new CTmpGroup;
    const POINT none{0, 0};
    for (int i = 0; i < int(m_objects.size()); ++i) {
        const int locked = m_objects[i]->GetLockLevel() ? 1 : 0;
        if (m_checks[i]->GetCheck() != locked) {
            pGroup->AddOffsetsHead(&none);
            pGroup->AddChildHead(0, 0, m_objects[i]);
        }
    }
    CTavixDoc* pDoc = m_pView ? m_pView->GetTavixDocument() : nullptr;
    const bool changed = pGroup->GetFirstChildPosition(nullptr) != nullptr;
    if (pDoc && changed && !AppViewSuspended()) {
        pDoc->m_taskStack.AddTask(new CDeverrouilleTask(pDoc, pGroup));
    } else {
        if (changed && AppViewSuspended())
            for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
                CDraw* pObject = pGroup->GetNextChild(&pos);
                pObject->SetLockLevel(pObject->GetLockLevel() ? 0 : 1);
            }
        pGroup->EmptyLists();
        delete pGroup;
    }
    CDialog::OnOK();
}
