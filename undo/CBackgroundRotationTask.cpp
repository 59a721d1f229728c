/*
 * Turns the page's format by the stored angle and shows the full page again; Undo is Do with the
 * complementary angle.
 */
#include "undo/CBackgroundRotationTask.h"

#include "document/CPage.h"
#include "document/CPageViewLink.h"

namespace {

// 90 and 270 undo each other, 180 undoes itself.
int Complement(int angle) { return angle == 0 ? 0 : 360 - angle; }

} // namespace

void CBackgroundRotationTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    if (!pPage)
        return;
    pPage->RotateFormat(m_nAngle);
    if (CPageViewLink* pView = pPage->GetView())
        pView->ZoomFullPage();
}

void CBackgroundRotationTask::Undo(CTavixDoc* pDoc)
{
    // Changed only while Do runs, so that a redo turns by the first angle: 90, 270, then 90 again.
    m_nAngle = Complement(m_nAngle);
    Do(pDoc);
    m_nAngle = Complement(m_nAngle);
}
