/*
 * Carries out the edit commands on what is selected, choosing the route from the edit mode, the
 * mouse state and the kind of selection: characters of an edited text, table cells, reshape nodes
 * or whole objects. Changes such as cuts, deletions and cell pastes go through the document's task
 * stack, and RunTaskStep later moves along that stack for undo and redo. A paste either lands at
 * once in a text or table, or starts a placement that DropPaste completes at a point, reading the
 * clipboard again. The update handlers use similar tests to grey the menu items.
 */
#include "view/commands/CEditCommands.h"

#include "document/CAppState.h"
#include "view/dialogs/CMsgWithDontsee.h"
#include "view/CViewServices.h"
#include "view/AppDefaults.h"
#include "document/CAppClipboard.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WinInput.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CMultiTask.h"
#include "undo/CPasteInStaticTextTask.h"
#include "undo/CStaticTextTaskVide.h"
#include "undo/CTableauTaskPasteBlock.h"
#include "undo/CTaskStack.h"
#include "undo/CTypeStaticTextTask.h"
#include "undo/CUndoServices.h"
#include "undo/CUngroupTask.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgPaste.h"
#include "view/input/MouseStates.h"
#include "view/tools/CReshapeTool.h"

#include <memory>
#include <vector>

// Cut shares its update handler with copy, and paste special with paste, so a change to one of
// those conditions affects both commands.
BEGIN_MESSAGE_MAP(CEditCommands, CViewCommands)
    ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE_SPECIAL, OnUpdateEditPaste)
    ON_UPDATE_COMMAND_UI(ID_EDIT_DELETE, OnUpdateEditDelete)
    ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
    ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
    ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
    ON_COMMAND(ID_EDIT_CUT, OnEditCut)
    ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
    ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
    ON_COMMAND(ID_EDIT_PASTE_SPECIAL, OnEditPasteSpecial)
    ON_COMMAND(ID_EDIT_DELETE, OnEditDelete)
    ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
    ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
    ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
    ON_COMMAND_RANGE(ID_OLE_EDIT, ID_OLE_OPEN, OnOleEdit)
END_MESSAGE_MAP()

void CEditCommands::OnOleEdit(UINT) { AfxMessageBox(IDS_OLE_EDIT_UNAVAILABLE, MB_OK | MB_ICONINFORMATION); }

namespace {

constexpr int kTableDataBound = 2;

// The formats a paste takes, in the order it prefers them; 0 for none.
UINT PreferredPasteKind()
{
    // The first match wins: a clipboard that holds both text and a bitmap is pasted as text. RTF
    // is not considered here; OnEditPaste tests it separately.
    if (IsClipboardFormatAvailable(CAppClipboard::CsvFormat()))
        return CAppClipboard::CsvFormat();
    if (IsClipboardFormatAvailable(CAppClipboard::PrivateFormat()))
        return CAppClipboard::PrivateFormat();
    if (IsClipboardFormatAvailable(CF_TEXT))
        return CEditCommands::kPasteText;
    if (IsClipboardFormatAvailable(CF_METAFILEPICT))
        return CEditCommands::kPasteMetafile;
    if (IsClipboardFormatAvailable(CF_BITMAP))
        return CEditCommands::kPasteBitmap;
    if (IsClipboardFormatAvailable(CF_DIB))
        return CEditCommands::kPasteDib;
    return 0;
}

} // namespace

BOOL CEditCommands::InTextEditing() const
{
    return m_view.HasMouseState() && m_view.GetMouseState() == CTavixView::kMouseEditingText;
}

BOOL CEditCommands::EditedTextHasSelection() const
{
    CTextDraw* text = m_view.GetEditedText();
    return text && text->HasSelection();
}

