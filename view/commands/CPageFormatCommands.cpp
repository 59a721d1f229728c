/*
 * Changes the format, rotation, label grid and single-label display of the current page. The
 * dialog handlers share one path: they check that there is a document and a page, let the user
 * choose, and on OK queue an undo task built from the answers. The handler that follows a printer
 * setup differs: it works out a format from the shared paper table and calls the document
 * directly, with no task of its own. A page's paper kind decides much here, since the last kind is
 * the custom size and the one before it the printer's own paper.
 */
#include "view/commands/CPageFormatCommands.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "document/CPage.h"
#include "document/CPaperSizeTable.h"
#include "document/CTavixDoc.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "undo/CBackgroundRotationTask.h"
#include "undo/CChangeGridTask.h"
#include "undo/CShowOneCardTask.h"
#include "undo/CTaskStack.h"
#include "undo/CUpdatePageSizeTask.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgBackgroundRotation.h"
#include "view/dialogs/CDlgGrid.h"
#include "view/dialogs/CDlgPageSetup.h"

// Page format and grid settings have no update entry here, so their handlers must cope with a
// missing page themselves.
BEGIN_MESSAGE_MAP(CPageFormatCommands, CViewCommands)
    ON_COMMAND(ID_PAGE_FORMAT, OnPageFormat)
    ON_COMMAND(ID_PAGE_ROTATION, OnPageRotation)
    ON_COMMAND(ID_GRID_SETTINGS, OnGridSettings)
    ON_COMMAND(ID_SHOW_ONE_CARD, OnShowOneCard)
    ON_UPDATE_COMMAND_UI(ID_PAGE_ROTATION, OnUpdatePageRotation)
    ON_UPDATE_COMMAND_UI(ID_SHOW_ONE_CARD, OnUpdateShowOneCard)
END_MESSAGE_MAP()

// A custom size has no orientation of its own: it follows its measures, a
// square one upright (as a new page is), so that choosing it again turns
// neither the margins nor the guides.
void CPageFormatCommands::OnPageFormat()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc || !m_view.m_pCurrentPage)
        return;
    CDlgPageSetup dlg(&m_view);
    dlg.m_setup = m_view.m_pCurrentPage->GetPageSetup();
    dlg.m_bFit = m_view.m_pCurrentPage->m_bFit;
    if (dlg.DoModal() != IDOK)
        return;
    PageSetup setup = dlg.m_setup;
    // A custom size of 200 x 100 gets portrait 0 and one of 100 x 100 gets 1, with the measures
    // left as typed. A listed 210 x 297 chosen across is swapped to 297 x 210 instead.
    if (m_view.m_pCurrentPage->IsLastKind(setup.paperIndex))
        setup.portrait = setup.size.cx <= setup.size.cy ? 1 : 0;
    else if (!setup.portrait)
        setup.size = CSize(setup.size.cy, setup.size.cx); // a listed size comes upright: the page lies across
    pDoc->m_taskStack.AddTask(new CUpdatePageSizeTask(pDoc, dlg.GetApplyToAll(), setup, dlg.m_bFit));
}

void CPageFormatCommands::OnPrinterSetupChanged()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CPage* pPage = m_view.m_pCurrentPage;
    // Pages on a listed or custom size keep their format whatever the printer does.
    if (!pDoc || !pPage || !pPage->IsPenultimateKind(-1))
        return;
    const CPaperSizeTable& sizes = AppState().GetPaperSizes();
    PageSetup setup = pPage->GetPageSetup();
    setup.portrait = sizes.IsPrinterPortrait() ? 1 : 0;
    const CSize paper = sizes.GetAt(setup.paperIndex);
    // The swap takes the table's measures as upright: 210 x 297 becomes 297 x 210 when the printer
    // lies across.
    setup.size = setup.portrait ? paper : CSize(paper.cy, paper.cx);
    pDoc->ApplyPageFormat(setup, 0, FALSE);
    m_view.ZoomFullPage();
}

// The printer's own paper keeps the printer's orientation.
void CPageFormatCommands::OnUpdatePageRotation(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && !m_view.m_pCurrentPage->IsPenultimateKind(-1) &&
                   AppEditMode() != EditMode::FreeDeformation);
}

void CPageFormatCommands::OnPageRotation()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    CDlgBackgroundRotation dlg(&m_view);
    if (dlg.DoModal() != IDOK || !pDoc || !m_view.m_pCurrentPage)
        return;
    // The dialog counts quarter turns and the task takes degrees, so 3 becomes 270.
    pDoc->m_taskStack.AddTask(new CBackgroundRotationTask(pDoc, dlg.m_nRotation * 90));
}

// Text being typed is suspended while the dialog is open.
void CPageFormatCommands::OnGridSettings()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc || !m_view.m_pCurrentPage)
        return;
    CPoint step, origin;
    CSize size;
    int optionA, optionB, columns, rows, gridId;
    m_view.m_pCurrentPage->GetGridSettings(step, size, origin, optionA, optionB, columns, rows, gridId);
    CDlgGrid dlg(&m_view);
    const CSize sheet = m_view.m_pCurrentPage->m_pageSize;
    // A part index other than 0 means that one label is shown alone; the dialog starts from that
    // state.
    dlg.SetGrid(sheet.cx, sheet.cy, step.x, step.y, size.cx, size.cy, origin.x, origin.y, gridId,
                m_view.m_pCurrentPage->GetPartIndex() != 0, optionA, optionB, columns, rows);
    // The state is noted before the dialog because PushMouseState and PopMouseState must stay
    // paired. The pop comes before the test of the answer, so a cancel also brings the typing
    // state back.
    const bool typing = m_view.HasMouseState() && m_view.GetMouseState() == CTavixView::kMouseEditingText;
    if (typing) {
        m_view.PushMouseState();
        m_view.EndTextEditing();
    }
    const INT_PTR result = dlg.DoModal();
    if (typing)
        m_view.PopMouseState();
    if (result != IDOK)
        return;
    CGridItem g = dlg.m_grid;
    // The grid is kept as the user's own outside the task, and only after OK.
    if (CViewServices* app = ViewServices())
        app->SaveUserGrid(g);
    pDoc->m_taskStack.AddTask(new CChangeGridTask(
        pDoc, g.m_stepX, g.m_stepY, g.m_labelWidth, g.m_labelHeight, g.m_originX, g.m_originY,
        g.m_id, dlg.m_bShowOneCard ? 1 : 0, g.m_optionA, g.m_optionB, g.m_columns, g.m_rows,
        dlg.m_bAdjustObjects ? 1 : 0));
}

// Only a sheet of several labels has one to show alone.
void CPageFormatCommands::OnUpdateShowOneCard(CCmdUI* pCmdUI)
{
    CPage* pPage = m_view.m_pCurrentPage;
    // A label as large as the page means a sheet with a single label.
    pCmdUI->Enable(pPage && !pPage->IsPenultimateKind(-1) && pPage->m_grid.m_size != pPage->m_pageSize);
    pCmdUI->SetCheck(pPage && pPage->GetPartIndex() != 0);
}

void CPageFormatCommands::OnShowOneCard()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc || !m_view.m_pCurrentPage)
        return;
    // Edits in progress are ended before the task changes what is displayed. The task then gets
    // the opposite of the current state: part index 0 asks for one label, another index for the
    // whole sheet.
    m_view.EndCurrentEdits(AppEditMode(), FALSE);
    pDoc->m_taskStack.AddTask(new CShowOneCardTask(pDoc, m_view.m_pCurrentPage->GetPartIndex() == 0 ? 1 : 0));
}
