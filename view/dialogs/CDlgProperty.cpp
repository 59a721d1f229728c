/*
 * Moves or scales the selected objects while the user edits numbers on two tabbed pages.
 * CDlgProperty owns the pages and the link to the undo stack; a page first calls TakeBackApplied
 * and then AddTask, so successive edits on one page replace each other and leave a single task.
 * The flag m_bApplied records whether the stack's last task is such an edit. Position applies at
 * every change of its fields, Size when a field is left or changed by its spin. Each page has an
 * m_bReady flag that must be FALSE while code fills the fields, or filling them would itself
 * change the objects.
 */
#include "view/dialogs/CDlgProperty.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "platform/afx/Utf8Text.h"
#include "widgets/ControlMessages.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CDataExchange.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "undo/CMoveObjectTask.h"
#include "undo/CTaskStack.h"
#include "undo/CTransformObjectTask.h"
#include "undo/CUndoServices.h"
#include "view/dialogs/CDlgTransform.h"
#include "view/dialogs/FramePlacement.h"

#include <QGridLayout>
#include <cmath>

namespace {

// One labelled length or percentage with its spin and a unit beside it.
void AddSizedField(CDialogTemplate& t, QGridLayout* grid, int row, LPCTSTR label, int edit, int spin, int unit,
                   LPCTSTR unitText = "")
{
    // Label, field, spin and unit take the four columns of one row. The spin lacks UDS_SETBUDDYINT
    // because the fields hold decimals, which SetupSpin leaves to CSpinCtrlFloat. Lengths pass an
    // id for the unit, filled in when the page opens; percentages pass their text here.
    grid->addWidget(t.Static(IDC_STATIC, label), row, 0);
    QLineEdit* field = t.Edit(edit, ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(field, 40, 12);
    grid->addWidget(field, row, 1);
    grid->addWidget(t.UpDown(spin, UDS_ARROWKEYS | UDS_ALIGNRIGHT), row, 2);
    grid->addWidget(t.Static(unit, unitText), row, 3);
}

QWidget* ReferencePointGroup(CDialogTemplate& t, LPCTSTR title)
{
    auto* group = t.GroupBox(IDC_STATIC, title);
    auto* inner = new QHBoxLayout(group);
    // Both pages build their control under this id, so CDlgSize has to look it up under the same
    // number.
    CWndWidget* point = t.Custom(CDlgPosition::IDC_REFPOINT, "WndRefPt", "");
    point->setFixedSize(t.DialogUnits(40, 32));
    inner->addWidget(point);
    return group;
}

const bool registeredProperty = CDialogTemplate::Register(IDD_OBJECT_PROPERTIES, [](CDialogTemplate& t) {
    t.SetCaption(Utf8("Taille et position"));
    auto* column = new QVBoxLayout;
    column->addWidget(t.TabControl(CDlgProperty::IDC_TAB));
    // An empty placeholder: the pages are separate child dialogs laid over it, and the stretch of
    // 1 gives it the spare height.
    QLabel* frame = t.Static(CDlgProperty::IDC_PAGE_FRAME, "");
    frame->setMinimumSize(t.DialogUnits(190, 110));
    column->addWidget(frame, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDOK, "Valider", BS_DEFPUSHBUTTON | WS_TABSTOP));
    buttons->addWidget(t.Button(IDCANCEL, "Annuler"));
    column->addLayout(buttons);
    t.SetLayout(column);
});

const bool registeredPosition = CDialogTemplate::Register(IDD_POSITION_PAGE, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* row = new QHBoxLayout;
    auto* fields = new QGridLayout;
    AddSizedField(t, fields, 0, "&Horizontal :", CDlgPosition::IDC_HORZ, CDlgPosition::IDC_SPIN_HORZ,
                  CDlgPosition::IDC_UNIT_H);
    AddSizedField(t, fields, 1, "&Vertical :", CDlgPosition::IDC_VERT, CDlgPosition::IDC_SPIN_VERT,
                  CDlgPosition::IDC_UNIT_V);
    auto* basis = t.GroupBox(IDC_STATIC, "Origine");
    auto* radios = new QVBoxLayout(basis);
    // DDX_Radio turns this order into m_nBasis: 0 for the page, 1 for the part.
    radios->addWidget(t.RadioButton(CDlgPosition::IDC_BASIS_PAGE, "&Page", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    radios->addWidget(t.RadioButton(CDlgPosition::IDC_BASIS_PART, Utf8("&Élement")));
    fields->addWidget(basis, 2, 0, 1, 4);
    row->addLayout(fields);
    row->addWidget(ReferencePointGroup(t, Utf8("Point de référence")), 0, Qt::AlignTop);
    t.SetLayout(row);
});

const bool registeredSize = CDialogTemplate::Register(IDD_SIZE_PAGE, [](CDialogTemplate& t) {
    t.SetStyle(WS_CHILD);
    auto* row = new QHBoxLayout;
    auto* fields = new QGridLayout;
    AddSizedField(t, fields, 0, "&Largeur :", CDlgSize::IDC_WIDTH, CDlgSize::IDC_SPIN_WIDTH, CDlgSize::IDC_UNIT_W);
    AddSizedField(t, fields, 1, "&Hauteur :", CDlgSize::IDC_HEIGHT, CDlgSize::IDC_SPIN_HEIGHT, CDlgSize::IDC_UNIT_H);
    AddSizedField(t, fields, 2, "Echelle h&orizontale :", CDlgSize::IDC_SCALE_X, CDlgSize::IDC_SPIN_SCALE_X,
                  IDC_STATIC, "%");
    AddSizedField(t, fields, 3, "Echelle v&erticale :", CDlgSize::IDC_SCALE_Y, CDlgSize::IDC_SPIN_SCALE_Y, IDC_STATIC,
                  "%");
    fields->addWidget(t.CheckBox(CDlgSize::IDC_KEEP_PROPORTIONS, "&Garder les proportions"), 4, 0, 1, 4);
    row->addLayout(fields);
    row->addWidget(ReferencePointGroup(t, "&Point fixe"), 0, Qt::AlignTop);
    t.SetLayout(row);
});

} // namespace

// Document units from a number shown in the unit, halves away from zero.
LONG ToDocument(double value, double factor)
{
    // The inverse of units / 1000 * factor, as used to show a value. With a factor of 0.5, 2.5
    // becomes 5000 units and 5000 units show as 2.5.
    const double units = value * 1000.0 / factor;
    // Converting a double beyond the integer range is undefined, so very large input is held at
    // the limits first.
    return LONG(std::clamp(std::round(units), double(-INT_MAX), double(INT_MAX)));
}

void SetupSpin(CEditFloat& field, CSpinCtrlFloat& spin, CWnd* page, int fieldId, int spinId, double min, double max,
               double step)
{
    // The field is attached before it becomes the spin's buddy. min, max and step are in the
    // field's own unit, so -500 to 500 means a different length for each unit.
    field.SubclassDlgItem(fieldId, page);
    field.m_nDecimals = 2;
    spin.SubclassDlgItem(spinId, page);
    spin.SetBuddy(&field);
    spin.SetRange(min, max);
    spin.SetStep(step);
}

// --- The dialog ----------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgProperty, CDialog)

BEGIN_MESSAGE_MAP(CDlgProperty, CDialog)
    ON_NOTIFY(TCN_SELCHANGE, CDlgProperty::IDC_TAB, OnTabChanged)
    ON_WM_SIZE()
END_MESSAGE_MAP()

CDlgProperty::CDlgProperty(CTavixDoc* pDoc, CWnd* pParent) : CDialog(IDD_OBJECT_PROPERTIES, pParent), m_pDoc(pDoc) {}

CDlgProperty::~CDlgProperty()
{
    // The pages are made with new in OnInitDialog and belong to the dialog.
    delete m_pPosition;
    delete m_pSize;
}

CPage* CDlgProperty::Page() const { return m_pDoc ? m_pDoc->m_pCurrentPage : nullptr; }

CRect CDlgProperty::SelectionRect() const
{
    CPage* page = Page();
    return page ? page->GetSelectionRect() : CRect();
}

// The pages show real figures for one object; with none or several they start from neutral ones.
bool CDlgProperty::HasSingleSelection() const
{
    CPage* page = Page();
    return page && page->GetSelectionGroup()->GetChildCount() == 1;
}

CSize CDlgProperty::PointOffset(const CRect& rc, int point)
{
    // Distance of a reference point from the top left corner. For a rectangle at 100,50 and a
    // point at 300,50 it is 200,0. Adding it turns a corner position into that of the point,
    // subtracting it does the reverse.
    const CPoint at = CDlgTransform::CentreFromReference(rc, point);
    return CSize(at.x - rc.left, at.y - rc.top);
}

void CDlgProperty::TakeBackApplied()
{
    // Undoes whatever task is last on the stack, so m_bApplied may be TRUE just while that task is
    // the dialog's own. Clearing the flag keeps a second call from undoing something older.
    if (m_bApplied && m_pDoc)
        m_pDoc->m_taskStack.UndoAndDiscardLast();
    m_bApplied = FALSE;
}

void CDlgProperty::AddTask(CTask* pTask)
{
    // Needs a document; the pages make sure of that by checking Page() first, which is null
    // without one.
    m_pDoc->m_taskStack.AddTask(pTask);
    m_bApplied = TRUE;
}

BOOL CDlgProperty::OnInitDialog()
{
    CDialog::OnInitDialog();
    // Read before the pages are created, because they show their values in this unit as soon as
    // they open.
    if (CViewServices* app = ViewServices()) {
        m_dFactor = app->UnitTable().GetCurrentFactor();
        m_strUnit = app->UnitTable().GetCurrentUnitName();
    }
    m_tab.SubclassDlgItem(IDC_TAB, this);
    CString position, size;
    position.LoadString(IDS_TAB_POSITION);
    size.LoadString(IDS_TAB_SIZE);
    m_tab.InsertItem(kPositionPage, position);
    m_tab.InsertItem(kSizePage, size);
    // A start tab other than kSizePage falls back to the position page.
    m_tab.SetCurSel(m_nInitialTab == kSizePage ? kSizePage : kPositionPage);
    m_pPosition = new CDlgPosition(this);
    m_pSize = new CDlgSize(this);
    m_pPosition->Create(IDD_POSITION_PAGE, this);
    m_pSize->Create(IDD_SIZE_PAGE, this);
    // Both pages must exist by now, as both are passed along to the frame.
    ReserveFrame(*this, IDC_PAGE_FRAME, {m_pPosition, m_pSize});
    ShowPage(m_tab.GetCurSel());
    return TRUE;
}

void CDlgProperty::ShowPage(int tab)
{
    CDialog* show = tab == kSizePage ? static_cast<CDialog*>(m_pSize) : m_pPosition;
    ShowPageOverFrame(*this, IDC_PAGE_FRAME, show, {m_pPosition, m_pSize});
    // F1 asks for the topic of the page shown.
    m_nIDHelp = tab == kSizePage ? IDD_SIZE_PAGE : IDD_POSITION_PAGE;
}

void CDlgProperty::OnSize(UINT nType, int cx, int cy)
{
    CDialog::OnSize(nType, cx, cy);
    // A size message can arrive before OnInitDialog has attached the tab control, when there is no
    // page to place.
    if (m_tab.m_hWnd)
        ShowPage(m_tab.GetCurSel());
}

// The flag is cleared without an undo, so the first change on the next page adds a second task
// instead of replacing this one.
void CDlgProperty::OnTabChanged(NMHDR*, LRESULT* pResult)
{
    // The page left behind keeps its change, even if the dialog is cancelled.
    m_bApplied = FALSE;
    ShowPage(m_tab.GetCurSel());
    *pResult = 0;
}

// "Valider" with a number typed and not yet left applies it first.
void CDlgProperty::OnOK()
{
    // The position page has nothing pending, since it applies each change of its text.
    if (m_pSize && m_tab.GetCurSel() == kSizePage)
        m_pSize->ApplyPendingFields();
    CDialog::OnOK();
}

// --- Position ------------------------------------------------------------

void CDlgPosition::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
// Enter or Escape within a page would otherwise end that child dialog and leave the outer one
// open. The handlers of both pages pass the command on to the owner.
void CDlgPosition::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }
void CDlgSize::OnOK() { ForwardToDialog(m_pOwner, IDOK); }
void CDlgSize::OnCancel() { ForwardToDialog(m_pOwner, IDCANCEL); }

