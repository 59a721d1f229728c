#pragma once
// CScanCommands: scanning a picture from the insert menu. The source
// chooser, and a scan that becomes a picture placed at the next click.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CScanCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnTwainSelectSource();
    afx_msg void OnTwainAcquire();
    afx_msg void OnUpdateTwain(CCmdUI* pCmdUI);

private:
    DECLARE_MESSAGE_MAP()
};
