/*
 * Swaps a page's whole set of guide lines for another and back. The constructor notes the lines
 * now on the page; Do and Undo pass the two sets to Exchange in opposite roles and then record
 * which set is off the page, since the destructor deletes that one.
 */
#include "undo/CEditGuideLinesTask.h"

#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CPageViewLink.h"
#include "resources/StringIds.h"

namespace {
void Append(std::vector<CGuideLine*>& all, const std::vector<CGuideLine*>& more)
{
    all.insert(all.end(), more.begin(), more.end());
}
} // namespace

CEditGuideLinesTask::CEditGuideLinesTask(CTavixDoc* pDoc, std::vector<CGuideLine*> horz,
                                         std::vector<CGuideLine*> vert, CPage* pPage)
    : CTaskWithPageChange(pDoc), m_newHorz(std::move(horz)), m_newVert(std::move(vert))
{
    // Without a page the old lists stay empty, while the new lines are already owned and are
    // deleted with the task.
    if (!pPage)
        return;
    for (POSITION pos = pPage->GetFirstHorzGuidePosition(); pos;)
        m_oldHorz.push_back(pPage->GetNextHorzGuide(pos));
    for (POSITION pos = pPage->GetFirstVertGuidePosition(); pos;)
        m_oldVert.push_back(pPage->GetNextVertGuide(pos));
}

CEditGuideLinesTask::~CEditGuideLinesTask()
{
    std::vector<CGuideLine*> outside = m_bNewOutside ? m_newHorz : m_oldHorz;
    Append(outside, m_bNewOutside ? m_newVert : m_oldVert);
    for (CGuideLine* p : outside)
        delete p;
}

void CEditGuideLinesTask::Exchange(CTavixDoc* pDoc, const std::vector<CGuideLine*>& out,
                                   const std::vector<CGuideLine*>& in)
{
    CPage* pPage = GoToTaskPage(pDoc);
    if (!pPage)
        return;
    for (CGuideLine* p : out) {
        // Each line is asked out of both the horizontal and the vertical list, so the merged set
        // needs no sorting by orientation.
        pPage->RemoveHorzGuideLine(p, FALSE);
        pPage->RemoveVertGuideLine(p, FALSE);
    }
    for (CGuideLine* p : in)
        pPage->AddGuideLine(p);
    if (CPageViewLink* pView = pPage->GetView())
        pView->OnViewRefresh(0);
}

void CEditGuideLinesTask::Do(CTavixDoc* pDoc)
{
    std::vector<CGuideLine*> out = m_oldHorz, in = m_newHorz;
    Append(out, m_oldVert);
    Append(in, m_newVert);
    Exchange(pDoc, out, in);
    // Marks the old lines as the ones the destructor deletes; otherwise it would delete the new
    // lines while the page still refers to them.
    m_bNewOutside = 0;
}

void CEditGuideLinesTask::Undo(CTavixDoc* pDoc)
{
    std::vector<CGuideLine*> out = m_newHorz, in = m_oldHorz;
    Append(out, m_newVert);
    Append(in, m_oldVert);
    Exchange(pDoc, out, in);
    m_bNewOutside = 1;
}

const char* CEditGuideLinesTask::GetName() { return LoadName(IDS_UNDO_EDIT_GUIDES); }
