#include "undo/CPasteInStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

CPasteInStaticTextTask::CPasteInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, CString text)
    : CInsertingStaticTextTask(pDoc, pFrame), m_strText(std::move(text))
{
}

void CPasteInStaticTextTask::Do(CTavixDoc* pDoc)
{
    m_pStory->ClearSelection();
    m_pStory->m_caret = Synced(m_pStory, m_caret);
    const unsigned before = m_pStory->m_caret.GetAbsoluteOffset();
    m_pStory->InsertOutsideText(m_strText, TRUE);
    m_nInserted = m_pStory->m_caret.GetAbsoluteOffset() - before;
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

void CPasteInStaticTextTask::Undo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    RemoveInserted(pDoc, m_nInserted);
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

const char* CPasteInStaticTextTask::GetName() { return LoadName(IDS_PASTE); }
