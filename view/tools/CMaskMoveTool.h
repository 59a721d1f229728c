#pragma once
// CMaskMoveTool: a picture moved inside its mask, in any mode. The selected
// member follows the pointer from the view's last press point (Shift keeps
// the larger movement) until the next press ends the move.
#include "view/tools/CViewTool.h"

class CMaskMoveTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;

    void EndMaskMove();
    void MoveMask(UINT nFlags, CPoint point);
};
