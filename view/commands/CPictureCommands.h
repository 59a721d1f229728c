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

private:
    // The selected picture when it is the only object selected.
    CTvxBmp* SinglePicture() const;

    DECLARE_MESSAGE_MAP()
};
