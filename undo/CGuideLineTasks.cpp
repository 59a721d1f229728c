/*
 * Puts guide lines into a page, takes them out and moves them, as undoable steps. CGuideLineInOut
 * holds the two opposite operations and the ownership flag that goes with them; deleting all lines
 * of a page is a list of single deletions. MoveTo leaves the line in the page and only changes its
 * position.
 */
#include "undo/CGuideLineTasks.h"

#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "undo/CUndoServices.h"

CGuideLineInOut::CGuideLineInOut(CTavixDoc* pDoc, CGuideLine* pGuide, BOOL bOwns, int nRefresh)
    : CTaskWithPageChange(pDoc), m_pGuide(pGuide), m_bOwns(bOwns), m_nRefresh(nRefresh)
{
}

CGuideLineInOut::~CGuideLineInOut()
{
    // TakeOutOfPage sets the flag and PutIntoPage clears it: a line the page holds must not be
    // deleted with the task.
    if (m_bOwns)
        delete m_pGuide;
}

void CGuideLineInOut::PutIntoPage(CTavixDoc* pDoc)
{
    CPage* page = GoToTaskPage(pDoc);
    if (!page)
        return;
    m_bOwns = FALSE;
    page->AddGuideLine(m_pGuide);
    if (m_nRefresh)
        UndoServices().RefreshCurrentView(pDoc);
}

void CGuideLineInOut::TakeOutOfPage(CTavixDoc* pDoc)
{
    CPage* page = GoToTaskPage(pDoc);
    if (!page)
        return;
    m_bOwns = TRUE;
    if (m_pGuide->m_nOrientation != 0)
        page->RemoveVertGuideLine(m_pGuide, FALSE);
    else
        page->RemoveHorzGuideLine(m_pGuide, FALSE);
    if (m_nRefresh)
        UndoServices().RefreshCurrentView(pDoc);
}

CDeleteGuideLineTask::CDeleteGuideLineTask(CTavixDoc* pDoc, CGuideLine* pGuide, int position, int nRefresh)
    : CGuideLineInOut(pDoc, pGuide, FALSE, nRefresh)
{
    // Written into the line at once, so that when it is put back it stands at the given position,
    // wherever it was before.
    m_pGuide->m_nPosition = position;
}

// The line must already stand at its new position: m_nNew is read from it, and only the old one is
// passed in.
CMoveGuideLineTask::CMoveGuideLineTask(CTavixDoc* pDoc, CGuideLine* pGuide, int oldPosition)
    : CTaskWithPageChange(pDoc), m_pGuide(pGuide), m_nOld(oldPosition), m_nNew(pGuide->m_nPosition)
{
}

void CMoveGuideLineTask::MoveTo(CTavixDoc* pDoc, int position)
{
    GoToTaskPage(pDoc);
    m_pGuide->m_nPosition = position;
    UndoServices().RefreshCurrentView(pDoc);
}

CDeleteGuideLinesTask::CDeleteGuideLinesTask(CTavixDoc* pDoc) : CTaskListTask(pDoc)
{
    CPage* page = pDoc->m_pCurrentPage;
    if (!page)
        return;
    // Last line first: undo, running the list backwards, appends each line
    // to its list again in the page's order.
    for (POSITION pos = page->GetFirstHorzGuidePosition(); pos;) {
        CGuideLine* pGuide = page->GetNextHorzGuide(pos);
        // The 0 turns off the refresh of each deletion; Do and Undo refresh once after the whole
        // list.
        m_listTasks.AddHead(new CDeleteGuideLineTask(pDoc, pGuide, pGuide->m_nPosition, 0));
    }
    for (POSITION pos = page->GetFirstVertGuidePosition(); pos;) {
        CGuideLine* pGuide = page->GetNextVertGuide(pos);
        m_listTasks.AddHead(new CDeleteGuideLineTask(pDoc, pGuide, pGuide->m_nPosition, 0));
    }
}

void CDeleteGuideLinesTask::Do(CTavixDoc* pDoc)
{
    CTaskListTask::Do(pDoc);
    UndoServices().RefreshCurrentView(pDoc);
}

void CDeleteGuideLinesTask::Undo(CTavixDoc* pDoc)
{
    CTaskListTask::Undo(pDoc);
    UndoServices().RefreshCurrentView(pDoc);
}