void CEditCommands::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    CTmpGroup* pGroup = m_view.CurrentSelection();
    // The later tests start with bEnable, so the group is not looked into when nothing is
    // selected.
    BOOL bEnable = AppEditMode() != EditMode::FreeDeformation && !m_view.NothingSelected() &&
                   !(m_view.HasMouseState() && m_view.GetMouseState() == MS_RESHAPE_IDLE);
    // A clone selected alone cannot be copied or cut.
    if (bEnable && pGroup->GetChildCount() == 1 && pGroup->GetSingleMember()->IsClone())
        bEnable = FALSE;
    // While a text is being edited the command concerns its characters, so some of them have to be
    // selected.
    if (bEnable && pGroup->GetTextKind() != 0 && InTextEditing())
        bEnable = EditedTextHasSelection();
    pCmdUI->Enable(bEnable);
}

void CEditCommands::OnEditCopy()
{
    if (AppEditMode() == EditMode::FreeDeformation || m_view.NothingSelected())
        return;
    if (m_view.m_pCurrentPage)
        m_view.m_pCurrentPage->CopySelection();
}

void CEditCommands::OnEditCut()
{
    if (m_view.NothingSelected())
        return;
    CTmpGroup* pGroup = m_view.CurrentSelection();
    // Measured before the deletion, after which the selection no longer covers the area to
    // repaint.
    CRect rc = m_view.m_pCurrentPage->GetSelectionRect();
    if (pGroup->GetTextKind() != 0 && InTextEditing()) {
        // A frame's selected characters go to the clipboard as a copy does
        // it, then out of the story in one undoable step.
        CTextRect* frame = AsTextFrame(m_view.GetEditedText());
        if (frame && !frame->IsCell() && frame->HasSelection()) {
            // The copy comes before the task, which removes the characters it needs.
            m_view.m_pCurrentPage->CopySelection();
            m_view.GetTavixDocument()->m_taskStack.AddTask(new CCutInStaticTextTask(m_view.GetTavixDocument(), frame));
        }
        // During text editing the cut ends here even when no characters were taken, so the text
        // object itself is not deleted.
        return;
    }
    m_view.m_pCurrentPage->CopySelection();
    // Cut cells keep their place in the table: only their texts go.
    if (pGroup->AreAllCells()) {
        EmptySelectedCells();
        return;
    }
    m_view.GetTavixDocument()->m_taskStack.AddTask(new CDeleteObjectTask(m_view.GetTavixDocument(), 1));
    EndRotationState();
    m_view.InvalidateDocRect(rc, TRUE, 1);
}

// Another program's RTF goes into the text being edited, unless values for
// the edited cell come with it.
BOOL CEditCommands::PastesRtfIntoEditedText(UINT kind) const
{
    // The tests go from the selection to the clipboard: an edited text is required, then CSV for a
    // cell and copied text objects are left to their own routes, and the RTF is fetched last.
    CTmpGroup* group = m_view.CurrentSelection();
    if (!group || m_view.NothingSelected() || group->GetTextKind() == 0 || !InTextEditing())
        return FALSE;
    if ((kind == CAppClipboard::CsvFormat() && group->IsCell()) || AppClipboard().HasCopiedTextObjects())
        return FALSE;
    return !GetClipboardRtf().isEmpty();
}

void CEditCommands::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    // RTF alone is enough while a text is being edited, because it has no other destination.
    const BOOL offered = !CAppClipboard::IsPasteUnavailable() ||
                         (InTextEditing() && IsClipboardFormatAvailable(CAppClipboard::RtfFormat()));
    pCmdUI->Enable(AppEditMode() != EditMode::FreeDeformation && offered &&
                   !(m_view.HasMouseState() && m_view.GetMouseState() == MS_RESHAPE_IDLE));
}

