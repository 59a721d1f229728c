// The Edit menu of the view: cut, copy, paste, paste special, delete, select
// all, undo and redo, with their update rules.
#include "view/CTavixView.h"

#include "app/CTavixApp.h"
#include "app/DocUnits.h"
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
#include "text/CTextDraw.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/input/MouseStates.h"

namespace {

constexpr int kModeFreeDeformation = 3;
constexpr int kModeCrop = 7;
constexpr UINT IDS_CANNOT_CREATE_OBJECT = 213;
constexpr UINT IDS_UNDO = 51479;
constexpr UINT IDS_REDO = 51480;

int AppMode()
{
    const CTavixApp* app = GetTavixApp();
    return app ? app->m_nMode : 0;
}

// The formats a paste takes, in the order it prefers them; 0 for none.
UINT PreferredPasteKind()
{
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
    BOOL bEnable = AppMode() != kModeFreeDeformation && !NothingSelected() &&
                   !(HasMouseState() && GetMouseState() == MS_RESHAPE_IDLE);
    if (bEnable && pGroup->GetChildCount() == 1 && pGroup->GetSingleMember()->IsClone())
        bEnable = FALSE;
    if (bEnable && pGroup->GetTextKind() != 0 && InTextEditing())
        bEnable = EditedTextHasSelection();
    pCmdUI->Enable(bEnable);
}

void CTavixView::OnEditCopy()
{
    if (AppMode() == kModeFreeDeformation || NothingSelected())
        return;
    CAppClipboard::CopySelection(GetTavixDocument(), m_pCurrentPage);
}

void CTavixView::OnEditCut()
{
    if (NothingSelected())
        return;
    CTmpGroup* pGroup = CurrentSelection();
    CRect rc = m_pCurrentPage->GetSelectionRect();
    if (pGroup->GetTextKind() != 0 && InTextEditing())
        return; // cutting characters comes with text selection
    if (!CAppClipboard::CopySelection(GetTavixDocument(), m_pCurrentPage))
        return;
    GetTavixDocument()->m_taskStack.AddTask(new CDeleteObjectTask(GetTavixDocument(), 1));
    EndRotationState();
    InvalidateDocRect(rc, TRUE, 1);
}

void CTavixView::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    const BOOL offered = IsClipboardFormatAvailable(CF_METAFILEPICT) ||
                         IsClipboardFormatAvailable(CAppClipboard::PrivateFormat()) ||
                         IsClipboardFormatAvailable(CF_BITMAP) || IsClipboardFormatAvailable(CF_TEXT);
    pCmdUI->Enable(AppMode() != kModeFreeDeformation && offered &&
                   !(HasMouseState() && GetMouseState() == MS_RESHAPE_IDLE));
}

void CTavixView::OnEditPaste()
{
    const UINT kind = PreferredPasteKind();
    if (kind == 0 || !m_pCurrentPage)
        return;
    m_placeRect.SetRectEmpty();
    if (CAppClipboard::ClassifyContent(&m_placeRect) == 1) {
        BeginPlacement(MS_PLACE_PASTE);
        return;
    }
    m_placeRect.SetRectEmpty();
    if (kind == kPasteText && !NothingSelected() && CurrentSelection()->GetTextKind() != 0 &&
        InTextEditing()) {
        PasteTextIntoEditedText();
        return;
    }
    BeginPlacement(MS_PLACE_PASTE);
}

