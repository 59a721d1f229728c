// Word art's own commands: graphic text turned into word art through the tag dialog, its text edited in the
// edit dialog, and the tag taken off to leave its plain graphic text.
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "drawing/CExtrusionParams.h"
#include "document/CPage.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTZone.h"
#include "graphictext/wordart/CTag.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CWaitCursor.h"
#include "resources/StringIds.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CChangeTextTagTask.h"
#include "undo/CExtrusionTask.h"
#include "undo/CMultiTask.h"
#include "undo/CSuppressCloneTask.h"
#include "undo/CEditZoneTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CPropertyCommands.h"
#include "view/commands/CTextCommands.h"
#include "view/dialogs/CDlgEditTag.h"
#include "view/dialogs/CDlgTag.h"

#include <memory>

namespace {

// Null covers both no single selection and a selection that is not word art, so callers need only
// one test.
CTag* SelectedTag(CTavixView& view)
{
    CDraw* object = view.GetSingleSelection();
    return object && object->IsTag() ? dynamic_cast<CTag*>(object) : nullptr;
}

// The master page's editable zone under the last press, when another page
// is current and nothing is selected.
CTTZone* ZoneUnderLastPress(CTavixView& view)
{
    CTavixDoc* doc = view.GetTavixDocument();
    CPage* master = doc ? doc->m_pMasterPage : nullptr;
    // When the master page is itself current, its zones are edited as ordinary objects, and a
    // selected object takes precedence over a zone beneath the press.
    if (!master || master == view.m_pCurrentPage || view.GetSingleSelection())
        return nullptr;
    // The stored press is in view coordinates and must be converted before the page's hit test.
    const CPoint at = view.CanvasPoint(view.m_ptLastDown);
    CDraw* hit = master->HitTestSelection(at.x, at.y);
    return hit && hit->GetTextKind() == 3 ? dynamic_cast<CTTZone*>(hit) : nullptr;
}

} // namespace

void CTextCommands::OnEditTagText()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    // This branch cannot compete with the ones below, since ZoneUnderLastPress finds nothing while
    // an object is selected.
    if (CTTZone* zone = doc ? ZoneUnderLastPress(m_view) : nullptr) {
        // The zone's text changes on the current page only.
        const int page = doc->GetCurrentPageIndex();
        CDlgEditTag dlg;
        dlg.m_strValue = zone->GetPageText(page);
        if (dlg.DoModal() != IDOK)
            return;
        // Building or running the task may throw; the error is reported and the command ends
        // there.
        try {
            doc->m_taskStack.AddTask(new CEditZoneTask(doc, zone, page, dlg.m_strValue));
        } catch (...) {
            AfxReportCurrentException();
        }
        return;
    }
    CDraw* object = m_view.GetSingleSelection();
    if (!doc || !object)
        return;
    if (CTag* tag = SelectedTag(m_view)) {
        CDlgEditTag dlg;
        tag->GetTagText(dlg.m_strValue);
        if (dlg.DoModal() != IDOK)
            return;
        try {
            doc->m_taskStack.AddTask(new CChangeTextTagTask(doc, dlg.m_strValue));
        } catch (...) {
            AfxReportCurrentException();
        }
        return;
    }
    // Other text: edited in place, the caret where the button was last pressed.
    if (object->GetTextKind() != 0)
        m_view.Commands<CPropertyCommands>().OpenSelectedObject(m_view.m_ptLastDown);
}

void CTextCommands::OnUpdateEditTagText(CCmdUI* pCmdUI)
{
    CDraw* object = m_view.GetSingleSelection();
    // The same cases as in OnEditTagText: word art, other text, or a zone of the master page with
    // nothing selected.
    pCmdUI->Enable((object && (object->IsTag() || object->GetTextKind() != 0)) || ZoneUnderLastPress(m_view));
}