void CEditCommands::OnEditPaste()
{
    const UINT kind = PreferredPasteKind();
    if (!m_view.m_pCurrentPage)
        return;
    // Tested before kind is checked for 0: a clipboard that offers nothing but RTF has kind 0 and
    // can still go into the edited text.
    if (PastesRtfIntoEditedText(kind)) {
        m_view.m_pCurrentPage->Paste(int(CAppClipboard::RtfFormat()), FALSE, 0, 0);
        return;
    }
    if (kind == 0)
        return;
    m_view.m_placeRect.SetRectEmpty();
    // A result of 1 leads to placement with the rectangle just filled in, and 2 to the cells.
    // Other results go on to the text routes below.
    const int content = AppClipboard().GetCopiedObjectRect(&m_view.m_placeRect);
    if (content == 1) {
        m_view.BeginPlacement(MS_PLACE_PASTE);
        return;
    }
    if (content == 2) {
        // The result is not used: copied cells with no selected cells to receive them paste
        // nothing and start no placement.
        PasteCopiedCells();
        return;
    }
    // Cleared again, so that a placement started below does not use what the call above may have
    // written.
    m_view.m_placeRect.SetRectEmpty();
    const BOOL textLike = AppClipboard().HasCopiedTextObjects() || kind == kPasteText ||
                          (kind == CAppClipboard::CsvFormat() && m_view.CurrentSelection()->IsCell());
    if (textLike && !m_view.NothingSelected() && m_view.CurrentSelection()->GetTextKind() != 0 && InTextEditing()) {
        PasteTextIntoEditedText();
        return;
    }
    // Tried after text editing and before placement. When it returns FALSE, the content becomes an
    // object to place.
    if (PasteTextIntoSelectedCell(kind))
        return;
    m_view.BeginPlacement(MS_PLACE_PASTE);
}

BOOL CEditCommands::DropPaste(CPoint point)
{
    if (!m_view.HasMouseState() || m_view.GetMouseState() != MS_PLACE_PASTE || !m_view.m_pCurrentPage)
        return FALSE;
    // The placement ends before the paste is tried, so a failure does not leave the view waiting
    // for another point.
    m_view.PopMouseState();
    // The clipboard is examined again because its content may have changed since the placement
    // began.
    const UINT kind = PreferredPasteKind();
    BOOL created = FALSE;
    try {
        // The private format's registered number is replaced by kPastePrivate, the value that
        // paste special passes for it too.
        if (kind == CAppClipboard::PrivateFormat())
            created = m_view.m_pCurrentPage->Paste(int(kPastePrivate), TRUE, point.x, point.y);
        else
            created = m_view.m_pCurrentPage->Paste(int(kind), TRUE, point.x, point.y);
    } catch (const CException&) {
        AfxReportCurrentException();
        return FALSE;
    }
    // A paste that creates nothing without throwing is reported here; one that throws has been
    // reported above.
    if (!created) {
        AfxMessageBox(IDS_CANNOT_CREATE_OBJECT, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_view.Invalidate(TRUE);
    return TRUE;
}

// Text pasted with one cell selected fills the table from that cell: a
// line a row, a field a cell.
BOOL CEditCommands::PasteTextIntoSelectedCell(UINT kind)
{
    CTmpGroup* pGroup = m_view.CurrentSelection();
    CDraw* pCell = pGroup && !m_view.NothingSelected() ? pGroup->GetSingleMember() : nullptr;
    // Copied text objects are refused here, so they are not spread over the table as plain text.
    if (!pCell || !pCell->IsCell() || AppClipboard().HasCopiedTextObjects())
        return FALSE;
    CString text;
    if (kind == CAppClipboard::CsvFormat())
        text = GetClipboardFormatText(CAppClipboard::CsvFormat());
    else if (kind != kPasteText || !AppClipboard().GetClipboardText(&text))
        return FALSE;
    // Empty text returns FALSE, and OnEditPaste then falls back to placement.
    return !text.IsEmpty() && m_view.m_pCurrentPage->PasteCsvIntoTable(text, pCell);
}

// A line break arrives as CR LF or LF; the text keeps a carriage return.
void CEditCommands::PasteTextIntoEditedText()
{
    CTmpGroup* pGroup = m_view.CurrentSelection();
    CDraw* pObject = pGroup ? pGroup->GetSingleMember() : nullptr;
    if (pObject && m_view.m_pCurrentPage)
        m_view.m_pCurrentPage->PasteTextIntoObject(nullptr, pObject);
}

void CEditCommands::OnUpdateEditDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(AppEditMode() != EditMode::FreeDeformation && !m_view.NothingSelected());
}

// Tries the narrowest target first: characters of an edited text, then reshape nodes, then the
// contents of cells, and finally the objects themselves.
void CEditCommands::OnEditDelete()
{
    const EditMode mode = AppEditMode();
    if (mode == EditMode::Crop || mode == EditMode::FreeDeformation)
        return;
    EndRotationState();
    if (InTextEditing()) {
        // Passing the key to the view gives the menu command the same effect as the Delete key in
        // the text.
        m_view.OnKeyDown(VK_DELETE, 1, 0);
        return;
    }
    CTmpGroup* pGroup = m_view.CurrentSelection();
    // In this state the command stands for the nodes, so it returns even when the selection is not
    // a figure, and the object is kept.
    if (m_view.HasMouseState() && m_view.GetMouseState() == MS_RESHAPE_IDLE) {
        if (pGroup && pGroup->IsFigure())
            m_view.OnReshapeCommand(ID_RESHAPE_DELETE_NODES);
        return;
    }
    if (m_view.NothingSelected())
        return;
    if (pGroup->AreAllCells()) {
        EmptySelectedCells();
        return;
    }
    // A refusal in the message box cancels the deletion before any object is removed.
    if (!UngroupTextsOfSelection())
        return;
    // Taken after the texts were ungrouped, which may change the selection, and before the objects
    // go.
    const CRect rc = m_view.m_pCurrentPage->GetSelectionRect();
    m_view.GetTavixDocument()->m_taskStack.AddTask(new CDeleteObjectTask(m_view.GetTavixDocument(), 0));
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    m_view.InvalidateDocRect(rc, TRUE, 1);
}

// Empties the texts of the selected cells as one step; a data-bound table
// keeps its cells, and the walk stops at its first cell.
void CEditCommands::EmptySelectedCells()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    // The composite is held here until it is known to contain something. If no cell had text, it
    // is destroyed and the undo stack gets no empty step.
    auto task = std::make_unique<CMultiTask>(pDoc);
    CTmpGroup* pGroup = m_view.CurrentSelection();
    bool any = false;
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pCell = pGroup->GetNextChild(&pos);
        // This ends the walk and does not merely skip the cell; cells emptied before it remain
        // part of the step.
        if (pCell->GetParent() && pCell->GetParent()->GetTableKind() == kTableDataBound)
            break;
        auto* pFrame = dynamic_cast<CTextRect*>(pCell);
        if (!pFrame || pFrame->IsEmpty())
            continue;
        // Each text is emptied at once as its task is added, and the composite makes them a single
        // undo.
        task->AddAndDo(new CStaticTextTaskVide(pDoc, pFrame));
        any = true;
    }
    // The pointer is released because the stack takes over the task.
    if (any)
        pDoc->m_taskStack.AddTask(task.release());
}

