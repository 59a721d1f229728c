/*
 * Do swaps the barcode's four properties with those the task holds, so a second run puts the
 * former ones back and Undo is simply Do. The barcode is reached through the view: the restored
 * selection must come down to a single barcode, otherwise nothing is exchanged.
 */
#include "undo/CBarCodePropertiesTask.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "tables/CBarCode.h"
#include "document/CPageViewLink.h"

CBarCodePropertiesTask::CBarCodePropertiesTask(CTavixDoc* pDoc, int kind, CString value,
                                               int showNumber, int rotation)
    : CTaskTmpGroup(pDoc), m_bShowNumber(showNumber), m_nRotation(rotation), m_nKind(kind),
      m_strValue(std::move(value))
{
}

void CBarCodePropertiesTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelection(pDoc, FALSE);
    CPageViewLink* pView = pPage->GetView();
    CDraw* pObject = pView ? pView->GetSingleSelection() : nullptr;
    if (pObject && pObject->IsBarCode() && pObject->IsKindOf(RUNTIME_CLASS(CBarCode))) {
        auto* pBarCode = static_cast<CBarCode*>(pObject);
        // All four current values are read before SetValue replaces the text and type; they enter
        // the members only once the new ones are applied.
        const int showNumber = pBarCode->m_bShowNumber;
        const int rotation = pBarCode->m_nRotation;
        const int kind = pBarCode->GetType();
        CString value = pBarCode->GetText();
        pBarCode->SetValue(m_strValue, m_nKind);
        pBarCode->m_bShowNumber = m_bShowNumber;
        pBarCode->m_nRotation = m_nRotation;
        pBarCode->InvalidateInView(FALSE);
        m_bShowNumber = showNumber;
        m_nRotation = rotation;
        m_nKind = kind;
        m_strValue = std::move(value);
    }
    // Reached whether or not a barcode was found.
    LeaveSelection(pDoc);
}

void CBarCodePropertiesTask::Undo(CTavixDoc* pDoc) { Do(pDoc); }

const char* CBarCodePropertiesTask::GetName() { return LoadName(IDS_UNDO_CHANGE_BARCODE); }
