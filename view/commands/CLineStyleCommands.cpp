/*
 * Turns the join, cap and arrow-head commands into a small number and an attribute group, stores
 * that number in the view's style table and, when objects are selected, passes it to the
 * document's task stack. In m_defaultStyles the first index is 0 for shapes and 1 for text; the
 * second is 0 for the defaults and 1 for the working record of the selection. The update handlers
 * read the same table back, so a button's check follows the stored records and not the objects
 * themselves.
 */
#include "view/commands/CLineStyleCommands.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "platform/win/CWinApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "graphictext/CTTBlock.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CDynamicTextTaskChangeTextSettings.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"

BEGIN_MESSAGE_MAP(CLineStyleCommands, CViewCommands)
    ON_COMMAND_RANGE(ID_JOIN_MITRE, ID_JOIN_BEVEL, OnLineJoin)
    ON_COMMAND_RANGE(ID_CAP_FLAT, ID_CAP_ROUND, OnLineCap)
    ON_COMMAND_RANGE(ID_START_ARROW_NONE, ID_START_ARROW_LAST, OnStartArrow)
    ON_COMMAND_RANGE(ID_END_ARROW_NONE, ID_END_ARROW_LAST, OnEndArrow)
    ON_UPDATE_COMMAND_UI_RANGE(ID_JOIN_MITRE, ID_JOIN_BEVEL, OnUpdateLineJoin)
    ON_UPDATE_COMMAND_UI_RANGE(ID_CAP_FLAT, ID_CAP_ROUND, OnUpdateLineCap)
    ON_UPDATE_COMMAND_UI_RANGE(ID_START_ARROW_NONE, ID_START_ARROW_LAST, OnUpdateArrow)
    ON_UPDATE_COMMAND_UI_RANGE(ID_END_ARROW_NONE, ID_END_ARROW_LAST, OnUpdateArrow)
END_MESSAGE_MAP()

namespace {

// These numbers also go to ApplySettings and to the undo tasks, so they cannot be renumbered here
// alone.
constexpr int kGroupJoin = 1, kGroupCap = 2, kGroupEndArrow = 3, kGroupStartArrow = 4;

// Returns a reference, so one call serves both to read and to assign the attribute. A group
// without a case of its own lands on the start arrow, so a new group needs its own case.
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

void CLineStyleCommands::OnLineJoin(UINT nID)
{
    // The value is the distance from the first command of the range: ID_JOIN_MITRE gives 0, the
    // next id 1. The test comes first because nID is unsigned and a smaller id would wrap round in
    // the subtraction.
    if (nID >= ID_JOIN_MITRE && nID <= ID_JOIN_BEVEL)
        SetJoinOrCap(int(nID - ID_JOIN_MITRE), kGroupJoin);
}

void CLineStyleCommands::OnLineCap(UINT nID)
{
    if (nID >= ID_CAP_FLAT && nID <= ID_CAP_ROUND)
        SetJoinOrCap(int(nID - ID_CAP_FLAT), kGroupCap);
}

void CLineStyleCommands::SetJoinOrCap(int value, int group)
{
    const EditMode mode = AppEditMode();
    if (mode == EditMode::TextBlock)
        return;
    // The edit mode decides whose default changes. The text default lives in the view alone, while
    // the shape default is also written to the profile.
    if (mode == EditMode::GraphicText) {
        Attribute(m_view.m_defaultStyles[1][0], group) = value;
    } else {
        Attribute(m_view.m_defaultStyles[0][0], group) = value;
        if (CViewServices* app = ViewServices())
            app->WinApp().WriteProfileInt("Defaults", group == kGroupJoin ? "Joins" : "Caps", value);
    }
    // Without a selection the choice is a default and no more: the document is not marked as
    // modified and no task is added.
    if (m_view.NothingSelected())
        return;
    CTavixDoc* doc = m_view.GetTavixDocument();
    doc->SetModifiedFlag();
    CSettings& working = m_view.m_defaultStyles[0][1];
    if (CDraw* single = m_view.GetSingleSelection()) {
        if (single->IsTextRect())
            return;
        if (auto* block = dynamic_cast<CTTBlock*>(single)) {
            // A value the working record already holds adds no step to the undo list.
            if (Attribute(working, group) == value)
                return;
            // The record is changed before it is handed on, because ApplySettings and the task
            // take the new value from it.
            Attribute(working, group) = value;
            CWaitCursor wait;
            // Typing without a text selection: the block's typing style,
            // no step to undo.
            if (block->GetEditState() && !block->HasSelection())
                block->ApplySettings(working, group, TRUE);
            else
                doc->m_taskStack.AddTask(new CDynamicTextTaskChangeSettings(doc, block, working, group, 0));
            // The block has had its change by now; going on would add a second task for the same
            // choice.
            return;
        }
        // A graphic character takes the value again: its record may differ
        // from the working one.
        if (!single->IsTTChar() && Attribute(working, group) == value)
            return;
    }
    // When there is no single object the comparison above is skipped, so a mixed selection gets
    // its task even if the working record already has this value.
    Attribute(working, group) = value;
    CWaitCursor wait;
    doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, working, group));
}

