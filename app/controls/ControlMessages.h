#pragma once
// The program's private window messages, sent by its own controls to the
// window that holds them (SendMessage: the sender waits for the answer).
#include "platform/win/WinTypes.h"

// A colour picked (lParam: the colour; wParam: the sender's own meaning).
constexpr UINT WM_COLORCHANGED = WM_USER + 257; // 1281
// A control's value changed; the parent reads the control again.
constexpr UINT WM_CONTROLCHANGED = WM_USER + 260; // 1284
// A new number: wParam the control id (or the control), lParam a double*.
constexpr UINT WM_VALUECHANGED = WM_USER + 262; // 1286
// The hide-panel toggle was clicked.
constexpr UINT WM_HIDEPANELTOGGLED = WM_USER + 272; // 1296