void CEditCommands::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    if (AppEditMode() == EditMode::FreeDeformation)
        return; // keeps its previous state
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentPage->GetChildCount() > 0);
}

void CEditCommands::OnEditSelectAll()
{
    const EditMode mode = AppEditMode();
    if (!m_view.m_pCurrentPage)
        return;
    CTmpGroup* pGroup = m_view.CurrentSelection();
    // The odd modes (text, free deformation, zoom, crop) leave an edited text's objects alone.
    if (InTextEditing() && (IsTextEditingMode(mode) || mode == EditMode::FreeDeformation ||
                            mode == EditMode::Zoom || mode == EditMode::Crop)) {
        if (CTextDraw* text = m_view.GetEditedText())
            text->SelectAll();
    } else if (mode != EditMode::FreeDeformation &&
               !(mode == EditMode::Reshape && m_view.HasMouseState() && m_view.GetMouseState() == MS_RESHAPE_IDLE)) {
        CWaitCursor wait;
        // The old selection's display is switched off before the change and that of the new one
        // switched on after it.
        if (!m_view.NothingSelected())
            pGroup->UpdateUI(FALSE);
        // The objects are gathered first, from the page's last child to its first, so the walk is
        // finished before the selection changes.
        std::vector<CDraw*> objects;
        POSITION pos = nullptr;
        m_view.m_pCurrentPage->GetLastChildPosition(&pos);
        while (pos)
            objects.push_back(m_view.m_pCurrentPage->GetPrevChild(&pos));
        m_view.m_pCurrentPage->AddAllToSelection(objects, true);
        if (!m_view.NothingSelected())
            pGroup->UpdateUI(TRUE);
        m_view.Invalidate(TRUE);
        m_view.UpdateObjectManager();
    }
    // Runs whichever branch was taken, since selecting characters can change the style to show as
    // well.
    pGroup->UpdateStyleBar();
}

