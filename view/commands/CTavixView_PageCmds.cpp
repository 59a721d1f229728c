// CTavixView: commands on the current page as a whole: its preferred
// alignment zones, guides over the whole page, the locking of its objects
// and the download of its paper picture. The zone commands change the page directly (they are not
// undoable); locking goes through tasks.
#include "view/CTavixView.h"

#include "document/AppFolders.h"
#include "document/CAppState.h"
#include "app/CTavixApp.h"
#include "data/CPaperInfo.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "platform/gdi/CDC.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWaitCursor.h"
#include "resources/StringIds.h"
#include "undo/CDeverrouilleTask.h"
#include "undo/CPageGuideTasks.h"
#include "undo/CTaskStack.h"
#include "undo/CVerrouilleTask.h"
#include "view/commands/CDlgPartagePage.h"
#include "view/commands/PaperDownload.h"

#include <memory>

// --- Preferred alignment zones ---------------------------------------------------------

// A zone of half the page's size, centred on the page (or on the part of a
// shared page shown), becomes the current zone and the alignment target.
void CTavixView::OnInsertZone()
{
    if (!m_pCurrentPage)
        return;
    SelectZonesTarget();
    CPoint origin;
    m_pCurrentPage->GetPartOffset(origin);
    origin += m_pCurrentPage->m_ptPosition;
    const CSize size = m_pCurrentPage->GetPageSize();
    auto* zone = new CPrefEdZone;
    zone->Set(origin.x + size.cx / 4, origin.y + size.cy / 4, size.cx / 2, size.cy / 2);
    m_pCurrentPage->AddEditZone(zone);
    m_pCurrentZone = zone;
    if (CTavixDoc* pDoc = GetTavixDocument())
        pDoc->SetModifiedFlag(TRUE);
    // Drawn with the zones overlay, in NOT-XOR: shown by a repaint of its area.
    InvalidateDocRect(CRect(zone->m_position, zone->m_size), TRUE, 1);
}

void CTavixView::OnUpdateDeleteCurrentZone(CCmdUI* pCmdUI) { pCmdUI->Enable(m_pCurrentPage && m_pCurrentZone); }

void CTavixView::OnDeleteCurrentZone()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!m_pCurrentPage || !m_pCurrentZone)
        return;
    if (m_alignTargets == 2) {
        if (std::unique_ptr<CDC> dc = CreateClientDC()) {
            dc->SetROP2(R2_NOTXORPEN);
            m_pCurrentZone->Draw(dc.get(), m_zoom, m_scrollOrigin.x, m_scrollOrigin.y);
        }
    }
    m_pCurrentPage->DeleteEditZone(m_pCurrentZone);
    m_pCurrentZone = nullptr;
    // Without zones the margins become the target again.
    if (m_alignTargets == 2 && !m_pCurrentPage->GetFirstEditZonePosition())
        OnMarginsTarget();
    if (pDoc)
        pDoc->SetModifiedFlag(TRUE);
}

void CTavixView::OnUpdateDeleteAllZones(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pCurrentPage && m_pCurrentPage->GetFirstEditZonePosition());
}

void CTavixView::OnDeleteAllZones()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!m_pCurrentPage)
        return;
    if (m_alignTargets == 2)
        OnMarginsTarget();
    m_pCurrentPage->DeleteAllEditZones();
    m_pCurrentZone = nullptr;
    if (pDoc)
        pDoc->SetModifiedFlag(TRUE);
}

// --- Guides over the page ------------------------------------------------------------

void CTavixView::OnSharePage()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || !m_pCurrentPage)
        return;
    CDlgPartagePage dlg(this);
    if (dlg.DoModal() != IDOK)
        return;
    const BOOL deleteGuides = AskToDeleteGuides();
    pDoc->m_taskStack.AddTask(new CPartagePageTask(pDoc, dlg.m_nHorizontal, dlg.m_nVertical, deleteGuides));
    if (!GuidesShown())
        OnGuidesTarget();
}

// --- Locking ----------------------------------------------------------------------

void CTavixView::OnUpdateLockPage(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(AppEditMode() != EditMode::FreeDeformation && m_pCurrentPage && m_pCurrentPage->GetChildCount() > 0);
}

void CTavixView::OnUpdateLockSelection(CCmdUI* pCmdUI) { pCmdUI->Enable(!NothingSelected()); }

void CTavixView::OnLockPage()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || !m_pCurrentPage)
        return;
    EndCurrentEdits(AppEditMode(), TRUE);
    pDoc->m_taskStack.AddTask(new CVerrouilleTask(pDoc, 1, 1));
}

// Each selected object's lock is toggled: locked ones are freed.
void CTavixView::OnLockSelection()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || NothingSelected())
        return;
    EndCurrentEdits(AppEditMode(), FALSE);
    pDoc->m_taskStack.AddTask(new CVerrouilleTask(pDoc, 1, 0));
}

// Without a selection the tool button lists the locked objects.
void CTavixView::OnLockButton()
{
    if (NothingSelected())
        OnUnlockPage();
    else
        OnLockSelection();
}

// The object under the last press of the left button, locked or not.
void CTavixView::OnUnlockObjectAt()
{
    CTavixDoc* pDoc = GetTavixDocument();
    if (!pDoc || !m_pCurrentPage)
        return;
    const CPoint at = CanvasPoint(m_ptLastDown);
    CDraw* pObject = m_pCurrentPage->HitTestObjects(at.x, at.y);
    if (!pObject)
        return;
    auto* pList = new CComplexDraw;
    const POINT none{0, 0};
    pList->AddOffsetsTail(&none);
    pList->AddChildTail(0, 0, pObject);
    pDoc->m_taskStack.AddTask(new CDeverrouilleTask(pDoc, pList));
}

// --- Paper picture ----------------------------------------------------------------

// The list file names the remote path of each paper picture; the picture
// is fetched from the paper service named in the settings.
void CTavixView::OnDownloadPaperPicture()
{
    CTavixApp* app = GetTavixApp();
    if (!app || !m_pCurrentPage)
        return;
    CWaitCursor wait;
    CPaperInfo info;
    m_pCurrentPage->GetPaperSummary(info);
    CString path;
    if (!FindPaperPath(GetAppDataFolder(FALSE) + "qvsPapiers.tmp", info.m_strPicture, path))
        return;
    PaperService service;
    service.host = app->GetProfileString("Papier", "Serveur", "");
    service.caFile = app->GetProfileString("Papier", "Certificats", "");
    if (!DownloadPaperPicture(path, app->m_content.m_installFolder + "PAPER/", service))
        AfxMessageBox(IDS_DOWNLOAD_FAILED, MB_ICONEXCLAMATION);
    // The new picture, or the old one put back.
    m_pCurrentPage->FindPaperPicture(info.m_strPicture, info.m_strPrefix, info.m_strReference,
                                     info.m_strFormattedReference);
    OnViewRefresh(0);
}
