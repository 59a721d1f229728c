/*
 * Edits copies of a page's guide lines in two directions, index 0 for horizontal and 1 for
 * vertical. LoadFromPage has to run before the dialog is shown, because OnInitDialog fills the
 * list boxes from the copies and origins it stored. The guides of a direction are held twice:
 * m_lists in order of arrival, through which they are freed, and m_items sorted by position, line
 * for line with the list box. Add and Remove keep these in step, with FindPlace giving the sorted
 * index. The page stays as it was until Apply hands the copies to an undo task.
 */
#include "view/commands/CDlgLineGuide.h"

#include "platform/win/UiNumbers.h"

#include "view/CViewServices.h"
#include "widgets/CUnitTable.h"
#include "drawing/DocUnits.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/WinInput.h"
#include "resources/DialogIds.h"
#include "undo/CEditGuideLinesTask.h"
#include "undo/CTaskStack.h"


namespace {

using DL = CDlgLineGuide;

// Builds the controls of one direction from the id arrays at index dir, so that OnInitDialog can
// attach its members to them with the same index.
QGroupBox* Direction(CDialogTemplate& t, const char* title, int dir)
{
    auto* group = t.GroupBox(IDC_STATIC, title);
    auto* grid = new QGridLayout(group);
    grid->addWidget(t.Edit(DL::IDC_POSITION[dir]), 0, 0);
    grid->addWidget(t.UpDown(DL::IDC_SPIN[dir]), 0, 1);
    grid->addWidget(t.Static(DL::IDC_UNIT[dir], ""), 0, 2);
    QListWidget* list = t.ListBox(DL::IDC_LIST[dir]);
    t.SetSizeDU(list, 60, 80);
    grid->addWidget(list, 1, 0, 1, 3);
    auto* buttons = new QHBoxLayout;
    QPushButton* add = t.Button(DL::IDC_ADD[dir], "+");
    QPushButton* remove = t.Button(DL::IDC_REMOVE[dir], "-");
    t.SetSizeDU(add, 20, 14);
    t.SetSizeDU(remove, 20, 14);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addStretch();
    grid->addLayout(buttons, 2, 0, 1, 3);
    return group;
}

// The constant exists for its initialiser, which registers the layout while the program's static
// objects are set up.
const bool registeredLineGuides = CDialogTemplate::Register(IDD_LINE_GUIDES, [](CDialogTemplate& t) {
    t.SetCaption("Lignes de guide");
    auto* groups = new QHBoxLayout;
    groups->addWidget(Direction(t, "&Horizontal", 0));
    groups->addWidget(Direction(t, "&Vertical", 1));
    auto* row = t.OkCancelRow();
    auto* column = new QVBoxLayout;
    column->addLayout(groups);
    column->addLayout(row);
    t.SetLayout(column);
});

// The list shows positions with the user's decimal separator, as the edit
// does ("2,50" in French), and reads them back the same way.
double ItemValue(const CString& text)
{
    // Text that does not scan as a number counts as 0.
    double value = 0.0;
    return ScanUiDouble(text, &value) ? value : 0.0;
}

CString ItemText(double value) { return FormatUiNumber("%-8.2f", value); }

// The user's measuring unit (centimetres without an application).
const CUnitTable& GuideUnits()
{
    // A static table, so that a reference can be returned even when there are no view services.
    static const CUnitTable centimetres;
    CViewServices* app = ViewServices();
    return app ? app->UnitTable() : centimetres;
}

} // namespace

BEGIN_MESSAGE_MAP(CDlgLineGuide, CDialog)
    ON_CONTROL(LBN_SELCHANGE, IDC_LIST[0], OnSelChangeHorz)
    ON_CONTROL(LBN_SELCHANGE, IDC_LIST[1], OnSelChangeVert)
    ON_BN_CLICKED(IDC_ADD[0], OnAddHorz)
    ON_BN_CLICKED(IDC_ADD[1], OnAddVert)
    ON_BN_CLICKED(IDC_REMOVE[0], OnRemoveHorz)
    ON_BN_CLICKED(IDC_REMOVE[1], OnRemoveVert)
END_MESSAGE_MAP()

void CDlgLineGuide::LoadFromPage(const CPage* pPage)
{
    // Copies from an earlier load are freed first, so a second call replaces the lists and does
    // not add to them.
    DeleteGuides();
    for (POSITION pos = pPage->GetFirstHorzGuidePosition(); pos;) {
        const CGuideLine* g = pPage->GetNextHorzGuide(pos);
        m_lists[0].push_back(new CGuideLine(g->m_nOrientation, g->m_nPosition));
    }
    for (POSITION pos = pPage->GetFirstVertGuidePosition(); pos;) {
        const CGuideLine* g = pPage->GetNextVertGuide(pos);
        m_lists[1].push_back(new CGuideLine(g->m_nOrientation, g->m_nPosition));
    }
    // A horizontal line is placed by its y and a vertical one by its x, hence the crossed order.
    m_origin[0] = pPage->m_ptPosition.y;
    m_origin[1] = pPage->m_ptPosition.x;
}

void CDlgLineGuide::Apply(CTavixDoc* pDoc, CPage* pPage)
{
    auto* pTask = new CEditGuideLinesTask(pDoc, m_lists[0], m_lists[1], pPage);
    // The lists are emptied without deleting: the task now holds these guides, and the dialog's
    // destructor would otherwise free them a second time.
    m_lists[0].clear();
    m_lists[1].clear();
    pDoc->m_taskStack.AddTask(pTask);
}

