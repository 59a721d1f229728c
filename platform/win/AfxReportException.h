#pragma once
// Reports an exception to the user in a message box, as the framework does
// for commands: nothing escapes to the event loop.
#include "platform/afx/AfxTypes.h"

// Call from a catch block: shows the message of the exception being handled
// (a framework exception's own text, the memory message for std::bad_alloc),
// else the text of nDefaultID, else a general message. A CUserException was
// reported already and shows nothing.
void AfxReportCurrentException(UINT nDefaultID = 0);
