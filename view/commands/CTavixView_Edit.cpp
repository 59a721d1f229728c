// The Edit menu of the view: cut, copy, paste, paste special, delete, select
// all, undo and redo, with their update rules.
#include "view/CTavixView.h"

#include "document/CAppState.h"
#include "app/CTavixApp.h"
#include "drawing/DocUnits.h"
#include "document/CAppClipboard.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/Clipboard.h"
#include "platform/win/WinInput.h"
#include "resources/StringIds.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CMultiTask.h"
#include "undo/CPasteInStaticTextTask.h"
#include "undo/CStaticTextTaskVide.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"
#include "view/tools/CReshapeTool.h"

#include <memory>

namespace {

// Commands act on the current page's selection group, and changes to the page mostly become one
// task pushed on the document's stack, which undo and redo then walk. Pasting objects takes two
// phases: OnEditPaste only enters the placement mouse state, and DropPaste classifies the
// clipboard again once the point is known. Text under edit and table cells branch off before the
// code that handles whole objects. The edit mode and the mouse state decide which branch runs, so
// handlers test them before they touch the selection.
constexpr UINT kDeleteNodes = 51412;
constexpr int kTableDataBound = 2;

// The formats a paste takes, in the order it prefers them; 0 for none.
UINT PreferredPasteKind()
{
    // The first match wins, and a clipboard often offers several formats at once: with both
    // CF_TEXT and CF_BITMAP present, the result is kPasteText.
    if (IsClipboardFormatAvailable(CAppClipboard::CsvFormat()))
        return CAppClipboard::CsvFormat();
    if (IsClipboardFormatAvailable(CAppClipboard::PrivateFormat()))
        return CAppClipboard::PrivateFormat();
    if (IsClipboardFormatAvailable(CF_TEXT))
        return CTavixView::kPasteText;
    if (IsClipboardFormatAvailable(CF_METAFILEPICT))
        return CTavixView::kPasteMetafile;
    if (IsClipboardFormatAvailable(CF_BITMAP))
        return CTavixView::kPasteBitmap;
    if (IsClipboardFormatAvailable(CF_DIB))
        return CTavixView::kPasteDib;
    return 0;
}

} // namespace

CTmpGroup* CTavixView::CurrentSelection() const
{
    return m_pCurrentPage ? m_pCurrentPage->GetSelectionGroup() : nullptr;
}

// FALSE guarantees that both the page and its group exist, so callers use m_pCurrentPage and
// CurrentSelection() without a null test after it.
BOOL CTavixView::NothingSelected() const
{
    CTmpGroup* pGroup = CurrentSelection();
    return !pGroup || pGroup->GetChildCount() == 0;
}

BOOL CTavixView::InTextEditing() const
{
    return HasMouseState() && GetMouseState() == kMouseEditingText;
}

void CTavixView::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    CTmpGroup* pGroup = CurrentSelection();
    BOOL bEnable = AppEditMode() != EditMode::FreeDeformation && !NothingSelected() &&
                   !(HasMouseState() && GetMouseState() == MS_RESHAPE_IDLE);
    // pGroup can be used here because bEnable is already FALSE when there is no group. A clone
    // selected alone cannot be copied.
    if (bEnable && pGroup->GetChildCount() == 1 && pGroup->GetSingleMember()->IsClone())
        bEnable = FALSE;
    // While a text is being edited, copying concerns its characters, so the text object being
    // selected is not enough.
    if (bEnable && pGroup->GetTextKind() != 0 && InTextEditing())
        bEnable = EditedTextHasSelection();
    pCmdUI->Enable(bEnable);
}

void CTavixView::OnEditCopy()
{
    if (AppEditMode() == EditMode::FreeDeformation || NothingSelected())
        return;
    CAppClipboard::CopySelection(GetTavixDocument(), m_pCurrentPage);
}

