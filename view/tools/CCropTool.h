#pragma once
// CCropTool: the crop mode. A rectangle drawn, moved or sized over the
// single selected picture (in device pixels, kept on the picture) shows as
// the picture's selection; the crop command applies it, cancel drops it.
#include "view/tools/CViewTool.h"

class CTvxBmp;

// The handle of a crop rectangle under a device point, with the codes of the
// object handles: 3, 0, 7, 4 corners (top-left, top-right, bottom-left,
// bottom-right), 1 and 5 top and bottom edges, 8 and 10 left and right;
// 19 none. The bands lie 1 to 10 pixels outside the rectangle.
int CropHandleHitTest(const CRect& crop, CPoint point);

// The rectangle r kept on bounds: moved back whole (bMove) or with each edge
// clamped into it.
CRect KeepCropOnPicture(const CRect& r, const CRect& bounds, bool bMove);

class CCropTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    // Cropping ends with a double click outside a gesture.
    ToolReply OnDoubleClick(UINT nFlags, CPoint point) override;
    // Crop or cancel, from the mode's menu.
    ToolReply OnRightButtonUp(UINT nFlags, CPoint point) override;
    // Leaving the mode drops the rectangle.
    void EndEdit() override;

    // The crop command: enters the mode, or in it applies the rectangle.
    void OnCrop();
    // Drops the rectangle and goes back to the selection mode.
    void OnCropCancel();
    const CRect& CropRect() const { return m_crop; }
    // The prompt of the zone under the pointer; 0 none.
    UINT m_nPrompt = 0;

private:
    CTvxBmp* Picture() const;
    // The picture's bounds in device pixels; empty without a picture.
    CRect PictureDeviceRect() const;
    // A device rectangle in the picture's own coordinates.
    CRect ToPictureRect(const CRect& device) const;
    // The XOR outline of the rectangle, drawn at most once.
    void ShowFocus();
    void HideFocus();
    void ToggleFocus();
    void Enter();
    void Apply();
    // Back to the selection mode and its bar.
    void Leave();

    CRect m_crop;     // device pixels; empty: none yet
    CRect m_shown;    // the previous rectangle, inflated by 1, to repaint
    CPoint m_ptStart; // drag start
    CPoint m_ptLast;  // last mouse point of a move
    CRect m_drawn;    // the outline on the screen
    bool m_bFocusShown = false;
};