IMPLEMENT_DYNAMIC(CDlgPosition, CDialog)

BEGIN_MESSAGE_MAP(CDlgPosition, CDialog)
    ON_EN_CHANGE(CDlgPosition::IDC_HORZ, OnPositionChanged)
    ON_EN_CHANGE(CDlgPosition::IDC_VERT, OnPositionChanged)
    ON_BN_CLICKED(CDlgPosition::IDC_BASIS_PAGE, ConvertShownPosition)
    ON_BN_CLICKED(CDlgPosition::IDC_BASIS_PART, ConvertShownPosition)
    ON_MESSAGE(WM_CONTROLCHANGED, OnReferencePoint)
END_MESSAGE_MAP()

CDlgPosition::CDlgPosition(CDlgProperty* pOwner) : CDialog(IDD_POSITION_PAGE, pOwner), m_pOwner(pOwner) {}

void CDlgPosition::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Radio(pDX, IDC_BASIS_PAGE, m_nBasis);
}

CPoint CDlgPosition::Origin(int basis) const
{
    CPage* page = m_pOwner->Page();
    if (!page)
        return CPoint();
    // The sheet's origin is the default; for basis 1 GetPartOrigin gets it by reference to put in
    // the part's. Without a page the origin is 0,0.
    CPoint origin = page->GetSheetOrigin();
    if (basis == 1)
        page->GetPartOrigin(origin);
    return origin;
}

