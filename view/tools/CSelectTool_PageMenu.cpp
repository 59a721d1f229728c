// The page's menu: a right click on empty paper in selection mode.
#include "view/tools/CSelectTool.h"

#include "view/CViewFrame.h"
#include "view/CViewServices.h"
#include "view/ContentLocator.h"
#include "data/CPaperInfo.h"
#include "document/AppFolders.h"
#include "document/PaperDownload.h"
#include "pictures/CBackBmp.h"
#include "platform/win/CancellableWork.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "view/CTavixView.h"

#include <QFileInfo>

namespace {

// Extends the page's menu resource to suit the place that was clicked, then shows it. Entries are
// added in turn: paper information, a better paper picture, a text zone on the master page, and
// finally unlocking or zone editing above Paste. The picture test may have to fetch the paper list
// under a cancellable wait, so it can hold the menu back. No command is carried out here.
constexpr UINT IDS_PAGE_MENU_UNLOCK = 59152, IDS_PAGE_MENU_EDIT_ZONE = 33096, IDS_PAGE_MENU_TEXT_ZONE = 61363;
constexpr int kTextZoneKind = 3; // a master page's editable text zone
constexpr int kPoorPaperDpi = 70;

CString PageMenuText(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// Whether the page's paper picture is poor and the service has a better
// one. Only a user who may write the paper-picture folder is offered it.
bool PageMenuOffersBetterPaper(CPage* page)
{
    // A picture at exactly 70 dpi already passes as good; below that, the folder and the paper
    // list are consulted.
    CViewServices* app = ViewServices();
    CBackBmp* picture = page->m_pBackground;
    if (!app || !app->Admin() || !picture || picture->ComputeDPI(FALSE) >= kPoorPaperDpi)
        return false;
    const CString base = app->Content().PaperPictureBase();
    if (base.IsEmpty() || !QFileInfo(base.ToQString()).isWritable())
        return false;
    CPaperInfo info;
    page->GetPaperSummary(info);
    if (info.m_strPicture.IsEmpty())
        return false;
    const CString list = GetAppDataFolder(FALSE) + "qvsPapiers.tmp";
    const PaperService service = PaperServiceSetting();
    // Written by the work through the captured reference and read only when RunCancellable says
    // the work finished.
    BOOL bListed = FALSE;
    const bool finished = RunCancellable(app->MainFrame() ? app->MainFrame()->FrameWnd() : nullptr, PageMenuText(IDS_BETTER_PAPER_PICTURE),
                                         [&](const std::atomic<bool>& cancel) {
                                             bListed = EnsurePaperList(list, service, &cancel);
                                         });
    // A cancelled wait stays silent. The lookup below runs in either case, on whatever list file
    // is there.
    if (finished && !bListed)
        AfxMessageBox(IDS_DOWNLOAD_FAILED, MB_ICONEXCLAMATION);
    CString path;
    return FindPaperPath(list, info.m_strPicture, path) != FALSE;
}

} // namespace

void CSelectTool::ShowPageContextMenu(CPoint point)
{
    CTavixView& view = View();
    CPage* page = Page();
    CTavixDoc* doc = Doc();
    ZqMenu menu;
    if (!page || !doc || !menu.LoadMenu(IDR_MENU_PAGE))
        return;
    CPaperInfo paper;
    page->GetPaperInfo(paper);
    if (!paper.m_strReference.IsEmpty()) {
        // The item's own words follow the status prompt's.
        const CString text = PageMenuText(ID_PAPER_INFO);
        // With "Status\nInfo" the newline is at 6 and Mid(7) leaves "Info"; a text without a
        // newline is used whole.
        const int newline = text.Find('\n');
        menu.AppendSeparator();
        menu.AppendItem(ID_PAPER_INFO, newline >= 0 ? text.Mid(newline + 1) : text);
    }
    if (PageMenuOffersBetterPaper(page))
        menu.AppendItem(ID_DOWNLOAD_PAPER_PICTURE, PageMenuText(IDS_BETTER_PAPER_PICTURE));
    CPage* master = doc->m_pMasterPage;
    if (master == page) {
        CMenu popup = menu.GetPopup();
        for (int i = 0; i < popup.GetMenuItemCount(); ++i) {
            // A plain entry has no submenu and is passed over. The right submenu is known by its
            // picture command, not by its position, so the resource can be reordered.
            CMenu sub = popup.GetSubMenu(i);
            CString found;
            if (!sub.GetSafeHmenu() || sub.GetMenuString(ID_INSERT_PICTURE, found, MF_BYCOMMAND) <= 0)
                continue;
            sub.AppendMenu(MF_SEPARATOR);
            sub.AppendMenu(MF_STRING, ID_INSERT_MASTER_ZONE, PageMenuText(IDS_PAGE_MENU_TEXT_ZONE));
            break;
        }
    }
    // Locked objects are found here although a click does not select them.
    const CPoint at = view.CanvasPoint(point);
    if (page->HitTestSelection(at.x, at.y)) {
        menu.InsertItemBefore(ID_EDIT_PASTE, ID_UNLOCK_OBJECT_AT, PageMenuText(IDS_PAGE_MENU_UNLOCK));
        // Inserted second and also before Paste, so the separator lands between the new entry and
        // Paste.
        menu.GetPopup().InsertMenu(ID_EDIT_PASTE, MF_BYCOMMAND | MF_SEPARATOR);
    } else if (master && master != page) {
        // The page's own objects come first: the master's zone is looked for only when the page
        // has nothing at this point.
        CDraw* zone = master->HitTestSelection(at.x, at.y);
        if (zone && zone->GetTextKind() == kTextZoneKind) {
            menu.InsertItemBefore(ID_EDIT_PASTE, ID_EDIT_TEXT, PageMenuText(IDS_PAGE_MENU_EDIT_ZONE));
            menu.GetPopup().InsertMenu(ID_EDIT_PASTE, MF_BYCOMMAND | MF_SEPARATOR);
        }
    }
    const UINT bars[] = {100, 620, 637, 143};
    menu.SetToolBars(bars, 4);
    CPoint screen = point;
    // The point arrives in client coordinates, while the menu is placed in screen coordinates.
    if (view.m_hWnd)
        view.ClientToScreen(&screen);
    menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, AfxGetMainWnd());
}
