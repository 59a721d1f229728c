/*
 * Manages the page's alignment zones, locks and unlocks objects, and fetches a better picture of
 * the page's paper. Zone changes act on the page at once and mark the document as modified, with
 * no undo step; locks go through tasks on the document's stack. The view keeps a pointer to the
 * current zone, which must be cleared whenever that zone leaves the page. The margin and zone
 * targets belong to CAlignTargetCommands, and the list of locked objects to
 * CPageBackgroundCommands.
 */
#include "view/commands/CPageCommands.h"

#include "document/CAppState.h"
#include "view/CViewServices.h"
#include "view/ContentLocator.h"
#include "data/CPaperInfo.h"
#include "document/AppFolders.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/win/CancellableWork.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "undo/CDeverrouilleTask.h"
#include "undo/CTaskStack.h"
#include "undo/CVerrouilleTask.h"
#include "view/CTavixView.h"
#include "view/commands/CAlignTargetCommands.h"
#include "view/commands/CPageBackgroundCommands.h"
#include "document/PaperDownload.h"

#include <memory>

// The locked-objects list (CPageBackgroundCommands) follows the lock commands' update rule.
BEGIN_MESSAGE_MAP(CPageCommands, CViewCommands)
    ON_COMMAND(ID_INSERT_ZONE, OnInsertZone)
    ON_COMMAND(ID_DELETE_CURRENT_ZONE, OnDeleteCurrentZone)
    ON_COMMAND(ID_DELETE_ALL_ZONES, OnDeleteAllZones)
    ON_UPDATE_COMMAND_UI(ID_DELETE_CURRENT_ZONE, OnUpdateDeleteCurrentZone)
    ON_UPDATE_COMMAND_UI(ID_DELETE_ALL_ZONES, OnUpdateDeleteAllZones)
    ON_COMMAND(ID_LOCK_PAGE, OnLockPage)
    ON_COMMAND(ID_LOCK_SELECTION, OnLockSelection)
    ON_COMMAND(ID_LOCK_BUTTON, OnLockButton)
    ON_COMMAND(ID_UNLOCK_OBJECT_AT, OnUnlockObjectAt)
    ON_UPDATE_COMMAND_UI(ID_LOCK_PAGE, OnUpdateLockPage)
    ON_UPDATE_COMMAND_UI(ID_LOCK_BUTTON, OnUpdateLockPage)
    ON_UPDATE_COMMAND_UI(ID_LOCK_SELECTION, OnUpdateLockSelection)
    ON_UPDATE_COMMAND_UI(ID_UNLOCK_PAGE, OnUpdateLockPage)
    ON_COMMAND(ID_DOWNLOAD_PAPER_PICTURE, OnDownloadPaperPicture)
END_MESSAGE_MAP()

// --- Preferred alignment zones ---------------------------------------------------------

// A zone of half the page's size, centred on the page (or on the part of a
// shared page shown), becomes the current zone and the alignment target.
void CPageCommands::OnInsertZone()
{
    if (!m_view.m_pCurrentPage)
        return;
    m_view.Commands<CAlignTargetCommands>().SelectZonesTarget();
    CPoint origin;
    m_view.m_pCurrentPage->GetPartOffset(origin);
    // The offset of the shown part and the page's own position add up to the corner from which the
    // zone is measured.
    origin += m_view.m_pCurrentPage->m_ptPosition;
    const CSize size = m_view.m_pCurrentPage->GetPageSize();
    auto* zone = new CPrefEdZone;
    // A quarter of the size on each side leaves half for the zone: a page of 2000 by 3000 gives a
    // zone of 1000 by 1500, placed 500 and 750 from the corner.
    zone->Set(origin.x + size.cx / 4, origin.y + size.cy / 4, size.cx / 2, size.cy / 2);
    m_view.m_pCurrentPage->AddEditZone(zone);
    // The view takes the same pointer that the page now holds, so both delete commands have to
    // reset it.
    m_view.m_pCurrentZone = zone;
    if (CTavixDoc* pDoc = m_view.GetTavixDocument())
        pDoc->SetModifiedFlag(TRUE);
    // Drawn with the zones overlay, in NOT-XOR: shown by a repaint of its area.
    m_view.InvalidateDocRect(CRect(zone->m_position, zone->m_size), TRUE, 1);
}

void CPageCommands::OnUpdateDeleteCurrentZone(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentZone);
}

void CPageCommands::OnDeleteCurrentZone()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!m_view.m_pCurrentPage || !m_view.m_pCurrentZone)
        return;
    // The outline is erased by hand only while the zones are the target. Drawing it a second time
    // in NOT-XOR restores the pixels beneath, provided the zoom and scroll origin match the first
    // drawing. It must come before the removal, which needs the zone no longer.
    if (m_view.m_alignTargets == 2) {
        if (std::unique_ptr<CDC> dc = m_view.CreateClientDC()) {
            dc->SetROP2(R2_NOTXORPEN);
            m_view.m_pCurrentZone->Draw(dc.get(), m_view.m_zoom, m_view.m_scrollOrigin.x, m_view.m_scrollOrigin.y);
        }
    }
    m_view.m_pCurrentPage->RemoveEditZone(m_view.m_pCurrentZone);
    // Cleared at once, so nothing reaches the removed zone through it. OnUpdateDeleteCurrentZone
    // also disables the command from this pointer.
    m_view.m_pCurrentZone = nullptr;
    // Without zones the margins become the target again.
    if (m_view.m_alignTargets == 2 && !m_view.m_pCurrentPage->GetFirstEditZonePosition())
        m_view.Commands<CAlignTargetCommands>().OnMarginsTarget();
    if (pDoc)
        pDoc->SetModifiedFlag(TRUE);
}

