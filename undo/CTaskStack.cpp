#include "undo/CTaskStack.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "document/StorageLimits.h"
#include "platform/afx/CException.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "undo/CTask.h"
#include "undo/CUndoServices.h"

#include <algorithm>
#include <vector>

namespace {

// Undoes a task whose Do failed, as far as its Undo gets: a second failure
// leaves the document in an unknown state, so it stays marked modified.
void RevertFailedTask(CTask* pTask, CTavixDoc* pDoc)
{
    try {
        pTask->Undo(pDoc);
    } catch (...) {
        pDoc->SetModifiedFlag(TRUE);
    }
}

} // namespace

CTaskStack::CTaskStack(CDocumentWithUndo* pDoc) : m_tasks(10), m_pDoc(pDoc) {}

CTaskStack::~CTaskStack()
{
    RemoveAll();
}

// Every document that keeps tasks is the program's document.
CTavixDoc* CTaskStack::Doc() const
{
    return static_cast<CTavixDoc*>(m_pDoc);
}

void CTaskStack::AddTask(CTask* pTask)
{
    if (!pTask)
        return;
    const int nDoneBefore = m_nDone;
    const int nDepth = std::max(1, UndoServices().GetUndoDepth());

    // The redo tail and the tasks beyond the depth leave the list now but are
    // deleted only once the new task has worked.
    std::vector<CTask*> undone;  // newest first
    std::vector<CTask*> oldest;  // oldest first
    undone.reserve(size_t(GetCount() - m_nDone));
    oldest.reserve(size_t(std::max(0, m_nDone - nDepth + 1)));
    while (GetCount() > m_nDone)
        undone.push_back(m_tasks.RemoveTail());
    for (; m_nDone >= nDepth; --m_nDone)
        oldest.push_back(m_tasks.RemoveHead());

    // A change that makes an object larger than a file can hold is taken
    // back before anyone sees it: saved, the document would never open again.
    // A document already holding one (made before this check) is not frozen.
    const CTask::DocumentState before =
        pTask->StateWhenBuilt().value_or(CTask::DocumentState{!FindOversizedObject(*Doc()), m_pDoc->IsModified()});
    CString refusal;
    m_posCurrent = m_tasks.AddTail(pTask);
    ++m_nDone;
    try {
        pTask->Do(Doc());
        if (before.storable)
            if (const OversizedObject found = FindOversizedObject(*Doc())) {
                AfxFormatString1(refusal, IDS_CHANGE_TOO_LARGE_TO_STORE, DescribeOversizedObject(found));
                AfxThrowUserException();
            }
    } catch (...) {
        RevertFailedTask(pTask, Doc());
        delete m_tasks.RemoveTail();
        for (auto it = oldest.rbegin(); it != oldest.rend(); ++it)
            m_tasks.AddHead(*it);
        for (auto it = undone.rbegin(); it != undone.rend(); ++it)
            m_tasks.AddTail(*it);
        m_nDone = nDoneBefore;
        m_posCurrent = m_nDone > 0 ? m_tasks.FindIndex(m_nDone - 1) : nullptr;
        if (!refusal.IsEmpty()) {
            m_pDoc->SetModifiedFlag(before.modified); // nothing was changed after all
            UserServices().ShowMessage(refusal, MB_OK | MB_ICONEXCLAMATION);
        }
        throw;
    }
    for (CTask* p : undone)
        delete p;
    for (CTask* p : oldest)
        delete p;
    m_pDoc->SetModifiedFlag(TRUE);
    RefreshObjectManager();
}

void CTaskStack::RefreshObjectManager() const
{
    CTavixDoc* doc = Doc();
    if (CPage* page = doc ? doc->m_pCurrentPage : nullptr)
        if (CPageViewLink* view = page->GetView())
            view->UpdateObjectManager();
}

BOOL CTaskStack::Undo()
{
    m_pDoc->m_rcRepaint.SetRectEmpty();
    if (m_nDone > 0) {
        // The task stays done until its Undo has returned, so that a failing
        // one leaves position and count in step.
        CTask* pTask = m_tasks.GetAt(m_posCurrent);
        try {
            pTask->Undo(Doc());
        } catch (...) {
            m_pDoc->SetModifiedFlag(TRUE);
            throw;
        }
        m_tasks.GetPrev(m_posCurrent);
        --m_nDone;
        // The document now differs from what was last saved.
        m_pDoc->SetModifiedFlag(TRUE);
        RefreshObjectManager();
    }
    return m_pDoc->m_rcRepaint.IsRectEmpty();
}

BOOL CTaskStack::Redo()
{
    m_pDoc->m_rcRepaint.SetRectEmpty();
    if (m_nDone < GetCount()) {
        ++m_nDone;
        if (m_posCurrent)
            m_tasks.GetNext(m_posCurrent);
        else
            m_posCurrent = m_tasks.GetHeadPosition();
        CTask* pTask = m_tasks.GetAt(m_posCurrent);
        try {
            pTask->BeforeRedo(Doc());
            pTask->Do(Doc());
        } catch (...) {
            m_pDoc->SetModifiedFlag(TRUE);
            throw;
        }
        m_pDoc->SetModifiedFlag(TRUE);
        RefreshObjectManager();
    }
    return m_pDoc->m_rcRepaint.IsRectEmpty();
}

const char* CTaskStack::GetUndoName()
{
    return m_nDone > 0 ? m_tasks.GetAt(m_posCurrent)->GetName() : "";
}

const char* CTaskStack::GetRedoName()
{
    if (m_nDone >= GetCount())
        return "";
    POSITION pos = m_posCurrent;
    if (pos)
        m_tasks.GetNext(pos);
    else
        pos = m_tasks.GetHeadPosition();
    return m_tasks.GetAt(pos)->GetName();
}

void CTaskStack::RemoveAll()
{
    while (!m_tasks.IsEmpty())
        delete m_tasks.RemoveTail();
    m_nDone = 0;
    m_posCurrent = nullptr;
}

void CTaskStack::UndoAndDiscardLast()
{
    if (m_tasks.IsEmpty())
        return;
    Undo();
    delete m_tasks.RemoveTail();
}

CTask* CTaskStack::GetLastDoneTask() const { return m_posCurrent ? m_tasks.GetAt(m_posCurrent) : nullptr; }
