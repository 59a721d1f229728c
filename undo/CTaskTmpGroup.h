#pragma once
// CTaskTmpGroup: a page task that also records the page's selection (its
// members with their offsets, and both selection points) when it is built,
// and puts it back before and after it acts. The saved group refers to the
// objects and owns none of them.
#include "drawing/CTmpGroup.h"
#include "platform/afx/CRect.h"
#include "undo/CTaskWithPageChange.h"

class CTaskTmpGroup : public CTaskWithPageChange {
public:
    explicit CTaskTmpGroup(CTavixDoc* pDoc);

    // First forgets saved members that the page no longer holds.
    CPage* GoToTaskPage(CTavixDoc* pDoc) override;
    // Copies the current page's selection and selection points.
    virtual void SaveSelection(CTavixDoc* pDoc);
    // Makes the saved selection the current page's selection again and
    // marks it selected. With bRebuild the members take their present
    // places in the page; without, the saved offsets and selection points
    // come back exactly.
    virtual void RestoreSelection(CTavixDoc* pDoc, BOOL bRebuild);
    // RestoreSelection, then the members' clones join the selection.
    virtual void RestoreSelectionAndClones(CTavixDoc* pDoc, BOOL bRebuild);
    // RestoreSelection, then the children of the members that are groups
    // (or tree diagrams) join it.
    virtual void RestoreSelectionAndGroupChildren(CTavixDoc* pDoc, BOOL bRebuild);

    CTmpGroup* GetSavedSelection() { return &m_savedSelection; }

protected:
    // Refreshes the current page's selection group unless the page is being
    // printed.
    void RefreshPageSelection(CTavixDoc* pDoc);
    // Puts the saved selection points back into the current page.
    void RestoreSelectionPoints(CTavixDoc* pDoc);
    // The page's selection: members of pSaved at their present places, or
    // an exact copy of pSaved with the selection points put back.
    void FillPageSelection(CTavixDoc* pDoc, CTmpGroup* pSaved, BOOL bRebuild);

    CTmpGroup m_savedSelection;
    CPoint m_ptSelectionOrigin;
    CPoint m_ptPrevSelectionOrigin;
};