void CEditCommands::EndRotationState()
{
    // Outside the two rotation states nothing happens, so callers need not test the state
    // themselves.
    if (!m_view.HasMouseState() ||
        (m_view.GetMouseState() != MS_ROTATE_IDLE && m_view.GetMouseState() != MS_ROTATE_PRESSED))
        return;
    m_view.DrawXorCentreMark(nullptr);
    m_view.SetMouseState(CTavixView::kMouseIdle);
}

// "Annuler <task>\tCtrl+Z", enabled while something is done.
void CEditCommands::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    if (AppEditMode() == EditMode::FreeDeformation) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CTaskStack& stack = m_view.GetTavixDocument()->m_taskStack;
    CString label;
    label.LoadString(IDS_UNDO);
    label += CString(" ") + stack.GetUndoName() + "\tCtrl+Z";
    pCmdUI->SetText(label);
    // The done count splits the stack: with 3 of 5 tasks done both undo and redo are available,
    // with 0 done only redo.
    pCmdUI->Enable(stack.GetDoneCount() > 0);
}

void CEditCommands::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    if (AppEditMode() == EditMode::FreeDeformation) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CTaskStack& stack = m_view.GetTavixDocument()->m_taskStack;
    CString label;
    label.LoadString(IDS_REDO);
    label += CString(" ") + stack.GetRedoName() + "\tCtrl+Y";
    pCmdUI->SetText(label);
    // Fewer done than held means that undone tasks remain: 3 of 5 enables redo, 5 of 5 disables
    // it.
    pCmdUI->Enable(stack.GetDoneCount() < stack.GetCount());
}

// The selection's place with its handles, which lie outside its rectangle;
// empty when nothing is selected.
CRect CEditCommands::SelectionPlace() const
{
    if (!m_view.m_pCurrentPage || m_view.NothingSelected())
        return CRect();
    return m_view.m_pCurrentPage->GetSelectionRect();
}

// A task puts back the selection it had, and on its way through states half
// done it repaints and draws handles: as a composite task runs its parts, it
// runs as a batch, neither painting nor drawing feedback, then the
// selection's places before and after, with their handles, are repainted
// with what it invalidated, so that no piece stays behind.
void CEditCommands::RunTaskStep(BOOL (CTaskStack::*step)())
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    // Remembered because the step may switch pages, and the rectangle measured before it has
    // meaning on this page alone.
    const CPage* pPage = m_view.m_pCurrentPage;
    const CRect before = SelectionPlace();
    {
        // The inner braces end the batch before the repaints below, which would otherwise fall
        // within it.
        const CBatchUpdate batch;
        (pDoc->m_taskStack.*step)();
    }
    // A null rectangle means that nothing was selected. If another page is now shown, the old
    // place is not repainted on it.
    if (!before.IsRectNull() && pPage == m_view.m_pCurrentPage)
        m_view.InvalidateDocRect(before, FALSE, 1);
    const CRect after = SelectionPlace();
    if (!after.IsRectNull())
        m_view.InvalidateDocRect(after, FALSE, 1);
}

void CEditCommands::OnEditUndo()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    // The old selection's display is switched off while it still matches the objects; the step may
    // replace both.
    if (CTmpGroup* pGroup = m_view.CurrentSelection())
        pGroup->UpdateUI(FALSE);
    RunTaskStep(&CTaskStack::Undo);
    // Called after the step, which may have taken away the object that was being reshaped.
    m_view.Tool<CReshapeTool>().DropDetachedReshape();
    // The undo may have shown another page.
    if (pDoc->m_pCurrentPage)
        pDoc->m_pCurrentPage->GetSelectionGroup()->UpdateUI(TRUE);
}

