// The text frame's context menu.
#include "text/CTextRect.h"

#include "data/CPaperInfo.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/ContentKinds.h"
#include "drawing/ObjectCommands.h"
#include "platform/win/ZqMenu.h"

namespace {

// The paper's dressing file for a page picture: its name lower-cased with
// ".rma" for ".png". Only a plain file name may reach the content folders.
BOOL DressingFileName(CString picture, CString& name)
{
    // Lower-casing comes first so that the replacement also catches ".PNG": "Wood.PNG" becomes
    // "wood.rma".
    picture.MakeLower();
    if (picture.IsEmpty() || picture.Find('/') >= 0 || picture.Find('\\') >= 0 || picture.Find("..") >= 0)
        return FALSE;
    picture.Replace(".png", ".rma");
    name = picture;
    return TRUE;
}

} // namespace

BOOL CTextRect::PageDressingPath(CPage* pPage, CString& path)
{
    if (!pPage)
        return FALSE;
    CPaperInfo paper;
    pPage->GetPaperInfo(paper);
    CString name;
    if (paper.m_strReference.IsEmpty() || !DressingFileName(paper.m_strPicture, name))
        return FALSE;
    // The file is checked only after the path has been resolved, as path holds no result before
    // that.
    return AppState().ResolveResourcePath(path, paper.m_strPrefix, name, kResPaper, kFindCachedOnly) != 0 &&
           AppState().IsResourceFile(path);
}

BOOL CTextRect::PageHasDressing(CPage* pPage)
{
    CString path;
    return PageDressingPath(pPage, path);
}

void CTextRect::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    if (!menu.LoadMenu(IDR_MENU_TEXT_FRAME))
        return;
    // Draw gives a bordered frame its border instead of the bounds outline, so the item to show
    // bounds is removed.
    if (m_settings.m_lineWidth > 0)
        menu.DeleteItem(ID_DISPLAY_BB);
    else if (AppState().GetSettings().value_or(ModelSettings{}).displayBB)
        menu.GetPopup().CheckMenuItem(ID_DISPLAY_BB, MF_BYCOMMAND | MF_CHECKED);
    CPage* page = GetPage();
    // A null page has no dressing, so page can be used below. The width test also ensures that
    // ID_DISPLAY_BB, the item to insert before, has not been deleted above.
    if (PageHasDressing(page) && m_settings.m_lineWidth <= 0) {
        const bool dressed = page->GetComplexType() == kComplexDressedPage;
        // The command id itself tells the two states apart; the text is the same and only the
        // check mark differs.
        const UINT id = dressed ? ID_PAGE_DRESSED : ID_DRESS_PAGE;
        menu.InsertItemBefore(ID_DISPLAY_BB, id, ObjectMenuText(IDS_DRESS_PAGE));
        if (dressed)
            menu.GetPopup().CheckMenuItem(id, MF_BYCOMMAND | MF_CHECKED);
    }
    TrackObjectMenu(menu, {100, 620, 635, 719, 641, 555}, pWnd, point);
}
