/*
 * Carries out text edits in a frame so that they can be undone and redone. GoToText brings back
 * the page and the frame before a change, and RepaintText shows it afterwards. Stored positions
 * pass through Synced before use, because the layout may have changed since. Inserting over a
 * selection first runs a nested delete task, built without repainting, and undo goes the opposite
 * way: the inserted characters leave, then the nested task puts the old text back.
 */
#include "undo/CStaticTextTask.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CUndoServices.h"

void CStaticTextTask::GoToText(CTavixDoc* pDoc, CTextRect* pFrame)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    CPageViewLink* pView = CurrentPageView(pDoc);
    // If this very frame is already selected and being edited, there is nothing to bring back, and
    // the editing goes on undisturbed.
    if (pPage && pView && pPage->GetSelectionGroup()->GetChildCount() == 1 &&
        pPage->GetSelectionGroup()->GetSingleMember() == pFrame && pView->HasMouseState() &&
        pView->GetMouseState() == CPageViewLink::kMouseEditingText)
        return;
    // Within one step over a table's cells the selection the first cell
    // found (the table, or one of its cells) stays: selecting each cell in
    // turn would cost the whole table every time.
    if (pPage && InBatchUpdate() && pPage->GetSelectionGroup()->GetChildCount() == 1 &&
        pFrame->GetParent() && pFrame->GetParent()->GetTableKind() != 0) {
        CDraw* pSingle = pPage->GetSelectionGroup()->GetSingleMember();
        if (pSingle && (pSingle == pFrame->GetParent() || pSingle->GetParent() == pFrame->GetParent()))
            return;
    }
    GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    pDoc->SelectObject(pFrame);
    if (m_nMouseState == CPageViewLink::kMouseEditingText)
        pFrame->SetEditState(1);
}

void CStaticTextTask::RepaintText(CTavixDoc* pDoc, CTextRect* pFrame, BOOL bWhole, BOOL bFollow, BOOL bSync)
{
    // Within a batch a table's cell invalidates its table's place and leaves
    // the bars to the end of the step: looking the cell up in the page (and
    // its clones), once for each of a large table's cells, costs the whole
    // table every time.
    CDraw* pTable = pFrame->GetParent();
    if (InBatchUpdate() && pTable && pTable->GetTableKind() != 0) {
        CPageViewLink* pView = CurrentPageView(pDoc);
        CPage* pPage = pTable->GetPage();
        if (pView && pPage && pPage == pDoc->m_pCurrentPage) {
            // The table's rectangle is moved by its offset in the page: a left edge at 0 in a
            // table placed at 300 is invalidated from 300.
            CRect rc;
            pTable->GetRect(&rc);
            POINT at{0, 0};
            pPage->GetChildOffset(&at, pTable);
            rc.OffsetRect(at.x, at.y);
            pView->InvalidateDocRect(rc, FALSE, 0);
        }
        pDoc->SetModifiedFlag();
        return;
    }
    if (CPageViewLink* pView = CurrentPageView(pDoc)) {
        pView->RedrawObject(pFrame, bWhole, TRUE);
        if (bFollow && pView->HasMouseState() && pView->GetMouseState() == CPageViewLink::kMouseEditingText)
            pView->FollowTextCaret(pFrame, TRUE, nullptr);
        if (bSync)
            pView->UpdateContextBars();
    }
    pDoc->SetModifiedFlag();
}

void CStaticTextTask::PutBackSelection(CNewBlock* pStory, BOOL bHadSelection, const CTextPos& start,
                                       const CTextPos& end, const CTextPos& caret)
{
    // The text must already be back in the state in which these positions were recorded. The caret
    // is set after the selection so that its recorded place stands.
    pStory->ClearSelection();
    if (bHadSelection)
        pStory->SetSelection(Synced(pStory, start), Synced(pStory, end));
    pStory->m_caret = Synced(pStory, caret);
    pStory->UpdateCaret();
}

CTextPos CStaticTextTask::Synced(CNewBlock* pStory, CTextPos pos)
{
    // The position is a copy, so the stored one stays untouched; a story without paragraphs has no
    // layout to sync to.
    pos.m_block = pStory;
    if (pStory->m_paragraphCount > 0)
        pos.SyncLayout();
    return pos;
}

// -- Text that goes in at the caret. --

CInsertingStaticTextTask::CInsertingStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock()), m_bHadSelection(pFrame->HasSelection())
{
    if (m_bHadSelection) {
        // The selected text is deleted at once, in the constructor, so m_caret below is the place
        // where the insertion begins and not the caret from before the deletion.
        m_pReplaced = std::make_unique<CTypeDeleteStaticTextTask>(pDoc, pFrame, 1, 0, FALSE);
        m_pReplaced->Do(pDoc);
    } else {
        m_pTyping.reset(m_pStory->GetPendingCharAttr());
    }
    m_caret = m_pStory->m_caret;
}

CInsertingStaticTextTask::~CInsertingStaticTextTask() = default;

void CInsertingStaticTextTask::BeforeRedo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    if (m_pReplaced) {
        // BeforeRedo selects the replaced text again and Do deletes it; without the first, Do
        // would have no selection to delete.
        m_pReplaced->BeforeRedo(pDoc);
        m_pReplaced->Do(pDoc);
    } else {
        m_pStory->ClearSelection();
        m_pStory->m_caret = Synced(m_pStory, m_caret);
        m_pStory->UpdateCaret();
        if (m_pTyping)
            m_pStory->SetPendingCharAttr(*m_pTyping);
    }
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->UpdateContextBars();
}

