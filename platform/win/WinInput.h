#pragma once
// The beep, the mouse pointer and its shape.
//
// ClipCursor cannot confine the pointer on every Linux display server; the
// stand-in holds it by putting it back inside the rectangle whenever the
// mouse moves out of it (where the server lets a program move the pointer).
#include "platform/win/WinTypes.h"

#include <cstdint>
#include <functional>

class QImage;
class QPoint;

// Sounds the system beep (the type selects nothing here).
BOOL MessageBeep(UINT uType);
// Beeps since the program started, for tests.
int MessageBeepCount();

// The time between the text caret's showing and hiding, in milliseconds;
// 0 when the caret does not blink.
UINT GetCaretBlinkTime();

BOOL GetCursorPos(LPPOINT lpPoint);
// Negative while the key is down; known for VK_SHIFT, VK_CONTROL and VK_MENU
// (the modifiers of the last input event). For VK_CAPITAL, VK_NUMLOCK and
// VK_SCROLL the low bit is set while the lock is on (KeyboardLocks.h; 0
// where the platform cannot tell).
short GetKeyState(int nVirtKey);
BOOL SetCursorPos(int x, int y);
// Runs done once the primary mouse button is up: at once when it is not
// down, else on its release (a double click's action waits for it).
void AfterPrimaryButtonRelease(std::function<void()> done);
// Null releases the pointer.
BOOL ClipCursor(const RECT* lpRect);

// Standard pointer shapes
inline LPCTSTR MAKEINTRESOURCE(int id) { return reinterpret_cast<LPCTSTR>(std::uintptr_t(WORD(id))); }
#define IDC_ARROW MAKEINTRESOURCE(32512)
#define IDC_IBEAM MAKEINTRESOURCE(32513)
#define IDC_WAIT MAKEINTRESOURCE(32514)
#define IDC_CROSS MAKEINTRESOURCE(32515)
#define IDC_SIZENWSE MAKEINTRESOURCE(32642)
#define IDC_SIZENESW MAKEINTRESOURCE(32643)
#define IDC_SIZEWE MAKEINTRESOURCE(32644)
#define IDC_SIZENS MAKEINTRESOURCE(32645)
#define IDC_SIZEALL MAKEINTRESOURCE(32646)
#define IDC_NO MAKEINTRESOURCE(32648)
#define IDC_HAND MAKEINTRESOURCE(32649)

// A standard pointer (hInstance null) or one of the program's
// (CursorImages.h: any non-null hInstance, the resource number as name);
// null for an unknown one.
HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName);
// Shows the pointer over the window that has the capture, or else the
// window under the pointer; answers the previous one.
HCURSOR SetCursor(HCURSOR hCursor);

// The size of a pointer picture (SM_CXCURSOR, SM_CYCURSOR).
constexpr int kCursorSize = 32;
// A pointer made from two monochrome pictures of one size, as the system
// combines them: where the AND picture is black the pointer shows black (the
// XOR picture black there) or white; where it is white, the screen. Null
// when the pictures are empty or differ in size. DestroyCursor frees it.
HCURSOR CreateMonochromeCursor(const QImage& andMask, const QImage& xorMask, QPoint hotSpot);
BOOL DestroyCursor(HCURSOR hCursor);