void CTavixView::OnEditCut()
{
    if (NothingSelected())
        return;
    CTmpGroup* pGroup = CurrentSelection();
    // Read before the delete task runs, so that the repaint at the end covers the place the
    // objects occupied.
    CRect rc = m_pCurrentPage->GetSelectionRect();
    if (pGroup->GetTextKind() != 0 && InTextEditing())
        return; // cutting characters comes with text selection
    // The copy comes before any removal: if it fails, the page stays as it was and nothing is
    // lost.
    if (!CAppClipboard::CopySelection(GetTavixDocument(), m_pCurrentPage))
        return;
    // Cut cells keep their place in the table: only their texts go.
    if (pGroup->AreAllCells()) {
        EmptySelectedCells();
        return;
    }
    GetTavixDocument()->m_taskStack.AddTask(new CDeleteObjectTask(GetTavixDocument(), 1));
    EndRotationState();
    InvalidateDocRect(rc, TRUE, 1);
}

void CTavixView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    const BOOL offered = IsClipboardFormatAvailable(CF_METAFILEPICT) ||
                         IsClipboardFormatAvailable(CAppClipboard::PrivateFormat()) ||
                         IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_TEXT);
    pCmdUI->Enable(AppEditMode() != EditMode::FreeDeformation && offered &&
                   !(HasMouseState() && GetMouseState() == MS_RESHAPE_IDLE));
}

void CTavixView::OnEditPaste()
{
    const UINT kind = PreferredPasteKind();
    if (kind == 0 || !m_pCurrentPage)
        return;
    m_placeRect.SetRectEmpty();
    // 1 stands for objects that DropPaste will place and 2 for copied cells; any other result goes
    // on to the text and picture cases below.
    const int content = CAppClipboard::ClassifyContent(&m_placeRect);
    if (content == 1) {
        BeginPlacement(MS_PLACE_PASTE);
        return;
    }
    if (content == 2) {
        PasteCopiedCells();
        return;
    }
    // Drops whatever the classification left in the rectangle, since only content 1 is placed with
    // it.
    m_placeRect.SetRectEmpty();
    // CSV counts as text only when the selection is a cell. Text goes straight into the selection
    // only if that text is being edited; otherwise it is placed like the rest.
    const BOOL textLike = CAppClipboard::HasTextCopy() || kind == kPasteText ||
                          (kind == CAppClipboard::CsvFormat() && CurrentSelection()->IsCell());
    if (textLike && !NothingSelected() && CurrentSelection()->GetTextKind() != 0 && InTextEditing()) {
        PasteTextIntoEditedText();
        return;
    }
    BeginPlacement(MS_PLACE_PASTE);
}

