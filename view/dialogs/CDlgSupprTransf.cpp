/*
 * Shows the transformation records of one drawing object as lines of a list and removes the ones
 * the user picks. The list, the object's records and m_moves run in parallel: FillList builds them
 * in one order and RemoveLine shortens all three at the same index. The check boxes only change
 * which lines are selected; OnRemove does the work, calling RemoveLine per selected line, then
 * rebuilding the geometry and carrying the object's clones along. Positions are read before and
 * after the removals, so the order of steps in OnRemove matters.
 */
#include "view/dialogs/CDlgSupprTransf.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "view/ContentLocator.h"
#include "platform/afx/Utf8Text.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CSettings.h"
#include "drawing/CTransfItem.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CListBox.h"
#include "platform/win/UiNumbers.h"
#include "resources/DialogIds.h"
#include "resources/StringIds.h"
#include "undo/CKeptGradientPoints.h"
#include "view/CTavixView.h"

#include <numbers>

IMPLEMENT_DYNAMIC(CDlgSupprTransf, COwnDialog)

namespace {

constexpr int IDC_ROTATIONS = 345, IDC_SLANTS_H = 346, IDC_SLANTS_V = 352, IDC_SCALINGS = 347,
              IDC_REFLECTIONS = 348, IDC_ALL = 349, IDC_REMOVE_PICKED = 350, IDC_LIST = 351;
// The category boxes without the "all" box, which OnAll and DisableButtons handle on its own.
constexpr int kCategoryBoxes[] = {IDC_ROTATIONS, IDC_SLANTS_H, IDC_SLANTS_V, IDC_SCALINGS, IDC_REFLECTIONS};

// Initializing this constant is what registers the template, during static initialization and so
// before a dialog can be opened in normal running.
const bool registeredRemoveTransforms = CDialogTemplate::Register(IDD_REMOVE_TRANSFORMS, [](CDialogTemplate& t) {
    t.SetCaption("Transformations");
    auto* row = new QHBoxLayout;
    auto* categories = t.GroupBox(IDC_STATIC, Utf8("Catégories"));
    auto* boxes = new QVBoxLayout(categories);
    boxes->addWidget(t.CheckBox(IDC_ROTATIONS, "&Rotations"));
    boxes->addWidget(t.CheckBox(IDC_SLANTS_H, "Inclinaison &horiz."));
    boxes->addWidget(t.CheckBox(IDC_SLANTS_V, "Inclinaison &vert."));
    boxes->addWidget(t.CheckBox(IDC_SCALINGS, Utf8("Mise à l’&échelle")));
    boxes->addWidget(t.CheckBox(IDC_REFLECTIONS, Utf8("Réfle&xion")));
    boxes->addWidget(t.CheckBox(IDC_ALL, "&Toutes"));
    row->addWidget(categories);
    auto* listGroup = t.GroupBox(IDC_STATIC, "Liste des transformations");
    auto* inner = new QVBoxLayout(listGroup);
    // Multiple selection is required: OnRemove relies on GetSelCount and on a selection state per
    // line, and SetSel works on such lists.
    QListWidget* list = t.ListBox(IDC_LIST, LBS_NOTIFY | LBS_MULTIPLESEL | WS_BORDER | WS_TABSTOP);
    t.SetSizeDU(list, 140, 90);
    inner->addWidget(list);
    row->addWidget(listGroup);
    auto* column = new QVBoxLayout;
    column->addLayout(row);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(t.Button(IDC_REMOVE_PICKED, "&Supprimer"));
    buttons->addWidget(t.Button(IDCANCEL, "&Fermer"));
    column->addLayout(buttons);
    t.SetLayout(column);
});

double Degrees(double radians) { return radians * 180.0 / std::numbers::pi; }

// Rotations and reflections show the turn as the user typed it.
double ShownTurn(double a)
{
    // The sign is reversed and turns below -180 are folded up: a stored 3π/2 gives -270 and shows
    // as 90, while π/2 shows as -90.
    const double d = -Degrees(a);
    return d < -180.0 ? d + 360.0 : d;
}

CListBox* List(const CWnd* dialog) { return static_cast<CListBox*>(dialog->GetDlgItem(IDC_LIST)); }

CButton* Box(const CWnd* dialog, int id) { return static_cast<CButton*>(dialog->GetDlgItem(id)); }

// The object's own gradient point taken through its records, oldest first,
// as each transformation took it.
CPoint ThroughRecords(CDraw* object, CPoint point)
{
    POSITION pos = nullptr;
    for (object->GetLastTransformPosition(pos); pos;) {
        const CTransfItem* item = object->GetPrevTransform(pos);
        if (item->m_kind != kTransformDeform)
            CTransformator(OperationOf(*item)).TransformPoints(&point, 1, item->m_bAboutCenter);
    }
    return point;
}

// Counts by walking the records. RemoveLine compares two counts to learn whether a removal took
// effect.
INT_PTR CountTransforms(CDraw* object)
{
    INT_PTR count = 0;
    POSITION pos = nullptr;
    for (object->GetFirstTransformPosition(pos); pos; ++count)
        object->GetNextTransform(pos);
    return count;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgSupprTransf, COwnDialog)
    ON_BN_CLICKED(IDC_ROTATIONS, OnRotations)
    ON_BN_CLICKED(IDC_SLANTS_H, OnSlantsH)
    ON_BN_CLICKED(IDC_SLANTS_V, OnSlantsV)
    ON_BN_CLICKED(IDC_SCALINGS, OnScalings)
    ON_BN_CLICKED(IDC_REFLECTIONS, OnReflections)
    ON_BN_CLICKED(IDC_ALL, OnAll)
    ON_BN_CLICKED(IDC_REMOVE_PICKED, OnRemove)
END_MESSAGE_MAP()

CDlgSupprTransf::CDlgSupprTransf(CWnd* pParent) : COwnDialog(263, pParent) {}

// SelectCategory later searches this text for the category's name, so the format strings and the
// category names must keep matching. An unlisted kind still gets a line, which keeps line numbers
// equal to record indexes.
CString CDlgSupprTransf::FormatLine(int kind, double a, double b, double f, const CString& unit)
{
    CString format;
    switch (kind) {
    case 1: format.LoadString(IDS_LIST_ROTATION); return FormatUiNumber(format, ShownTurn(a));
    case 2: format.LoadString(IDS_LIST_SLANT_H); return FormatUiNumber(format, Degrees(a));
    case 3: format.LoadString(IDS_LIST_SLANT_V); return FormatUiNumber(format, Degrees(a));
    case 6:
    case 9: format.LoadString(IDS_LIST_SCALING); return FormatUiNumbers(format, {a * 100.0, b * 100.0});
    case 7: format.LoadString(IDS_LIST_REFLECTION); return FormatUiNumber(format, ShownTurn(a));
    case 8: {
        CString pattern, withUnits;
        pattern.LoadString(IDS_LIST_TRANSLATION);
        // The unit names go in first; the numbers then take the user's notation.
        pattern.Replace("%-5.1f", "%%-5.1f");
        // Format consumes the %s unit names and turns each doubled percent back into a single one,
        // leaving number fields for the next call. With a factor of 0.01, a value of 1000000 shows
        // as 10.0.
        withUnits.Format(pattern, (LPCTSTR)unit, (LPCTSTR)unit);
        return FormatUiNumbers(withUnits, {a / 1000.0 * f, b / 1000.0 * f});
    }
    case 10: format.LoadString(IDS_LIST_TEXT_DEFORMATION); return format;
    default: format.Format("Transformation %d", kind); return format;
    }
}

BOOL CDlgSupprTransf::OnInitDialog()
{
    COwnDialog::OnInitDialog();
    FillList();
    // No moves means no object or no records, so there is nothing to select or remove.
    if (m_moves.empty())
        DisableButtons();
    return TRUE;
}

void CDlgSupprTransf::FillList()
{
    CListBox* list = List(this);
    if (!list || !m_pObject)
        return;
    list->ResetContent();
    m_moves.clear();
    CViewServices* app = ViewServices();
    // Without view services the lines fall back to millimetres and the matching factor.
    const double f = app ? app->UnitTable().GetCurrentFactor() : 0.01;
    const CString unit = app ? app->UnitTable().GetCurrentUnitName() : CString("mm");
    POSITION pos;
    m_pObject->GetFirstTransformPosition(pos);
    while (pos) {
        const CTransfItem* item = m_pObject->GetNextTransform(pos);
        list->AddString(FormatLine(item->m_kind, item->m_a, item->m_b, f, unit));
        // What the record's operation did to the selection's origin, the
        // move of the object's offset to take back (a deformation: none).
        POINT moved{0, 0};
        if (item->m_kind != kTransformDeform)
            CTransformator(OperationOf(*item)).TransformPoints(&moved, 1, TRUE);
        // Pushed for every record, with (0, 0) for a deformation, so that m_moves[i] belongs to
        // line i.
        m_moves.push_back(moved);
    }
}

void CDlgSupprTransf::DisableButtons()
{
    for (int id : kCategoryBoxes)
        GetDlgItem(id)->EnableWindow(FALSE);
    GetDlgItem(IDC_ALL)->EnableWindow(FALSE);
    GetDlgItem(IDC_REMOVE_PICKED)->EnableWindow(FALSE);
}

// A category box selects or deselects every line that names its category
// (scalings along an axis carry the scaling's name); the others keep theirs.
void CDlgSupprTransf::SelectCategory(int box, UINT nameId)
{
    CString name;
    name.LoadString(nameId);
    CListBox* list = List(this);
    const BOOL select = Box(this, box)->GetCheck() == BST_CHECKED;
    for (int i = 0; i < list->GetCount(); ++i) {
        CString line;
        list->GetText(i, line);
        if (line.Find(name) >= 0)
            list->SetSel(i, select);
    }
    // The selection may no longer cover every line, so the "all" box is cleared whichever way the
    // category box went.
    Box(this, IDC_ALL)->SetCheck(BST_UNCHECKED);
}

void CDlgSupprTransf::OnRotations() { SelectCategory(IDC_ROTATIONS, IDS_CATEGORY_ROTATION); }
void CDlgSupprTransf::OnSlantsH() { SelectCategory(IDC_SLANTS_H, IDS_CATEGORY_SLANT_H); }
void CDlgSupprTransf::OnSlantsV() { SelectCategory(IDC_SLANTS_V, IDS_CATEGORY_SLANT_V); }
void CDlgSupprTransf::OnScalings() { SelectCategory(IDC_SCALINGS, IDS_CATEGORY_SCALING); }
void CDlgSupprTransf::OnReflections() { SelectCategory(IDC_REFLECTIONS, IDS_CATEGORY_REFLECTION); }

void CDlgSupprTransf::OnAll()
{
    const int state = Box(this, IDC_ALL)->GetCheck();
    // Index -1 addresses every line at once. The boxes are then set to match, relying on the Win32
    // rule that SetCheck sends no click; a click would run SelectCategory, which clears the "all"
    // box.
    List(this)->SetSel(-1, state == BST_CHECKED);
    for (int id : kCategoryBoxes)
        Box(this, id)->SetCheck(state);
}

// Removes record i and puts the object back where it would be without it.
// A transformation moved the object's offset by what its operation does to
// the selection's origin (the shapes themselves turn about their own
// origin): that move is taken back exactly, whatever came after it.
void CDlgSupprTransf::RemoveLine(int index)
{
    // Read first, because the entry is erased below.
    const CPoint moved = m_moves[size_t(index)];
    List(this)->DeleteString(UINT(index));
    const INT_PTR before = CountTransforms(m_pObject);
    m_pObject->RemoveTransformAt(index);
    // A block drops its deformation but may keep the record: the list and
    // the object's records must stay in step.
    if (CountTransforms(m_pObject) == before)
        m_pObject->CDraw::RemoveTransformAt(index);
    m_moves.erase(m_moves.begin() + index);
    CPage* page = m_pView->m_pCurrentPage;
    auto* parent = dynamic_cast<CComplexDraw*>(m_pObject->GetParent());
    if (!parent)
        return;
    CPoint parentOffset;
    if (parent != page)
        page->GetChildOffset(&parentOffset, parent);
    // With a selection offset of (500, 300), a parent at (100, 100) and a move of (40, 0), the
    // object goes to (360, 200) in its parent and the selection offset becomes (460, 300).
    const CPoint offset(page->m_ptSelectionOffset.x - parentOffset.x - moved.x,
                        page->m_ptSelectionOffset.y - parentOffset.y - moved.y);
    parent->SetChildOffset(m_pObject, offset.x, offset.y);
    page->m_ptSelectionOffset = CPoint(parentOffset.x + offset.x, parentOffset.y + offset.y);
    CTmpGroup* group = page->GetSelectionGroup();
    // The selection offset now carries the object's whole position, so the group's first member is
    // set to zero.
    POSITION pos = group->GetFirstOffsetPosition(nullptr);
    if (POINT* member = pos ? group->GetOffsetPtrAt(&pos) : nullptr)
        *member = POINT{0, 0};
}

void CDlgSupprTransf::OnRemove()
{
    CListBox* list = List(this);
    if (!m_pObject || !m_pView || !m_pView->m_pCurrentPage || list->GetSelCount() <= 0)
        return;
    CPage* page = m_pView->m_pCurrentPage;
    // Reads the bounds and the selection offset at each call, so the first call covers the old
    // place and the last one the new.
    auto invalidate = [this, page] {
        CRect rc;
        m_pObject->GetRect(&rc);
        rc.OffsetRect(page->m_ptSelectionOffset);
        m_pView->InvalidateDocRect(rc, FALSE, 1);
    };
    invalidate();
    // Earlier tasks are dropped, and this method adds none for the removal.
    if (CTavixDoc* doc = m_pView->GetTavixDocument())
        doc->m_taskStack.RemoveAll();
    CPoint before;
    page->GetChildOffset(&before, m_pObject);
    // The point the first record started from, while the records still lead
    // from it to the present one (the user may have moved it since).
    CSettings own;
    m_pObject->CDraw::GetSettings(&own);
    CPoint untransformedGradient;
    // Must be settled before the loop, since the test needs the records that are about to go.
    const bool gradientKept = m_pObject->GetGradientBeforeRecords(&untransformedGradient) &&
                              ThroughRecords(m_pObject, untransformedGradient) == own.m_gradientPoint;
    for (int i = 0; i < list->GetCount();) {
        if (list->GetSel(i) > 0)
            RemoveLine(i);
        else
            ++i;
    }
    // Runs once, after the last removal, so it works from the records that remain.
    m_pObject->TransformGeometry(TRUE, TRUE);
    CPoint after;
    page->GetChildOffset(&after, m_pObject);
    // Each clone is shifted by the object's own net move: from (500, 300) to (460, 300) is (-40,
    // 0), taking a clone at (900, 100) to (860, 100).
    const CSize moved = after - before;
    POSITION pos;
    m_pObject->GetFirstClonePosition(pos);
    while (pos) {
        CClone* clone = m_pObject->GetNextClone(pos);
        CPoint at;
        page->GetDirectChildOffset(&at, clone);
        page->SetChildOffset(clone, at.x + moved.cx, at.y + moved.cy);
    }
    m_pObject->RecalcBounds(0, 0, 0);
    // Only with every record gone does the untransformed gradient point apply again; while some
    // remain, it is not put back.
    if (CountTransforms(m_pObject) == 0) {
        m_pObject->UnmarkTransformed();
        if (gradientKept)
            CKeptGradientPoints::SetOwnGradientPoint(m_pObject, untransformedGradient);
    }
    invalidate();
    if (list->GetCount() == 0)
        DisableButtons();
}
