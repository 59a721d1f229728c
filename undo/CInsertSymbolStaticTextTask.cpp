#include "undo/CInsertSymbolStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CTextRect.h"
#include "undo/CTaskWithPageChange.h"

CInsertSymbolStaticTextTask::CInsertSymbolStaticTextTask(CTavixDoc*, CTextRect* pFrame, BYTE ch,
                                                         const CFontCaract& font)
    : m_pFrame(pFrame), m_ch(ch), m_font(font)
{
}

void CInsertSymbolStaticTextTask::Do(CTavixDoc* pDoc)
{
    m_strBefore = m_pFrame->GetBlock()->GetText();
    m_pFrame->InsertPlainText(CString(char(m_ch), 1));
    RepaintViewAndMarkModified(pDoc);
}

void CInsertSymbolStaticTextTask::Undo(CTavixDoc* pDoc)
{
    m_pFrame->SetText(m_strBefore);
    RepaintViewAndMarkModified(pDoc);
}

const char* CInsertSymbolStaticTextTask::GetName() { return LoadName(IDS_INSERT_SYMBOL_TASK); }
