/*
 * Exchanges the text of the single selected tag with the stored one, so the same code serves Do
 * and Undo. With "A" on the tag and "B" stored, a Do leaves "B" on the tag and "A" stored, and the
 * next call reverses it.
 */
#include "undo/CChangeTextTagTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "graphictext/wordart/CTag.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

CChangeTextTagTask::CChangeTextTagTask(CTavixDoc* pDoc, CString text)
    : CTaskTmpGroup(pDoc), m_strText(std::move(text))
{
}

void CChangeTextTagTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    CPageViewLink* pView = pDoc->m_pCurrentPage->GetView();
    CDraw* pObject = pView ? pView->GetSingleSelection() : nullptr;
    // Without a matching tag nothing is swapped, and m_strText keeps its value.
    if (pObject && pObject->IsTag() && pObject->IsKindOf(RUNTIME_CLASS(CTag))) {
        auto* pTag = static_cast<CTag*>(pObject);
        CString former;
        pTag->GetTagText(former);
        pTag->SetText(m_strText);
        m_strText = std::move(former);
    }
    RestoreSelection(pDoc, FALSE);
    pSelection->Refresh();
}

void CChangeTextTagTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CChangeTextTagTask::GetName() { return LoadName(IDS_UNDO_CHANGE_TEXT); }
