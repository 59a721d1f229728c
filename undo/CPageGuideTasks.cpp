#include "undo/CPageGuideTasks.h"

#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"

#include <utility>

namespace {

// The page's corner, moved to the part shown of a shared page.
CPoint PartOrigin(CPage* pPage)
{
    CPoint part;
    pPage->GetPartOffset(part);
    return pPage->m_ptPosition + part;
}

} // namespace

namespace {

GuideLists StartingGuides(CPage* pPage, BOOL bDeleteGuides)
{
    GuideLists lists;
    POSITION h = pPage->GetFirstHorzGuidePosition();
    POSITION v = pPage->GetFirstVertGuidePosition();
    if (bDeleteGuides)
        return lists;
    while (h) {
        const CGuideLine* p = pPage->GetNextHorzGuide(h);
        lists.horz.push_back(new CGuideLine(p->m_nOrientation, p->m_nPosition));
    }
    while (v) {
        const CGuideLine* p = pPage->GetNextVertGuide(v);
        lists.vert.push_back(new CGuideLine(p->m_nOrientation, p->m_nPosition));
    }
    return lists;
}

GuideLists Divisions(CPage* pPage, int rows, int columns, BOOL bDeleteGuides)
{
    GuideLists lists = StartingGuides(pPage, bDeleteGuides);
    const CPoint origin = PartOrigin(pPage);
    const CSize size = pPage->GetPageSize();
    for (int i = 1; i < rows; ++i)
        lists.horz.push_back(new CGuideLine(0, origin.y + int((long long)size.cy * i / rows)));
    for (int i = 1; i < columns; ++i)
        lists.vert.push_back(new CGuideLine(1, origin.x + int((long long)size.cx * i / columns)));
    return lists;
}

void AddSteps(std::vector<CGuideLine*>& lines, int orientation, int start, int length, int origin, int step)
{
    // A step that does not fit in the page adds nothing, not even the origin's line.
    if (step <= 0 || step > length)
        return;
    for (long long at = origin; at < length; at += step)
        lines.push_back(new CGuideLine(orientation, start + int(at)));
}

GuideLists Steps(CPage* pPage, int stepY, int stepX, int originY, int originX, BOOL bDeleteGuides)
{
    GuideLists lists = StartingGuides(pPage, bDeleteGuides);
    const CPoint origin = pPage->m_ptPosition;
    const CSize size = pPage->GetPageSize();
    AddSteps(lists.horz, 0, origin.y, size.cy, originY, stepY);
    AddSteps(lists.vert, 1, origin.x, size.cx, originX, stepX);
    return lists;
}

} // namespace

CPartagePageTask::CPartagePageTask(CTavixDoc* pDoc, int rows, int columns, BOOL bDeleteGuides)
    : CPartagePageTask(pDoc, Divisions(pDoc->m_pCurrentPage, rows, columns, bDeleteGuides))
{
}

CPartagePageTask::CPartagePageTask(CTavixDoc* pDoc, GuideLists lists)
    : CEditGuideLinesTask(pDoc, std::move(lists.horz), std::move(lists.vert), pDoc->m_pCurrentPage)
{
}

CQuadrillePageTask::CQuadrillePageTask(CTavixDoc* pDoc, int stepY, int stepX, int originY, int originX,
                                       BOOL bDeleteGuides)
    : CQuadrillePageTask(pDoc, Steps(pDoc->m_pCurrentPage, stepY, stepX, originY, originX, bDeleteGuides))
{
}

CQuadrillePageTask::CQuadrillePageTask(CTavixDoc* pDoc, GuideLists lists)
    : CEditGuideLinesTask(pDoc, std::move(lists.horz), std::move(lists.vert), pDoc->m_pCurrentPage)
{
}
