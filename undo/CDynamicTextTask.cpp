/*
 * Records deleted text of a block character by character and replays it on undo. An SDeletedChar
 * holds the code, font and drawing style of one child, and the base task holds the recorded range
 * and the block's typing format. The delete task brackets each edit in the same way: PrepareBlock
 * selects the block, OpenRepaint and CloseRepaint enclose the change, and FollowCaret brings the
 * view along. Indices refer to the text as it was when the task was built.
 */
#include "undo/CDynamicTextTask.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/CTTField.h"
#include "resources/StringIds.h"

#include <cstring>

// -- SDeletedChar. --

SDeletedChar SDeletedChar::From(CDraw* pChild)
{
    SDeletedChar rec;
    if (!pChild)
        return rec;
    CString face;
    BOOL bold = FALSE, italic = FALSE, underline = FALSE;
    if (CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
        const char* pFace = nullptr;
        pChar->GetCharFormat(&pFace, &rec.size, &bold, &italic, &underline, &rec.charSet);
        face = pFace ? pFace : "";
        rec.code = pChar->GetCode();
        rec.scaledSize = pChar->Glyph().m_dBaseSize;
    } else if (auto* pEmbedded = dynamic_cast<CTTBlock*>(pChild)) {
        pEmbedded->GetCaretCharFormat(face, rec.size, bold, italic, underline, rec.charSet);
        // Code 15 marks an embedded block instead of a character; Replay turns it back into a
        // field through fieldIndex.
        rec.code = 15;
        rec.scaledSize = pEmbedded->m_dTypingBaseSize;
        if (auto* pField = dynamic_cast<CTTField*>(pEmbedded))
            rec.fieldIndex = pField->m_nFieldIndex;
    }
    rec.bold = bold ? 1 : 0;
    rec.italic = italic ? 1 : 0;
    rec.underline = underline ? 1 : 0;
    // A longer face name is cut to fit the buffer.
    std::strncpy(rec.faceName, face, sizeof rec.faceName - 1);
    CSettings s;
    pChild->GetSettings(&s);
    // The order of these 11 values is the format of the style array. Style() reads them back by
    // index, so both must change together.
    const int values[11] = {s.m_dashStyle,        s.m_lineWidth,   int(s.m_fillColor), int(s.m_secondColor),
                            int(s.m_lineColor),   s.m_fillKind,    s.m_fillStyle,      s.m_lineWidthPt,
                            int(s.m_shadowColor), s.m_fillParam,   s.m_rop};
    std::memcpy(rec.style, values, sizeof values);
    return rec;
}

CSettings SDeletedChar::Style() const
{
    CSettings s;
    s.m_dashStyle = style[0];
    s.m_lineWidth = style[1];
    s.m_fillColor = COLORREF(style[2]);
    s.m_secondColor = COLORREF(style[3]);
    s.m_lineColor = COLORREF(style[4]);
    s.m_fillKind = style[5];
    s.m_fillStyle = style[6];
    s.m_lineWidthPt = style[7];
    s.m_shadowColor = COLORREF(style[8]);
    s.m_fillParam = style[9];
    s.m_rop = style[10];
    return s;
}

// -- CDynamicTextTask. --

CDynamicTextTask::CDynamicTextTask(CTavixDoc* pDoc, CTTBlock* pBlock) : CTaskWithPageChange(pDoc), m_pBlock(pBlock)
{
    if (!pBlock)
        return;
    int sel[2] = {0, 0};
    pBlock->GetSelectedChars(sel, nullptr);
    // GetSelectedChars fills in the count first and the start second. A negative start is taken as
    // 0.
    m_nCount = sel[0];
    m_nFirst = sel[1] < 0 ? 0 : sel[1];
    m_lfTyping = pBlock->m_lfTyping;
    m_dTypingSize = pBlock->m_dTypingSize;
    m_dTypingBase = pBlock->m_dTypingBaseSize;
    // The qualified call takes CDraw's own version even if the block overrides it; RestoreTyping
    // writes the style back through the matching call.
    pBlock->CDraw::GetSettings(&m_typingStyle);
}

void CDynamicTextTask::RestoreTyping()
{
    m_pBlock->m_lfTyping = m_lfTyping;
    m_pBlock->m_dTypingSize = m_dTypingSize;
    m_pBlock->m_dTypingBaseSize = m_dTypingBase;
    m_pBlock->CDraw::SetSettings(m_typingStyle);
    m_pBlock->UpdateTypingMetrics();
}

