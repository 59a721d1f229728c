/*
 * Has an RTF parser type into the frame's story at the saved caret, then counts what was added so
 * Undo can remove it.
 */
#include "undo/CPasteRtfTask.h"

#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "text/rtf/CParseRTFToTextDraw.h"

CPasteRtfTask::CPasteRtfTask(CTavixDoc* pDoc, CTextRect* pFrame, QByteArray rtf, const CFontCaract& font)
    : CInsertingStaticTextTask(pDoc, pFrame), m_rtf(std::move(rtf)), m_font(font)
{
}

void CPasteRtfTask::Do(CTavixDoc* pDoc)
{
    m_pStory->ClearSelection();
    m_pStory->m_caret = Synced(m_pStory, m_caret);
    const unsigned before = m_pStory->m_caret.GetAbsoluteOffset();
    // A parse error keeps what was typed before it.
    CParseRTFToTextDraw parser;
    parser.Run(m_rtf.constData(), size_t(m_rtf.size()), m_font, m_pFrame);
    // Counted from the caret's movement, not the length of m_rtf, as that also holds markup; after
    // a parse error it covers just the part typed.
    m_nInserted = m_pStory->m_caret.GetAbsoluteOffset() - before;
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

void CPasteRtfTask::Undo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    RemoveInserted(pDoc, m_nInserted);
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

const char* CPasteRtfTask::GetName() { return LoadName(IDS_PASTE); }
