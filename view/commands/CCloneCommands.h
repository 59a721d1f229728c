#pragma once
// CCloneCommands: linked copies. A clone follows every change of its source; these commands make one at the next
// click, remove an object's clones, turn clones into independent objects and select a clone's source.
#include "view/commands/CViewCommands.h"

class CCmdUI;

class CCloneCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;

    // A clone of the selection, placed by the next click; nothing for a clone.
    afx_msg void OnCreateClone();
    afx_msg void OnDeleteClones();
    // Each selected clone replaced by a copy of its source where it stands, a step each.
    afx_msg void OnCloneToOriginal();
    // Every clone of the selected object replaced by a copy of it, as one step.
    afx_msg void OnClonesToOriginals();
    afx_msg void OnSelectCloneSource();

    afx_msg void OnUpdateCreateClone(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteClones(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCloneToOriginal(CCmdUI* pCmdUI);
    afx_msg void OnUpdateClonesToOriginals(CCmdUI* pCmdUI);

private:
    DECLARE_MESSAGE_MAP()
};
