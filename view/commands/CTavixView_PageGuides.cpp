// CTavixView: guide lines at a regular step (32907) and at exact positions
// (32908), each one undo step; the rulers' menu calls them too.
#include "view/CTavixView.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "undo/CPageGuideTasks.h"
#include "undo/CTaskStack.h"
#include "view/commands/CDlgLineGuide.h"
#include "view/commands/CDlgQuadrillePage.h"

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
    pDoc->m_taskStack.AddTask(new CQuadrillePageTask(pDoc, steps.cx, steps.cy, origins.cx, origins.cy));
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
