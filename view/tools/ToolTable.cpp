/*
 * Sends a mouse or key event to a tool by walking one constant table from top to bottom. The
 * caller names a CViewTool handler and chooses between gesture rows and mode rows. A row that fits
 * the editing mode, mouse state and extra condition yields a tool fetched from the view, and the
 * first answer other than Pass ends the walk.
 */
#include "view/tools/ToolTable.h"

#include "document/CAppState.h"

#include "document/CTavixDoc.h"
#include "view/CTavixView.h"
#include "view/input/MouseStates.h"
#include "view/tools/CCropTool.h"
#include "view/tools/CCurveTool.h"
#include "view/tools/CDeformTool.h"
#include "view/tools/CMaskMoveTool.h"
#include "view/tools/CPlacementTool.h"
#include "view/tools/CReshapeTool.h"
#include "view/tools/CSelectTool.h"
#include "view/tools/CShapeTool.h"
#include "view/tools/CTextTool.h"
#include "view/tools/CTwoClickTool.h"
#include "view/tools/CZoomTool.h"
#include "view/tools/DrawTools.h"

namespace {

// Gives each tool class a function of one common type, so that a constexpr table can point to it;
// T must derive from CViewTool.
template <class T>
CViewTool& ToolOf(CTavixView& view)
{
    return view.Tool<T>();
}

int ChosenDrawTool(const CTavixView& view)
{
    const CTavixDoc* doc = view.GetTavixDocument();
    // Without a document the freehand tool counts as chosen, so the curve tool takes the events.
    return doc ? doc->m_nTool : kToolFreehand;
}

bool CurveToolChosen(const CTavixView& view) { return IsCurveDrawTool(ChosenDrawTool(view)); }
// Being the opposite of the curve condition, it lets just one of the two Drawing rows fit; a tool
// number outside the enum goes to CShapeTool.
bool ShapeToolChosen(const CTavixView& view) { return !CurveToolChosen(view); }

// State ranges include both ends and rely on the order of the MS_ constants: a state added between
// two ends joins that row.
constexpr ToolRow kToolRows[] = {
    // Gestures of any mode, by their states.
    {kAnyMode, MS_MASK_MOVING, MS_MASK_MOVING, nullptr, &ToolOf<CMaskMoveTool>},
    {kAnyMode, MS_PLACE_PASTE, MS_PLACE_BARCODE, nullptr, &ToolOf<CPlacementTool>},
    {kAnyMode, MS_PLACE_OBJECT, MS_PLACE_OBJECT, nullptr, &ToolOf<CPlacementTool>},
    {kAnyMode, MS_COPY_FORMAT_ONCE, MS_COPY_FORMAT_REPEAT, nullptr, &ToolOf<CPlacementTool>},
    {kAnyMode, MS_COLOR_LINKING, MS_COLOR_LINKING, nullptr, &ToolOf<CPlacementTool>},
    {kAnyMode, MS_TABLE_INSERT_WAITING, MS_BUBBLE_INSERT_DRAGGING, nullptr, &ToolOf<CTwoClickTool>},
    {kAnyMode, MS_SCROLL_INSERT_WAITING, MS_SCROLL_INSERT_DRAGGING, nullptr, &ToolOf<CTwoClickTool>},
    // The modes' tools.
    {EditMode::Selection, kAnyState, kAnyState, nullptr, &ToolOf<CSelectTool>},
    {EditMode::Drawing, kAnyState, kAnyState, &CurveToolChosen, &ToolOf<CCurveTool>},
    {EditMode::Drawing, kAnyState, kAnyState, &ShapeToolChosen, &ToolOf<CShapeTool>},
    {EditMode::Reshape, kAnyState, kAnyState, nullptr, &ToolOf<CReshapeTool>},
    {EditMode::Zoom, kAnyState, kAnyState, nullptr, &ToolOf<CZoomTool>},
    {EditMode::TextBlock, kAnyState, kAnyState, nullptr, &ToolOf<CTextTool>},
    {EditMode::GraphicText, kAnyState, kAnyState, nullptr, &ToolOf<CTextTool>},
    {EditMode::Crop, kAnyState, kAnyState, nullptr, &ToolOf<CCropTool>},
    {EditMode::FreeDeformation, kAnyState, kAnyState, nullptr, &ToolOf<CDeformTool>},
};

} // namespace

bool ToolRow::Matches(const CTavixView& view, EditMode currentMode, int state) const
{
    if (mode != kAnyMode && mode != currentMode)
        return false;
    if (firstState != kAnyState && (state < firstState || state > lastState))
        return false;
    return !when || when(view);
}

std::span<const ToolRow> ToolTable() { return kToolRows; }

ToolReply RouteToTools(CTavixView& view, bool bGestures, ToolHandler handler, UINT nFlags, CPoint point)
{
    const EditMode mode = AppEditMode();
    // Mode rows can be asked while the view has no mouse state; kAnyState then stands in, which
    // the rows without a state range accept.
    const int state = bGestures || view.HasMouseState() ? view.GetMouseState() : kAnyState;
    for (const ToolRow& row : ToolTable()) {
        if ((row.mode == kAnyMode) != bGestures || !row.Matches(view, mode, state))
            continue;
        const ToolReply reply = (row.tool(view).*handler)(nFlags, point);
        if (reply != ToolReply::Pass)
            return reply;
    }
    return ToolReply::Pass;
}
