// CTavixView: guide lines at a regular step (32907) and at exact positions
// (32908), each one undo step; the rulers' menu calls them too.
#include "view/CTavixView.h"

#include "document/CPage.h"
#include "platform/win/AfxMessageBox.h"
#include "document/CTavixDoc.h"
#include "undo/CPageGuideTasks.h"
#include "undo/CTaskStack.h"
#include "view/commands/CDlgLineGuide.h"
#include "view/commands/CDlgQuadrillePage.h"

// Guides laid over a page replace its guide lines only if the user agrees
// (51535); a page without guide lines asks nothing.
BOOL CTavixView::AskToDeleteGuides() const
{
    constexpr UINT kIdsDeleteGuides = 51535;
    if (!m_pCurrentPage->GetFirstHorzGuidePosition() && !m_pCurrentPage->GetFirstVertGuidePosition())
        return FALSE;
    return AfxMessageBox(kIdsDeleteGuides, MB_YESNO) == IDYES;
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
    pDoc->m_taskStack.AddTask(
        new CQuadrillePageTask(pDoc, steps.cx, steps.cy, origins.cx, origins.cy, deleteGuides));
    if (!GuidesShown())
        OnGuidesTarget();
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
