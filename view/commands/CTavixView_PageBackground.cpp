// CTavixView: the page's background picture, the paper information and the
// locked-objects list. Background changes are undoable; showing or hiding
// it is not.
#include "view/CTavixView.h"

#include "app/CTavixApp.h"
#include "view/dialogs/CDlgPaperInfo.h"
#include "data/CInterfaceBD.h"
#include "data/CPaperInfo.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "resources/StringIds.h"
#include "undo/CChangeBackgroundTask.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/CDlgVerrouille.h"

// --- Background picture --------------------------------------------------------

void CTavixView::OnUpdateToggleBackground(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->m_bHasBackground);
    pCmdUI->SetCheck(m_pCurrentPage && m_pCurrentPage->m_bShowBackground);
}

void CTavixView::OnToggleBackground()
{
    if (m_pCurrentPage)
        m_pCurrentPage->ShowBackground(!m_pCurrentPage->m_bShowBackground);
}

void CTavixView::OnUpdateRemoveBackground(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->m_bHasBackground);
}

void CTavixView::OnRemoveBackground()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (pDoc && m_pCurrentPage && m_pCurrentPage->m_bHasBackground)
        pDoc->m_taskStack.AddTask(new CChangeBackgroundTask(pDoc, CString()));
}

// A catalogue paper brings its own picture ("_" names a paper without one).
void CTavixView::OnUpdateOpenBackground(CCmdUI* pCmdUI)
{
    const CString& picture = m_pCurrentPage ? m_pCurrentPage->m_strPaperPicture : CString();
    pCmdUI->Enable(m_pCurrentPage && (picture.IsEmpty() || picture[0] == '_'));
}

void CTavixView::OnOpenBackground()
{
    CTavixApp* app = GetTavixApp();
    CTavixDoc* pDoc = GetTavixDocument();
    if (!app || !pDoc || !m_pCurrentPage)
        return;
    EndCurrentEdits(app->m_mode, TRUE);
    CString path;
    if (!app->DoPictureFileDialog(path, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, this))
        return;
    // Checked here so that a wrong file leaves the page and the undo list alone.
    FILEINFO info;
    if (L_FileInfo(path.ToQString(), &info) != SUCCESS) {
        AfxMessageBox(IDS_NOT_A_PICTURE, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pDoc->m_taskStack.AddTask(new CChangeBackgroundTask(pDoc, path));
}

// --- Paper information ----------------------------------------------------------

void CTavixView::OnUpdatePaperInfo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurrentPage && !m_pCurrentPage->GetPaperRef().IsEmpty());
}

// Silent when the catalogue does not know the paper.
void CTavixView::OnPaperInfo()
{
    const CTavixApp* app = GetTavixApp();
    if (!app || !app->m_pCatalogue || !m_pCurrentPage)
        return;
    CPaperInfo info;
    m_pCurrentPage->GetPaperSummary(info);
    long product = -1;
    if (info.m_strReference.IsEmpty() ||
        !app->m_pCatalogue->GetPrintClass(info.m_strReference, app->m_nCatalogueLanguage, product))
        return;
    CDlgPaperInfo dlg(app->m_pCatalogue);
    dlg.m_nProductId = product;
    dlg.DoModal();
}

// --- Locked objects ----------------------------------------------------------------

void CTavixView::OnUnlockPage()
{
    if (!m_pCurrentPage)
        return;
    CDlgVerrouille dlg(this);
    dlg.DoModal();
}
