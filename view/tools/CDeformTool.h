#pragma once
// CDeformTool: the free deformation mode. The selected graphic-text block
// gets a deformation whose handles the user drags with a live preview;
// Enter or a double click keeps it as one undoable step, Escape gives the
// block back its former shape. Handles are kept in the block's frame, in
// document units; the handles of a deformation being modified are kept in
// an array of their own to put back on cancel.
#include "view/dialogs/CDlgSpesParam.h"
#include "view/tools/CViewTool.h"

#include <memory>
#include <vector>

class CTTBlock;

// Deformation handles under a device point: the nearest one strictly
// closer than `tolerance` pixels, or -1.
int FindDeformHandle(const std::vector<CPoint>& deviceHandles, CPoint point, int tolerance = 10);
// A press becomes a drag once the pointer is 3 pixels away in x or y.
bool IsDeformDrag(CPoint press, CPoint now);
// The free grid's other handles that follow handle `index` by delta: with
// Ctrl its column (four consecutive indices), else with Alt its row
// (indices 4 apart).
void MoveGridNeighbours(std::vector<POINT>& handles, int index, CPoint delta, bool ctrl, bool alt);

class CDeformTool : public CViewTool, public CDeformParamHost {
public:
    using CViewTool::CViewTool;
    ~CDeformTool() override;

    // 32835-32841 start a deformation of the command's type; 32844 modifies
    // the block's own.
    void Begin(UINT nID);
    // 32846 keeps, 32845 cancels, 2 cancels without the selection command.
    void End(UINT nID);
    bool IsRunning() const { return m_pBlock != nullptr; }
    CTTBlock* Block() const { return m_pBlock; }
    const std::vector<POINT>& Handles() const { return m_handles; }
    int DraggedHandle() const { return m_nHandle; }

    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    ToolReply OnDoubleClick(UINT nFlags, CPoint point) override;
    // Keep or cancel, from the mode's menu.
    ToolReply OnRightButtonUp(UINT nFlags, CPoint point) override;
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt) override;
    // "+" and "-": the control value, as a wheel step each way.
    BOOL OnChar(UINT nChar) override;
    // The wheel: the cylinder's, sphere's and spiral's second handle, the
    // circle's third, has its y grown by a tenth for a step down (a
    // negative delta) or shrunk by as much for a step up; the deformation
    // follows at once. FALSE when no deformation runs.
    BOOL ChangeControlValue(int wheelDelta);
    void EndEdit() override;
    void DrawFeedback(CDC* pDC) override;

    // After a zoom change: the deformation made again for the new zoom.
    void RedoForZoom();
    // The deformation set again from the handles and applied (flags 0x20:
    // asked by a parameter dialog); the state goes back to idle.
    void UpdatePreview(UINT nFlags);

    // The sphere's and the cylinder's parameter dialog, while it is open.
    CDlgSpesParam* ParamDialog() const { return m_pParamDialog.get(); }
    std::vector<POINT>& ParamHandles() override { return m_handles; }
    void ParamPreview() override { UpdatePreview(0x20); }
    void ParamEnd(UINT nID) override { End(nID); }
    bool ParamVisibleCentre(CPoint& centre) override;
    CPoint ParamRulerOffset() override;

private:
    CPoint BlockPlace() const;
    CPoint ToHandle(CPoint device) const;
    CPoint ToDevice(POINT handle) const;
    // The deformation's own rule for a handle at device point p.
    bool HandleAllowed(CPoint p, bool dragging, int index) const;
    std::vector<CPoint> DeviceHandles() const;
    void ToggleHandles(CDC* pDC = nullptr);
    void ShowHandles();
    void HideHandles();
    // The new handle point for the drag, by the mode's constraints; false
    // when the move is refused. Handles that follow the dragged one are
    // moved in m_handles.
    bool ConstrainDrag(UINT nFlags, CPoint& device);
    void Reapply(const std::vector<POINT>& handles);
    void InvalidateHandles();
    void OpenParamDialog();
    void CloseParamDialog();
    void ParamFollowHandles();

    CTTBlock* m_pBlock = nullptr; // not owned
    int m_nType = 0;
    bool m_bModifying = false;
    int m_nHandle = -1;
    std::vector<POINT> m_handles; // the block's frame
    std::vector<POINT> m_former;  // a modified deformation's handles, for cancel
    CPoint m_ptPress;             // device
    bool m_bHandlesShown = false;
    std::unique_ptr<CDlgSpesParam> m_pParamDialog;
};