void CDlgPosition::ShowPosition(CPoint p)
{
    const double f = m_pOwner->UnitFactor();
    // Keeps the two fields from moving the selection while they are filled. The flag ends up TRUE
    // whatever it was before, unlike in CDlgSize::Show.
    m_bReady = FALSE;
    m_editHorz.SetValue(p.x / 1000.0 * f);
    m_editVert.SetValue(p.y / 1000.0 * f);
    m_bReady = TRUE;
}

BOOL CDlgPosition::OnInitDialog()
{
    m_bReady = FALSE;
    CPage* page = m_pOwner->Page();
    int columns = 0, rows = 0;
    const bool split = page && page->GetPartCount(columns, rows) > 1;
    const bool showsPart = page && page->GetPartIndex() != 0;
    // Has to be set before CDialog::OnInitDialog, which passes it to the radio buttons. A page
    // showing one part of a split sheet is fixed to that part, an unsplit one to the sheet; the
    // user can choose just when a split sheet is shown whole.
    m_nBasis = split && showsPart ? 1 : 0;
    CDialog::OnInitDialog();
    for (int id : {IDC_BASIS_PAGE, IDC_BASIS_PART})
        GetDlgItem(id)->EnableWindow(split && !showsPart);
    SetupSpin(m_editVert, m_spinVert, this, IDC_VERT, IDC_SPIN_VERT, -500, 500, 0.1);
    SetupSpin(m_editHorz, m_spinHorz, this, IDC_HORZ, IDC_SPIN_HORZ, -500, 500, 0.1);
    // The page starts at point 0 and shows TopLeft without PointOffset, so point 0 has to be the
    // top left corner.
    m_refPoint.m_nSelected = m_nPrevPoint = 0;
    m_refPoint.SubclassDlgItem(IDC_REFPOINT, this);
    CPoint shown;
    if (m_pOwner->HasSingleSelection())
        shown = CPoint(m_pOwner->SelectionRect().TopLeft() - Origin(m_nBasis));
    ShowPosition(shown);
    SetDlgItemText(IDC_UNIT_H, m_pOwner->UnitName());
    SetDlgItemText(IDC_UNIT_V, m_pOwner->UnitName());
    m_bReady = TRUE;
    return TRUE;
}