CFontCaract CDynamicTextTask::FontFor(const CString& face, BYTE charSet) { return CFontCaract(face, charSet); }

void CDynamicTextTask::PrepareBlock(CTavixDoc* pDoc)
{
    CPageViewLink* pView = CurrentPageView(pDoc);
    m_pPrevious = pView ? pView->GetSingleSelection() : nullptr;
    // If the block is already the single selection, the page's selection is left alone. Otherwise
    // m_pPrevious remembers what was selected, possibly null, for ReselectPrevious.
    if (m_pPrevious != m_pBlock || !m_pBlock->IsSelected()) {
        CPage* pPage = GoToTaskPage(pDoc);
        DeselectAllOnCurrentPage(pDoc);
        if (pPage)
            pPage->SelectObject(m_pBlock, TRUE);
    }
    if (m_nMouseState == CPageViewLink::kMouseEditingText)
        m_pBlock->SetEditState(1);
    m_pBlock->RemoveCaret();
}

void CDynamicTextTask::ReselectPrevious(CTavixDoc* pDoc)
{
    if (m_pPrevious == m_pBlock)
        return;
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (pPage && m_pPrevious)
        pPage->SelectObject(m_pPrevious, TRUE);
}

void CDynamicTextTask::OpenRepaint(CTavixDoc*)
{
    // What the edit changes accumulates from here.
    m_pBlock->TakeDirtyRect();
}

void CDynamicTextTask::CloseRepaint(CTavixDoc* pDoc)
{
    // Only what the edit changed is repainted, the selection feedback with it.
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->RedrawObject(m_pBlock, FALSE, TRUE);
    // Clones are invalidated separately, since redrawing the block covers only the block itself.
    if (m_pBlock->GetCloneCount() != 0)
        m_pBlock->InvalidateClones();
    pDoc->SetModifiedFlag();
}

void CDynamicTextTask::FollowCaret(CTavixDoc* pDoc)
{
    CPageViewLink* pView = CurrentPageView(pDoc);
    // Outside text editing, the caret blink and the scroll position are left alone.
    if (pView && pView->HasMouseState() && pView->GetMouseState() == CPageViewLink::kMouseEditingText) {
        pView->RestartCaretBlink();
        pView->FollowTextCaret(m_pBlock, TRUE, nullptr);
    }
}

void CDynamicTextTask::SelectRecorded()
{
    if (m_pBlock->SetSelection(m_nFirst, m_nCount))
        PlaceCaret(m_nFirst + m_nCount);
}

void CDynamicTextTask::PlaceCaret(int index)
{
    // An index without a position falls back to the last text position, so the caret is set in
    // either case.
    if (!m_pBlock->GetPositionAt(index, TRUE))
        m_pBlock->m_posCaret = m_pBlock->LastTextPos();
}

double CDynamicTextTask::ViewZoom(CTavixDoc* pDoc) const
{
    CPageViewLink* pView = CurrentPageView(pDoc);
    return pView ? pView->GetZoom() : 1.0;
}

BOOL CDynamicTextTask::InsertControl(CTTBlock* pBlock, int code)
{
    // TRUE means that the code was handled as a tab or a break. FALSE leaves the caller to insert
    // it as a character.
    switch (code) {
    case 9: pBlock->InsertTab(); return TRUE;
    case 10:
    case 11: pBlock->InsertLineBreak(FALSE); return TRUE;
    case 13: pBlock->InsertLineBreak(TRUE); return TRUE;
    default: return FALSE;
    }
}

void CDynamicTextTask::Replay(CTTBlock* pBlock, const SDeletedChar& rec, double zoom)
{
    // A record with code 0 has nothing to insert, and tabs and breaks are done once InsertControl
    // has taken them.
    if (rec.code == 0 || InsertControl(pBlock, rec.code == 11 ? 10 : rec.code))
        return;
    const CFontCaract font = FontFor(rec.faceName, rec.charSet);
    // The format is set before the insertion, so that a field, which is given no font of its own,
    // follows it too.
    pBlock->SetSelectionCharFormat(rec.bold, rec.italic, rec.underline, &font, rec.size, rec.scaledSize, 0x7f);
    if (rec.code == 15) {
        pBlock->InsertFieldAtCaret(rec.fieldIndex, TRUE);
        return;
    }
    // A zoom of 0.0 stands for the block's own zoom.
    pBlock->InsertChar(rec.code, rec.bold, BYTE(rec.italic), BYTE(rec.underline), zoom != 0.0 ? zoom : pBlock->m_dZoom,
                       &font);
}

