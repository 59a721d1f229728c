#pragma once
// CTmpGroup: the selection group, the objects selected on a page seen as one
// page object. Its children are the members; they stay children of their own
// parents and are never owned, so emptying or destroying a selection never
// deletes an object. Each member keeps an offset relative to the page's
// selection offset, so the selection moves, transforms and draws as a whole
// and the results go back into the members' parents afterwards.
//
// With exactly one member most operations pass straight to it, so a single
// selected object answers as itself; with several the selection behaves like
// a group of objects. It is never archived and answers the composite's
// run-time class.
#include "drawing/CComplexDraw.h"

class CTmpGroup : public CComplexDraw {
public:
    CTmpGroup() { m_bCountsWrapping = false; }
    // Empties the lists; the members are left alone.
    ~CTmpGroup() override;
    CTmpGroup(const CTmpGroup&) = delete;
    CTmpGroup& operator=(const CTmpGroup&) = delete;

    // -- Overrides, in slot order. --
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    BOOL IsOrContains(const CDraw* pObject) override;
    void DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                     int handlesMode) override;
    void DrawOverlay(int x, int y, CDC* pDC, double zoom, int a, int b, int c) override;
    BOOL HitTest(POINT pt, double zoom) override;
    void GetRect(RECT* pRect) override;
    void Select(int state, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                BOOL bDraw) override;
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    CDraw* Clone() override;
    CDraw* GetParent() override;
    void SetParent(CDraw* pParent) override;
    int HitTestHandle(int x, int y, double zoom, BOOL bAlternative) override;
    BOOL GetSettings(CSettings* pSettings) override;
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void SetColors(COLORREF fill, COLORREF second) override;
    void SetFillKind(int kind, int style) override;
    int GetTextKind() override;
    BOOL IsWWBlock() override;
    BOOL IsTextRect() override;
    BOOL IsCell() override;
    int GetTableKind() override;
    BOOL IsTreeDiagram() override;
    BOOL IsTTChar() override;
    BOOL IsTTSymbol() override;
    // One member does its own extrusion; several are extruded as a group.
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    void GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent, int* pFixedPoint,
                            COLORREF* pShadowColor, int* pType) override;
    void RemoveExtrusion() override;
    void DiscardExtrusionObject() override;
    BOOL IsFigure() override;
    int GetReshapeState() override;
    BOOL HasSeveralChildren() override;
    BOOL CanGroup() override;
    int GetHandleMask() override;
    BOOL IsPicture() override;
    BOOL IsClone() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void UpdateUI(BOOL bShow) override;
    void SetFigureMode(int mode) override;
    // The frames beside the members are laid out as if no member wrapped.
    BOOL ReflowWithoutWrap() override;
    void MoveSelectedPoints(POINT& delta, int value, int x, int y, CDC* pDC, double zoom,
                           int xOrigin, int yOrigin, BOOL bControl) override;
    void SelectPoint(int index, int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                           CPageViewLink* pView) override;
    void SelectPointsInRect(RECT rc, int x, int y, double zoom, int xOrigin, int yOrigin,
                            CPageViewLink* pView) override;
    void SelectAllPoints(int x, int y, double zoom, int xOrigin, int yOrigin,
                         CPageViewLink* pView) override;
    int FindPointAt(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                            int yOrigin) override;
    BOOL PickInsertionPoint(int xPoint, int yPoint, int x, int y, double zoom, int xOrigin,
                               int yOrigin, CDC* pDC) override;
    void DeselectAllPoints(CDC* pDC) override;
    void EndReshape() override;
    void ReshapeCommand(int code, CDC* pDC) override;
    int GetOutlinePartCount() override;
    BOOL IsTangentPointSelected() override;
    CFigure* ApplyReshape(CFigure* pFigure, int dx, int dy) override;
    // The caller adds the two offset records first. The wrapping-child
    // count is left alone: members are not the selection's own children.
    void AddChildHead(int x, int y, CDraw* pChild) override;
    // As AddChildHead without the bounds: a caller adding many members
    // recalculates them once after the last.
    void AddMemberHeadKeepBounds(int x, int y, CDraw* pChild);
    void SetGroupTransform(CTransformator transform) override;

    // -- Operations that the selection adds, in slot order. --
    // Deletes the offset records and empties the lists; no member is
    // deleted or deselected.
    virtual void EmptyLists();
    // Moves every member in its own parent.
    virtual void MoveMembers(int dx, int dy);
    // The members' selection feedback (one member's tracker, or the
    // group's around several), inverted: drawn again, it erases itself.
    // handlesMode as DrawTracker's.
    void DrawMembersFeedback(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, int handlesMode);
    // Erases the tracker when it shows, then (flag) deselects the members.
    virtual void EraseAndDeselect(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                                  BOOL bDeselectMembers);
    // Whether a member is the only child of its group (a text written in a
    // figure).
    virtual BOOL HasLoneGroupMember();
    virtual void HideMemberCarets();

    // -- Membership and offsets. --
    // Identity; members of members are not looked at.
    BOOL Contains(const CDraw* pObject) const;
    // Re-reads the offsets from the page: the head member goes to (0, 0) and
    // the page's selection offset to its page offset.
    void UpdateOffsets();
    // Writes the offsets back into the members' parents; with clones, a
    // member's clones that are not members move with it in that parent.
    void PushOffsetsToParents(BOOL bWithClones);
    // Drops the members that the page no longer holds.
    void DropRemovedMembers();
    // Adds, at the head, the members' clones that are not members yet.
    void AddMembersClones();
    // Adds the children of members that are groups (nested ones too).
    void AddMembersChildren();

    // -- Filling from another group. --
    // Holds the group's children, in its order; the page's selection
    // offset goes to its tail child's page offset.
    void SelectAllOf(CComplexDraw* pSource);
    // A copy of another selection; bReverse reverses its order. The page's
    // selection offset is left alone.
    void CopyFrom(CTmpGroup* pSource, BOOL bReverse);
    // Sorts the members into their parents' stacking order: flag 0 topmost
    // first within a parent, 1 the reverse.
    void SortByStackingOrder(int flag);

    // Recomputes the bounds and repaints the selection (or any composite
    // selected alone) in the page's view.
    static void RefreshObject(CComplexDraw* pObject);
    void Refresh() { RefreshObject(this); }

    // The member when there is exactly one, else null.
    CDraw* GetSingleMember();

private:
    // Context menu and Edition items (CTmpGroup_Menus.cpp).
    void AdaptCellMenu(ZqMenu& menu);
    BOOL OfferTextInside(ZqMenu& menu);
    void AdaptPairMenu(ZqMenu& menu);
    void UpdatePairItems(CUserServices* pFrame);
    // The composite that holds the members and the page's selection offset;
    // null while the selection has no page.
    CComplexDraw* Host() const;
    CPoint* SelectionOffset() const;
    // A full record (child and both offsets) at the head, no bounds work.
    void LinkHead(CDraw* pMember, const CPoint& untransformed, const CPoint& current);
    // A text frame added while the view edits text goes to edit state 1.
    void PrepareTextMember(CDraw* pMember);
    // The single member as a composite, for the composite-only operations.
    CComplexDraw* SingleComplex();
    // The single member's answer to a query, else the fixed one.
    template <class R>
    R AskSingle(R (CDraw::*query)(), R otherwise);
};