BOOL CTavixView::DropPaste(CPoint point)
{
    if (!HasMouseState() || GetMouseState() != MS_PLACE_PASTE || !m_pCurrentPage)
        return FALSE;
    PopMouseState();
    CPoint at;
    DeviceToDocPoint(at, point.x, point.y, m_zoom);
    at += m_scrollOrigin;
    BOOL created = FALSE;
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

void CTavixView::PasteTextIntoEditedText()
{
    CTmpGroup* pGroup = CurrentSelection();
    CDraw* pObject = pGroup ? pGroup->GetSingleMember() : nullptr;
    auto* pText = dynamic_cast<CTextDraw*>(pObject);
    if (!pText)
        return;
    const CString text = GetClipboardText();
    for (int i = 0; i < text.GetLength(); ++i) {
        const BYTE ch = BYTE(text[i]);
        if (ch != '\n') // a line break is typed as its carriage return
            pText->TypeCharacter(ch, 1);
    }
    GetTavixDocument()->SetModifiedFlag();
}

void CTavixView::OnUpdateEditDelete(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(AppMode() != kModeFreeDeformation && !NothingSelected());
}

void CTavixView::OnEditDelete()
{
    const int mode = AppMode();
    if (mode == kModeCrop || mode == kModeFreeDeformation)
        return;
    EndRotationState();
    if (InTextEditing()) {
        OnKeyDown(VK_DELETE, 1, 0);
        return;
    }
    if (HasMouseState() && GetMouseState() == MS_RESHAPE_IDLE)
        return; // deleting nodes comes with the reshape commands
    CTmpGroup* pGroup = CurrentSelection();
    if (NothingSelected() || pGroup->AreAllCells())
        return;
    if (!UngroupTextsOfSelection())
        return;
    const CRect rc = m_pCurrentPage->GetSelectionRect();
    GetTavixDocument()->m_taskStack.AddTask(new CDeleteObjectTask(GetTavixDocument(), 0));
    SetCursor(LoadCursor(nullptr, IDC_ARROW));
    InvalidateDocRect(rc, TRUE, 1);
}

void CTavixView::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    if (AppMode() == kModeFreeDeformation)
        return; // keeps its previous state
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->GetChildCount() > 0);
}

void CTavixView::OnEditSelectAll()
{
    const int mode = AppMode();
    if (!m_pCurrentPage)
        return;
    CTmpGroup* pGroup = CurrentSelection();
    if (InTextEditing() && (mode & 1)) {
        // Selecting all characters comes with text selection.
    } else if (mode != kModeFreeDeformation &&
               !(mode == 4 && HasMouseState() && GetMouseState() == MS_RESHAPE_IDLE)) {
        CWaitCursor wait;
        if (!NothingSelected())
            pGroup->UpdateUI(FALSE);
        POSITION pos = nullptr;
        m_pCurrentPage->GetLastChildPosition(&pos);
        bool first = true;
        while (pos) {
            CDraw* pObject = m_pCurrentPage->GetPrevChild(&pos);
            m_pCurrentPage->AddToSelection(pObject, first ? 0 : 1);
            first = first && NothingSelected();
        }
        if (!NothingSelected())
            pGroup->UpdateUI(TRUE);
        Invalidate(TRUE);
        UpdateObjectManager();
    }
    pGroup->UpdateStyleBar();
}

void CTavixView::EndRotationState()
{
    if (!HasMouseState() || (GetMouseState() != MS_ROTATE_IDLE && GetMouseState() != MS_ROTATE_PRESSED))
        return;
    DrawXorCentreMark(nullptr);
    SetMouseState(kMouseIdle);
}

// "Annuler <task>\tCtrl+Z", enabled while something is done.
void CTavixView::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    if (AppMode() == kModeFreeDeformation) {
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
    if (AppMode() == kModeFreeDeformation) {
        pCmdUI->Enable(FALSE);
        return;
    }
    CTaskStack& stack = GetTavixDocument()->m_taskStack;
    CString label;
    label.LoadString(IDS_REDO);
    label += CString(" ") + stack.GetRedoName() + "\tCtrl+Y";
    pCmdUI->SetText(label);
    pCmdUI->Enable(stack.GetDoneCount() < stack.GetCount());
}

void CTavixView::OnEditUndo()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (CTmpGroup* pGroup = CurrentSelection())
        pGroup->UpdateUI(FALSE);
    pDoc->m_taskStack.Undo();
    // The undo may have shown another page.
    if (pDoc->m_pCurrentPage)
        pDoc->m_pCurrentPage->GetSelectionGroup()->UpdateUI(TRUE);
}

void CTavixView::OnEditRedo()
{
    if (AppMode() == kModeFreeDeformation)
        return;
    GetTavixDocument()->m_taskStack.Redo();
}
