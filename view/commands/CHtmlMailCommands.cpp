/*
 * Turns the current page into HTML and delivers it to a file, the SMTP dialog or the desktop's
 * mail program. One handler takes the three command ids, closes a text edit in progress and picks
 * the export or mail path. Both paths ask for a width first, then fill an htmlpage::Request and
 * let htmlpage::Build produce the HTML as a string. The picture folder must exist before Build
 * runs, because the request carries only its path. Nothing is delivered unless Build succeeds.
 */
#include "view/commands/CHtmlMailCommands.h"

#include "view/CViewServices.h"
#include "platform/win/CWinApp.h"
#include "view/dialogs/export/CDlgLargeurEcran.h"
#include "data/export/HtmlPage.h"
#include "view/dialogs/mail/CDlgSmtp.h"
#include "document/AppFolders.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CodePage.h"
#include "platform/net/DesktopMail.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

// The first range has the same id at both ends: the range form passes the id to the handler, which
// needs it to tell the export from the two mail commands.
BEGIN_MESSAGE_MAP(CHtmlMailCommands, CViewCommands)
    ON_COMMAND_RANGE(ID_PAGE_HTML, ID_PAGE_HTML, OnPageHtmlOrMail)
    ON_COMMAND_RANGE(ID_PAGE_MAIL_SMTP, ID_PAGE_MAIL_PROGRAM, OnPageHtmlOrMail)
END_MESSAGE_MAP()

void CHtmlMailCommands::OnPageHtmlOrMail(UINT nID)
{
    if (!m_view.GetTavixDocument() || !m_view.m_pCurrentPage)
        return;
    if (m_view.GetEditedText())
        m_view.EndCurrentEdits(AppEditMode(), TRUE);
    if (nID == ID_PAGE_HTML)
        ExportToFile();
    else
        SendByMail(nID);
}

// The outputs are written only when the dialog is accepted, so callers must stop on FALSE. An
// accepted width becomes the next proposal for export and mail alike, since both use the same
// profile entry.
BOOL CHtmlMailCommands::AskWidth(BOOL bMail, int* pWidth, int* pFlags)
{
    CViewServices* app = ViewServices();
    CDlgLargeurEcran dialog(&m_view);
    dialog.m_bMail = bMail;
    dialog.m_nWidth = app ? int(app->WinApp().GetProfileInt("Defaults", "eSize", 800)) : 800;
    if (dialog.DoModal() != IDOK)
        return FALSE;
    if (app)
        app->WinApp().WriteProfileInt("Defaults", "eSize", dialog.m_nWidth);
    *pWidth = dialog.m_nWidth;
    *pFlags = dialog.ExportFlags();
    return TRUE;
}

void CHtmlMailCommands::ExportToFile()
{
    CViewServices* app = ViewServices();
    CString filter;
    filter.LoadString(IDS_HTML_FILTER);
    CFileDialog dialog(FALSE, "html", nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, filter,
                       &m_view);
    if (app)
        dialog.m_ofn.lpstrInitialDir = app->DocFolder();
    if (dialog.DoModal() != IDOK)
        return;
    const CString path = dialog.GetPathName();
    // Stored before the width is asked, so cancelling the next dialog still keeps the chosen
    // folder for the next save.
    if (app)
        app->DocFolder() = GetFolderOfPath(path);
    int width = 800, flags = 0;
    if (!AskWidth(FALSE, &width, &flags))
        return;
    const CString folder = htmlpage::PicturesFolderFor(path);
    const std::string nativeFolder = CodePage::ToUtf8(folder.GetString());
    struct stat st;
    // A folder left by an earlier export to the same name is reused. A new one is made before the
    // page is built and stays even if the build then fails.
    if (::stat(nativeFolder.c_str(), &st) != 0)
        ::mkdir(nativeFolder.c_str(), 0777);

    CString html;
    BOOL bWritten = FALSE;
    {
        // The inner block ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        htmlpage::Request request;
        request.widthPixels = width;
        request.flags = flags;
        request.folder = folder;
        // The file at the path is left untouched when the build fails, because the write is
        // reached only after a successful Build.
        bWritten = htmlpage::Build(m_view.GetTavixDocument(), m_view.m_pCurrentPage, request, &html) &&
                   htmlpage::WriteTextFile(path, html);
    }
    if (!bWritten) {
        AfxMessageBox(IDS_HTML_EXPORT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (AfxMessageBox(IDS_HTML_EXPORT_OPEN, MB_YESNO | MB_ICONINFORMATION) == IDYES)
        OpenLocalFile(CString::FromQString(QFileInfo(path.ToQString()).absoluteFilePath()));
}

void CHtmlMailCommands::SendByMail(UINT nID)
{
    int width = 800, flags = 0;
    if (!AskWidth(TRUE, &width, &flags))
        return;
    // Readable by the user alone, and gone with everything in it at the end
    // of the command, whether the mail went or not.
    QTemporaryDir pictures(QDir::tempPath() + QStringLiteral("/pavonel-mail-XXXXXX"));
    if (!pictures.isValid()) {
        AfxMessageBox(IDS_HTML_EXPORT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    CPage* pPage = m_view.m_pCurrentPage;
    CStringArray files;
    CString html;
    htmlpage::Request request;
    request.widthPixels = width;
    request.flags = flags;
    request.folder = CString::FromQString(pictures.path());
    request.bForMail = TRUE;
    // The SMTP route asks for a doctype; the page attached for the mail program goes without one.
    request.bDoctype = nID != ID_PAGE_MAIL_PROGRAM;
    request.pFiles = &files;
    BOOL bBuilt = FALSE;
    {
        CWaitCursor wait;
        bBuilt = htmlpage::Build(m_view.GetTavixDocument(), pPage, request, &html);
    }
    if (!bBuilt) {
        AfxMessageBox(IDS_HTML_EXPORT_FAILED, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    const CString subject(pPage->GetName());
    if (nID == ID_PAGE_MAIL_SMTP) {
        CDlgSmtp dialog(&m_view);
        // The dialog is modal, so the temporary folder and the pictures listed in files outlast
        // it; they go when this method returns.
        dialog.SetMessage(subject, html, files);
        dialog.DoModal();
        return;
    }
    // The mail program gets the page as a file beside its pictures.
    std::vector<CString> attachments;
    const CString page = request.folder + "/page.html";
    BOOL bSent = htmlpage::WriteTextFile(page, html);
    if (bSent) {
        // The page comes first in the attachments and its pictures follow in the order of the
        // list. A failed write skips the mail program and ends in the same message as a failed
        // hand-over.
        attachments.push_back(page);
        for (int i = 0; i < files.GetSize(); ++i)
            attachments.push_back(files[i]);
        bSent = ComposeMailWithProgram(subject, attachments);
    }
    if (!bSent)
        AfxMessageBox(IDS_UNKNOWN_ERROR, MB_OK | MB_ICONEXCLAMATION);
}
