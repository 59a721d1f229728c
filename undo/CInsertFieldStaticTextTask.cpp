/*
 * Inserts a field into a text frame's story and removes it again. InsertField works at the story's
 * caret, so Do first sets that from the recorded one. Only merge fields change the document's
 * count.
 */
#include "undo/CInsertFieldStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

namespace {
constexpr BYTE kMergeField = 15;
}

// The edit state is read once, so a redo repaints with the state from before the first Do.
CInsertFieldStaticTextTask::CInsertFieldStaticTextTask(CTavixDoc* pDoc, CTextRect* pFrame, int value, BYTE kind)
    : CInsertingStaticTextTask(pDoc, pFrame), m_nValue(value), m_nKind(kind),
      m_bWasEditing(pFrame->GetEditState() != 0)
{
}

void CInsertFieldStaticTextTask::Do(CTavixDoc* pDoc)
{
    if (m_nKind == kMergeField)
        pDoc->AdjustMergeFieldCount(1);
    m_pStory->m_caret = Synced(m_pStory, m_caret);
    m_pStory->InsertField(m_nValue, m_nKind, TRUE);
    RepaintText(pDoc, m_pFrame, FALSE, m_bWasEditing, FALSE);
}

void CInsertFieldStaticTextTask::Undo(CTavixDoc* pDoc)
{
    if (m_nKind == kMergeField)
        pDoc->AdjustMergeFieldCount(-1);
    GoToText(pDoc, m_pFrame);
    // The field went in as one unit, so one is removed, however long its displayed text.
    RemoveInserted(pDoc, 1);
    RepaintText(pDoc, m_pFrame, FALSE, TRUE, TRUE);
}

const char* CInsertFieldStaticTextTask::GetName() { return LoadName(IDS_INSERT_FIELD); }
