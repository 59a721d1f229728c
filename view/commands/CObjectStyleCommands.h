#pragma once
// CObjectStyleCommands: the style bar's outline style (158), fill style and
// second colour (157, 159), shadow and extrusion (160), the border and fill
// of text frames and tables (33113) and the lightening of a plain fill
// colour (33080). The outline and fill dialogs apply each change at once;
// cancelled, their change goes and leaves nothing to redo.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CObjectStyleCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;

    afx_msg void OnOutlineStyle();
    afx_msg void OnUpdateOutlineStyle(CCmdUI* pCmdUI);
    afx_msg void OnFillStyle();
    afx_msg void OnUpdateFillStyle(CCmdUI* pCmdUI);
    // Dialog 693 on the first selected object; its changes as one step, only those that differ.
    afx_msg void OnBorderAndFill();
    afx_msg void OnLightenFill();
    // Dialog 634 on the one selected object.
    afx_msg void OnShadowExtrusion();
    afx_msg void OnUpdateShadowExtrusion(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlways(CCmdUI* pCmdUI);

    DECLARE_MESSAGE_MAP()
};
