// CTavixView: its tools, made on first use, and the calls that reach them
// from the model, the main frame and the message map.
#include "view/CTavixView.h"

#include "view/tools/CCurveTool.h"
#include "view/tools/CPlacementTool.h"
#include "view/tools/CReshapeTool.h"
#include "view/tools/CViewTool.h"
#include "view/tools/ToolTable.h"

#include <algorithm>

CViewTool& CTavixView::FindTool(const std::type_info& type, std::unique_ptr<CViewTool> (*make)(CTavixView&))
{
    for (const std::unique_ptr<CViewTool>& tool : m_tools) {
        const CViewTool& held = *tool;
        if (typeid(held) == type)
            return *tool;
    }
    m_tools.push_back(make(*this));
    return *m_tools.back();
}

// The modes' tools first, then those of the gestures of any mode: a key
// goes to a figure being reshaped before a placement's Escape.
std::vector<CViewTool*> CTavixView::AllTools()
{
    std::vector<CViewTool*> tools;
    for (const bool gestures : {false, true})
        for (const ToolRow& row : ToolTable())
            if (CViewTool* tool = &row.tool(*this);
                (row.mode == kAnyMode) == gestures && std::find(tools.begin(), tools.end(), tool) == tools.end())
                tools.push_back(tool);
    return tools;
}

void CTavixView::StartPlacingObject(CDraw* pObject) { Tool<CPlacementTool>().StartPlacingObject(pObject); }

void CTavixView::BeginPlacement(int state) { Tool<CPlacementTool>().BeginPlacement(state); }

BOOL CTavixView::StartReshapeOnSelection() { return Tool<CReshapeTool>().StartReshapeOnSelection(); }

void CTavixView::CancelShapeDrawing() { Tool<CCurveTool>().CancelShapeDrawing(); }

void CTavixView::OnCloseCurveCommand() { Tool<CCurveTool>().OnCloseCurve(TRUE); }

void CTavixView::OnModeReshapeCommand() { Tool<CReshapeTool>().OnModeReshapeCommand(); }

void CTavixView::OnReshapeValidate() { Tool<CReshapeTool>().OnReshapeValidate(); }

void CTavixView::OnReshapeCancel() { Tool<CReshapeTool>().OnReshapeCancel(); }

void CTavixView::OnReshapeCommand(UINT nID) { Tool<CReshapeTool>().OnReshapeCommand(nID); }

void CTavixView::OnUpdateReshapeCommand(CCmdUI* pCmdUI) { Tool<CReshapeTool>().OnUpdateReshapeCommand(pCmdUI); }

void CTavixView::OnCopyFormat() { Tool<CPlacementTool>().OnCopyFormat(); }

void CTavixView::OnUpdateCopyFormat(CCmdUI* pCmdUI) { Tool<CPlacementTool>().OnUpdateCopyFormat(pCmdUI); }
