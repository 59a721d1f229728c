#pragma once
// CArrangeCommands: grouping, alignment on the first selected object, side by side placement, equal sizes, alignment
// in a zone of the page and even spacing. Each command pushes one task built from the current page's selection.
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CTavixDoc;
class CTmpGroup;

class CArrangeCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnGroup();
    afx_msg void OnUpdateGroup(CCmdUI* pCmdUI);
    afx_msg void OnAlignOnFirst(UINT nID);
    afx_msg void OnSameSize(UINT nID);
    afx_msg void OnAlignInZone(UINT nID);
    afx_msg void OnEvenlySpace(UINT nID);
    afx_msg void OnUpdateAlignInZone(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlignOnFirst(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEvenlySpace(CCmdUI* pCmdUI);

private:
    // Whether the selection can be arranged: a current page, at least `count` selected objects, none alone in its
    // group, and (bSelectMode) the selection mode.
    BOOL CanArrange(int count, BOOL bSelectMode) const;
    // Same size with Shift on tables: rows and columns, not the outlines.
    void SameSizeTables(CTavixDoc* pDoc, CTmpGroup* pGroup);

    DECLARE_MESSAGE_MAP()
};