// Every keystroke moves the selection, from where it stood.
void CDlgPosition::OnPositionChanged()
{
    CPage* page = m_pOwner->Page();
    if (!m_bReady || !page || page->GetSelectionGroup()->GetChildCount() == 0)
        return;
    {
        CBatchUpdate batch;
        // Must come before the rectangle is read, so that the offset is the whole move from the
        // original place. With an object at 10000 and a factor of 1, typing 12 moves it by 2000;
        // going on to 12.5 undoes that and moves it by 2500.
        m_pOwner->TakeBackApplied();
    }
    const CRect rc = m_pOwner->SelectionRect();
    const double f = m_pOwner->UnitFactor();
    // The typed position belongs to the reference point and counts from the chosen origin. Adding
    // the origin and subtracting the point's offset gives the top left corner wanted.
    const CPoint wanted = CPoint(ToDocument(m_editHorz.GetValue(), f), ToDocument(m_editVert.GetValue(), f)) +
                          Origin(m_nBasis) - CDlgProperty::PointOffset(rc, m_refPoint.m_nSelected);
    const CSize offset = wanted - rc.TopLeft();
    // Typing the original position again ends here: the earlier move is already taken back and no
    // empty task is added.
    if (offset == CSize(0, 0))
        return;
    m_pOwner->AddTask(new CMoveObjectTask(m_pOwner->Document(), page->GetSelectionGroup(), offset.cx, offset.cy));
}

