#include "undo/CStaticTextTaskVide.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

CStaticTextTaskVide::CStaticTextTaskVide(CTavixDoc* pDoc, CTextRect* pFrame)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock())
{
    CTextPos end;
    m_pStory->GetEndPos(end);
    m_pStory->SaveRange(m_pStory->MakeTextPos(0), end, m_saved);
    m_caret = m_pStory->m_caret;
}

void CStaticTextTaskVide::Do(CTavixDoc* pDoc)
{
    if (m_saved.Count() > 0) {
        CTextPos end;
        m_pStory->GetEndPos(end);
        m_pStory->SetSelection(m_pStory->MakeTextPos(0), end);
        m_pStory->DeleteKey(0);
    }
    RepaintText(pDoc, m_pFrame, FALSE, FALSE, FALSE);
}

void CStaticTextTaskVide::Undo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    m_pStory->ClearSelection();
    m_pStory->m_caret = m_pStory->MakeTextPos(0);
    m_pStory->InsertSavedText(m_saved, TRUE);
    m_pStory->m_caret = Synced(m_pStory, m_caret);
    m_pStory->UpdateCaret();
    RepaintText(pDoc, m_pFrame, FALSE, FALSE, FALSE);
}

const char* CStaticTextTaskVide::GetName() { return LoadName(IDS_CLEAR_TEXT); }