// -- CDynamicTextTaskDelete. --

CDynamicTextTaskDelete::CDynamicTextTaskDelete(CTavixDoc* pDoc, CTTBlock* pBlock, int bBackspace)
    : CDynamicTextTask(pDoc, pBlock), m_bBackspace(bBackspace)
{
    if (!pBlock)
        return;
    if (m_nCount != 0) {
        // The records are taken in text order, so Undo can insert them one after another. The walk
        // ends early if the positions run out.
        POSITION pos = pBlock->GetPositionAt(m_nFirst);
        for (int i = 0; i < m_nCount && pos; ++i, pBlock->NextTextPos(pos))
            m_records.push_back(SDeletedChar::From(pBlock->GetChildAtPos(pos)));
        return;
    }
    // Without a selection one character is recorded: with the caret at 5, a backspace takes index
    // 4 and a delete index 5. A backspace at 0, or a delete at the last text position, records
    // nothing, and Do and Undo then leave the text unchanged.
    const int index = bBackspace ? m_nFirst - 1 : m_nFirst;
    POSITION pos = index >= 0 ? pBlock->GetPositionAt(index) : nullptr;
    if (pos && pos != pBlock->LastTextPos())
        m_records.push_back(SDeletedChar::From(pBlock->GetChildAtPos(pos)));
}

void CDynamicTextTaskDelete::DoInside()
{
    if (m_records.empty())
        return;
    if (m_nCount != 0) {
        m_pBlock->SetSelection(m_nFirst, m_nCount);
        m_pBlock->DeleteKey(0);
        return;
    }
    m_pBlock->ClearSelection();
    PlaceCaret(m_bBackspace ? m_nFirst - 1 : m_nFirst);
    m_pBlock->DeleteKey(m_bBackspace);
}

void CDynamicTextTaskDelete::UndoInside()
{
    if (m_records.empty())
        return;
    m_pBlock->ClearSelection();
    const bool back = m_bBackspace && m_nCount == 0;
    // The text returns at the index it was recorded from. After a backspace with m_nFirst 5 it
    // goes in at 4, and the caret then ends at 5.
    PlaceCaret(back ? m_nFirst - 1 : m_nFirst);
    if (m_pBlock->GetEditState() == 0)
        m_pBlock->SetEditState(1);
    for (const SDeletedChar& rec : m_records) {
        // Each character has its own style, so it is applied before every single insertion.
        m_pBlock->ApplySettings(rec.Style(), 0, TRUE);
        Replay(m_pBlock, rec);
    }
    // The insertion point where it was before the deletion.
    if (m_nCount == 0)
        PlaceCaret(m_nFirst);
    // Replaying changes the block's typing format, so the recorded one is restored last.
    RestoreTyping();
}

void CDynamicTextTaskDelete::Do(CTavixDoc* pDoc)
{
    // PrepareBlock may switch the edit state, so it is read before that call and put back at the
    // end.
    const int edit = m_pBlock->GetEditState();
    PrepareBlock(pDoc);
    // PrepareBlock changes the page only when it has to reselect the block, so the page is ensured
    // here in any case.
    GoToTaskPage(pDoc);
    OpenRepaint(pDoc);
    DoInside();
    CloseRepaint(pDoc);
    FollowCaret(pDoc);
    m_pBlock->SetEditState(edit);
}

void CDynamicTextTaskDelete::Undo(CTavixDoc* pDoc)
{
    const int edit = m_pBlock->GetEditState();
    PrepareBlock(pDoc);
    GoToTaskPage(pDoc);
    OpenRepaint(pDoc);
    UndoInside();
    CloseRepaint(pDoc);
    FollowCaret(pDoc);
    // A deleted selection comes back selected. This waits until the text is in place, because the
    // recorded range needs those characters to exist.
    if (m_nCount != 0)
        SelectRecorded();
    m_pBlock->SetEditState(edit);
}

const char* CDynamicTextTaskDelete::GetName() { return LoadName(IDS_CLEAR_TEXT); }
