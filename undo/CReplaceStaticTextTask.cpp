/*
 * Replaces text in a story by absolute character offsets, so that a change can be replayed and
 * taken back without pointers into the text. ReplaceStoryRange saves what it removes, and
 * RestoreStoryRange uses that with the replacement's length to reverse it. The next-occurrence
 * task searches anew in Do from a fixed start offset. Replace-all searches in its constructor
 * alone, replacing as it finds, and its Do replays the recorded sub-tasks. Their offsets count the
 * text as the earlier replacements left it, so the order matters.
 */
#include "undo/CReplaceStaticTextTask.h"

#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <algorithm>

// Saving comes before deleting, because both the undo text and the attributes of the new text are
// read from what is about to go.
void ReplaceStoryRange(CNewBlock& story, unsigned at, unsigned length, const CString& replacement,
                       CSavedText& saved)
{
    const CTextPos start = story.MakeTextPos(at);
    story.SaveRange(start, story.MakeTextPos(at + length), saved);
    // With nothing saved there is no first run to copy, so the attributes at the insertion point
    // are taken instead.
    const CSavedText typed =
        CSavedText::OfText(replacement, saved.Count() == 0 ? story.GetCharAttrAt(start) : saved.runAttrs.front(),
                           story.m_paragraphs[start.m_paragraph]->m_parAttr);
    if (saved.Count() > 0) {
        // The deletion covers the count actually saved, not the requested length, so undo can put
        // back whatever goes.
        story.SetSelection(start, story.MakeTextPos(at + saved.Count()));
        story.DeleteKey(0);
    }
    story.m_caret = story.MakeTextPos(at);
    story.InsertSavedText(typed, TRUE);
    // The paragraph keeps its own attributes: a deleted break gave it the next one's.
    story.m_paragraphs[start.m_paragraph]->m_parAttr = saved.first;
    story.UpdateCaret();
}

namespace {

// Puts back what ReplaceStoryRange took from at, over the replacement's length.
void RestoreStoryRange(CNewBlock& story, unsigned at, unsigned replacementLength, const CSavedText& saved)
{
    story.ClearSelection();
    if (replacementLength > 0) {
        story.SetSelection(story.MakeTextPos(at), story.MakeTextPos(at + replacementLength));
        story.DeleteKey(0);
    }
    story.ClearSelection();
    story.m_caret = story.MakeTextPos(at);
    story.InsertSavedText(saved, TRUE);
    story.UpdateCaret();
}

// The selection's ends in text order.
void OrderedSelection(CNewBlock& story, CTextPos& start, CTextPos& end)
{
    // The anchor can lie after the end when the selection was made backwards; both are bound to
    // this story before they are compared.
    start = story.m_selectionAnchor;
    end = story.m_selectionEnd;
    start.m_block = end.m_block = &story;
    if (end.IsBefore(start))
        std::swap(start, end);
}

} // namespace

// -- The next occurrence. --

CFindReplaceStaticTextTask::CFindReplaceStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, CString sought,
                                                       CString replacement, BOOL bMatchCase, BOOL bWholeWord)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock()), m_strSought(std::move(sought)),
      m_strReplacement(std::move(replacement)), m_bMatchCase(bMatchCase), m_bWholeWord(bWholeWord),
      m_bHadSelection(pFrame->HasSelection()),
      m_caret(m_pStory->m_caret), m_selStart(m_pStory->m_selectionAnchor), m_selEnd(m_pStory->m_selectionEnd)
{
    // The search start is frozen as an offset: a selection from 9 back to 5 gives 5, and a redo
    // begins there wherever the caret is by then.
    CTextPos start = m_pStory->m_caret, end;
    if (m_bHadSelection)
        OrderedSelection(*m_pStory, start, end);
    m_nStart = CStaticTextTask::Synced(m_pStory, start).GetAbsoluteOffset();
}

