#pragma once
// CShapeStyleCommands: the characteristics of a star shape and the style of a speech bubble, each change one undo
// step.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CShapeStyleCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnStarCharacteristics();
    afx_msg void OnUpdateStarCharacteristics(CCmdUI* pCmdUI);
    afx_msg void OnBubbleStyle(UINT nID);
    afx_msg void OnUpdateBubbleStyle(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
