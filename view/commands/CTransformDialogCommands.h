#pragma once
// CTransformDialogCommands: the "Transformations" sub-menu: the four modeless dialogs, each kept by the application
// and checked while open, and the list of an object's transformations.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CTransformDialogCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnRotationDialog();
    afx_msg void OnSlantDialog();
    afx_msg void OnScalingDialog();
    afx_msg void OnMirrorDialog();
    afx_msg void OnUpdateRotationDialog(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSlantDialog(CCmdUI* pCmdUI);
    afx_msg void OnUpdateScalingDialog(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMirrorDialog(CCmdUI* pCmdUI);
    afx_msg void OnRemoveTransforms();
    afx_msg void OnUpdateRemoveTransforms(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
