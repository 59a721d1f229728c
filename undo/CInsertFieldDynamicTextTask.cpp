/*
 * Inserts a merge field into graphic text at m_nFirst, in place of the recorded selection if there
 * was one. That deletion is a nested task run inside this task's own repaint bracket. The
 * document's merge field count goes up by one in Do and down by one in Undo.
 */
#include "undo/CInsertFieldDynamicTextTask.h"

#include "document/CTavixDoc.h"
#include "graphictext/CTTBlock.h"
#include "resources/StringIds.h"

CInsertFieldDynamicTextTask::CInsertFieldDynamicTextTask(CTavixDoc* pDoc, CTTBlock* pBlock, int fieldIndex)
    : CDynamicTextTask(pDoc, pBlock), m_nFieldIndex(fieldIndex)
{
    // With nothing selected m_pReplaced stays null, and both directions skip the deletion.
    if (pBlock && m_nCount != 0)
        m_pReplaced = std::make_unique<CDynamicTextTaskDelete>(pDoc, pBlock, 0);
}

CInsertFieldDynamicTextTask::~CInsertFieldDynamicTextTask() = default;

void CInsertFieldDynamicTextTask::Do(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    GoToTaskPage(pDoc);
    OpenRepaint(pDoc);
    m_pBlock->ClearSelection();
    if (m_pReplaced)
        m_pReplaced->DoInside();
    PlaceCaret(m_nFirst);
    m_pBlock->InsertFieldAtCaret(m_nFieldIndex, TRUE);
    pDoc->AdjustMergeFieldCount(1);
    m_pBlock->RecalcBounds(0, 0, 0);
    CloseRepaint(pDoc);
    FollowCaret(pDoc);
}

void CInsertFieldDynamicTextTask::Undo(CTavixDoc* pDoc)
{
    PrepareBlock(pDoc);
    GoToTaskPage(pDoc);
    OpenRepaint(pDoc);
    m_pBlock->ClearSelection();
    PlaceCaret(m_nFirst);
    // The field is a single item at m_nFirst, so one delete removes it; this comes before the old
    // text returns to the same place.
    m_pBlock->DeleteKey(0);
    if (m_pReplaced) {
        m_pReplaced->UndoInside();
        SelectRecorded();
    }
    RestoreTyping();
    pDoc->AdjustMergeFieldCount(-1);
    m_pBlock->RecalcBounds(0, 0, 0);
    CloseRepaint(pDoc);
    FollowCaret(pDoc);
}

const char* CInsertFieldDynamicTextTask::GetName() { return LoadName(IDS_INSERT_FIELD); }
