// Line joins, caps and arrow heads: the defaults that new shapes take, the
// profile values of the join and the cap, and one undo step that gives the
// choice to the selection.
#include "view/CTavixView.h"

#include "document/CAppState.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CTaskStack.h"

namespace {

// Turns a command id into an attribute value, stores it in the view's style records and, if the
// selection allows it, pushes one task that applies it. m_defaultStyles is indexed by family (0
// for shapes, 1 for text), then by role (0 for the defaults, 1 for the working record of the
// selection). The group number travels with the value: it picks the field in Attribute and tells
// the task which attribute to change. The update handlers read these records back to set the check
// marks.
constexpr int kGroupJoin = 1, kGroupCap = 2, kGroupEndArrow = 3, kGroupStartArrow = 4;

// Returns a reference, so the same call reads the old value and writes the new one. A group other
// than the first three selects the start arrow.
int& Attribute(CSettings& record, int group)
{
    switch (group) {
    case kGroupJoin: return record.m_lineJoin;
    case kGroupCap: return record.m_lineCap;
    case kGroupEndArrow: return record.m_endArrow;
    default: return record.m_startArrow;
    }
}

} // namespace

void CTavixView::OnLineJoin(UINT nID)
{
    // The value is the offset from the first id, so ID_JOIN_MITRE gives 0; ids outside the range
    // are ignored.
    if (nID >= ID_JOIN_MITRE && nID <= ID_JOIN_BEVEL)
        SetJoinOrCap(int(nID - ID_JOIN_MITRE), kGroupJoin);
}

void CTavixView::OnLineCap(UINT nID)
{
    if (nID >= ID_CAP_FLAT && nID <= ID_CAP_ROUND)
        SetJoinOrCap(int(nID - ID_CAP_FLAT), kGroupCap);
}

void CTavixView::SetJoinOrCap(int value, int group)
{
    const EditMode mode = AppEditMode();
    if (mode == EditMode::TextBlock)
        return;
    // Graphic text has defaults of its own, and these are not written to the profile; only the
    // shape defaults are.
    if (mode == EditMode::GraphicText) {
        Attribute(m_defaultStyles[1][0], group) = value;
    } else {
        Attribute(m_defaultStyles[0][0], group) = value;
        if (CTavixApp* app = GetTavixApp())
            app->WriteProfileInt("Defaults", group == kGroupJoin ? "Joins" : "Caps", value);
    }
    if (NothingSelected())
        return;
    CTavixDoc* doc = GetTavixDocument();
    doc->SetModifiedFlag();
    CSettings& working = m_defaultStyles[0][1];
    // With one object selected, choosing the value already in the working record adds no undo
    // step. With several objects the task is pushed in any case, as their values may differ.
    if (CDraw* single = GetSingleSelection()) {
        if (single->IsTextRect())
            return;
        // A graphic character takes the value again: its record may differ
        // from the working one.
        if (!single->IsTTChar() && Attribute(working, group) == value)
            return;
    }
    // Written before the task is built, because the task receives this record.
    Attribute(working, group) = value;
    CWaitCursor wait;
    doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, working, group));
}

void CTavixView::OnStartArrow(UINT nID)
{
    if (nID >= ID_START_ARROW_NONE && nID <= ID_START_ARROW_LAST)
        SetArrow(int(nID - ID_START_ARROW_NONE), kGroupStartArrow);
}

void CTavixView::OnEndArrow(UINT nID)
{
    // End arrows other than none start at 6: ID_END_ARROW_FIRST gives 6 and the id two places
    // further gives 8. OnUpdateArrow applies the same shift, so the two must change together.
    if (nID == ID_END_ARROW_NONE)
        SetArrow(0, kGroupEndArrow);
    else if (nID >= ID_END_ARROW_FIRST && nID <= ID_END_ARROW_LAST)
        SetArrow(int(nID - ID_END_ARROW_FIRST) + 6, kGroupEndArrow);
}

// Only an open line or a figure carries arrow heads: anything else leaves
// even the defaults as they are.
void CTavixView::SetArrow(int value, int group)
{
    CTmpGroup* selection = CurrentSelection();
    if (!selection || selection->GetChildCount() == 0)
        return;
    // The walk ends on the last member, which alone decides whether the whole selection may take
    // an arrow.
    CDraw* last = nullptr;
    for (POSITION pos = selection->GetFirstChildPosition(nullptr); pos;)
        last = selection->GetNextChild(&pos);
    CComplexDraw* complex = CComplexDraw::AsComplex(last);
    // A line that is not a complex object counts as open; a complex one must also not be closed.
    const bool openLine = last && last->IsLine() && !(complex && complex->IsClosed());
    if (!last || !(openLine || last->IsFigure()))
        return;
    CSettings& working = m_defaultStyles[0][1];
    // Read before the records are overwritten below. When the value is unchanged both records
    // still take it, but no undo step is added.
    const int old = Attribute(working, group);
    CTavixDoc* doc = GetTavixDocument();
    doc->SetModifiedFlag();
    CRect rc = m_pCurrentPage->GetSelectionRect();
    InvalidateDocRect(rc, FALSE, 1);
    Attribute(working, group) = value;
    Attribute(m_defaultStyles[0][0], group) = value;
    if (value == old)
        return;
    CWaitCursor wait;
    doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, working, group));
}

// The record the join and cap buttons show: the text's working record when
// the selection holds text, the defaults when nothing is selected.
const CSettings& CTavixView::LineStyleReference() const
{
    CTmpGroup* selection = CurrentSelection();
    if (selection && selection->GetChildCount() > 0) {
        if (selection->ContainsText(0))
            return m_defaultStyles[1][1];
        return m_defaultStyles[0][1];
    }
    const EditMode mode = AppEditMode();
    return (mode == EditMode::TextBlock || mode == EditMode::GraphicText) ? m_defaultStyles[1][0]
                                                                : m_defaultStyles[0][0];
}

void CTavixView::OnUpdateLineJoin(CCmdUI* pCmdUI)
{
    // The button whose offset equals the stored value is checked: with m_lineJoin at 1, that is
    // ID_JOIN_MITRE + 1.
    pCmdUI->SetCheck(LineStyleReference().m_lineJoin == int(pCmdUI->m_nID - ID_JOIN_MITRE));
}

void CTavixView::OnUpdateLineCap(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(LineStyleReference().m_lineCap == int(pCmdUI->m_nID - ID_CAP_FLAT));
}

void CTavixView::OnUpdateArrow(CCmdUI* pCmdUI)
{
    // Unlike joins and caps, arrows are read from the shape records even for text, since SetArrow
    // writes only to those.
    const CSettings& record = NothingSelected() ? m_defaultStyles[0][0] : m_defaultStyles[0][1];
    const UINT id = pCmdUI->m_nID;
    if (id >= ID_START_ARROW_NONE && id <= ID_START_ARROW_LAST)
        pCmdUI->SetCheck(record.m_startArrow == int(id - ID_START_ARROW_NONE));
    else if (id == ID_END_ARROW_NONE)
        pCmdUI->SetCheck(record.m_endArrow == 0);
    else
        pCmdUI->SetCheck(record.m_endArrow == int(id - ID_END_ARROW_FIRST) + 6);
}
