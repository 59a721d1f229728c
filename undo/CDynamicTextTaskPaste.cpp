/*
 * Puts pasted or dragged text into a block and takes it out again on undo. Clones and plain text
 * are kept only as a source to read; the characters are created by the block's own insertion
 * operations, so Do can run repeatedly from the same material. Each Do measures how many children
 * really went in, and Undo deletes that many from the starting index. Text that has to leave first
 * is handled by an inner delete task: it runs before the insertion in Do and is reversed after the
 * deletion in Undo, which keeps the recorded indexes valid.
 */
#include "undo/CDynamicTextTaskPaste.h"

#include "document/CAppClipboard.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "resources/StringIds.h"

#include <cstring>

// A clone's record: its code, format and style, as a deleted child's.
// -- CDynamicTextTaskPaste. --

CDynamicTextTaskPaste::CDynamicTextTaskPaste(CTavixDoc* pDoc, CTTBlock* pBlock) : CDynamicTextTask(pDoc, pBlock)
{
    // The inner task records the selected text now, while it is still in the block.
    if (m_nCount != 0)
        m_pReplaced = std::make_unique<CDynamicTextTaskDelete>(pDoc, pBlock, 0);
    // The task gets its own clones, so a redo does not depend on what the clipboard holds by then.
    AppClipboard().CloneTextObjects(m_objects);
    m_nPasted = int(m_objects.size());
}

CDynamicTextTaskPaste::CDynamicTextTaskPaste(CTavixDoc* pDoc, CTTBlock* pBlock, const char* text)
    : CDynamicTextTask(pDoc, pBlock)
{
    if (m_nCount != 0)
        m_pReplaced = std::make_unique<CDynamicTextTaskDelete>(pDoc, pBlock, 0);
    // Null text counts as empty. The buffer is still allocated, with just the terminator, because
    // a non-null m_pText is how Do recognises a text paste.
    const size_t n = text ? std::strlen(text) : 0;
    m_pText = std::make_unique<char[]>(n + 1);
    if (n)
        std::memcpy(m_pText.get(), text, n);
    m_pText[n] = 0;
    m_nPasted = int(n);
}

CDynamicTextTaskPaste::~CDynamicTextTaskPaste()
{
    // The block never received these clones, so the task still owns them.
    for (CDraw* p : m_objects)
        delete p;
}

void CDynamicTextTaskPaste::PasteObjects(double zoom)
{
    for (CDraw* pClone : m_objects) {
        SDeletedChar rec = SDeletedChar::From(pClone);
        rec.scaledSize = 0.0; // copied from elsewhere: sized afresh in this block
        // The record holds only part of the style, so the clone's full settings are given to the
        // block before the character is created. Do has cleared the selection by then.
        CSettings style;
        pClone->GetSettings(&style);
        m_pBlock->ApplySettings(style, 0, TRUE);
        Replay(m_pBlock, rec, zoom);
    }
}

void CDynamicTextTaskPaste::PasteText(double zoom)
{
    CString face;
    double size = 0.0;
    BOOL bold = FALSE, italic = FALSE, underline = FALSE;
    BYTE charSet = 0;
    // Read once before the loop, so all the pasted characters share the format found at the
    // insertion point.
    m_pBlock->GetCaretCharFormat(face, size, bold, italic, underline, charSet);
    // With the face not in the font list nothing is inserted, and Do then counts 0 children.
    if (!AppState().HasFont(face, charSet))
        return;
    const CFontCaract font(face, charSet);
    for (const char* p = m_pText.get(); *p; ++p) {
        // Plain char may be signed: byte 0xE9 would arrive as -23 instead of 233.
        const BYTE code = BYTE(*p);
        if (!InsertControl(m_pBlock, code))
            m_pBlock->InsertChar(code, bold, BYTE(italic), BYTE(underline), zoom, &font);
    }
}

