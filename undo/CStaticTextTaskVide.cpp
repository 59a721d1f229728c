#include "undo/CStaticTextTaskVide.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CTextRect.h"
#include "undo/CTaskWithPageChange.h"

CStaticTextTaskVide::CStaticTextTaskVide(CTavixDoc*, CTextRect* pFrame)
    : m_pFrame(pFrame), m_strSaved(pFrame->GetBlock()->GetText())
{
}

void CStaticTextTaskVide::Do(CTavixDoc* pDoc)
{
    m_pFrame->SetText(CString());
    RepaintViewAndMarkModified(pDoc);
}

void CStaticTextTaskVide::Undo(CTavixDoc* pDoc)
{
    m_pFrame->SetText(m_strSaved);
    RepaintViewAndMarkModified(pDoc);
}

const char* CStaticTextTaskVide::GetName() { return LoadName(IDS_CLEAR_TEXT); }
