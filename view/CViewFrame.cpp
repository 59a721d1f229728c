/*
 * Finds the main frame through the installed services, answering null or false without them.
 */
#include "view/CViewFrame.h"

#include "view/CViewServices.h"

CViewFrame* ViewFrame()
{
    CViewServices* services = ViewServices();
    return services ? services->MainFrame() : nullptr;
}

bool IsMainFrameFullScreen()
{
    CViewFrame* frame = ViewFrame();
    return frame && frame->IsFullScreen();
}