void CLineStyleCommands::OnStartArrow(UINT nID)
{
    if (nID >= ID_START_ARROW_NONE && nID <= ID_START_ARROW_LAST)
        SetArrow(int(nID - ID_START_ARROW_NONE), kGroupStartArrow);
}

void CLineStyleCommands::OnEndArrow(UINT nID)
{
    // End arrows are numbered with a gap: none is 0 and the first real arrow is 6, so
    // ID_END_ARROW_FIRST + 2 gives 8. OnUpdateArrow relies on the same offset.
    if (nID == ID_END_ARROW_NONE)
        SetArrow(0, kGroupEndArrow);
    else if (nID >= ID_END_ARROW_FIRST && nID <= ID_END_ARROW_LAST)
        SetArrow(int(nID - ID_END_ARROW_FIRST) + 6, kGroupEndArrow);
}

// Only an open line or a figure carries arrow heads: anything else leaves
// even the defaults as they are.
void CLineStyleCommands::SetArrow(int value, int group)
{
    CTmpGroup* selection = m_view.CurrentSelection();
    if (!selection || selection->GetChildCount() == 0)
        return;
    // The loop leaves the last child of the selection in last, and that one object decides for the
    // whole selection.
    CDraw* last = nullptr;
    for (POSITION pos = selection->GetFirstChildPosition(nullptr); pos;)
        last = selection->GetNextChild(&pos);
    // AsComplex may give null; a line that is not complex counts as open.
    CComplexDraw* complex = CComplexDraw::AsComplex(last);
    const bool openLine = last && last->IsLine() && !(complex && complex->IsClosed());
    if (!last || !(openLine || last->IsFigure()))
        return;
    CSettings& working = m_view.m_defaultStyles[0][1];
    // Read before the record is overwritten, since the comparison with the new value comes after
    // the assignments.
    const int old = Attribute(working, group);
    CTavixDoc* doc = m_view.GetTavixDocument();
    doc->SetModifiedFlag();
    // The rectangle is taken before the change, so it covers the selection as it was.
    CRect rc = m_view.m_pCurrentPage->GetSelectionRect();
    m_view.InvalidateDocRect(rc, FALSE, 1);
    Attribute(working, group) = value;
    Attribute(m_view.m_defaultStyles[0][0], group) = value;
    // The default has been set by now even if the working record is unchanged: choosing 6 over a
    // working 6 still makes 6 the default, but adds no undo step.
    if (value == old)
        return;
    CWaitCursor wait;
    doc->m_taskStack.AddTask(new CChangeSettingsTask(doc, working, group));
}

// The record the join and cap buttons show: the text's working record when
// the selection holds text, the defaults when nothing is selected.
const CSettings& CLineStyleCommands::LineStyleReference() const
{
    CTmpGroup* selection = m_view.CurrentSelection();
    if (selection && selection->GetChildCount() > 0) {
        if (selection->ContainsText(0))
            return m_view.m_defaultStyles[1][1];
        return m_view.m_defaultStyles[0][1];
    }
    // With nothing selected the edit mode chooses between the text and the shape defaults, the
    // same split that SetJoinOrCap makes when it stores them.
    const EditMode mode = AppEditMode();
    return (mode == EditMode::TextBlock || mode == EditMode::GraphicText) ? m_view.m_defaultStyles[1][0]
                                                                : m_view.m_defaultStyles[0][0];
}

void CLineStyleCommands::OnUpdateLineJoin(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(LineStyleReference().m_lineJoin == int(pCmdUI->m_nID - ID_JOIN_MITRE));
}

void CLineStyleCommands::OnUpdateLineCap(CCmdUI* pCmdUI)
{
    pCmdUI->SetCheck(LineStyleReference().m_lineCap == int(pCmdUI->m_nID - ID_CAP_FLAT));
}

void CLineStyleCommands::OnUpdateArrow(CCmdUI* pCmdUI)
{
    // Arrows use the shape records alone, the ones SetArrow writes.
    const CSettings& record = m_view.NothingSelected() ? m_view.m_defaultStyles[0][0] : m_view.m_defaultStyles[0][1];
    const UINT id = pCmdUI->m_nID;
    // Start arrows compare directly. End arrows reverse the numbering of OnEndArrow: a stored 7
    // checks ID_END_ARROW_FIRST + 1.
    if (id >= ID_START_ARROW_NONE && id <= ID_START_ARROW_LAST)
        pCmdUI->SetCheck(record.m_startArrow == int(id - ID_START_ARROW_NONE));
    else if (id == ID_END_ARROW_NONE)
        pCmdUI->SetCheck(record.m_endArrow == 0);
    else
        pCmdUI->SetCheck(record.m_endArrow == int(id - ID_END_ARROW_FIRST) + 6);
}
