#pragma once
// The tool-bar resources of the main frame (command ids of each bar's
// buttons, with their image sizes), the ids of the bars and of the commands
// that show bars or open palettes, and the icons of the buttons.
#include "platform/win/CToolBar.h"

#include <vector>

class QIcon;

// Commands that show bars or open palettes.
constexpr UINT ID_VIEW_MODE_BAR = 32812, ID_VIEW_MERGE_BAR = 32783, ID_VIEW_SELECTION_BAR = 33296;
constexpr UINT ID_REPOSITION_BARS = 32787, ID_ZOOM_PALETTE = 32806;
constexpr UINT ID_TRANSFORM_PALETTE = 33324, ID_ALIGN_ZONE_PALETTE = 33325, ID_ALIGN_FIRST_PALETTE = 33326;
constexpr UINT ID_LINE_END_PALETTE = 51320, ID_LINE_JOIN_PALETTE = 51324;
constexpr UINT ID_START_LINE_PALETTE = 51242, ID_END_LINE_PALETTE = 51243;
constexpr UINT ID_DEFORMATION_PALETTE = 32842;

// Registers every tool-bar resource with CToolBar, and the icon source;
// once per run.
void RegisterToolBarResources();
// The ids of the registered resources, in ascending order.
std::vector<UINT> ToolBarResourceIds();
// The icon of a button: our drawing for the command (the mode bar's large
// images for resource 558), rendered when first painted.
QIcon ToolBarIcon(UINT nIDResource, UINT nCommand);
// The program's icon (the frame, the document windows).
QIcon ProgramIcon();
