#pragma once
// The time of the message being handled: milliseconds since the program
// started, in 32 bits that wrap as the system's tick count does. Messages
// passed to PreTranslateMessage carry it.
#include "platform/afx/AfxTypes.h"

#include <functional>

DWORD GetMessageTime();

// Test hook: the clock GetMessageTime reads from now on; an empty function
// gives the real clock back.
void SetMessageClock(std::function<DWORD()> clock);
