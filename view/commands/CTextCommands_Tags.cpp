// Word art's own commands: its text edited in the tag dialog, and the tag
// taken off to leave its plain graphic text.
#include "document/CTavixDoc.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/wordart/CTag.h"
#include "platform/win/AfxReportException.h"
#include "platform/win/CCmdUI.h"
#include "undo/CChangeTextTagTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/commands/CPropertyCommands.h"
#include "view/commands/CTextCommands.h"
#include "view/dialogs/CDlgEditTag.h"

namespace {

CTag* SelectedTag(CTavixView& view)
{
    CDraw* object = view.GetSingleSelection();
    return object && object->IsTag() ? dynamic_cast<CTag*>(object) : nullptr;
}

} // namespace

void CTextCommands::OnEditTagText()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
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
    pCmdUI->Enable(object && (object->IsTag() || object->GetTextKind() != 0));
}

void CTextCommands::OnRemoveTag()
{
    CTavixDoc* doc = m_view.GetTavixDocument();
    CTag* tag = SelectedTag(m_view);
    CTTBlock* text = tag ? tag->GetPrivateText() : nullptr;
    if (!doc || !text)
        return;
    try {
        doc->m_taskStack.AddTask(new CReplaceObjectTask(doc, tag, text->Clone(), 3));
    } catch (...) {
        AfxReportCurrentException();
    }
}

void CTextCommands::OnUpdateRemoveTag(CCmdUI* pCmdUI) { pCmdUI->Enable(SelectedTag(m_view) != nullptr); }
