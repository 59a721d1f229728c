// The application's commands: the command line's paper and grid, closing all
// documents, preferences, printer setup, web pages, help and progress.
#include "app/CTavixApp.h"

#include "app/CAboutDlg.h"
#include "app/CDlgPreferences.h"
#include "view/CWndRuler.h"
#include "app/CMainFrame.h"
#include "app/HelpTopics.h"
#include "app/WebAddresses.h"
#include "view/CTavixView.h"
#include "view/commands/CPageFormatCommands.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/ShellOpen.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <vector>

// --- Command-line paper and grid ---------------------------------------------

void CTavixApp::ApplyPaperToPage(CTavixDoc* pDoc, int nPage, const CPaperInfo& paper)
{
    CPage* pPage = pDoc && nPage >= 0 && nPage < pDoc->GetPageCount() ? pDoc->GetPage(nPage) : nullptr;
    if (!pPage)
        return;
    pPage->ApplyPaperLayout(paper, 0, 1);
    pPage->ApplyPrinterSetup();
    pPage->SetPartIndex(0);
}

// grid: step x and y, label width and height, first-label origin x and y,
// options A and B, columns and rows.
void CTavixApp::ApplyGridToPage(CTavixDoc* pDoc, int nPage, const std::array<int, 10>& g)
{
    CPage* pPage = pDoc && nPage >= 0 && nPage < pDoc->GetPageCount() ? pDoc->GetPage(nPage) : nullptr;
    if (!pPage)
        return;
    pPage->ApplyGrid(g[0], g[1], g[2], g[3], g[4], g[5], g[6], g[7], g[8], g[9], -1, 0);
    pPage->ApplyPrinterSetup();
    pPage->SetPartIndex(1);
}

// --- Utility commands ----------------------------------------------------------

void CTavixApp::OnCloseAll()
{
    for (POSITION t = GetFirstDocTemplatePosition(); t;) {
        CDocTemplate* docTemplate = GetNextDocTemplate(t);
        std::vector<CDocument*> docs;
        for (POSITION d = docTemplate->GetFirstDocPosition(); d;)
            docs.push_back(docTemplate->GetNextDoc(d));
        for (CDocument* doc : docs)
            if (doc->SaveModified())
                doc->OnCloseDocument();
    }
}

void CTavixApp::OnPreferences()
{
    CDlgPreferences sheet(nullptr);
    if (sheet.DoModal() != IDOK)
        return;
    // The rulers and the pages show lengths and colours as they now are; the
    // left ruler takes the width of the new unit's labels in every window.
    for (CTavixView* view : m_views) {
        view->PlaceInFrame();
        if (CWndRuler* ruler = view->GetVertRuler())
            ruler->Invalidate(FALSE);
        if (CWndRuler* ruler = view->GetHorzRuler())
            ruler->Invalidate(FALSE);
        view->Invalidate(TRUE);
    }
}

void CTavixApp::OnTavixPrintSetup()
{
    CWinApp::OnFilePrintSetup();
    m_paperSizes.ReadPrinterDefault();
    if (CTavixView* view = GetActiveTavixView())
        view->Commands<CPageFormatCommands>().OnPrinterSetupChanged();
}

void CTavixApp::OnWebUpdate() { WebAddresses::Open(WebAddresses::Page::Update, {{"Update", "1"}}); }

void CTavixApp::OnWebSupport() { WebAddresses::Open(WebAddresses::Page::Support, {{"Support", "1"}}); }

void CTavixApp::OnAppAbout()
{
    CAboutDlg about;
    about.DoModal();
}

// The page of the context, beside the contents page, in the desktop's
// browser at its section.
void CTavixApp::WinHelp(DWORD_PTR dwData, UINT nCmd)
{
    bool shown = false;
    {
        CWaitCursor wait;
        const QFileInfo contents(m_strHelpFile.ToQString());
        const HelpPage page = HelpPageFor(nCmd, dwData);
        const QFileInfo file(contents.dir(), page.file);
        if (!contents.fileName().isEmpty() && file.isFile()) {
            QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
            if (!page.anchor.isEmpty())
                url.setFragment(page.anchor);
            // The browser's own failure comes later, from xdg-open.
            shown = OpenLocalPage(url, [] { AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP, MB_OK); }) != FALSE;
        }
    }
    if (!shown)
        AfxMessageBox(AFX_IDP_FAILED_TO_LAUNCH_HELP, MB_OK);
}

void CTavixApp::ShowProgress()
{
    if (m_nProgressShown == 1)
        return;
    if (m_pMainFrame)
        m_pMainFrame->ShowProgressBar(TRUE);
    m_nProgressShown = 1;
}

void CTavixApp::HideProgress()
{
    if (m_nProgressShown != 1)
        return;
    if (m_pMainFrame)
        m_pMainFrame->ShowProgressBar(FALSE);
    m_nProgressShown = 0;
}

void CTavixApp::SetProgressPos(int nPos)
{
    if (m_nProgressShown == 1 && m_pMainFrame)
        m_pMainFrame->SetProgressPos(nPos);
}

void RemoveMenuCommand(CMenu menu, UINT nID, BOOL bDelete)
{
    for (int i = menu.GetMenuItemCount() - 1; i >= 0; --i) {
        CMenu dropDown = menu.GetSubMenu(i);
        if (!dropDown || dropDown.GetMenuState(nID, MF_BYCOMMAND) == UINT(-1))
            continue;
        if (bDelete)
            dropDown.DeleteMenu(nID, MF_BYCOMMAND);
        else
            menu.DeleteMenu(UINT(i), MF_BYPOSITION);
        return;
    }
}
