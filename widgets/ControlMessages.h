#pragma once
// The program's private window messages, sent by its own controls to the
// window that holds them (SendMessage: the sender waits for the answer).
#include "platform/win/WinTypes.h"

// A colour picked (lParam: the colour; wParam: the sender's own meaning).
constexpr UINT WM_COLORCHANGED = WM_USER + 257; // 1281
// To the active view: an outline to apply (wParam the dash style, lParam the width in points) and the fill of the
// current style record to apply (wParam the fill command, not read). Both answer 1 when they added an undo task.
constexpr UINT WM_LINESTYLECHANGED = WM_USER + 258; // 1282
constexpr UINT WM_FILLSTYLECHANGED = WM_USER + 259; // 1283
// A control's value changed; the parent reads the control again.
constexpr UINT WM_CONTROLCHANGED = WM_USER + 260; // 1284
// A new number: wParam the control id (or the control), lParam a double*.
constexpr UINT WM_VALUECHANGED = WM_USER + 262; // 1286
// A bar combo gives the keyboard back: the frame focuses the active view.
constexpr UINT WM_FOCUSVIEW = WM_USER + 263; // 1287
// The mail-merge bar's record box asks for a record (wParam: its number).
constexpr UINT WM_GOTORECORD = WM_USER + 264; // 1288
// The hide-panel toggle was clicked.
constexpr UINT WM_HIDEPANELTOGGLED = WM_USER + 272; // 1296
