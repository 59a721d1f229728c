// The change of paper of the current page.
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "platform/win/CCmdUI.h"
#include "undo/CChangeBackgroundTask.h"
#include "undo/CChangeGridTask.h"
#include "undo/CChangePavonelPaperTask.h"
#include "undo/CMultiTask.h"
#include "undo/CPageListTasks.h"
#include "resources/CommandIds.h"

// Gives the current page another paper, chosen by the user or passed in by a caller. The choice
// becomes a list of tasks, each done as it is added, and the whole list goes to the undo stack as
// one entry. A product id other than 0 leads to a product's paper with an optional back side, and
// 0 leads to a plain label grid.
void CTavixDoc::OnUpdateChangePaper(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pCurrentPage != nullptr); }

void CTavixDoc::OnChangePaper()
{
    if (!m_pCurrentPage)
        return;
    PaperChoice choice;
    if (UserServices().ChoosePaper(choice))
        ChangePaper(choice);
}

void CTavixDoc::ChangePaper(PaperChoice& choice)
{
    CPage* page = m_pCurrentPage;
    if (!page)
        return;
    const int index = GetPageNumber(page) - 1;
    auto* change = new CMultiTask(this);
    if (choice.productId != 0) {
        change->AddAndDo(new CChangePavonelPaperTask(this, index, &choice.front, choice.adjustObjects));
        if (choice.front.m_nTwoSided) {
            // The back side goes on the next page, which must exist first. On page 3 of 3 the
            // index is 2, the last, so a page is added before index 3 gets the back.
            if (index == GetPageCount() - 1)
                change->AddAndDo(new CAddPageTask(this, choice.pTabs, index));
            change->AddAndDo(new CChangePavonelPaperTask(this, index + 1, &choice.back, choice.adjustObjects));
        }
    } else {
        const CGridItem& g = choice.grid;
        if (page->m_bHasBackground)
            change->AddAndDo(new CChangeBackgroundTask(this, CString()));
        change->AddAndDo(new CChangeGridTask(this, g.m_stepX, g.m_stepY, g.m_labelWidth, g.m_labelHeight, g.m_originX,
                                             g.m_originY, g.m_id, 1, g.m_optionA, g.m_optionB, g.m_columns, g.m_rows,
                                             choice.adjustObjects));
    }
    m_taskStack.AddTask(change);
}