void CDynamicTextTaskPaste::Do(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    // The replaced text leaves first, so m_nFirst is then the place where it began.
    if (m_pReplaced)
        m_pReplaced->DoInside();
    m_pBlock->ClearSelection();
    PlaceCaret(m_nFirst);
    if (m_pBlock->GetEditState() == 0)
        m_pBlock->SetEditState(1);
    // Undo takes away what went in, which may be less than was pasted: a
    // face missing from the font list, breaks refused by vertical text.
    const int before = m_pBlock->GetChildCount();
    if (m_pText)
        PasteText(ViewZoom(pDoc));
    else
        PasteObjects(ViewZoom(pDoc));
    // The starting count was taken after the removal. If 3 of 10 children are replaced by 5, this
    // is 12 - 7 = 5; counting before the removal would give 2.
    m_nInserted = m_pBlock->GetChildCount() - before;
    // Pasting objects applied each clone's style to the block; a text paste used the format
    // already there.
    if (!m_pText)
        RestoreTyping();
    pDoc->SetModifiedFlag();
    if (CPageViewLink* pView = CurrentPageView(pDoc)) {
        pView->RedrawObject(m_pBlock, TRUE, TRUE);
        if (m_nMouseState == CPageViewLink::kMouseEditingText) {
            pView->RestartCaretBlink();
            pView->FollowTextCaret(m_pBlock, TRUE, nullptr);
        }
    }
}

void CDynamicTextTaskPaste::Undo(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    // DeleteKey runs only when the inserted range could be selected, so it does not act on
    // anything else.
    if (m_nInserted > 0 && m_pBlock->SetSelection(m_nFirst, m_nInserted))
        m_pBlock->DeleteKey(0);
    m_pBlock->ClearSelection();
    PlaceCaret(m_nFirst);
    if (m_pReplaced) {
        // The old text is re-created at the insertion point, so the pasted text must be gone and
        // the caret back at m_nFirst.
        m_pReplaced->UndoInside();
        SelectRecorded();
    }
    // Comes after UndoInside, because re-creating characters changes the typing format.
    RestoreTyping();
    pDoc->SetModifiedFlag();
    if (CPageViewLink* pView = CurrentPageView(pDoc)) {
        pView->RedrawObject(m_pBlock, TRUE, TRUE);
        if (m_nMouseState == CPageViewLink::kMouseEditingText) {
            pView->RestartCaretBlink();
            pView->FollowTextCaret(m_pBlock, TRUE, nullptr);
        }
    }
}

const char* CDynamicTextTaskPaste::GetName() { return LoadName(IDS_PASTE); }

// -- CDynamicTextTaskDragDrop. --

CDynamicTextTaskDragDrop::CDynamicTextTaskDragDrop(CTavixDoc* pDoc, CTTBlock* pSource, CTTBlock* pDest, int x,
                                                   int y, int bCopy)
    : CDynamicTextTask(pDoc, pSource), m_pDest(pDest)
{
    // Brings the drop point from page to block coordinates: x 120 with a block offset of 100
    // becomes 20. Without a page the offset stays 0.
    POINT at{};
    if (CPage* pPage = pDoc ? pDoc->m_pCurrentPage : nullptr)
        pPage->GetChildOffset(&at, pDest);
    int drop[2] = {0, 0};
    // Fills in the index and the correction. With 8 and 3, a move lands at 5, a copy at 8.
    pDest->GetDropPosition(drop, x - at.x, y - at.y);
    // The correction allows for the selection leaving before the drop: a
    // copy leaves it in place, so it lands at the child dropped on.
    m_nDrop = bCopy ? drop[0] : drop[0] - drop[1];
    if (!bCopy)
        m_pRemoval = std::make_unique<CDynamicTextTaskDelete>(pDoc, pSource, 0);
    std::vector<CDraw*> selected;
    int sel[2] = {0, 0};
    pSource->GetSelectedChars(sel, &selected);
    if (sel[0] == 0)
        selected.clear(); // the child at the insertion point is not dragged
    // Cloned at construction, because a move removes the originals before anything is inserted.
    for (CDraw* p : selected)
        m_objects.push_back(p->Clone());
}

