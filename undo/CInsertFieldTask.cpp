/*
 * Ties whole objects to merge fields through their internal name, and points graphic-text fields
 * at another index. The object is the first member of the recorded selection. The constructors
 * save the old name, value or picture before Do changes them. The barcode and picture tasks run
 * the base Undo first, which takes the field name away, and then put their own content back.
 */
#include "undo/CInsertFieldTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "graphictext/CTTField.h"
#include "pictures/CTvxBmp.h"
#include "resources/StringIds.h"
#include "tables/CBarCode.h"

#include <utility>

CString FieldReferenceName(int index)
{
    CString name;
    // Index 3 gives the byte 0xB5 followed by "@<<3>>". The hex escape ends at the at sign, which
    // is no hex digit.
    name.Format("\xB5@<<%d>>", index);
    return name;
}

bool IsFieldReferenceName(const CString& name)
{
    // Where char is signed, the byte 0xB5 reads as -75 and would not equal 181 without the cast.
    return !name.IsEmpty() && static_cast<unsigned char>(name[0]) == 0xB5;
}

// -- CInsertFieldTask --

CInsertFieldTask::CInsertFieldTask(CTavixDoc* pDoc, int fieldIndex)
    : CTaskTmpGroup(pDoc), m_nFieldIndex(fieldIndex)
{
    // This name also decides, in Do and in Undo, whether the merge field count changes.
    if (CDraw* pObject = FirstMember())
        m_strOldName = pObject->GetInternalName();
}

const char* CInsertFieldTask::GetName() { return LoadName(IDS_INSERT_FIELD); }

CDraw* CInsertFieldTask::FirstMember()
{
    POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr);
    return pos ? m_savedSelection.GetNextChild(&pos) : nullptr;
}

// Null means no page or an empty recorded selection; Do and Undo then stop without touching the
// name or the count.
CDraw* CInsertFieldTask::EnterField(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return nullptr;
    RestoreSelectionAndClones(pDoc, FALSE);
    m_savedSelection.Refresh();
    return FirstMember();
}

void CInsertFieldTask::LeaveField(CTavixDoc* pDoc)
{
    if (!pDoc->m_pCurrentPage)
        return;
    RestoreSelectionAndClones(pDoc, FALSE);
    m_savedSelection.Refresh();
    RestoreSelection(pDoc, FALSE);
    RefreshContextBars(pDoc);
}

void CInsertFieldTask::Do(CTavixDoc* pDoc)
{
    CDraw* pObject = EnterField(pDoc);
    if (!pObject)
        return;
    RestoreSelection(pDoc, FALSE);
    pObject->SetInternalName(FieldReferenceName(m_nFieldIndex));
    // An object that already showed a field is counted already: going from field 2 to field 5
    // leaves the count alone. Undo makes the same test on the same old name, so the two balance.
    if (!IsFieldReferenceName(m_strOldName))
        pDoc->AdjustMergeFieldCount(1);
    RestoreSelectionAndClones(pDoc, TRUE);
    m_savedSelection.Refresh();
    RestoreSelection(pDoc, FALSE);
    // Comes after the renaming, since the name says which field to show.
    pObject->UpdateFields();
    RefreshContextBars(pDoc);
}

void CInsertFieldTask::Undo(CTavixDoc* pDoc)
{
    CDraw* pObject = EnterField(pDoc);
    if (!pObject)
        return;
    RestoreSelectionAndGroupChildren(pDoc, FALSE);
    pObject->SetInternalName(m_strOldName);
    if (!IsFieldReferenceName(m_strOldName))
        pDoc->AdjustMergeFieldCount(-1);
    LeaveField(pDoc);
}

// -- CInsertFieldBarCodeTask --

CInsertFieldBarCodeTask::CInsertFieldBarCodeTask(CTavixDoc* pDoc, int fieldIndex)
    : CInsertFieldTask(pDoc, fieldIndex)
{
    // Saved now because showing a field can replace the barcode's text.
    if (CDraw* pObject = FirstMember(); pObject && pObject->IsBarCode())
        m_strOldValue = static_cast<CBarCode*>(pObject)->GetText();
}

void CInsertFieldBarCodeTask::Undo(CTavixDoc* pDoc)
{
    CInsertFieldTask::Undo(pDoc);
    CDraw* pObject = FirstMember();
    if (!pObject || !pObject->IsBarCode())
        return;
    auto* pBarCode = static_cast<CBarCode*>(pObject);
    pBarCode->SetValue(m_strOldValue, pBarCode->GetType());
    // Runs a second time, as the value changed after the base Undo had refreshed the selection.
    LeaveField(pDoc);
}

// -- CInsertFieldBmpTask --

CInsertFieldBmpTask::CInsertFieldBmpTask(CTavixDoc* pDoc, int fieldIndex) : CInsertFieldTask(pDoc, fieldIndex)
{
    CDraw* pObject = FirstMember();
    // Any other object leaves m_old unfilled; Undo makes the same type test before it restores
    // from it.
    if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CTvxBmp)))
        return;
    m_old.Take(*static_cast<CTvxBmp*>(pObject), true);
    if (CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent())) {
        POINT at{0, 0};
        pParent->GetDirectChildOffset(&at, pObject);
        m_ptPlace = at;
    }
}

void CInsertFieldBmpTask::Undo(CTavixDoc* pDoc)
{
    CInsertFieldTask::Undo(pDoc);
    CDraw* pObject = FirstMember();
    if (!pObject || !pObject->IsKindOf(RUNTIME_CLASS(CTvxBmp)))
        return;
    m_old.Restore(*static_cast<CTvxBmp*>(pObject));
    // The place is set after the picture is restored, so that it is the last word on where the
    // picture sits.
    if (CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent()))
        pParent->SetChildOffset(pObject, m_ptPlace.x, m_ptPlace.y);
    RestoreSelection(pDoc, TRUE);
    m_savedSelection.Refresh();
}

// -- CModifyFieldTask --

CModifyFieldTask::CModifyFieldTask(CTavixDoc* pDoc, int fieldIndex)
    : CTaskTmpGroup(pDoc), m_nFieldIndex(fieldIndex)
{
}

const char* CModifyFieldTask::GetName() { return LoadName(IDS_LINK_TO_FIELD); }

void CModifyFieldTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return;
    RestoreSelectionAndClones(pDoc, FALSE);
    m_savedSelection.Refresh();
    RestoreSelection(pDoc, FALSE);
    POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr);
    // The cast gives null both for an empty selection and for an object that is no graphic-text
    // field; nothing is exchanged then.
    if (auto* pField = dynamic_cast<CTTField*>(pos ? m_savedSelection.GetNextChild(&pos) : nullptr)) {
        // With 7 in the task and 2 in the field, the first run leaves 7 in the field and 2 in the
        // task, ready for the next run to turn it back.
        std::swap(m_nFieldIndex, pField->m_nFieldIndex);
        pField->UpdateFields();
    }
    RestoreSelectionAndClones(pDoc, FALSE);
    m_savedSelection.Refresh();
    RestoreSelection(pDoc, FALSE);
    RefreshContextBars(pDoc);
}
