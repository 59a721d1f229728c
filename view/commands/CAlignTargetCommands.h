#pragma once
// CAlignTargetCommands: the five alignment targets (page margins, guides, preferred alignment zones, label grid,
// fold lines), kept in the view's m_alignTargets. The targets are also overlays drawn in NOT-XOR, so each change of
// a bit draws its overlay exactly once: a second drawing erases it.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CAlignTargetCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnMarginsTarget();
    afx_msg void OnGuidesTarget();
    afx_msg void OnZonesTarget() { SelectZonesTarget(); }
    afx_msg void OnGridTarget() { ToggleGridSnap(); }
    afx_msg void OnFoldTarget() { ToggleFoldSnap(); }
    afx_msg void OnUpdateMarginsTarget(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGuidesTarget(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZonesTarget(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGridTarget(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFoldTarget(CCmdUI* pCmdUI);
    // The grid and fold targets, also toggled by the tasks that change the page grid (through the view).
    void ToggleGridSnap();
    void ToggleFoldSnap();
    // The zones target; the zone insertion selects it too.
    void SelectZonesTarget();

private:
    // The zones overlay, when it is the target, drawn once more (erased) and the value cleared, before another target
    // is switched.
    void LeaveZonesTarget();
    void DrawTargetOverlay(int bit);

    DECLARE_MESSAGE_MAP()
};
