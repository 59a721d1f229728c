/*
 * Inserts text or copied character objects at a saved caret and measures the gain as a difference
 * of absolute caret offsets, which Undo then removes. FromCopies first reduces the clipboard's
 * objects to codes and looks; InsertObjects replays them into the story one at a time. Do must
 * record the caret paragraph's attributes before inserting, because a pasted break can overwrite
 * them and Undo needs them.
 */
#include "undo/CPasteInStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "graphictext/CTTChar.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

PastedTextObjects PastedTextObjects::FromCopies(const std::vector<CDraw*>& objects,
                                                const std::vector<CParAttr*>& parAttrs)
{
    PastedTextObjects pasted;
    for (CDraw* pObject : objects) {
        const CTTChar* pChar = CTTChar::AsTTChar(pObject);
        if (!pChar)
            continue;
        const CChar& glyph = pChar->Glyph();
        PastedTextChar c;
        c.code = pChar->GetCode();
        c.attr.m_logFont = glyph.m_LogFont;
        c.attr.m_color = glyph.m_Settings.m_fillColor;
        c.attr.m_highlightColor = glyph.m_Settings.m_secondColor;
        // A merge field's flag is its reference less 20, a counter's the
        // reference itself.
        c.attr.m_extra = c.code == 15 ? glyph.m_bDeferred + 20 : c.code == 30 ? glyph.m_bDeferred : 0;
        pasted.chars.push_back(c);
    }
    // Null records are dropped here, so InsertObjects can copy each one in turn.
    for (const CParAttr* pAttr : parAttrs)
        if (pAttr)
            pasted.paragraphs.push_back(*pAttr);
    return pasted;
}

CPasteInStaticTextTask::CPasteInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, CString text)
    : CInsertingStaticTextTask(pDoc, pFrame), m_strText(std::move(text))
{
}

CPasteInStaticTextTask::CPasteInStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, PastedTextObjects objects)
    : CInsertingStaticTextTask(pDoc, pFrame), m_objects(std::move(objects)), m_bObjects(true)
{
}

void CPasteInStaticTextTask::InsertObjects()
{
    CNewBlock& story = *m_pStory;
    size_t nextParagraph = 0;
    for (const PastedTextChar& c : m_objects.chars) {
        if (c.code == 13) {
            // Read before the split, since the caret may move on with it. Pasting "ab", a break
            // and "cd" with one record gives that record to the paragraph holding "ab"; once the
            // records run out, later paragraphs take none.
            const unsigned ended = story.m_caret.m_paragraph;
            story.SplitParagraph(FALSE);
            if (nextParagraph < m_objects.paragraphs.size() && ended < story.m_paragraphCount)
                story.m_paragraphs[ended]->m_parAttr = m_objects.paragraphs[nextParagraph++];
            continue;
        }
        story.SetPendingCharAttr(c.attr);
        // Codes below 32 other than tab, the field codes and the break insert nothing.
        if (c.code == 15 || c.code == 30)
            story.InsertField(c.attr.m_extra, c.code, FALSE);
        else if (c.code == 9 || c.code >= 32)
            story.InsertChar(c.code, FALSE);
    }
    story.ReflowAll();
    story.UpdateCaret();
}

void CPasteInStaticTextTask::Do(CTavixDoc* pDoc)
{
    m_pStory->ClearSelection();
    // Each run starts from the saved caret, passed through Synced, so a redo inserts in the same
    // place.
    m_pStory->m_caret = Synced(m_pStory, m_caret);
    const unsigned before = m_pStory->m_caret.GetAbsoluteOffset();
    m_caretParAttr = m_pStory->m_paragraphs[m_pStory->m_caret.m_paragraph]->m_parAttr;
    if (m_bObjects)
        InsertObjects();
    else
        m_pStory->InsertOutsideText(m_strText, TRUE);
    // If the caret went from offset 10 to 15, Undo removes 5 characters.
    m_nInserted = m_pStory->m_caret.GetAbsoluteOffset() - before;
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

void CPasteInStaticTextTask::Undo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    if (m_bObjects) {
        // The paragraph the first break ended gets its own attributes back
        // before the pasted breaks join it to the rest again.
        const CTextPos caret = Synced(m_pStory, m_caret);
        if (caret.m_paragraph < m_pStory->m_paragraphCount)
            m_pStory->m_paragraphs[caret.m_paragraph]->m_parAttr = m_caretParAttr;
    }
    RemoveInserted(pDoc, m_nInserted);
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

const char* CPasteInStaticTextTask::GetName() { return LoadName(IDS_PASTE); }
