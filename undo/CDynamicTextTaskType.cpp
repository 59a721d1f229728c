/*
 * Types one character into a graphic-text block and takes it out again. The constructor keeps the
 * formatting, sizes and settings of the moment, and makes a nested delete task when there is a
 * selection to replace. Do removes that selection first, then inserts at the recorded start; Undo
 * deletes the character first, then brings the selection back, so both work from the same caret
 * place.
 */
#include "undo/CDynamicTextTaskType.h"

#include "document/CAppState.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "graphictext/CTTBlock.h"
#include "resources/StringIds.h"

#include <cstdlib>

CDynamicTextTaskType::CDynamicTextTaskType(CTavixDoc* pDoc, CTTBlock* pBlock, BYTE ch, int bold, int italic,
                                           int underline, int font)
    : CDynamicTextTask(pDoc, pBlock), m_ch(ch), m_nBold(bold), m_nItalic(italic), m_nUnderline(underline),
      m_nFont(font), m_dSize(pBlock ? pBlock->m_dTypingSize : 0.0),
      m_dScaledSize(pBlock ? pBlock->m_dTypingBaseSize : 0.0)
{
    if (pBlock) {
        pBlock->CDraw::GetSettings(&m_style);
        if (m_nCount != 0)
            m_pReplaced = std::make_unique<CDynamicTextTaskDelete>(pDoc, pBlock, 0);
    }
}

CDynamicTextTaskType::~CDynamicTextTaskType() = default;

// The font list's entry at index, or the typing font when there is none.
static CFontCaract DynTypeFontAt(const CTTBlock& block, int index)
{
    // Built up front as the fallback for an index the font list refuses, kTypingFont among them.
    const CFontCaract typing(block.m_lfTyping.lfFaceName, block.m_lfTyping.lfCharSet);
    CString face;
    BYTE charSet = 0;
    return AppState().GetFontListEntry(index, face, charSet) ? CFontCaract(face, charSet) : typing;
}

void CDynamicTextTaskType::Do(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    GoToTaskPage(pDoc);
    m_pBlock->ClearSelection();
    if (m_pReplaced)
        m_pReplaced->DoInside();
    OpenRepaint(pDoc);
    PlaceCaret(m_nFirst);
    if (m_pBlock->GetEditState() == 0)
        m_pBlock->SetEditState(1);
    m_pBlock->ApplySettings(m_style, 0, TRUE);
    // With -5, entry 5 formats this character and the typing font is set again after the
    // insertion; with 5, entry 5 stays in force.
    const CFontCaract font = DynTypeFontAt(*m_pBlock, std::abs(m_nFont));
    const CFontCaract typing(m_pBlock->m_lfTyping.lfFaceName, m_pBlock->m_lfTyping.lfCharSet);
    m_pBlock->SetSelectionCharFormat(m_nBold, m_nItalic, m_nUnderline, &font, m_dSize, m_dScaledSize, 0x7f);
    // The child count tells whether the block took the character; Undo deletes one only if it
    // grew.
    const int before = m_pBlock->GetChildCount();
    // A zero character inserts nothing, and a control that InsertControl handles does not also go
    // in as an ordinary character.
    if (m_ch != 0 && !InsertControl(m_pBlock, m_ch))
        m_pBlock->InsertChar(m_ch, m_nBold, BYTE(m_nItalic), BYTE(m_nUnderline), ViewZoom(pDoc), &font);
    m_bInserted = m_pBlock->GetChildCount() > before;
    if (m_nFont < 0)
        m_pBlock->SetSelectionCharFormat(m_nBold, m_nItalic, m_nUnderline, &typing, m_dSize, m_dScaledSize, 0x7f);
    CloseRepaint(pDoc);
    FollowCaret(pDoc);
    if (CPageViewLink* pView = CurrentPageView(pDoc))
        pView->UpdateContextBars();
}

void CDynamicTextTaskType::Undo(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    GoToTaskPage(pDoc);
    m_pBlock->ClearSelection();
    PlaceCaret(m_nFirst);
    OpenRepaint(pDoc);
    if (m_bInserted)
        m_pBlock->DeleteKey(0);
    if (m_pReplaced) {
        m_pReplaced->UndoInside();
        SelectRecorded();
    }
    RestoreTyping();
    CloseRepaint(pDoc);
    FollowCaret(pDoc);
}

const char* CDynamicTextTaskType::GetName() { return LoadName(IDS_TYPING); }
