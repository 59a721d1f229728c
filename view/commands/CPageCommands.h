#pragma once
// CPageCommands: commands on the current page as a whole: its preferred alignment zones, the locking of its objects
// and the download of its paper picture. The zone commands change the page directly (they are not undoable);
// locking goes through tasks. The current zone (m_pCurrentZone) stays with the view: the selection tool drags it.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CPageCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnInsertZone();
    afx_msg void OnDeleteCurrentZone();
    afx_msg void OnDeleteAllZones();
    afx_msg void OnLockPage();
    afx_msg void OnLockSelection();
    afx_msg void OnLockButton();
    afx_msg void OnUnlockObjectAt();
    afx_msg void OnDownloadPaperPicture();
    afx_msg void OnUpdateDeleteCurrentZone(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteAllZones(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLockPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLockSelection(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
