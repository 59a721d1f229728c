#pragma once
// CDeformationCommands: the deformation commands of graphic text: the free
// deformation mode started (32835-32841, 32844) and ended (32845 cancel,
// 32846 keep), the palette of predefined envelopes (32842), and those that
// end in one undoable step: a predefined envelope (32886-32905), cancelling the deformation (32843), and the text
// set on a circle (32834) or along a curve (32833) after their dialogs.
#include "platform/afx/AfxTypes.h"
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CDraw;
class CTTBlock;

class CDeformationCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnDeformation(UINT nID);
    afx_msg void OnDeformationEdit();
    afx_msg void OnEndDeformation(UINT nID);
    afx_msg void OnUpdateEndDeformation(CCmdUI* pCmdUI);
    afx_msg void OnPredefinedShape(UINT nID);
    // 32842: the twenty shapes float a little below and right of the last press.
    afx_msg void OnPredefinedShapePalette();
    afx_msg void OnCancelDeformations();
    afx_msg void OnTextOnCircle();
    afx_msg void OnTextOnCurve();

private:
    // The single selected graphic-text block, or null.
    CTTBlock* SelectedBlock() const;
    // The last selected text and the last other object; false without both.
    bool FindTextAndShape(CTTBlock*& pText, CDraw*& pShape) const;

    DECLARE_MESSAGE_MAP()
};
