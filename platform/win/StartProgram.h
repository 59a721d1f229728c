#pragma once
// Starting another program: an absolute program path and an argument list,
// handed to the program as they are (no shell, no command-line parsing).
// The child inherits no descriptor beyond standard input, output and error;
// its input is the null device.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

// Starts the program and waits up to waitMilliseconds for it to end; a
// program still running then goes on running on its own. FALSE when the path
// is not absolute or the program cannot be started.
BOOL StartProgram(LPCTSTR program, const std::vector<CString>& arguments, DWORD waitMilliseconds);