void CPageCommands::OnUpdateDeleteAllZones(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_view.m_pCurrentPage && m_view.m_pCurrentPage->GetFirstEditZonePosition());
}

void CPageCommands::OnDeleteAllZones()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!m_view.m_pCurrentPage)
        return;
    // The target goes back to the margins while the zones still exist, and they are deleted after
    // that.
    if (m_view.m_alignTargets == 2)
        m_view.Commands<CAlignTargetCommands>().OnMarginsTarget();
    m_view.m_pCurrentPage->DeleteAllEditZones();
    m_view.m_pCurrentZone = nullptr;
    if (pDoc)
        pDoc->SetModifiedFlag(TRUE);
}

// --- Locking ----------------------------------------------------------------------

void CPageCommands::OnUpdateLockPage(CCmdUI* pCmdUI)
{
    // Shared by the page lock, the tool button and the locked-objects list. All three need at
    // least one object on the page and are disabled during a free deformation.
    pCmdUI->Enable(AppEditMode() != EditMode::FreeDeformation && m_view.m_pCurrentPage &&
                   m_view.m_pCurrentPage->GetChildCount() > 0);
}

void CPageCommands::OnUpdateLockSelection(CCmdUI* pCmdUI) { pCmdUI->Enable(!m_view.NothingSelected()); }

void CPageCommands::OnLockPage()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc || !m_view.m_pCurrentPage)
        return;
    // Running edits are ended first, so the lock task is added with no edit still open.
    m_view.EndCurrentEdits(AppEditMode(), TRUE);
    // The last argument sets the scope: 1 here for the whole page, 0 in OnLockSelection for the
    // selected objects.
    pDoc->m_taskStack.AddTask(new CVerrouilleTask(pDoc, 1, 1));
}

// Each selected object's lock is toggled: locked ones are freed.
void CPageCommands::OnLockSelection()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc || m_view.NothingSelected())
        return;
    m_view.EndCurrentEdits(AppEditMode(), FALSE);
    pDoc->m_taskStack.AddTask(new CVerrouilleTask(pDoc, 1, 0));
}

// Without a selection the tool button lists the locked objects.
void CPageCommands::OnLockButton()
{
    if (m_view.NothingSelected())
        m_view.Commands<CPageBackgroundCommands>().OnUnlockPage();
    else
        OnLockSelection();
}

// The object under the last press of the left button, locked or not.
void CPageCommands::OnUnlockObjectAt()
{
    CTavixDoc* pDoc = m_view.GetTavixDocument();
    if (!pDoc || !m_view.m_pCurrentPage)
        return;
    // The stored press is converted to canvas coordinates, which the hit test on the page's
    // objects expects.
    const CPoint at = m_view.CanvasPoint(m_view.m_ptLastDown);
    CDraw* pObject = m_view.m_pCurrentPage->HitTestObjects(at.x, at.y);
    if (!pObject)
        return;
    // The task takes a list, so the single object is wrapped in one. The list holds an offset for
    // its child, and a zero offset is added first because the object does not move.
    auto* pList = new CComplexDraw;
    const POINT none{0, 0};
    pList->AddOffsetsTail(&none);
    pList->AddChildTail(0, 0, pObject);
    pDoc->m_taskStack.AddTask(new CDeverrouilleTask(pDoc, pList));
}

// --- Paper picture ----------------------------------------------------------------

// The list file names the remote path of each paper picture; the picture
// is fetched from the paper service named in the settings.
void CPageCommands::OnDownloadPaperPicture()
{
    CViewServices* app = ViewServices();
    if (!app || !m_view.m_pCurrentPage)
        return;
    CPaperInfo info;
    // The summary serves twice: the picture name finds the remote path, and the other fields are
    // needed again to look the picture up after the download.
    m_view.m_pCurrentPage->GetPaperSummary(info);
    CString path;
    // A paper that is not in the list file ends the command without a message.
    if (!FindPaperPath(GetAppDataFolder(FALSE) + "qvsPapiers.tmp", info.m_strPicture, path))
        return;
    const CString folder = app->Content().PaperPictureBase() + "PAPER/";
    const PaperService service = PaperServiceSetting();
    CString title;
    title.LoadString(IDS_BETTER_PAPER_PICTURE);
    BOOL bFetched = FALSE;
    // The work writes bFetched through a reference, and it is read once RunCancellable has
    // returned. The cancel flag is passed down so the download can stop partway.
    const bool finished = RunCancellable(&m_view, title, [&](const std::atomic<bool>& cancel) {
        bFetched = DownloadPaperPicture(path, folder, service, FALSE, &cancel);
    });
    // A cancelled download is not reported as a failure: the message needs work that ran to its
    // end and still fetched nothing.
    if (finished && !bFetched)
        AfxMessageBox(IDS_DOWNLOAD_FAILED, MB_ICONEXCLAMATION);
    // The new picture, or the old one put back.
    m_view.m_pCurrentPage->FindPaperPicture(info.m_strPicture, info.m_strPrefix, info.m_strReference,
                                     info.m_strFormattedReference);
    // The view is refreshed after success, failure and cancellation alike, since the picture was
    // looked up again in each case.
    m_view.OnViewRefresh(0);
}