// A new reference point or basis describes the same place anew; nothing moves.
void CDlgPosition::ConvertShownPosition()
{
    // Saved first, because UpdateData overwrites m_nBasis with the new choice.
    const int oldBasis = m_nBasis;
    UpdateData(TRUE);
    const int point = m_refPoint.m_nSelected;
    if (point == m_nPrevPoint && m_nBasis == oldBasis)
        return;
    const double f = m_pOwner->UnitFactor();
    CPoint p(ToDocument(m_editHorz.GetValue(), f), ToDocument(m_editVert.GetValue(), f));
    if (point != m_nPrevPoint) {
        const CRect rc = m_pOwner->SelectionRect();
        // For an object 4000 wide, going from a left point to a right one adds 4000 to x.
        p += CDlgProperty::PointOffset(rc, point) - CDlgProperty::PointOffset(rc, m_nPrevPoint);
    }
    if (m_nBasis != oldBasis) {
        const CSize d = Origin(1) - Origin(0);
        // With the part's origin 21000 to the right of the sheet's, 3000 within the part becomes
        // 24000 on the page, and the same amount is taken off the other way.
        p += m_nBasis == 0 ? d : CSize(-d.cx, -d.cy);
    }
    // Whole hundredths of a millimetre, as the fields show them.
    ShowPosition(CPoint(p.x / 1000 * 1000, p.y / 1000 * 1000));
    UpdateData(FALSE);
    m_nPrevPoint = point;
}

LRESULT CDlgPosition::OnReferencePoint(WPARAM, LPARAM)
{
    ConvertShownPosition();
    return 1;
}

// --- Size ----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgSize, CDialog)