void CInsertingStaticTextTask::RemoveInserted(CTavixDoc* pDoc, unsigned n)
{
    m_pStory->ClearSelection();
    const CTextPos caret = Synced(m_pStory, m_caret);
    // DeleteChars removes backwards from the caret, so the caret first goes to the end of the
    // insertion: 4 characters inserted at 10 put it at 14.
    m_pStory->m_caret = m_pStory->MakeTextPos(caret.GetAbsoluteOffset() + n);
    m_pStory->GetParAttrAtSelection();
    m_pStory->DeleteChars(n);
    if (m_pReplaced) {
        // The nested undo counts on offsets from before the insertion, so it has to follow the
        // removal.
        m_pReplaced->Undo(pDoc);
    } else {
        m_pStory->UpdateCaret();
        if (m_pTyping)
            m_pStory->SetPendingCharAttr(*m_pTyping);
    }
}

// -- Deleting. --

namespace {

// Characters of the story, every end mark included.
unsigned StoryLength(const CNewBlock& story)
{
    unsigned n = 0;
    for (unsigned i = 0; i < story.m_paragraphCount; ++i)
        n += story.m_paragraphs[i]->m_length;
    return n;
}

} // namespace

// Records what will go but deletes nothing yet. Direction 0 takes the characters before the caret,
// other values those after it, and a selection overrides both direction and count.
CTypeDeleteStaticTextTask::CTypeDeleteStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, int direction,
                                                     unsigned count, BOOL bRepaint)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock()), m_nDirection(direction),
      m_nCount(count), m_bRepaint(bRepaint), m_bHadSelection(pFrame->HasSelection())
{
    CNewBlock& story = *m_pStory;
    m_caret = story.m_caret;
    if (story.m_paragraphCount == 0)
        return;
    const unsigned at = Synced(m_pStory, m_caret).GetAbsoluteOffset();
    if (m_bHadSelection) {
        m_selStart = story.m_selectionAnchor;
        m_selEnd = story.m_selectionEnd;
        CTextPos s = Synced(m_pStory, m_selStart), e = Synced(m_pStory, m_selEnd);
        if (e.IsBefore(s))
            std::swap(s, e);
        story.SaveRange(s, e, m_saved);
    } else if (count == 0) {
        m_saved.start = at;
    } else if (direction == 0) {
        // With the caret at 3, a count of 5 saves 0 to 3 instead of wrapping below zero.
        story.SaveRange(story.MakeTextPos(at > count ? at - count : 0), story.MakeTextPos(at), m_saved);
    } else {
        // The last end mark stays.
        const unsigned last = StoryLength(story) - 1;
        // In a story of 10 characters with the caret at 7, a count of 5 is cut to the range 7 to
        // 9.
        story.SaveRange(story.MakeTextPos(at), story.MakeTextPos(std::min(last, at + count)), m_saved);
    }
}

void CTypeDeleteStaticTextTask::Do(CTavixDoc* pDoc)
{
    CNewBlock& story = *m_pStory;
    if (m_bHadSelection) {
        story.DeleteKey(0);
    } else if (m_saved.Count() > 0) {
        story.ClearSelection();
        // Both directions delete backwards from the end of the saved range, so a forward delete
        // first moves the caret past its characters.
        story.m_caret = story.MakeTextPos(m_saved.start + m_saved.Count());
        story.DeleteChars(m_saved.Count());
    }
    if (m_bRepaint)
        RepaintText(pDoc, m_pFrame, FALSE, TRUE, !m_bHadSelection && m_nCount == 1);
}

void CTypeDeleteStaticTextTask::BeforeRedo(CTavixDoc* pDoc)
{
    // With m_bRepaint false, as in the delete nested in an insertion, the enclosing task has
    // already gone to the text.
    if (m_bRepaint)
        GoToText(pDoc, m_pFrame);
    CNewBlock& story = *m_pStory;
    story.m_caret = Synced(m_pStory, m_caret);
    story.ClearSelection();
    if (m_bHadSelection) {
        story.SetSelection(Synced(m_pStory, m_selStart), Synced(m_pStory, m_selEnd));
        story.m_caret = Synced(m_pStory, m_caret);
    }
    story.GetParAttrAtSelection();
    if (m_bRepaint && (m_bHadSelection || m_nCount == 0))
        if (CPageViewLink* pView = CurrentPageView(pDoc))
            pView->UpdateContextBars();
}

void CTypeDeleteStaticTextTask::Undo(CTavixDoc* pDoc)
{
    if (m_bRepaint)
        GoToText(pDoc, m_pFrame);
    CNewBlock& story = *m_pStory;
    story.ClearSelection();
    story.m_caret = story.MakeTextPos(m_saved.start);
    story.GetParAttrAtSelection();
    story.InsertSavedText(m_saved, TRUE);
    // These positions fit the text once the saved part is in again, so this follows the insertion.
    if (m_bHadSelection)
        story.SetSelection(Synced(m_pStory, m_selStart), Synced(m_pStory, m_selEnd));
    story.m_caret = Synced(m_pStory, m_caret);
    story.UpdateCaret();
    if (m_bRepaint)
        RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

const char* CTypeDeleteStaticTextTask::GetName() { return LoadName(IDS_CLEAR_TEXT); }
