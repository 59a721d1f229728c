#pragma once
// CPageFormatCommands: the page's format, its rotation, its label grid and the display of one label of it. Each goes
// through an undo task; a cancelled dialog changes nothing.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CPageFormatCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnPageFormat();
    afx_msg void OnPageRotation();
    afx_msg void OnGridSettings();
    afx_msg void OnShowOneCard();
    afx_msg void OnUpdatePageRotation(CCmdUI* pCmdUI);
    afx_msg void OnUpdateShowOneCard(CCmdUI* pCmdUI);
    // After the printer setup: a page on the printer's own paper takes the
    // printer's paper and orientation, and is shown whole.
    void OnPrinterSetupChanged();

    DECLARE_MESSAGE_MAP()
};
