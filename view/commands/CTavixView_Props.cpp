// Object properties, position and size, text wrap, the reset of the current
// styles, the object manager and the authoring key F9.
#include "view/CTavixView.h"

#include "document/CAppState.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CDraw.h"
#include "drawing/CLine.h"
#include "drawing/CTmpGroup.h"
#include "platform/afx/CException.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CCmdUI.h"
#include "undo/CChangeZorderTask.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CHabillageTask.h"
#include "undo/CMultiTask.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/CDlgHabit.h"
#include "view/dialogs/CDlgInternalName.h"
#include "view/dialogs/CDlgProperty.h"
#include "view/dialogs/CDlgZorder.h"

namespace {

// Matched against GetTableKind() in OnObjectProperties; a table of this kind leaves that method
// before the size dialog.
constexpr int kTableCalendar = 3;

} // namespace

// Stricter than OnObjectPosition and OnObjectSize: it wants Selection mode and a single selected
// object, where those two leave all checks to RunSizeDialog, which accepts any selection.
void CTavixView::OnObjectProperties()
{
    CDraw* object = GetSingleSelection();
    if (!m_pCurrentPage || AppEditMode() != EditMode::Selection || !object)
        return;
    auto* complex = dynamic_cast<CComplexDraw*>(object);
    // The barcode and calendar dialogs come with their objects.
    if (object->IsBarCode() || object->GetTableKind() == kTableCalendar ||
        (complex && complex->GetComplexType() == kComplexYearCalendar))
        return;
    RunSizeDialog(CDlgProperty::kSizePage);
}

void CTavixView::OnObjectPosition() { RunSizeDialog(CDlgProperty::kPositionPage); }

void CTavixView::OnObjectSize() { RunSizeDialog(CDlgProperty::kSizePage); }

// Shared by the three property commands; page only chooses the tab shown first. The dialog is
// given the document and applies changes itself while open, so nothing is left to do here after
// OK.
void CTavixView::RunSizeDialog(int page)
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || !m_pCurrentPage || NothingSelected())
        return;
    try {
        CDlgProperty dialog(doc, this);
        dialog.m_nInitialTab = page;
        // m_bApplied says that a change already went onto the undo stack. OK keeps it; any other
        // result takes back the last entry, so that entry must be the dialog's own.
        const INT_PTR result = dialog.DoModal();
        // Cancelling must not leave the cancelled change to be redone.
        if (result != IDOK && dialog.m_bApplied)
            doc->m_taskStack.UndoAndDiscardLast();
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}

void CTavixView::OnUpdateObjectPosition(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(AppEditMode() == EditMode::Selection && GetSingleSelection() != nullptr);
}

void CTavixView::OnUpdateObjectSize(CCmdUI* pCmdUI)
{
    // The mode and selection tests come first, because the walk below needs a selection to go
    // through.
    BOOL enable = AppEditMode() == EditMode::Selection && m_pCurrentPage && !NothingSelected();
    if (enable) {
        CTmpGroup* group = CurrentSelection();
        // One object without bit 0 in its handle mask disables the command, and the enable test in
        // the loop condition ends the walk there. A mask of 7 gives 7 & 1 = 1 and the walk goes
        // on; a mask of 6 gives 0 and it stops.
        for (POSITION pos = group->GetFirstChildPosition(nullptr); pos && enable;)
            enable = (group->GetNextChild(&pos)->GetHandleMask() & 1) != 0;
    }
    pCmdUI->Enable(enable);
}

// The wrap is copied out of the object, edited in the dialog and handed to a task; the object is
// not written to here, so cancelling needs no undo.
void CTavixView::OnTextWrap()
{
    CDraw* object = GetSingleSelection();
    CTavixDoc* doc = GetTavixDocument();
    if (!object || !doc || !object->CanWrapText())
        return;
    TextWrap wrap;
    object->GetWrap(&wrap);
    // Text can flow inside anything but an open line.
    auto* line = dynamic_cast<CLine*>(object);
    // Objects that are not lines pass at once. One that reports itself as a line but is no CLine
    // leaves the pointer null and is refused, like an open line.
    const BOOL insideAllowed = !object->IsLine() || (line && line->IsClosed());
    CDlgHabit dialog(this);
    dialog.SetValues(wrap, insideAllowed);
    if (dialog.DoModal() != IDOK)
        return;
    try {
        doc->m_taskStack.AddTask(new CHabillageTask(doc, dialog.GetValues()));
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}

// Rebuilds the view's current styles from the application's defaults. No task is pushed, so undo
// does not bring the former styles back, and the selected objects are not touched.
void CTavixView::OnResetValues()
{
    const CTavixApp* app = GetTavixApp();
    if (!app)
        return;
    const AppDefaults& d = app->m_defaults;
    // Fields not assigned below keep what the CSettings constructor gave them.
    CSettings shapes;
    shapes.m_fillColor = d.m_color;
    shapes.m_secondColor = d.m_bkColor;
    shapes.m_lineColor = d.m_borderColor;
    shapes.m_shadowColor = d.m_shColor;
    shapes.m_fillKind = kFillSolid;
    CSettings text;
    text.m_lineJoin = 1;
    text.m_fillColor = d.m_textColor;
    text.m_secondColor = 0x02FFFFFF; // palette-relative white
    text.m_lineColor = d.m_textColor;
    text.m_shadowColor = d.m_shColor;
    text.m_fillKind = kFillSolid;
    StyleRecord(0) = shapes;
    StyleRecord(2) = text;
    // Records 1 and 3 are copies of 0 and 2, so these lines must stay after the two assignments
    // above. DropSymbol makes the same copy from 0 to 1 before it creates a character.
    StyleRecord(1) = StyleRecord(0);
    StyleRecord(3) = StyleRecord(2);
    m_curTextAttrs.bold = d.m_bold;
    m_curTextAttrs.italic = d.m_italic;
    m_curTextAttrs.underline = d.m_underline;
    m_curTextAttrs.just[0] = m_curTextAttrs.just[1] = d.m_just;
    m_curTextAttrs.extra = 0;
    m_textColors[0] = d.m_textColor;
    // The bytes read 0x02, blue, green, red: blue 00, green FF and red FF make yellow, and the
    // leading 02 is the palette-relative mark.
    m_textColors[1] = 0x0200FFFF; // palette-relative yellow highlight
}

// --- Object manager -------------------------------------------------------------

void CTavixView::OnUpdateObjectManager(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->GetChildCount() > 0);
    // A hidden manager still has its window, so visibility is tested too; otherwise the item would
    // stay checked after OnObjectManager hid it.
    pCmdUI->SetCheck(m_pObjectManager && m_pObjectManager->m_hWnd && m_pObjectManager->IsWindowVisible());
}

