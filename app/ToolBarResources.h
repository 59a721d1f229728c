#pragma once
// The tool-bar resources of the main frame (command ids of each bar's
// buttons, with their image sizes), the ids of the bars and of the commands
// that show bars or open palettes, and the icons of the buttons.
#include "platform/win/CToolBar.h"
#include "resources/CommandIds.h"

#include <vector>

class QIcon;

// Commands that show bars or open palettes.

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
