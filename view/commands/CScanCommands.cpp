/*
 * Scans a picture and hands it to the view to be placed. The enabling of both commands rests on
 * one answer kept by the main window, and a successful scan passes from the handler to the view's
 * waiting object.
 */
#include "view/commands/CScanCommands.h"

#include "view/CViewServices.h"
#include "view/CViewFrame.h"
#include "pictures/CDIB.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadScan.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "resources/CommandIds.h"
#include "resources/StringIds.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"

BEGIN_MESSAGE_MAP(CScanCommands, CViewCommands)
    ON_COMMAND(ID_TWAIN_SELECT_SOURCE, OnTwainSelectSource)
    ON_COMMAND(ID_TWAIN_ACQUIRE, OnTwainAcquire)
    ON_UPDATE_COMMAND_UI(ID_TWAIN_SELECT_SOURCE, OnUpdateTwain)
    ON_UPDATE_COMMAND_UI(ID_TWAIN_ACQUIRE, OnUpdateTwain)
END_MESSAGE_MAP()

// Asked once a main window: probing SANE's backends is slow, and menus update often.
void CScanCommands::OnUpdateTwain(CCmdUI* pCmdUI)
{
    CViewFrame* main = ViewFrame();
    if (!main) {
        pCmdUI->Enable(L_IsScanAvailable());
        return;
    }
    // State 2 means not asked yet. The probe turns it into 1 or 0, so later updates skip it.
    if (main->ScannerState() == 2)
        main->ScannerState() = L_IsScanAvailable() ? 1 : 0;
    pCmdUI->Enable(main->ScannerState() == 1);
}

void CScanCommands::OnTwainSelectSource() { CDIB::SelectTwainSource(m_view.m_hWnd); }

void CScanCommands::OnTwainAcquire()
{
    auto* pPicture = new CForeBmp;
    BOOL cancelled = FALSE;
    if (!pPicture->AcquireFromScanner(m_view.GetZoom(), m_view.m_hWnd, &cancelled)) {
        delete pPicture;
        if (!cancelled) // the user's own Cancel is no failure
            AfxMessageBox(IDS_IMPORT_TWAIN, MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    pPicture->m_dib.m_strFileName = "CAScanner";
    // The view holds one waiting object, so a previous one is deleted before the new pointer
    // replaces it. From here on the picture is no longer the handler's to delete.
    delete m_view.m_pPlacingObject;
    m_view.m_pPlacingObject = pPicture;
    pPicture->GetRect(&m_view.m_placeRect);
    m_view.BeginPlacement(MS_PLACE_PICTURE);
}
