// CTavixView: guide lines at a regular step, at exact positions and sharing the page in equal parts, each one undo
// step; the rulers' menu calls them too, so they stay on the view.
#include "view/CTavixView.h"

#include "document/CPage.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "document/CTavixDoc.h"
#include "undo/CPageGuideTasks.h"
#include "undo/CTaskStack.h"
#include "view/commands/CAlignTargetCommands.h"
#include "view/commands/CDlgLineGuide.h"
#include "view/commands/CDlgPartagePage.h"
#include "view/commands/CDlgQuadrillePage.h"

#include <memory>

// Guides laid over a page replace its guide lines only if the user agrees
// (51535); a page without guide lines asks nothing.
namespace {

// A composite with nothing to do is no undo step; the guides are shown
// after one that has.
void AddGuidesTask(CTavixView& view, std::unique_ptr<CPageGuidesTask> pTask)
{
    if (pTask->GetCount() == 0)
        return;
    view.GetTavixDocument()->m_taskStack.AddTask(pTask.release());
    if (!view.GuidesShown())
        view.Commands<CAlignTargetCommands>().OnGuidesTarget();
}

} // namespace

BOOL CTavixView::AskToDeleteGuides() const
{
    if (!m_pCurrentPage->GetFirstHorzGuidePosition() && !m_pCurrentPage->GetFirstVertGuidePosition())
        return FALSE;
    return AfxMessageBox(IDS_DELETE_GUIDES, MB_YESNO) == IDYES;
}

void CTavixView::OnSharePage()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || !m_pCurrentPage)
        return;
    CDlgPartagePage dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    const BOOL deleteGuides = AskToDeleteGuides();
    AddGuidesTask(*this, std::make_unique<CPartagePageTask>(pDoc, int(dlg.GetParts().first), int(dlg.GetParts().second),
                                                     deleteGuides));
}

void CTavixView::OnGridPage()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || !m_pCurrentPage)
        return;
    CDlgQuadrillePage dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    CSize steps, origins;
    dlg.GetGridValues(steps, origins);
    const BOOL deleteGuides = AskToDeleteGuides();
    AddGuidesTask(*this, std::make_unique<CQuadrillePageTask>(pDoc, steps.cx, steps.cy, origins.cx, origins.cy, deleteGuides));
}

void CTavixView::EditGuides()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || !m_pCurrentPage)
        return;
    CDlgLineGuide dlg(this);
    dlg.LoadFromPage(m_pCurrentPage);
    if (dlg.DoModal() == IDOK)
        dlg.Apply(pDoc, m_pCurrentPage);
    else
        dlg.DeleteGuides();
}
