#include "undo/CPasteInStaticTextTask.h"

#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CTextRect.h"
#include "undo/CTaskWithPageChange.h"

namespace {
} // namespace

CPasteInStaticTextTask::CPasteInStaticTextTask(CTavixDoc*, CTextRect* pFrame, CString text)
    : m_pFrame(pFrame), m_strText(std::move(text))
{
}

void CPasteInStaticTextTask::Do(CTavixDoc* pDoc)
{
    m_strBefore = m_pFrame->GetBlock()->GetText();
    m_pFrame->InsertPlainText(m_strText);
    RepaintViewAndMarkModified(pDoc);
}

void CPasteInStaticTextTask::Undo(CTavixDoc* pDoc)
{
    m_pFrame->SetText(m_strBefore);
    RepaintViewAndMarkModified(pDoc);
}

const char* CPasteInStaticTextTask::GetName() { return LoadName(IDS_PASTE); }