CDynamicTextTaskDragDrop::~CDynamicTextTaskDragDrop()
{
    for (CDraw* p : m_objects)
        delete p;
}

void CDynamicTextTaskDragDrop::Do(CTavixDoc* pDoc)
{
    // The removal must precede the insertion, as the drop index of a move is already corrected for
    // it.
    if (m_pRemoval) {
        m_pRemoval->PrepareBlock(pDoc);
        m_pRemoval->DoInside();
    }
    // Editing ends in the source before the destination takes over; when both are the same block,
    // it is switched on again below.
    if (m_pBlock->GetEditState() != 0)
        m_pBlock->SetEditState(0);
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (pPage)
        pPage->SelectObject(m_pDest, TRUE);
    if (m_pDest->GetEditState() == 0)
        m_pDest->SetEditState(1);
    m_pDest->ClearSelection();
    // When no position exists at the drop index, the text goes to the end of the block.
    if (!m_pDest->GetPositionAt(m_nDrop, TRUE))
        m_pDest->m_posCaret = m_pDest->LastTextPos();
    const double zoom = ViewZoom(pDoc);
    const int before = m_pDest->GetChildCount();
    for (CDraw* pClone : m_objects) {
        const SDeletedChar rec = SDeletedChar::From(pClone);
        CSettings style;
        pClone->GetSettings(&style);
        m_pDest->ApplySettings(style, 0, TRUE);
        const int count = m_pDest->GetChildCount();
        Replay(m_pDest, rec, zoom);
        // A clone that produced no child is skipped, so its style does not land on a neighbour.
        if (m_pDest->GetChildCount() > count) {
            // The new child takes the clone's own style record.
            const POSITION caret = m_pDest->m_posCaret;
            // Only children that went in are counted: with drop index 5, 20 children before and 22
            // now, the new one is at 7.
            const int index = m_nDrop + (count - before);
            if (m_pDest->SetSelection(index, 1)) {
                m_pDest->ApplySettings(style, 0, TRUE);
                m_pDest->ClearSelection();
            }
            // Selecting the new child may move the insertion point, and the next clone has to
            // follow this one.
            m_pDest->m_posCaret = caret;
        }
    }
    m_nInserted = m_pDest->GetChildCount() - before;
    // Leaves the dropped text selected in the destination.
    if (m_nInserted > 0)
        m_pDest->SetSelection(m_nDrop, m_nInserted);
    pDoc->SetModifiedFlag();
    if (CPageViewLink* pView = CurrentPageView(pDoc)) {
        pView->RedrawObject(m_pDest, TRUE, TRUE);
        pView->SetMouseState(CPageViewLink::kMouseEditingText);
        pView->FollowTextCaret(m_pDest, TRUE, nullptr);
    }
}

void CDynamicTextTaskDragDrop::Undo(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    // The dropped text goes first: within a single block, the indexes of the removed text are
    // right only once it is out.
    if (m_nInserted > 0 && m_pDest->SetSelection(m_nDrop, m_nInserted))
        m_pDest->DeleteKey(0);
    m_pDest->ClearSelection();
    if (m_pRemoval) {
        m_pRemoval->UndoInside();
        // The text put back in the source is selected again, as it was before the drag.
        m_pBlock->SetSelection(m_pRemoval->GetFirstIndex(), m_pRemoval->GetSelectedCount());
    }
    RestoreTyping();
    pDoc->SetModifiedFlag();
    if (CPageViewLink* pView = CurrentPageView(pDoc)) {
        // Both blocks have changed, so both are redrawn.
        pView->RedrawObject(m_pDest, TRUE, FALSE);
        pView->RedrawObject(m_pBlock, TRUE, TRUE);
        if (m_nMouseState == CPageViewLink::kMouseEditingText) {
            pView->RestartCaretBlink();
            pView->FollowTextCaret(m_pBlock, TRUE, nullptr);
        }
    }
}

const char* CDynamicTextTaskDragDrop::GetName() { return LoadName(IDS_DRAG_TEXT); }
