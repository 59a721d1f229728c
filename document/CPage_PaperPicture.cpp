// The background picture of a page: a catalogue paper's, looked up in the
// content folders or fetched from the paper service, or a picture file of
// the user's.
#include "document/CPage.h"

#include "document/CAppState.h"
#include "document/CPageViewLink.h"
#include "document/CUserServices.h"
#include "document/ContentKinds.h"
#include "document/PaperDownload.h"
#include "pictures/CBackBmp.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/ShellOpen.h"
#include "resources/StringIds.h"

// Gives a page its background picture and keeps the state that goes with it. The search goes from
// the local content folders to a download and last to an offered web page; a picture found on the
// way goes through LoadPaperPicture, which creates the CBackBmp if there is none, sizes it and
// notes the paper's reference and name after a successful load. The picture, its flags and the
// paper strings belong together, so ExchangeBackground swaps them as one set. A search result of 1
// means that the search is over, not that a picture was loaded; 0 comes back once the user has
// been told that it is unavailable.
int CPage::FindPaperPicture(const CString& picture, const CString& prefix,
                            const CString& reference, const CString& formatted)
{
    int columns = 0, rows = 0;
    const bool severalLabels = GetPartCount(columns, rows) > 1;
    CString path;
    bool found = false;
    // On a sheet of several labels the single-label picture is preferred, and the sheet's own is
    // the fallback.
    if (severalLabels)
        found = AppState().ResolveResourcePath(path, prefix, picture, kResPaperOne, kFindCachedOnly) != 0;
    if (!found)
        found = AppState().ResolveResourcePath(path, prefix, picture, kResPaper, kFindCachedOnly) != 0;
    if (found) {
        LoadPaperPicture(path, reference, formatted);
        return 1;
    }
    const std::optional<PaperDownloadSetup> download = AppState().GetPaperDownload();
    // With downloads not permitted, the paper applies without a picture and without a message.
    if (!download || !download->allowed)
        return 1;
    CString relative;
    AppState().ResolveResourcePath(relative, prefix, picture, kResPaper, kFindRelative);
    // One spelling, upper case with forward slashes, serves both the request and the path under
    // the download folder.
    relative.MakeUpper();
    relative.Replace('\\', '/');
    if (!relative.IsEmpty()) {
        // Off the window's thread, which keeps repainting, and the user may
        // give up: the paper then applies without its picture.
        BOOL downloaded = FALSE;
        CString title;
        title.LoadString(IDS_BETTER_PAPER_PICTURE);
        const bool finished = UserServices().WaitCancellable(title, [&](const std::atomic<bool>& cancel) {
            downloaded = DownloadPaperPicture(relative, download->folder, download->service, TRUE, &cancel);
        });
        if (!finished)
            return 1;
        if (downloaded) {
            LoadPaperPicture(download->folder + relative, reference, formatted);
            return 1;
        }
    }
    if (UserServices().ShowMessage(IDS_PAPERS_NOT_INSTALLED, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        const QUrl page = WebAddress(download->updateAddress, {{"Update", "3"}});
        if (page.isEmpty()) {
            UserServices().ShowMessage(download->noUpdateAddress, MB_OK | MB_ICONEXCLAMATION);
        } else {
            OpenWebPage(page);
            UserServices().ShowMessage(IDS_RELOAD_FOR_PAPER, MB_OK | MB_ICONINFORMATION);
        }
    }
    // Reached whichever way the question was answered, and also when no relative path was found.
    return 0;
}

BOOL CPage::LoadPaperPicture(const CString& file, const CString& reference, const CString& formatted)
{
    CWaitCursor wait;
    if (!m_pBackground)
        m_pBackground = new CBackBmp;
    // This copy serves only the folder test below, which then ignores case and slash direction;
    // the file is opened under its own spelling. "C:\Data\Paper\a.jpg" counts as a sheet picture,
    // "C:\Papers\a.jpg" as a single-label one.
    CString upper = file;
    upper.MakeUpper();
    upper.Replace('\\', '/');
    // A sheet picture covers the page; a single-label one every label.
    const BOOL single = upper.Find("/PAPER/") < 0 && upper.Left(6) != "PAPER/";
    const CSize size = single ? m_grid.m_size : m_pageSize;
    if (!m_pBackground->LoadBackground(size.cx, size.cy, file, (m_bHalfTurn ? 2 : 0) | (m_bPortrait ? 1 : 0),
                                       single)) {
        UserServices().ShowMessage(IDS_IMPORT_UNKNOWN, MB_ICONEXCLAMATION);
        // The object may have held an earlier picture, which goes too; the null pointer is what
        // the other methods test for.
        delete m_pBackground;
        m_pBackground = nullptr;
        m_bHasBackground = 0;
        return FALSE;
    }
    m_bShowBackground = m_bHasBackground = 1;
    if (CPageViewLink* pView = GetView())
        pView->InvalidateDocRect(CRect(m_ptPosition, m_pageSize), FALSE, 1);
    m_strPaperRef = reference;
    m_strPaperName = formatted;
    return TRUE;
}

// Ownership of the pictures changes hands and nothing is freed: the page takes the one passed in,
// the caller gets the former one. Passing the result back restores the earlier state.
CPage::Background CPage::ExchangeBackground(Background other)
{
    Background out{m_pBackground, m_bShowBackground, m_bHasBackground,
                   m_strPaperRef, m_strPaperName, m_strPaperPicture, m_strPaperRange};
    m_pBackground = other.pPicture;
    m_bShowBackground = other.show;
    m_bHasBackground = other.has;
    m_strPaperRef = other.paperRef;
    m_strPaperName = other.paperName;
    m_strPaperPicture = other.paperPicture;
    m_strPaperRange = other.paperRange;
    RepaintSheet();
    return out;
}

CString CPage::GetBackgroundFileName() const
{
    return m_pBackground ? m_pBackground->FileName() : CString();
}