BOOL CTavixView::DropPaste(CPoint point)
{
    if (!HasMouseState() || GetMouseState() != MS_PLACE_PASTE || !m_pCurrentPage)
        return FALSE;
    // Left before anything is created, so a paste that fails also ends the placement state.
    PopMouseState();
    CPoint at;
    // The device point is converted at the current zoom first; the scroll origin is then added to
    // the converted point.
    DeviceToDocPoint(at, point.x, point.y, m_zoom);
    at += m_scrollOrigin;
    BOOL created = FALSE;
    // Asked again because the clipboard may have changed since OnEditPaste; the placement
    // rectangle is no longer needed.
    if (CAppClipboard::ClassifyContent(nullptr) == 1)
        created = CAppClipboard::PasteObjects(GetTavixDocument(), m_pCurrentPage, at);
    else
        created = PastePicture(at);
    if (!created) {
        AfxMessageBox(IDS_CANNOT_CREATE_OBJECT, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    Invalidate(TRUE);
    return TRUE;
}

BOOL CTavixView::PastePicture(CPoint)
{
    // A picture is decoded under the clipboard's caps before anything is
    // built; picture objects come with the picture commands.
    QImage image;
    if (!GetClipboardPicture(&image))
        return FALSE;
    return FALSE;
}

// A line break arrives as CR LF or LF; the text keeps a carriage return.
void CTavixView::PasteTextIntoEditedText()
{
    CTmpGroup* pGroup = CurrentSelection();
    CDraw* pObject = pGroup ? pGroup->GetSingleMember() : nullptr;
    const CString text = GetClipboardText();
    CString plain;
    // Both "a\r\nb" and "a\nb" become "a\rb": an LF is dropped after a CR and replaced by a CR
    // elsewhere. Two bare LFs in a row give two CRs, so empty lines survive.
    for (int i = 0; i < text.GetLength(); ++i) {
        const char ch = text[i];
        if (ch != '\n')
            plain += ch;
        else if (i == 0 || text[i - 1] != '\r')
            plain += '\r';
    }
    // A text frame takes the whole string through one task, hence one undo step; an empty string
    // adds no step.
    if (auto* pFrame = dynamic_cast<CTextRect*>(pObject)) {
        if (!plain.IsEmpty())
            GetTavixDocument()->m_taskStack.AddTask(new CPasteInStaticTextTask(GetTavixDocument(), pFrame, plain));
        return;
    }
    // Graphic text takes its characters one by one, as typed.
    auto* pText = dynamic_cast<CTextDraw*>(pObject);
    if (!pText)
        return;
    // The cast keeps codes above 127 positive where char is signed: 0xE9 is passed as 233, not
    // -23.
    for (int i = 0; i < plain.GetLength(); ++i)
        pText->TypeCharacter(BYTE(plain[i]), 1);
    // This branch pushes no task itself, so it marks the document as changed directly.
    GetTavixDocument()->SetModifiedFlag();
}

void CTavixView::OnUpdateEditDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(AppEditMode() != EditMode::FreeDeformation && !NothingSelected());
}

void CTavixView::OnEditDelete()
{
    const EditMode mode = AppEditMode();
    if (mode == EditMode::Crop || mode == EditMode::FreeDeformation)
        return;
    // Done before the objects go, so that the rotation centre mark does not outlive them on the
    // screen.
    EndRotationState();
    // During text editing the command acts as the Delete key, and the key handler decides what
    // goes; the text object is not deleted here.
    if (InTextEditing()) {
        OnKeyDown(VK_DELETE, 1, 0);
        return;
    }
    CTmpGroup* pGroup = CurrentSelection();
    // In this reshape state the command is passed on for a figure's nodes, and it returns in
    // either case so that the objects themselves are kept.
    if (HasMouseState() && GetMouseState() == MS_RESHAPE_IDLE) {
        if (pGroup && pGroup->IsFigure())
            OnReshapeCommand(kDeleteNodes);
        return;
    }
    if (NothingSelected())
        return;
    if (pGroup->AreAllCells()) {
        EmptySelectedCells();
        return;
    }
    // A FALSE result abandons the deletion before any task is pushed. The rectangle is read only
    // afterwards, from the selection as this call leaves it.
    if (!UngroupTextsOfSelection())
        return;
    const CRect rc = m_pCurrentPage->GetSelectionRect();
    GetTavixDocument()->m_taskStack.AddTask(new CDeleteObjectTask(GetTavixDocument(), 0));
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    InvalidateDocRect(rc, TRUE, 1);
}

// Empties the texts of the selected cells as one step; a data-bound table
// keeps its cells, and the walk stops at its first cell.
void CTavixView::EmptySelectedCells()
{
    CTavixDoc* pDoc = GetTavixDocument();
    // Owned here until release() hands it to the stack. If no cell had text, it is destroyed on
    // return and the undo list gets no empty step.
    auto task = std::make_unique<CMultiTask>(pDoc);
    CTmpGroup* pGroup = CurrentSelection();
    bool any = false;
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pCell = pGroup->GetNextChild(&pos);
        if (pCell->GetParent() && pCell->GetParent()->GetTableKind() == kTableDataBound)
            break;
        // Members that are not text frames, and frames already empty, are skipped: of three
        // selected cells with one empty, two tasks are grouped into a single undo step.
        auto* pFrame = dynamic_cast<CTextRect*>(pCell);
        if (!pFrame || pFrame->GetBlock()->GetText().IsEmpty())
            continue;
        task->AddAndDo(new CStaticTextTaskVide(pDoc, pFrame));
        any = true;
    }
    if (any)
        pDoc->m_taskStack.AddTask(task.release());
}

void CTavixView::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    if (AppEditMode() == EditMode::FreeDeformation)
        return; // keeps its previous state
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->GetChildCount() > 0);
}