BEGIN_MESSAGE_MAP(CDlgSize, CDialog)
    ON_EN_KILLFOCUS(CDlgSize::IDC_WIDTH, OnWidthChanged)
    ON_EN_KILLFOCUS(CDlgSize::IDC_HEIGHT, OnHeightChanged)
    ON_EN_KILLFOCUS(CDlgSize::IDC_SCALE_X, OnScaleXChanged)
    ON_EN_KILLFOCUS(CDlgSize::IDC_SCALE_Y, OnScaleYChanged)
    ON_EN_CHANGE(CDlgSize::IDC_WIDTH, OnWidthEdited)
    ON_EN_CHANGE(CDlgSize::IDC_HEIGHT, OnHeightEdited)
    ON_EN_CHANGE(CDlgSize::IDC_SCALE_X, OnScaleXEdited)
    ON_EN_CHANGE(CDlgSize::IDC_SCALE_Y, OnScaleYEdited)
    ON_BN_CLICKED(CDlgSize::IDC_KEEP_PROPORTIONS, OnKeepProportions)
    ON_MESSAGE(WM_CONTROLCHANGED, OnFixedPointChanged)
END_MESSAGE_MAP()

CDlgSize::CDlgSize(CDlgProperty* pOwner) : CDialog(IDD_SIZE_PAGE, pOwner), m_pOwner(pOwner) {}

void CDlgSize::DoDataExchange(CDataExchange* pDX)
{
    CDialog::DoDataExchange(pDX);
    DDX_Check(pDX, IDC_KEEP_PROPORTIONS, m_bKeepProportions);
}

void CDlgSize::Show(CEditFloat& field, double value)
{
    // The earlier state is restored rather than set to TRUE, so handlers that have switched the
    // flag off can fill several fields in a row.
    const BOOL ready = m_bReady;
    m_bReady = FALSE;
    field.SetValue(value);
    m_bReady = ready;
}

bool CDlgSize::IsBeingTyped(const CEditFloat& field) const
{
    // Tells a keystroke from a spin step: the field being typed in has the focus, and its change
    // waits until it is left.
    CWnd* focus = CWnd::GetFocus();
    return focus && focus->m_hWnd == field.m_hWnd;
}

BOOL CDlgSize::OnInitDialog()
{
    m_bReady = FALSE;
    CDialog::OnInitDialog();
    SetupSpin(m_editWidth, m_spinWidth, this, IDC_WIDTH, IDC_SPIN_WIDTH, 0.1, 500, 0.1);
    SetupSpin(m_editHeight, m_spinHeight, this, IDC_HEIGHT, IDC_SPIN_HEIGHT, 0.1, 500, 0.1);
    SetupSpin(m_editScaleX, m_spinScaleX, this, IDC_SCALE_X, IDC_SPIN_SCALE_X, 0.1, 1000, 0.1);
    SetupSpin(m_editScaleY, m_spinScaleY, this, IDC_SCALE_Y, IDC_SPIN_SCALE_Y, 0.1, 1000, 0.1);
    m_editScaleX.SetValue(100);
    m_editScaleY.SetValue(100);
    const double f = m_pOwner->UnitFactor();
    if (m_pOwner->HasSingleSelection()) {
        const CRect rc = m_pOwner->SelectionRect();
        m_dInitialWidth = m_dLastWidth = rc.Width() / 1000.0 * f;
        m_dInitialHeight = m_dLastHeight = rc.Height() / 1000.0 * f;
        // A flat object still has a size to scale from.
        if (m_dInitialWidth == 0)
            m_dInitialWidth = 0.01;
        // Both sides are divisors later, for the scales and for m_dAspect, so zero can't be kept.
        if (m_dInitialHeight == 0)
            m_dInitialHeight = 0.01;
        m_dAspect = m_dInitialWidth / m_dInitialHeight;
        m_editWidth.SetValue(m_dInitialWidth);
        m_editHeight.SetValue(m_dInitialHeight);
    } else {
        m_editWidth.SetValue(0.1);
        m_editHeight.SetValue(0.1);
    }
    m_dLastScaleX = m_dLastScaleY = 1.0;
    SetDlgItemText(IDC_UNIT_W, m_pOwner->UnitName());
    SetDlgItemText(IDC_UNIT_H, m_pOwner->UnitName());
    m_nFixedPoint = 4;
    // Set before the control is attached, so that it opens with the same point ApplyScale will
    // use.
    m_refPoint.m_nSelected = m_nFixedPoint;
    m_refPoint.SubclassDlgItem(IDC_REFPOINT, this);
    m_bReady = TRUE;
    return TRUE;
}

