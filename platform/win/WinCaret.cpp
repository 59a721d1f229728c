#include "platform/win/WinCaret.h"

#include "platform/win/CWnd.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>

namespace {

// The window may be destroyed with the caret still made in it: the caret
// then simply has no window any more.
struct Caret {
    QPointer<QWidget> window;
    CRect rect; // client coordinates
    int hideCount = 1; // created hidden
    bool on = true;    // blink phase
};

Caret& TheCaret()
{
    static Caret caret;
    return caret;
}

HWND& PaintingWindow()
{
    static HWND window = nullptr;
    return window;
}

// The blink phase of a caret destroyed while its window paints: made again
// in the same paint, it goes on blinking where it was.
struct KeptPhase {
    QPointer<QWidget> window;
    bool on = true;
};

KeptPhase& Kept()
{
    static KeptPhase kept;
    return kept;
}

void RepaintCaret(const Caret& c)
{
    if (c.window && c.window != PaintingWindow() && !c.rect.IsRectEmpty())
        if (CWnd* wnd = CWnd::FromHandle(c.window))
            wnd->InvalidateRect(&c.rect, FALSE);
}

bool Owns(HWND hWnd)
{
    const Caret& c = TheCaret();
    return c.window && (!hWnd || hWnd == c.window);
}

} // namespace

BOOL CreateCaret(HWND hWnd, int width, int height)
{
    if (!hWnd)
        return FALSE;
    DestroyCaret();
    Caret& c = TheCaret();
    c.window = hWnd;
    c.rect.SetRect(0, 0, std::max(width, 1), std::max(height, 0));
    c.hideCount = 1;
    c.on = hWnd == PaintingWindow() && Kept().window == hWnd ? Kept().on : true;
    return TRUE;
}

BOOL DestroyCaret()
{
    Caret& c = TheCaret();
    if (!c.window)
        return FALSE;
    if (c.hideCount == 0)
        RepaintCaret(c);
    Kept() = c.window == PaintingWindow() ? KeptPhase{c.window, c.on} : KeptPhase{};
    c = Caret{};
    return TRUE;
}

BOOL SetCaretPos(int x, int y)
{
    Caret& c = TheCaret();
    if (!c.window)
        return FALSE;
    if (c.rect.left == x && c.rect.top == y)
        return TRUE;
    if (c.hideCount == 0)
        RepaintCaret(c);
    c.rect.OffsetRect(x - c.rect.left, y - c.rect.top);
    // A move shows the caret at once, unless it is its window's painting
    // that places it again.
    if (c.window != PaintingWindow())
        c.on = true;
    if (c.hideCount == 0)
        RepaintCaret(c);
    return TRUE;
}

BOOL GetCaretPos(LPPOINT pPoint)
{
    const Caret& c = TheCaret();
    if (!c.window || !pPoint)
        return FALSE;
    pPoint->x = c.rect.left;
    pPoint->y = c.rect.top;
    return TRUE;
}

BOOL ShowCaret(HWND hWnd)
{
    if (!Owns(hWnd))
        return FALSE;
    Caret& c = TheCaret();
    if (c.hideCount > 0 && --c.hideCount == 0) {
        if (c.window != PaintingWindow())
            c.on = true;
        RepaintCaret(c);
    }
    return TRUE;
}

BOOL HideCaret(HWND hWnd)
{
    if (!Owns(hWnd))
        return FALSE;
    Caret& c = TheCaret();
    if (c.hideCount++ == 0)
        RepaintCaret(c);
    return TRUE;
}

BOOL GetCaretPaintRect(HWND hWnd, RECT* pRect)
{
    const Caret& c = TheCaret();
    if (!hWnd || c.window != hWnd || c.hideCount > 0 || !c.on || c.rect.IsRectEmpty())
        return FALSE;
    *pRect = c.rect;
    return TRUE;
}

BOOL IsCaretShown(HWND hWnd)
{
    const Caret& c = TheCaret();
    return hWnd && c.window == hWnd && c.hideCount == 0;
}

BOOL GetCaretRect(HWND hWnd, RECT* pRect)
{
    if (!IsCaretShown(hWnd))
        return FALSE;
    *pRect = TheCaret().rect;
    return TRUE;
}

void BlinkCaret(HWND hWnd)
{
    Caret& c = TheCaret();
    if (!hWnd || c.window != hWnd || c.hideCount > 0)
        return;
    c.on = !c.on;
    RepaintCaret(c);
}

void SetCaretPainting(HWND hWnd, BOOL bPainting)
{
    HWND& painting = PaintingWindow();
    if (bPainting)
        painting = hWnd;
    else if (painting == hWnd)
        painting = nullptr;
}
