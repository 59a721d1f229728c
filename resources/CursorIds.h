#pragma once
// The program's cursors by resource number (LoadProgramCursor).
#include "platform/afx/AfxTypes.h"

constexpr UINT kCursorMove = 227, kCursorCentre = 233;