// Toggles the manager: a live window is only hidden or shown again, and the object is built anew
// when there is none or its window is gone.
void CTavixView::OnObjectManager()
{
    if (m_pObjectManager && m_pObjectManager->m_hWnd) {
        if (m_pObjectManager->IsWindowVisible()) {
            m_pObjectManager->ShowWindow(SW_HIDE);
        } else {
            m_pObjectManager->ShowWindow(SW_SHOW);
            // UpdateObjectManager skips a hidden window, so the list may be out of date by the
            // time it is shown again.
            m_pObjectManager->Refresh();
        }
        return;
    }
    // Here the pointer is null or its window was destroyed; deleting the old object first keeps it
    // from leaking when the pointer is replaced.
    delete m_pObjectManager;
    m_pObjectManager = new CDlgZorder(this);
    if (!m_pObjectManager->Create()) {
        delete m_pObjectManager;
        // Back to null, so that the other methods do not use the deleted object and the next
        // command tries again.
        m_pObjectManager = nullptr;
        return;
    }
    m_pObjectManager->Refresh();
    // At the view's top-left corner, keeping its size.
    CRect view;
    GetWindowRect(&view);
    CRect own;
    m_pObjectManager->GetWindowRect(&own);
    m_pObjectManager->MoveWindow(view.left, view.top, own.Width(), own.Height());
    m_pObjectManager->ShowWindow(SW_SHOW);
}

void CTavixView::UpdateObjectManager()
{
    if (m_pObjectManager && m_pObjectManager->m_hWnd && m_pObjectManager->IsWindowVisible())
        m_pObjectManager->Refresh();
}

// The key edits internal names only in advanced mode with something selected; otherwise it acts as
// the object manager command.
void CTavixView::OnHyperlinkKey()
{
    const CTavixApp* app = GetTavixApp();
    if (!app || !app->m_content.m_advancedMode || NothingSelected()) {
        OnObjectManager();
        return;
    }
    EditInternalName();
}

// Authoring: the selected objects' internal names, not undoable.
void CTavixView::EditInternalName()
{
    // The group is used without a check: OnHyperlinkKey has already turned away an empty
    // selection.
    CTmpGroup* group = CurrentSelection();
    CDraw* single = group->GetSingleMember();
    CDlgInternalName dialog(this);
    // Only a single object's name is offered for editing; with several selected, no name is passed
    // to the dialog.
    if (single)
        dialog.SetLink(single->GetInternalName());
    if (dialog.DoModal() != IDOK)
        return;
    // Every selected object receives the same name, so names are not kept unique here.
    for (POSITION pos = group->GetFirstChildPosition(nullptr); pos;)
        group->GetNextChild(&pos)->SetInternalName(dialog.GetLink());
    // With no task to record the change, the document has to be marked as modified by hand.
    GetTavixDocument()->SetModifiedFlag();
}

// Creation and restacking go into one CMultiTask, so a single undo takes back both.
void CTavixView::OnManagerDuplicate()
{
    CDraw* source = GetSingleSelection();
    CTavixDoc* doc = GetTavixDocument();
    if (!source || !doc)
        return;
    try {
        CDraw* copy = source->Clone();
        if (!copy)
            return;
        // AddAndDo carries out each step at once, but the composite belongs to this method until
        // AddTask takes it; hence the inner catch, which deletes it and rethrows to the outer one.
        auto* multi = new CMultiTask(doc);
        try {
            // On its source, selected, then just behind it in the stacking order.
            POINT at{0, 0};
            // Gives the source's offset on the page, so the copy lands exactly over it even if the
            // source sits inside another object.
            m_pCurrentPage->GetChildOffset(&at, source);
            copy->SetParent(m_pCurrentPage);
            multi->AddAndDo(new CCreateObjectTask(doc, copy, at.x, at.y, 0, FALSE,
                                                  CCreateObjectTask::kInteractive, m_pCurrentPage));
            // This task is handed the source, not the copy, so it must follow the creation, which
            // leaves the copy selected.
            multi->AddAndDo(new CChangeZorderTask(doc, source));
        } catch (...) {
            delete multi;
            throw;
        }
        doc->m_taskStack.AddTask(multi);
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}

// Takes the whole selection, not just a single object as OnManagerDuplicate does; the task is
// given no object.
void CTavixView::OnManagerDelete()
{
    CTavixDoc* doc = GetTavixDocument();
    if (!doc || NothingSelected())
        return;
    try {
        doc->m_taskStack.AddTask(new CDeleteObjectTask(doc, TRUE));
    } catch (const CException&) {
        AfxReportCurrentException();
    }
}
