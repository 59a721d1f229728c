// The audio CD list: the disc in a drive, its record from a CDDB server, and
// a text frame listing its tracks, placed by the next click.
#include "view/commands/CInsertCommands.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "platform/win/CWinApp.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CancellableWork.h"
#include "platform/win/CWaitCursor.h"
#include "resources/StringIds.h"
#include "tables/CCDDB.h"
#include "view/dialogs/tables/CDlgFreeDB.h"
#include "text/CTextRect.h"
#include "view/CTavixView.h"
#include "view/tools/CPlacementTool.h"

#include <QUrl>
#include <climits>

namespace {

// The server is a setting: the public service the protocol was made for has
// closed, so there is no built-in address.
constexpr const char* kCddbServerKey = "CDDBServer";
// A drive or disc image tried before the drives the system lists.
constexpr const char* kCdDeviceKey = "CDDevice";
constexpr int kCddbDefaultPort = 80;
constexpr const char* kCddbDefaultPath = "/~cddb/cddb.cgi";

struct CddbServer {
    CString scheme, host, path;
    int port = 0;
};

// The server setting as scheme, host, port and path; false when it names none.
bool ReadCddbServer(CddbServer& server)
{
    const CWinApp* app = AfxGetApp();
    const CString text = app ? app->GetProfileString("Defaults", kCddbServerKey, "") : CString();
    const QUrl url(text.ToQString().trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https"))
        return false;
    server.scheme = CString::FromQString(scheme);
    server.host = CString::FromQString(url.host());
    server.port = url.port(scheme == "https" ? 443 : kCddbDefaultPort);
    server.path = url.path().isEmpty() ? CString(kCddbDefaultPath) : CString::FromQString(url.path());
    return true;
}

} // namespace

void CInsertCommands::OnInsertAudioListCddb()
{
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    if (AfxMessageBox(IDS_CD_INSERT, MB_OKCANCEL) != IDOK)
        return;
    CCDDB client;
    std::vector<CCDDBTrackPosition> toc;
    CCDDBDiscData disc;
    {
        CWaitCursor wait;
        std::vector<CString> drives;
        if (const CWinApp* app = AfxGetApp()) {
            const CString device = app->GetProfileString("Defaults", kCdDeviceKey, "");
            if (!device.IsEmpty())
                drives.push_back(device);
        }
        std::vector<CString> system;
        CCDDB::ListCdDrives(system);
        drives.insert(drives.end(), system.begin(), system.end());
        bool read = false;
        for (const CString& drive : drives)
            if ((read = client.ReadToc(toc, drive) != FALSE))
                break;
        if (!read) {
            AfxMessageBox(IDS_CD_UNREADABLE, MB_OK | MB_ICONEXCLAMATION);
            return;
        }
    }
    CddbServer server;
    if (!ReadCddbServer(server)) {
        CString text;
        const CWinApp* app = AfxGetApp();
        AfxFormatString1(text, IDS_CD_NO_SERVER_SET, app ? CString::FromQString(app->Profile().UserFile()) : CString());
        AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The server's answers come on a worker, under a box whose "Annuler" ends them.
    client.SetScheme(server.scheme);
    enum class Step { NoSite, NotFound, NoMatch, Read } step = Step::NoSite;
    CString title;
    title.LoadString(IDS_CD_LOOKUP_TITLE);
    const bool finished = RunCancellable(&m_view, title, [&](const std::atomic<bool>& cancel) {
        client.SetCancel(&cancel);
        std::vector<CCDDBSite> sites;
        client.Sites(sites, server.host, server.path, server.port);
        if (sites.empty())
            return;
        std::vector<CCDDBQueryResult> matches;
        step = Step::NotFound;
        if (!client.Query(sites[0], CCDDB::ComputeDiscId(toc), toc, matches))
            return;
        step = Step::NoMatch;
        if (!matches.empty() && client.Read(sites[0], matches[0].discId, matches[0].category, disc))
            step = Step::Read;
    });
    client.SetCancel(nullptr);
    if (!finished)
        return;
    if (step == Step::NoSite) {
        AfxMessageBox(IDS_CD_NO_SERVER, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (step == Step::NotFound) {
        AfxMessageBox(IDS_CD_NOT_FOUND, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    if (step != Step::Read)
        return;
    CDlgFreeDB dialog(&m_view);
    for (const CString& text : disc.extendedTrackData)
        dialog.m_bHasExtendedData |= text.IsEmpty() ? 0 : 1;
    if (dialog.DoModal() != IDOK)
        return;
    auto* frame = new CTextRect(0, 0, m_view.GetZoom(), m_view.GetScrollOrigin().x, m_view.GetScrollOrigin().y);
    m_view.PrepareTextFrameForList(frame, INT_MAX, INT_MAX);
    frame->InsertCDTrackList(disc, toc, dialog.m_nChoices);
    m_view.Tool<CPlacementTool>().StartPlacingObject(frame);
}