void CFindReplaceStaticTextTask::Do(CTavixDoc* pDoc)
{
    CNewBlock& story = *m_pStory;
    story.ClearSelection();
    story.m_caret = story.MakeTextPos(m_nStart);
    m_bFound = story.Find(m_strSought, m_bMatchCase, m_bWholeWord);
    if (!m_bFound) {
        // A failed search leaves the text alone and m_bFound false, which makes Undo do nothing.
        story.m_caret = story.MakeTextPos(m_nStart);
        return;
    }
    CTextPos start, end;
    OrderedSelection(story, start, end);
    m_nAt = start.GetAbsoluteOffset();
    ReplaceStoryRange(story, m_nAt, unsigned(m_strSought.GetLength()), m_strReplacement, m_saved);
    story.SetSelection(story.MakeTextPos(m_nAt), story.MakeTextPos(m_nAt + unsigned(m_strReplacement.GetLength())));
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

void CFindReplaceStaticTextTask::Undo(CTavixDoc* pDoc)
{
    if (!m_bFound)
        return;
    GoToText(pDoc, m_pFrame);
    RestoreStoryRange(*m_pStory, m_nAt, unsigned(m_strReplacement.GetLength()), m_saved);
    m_pStory->ClearSelection();
    // The recorded positions belong to the text before the replacement, so they are synced only
    // now that it is back; the caret comes last so that its recorded place stands.
    if (m_bHadSelection)
        m_pStory->SetSelection(Synced(m_pStory, m_selStart), Synced(m_pStory, m_selEnd));
    m_pStory->m_caret = Synced(m_pStory, m_caret);
    m_pStory->UpdateCaret();
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

const char* CFindReplaceStaticTextTask::GetName() { return LoadName(IDS_REPLACE_TEXT); }

// -- One occurrence of a replace-all. --

CReplaceStaticTextTaskOnce::CReplaceStaticTextTaskOnce(CTavixDoc* pDoc, CTextRect* pFrame, unsigned length,
                                                       CString replacement)
    : CStaticTextTask(pDoc), m_pStory(pFrame->GetBlock()), m_nLength(length),
      m_strReplacement(std::move(replacement))
{
    // The search's selection must still be in place here, since the offset is read from it; Do
    // then works from the offset alone.
    CTextPos start, end;
    OrderedSelection(*m_pStory, start, end);
    m_nAt = Synced(m_pStory, start).GetAbsoluteOffset();
}

void CReplaceStaticTextTaskOnce::Do(CTavixDoc*)
{
    ReplaceStoryRange(*m_pStory, m_nAt, m_nLength, m_strReplacement, m_saved);
}

void CReplaceStaticTextTaskOnce::Undo(CTavixDoc*)
{
    RestoreStoryRange(*m_pStory, m_nAt, unsigned(m_strReplacement.GetLength()), m_saved);
}

const char* CReplaceStaticTextTaskOnce::GetName() { return LoadName(IDS_REPLACE_TEXT); }

// -- Replace-all. --

CReplaceStaticTextTask::CReplaceStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, const CString& sought,
                                               const CString& replacement, BOOL bMatchCase, BOOL bWholeWord)
    : CMultiTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock()), m_goBack(pDoc),
      m_bHadSelection(pFrame->HasSelection())
{
    CNewBlock& story = *m_pStory;
    m_caret = story.m_caret;
    if (story.m_paragraphCount == 0 || sought.IsEmpty())
        return;
    CTextPos start, end;
    if (m_bHadSelection) {
        m_selStart = story.m_selectionAnchor;
        m_selEnd = story.m_selectionEnd;
        OrderedSelection(story, start, end);
    } else {
        start = story.MakeTextPos(0);
        story.GetEndPos(end);
    }
    m_nStart = CStaticTextTask::Synced(m_pStory, start).GetAbsoluteOffset();
    m_nEnd = CStaticTextTask::Synced(m_pStory, end).GetAbsoluteOffset();
    const unsigned soughtLength = unsigned(sought.GetLength());
    const unsigned replacementLength = unsigned(replacement.GetLength());
    story.ClearSelection();
    story.m_caret = story.MakeTextPos(m_nStart);
    // Traced on a selection of aXbXc, 0 to 5, with X replaced by YY: the match at 1 moves the end
    // to 6 and the caret to 3, the match at 4 moves them to 7 and 6, and the rest holds no match.
    while (story.m_caret.GetAbsoluteOffset() < m_nEnd && story.Find(sought, bMatchCase, bWholeWord)) {
        CTextPos found, foundEnd;
        OrderedSelection(story, found, foundEnd);
        const unsigned at = found.GetAbsoluteOffset();
        if (at >= m_nEnd)
            break;
        AddAndDo(new CReplaceStaticTextTaskOnce(pDoc, pFrame, soughtLength, replacement));
        ++m_nCount;
        m_nEnd = m_nEnd + replacementLength - soughtLength;
        story.ClearSelection();
        // Resuming after the replacement keeps it out of the search; otherwise replacing a by aa
        // would find its own result again and again.
        story.m_caret = story.MakeTextPos(at + replacementLength);
    }
    story.ClearSelection();
    if (m_bHadSelection && m_nCount > 0)
        story.SetSelection(story.MakeTextPos(m_nStart), story.MakeTextPos(m_nEnd));
    else if (m_nCount == 0)
        story.m_caret = CStaticTextTask::Synced(m_pStory, m_caret);
    story.UpdateCaret();
}

void CReplaceStaticTextTask::Do(CTavixDoc* pDoc)
{
    CMultiTask::Do(pDoc);
    m_pStory->ClearSelection();
    if (m_bHadSelection)
        m_pStory->SetSelection(m_pStory->MakeTextPos(m_nStart), m_pStory->MakeTextPos(m_nEnd));
    m_pStory->UpdateCaret();
    // The sub-tasks do not repaint, so the frame is redrawn once here for all of them.
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->RedrawObject(m_pFrame, TRUE, TRUE);
    pDoc->SetModifiedFlag();
}

void CReplaceStaticTextTask::Undo(CTavixDoc* pDoc)
{
    // The sub-tasks are undone first: the recorded selection and caret fit the original text,
    // unlike m_nStart and m_nEnd, which Do uses for the replaced text.
    CMultiTask::Undo(pDoc);
    m_pStory->ClearSelection();
    if (m_bHadSelection)
        m_pStory->SetSelection(CStaticTextTask::Synced(m_pStory, m_selStart), CStaticTextTask::Synced(m_pStory, m_selEnd));
    m_pStory->m_caret = CStaticTextTask::Synced(m_pStory, m_caret);
    m_pStory->UpdateCaret();
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->RedrawObject(m_pFrame, TRUE, TRUE);
    pDoc->SetModifiedFlag();
}

void CReplaceStaticTextTask::BeforeRedo(CTavixDoc* pDoc)
{
    // This class is not a CStaticTextTask, so the m_goBack member, built along with it, supplies
    // the return to the page and the frame.
    m_goBack.GoToText(pDoc, m_pFrame);
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->UpdateContextBars();
}

const char* CReplaceStaticTextTask::GetName() { return LoadName(IDS_REPLACE_TEXT); }
