#pragma once
// CLineStyleCommands: line joins, caps and arrow heads: the defaults that new shapes take, the profile values of the
// join and the cap, and one undo step that gives the choice to the selection.
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CSettings;

class CLineStyleCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnLineJoin(UINT nID);
    afx_msg void OnLineCap(UINT nID);
    afx_msg void OnStartArrow(UINT nID);
    afx_msg void OnEndArrow(UINT nID);
    afx_msg void OnUpdateLineJoin(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLineCap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateArrow(CCmdUI* pCmdUI);

private:
    void SetJoinOrCap(int value, int group);
    void SetArrow(int value, int group);
    const CSettings& LineStyleReference() const;

    DECLARE_MESSAGE_MAP()
};
