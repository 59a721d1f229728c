#pragma once
// A top-level window's placement: its show state and its normal (restored)
// rectangle, as the program keeps it between runs. The minimised and
// maximised points are kept and handed back; the window system places
// minimised and maximised windows itself.
#include "platform/afx/CRect.h"
#include "platform/win/WinTypes.h"

class CWnd;

struct WINDOWPLACEMENT {
    UINT length = sizeof(WINDOWPLACEMENT);
    UINT flags = 0;
    UINT showCmd = 1;
    POINT ptMinPosition{-1, -1};
    POINT ptMaxPosition{-1, -1};
    RECT rcNormalPosition{0, 0, 0, 0};
};

constexpr UINT SW_MINIMIZE = 6;
constexpr UINT SW_RESTORE = 9;

BOOL GetWindowPlacement(const CWnd* pWnd, WINDOWPLACEMENT* lpwndpl);
// Applies the show command (normal, minimised, maximised) and the normal rectangle.
BOOL SetWindowPlacement(CWnd* pWnd, const WINDOWPLACEMENT* lpwndpl);
BOOL IsIconic(const CWnd* pWnd);
BOOL IsZoomed(const CWnd* pWnd);