void CTavixView::OnEditSelectAll()
{
    const EditMode mode = AppEditMode();
    if (!m_pCurrentPage)
        return;
    CTmpGroup* pGroup = CurrentSelection();
    // The odd modes (text, free deformation, zoom, crop) leave an edited text's objects alone.
    if (InTextEditing() && (IsTextEditingMode(mode) || mode == EditMode::FreeDeformation ||
                            mode == EditMode::Zoom || mode == EditMode::Crop)) {
        // Selecting all characters comes with text selection.
    } else if (mode != EditMode::FreeDeformation &&
               !(mode == EditMode::Reshape && HasMouseState() && GetMouseState() == MS_RESHAPE_IDLE)) {
        CWaitCursor wait;
        // The selection is told to update its display before it changes and again after, each time
        // only if it holds something.
        if (!NothingSelected())
            pGroup->UpdateUI(FALSE);
        POSITION pos = nullptr;
        m_pCurrentPage->GetLastChildPosition(&pos);
        bool first = true;
        while (pos) {
            CDraw* pObject = m_pCurrentPage->GetPrevChild(&pos);
            m_pCurrentPage->AddToSelection(pObject, first ? 0 : 1);
            // The flag stays set until an object really enters the selection. If the first of
            // three objects walked is not taken, the calls pass 0, 0 and 1.
            first = first && NothingSelected();
        }
        if (!NothingSelected())
            pGroup->UpdateUI(TRUE);
        Invalidate(TRUE);
        UpdateObjectManager();
    }
    // Runs on each path, even when the selection was left alone.
    pGroup->UpdateStyleBar();
}

void CTavixView::EndRotationState()
{
    // Does nothing outside the two rotation states, so callers need not test the state first.
    if (!HasMouseState() || (GetMouseState() != MS_ROTATE_IDLE && GetMouseState() != MS_ROTATE_PRESSED))
        return;
    // The mark is drawn in XOR, so this second drawing erases it. Without a mark on screen it
    // would leave one, hence the state test above.
    DrawXorCentreMark(nullptr);
    SetMouseState(kMouseIdle);
}

// "Annuler <task>\tCtrl+Z", enabled while something is done.
void CTavixView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    if (AppEditMode() == EditMode::FreeDeformation) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CTaskStack& stack = GetTavixDocument()->m_taskStack;
    CString label;
    label.LoadString(IDS_UNDO);
    label += CString(" ") + stack.GetUndoName() + "\tCtrl+Z";
    pCmdUI->SetText(label);
    pCmdUI->Enable(stack.GetDoneCount() > 0);
}

void CTavixView::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    if (AppEditMode() == EditMode::FreeDeformation) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CTaskStack& stack = GetTavixDocument()->m_taskStack;
    CString label;
    label.LoadString(IDS_REDO);
    label += CString(" ") + stack.GetRedoName() + "\tCtrl+Y";
    pCmdUI->SetText(label);
    // Undone tasks stay counted in the stack: with 5 tasks and 2 undone, 3 < 5 enables redo; at 5
    // of 5 it is disabled.
    pCmdUI->Enable(stack.GetDoneCount() < stack.GetCount());
}

void CTavixView::OnEditUndo()
{
    CTavixDoc* pDoc = GetTavixDocument();
    // Must precede Undo, which may change the page or the selection. The group to show afterwards
    // is therefore fetched again, from the document's page.
    if (CTmpGroup* pGroup = CurrentSelection())
        pGroup->UpdateUI(FALSE);
    pDoc->m_taskStack.Undo();
    // Follows the stack change, since that change is what can leave the reshape tool holding a
    // figure no longer there. Redo does the same.
    Tool<CReshapeTool>().DropDetachedReshape();
    // The undo may have shown another page.
    if (pDoc->m_pCurrentPage)
        pDoc->m_pCurrentPage->GetSelectionGroup()->UpdateUI(TRUE);
}

void CTavixView::OnEditRedo()
{
    if (AppEditMode() == EditMode::FreeDeformation)
        return;
    GetTavixDocument()->m_taskStack.Redo();
    Tool<CReshapeTool>().DropDetachedReshape();
}
