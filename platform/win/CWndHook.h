#pragma once
// The window procedure of attached windows: an event filter that turns the
// widget's Qt events into window messages for its CWnd, and one
// application-wide filter that runs PreTranslateMessage on key messages, as
// the message loop does, before they reach the window.
#include "platform/win/WinTypes.h"

#include <QBasicTimer>
#include <QObject>

#include <map>

class CWnd;
class QKeyEvent;

class CWndHook : public QObject {
public:
    explicit CWndHook(CWnd* wnd) : m_wnd(wnd) {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    // The window lets go: the hook stays inert until it is deleted.
    void Release() { m_wnd = nullptr; }
    // Drops the characters typed into the window until the event loop is
    // idle again: those already queued behind the current one.
    void DropQueuedChars();

    // Installs the application-wide pre-translation filter once.
    static void InstallPreTranslate();
    // True while an event is being handed to its widget by Default(): the
    // filters let it through.
    static bool IsPassingThrough(const QEvent* event);
    static void BeginPassThrough(const QEvent* event);
    static void EndPassThrough(const QEvent* event);

    // The virtual-key code and the character (code page 1252; -1 when the
    // key types none) of a key event, and the key message's lParam.
    static UINT VirtualKey(const QKeyEvent* event);
    static int Character(const QKeyEvent* event);
    // The same character as its Unicode value (-1 when the key types none).
    static int UnicodeCharacter(const QKeyEvent* event);
    static LPARAM KeyData(const QKeyEvent* event, bool up);

    // The window's timers by id.
    void StartTimer(UINT_PTR id, UINT ms);
    bool StopTimer(UINT_PTR id);
    // The period of a running timer, 0 when it does not run.
    UINT TimerPeriod(UINT_PTR id) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    bool Mouse(QEvent* event);
    bool Key(QEvent* event);
    bool Wheel(QEvent* event);
    std::map<UINT_PTR, QBasicTimer> m_timers;
    std::map<UINT_PTR, UINT> m_periods;

    CWnd* m_wnd;
    bool m_dropChars = false;
};
