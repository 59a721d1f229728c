#pragma once
// CStackingCommands: the stacking order of the selection (menus, tool bars, Ctrl(+Alt)+Up and Down). Each pushes
// one task; nothing happens without a current page or a selection.
#include "view/commands/CViewCommands.h"

class CStackingCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnSendToBack();
    afx_msg void OnSendToFront();
    afx_msg void OnMoveOneStepBack();
    afx_msg void OnMoveOneStepFront();

private:
    template <class Task>
    void PushStackingTask();

    DECLARE_MESSAGE_MAP()
};
