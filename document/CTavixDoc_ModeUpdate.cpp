// Update rules of the mode and drawing-tool commands; three tools' rules
// also enable the drawing bar's option boxes.
#include "document/CTavixDoc.h"

#include "document/CAppState.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CWnd.h"
#include "resources/CommandIds.h"

#include <algorithm>
#include <iterator>

namespace {

struct IdMode {
    UINT id;
    EditMode mode;
};

constexpr IdMode kModes[] = {{ID_MODE_SELECTION, EditMode::Selection},
                             {ID_MODE_GRAPHIC_TEXT, EditMode::GraphicText},
                             {ID_MODE_TEXT_BLOCK, EditMode::TextBlock},
                             {ID_MODE_DRAWING, EditMode::Drawing},
                             {ID_RESHAPE, EditMode::Reshape}};

// The drawing bar's commands in the order of the tools' values.
constexpr UINT kToolCommands[] = {ID_TOOL_FREEHAND, ID_TOOL_LINE,      ID_TOOL_POLYLINE,   ID_TOOL_BEZIER,
                                  ID_TOOL_SPLINE,   ID_TOOL_RECTANGLE, ID_TOOL_SQUARE,     ID_TOOL_POLYGON,
                                  ID_TOOL_ROUND_RECT, ID_TOOL_CIRCLE,  ID_TOOL_ELLIPSE,    ID_TOOL_STAR};

constexpr int kPolygonTool = 7, kRoundRectTool = 8, kStarTool = 11;

// A box and its label on the bar that asked for the update.
void EnableOption(CCmdUI* pCmdUI, std::initializer_list<UINT> ids, BOOL bOn)
{
    if (!pCmdUI->m_pOther)
        return;
    for (UINT id : ids)
        if (CWnd* control = pCmdUI->m_pOther->GetDlgItem(int(id)))
            control->EnableWindow(bOn);
}

} // namespace

int DrawToolOfCommand(UINT nID)
{
    const auto* it = std::find(std::begin(kToolCommands), std::end(kToolCommands), nID);
    return it == std::end(kToolCommands) ? -1 : int(it - std::begin(kToolCommands));
}

void CTavixDoc::OnUpdateModeCommand(CCmdUI* pCmdUI)
{
    const auto* entry = std::find_if(std::begin(kModes), std::end(kModes),
                                     [&](const IdMode& m) { return m.id == pCmdUI->m_nID; });
    pCmdUI->SetCheck(entry != std::end(kModes) && AppState().GetBarKind() == entry->mode ? 1 : 0);
}

// The star uses the sides and the ratio, the regular polygon the sides,
// the rounded rectangle the corner size: each of the three rules leaves
// alone what the other tool sharing a box decides, so their order does not
// matter.
void CTavixDoc::OnUpdateDrawTool(CCmdUI* pCmdUI)
{
    const int tool = DrawToolOfCommand(pCmdUI->m_nID);
    pCmdUI->SetCheck(tool >= 0 && m_nTool == tool ? 1 : 0);
    switch (tool) {
    case kPolygonTool:
        if (m_nTool != kStarTool)
            EnableOption(pCmdUI, {ID_TOOL_SIDES, ID_TOOL_SIDES_LABEL}, m_nTool == kPolygonTool);
        break;
    case kRoundRectTool:
        EnableOption(pCmdUI, {ID_TOOL_CORNER, ID_TOOL_CORNER_LABEL}, m_nTool == kRoundRectTool);
        break;
    case kStarTool:
        if (m_nTool == kStarTool) {
            EnableOption(pCmdUI, {ID_TOOL_RATIO, ID_TOOL_RATIO_LABEL, ID_TOOL_SIDES, ID_TOOL_SIDES_LABEL}, TRUE);
        } else {
            EnableOption(pCmdUI, {ID_TOOL_RATIO, ID_TOOL_RATIO_LABEL}, FALSE);
            if (m_nTool != kPolygonTool)
                EnableOption(pCmdUI, {ID_TOOL_SIDES, ID_TOOL_SIDES_LABEL}, FALSE);
        }
        break;
    default:
        break;
    }
}
