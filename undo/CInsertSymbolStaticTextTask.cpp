/*
 * Types one symbol character in its own font by running an ordinary typing task, m_type, under a
 * temporarily changed typing face.
 */
#include "undo/CInsertSymbolStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

CInsertSymbolStaticTextTask::CInsertSymbolStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, BYTE ch,
                                                         const CFontCaract& font)
    : m_pFrame(pFrame), m_ch(ch), m_font(font), m_type(pDoc, pFrame, ch, 1)
{
}

void CInsertSymbolStaticTextTask::Do(CTavixDoc* pDoc)
{
    CNewBlock* pStory = m_pFrame->GetBlock();
    const CCharAttr kept = pStory->SetTypingFace(m_font);
    m_type.Do(pDoc);
    // Gives the story its former typing look back; otherwise text typed next would continue in the
    // symbol's font.
    pStory->SetTypingCharAttr(kept);
}

const char* CInsertSymbolStaticTextTask::GetName() { return LoadName(IDS_INSERT_SYMBOL_TASK); }
