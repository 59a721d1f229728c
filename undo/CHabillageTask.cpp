/*
 * Sets one text-wrap value on the members of the recorded selection and gives each its own former
 * value back. Do and Undo both run Exchange and differ only in where the values come from and
 * where the old ones go. Do fills m_former in walking order, so Undo relies on meeting the same
 * members in the same order.
 */
#include "undo/CHabillageTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "resources/StringIds.h"

CHabillageTask::CHabillageTask(CTavixDoc* pDoc, TextWrap wrap) : CTaskTmpGroup(pDoc), m_wrap(wrap)
{
    RestoreSelectionAndGroupChildren(pDoc, TRUE);
}

template <class Give, class Take>
void CHabillageTask::Exchange(CTavixDoc* pDoc, Give give, Take taken)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    size_t index = 0;
    for (POSITION pos = pSelection->GetLastChildPosition(nullptr); pos; ++index) {
        CDraw* pMember = pSelection->GetPrevChild(&pos);
        if (!pMember)
            continue;
        // The count of wrapping children belongs to the member's own parent,
        // which is not the page for the children of a group.
        CComplexDraw* pParent = CComplexDraw::AsComplex(pMember->GetParent());
        // The member is counted out while it still has its old wrap and counted in once it has the
        // new one, so each count is made under the wrap it belongs to.
        if (pParent)
            pParent->CountWrapping(pMember, -1);
        TextWrap former;
        pMember->ExchangeTextWrap(&former, give(index));
        if (pParent)
            pParent->CountWrapping(pMember, +1);
        pMember->ReflowWrappedTexts();
        taken(index, former);
    }
    LeaveSelection(pDoc);
}

void CHabillageTask::Do(CTavixDoc* pDoc)
{
    // A redo fills the list again; without this, its values would land behind those of the first
    // run.
    m_former.clear();
    Exchange(
        pDoc, [&](size_t) { return m_wrap; },
        [&](size_t, TextWrap former) { m_former.push_back(former); });
}

void CHabillageTask::Undo(CTavixDoc* pDoc)
{
    Exchange(
        pDoc, [&](size_t i) { return i < m_former.size() ? m_former[i] : TextWrap{}; },
        [](size_t, TextWrap) {});
}

const char* CHabillageTask::GetName() { return LoadName(IDS_UNDO_TEXT_WRAP); }