// Turns the two percentages into one scaling task; the width and height fields aren't read, so
// callers have to fill in the scales first. At 100 by 100 the function stops after the take-back,
// which removes an earlier scaling.
void CDlgSize::ApplyScale()
{
    UpdateData(FALSE);
    CPage* page = m_pOwner->Page();
    if (!page || page->GetSelectionGroup()->GetChildCount() == 0)
        return;
    const double sx = m_editScaleX.GetValue() / 100, sy = m_editScaleY.GetValue() / 100;
    CBatchUpdate batch; // one repaint for the take-back and the new task
    // Brings back the initial size, which the percentages refer to: 150 after 120 gives 150 % of
    // it, not 180 %.
    m_pOwner->TakeBackApplied();
    // A scaling to nothing (or past it) could not be taken back.
    if (!(sx >= 0.001 && sy >= 0.001) || (sx == 1.0 && sy == 1.0))
        return;
    // The transformation takes its centre in the selection group's frame.
    CRect frame;
    // Measured after the take-back, so the centre belongs to the unscaled objects.
    page->GetSelectionGroup()->GetRect(&frame);
    const CPoint centre = CDlgTransform::CentreFromReference(frame, m_nFixedPoint);
    TransformRequest scaling;
    scaling.kind = kTransformScale;
    scaling.value1 = sx;
    scaling.value2 = sy;
    scaling.centreX = centre.x;
    scaling.centreY = centre.y;
    scaling.firstColor[0] = -1; // no gradient
    m_pOwner->AddTask(new CTransformObjectTask(m_pOwner->Document(), scaling));
}

// Reached by leaving the field, by a spin step and from ApplyPendingFields. With an initial size
// of 8 by 4, a width of 10 gives a scale of 125 and, with proportions kept, a height of 5 and 125
// there too. The initial sizes stay fixed, so results don't build on one another.
void CDlgSize::OnWidthChanged()
{
    if (!m_bReady)
        return;
    // Off for the whole handler, so that changes to the other fields don't run their handlers in
    // turn.
    m_bReady = FALSE;
    UpdateData(TRUE);
    const double width = m_editWidth.GetValue();
    // Leaving a field without changing it adds no task.
    if (width != m_dLastWidth) {
        m_dLastWidth = width;
        const double scale = width / m_dInitialWidth * 100;
        Show(m_editScaleX, scale);
        if (m_bKeepProportions) {
            Show(m_editHeight, width / m_dAspect);
            Show(m_editScaleY, scale);
        }
        ApplyScale();
    }
    m_bReady = TRUE;
}

void CDlgSize::OnHeightChanged()
{
    if (!m_bReady)
        return;
    m_bReady = FALSE;
    UpdateData(TRUE);
    const double height = m_editHeight.GetValue();
    if (height != m_dLastHeight) {
        m_dLastHeight = height;
        const double scale = height / m_dInitialHeight * 100;
        Show(m_editScaleY, scale);
        if (m_bKeepProportions) {
            // m_dAspect is width over height, so here it multiplies: at 2, a height of 5 gives a
            // width of 10.
            Show(m_editWidth, m_dAspect * height);
            Show(m_editScaleX, scale);
        }
        ApplyScale();
    }
    m_bReady = TRUE;
}

