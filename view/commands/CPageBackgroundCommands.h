#pragma once
// CPageBackgroundCommands: the pictures shown or hidden, the page's background picture, the paper information and the
// locked-objects list. Background changes are undoable; showing or hiding pictures or the background is not.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CPageBackgroundCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnTogglePictures();
    afx_msg void OnToggleBackground();
    afx_msg void OnRemoveBackground();
    afx_msg void OnOpenBackground();
    afx_msg void OnPaperInfo();
    afx_msg void OnUnlockPage();
    afx_msg void OnUpdateToggleBackground(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRemoveBackground(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenBackground(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaperInfo(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