void CDlgLineGuide::DeleteGuides()
{
    for (CListGuide& list : m_lists) {
        for (CGuideLine* g : list)
            delete g;
        // Emptying the list makes a repeated call harmless, as when the destructor follows an
        // explicit DeleteGuides.
        list.clear();
    }
}

BOOL CDlgLineGuide::OnInitDialog()
{
    CDialog::OnInitDialog();
    CString unit;
    unit = GuideUnits().GetCurrentUnitName();
    for (int dir = 0; dir < 2; ++dir) {
        SetDlgItemText(IDC_UNIT[dir], unit);
        // The members are attached to their windows before the range, buddy and list calls below
        // use them.
        m_edits[dir].SubclassDlgItem(IDC_POSITION[dir], this);
        m_spins[dir].SubclassDlgItem(IDC_SPIN[dir], this);
        m_listBoxes[dir].SubclassDlgItem(IDC_LIST[dir], this);
        m_removeButtons[dir].SubclassDlgItem(IDC_REMOVE[dir], this);
        m_edits[dir].SetRange(-9999.0, 9999.0);
        m_spins[dir].SetBuddy(&m_edits[dir]);
        m_spins[dir].SetRange(-9999.0, 9999.0);
        m_spins[dir].SetStep(1.0);
        m_spins[dir].SetValue(0.0);
        for (CGuideLine* g : m_lists[dir]) {
            // Guides come in the page's order and are sorted as they go in: 300, 100, 200 are
            // inserted at 0, 0 and 1, which lists 100, 200, 300.
            const int at = FindPlace(dir, g->m_nPosition);
            m_listBoxes[dir].InsertString(at, ItemText(GuideUnits().ToCurrentUnit(g->m_nPosition - m_origin[dir])));
            m_items[dir].insert(m_items[dir].begin() + at, g);
        }
        if (m_listBoxes[dir].GetCount() > 0) {
            m_listBoxes[dir].SetCurSel(0);
            ShowSelection(dir);
        } else {
            m_removeButtons[dir].EnableWindow(FALSE);
        }
    }
    return TRUE;
}

// For a position already present this is the index of that guide, which Add relies on to find
// duplicates; beyond the last guide it is the size of m_items.
int CDlgLineGuide::FindPlace(int dir, int position) const
{
    int at = 0;
    while (at < int(m_items[dir].size()) && m_items[dir][at]->m_nPosition < position)
        ++at;
    return at;
}

void CDlgLineGuide::ShowSelection(int dir)
{
    const int sel = m_listBoxes[dir].GetCurSel();
    if (sel == LB_ERR)
        return;
    CString text;
    m_listBoxes[dir].GetText(sel, text);
    // The value is read from the line's text, so the edit receives the two decimals shown, not the
    // guide's exact position.
    m_edits[dir].SetValue(ItemValue(text));
}

void CDlgLineGuide::FocusPosition(int dir)
{
    GotoDlgCtrl(&m_edits[dir]);
    m_edits[dir].SetSel(0, -1);
}

// One guide line at a position of a direction: a second one is refused.
void CDlgLineGuide::Add(int dir)
{
    const double value = m_edits[dir].GetValue();
    // The reverse of the listing in OnInitDialog: with an origin of 500, a value that converts to
    // 1000 gives a guide at 1500.
    const int position = DeviceToDoc(value, GuideUnits().GetCurrentFactor()) + m_origin[dir];
    const int at = FindPlace(dir, position);
    // FindPlace stops at the first guide not before the position, so a duplicate can be nowhere
    // else than at this index.
    if (at < int(m_items[dir].size()) && m_items[dir][at]->m_nPosition == position) {
        MessageBeep(MB_ICONEXCLAMATION);
        FocusPosition(dir);
        return;
    }
    // The direction index serves as the guide's orientation too.
    auto* g = new CGuideLine(dir, position);
    m_lists[dir].push_back(g);
    m_items[dir].insert(m_items[dir].begin() + at, g);
    m_listBoxes[dir].InsertString(at, ItemText(value));
    m_listBoxes[dir].SetCurSel(at);
    // A count of 1 means that the list was empty, the case in which the remove button had been
    // disabled.
    if (m_listBoxes[dir].GetCount() == 1)
        m_removeButtons[dir].EnableWindow(TRUE);
    FocusPosition(dir);
}

void CDlgLineGuide::Remove(int dir)
{
    const int sel = m_listBoxes[dir].GetCurSel();
    if (sel == LB_ERR)
        return;
    CGuideLine* g = m_items[dir][sel];
    // The guide leaves m_lists before it is deleted, or DeleteGuides and Apply would meet a
    // dangling pointer.
    std::erase(m_lists[dir], g);
    delete g;
    m_items[dir].erase(m_items[dir].begin() + sel);
    m_listBoxes[dir].DeleteString(sel);
    const int left = m_listBoxes[dir].GetCount();
    if (left == 0) {
        m_removeButtons[dir].EnableWindow(FALSE);
        return;
    }
    // The line that moved up is selected, or the new last one: of three lines, removing index 0
    // keeps 0 selected, removing index 2 selects 1.
    m_listBoxes[dir].SetCurSel(sel < left ? sel : left - 1);
    ShowSelection(dir);
    FocusPosition(dir);
}
