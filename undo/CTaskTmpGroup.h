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
    // The opening of the tasks that act on the selection's members: the
    // task's page, the selection with its clones put back and refreshed,
    // then the saved selection alone (or with its groups' children).
    // Returns the page's selection group, holding the members to act on.
    CTmpGroup* EnterSelection(CTavixDoc* pDoc, BOOL bGroupChildren);
    // Their closing: the selection with its clones refreshed, then the
    // saved selection alone.
    void LeaveSelection(CTavixDoc* pDoc);
    // The opening of the tasks that rebuild the selection at the members'
    // present places (transformations, single-object changes): the task's
    // page and selection points, then with bRebuild the selection with its
    // clones, refreshed. Returns the page, or null when the task has none.
    CPage* EnterRebuiltPage(CTavixDoc* pDoc, BOOL bRebuild = TRUE);
    // EnterRebuiltPage for the single-object tasks: returns the one selected
    // object of the page's view, or null.
    CDraw* EnterRebuiltSelection(CTavixDoc* pDoc);
    // Their closing, with the context bars refreshed.
    void LeaveRebuiltSelection(CTavixDoc* pDoc);
    // Repaints the page's selected objects with their clones, and their
    // handles, which lie outside the objects' rectangles.
    void RedrawSelection(CPage* pPage);
    // Refreshes the current page's selection group unless the page is being
    // printed.
    void RefreshPageSelection(CTavixDoc* pDoc);
    // The end of a transformation's Do or Undo: the selection with its
    // clones and then alone, each refreshed; with bPushOffsets the offsets
    // go back into the members' parents before the last refresh.
    void ReselectAfterTransform(CTavixDoc* pDoc, BOOL bPushOffsets);
    // Puts the saved selection points back into the current page.
    void RestoreSelectionPoints(CTavixDoc* pDoc);
    // The page's selection: members of pSaved at their present places, or
    // an exact copy of pSaved with the selection points put back.
    void FillPageSelection(CTavixDoc* pDoc, CTmpGroup* pSaved, BOOL bRebuild);

    CTmpGroup m_savedSelection;
    CPoint m_ptSelectionOrigin;
    CPoint m_ptPrevSelectionOrigin;
};
