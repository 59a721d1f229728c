#pragma once
// The text caret: one for the application, owned by one window at a time,
// as the system's. It is a rectangle that its window paints after its
// content (GetCaretPaintRect) and never puts into a page image; a timer of
// the window makes it blink (BlinkCaret). Hiding nests: each HideCaret
// needs its ShowCaret.
#include "platform/win/WinTypes.h"

// Makes hWnd's caret, width x height pixels, hidden; replaces any caret.
BOOL CreateCaret(HWND hWnd, int width, int height);
BOOL DestroyCaret();
// The caret's top-left corner in its window's client coordinates.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT pPoint);
// FALSE when hWnd does not own the caret (null: whichever window does).
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);

// The caret to paint in hWnd now: shown and in its blink's on phase.
BOOL GetCaretPaintRect(HWND hWnd, RECT* pRect);
// Whether hWnd owns a caret that is shown (blinking or not), and where.
BOOL IsCaretShown(HWND hWnd);
BOOL GetCaretRect(HWND hWnd, RECT* pRect);
// Turns the blink phase over and repaints the caret.
void BlinkCaret(HWND hWnd);
// While hWnd paints, its caret's changes ask for no repaint: what its
// paint handler shows at the end (GetCaretPaintRect) is the caret's state.
void SetCaretPainting(HWND hWnd, BOOL bPainting);
