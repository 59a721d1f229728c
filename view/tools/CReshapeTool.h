#pragma once
// CReshapeTool: editing mode 4, the view's side of point editing. The figure
// under editing does the geometry; the tool converts the pointer into the
// figure's frame, keeps the gesture states, draws the rubber rectangle and
// runs the reshape commands of the figure's menu and the keyboard.
#include "view/tools/CViewTool.h"

class CCmdUI;
class CComplexDraw;
class ZqMenu;

class CReshapeTool : public CViewTool {
public:
    // The reshape commands (the view's message map routes them here).
    static constexpr UINT ID_ADD_NODE = 51411, ID_DELETE_NODES = 51412, ID_JOIN = 51413, ID_CUT = 51414,
                          ID_TO_LINE = 51415, ID_TO_CURVE = 51416, ID_FREE_TANGENTS = 51417,
                          ID_SYMMETRIC_TANGENTS = 51418, ID_ALIGN_HORZ = 33355, ID_ALIGN_VERT = 33356,
                          ID_MIRROR_HORZ = 33364, ID_MIRROR_VERT = 33365;

    using CViewTool::CViewTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    ToolReply OnDoubleClick(UINT nFlags, CPoint point) override;
    // The reshape menu, with the items the figure's state allows.
    ToolReply OnRightButtonUp(UINT nFlags, CPoint point) override;
    // Menu 689 reduced to the items of reshape state 0 to 10, one separator between the groups left.
    static void ReduceReshapeMenu(ZqMenu& menu, int state);
    // Escape and Enter while a figure is edited.
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt) override;
    // The reshape commands' letters while a figure is edited.
    BOOL OnChar(UINT nChar) override;
    void EndEdit() override;
    void DrawFeedback(CDC* pDC) override { DrawReshapeMarks(pDC); }

    // Converts the single selected object into a figure (one undo step)
    // and starts editing its nodes; FALSE when it cannot be reshaped.
    BOOL StartReshapeOnSelection();
    void BeginReshape();
    void EndReshape();
    void OnReshapeButtonDown(UINT nFlags, CPoint point);
    void OnReshapeMouseMove(UINT nFlags, CPoint point);
    void OnReshapeButtonUp(UINT nFlags, CPoint point);
    void OnReshapeDoubleClick(UINT nFlags, CPoint point);
    BOOL OnReshapeKey(UINT nChar, UINT nRepCnt);
    void OnModeReshapeCommand();
    void OnReshapeValidate();
    void OnReshapeCancel();
    void OnReshapeCommand(UINT nID);
    void OnUpdateReshapeCommand(CCmdUI* pCmdUI);
    // The reshaped figure's node marks, over the painted page.
    void DrawReshapeMarks(CDC* pDC);
    // After an undo or redo: a reshaped figure the page no longer holds is
    // let go, and the mode waits for a figure again.
    void DropDetachedReshape();
    // The position on the page of the reshaped figure's frame.
    CPoint CurrentPageOffset() const;

    // The figure whose nodes are edited; it belongs to its page.
    CComplexDraw* m_pReshapedFigure = nullptr;

private:
    CPoint ReshapeLayerPoint(CPoint device) const;
    void MoveReshapeNodes(UINT nFlags, CPoint point);
    void ReleaseReshapeRubber(CPoint point);
    void DrawReshapeRubber(CDC* pDC);

    CPoint m_reshapePressPoint;
    int m_reshapeNode = -1;
    CPoint m_reshapeLastPoint;
    POINT m_rubber[2] = {}; // the rubber rectangle's corners, device pixels
};