void CTextCommands::OnRemoveTag()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTag* tag = SelectedTag(m_view);
    CTTBlock* text = tag ? tag->GetPrivateText() : nullptr;
    if (!doc || !text)
        return;
    try {
        // A clone goes to the page and the word art keeps its private text, so undoing the task
        // can bring it back complete.
        doc->m_taskStack.AddTask(new CReplaceObjectTask(doc, tag, text->Clone(), 3));
    } catch (...) {
        AfxReportCurrentException();
    }
}

void CTextCommands::OnUpdateRemoveTag(CCmdUI* pCmdUI) { pCmdUI->Enable(SelectedTag(m_view) != nullptr); }

void CTextCommands::OnOtherTag()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CDraw* object = m_view.GetSingleSelection();
    if (!doc || !object || (object->GetTextKind() == 0 && !object->IsTag()))
        return;
    // The dialog calls this for its previews while it is still open, so each preview is a real
    // task on the undo stack.
    CDlgTag dlg([this](int style, STagStyle record, BOOL undoPrevious) {
        return ApplyTagToSelection(style, record, undoPrevious);
    });
    dlg.SetSource(object);
    // Without a preview the last step on the stack is an earlier edit, so it is undone only when
    // one was applied.
    if (dlg.DoModal() != IDOK && dlg.m_bPreviewApplied)
        doc->m_taskStack.UndoAndDiscardLast();
}

BOOL CTextCommands::ApplyTagToSelection(int nStyle, STagStyle record, BOOL bUndoPrevious)
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    if (!doc)
        return FALSE;
    CWaitCursor wait;
    // The previous preview is taken back before the selection is read; otherwise the target would
    // be the preview's word art and not the object as it was.
    if (bUndoPrevious)
        doc->m_taskStack.UndoAndDiscardLast();
    CDraw* target = m_view.GetSingleSelection();
    if (!target)
        return FALSE;
    CTTBlock* text = nullptr;
    if (target->GetTextKind() != 0)
        text = dynamic_cast<CTTBlock*>(target);
    else if (CTag* tag = SelectedTag(m_view))
        text = tag->GetPrivateText();
    // Held by the smart pointer, the new word art is freed on each early return below.
    std::unique_ptr<CTag> made(CTag::CreateFromStyle(nStyle));
    if (!text || !made)
        return FALSE;
    auto multi = std::make_unique<CMultiTask>(doc);
    try {
        // The question comes before the document is marked as modified, and a refusal returns
        // while the composite is still empty.
        if (text->HasClones(FALSE)) {
            if (UserServices().ShowMessage(IDS_ASK_DELETE_CLONES, MB_YESNO | MB_ICONQUESTION) != IDYES)
                return FALSE;
            multi->AddAndDo(new CSuppressCloneTask(doc));
        }
        doc->SetModifiedFlag(TRUE);
        // Word art has no shadow of its own: the text's goes, in the same step.
        if (text->HasExtrusion())
            multi->AddAndDo(new CExtrusionTask(doc, text, CExtrusionParams(0.0, 0.0, 1.0, 4, -1)));
        // The text's shadow has been removed by now, so the word art takes its text without one.
        made->SetParams(text, record);
        // From here the replacement task has the object, so the smart pointer must let go of it
        // first.
        CTag* tag = made.release();
        multi->AddAndDo(new CReplaceObjectTask(doc, target, tag, 3));
        CSettings colours;
        colours.m_fillColor = record.fillColour;
        colours.m_secondColor = record.secondColour;
        colours.m_lineColor = record.lineColour;
        colours.m_shadowColor = record.shadowColour;
        // This task names no object, so it follows the replacement, when the new word art is in
        // place.
        multi->AddAndDo(new CChangeSettingsTask(doc, colours, 0));
    } catch (...) {
        // The steps added so far have already run, so they are taken back before the error is
        // shown.
        multi->Undo(doc);
        AfxReportCurrentException();
        return FALSE;
    }
    // The stack receives the whole change as one entry, which is what lets a single
    // UndoAndDiscardLast remove a preview.
    doc->m_taskStack.AddTask(multi.release());
    return TRUE;
}
