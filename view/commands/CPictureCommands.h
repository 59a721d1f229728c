#pragma once
// CPictureCommands: the commands of a selected picture reached from its
// context menu and the picture bar.
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CTvxBmp;

class CPictureCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnBlackAndWhite();
    afx_msg void OnUpdateSinglePicture(CCmdUI* pCmdUI);
    // The "E&ffets" submenu: the effects dialog on the command's group, and
    // the removal of chosen effects as one undoable task.
    afx_msg BOOL OnPictureEffects(UINT nID);
    afx_msg void OnRemoveEffects();

private:
    // The selected picture when it is the only object selected.
    CTvxBmp* SinglePicture() const;

    DECLARE_MESSAGE_MAP()
};
