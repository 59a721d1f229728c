#include "undo/CTypeStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

namespace {

bool IsControlChar(BYTE ch) { return ch == 9 || ch == 10 || ch == 11 || ch == 13 || ch == 160; }

} // namespace

CTypeStaticTextTask::CTypeStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, BYTE ch, unsigned count)
    : CInsertingStaticTextTask(pDoc, pFrame), m_ch(ch), m_nCount(count)
{
}

void CTypeStaticTextTask::Do(CTavixDoc* pDoc)
{
    for (unsigned i = 0; i < m_nCount; ++i) {
        if (IsControlChar(m_ch))
            m_pStory->InsertControlChar(m_ch);
        else
            m_pStory->InsertChar(m_ch, TRUE);
    }
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, FALSE);
}

void CTypeStaticTextTask::Undo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    RemoveInserted(pDoc, m_nCount);
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

const char* CTypeStaticTextTask::GetName() { return LoadName(IDS_TYPING); }

CCutInStaticTextTask::CCutInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame) : m_delete(pDoc, pFrame, 1, 0, TRUE)
{
}

const char* CCutInStaticTextTask::GetName() { return LoadName(IDS_CUT); }