void CDlgSize::OnScaleXChanged()
{
    if (!m_bReady)
        return;
    m_bReady = FALSE;
    UpdateData(TRUE);
    // Kept as a factor, like m_dLastScaleX, while the field shows a percentage: 125 is stored as
    // 1.25 and turns a width of 8 into 10.
    const double scale = m_editScaleX.GetValue() / 100;
    if (scale != m_dLastScaleX) {
        m_dLastScaleX = scale;
        Show(m_editWidth, scale * m_dInitialWidth);
        if (m_bKeepProportions) {
            Show(m_editScaleY, scale * 100);
            Show(m_editHeight, m_dInitialHeight * scale);
        }
        ApplyScale();
    }
    m_bReady = TRUE;
}

void CDlgSize::OnScaleYChanged()
{
    if (!m_bReady)
        return;
    m_bReady = FALSE;
    UpdateData(TRUE);
    const double scale = m_editScaleY.GetValue() / 100;
    if (scale != m_dLastScaleY) {
        m_dLastScaleY = scale;
        // Worked out from the initial height, not from the height shown, which may already be
        // scaled.
        Show(m_editHeight, scale * m_dInitialHeight);
        if (m_bKeepProportions) {
            Show(m_editScaleX, scale * 100);
            Show(m_editWidth, m_dInitialWidth * scale);
        }
        ApplyScale();
    }
    m_bReady = TRUE;
}

// A spin step (or a value set from outside) changes the text of a field
// that is not being typed in: it applies at once, as leaving the field does.
void CDlgSize::OnWidthEdited()
{
    if (!IsBeingTyped(m_editWidth))
        OnWidthChanged();
}

void CDlgSize::OnHeightEdited()
{
    if (!IsBeingTyped(m_editHeight))
        OnHeightChanged();
}

void CDlgSize::OnScaleXEdited()
{
    if (!IsBeingTyped(m_editScaleX))
        OnScaleXChanged();
}

void CDlgSize::OnScaleYEdited()
{
    if (!IsBeingTyped(m_editScaleY))
        OnScaleYChanged();
}

void CDlgSize::ApplyPendingFields()
{
    // Enter doesn't take the focus from the field, so its change is still waiting. Fields equal to
    // their last value drop out in their handlers.
    OnWidthChanged();
    OnHeightChanged();
    OnScaleXChanged();
    OnScaleYChanged();
}

void CDlgSize::OnKeepProportions()
{
    UpdateData(TRUE);
    // Equal scales are already in proportion, and unticking the box leaves the sizes as they are.
    if (!m_bKeepProportions || m_editScaleX.GetValue() == m_editScaleY.GetValue())
        return;
    m_bReady = FALSE;
    // A width still at its initial value means the height was the one changed, so the width
    // follows. From 8 by 4 with the height at 6 and 150 %, it becomes 12 and 150 %. Otherwise the
    // height follows the width.
    if (m_editWidth.GetValue() == m_dInitialWidth) {
        Show(m_editWidth, m_dAspect * m_editHeight.GetValue());
        Show(m_editScaleX, m_editScaleY.GetValue());
    } else {
        Show(m_editHeight, m_editWidth.GetValue() / m_dAspect);
        Show(m_editScaleY, m_editScaleX.GetValue());
    }
    // The last values have to match what the fields now show, or leaving one of them would apply
    // the scaling again.
    m_dLastWidth = m_editWidth.GetValue();
    m_dLastHeight = m_editHeight.GetValue();
    m_dLastScaleX = m_editScaleX.GetValue() / 100;
    m_dLastScaleY = m_editScaleY.GetValue() / 100;
    ApplyScale();
    m_bReady = TRUE;
}

LRESULT CDlgSize::OnFixedPointChanged(WPARAM, LPARAM)
{
    UpdateData(TRUE);
    if (m_refPoint.m_nSelected != m_nFixedPoint) {
        // Kept even when no scaling is in force, as the next one takes its centre from it.
        m_nFixedPoint = m_refPoint.m_nSelected;
        // The last scaling is made again about the new point.
        if (m_pOwner->m_bApplied)
            ApplyScale();
    }
    return 1;
}
