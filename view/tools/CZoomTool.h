#pragma once
// CZoomTool: editing mode 5. A click magnifies around the point, a drag
// zooms onto the dragged rectangle; either ends the mode.
#include "view/tools/CViewTool.h"

class CZoomTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;

    void ZoomModeButtonDown(CPoint point);
    void ZoomModeMouseMove(UINT nFlags, CPoint point);
    void ZoomModeButtonUp(CPoint point);

private:
    CPoint m_zoomDragStart, m_zoomDragEnd;
};