void CEditCommands::OnEditRedo()
{
    if (AppEditMode() == EditMode::FreeDeformation)
        return;
    RunTaskStep(&CTaskStack::Redo);
    m_view.Tool<CReshapeTool>().DropDetachedReshape();
}

// --- Paste special and the deletion of text characters ----------------------------------

void CEditCommands::OnEditPasteSpecial()
{
    // Only formats present on the clipboard are offered, and the dialog returns the chosen one as
    // a paste kind.
    CDlgPaste dialog(&m_view);
    if (IsClipboardFormatAvailable(CF_METAFILEPICT))
        dialog.AddFormat(kPasteMetafile);
    if (IsClipboardFormatAvailable(CF_BITMAP))
        dialog.AddFormat(kPasteBitmap);
    if (IsClipboardFormatAvailable(CF_TEXT))
        dialog.AddFormat(kPasteText);
    if (IsClipboardFormatAvailable(CF_DIB))
        dialog.AddFormat(kPasteDib);
    if (IsClipboardFormatAvailable(CAppClipboard::PrivateFormat()))
        dialog.AddFormat(kPastePrivate);
    if (dialog.DoModal() != IDOK || dialog.GetKind() <= 0 || !m_view.m_pCurrentPage)
        return;
    // Current edits are closed after the dialog is accepted, so cancelling it leaves them open,
    // and before the paste, so the content becomes an object of the page. Without view services
    // the mode passed is Selection.
    m_view.EndTextEditing();
    m_view.EndCurrentEdits(ViewServices() ? ViewServices()->Mode() : EditMode::Selection, TRUE);
    // Pasted at once, without placement, at a fixed point of the window.
    BOOL created = FALSE;
    try {
        const int kind = dialog.GetKind();
        created = m_view.m_pCurrentPage->Paste(kind, FALSE, 0, 0);
    } catch (const CException&) {
        AfxReportCurrentException();
        return;
    }
    if (!created) {
        AfxMessageBox(IDS_CANNOT_CREATE_OBJECT, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The repaint covers the selection that the paste leaves behind.
    if (!m_view.NothingSelected())
        m_view.InvalidateDocRect(m_view.m_pCurrentPage->GetSelectionRect(), TRUE, 1);
}

// Selected characters of a text cannot be deleted on their own: with the
// user's agreement each such text is ungrouped first. FALSE when the user
// cancelled.
BOOL CEditCommands::UngroupTextsOfSelection()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTmpGroup* group = m_view.CurrentSelection();
    // Each pass takes one text apart, so the walk ends.
    for (int guard = group->GetChildCount() + 1; guard > 0; --guard) {
        // The number of passes is one more than the selected objects: three objects allow three
        // texts to be taken apart and a fourth pass that finds none and returns TRUE.
        CDraw* parent = nullptr;
        for (POSITION pos = group->GetFirstChildPosition(nullptr); pos && !parent;) {
            CDraw* p = group->GetNextChild(&pos)->GetParent();
            // The page is a parent too but not a text, so an object directly on it needs no
            // ungrouping.
            if (p && p != m_view.m_pCurrentPage && p->GetTextKind() != 0)
                parent = p;
        }
        if (!parent)
            return TRUE;
        CString message;
        message.LoadString(IDS_TEXT_BECOMES_FIGURE);
        CMsgWithDontsee box(message, &m_view);
        // Cancelling stops here, but texts ungrouped in earlier passes stay so; each was added as
        // its own undo step.
        if (box.DoModal() != IDOK)
            return FALSE;
        // The choice about showing the message again is stored after OK only; a cancelled box
        // leaves the setting alone.
        if (CViewServices* app = ViewServices())
            app->Defaults().m_warnTextToFigureView = box.m_nShowAgain;
        // The ungroup task is given just the document, so the text has to be the selection when it
        // runs. The selected objects are remembered here and selected again afterwards, for the
        // next pass and for the deletion.
        std::vector<CDraw*> saved;
        for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
            saved.push_back(group->GetNextChild(&pos));
        m_view.m_pCurrentPage->SelectObject(parent, FALSE);
        doc->m_taskStack.AddTask(new CUngroupTask(doc));
        // What the ungrouping left selected is dropped, so that the selection ends up with the
        // remembered objects alone.
        group->EmptyLists();
        for (CDraw* object : saved)
            m_view.m_pCurrentPage->SelectObject(object, TRUE);
    }
    return TRUE;
}

// --- Copied cells -----------------------------------------------------------------------
// The copy lands with its top-left cell on the selection's top-left cell; what falls outside the table is left out.

namespace {

// Stands for no corner found; it has to exceed any row or column so that the first valid cell
// replaces it.
constexpr int kCellsFar = 1000000000;

// The corner of a set of cells: each cell that lies neither below nor to
// the right of the corner kept so far becomes the corner.
template <typename Cells, typename RowOf, typename ColumnOf>
CPoint CornerOf(const Cells& cells, RowOf rowOf, ColumnOf columnOf)
{
    // Row 2 column 3, then row 1 column 3, then row 1 column 2 move the corner each time, ending
    // at x 2, y 1. After row 0 column 5, a cell at row 2 column 1 changes nothing, as it lies
    // below.
    CPoint corner(kCellsFar, kCellsFar); // x column, y row
    for (const auto& cell : cells) {
        const int row = rowOf(cell), column = columnOf(cell);
        // A negative row or column marks a cell without a place in the table, and it is passed
        // over.
        if (row >= 0 && column >= 0 && row <= corner.y && column <= corner.x)
            corner = CPoint(column, row);
    }
    return corner;
}

} // namespace

BOOL CEditCommands::PasteCopiedCells()
{
    CTmpGroup* group = m_view.CurrentSelection();
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc || m_view.NothingSelected() || !group->AreAllCells())
        return FALSE;
    std::vector<CDraw*> selected;
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
        selected.push_back(group->GetNextChild(&pos));
    // The first selected cell decides which table receives the paste; its rows and columns are
    // used for the other selected cells too.
    auto* table = dynamic_cast<CTableau*>(selected.front()->GetParent());
    std::vector<CAppClipboard::CopiedCell> copied;
    if (!table || !AppClipboard().GetCopiedCells(&copied) || copied.empty())
        return FALSE;
    const CPoint target = CornerOf(
        selected, [table](CDraw* c) { return table->GetCellRow(c); },
        [table](CDraw* c) { return table->GetCellColumn(c); });
    // The corner was never moved, so none of the selected cells has a place in this table.
    if (target.x == kCellsFar)
        return FALSE;
    // One copied cell needs no composite task and no bounds test, since the target is itself a
    // cell of the table.
    if (copied.size() == 1) {
        doc->m_taskStack.AddTask(new CTableauTaskPasteBlock(doc, copied.front().frame, table, target.y, target.x));
        return TRUE;
    }
    const CPoint block = CornerOf(
        copied, [](const CAppClipboard::CopiedCell& c) { return c.row; },
        [](const CAppClipboard::CopiedCell& c) { return c.column; });
    // The table's size, used below as the limit for the rows and columns of the copy.
    const int rows = table->CountCellsInColumn(-1), columns = table->CountCellsInRow(-1);
    auto task = std::make_unique<CMultiTask>(doc);
    bool any = false;
    for (const auto& cell : copied) {
        // The cell keeps its offset from the copy's corner. With the copy's corner at row 2 column
        // 1 and the target at row 5 column 0, a cell from row 3 column 2 goes to row 6 column 1;
        // in a table of six rows it is left out.
        const int row = cell.row - block.y + target.y, column = cell.column - block.x + target.x;
        if (row < 0 || column < 0 || row >= rows || column >= columns)
            continue;
        task->AddAndDo(new CTableauTaskPasteBlock(doc, cell.frame, table, row, column));
        any = true;
    }
    // If no cell fell inside the table, the composite is discarded and there is nothing to undo,
    // though the result is still TRUE.
    if (any)
        doc->m_taskStack.AddTask(task.release());
    return TRUE;
}
