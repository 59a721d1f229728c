#include "view/dialogs/CDlgProperty.h"

#include "resources/DialogIds.h"
#include "undo/CUndoServices.h"

#include "app/CTavixApp.h"
#include "app/Utf8Text.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransformator.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/UiNumbers.h"
#include "undo/CMoveObjectTask.h"
#include "undo/CTaskStack.h"
#include "undo/CTransformObjectTask.h"

#include <QGridLayout>
#include <cmath>

namespace {

constexpr int IDC_HORZ = 189, IDC_VERT = 196, IDC_SCALE_X = 454, IDC_SCALE_Y = 456,
              IDC_POSITION_PAGE = 672, IDC_SIZE_PAGE = 671;
constexpr double kUnitsPerMm = 100000.0;

void AddPropertyField(CDialogTemplate& t, QGridLayout* grid, int row, const char* label, int id, const char* unit)
{
    grid->addWidget(t.Static(IDC_STATIC, Utf8(label)), row, 0);
    grid->addWidget(t.Edit(id), row, 1);
    grid->addWidget(t.Static(IDC_STATIC, Utf8(unit)), row, 2);
}

const bool registeredObjectProperties = CDialogTemplate::Register(IDD_OBJECT_PROPERTIES, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Taille et position"));
    QGroupBox* position = t.GroupBox(IDC_POSITION_PAGE, "Position");
    auto* pos = new QGridLayout(position);
    AddPropertyField(t, pos, 0, "&Horizontal :", IDC_HORZ, "mm");
    AddPropertyField(t, pos, 1, "&Vertical :", IDC_VERT, "mm");
    QGroupBox* size = t.GroupBox(IDC_SIZE_PAGE, "Taille");
    auto* scale = new QGridLayout(size);
    AddPropertyField(t, scale, 0, "&Horizontale :", IDC_SCALE_X, "%");
    AddPropertyField(t, scale, 1, "&Verticale :", IDC_SCALE_Y, "%");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "Valider", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    auto* column = new QVBoxLayout;
    column->addWidget(position);
    column->addWidget(size);
    column->addLayout(buttons);
    t.SetLayout(column);
});

} // namespace

BEGIN_MESSAGE_MAP(CDlgProperty, CDialog)
    ON_EN_CHANGE(IDC_HORZ, OnPositionChanged)
    ON_EN_CHANGE(IDC_VERT, OnPositionChanged)
    ON_EN_CHANGE(IDC_SCALE_X, OnScaleChanged)
    ON_EN_CHANGE(IDC_SCALE_Y, OnScaleChanged)
END_MESSAGE_MAP()

CDlgProperty::CDlgProperty(CTavixDoc* pDoc, CWnd* pParent) : CDialog(IDD_OBJECT_PROPERTIES, pParent), m_pDoc(pDoc) {}

BOOL CDlgProperty::OnInitDialog()
{
    CDialog::OnInitDialog();
    CPage* page = m_pDoc ? m_pDoc->m_pCurrentPage : nullptr;
    if (page) {
        m_start = page->GetSelectionRect();
        m_start.OffsetRect(-page->GetSheetOrigin().x, -page->GetSheetOrigin().y);
    }
    GetDlgItem(IDC_HORZ)->SetWindowText(FormatUiNumber("%.2f", m_start.left / kUnitsPerMm));
    GetDlgItem(IDC_VERT)->SetWindowText(FormatUiNumber("%.2f", m_start.top / kUnitsPerMm));
    GetDlgItem(IDC_SCALE_X)->SetWindowText("100");
    GetDlgItem(IDC_SCALE_Y)->SetWindowText("100");
    const BOOL sizePage = m_nInitialTab == kSizePage;
    GetDlgItem(IDC_POSITION_PAGE)->ShowWindow(sizePage ? SW_HIDE : SW_SHOW);
    GetDlgItem(IDC_SIZE_PAGE)->ShowWindow(sizePage ? SW_SHOW : SW_HIDE);
    m_bReady = TRUE;
    return TRUE;
}

// A field being typed may not hold a number yet: it is then left alone.
BOOL CDlgProperty::ReadField(int nID, double* value) const
{
    CString text;
    GetDlgItem(nID)->GetWindowText(text);
    const char* end = ScanUiDouble(text, value);
    return end && IsUiBlank(end) && std::isfinite(*value) && std::fabs(*value) < 1e6;
}

void CDlgProperty::TakeBackApplied()
{
    if (m_bApplied)
        m_pDoc->m_taskStack.UndoAndDiscardLast();
    m_bApplied = FALSE;
}

void CDlgProperty::OnPositionChanged()
{
    double x = 0, y = 0;
    if (!m_bReady || !ReadField(IDC_HORZ, &x) || !ReadField(IDC_VERT, &y))
        return;
    CPage* page = m_pDoc->m_pCurrentPage;
    if (!page || page->GetSelectionGroup()->GetChildCount() == 0)
        return;
    CBatchUpdate batch; // one repaint for the take-back and the new task
    TakeBackApplied();
    const int dx = int(std::lround(x * kUnitsPerMm)) - m_start.left;
    const int dy = int(std::lround(y * kUnitsPerMm)) - m_start.top;
    if (dx == 0 && dy == 0)
        return;
    m_pDoc->m_taskStack.AddTask(new CMoveObjectTask(m_pDoc, page->GetSelectionGroup(), dx, dy));
    m_bApplied = TRUE;
}

void CDlgProperty::OnScaleChanged()
{
    double sx = 0, sy = 0;
    if (!m_bReady || !ReadField(IDC_SCALE_X, &sx) || !ReadField(IDC_SCALE_Y, &sy))
        return;
    CPage* page = m_pDoc->m_pCurrentPage;
    // A scaling to nothing could not be taken back.
    if (!page || page->GetSelectionGroup()->GetChildCount() == 0 || sx < 0.1 || sy < 0.1)
        return;
    CBatchUpdate batch; // one repaint for the take-back and the new task
    TakeBackApplied();
    if (sx == 100 && sy == 100)
        return;
    const CPoint centre = page->GetSelectionRect().CenterPoint();
    TransformRequest scaling;
    scaling.value1 = sx / 100;
    scaling.value2 = sy / 100;
    scaling.centreX = centre.x;
    scaling.centreY = centre.y;
    scaling.kind = kTransformScale;
    scaling.firstColor[0] = -1; // no gradient
    m_pDoc->m_taskStack.AddTask(new CTransformObjectTask(m_pDoc, scaling));
    m_bApplied = TRUE;
}
