// The view's services to the rulers and the page-tab strip: guides shown or
// hidden, the rulers' tracking marks, and the changes of the page list.
// Each change of the page list is one undoable task.
#include "view/CTavixView.h"

#include "view/CViewServices.h"
#include "view/CWndPageTabs.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "undo/CPageListTasks.h"

#include <memory>

// Checks requests from the page tabs against the document's page count, wraps each accepted one in
// a task and sends it through PushPageListTask, which brings the view back in step with the
// document. Page indexes count from 0, and "after" may be -1 where a page can go ahead of the
// first. Requests out of range are dropped silently. Page names take a shorter way and are written
// straight to the document.
void CTavixView::ToggleGuides()
{
    // The bit of value 4 is also the one SnapToAlignmentTargets tests before trying guides, so
    // this switches guide snapping too: 6 becomes 2, and 2 becomes 6 again.
    m_alignTargets ^= 4;
    Invalidate(TRUE);
}

void CTavixView::TrackRulerMouse(int x, int y) { ShowCursorPosition(x, y); }

// --- Page list ---------------------------------------------------------------------

namespace {

// Free deformation ends before the page list changes under it.
void EndDeformationFirst(CTavixView* pView)
{
    CViewServices* app = ViewServices();
    if (app && app->Mode() == EditMode::FreeDeformation)
        pView->OnEndDeformation(32845);
}

} // namespace

// Takes over a newly made task, which the callers then leave alone. The current page is copied
// back after AddTask because the task may have replaced it, and the tabs and window are refreshed
// from that new state. The document must exist; callers check it first.
void CTavixView::PushPageListTask(CTask* pTask)
{
    CTavixDoc* pDoc = GetTavixDocument();
    pDoc->m_taskStack.AddTask(pTask);
    m_pCurrentPage = pDoc->m_pCurrentPage;
    RefreshPageTabs();
    Invalidate(TRUE);
}

void CTavixView::AddPage(CWndPageTabs* pTabs, int index)
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || index < 0 || index >= pDoc->GetPageCount())
        return;
    PushPageListTask(new CAddPageTask(pDoc, pTabs, index));
}

void CTavixView::DeletePage(CWndPageTabs* pTabs, int index)
{
    CTavixDoc* pDoc = GetTavixDocument();
    // A document keeps at least one page, so the last one is refused.
    if (!pDoc || index < 0 || index >= pDoc->GetPageCount() || pDoc->GetPageCount() < 2)
        return;
    EndDeformationFirst(this);
    PushPageListTask(new CRemovePageTask(pDoc, pTabs, index));
}

void CTavixView::MovePage(CWndPageTabs* pTabs, int from, int after)
{
    CTavixDoc* pDoc = GetTavixDocument();
    const int count = pDoc ? pDoc->GetPageCount() : 0;
    // A missing document gives a count of 0, which fails the range test before pDoc is used.
    // Placing a page after itself or after its predecessor changes nothing: with from 2, both
    // after 2 and after 1 are dropped, while after -1 moves it to the front.
    if (from < 0 || from >= count || after < -1 || after >= count || after == from || after == from - 1)
        return;
    EndDeformationFirst(this);
    PushPageListTask(new CMovePageTask(pDoc, pTabs, from, after));
}

void CTavixView::DuplicatePage(CWndPageTabs* pTabs, int after, int source)
{
    CTavixDoc* pDoc = GetTavixDocument();
    const int count = pDoc ? pDoc->GetPageCount() : 0;
    // A negative source means the page being inserted after: after 2 with source -1 copies page 2.
    // With after -1 the source stays negative and the request is refused below.
    if (source < 0)
        source = after;
    if (after < -1 || after >= count || source < 0 || source >= count)
        return;
    // The unique_ptr frees a task that turns out invalid; release() gives a valid one up to the
    // task stack.
    auto pTask = std::make_unique<CDuplicatePageTask>(pDoc, pTabs, after, source);
    if (pTask->IsValid())
        PushPageListTask(pTask.release());
}

const char* CTavixView::GetPageName(int n) const
{
    CTavixDoc* pDoc = GetTavixDocument();
    return pDoc && pDoc->GetPageCount() > 0 ? pDoc->GetPageName(n) : "";
}

void CTavixView::SetPageName(int n, const char* name)
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || n < 0 || n >= pDoc->GetPageCount())
        return;
    // No task is pushed here, so the modified flag has to be set by hand.
    pDoc->SetPageName(n, name);
    pDoc->SetModifiedFlag(TRUE);
}
