#pragma once
// Starting a companion program.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// Starts the program at an absolute path with its arguments, handed over
// unchanged (no shell), and waits up to 10 seconds for it to end. When it
// cannot be started and bReport is 1, says so (message 51542). The show flag
// is kept for callers; programs here show their own windows.
BOOL LaunchProgram(LPCTSTR program, const std::vector<CString>& arguments, BOOL bShow, BOOL bReport);
