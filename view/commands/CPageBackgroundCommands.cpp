/*
 * Handles the picture switch, the page's background picture, the paper information and the list of
 * locked objects. Opening and removing a background both go through CChangeBackgroundTask on the
 * document's task stack, while the two show switches flip a flag directly. The information and
 * lock commands open a modal dialog and change nothing themselves. The handlers test the page,
 * document or services they need before using them, so a command that arrives without these simply
 * ends.
 */
#include "view/commands/CPageBackgroundCommands.h"

#include "view/CViewServices.h"
#include "data/CInterfaceBD.h"
#include "data/CPaperInfo.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/imaging/LeadFile.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "undo/CChangeBackgroundTask.h"
#include "undo/CTaskStack.h"
#include "view/CTavixView.h"
#include "view/dialogs/CDlgPaperInfo.h"
#include "view/dialogs/CDlgVerrouille.h"

// The locked-objects list takes the lock commands' update rule (CPageCommands).
BEGIN_MESSAGE_MAP(CPageBackgroundCommands, CViewCommands)
    ON_COMMAND(ID_TOGGLE_BACKGROUND, OnToggleBackground)
    ON_COMMAND(ID_REMOVE_BACKGROUND, OnRemoveBackground)
    ON_COMMAND(ID_OPEN_BACKGROUND, OnOpenBackground)
    ON_UPDATE_COMMAND_UI(ID_TOGGLE_BACKGROUND, OnUpdateToggleBackground)
    ON_UPDATE_COMMAND_UI(ID_REMOVE_BACKGROUND, OnUpdateRemoveBackground)
    ON_UPDATE_COMMAND_UI(ID_OPEN_BACKGROUND, OnUpdateOpenBackground)
    ON_COMMAND(ID_PAPER_INFO, OnPaperInfo)
    ON_UPDATE_COMMAND_UI(ID_PAPER_INFO, OnUpdatePaperInfo)
    ON_COMMAND(ID_UNLOCK_PAGE, OnUnlockPage)
    ON_COMMAND(ID_VIEW_PICTURES, OnTogglePictures)
END_MESSAGE_MAP()

// --- Pictures shown --------------------------------------------------------------

// The document's switch, not an undo step; every picture of the window goes.
void CPageBackgroundCommands::OnTogglePictures()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc)
        return;
    pDoc->m_bShowPictures = !pDoc->m_bShowPictures;
    // The flag changes even without a window; the handle is tested because only an existing window
    // can be repainted.
    if (m_view.m_hWnd)
        m_view.Invalidate(TRUE);
}

// --- Background picture --------------------------------------------------------

void CPageBackgroundCommands::OnUpdateToggleBackground(CCmdUI* pCmdUI)
{
    // Two separate flags: having a picture enables the command, showing it sets the check. A
    // hidden background therefore stays available, unchecked.
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentPage->m_bHasBackground);
    pCmdUI->SetCheck(m_view.m_pCurrentPage && m_view.m_pCurrentPage->m_bShowBackground);
}

void CPageBackgroundCommands::OnToggleBackground()
{
    if (m_view.m_pCurrentPage)
        m_view.m_pCurrentPage->ShowBackground(!m_view.m_pCurrentPage->m_bShowBackground);
}

void CPageBackgroundCommands::OnUpdateRemoveBackground(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentPage->m_bHasBackground);
}

void CPageBackgroundCommands::OnRemoveBackground()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    // Removal uses the same task as opening, with an empty path in place of a file. Without a
    // background no task is added, so the undo list gets no empty step.
    if (pDoc && m_view.m_pCurrentPage && m_view.m_pCurrentPage->m_bHasBackground)
        pDoc->m_taskStack.AddTask(new CChangeBackgroundTask(pDoc, CString()));
}

// A catalogue paper brings its own picture ("_" names a paper without one).
void CPageBackgroundCommands::OnUpdateOpenBackground(CCmdUI* pCmdUI)
{
    // The conditional makes a temporary string, and binding it to a const reference keeps it alive
    // to the end of the method. The first character is read only after IsEmpty has ruled out an
    // empty string.
    const CString& picture = m_view.m_pCurrentPage ? m_view.m_pCurrentPage->m_strPaperPicture : CString();
    pCmdUI->Enable(m_view.m_pCurrentPage && (picture.IsEmpty() || picture[0] == '_'));
}

void CPageBackgroundCommands::OnOpenBackground()
{
    CViewServices* app = ViewServices();
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!app || !pDoc || !m_view.m_pCurrentPage)
        return;
    // Comes before the file dialog, so a running edit is ended even if the user then cancels the
    // choice of a file.
    m_view.EndCurrentEdits(app->Mode(), TRUE);
    CString path, name;
    // A cancelled dialog returns here, before a task exists.
    if (!app->DoPictureFileDialog(path, name, IDS_IMPORT_TITLE, IDS_PICTURE_FILTER, &m_view, CString(), FALSE))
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

void CPageBackgroundCommands::OnUpdatePaperInfo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && !m_view.m_pCurrentPage->GetPaperRef().IsEmpty());
}

// Silent when the catalogue does not know the paper.
void CPageBackgroundCommands::OnPaperInfo()
{
    CViewServices* app = ViewServices();
    if (!app || !app->Catalogue() || !m_view.m_pCurrentPage)
        return;
    CPaperInfo info;
    m_view.m_pCurrentPage->GetPaperSummary(info);
    // Filled in by GetPrintClass and passed on to the dialog. The description and the motif are
    // needed for the call but not used afterwards.
    int product = -1;
    CString description, motif;
    // The empty reference is ruled out first, so the catalogue is not asked about a paper without
    // one. An answer other than kFound ends the command without a message.
    if (info.m_strReference.IsEmpty() ||
        app->Catalogue()->GetPrintClass(info.m_strReference, description, motif, product) != CInterfaceBD::kFound)
        return;
    CDlgPaperInfo dlg(app->Catalogue());
    // Set before DoModal, which does not return until the dialog has closed.
    dlg.m_nProductId = product;
    dlg.DoModal();
}

// --- Locked objects ----------------------------------------------------------------

void CPageBackgroundCommands::OnUnlockPage()
{
    if (!m_view.m_pCurrentPage)
        return;
    CDlgVerrouille dlg(&m_view);
    dlg.DoModal();
}
