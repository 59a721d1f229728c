/*
 * Turns the Qt events of a widget into window messages for the CWnd attached to it. A key event
 * first meets one filter on the application, which records the widget it was aimed at and offers
 * it to PreTranslateMessage up the parents, then to help and the main window's accelerators. If
 * nobody consumes it, it reaches the hook's own eventFilter, which, as for mouse, focus, size and
 * other events, builds the message parameters and calls DispatchEvent. Events listed as passing
 * through are ignored by both filters, so BeginPassThrough and EndPassThrough must bracket the
 * delivery of an event to the widget's own processing. The hook also runs the window's timers.
 */
#include "platform/win/CWndHook.h"

#include "platform/afx/CString.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CWnd.h"
#include "platform/win/CWndWidget.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimerEvent>
#include <QWheelEvent>
#include <vector>

namespace {

// One list shared by the hooks and the application filter. It holds addresses only and can nest,
// since handling one event may deliver another.
std::vector<const QEvent*>& PassingThrough()
{
    static std::vector<const QEvent*> events;
    return events;
}

// Where a key event was first delivered: Qt hands an ignored key event on to
// the parents, which the message loop never did, so a window only sees the
// key events aimed at it.
struct KeyTarget {
    const QEvent* event = nullptr;
    // Becomes null when the widget is destroyed; the event then no longer counts as handed on.
    QPointer<QWidget> receiver;
};
KeyTarget& CurrentKeyTarget()
{
    static KeyTarget target;
    return target;
}

// True when the event was first aimed at another widget that still exists. Such an event reaches w
// only because a child ignored it.
bool IsPropagated(const QEvent* event, const QWidget* w)
{
    const KeyTarget& t = CurrentKeyTarget();
    return t.event == event && t.receiver && t.receiver != w;
}

// PreTranslateMessage from the target window up to its top-level window.
bool WalkPreTranslateTree(QWidget* target, MSG& msg)
{
    // The chain is collected before any handler runs, because a handler may delete widgets and
    // following parentWidget() afterwards would touch freed memory. The top-level window is the
    // last entry, so keys never climb from a dialog into its owner.
    std::vector<QPointer<QWidget>> chain;
    for (QWidget* p = target; p; p = p->parentWidget()) {
        chain.emplace_back(p);
        if (p->isWindow())
            break;
    }
    for (const QPointer<QWidget>& p : chain) {
        if (!p)
            return true; // a handler destroyed the window: the message is gone
        // Windows without a permanent object are skipped.
        if (CWnd* wnd = CWnd::FromHandlePermanent(p); wnd && wnd->PreTranslateMessage(&msg))
            return true;
    }
    return false;
}

// A modeless window of the program (the object manager, a floating bar)
// hands the keys its controls leave to the main window's accelerators, as
// the framework's message loop routes them last: Ctrl+S saves from there too.
bool RouteToMainAccelerators(QWidget* target, QKeyEvent* ke)
{
    // Function keys qualify alone, other keys only with Ctrl or Alt: F5 and Ctrl+S go on, S and
    // Shift+S return here.
    const bool functionKey = ke->key() >= Qt::Key_F1 && ke->key() <= Qt::Key_F35;
    if (!functionKey && !(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false; // typing stays with the window
    auto* frame = dynamic_cast<CFrameWnd*>(AfxGetMainWnd());
    QWidget* top = target->window();
    if (!frame || !frame->m_hWnd || top == frame->m_hWnd || QApplication::activeModalWidget())
        return false;
    // Climbs from the parent of the target's top-level window and compares the window each
    // ancestor lies in with the main frame, so a window opened from a floating bar counts too. A
    // top-level window without a parent is not owned and keeps its keys.
    bool owned = false;
    for (QWidget* p = top->parentWidget(); p && !owned; p = p->parentWidget())
        owned = p->window() == frame->m_hWnd;
    if (!owned)
        return false;
    // A control that uses the key itself (a field's Ctrl+C) keeps it.
    const KeyTarget kept = CurrentKeyTarget();
    // Sending this probe runs the application filter, whose ShortcutOverride branch clears the
    // recorded key target. The record is put back afterwards; otherwise the real key, handed on to
    // a parent, would be pre-translated a second time.
    QKeyEvent override(QEvent::ShortcutOverride, ke->key(), ke->modifiers(), ke->text());
    // A Qt event starts out accepted. Clearing the flag makes isAccepted() mean that a widget
    // claimed the key.
    override.ignore();
    QCoreApplication::sendEvent(target, &override);
    CurrentKeyTarget() = kept;
    return !override.isAccepted() && frame->TranslateAccelerator(ke);
}

// F1 asks the window's top-level dialog for help.
bool SendCommandHelp(QWidget* target)
{
    CWnd* top = CWnd::FromHandlePermanent(target->window());
    if (!top)
        return false;
    // The answer is not looked at: with a permanent top-level object, F1 counts as consumed
    // whether or not help was shown.
    top->SendMessage(WM_COMMANDHELP, 0, 0);
    return true;
}

// Installed on the application, so it sees a key before the filter of the window's own hook does.
// Answering true keeps the key from the widget altogether.
class PreTranslateFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::ShortcutOverride) {
            // Qt sends this ahead of a key press. Forgetting the old event here matters because
            // events are told apart by address, and a new one may reuse the address of the last.
            CurrentKeyTarget().event = nullptr;
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || CWndHook::IsPassingThrough(event))
            return false;
        KeyTarget& target = CurrentKeyTarget();
        if (target.event == event && target.receiver && w->isAncestorOf(target.receiver))
            return false; // handed on to a parent: already pre-translated
        // Recorded before the handlers run, since both the check above and CWndHook::Key rely on
        // it when Qt passes the event to a parent.
        target.event = event;
        target.receiver = w;

        auto* ke = static_cast<QKeyEvent*>(event);
        MSG msg;
        msg.hwnd = w;
        msg.lParam = CWndHook::KeyData(ke, type == QEvent::KeyRelease);
        const QPoint cursor = QCursor::pos();
        msg.pt = POINT{cursor.x(), cursor.y()};
        const UINT vk = CWndHook::VirtualKey(ke);
        bool consumed = false;
        if (type == QEvent::KeyRelease) {
            msg.message = WM_KEYUP;
            msg.wParam = vk;
            consumed = vk && WalkPreTranslateTree(w, msg);
        } else {
            msg.message = WM_KEYDOWN;
            msg.wParam = vk;
            // A virtual key of 0 means the key has no mapping; it sends no WM_KEYDOWN but may
            // still send WM_CHAR below.
            consumed = vk && WalkPreTranslateTree(w, msg);
            const int ch = CWndHook::Character(ke);
            // The character is offered only when the key-down was not consumed. It is the
            // code-page byte here even for a window that takes Unicode characters.
            if (!consumed && ch >= 0) {
                msg.message = WM_CHAR;
                msg.wParam = WPARAM(ch);
                consumed = WalkPreTranslateTree(w, msg);
            }
            // Help and accelerators come after the walk, so a window can take the key for itself
            // first. A held F1 asks for help once; its repeats fall through to the accelerators.
            if (!consumed && vk == VK_F1 && !ke->isAutoRepeat())
                consumed = SendCommandHelp(w);
            if (!consumed)
                consumed = RouteToMainAccelerators(w, ke);
        }
        // Qt offers a key to the parent widget unless it was both handled and accepted, so the
        // flag has to go with the true answer.
        if (consumed)
            event->accept();
        return consumed;
    }
};

// The key flags of mouse and wheel messages.
UINT MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers mods)
{
    // The buttons are those held after the event: a left release with nothing else down carries no
    // MK_LBUTTON.
    UINT flags = 0;
    if (buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (mods & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (mods & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

} // namespace

void CWndHook::InstallPreTranslate()
{
    // Later calls do nothing once the filter exists. A call before the application object exists
    // installs nothing and leaves a later call to do it. The application owns the filter.
    static PreTranslateFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new PreTranslateFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

bool CWndHook::IsPassingThrough(const QEvent* event)
{
    const auto& v = PassingThrough();
    return std::find(v.begin(), v.end(), event) != v.end();
}

void CWndHook::BeginPassThrough(const QEvent* event) { PassingThrough().push_back(event); }

void CWndHook::EndPassThrough(const QEvent* event)
{
    auto& v = PassingThrough();
    // Searches from the back to remove the innermost entry: with a, b, a listed, ending a leaves
    // a, b. The step through std::next and base() turns the reverse iterator into a forward one to
    // the same element.
    auto it = std::find(v.rbegin(), v.rend(), event);
    if (it != v.rend())
        v.erase(std::next(it).base());
}

// Answers 0 for a key without a mapping; callers then send no WM_KEYDOWN or WM_KEYUP for it.
UINT CWndHook::VirtualKey(const QKeyEvent* event)
{
    const int key = event->key();
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Comma: return 0xBC;
    case Qt::Key_Plus:
        // Only the keypad's plus has a virtual key here; the main keyboard's plus arrives as
        // WM_CHAR alone.
        return (event->modifiers() & Qt::KeypadModifier) ? 0x6B : 0; // VK_ADD
    case Qt::Key_Minus:
        return (event->modifiers() & Qt::KeypadModifier) ? 0x6D : 0xBD; // VK_SUBTRACT
    case Qt::Key_Period: return 0xBE;
    default: break;
    }
    // Both ranges are consecutive: F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return VK_F1 + UINT(key - Qt::Key_F1);
    // Qt's codes for digits and letters equal the virtual keys, such as 0x41 for A, with or
    // without Shift.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z))
        return UINT(key);
    return 0;
}

int CWndHook::UnicodeCharacter(const QKeyEvent* event)
{
    // Character decides first whether there is a character at all, so control codes and -1 come
    // back unchanged.
    const int ch = Character(event);
    const QString text = event->text();
    if (ch < 0x20 || text.isEmpty())
        return ch; // control characters and keys without text
    // Joins a surrogate pair into one value, where the first UTF-16 unit would be only half a
    // character.
    const QList<uint> codes = text.toUcs4();
    return codes.isEmpty() ? ch : int(codes.front());
}

// Answers the code-page byte, or -1 when the key produces no character.
int CWndHook::Character(const QKeyEvent* event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    // Ctrl with a letter gives its control code, so Ctrl+C is 3; Ctrl with another key gives none.
    // Ctrl together with Alt is let through to the text below, because AltGr characters can arrive
    // that way.
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier))
        return key >= Qt::Key_A && key <= Qt::Key_Z ? key - Qt::Key_A + 1 : -1;
    switch (key) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return -1;
    default: break;
    }
    const QString text = event->text();
    if (text.isEmpty() || text.at(0).unicode() < 0x20 || text.at(0).unicode() == 0x7F)
        return -1;
    const CString ch = CString::FromQString(text.left(1));
    // The cast keeps bytes above 0x7F positive: 0xE9 is 233, while as a signed char it would be
    // -23 and pass for no character.
    return ch.IsEmpty() ? -1 : int(static_cast<unsigned char>(ch[0]));
}

// The low word is the repeat count, at least 1, and the high word the flags. A repeat with Alt
// held has 0x4000 and 0x2000 set, giving 0x60000001 when the count is 1 and no scan code is known.
LPARAM CWndHook::KeyData(const QKeyEvent* event, bool up)
{
    WORD flags = 0;
    if (up)
        flags |= 0xC000;
    else if (event->isAutoRepeat())
        flags |= 0x4000;
    if (event->modifiers() & Qt::AltModifier)
        flags |= 0x2000; // KF_ALTDOWN: the context code
    // The PC scan code: X servers number keys from it plus 8; other
    // platforms give none.
    const quint32 native = event->nativeScanCode();
    // Accepts 9 to 135, which become 1 to 127 and so stay clear of the flag bits. Native code 38
    // becomes 30.
    if (QGuiApplication::platformName() == QLatin1String("xcb") && native > 8 && native < 8 + 0x80)
        flags |= WORD(native - 8);
    return LPARAM(MAKELONG(WORD(std::max(1, event->count())), flags));
}

void CWndHook::DropQueuedChars()
{
    m_dropChars = true;
    // The flag stays up until the event loop reaches this queued call. With the hook as context,
    // the call is dropped if the hook is deleted first.
    QMetaObject::invokeMethod(this, [this] { m_dropChars = false; }, Qt::QueuedConnection);
}

// True ends Qt's delivery, so the widget sees the event only if the message's default processing
// passes it on. False lets the widget handle it as usual.
bool CWndHook::eventFilter(QObject* watched, QEvent* event)
{
    // Without the pass-through check, an event handed to the widget would come back here as a new
    // message.
    if (!m_wnd || watched != m_wnd->m_hWnd || IsPassingThrough(event))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        return Mouse(event);
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        return Key(event);
    case QEvent::Wheel:
        return Wheel(event);
    case QEvent::FocusIn:
        m_wnd->DispatchEvent(WM_SETFOCUS, 0, 0, event);
        return true;
    case QEvent::FocusOut:
        m_wnd->DispatchEvent(WM_KILLFOCUS, WPARAM(QApplication::focusWidget()), 0, event);
        return true;
    case QEvent::EnabledChange:
        m_wnd->DispatchEvent(WM_ENABLE, m_wnd->m_hWnd->isEnabled(), 0, event);
        return true;
    case QEvent::Resize: {
        // Width goes in the low word and height in the high word: 640 by 480 gives 0x01E00280.
        const QSize s = m_wnd->m_hWnd->size();
        m_wnd->DispatchEvent(WM_SIZE, 0, MAKELPARAM(s.width(), s.height()), event);
        return true;
    }
    case QEvent::Leave:
        m_wnd->DispatchEvent(WM_MOUSELEAVE, 0, 0, event);
        return false;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        // Qt tells child widgets about activation too; only the top-level window gets the message.
        if (m_wnd->m_hWnd->isWindow())
            m_wnd->DispatchEvent(WM_ACTIVATE, event->type() == QEvent::WindowActivate ? WA_ACTIVE : WA_INACTIVE, 0,
                                 event);
        return false;
    case QEvent::Show:
    case QEvent::WindowStateChange:
        m_wnd->ApplyMinMaxInfo();
        return false;
    case QEvent::ContextMenu:
        // The mouse's context menu comes from the right button's release
        // reaching the default processing (WM_CONTEXTMENU), as on Windows.
        if (static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Mouse)
            return true;
        // A menu asked for without the mouse has no click position; -1, -1 says so, as on Windows.
        m_wnd->DispatchEvent(WM_CONTEXTMENU, WPARAM(m_wnd->m_hWnd), MAKELPARAM(-1, -1), event);
        return true;
    default:
        return false;
    }
}

bool CWndHook::Mouse(QEvent* event)
{
    auto* me = static_cast<QMouseEvent*>(event);
    const bool left = me->button() == Qt::LeftButton;
    const bool right = me->button() == Qt::RightButton;
    const bool middle = me->button() == Qt::MiddleButton;
    // Registered classes get double-clicks only with that class style.
    const bool dblClks = !qobject_cast<CWndWidget*>(m_wnd->m_hWnd) ||
                         (GetClassStyle(WndProps::ClassName(m_wnd->m_hWnd)) & CS_DBLCLKS);
    // Stays 0 for buttons that have no message, and for a middle double-click; these are left to
    // the widget.
    UINT message = 0;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        message = left ? WM_LBUTTONDOWN : right ? WM_RBUTTONDOWN : middle ? WM_MBUTTONDOWN : 0;
        break;
    case QEvent::MouseButtonRelease:
        message = left ? WM_LBUTTONUP : right ? WM_RBUTTONUP : middle ? WM_MBUTTONUP : 0;
        break;
    case QEvent::MouseButtonDblClick:
        // Without the class style a double-click reads as press, release, press, release.
        if (left)
            message = dblClks ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN;
        else if (right)
            message = dblClks ? WM_RBUTTONDBLCLK : WM_RBUTTONDOWN;
        break;
    default:
        message = WM_MOUSEMOVE;
        break;
    }
    if (!message)
        return false;
    // Widget coordinates, which can be negative while the mouse is captured. Each is cut to 16
    // bits, so -5 travels as 0xFFFB and must be read back as signed.
    const QPoint p = me->position().toPoint();
    m_wnd->DispatchEvent(message, MouseFlags(me->buttons(), me->modifiers()), MAKELPARAM(p.x(), p.y()), event);
    // Set after the dispatch, since the widget may have ignored the event during it and Qt would
    // then offer it to the parent.
    event->accept();
    return true;
}

bool CWndHook::Key(QEvent* event)
{
    // Qt still delivers the event to this parent widget, but no message is made of it.
    if (IsPropagated(event, m_wnd->m_hWnd))
        return false;
    auto* ke = static_cast<QKeyEvent*>(event);
    const UINT vk = VirtualKey(ke);
    if (event->type() == QEvent::KeyRelease) {
        if (!vk)
            return false;
        m_wnd->DispatchEvent(WM_KEYUP, vk, KeyData(ke, true), event);
        event->accept();
        return true;
    }
    const int ch = m_wnd->m_bUnicodeChars ? UnicodeCharacter(ke) : Character(ke);
    if (!vk && ch < 0)
        return false;
    // Tested before WM_KEYDOWN, so a dropped character loses its key-down as well. Keys without a
    // character, such as the arrows, still work.
    if (m_dropChars && ch >= 0) {
        event->accept();
        return true;
    }
    const LPARAM data = KeyData(ke, false);
    // One Qt event carries both messages: it goes to the widget with the
    // character when there is one, else with the key.
    QPointer<QObject> self(this);
    // For the A key the key-down gets null and WM_CHAR gets the event; for an arrow the key-down
    // gets the event. Passing it both times could make the widget process one key twice.
    if (vk)
        m_wnd->DispatchEvent(WM_KEYDOWN, vk, data, ch < 0 ? event : nullptr);
    // The key-down handler may have destroyed or detached the window. The guarded pointer must be
    // tested first, because m_wnd is a member of a hook that may be gone.
    if (self && m_wnd && ch >= 0)
        m_wnd->DispatchEvent(WM_CHAR, WPARAM(ch), data, event);
    event->accept();
    return true;
}

bool CWndHook::Wheel(QEvent* event)
{
    auto* we = static_cast<QWheelEvent*>(event);
    const int delta = we->angleDelta().y();
    // A purely horizontal turn has no message and is left to the widget.
    if (delta == 0)
        return false;
    const UINT flags = MouseFlags(we->buttons(), we->modifiers());
    // Screen coordinates, unlike the other mouse messages, as WM_MOUSEWHEEL has them on Windows.
    const QPoint p = we->globalPosition().toPoint();
    // The signed delta sits in the high word: one notch back, -120, becomes 0xFF88.
    m_wnd->DispatchEvent(WM_MOUSEWHEEL, MAKEWPARAM(WORD(flags), WORD(short(delta))), MAKELPARAM(p.x(), p.y()),
                         event);
    event->accept();
    return true;
}

void CWndHook::StartTimer(UINT_PTR id, UINT ms)
{
    // Starting a timer that runs replaces its old schedule. The two maps must keep the same ids,
    // as TimerPeriod reads only the periods.
    m_timers[id].start(int(ms), this);
    m_periods[id] = ms;
}

bool CWndHook::StopTimer(UINT_PTR id)
{
    auto it = m_timers.find(id);
    if (it == m_timers.end())
        return false;
    m_timers.erase(it); // QBasicTimer stops when destroyed
    m_periods.erase(id);
    return true;
}

UINT CWndHook::TimerPeriod(UINT_PTR id) const
{
    auto it = m_periods.find(id);
    return it == m_periods.end() ? 0 : it->second;
}

void CWndHook::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, timer] : m_timers) {
        // Qt numbers its timers itself, so its id is matched against the entries to find the
        // window's own timer id.
        if (timer.timerId() == event->timerId()) {
            if (m_wnd)
                m_wnd->DispatchEvent(WM_TIMER, WPARAM(id), 0, nullptr);
            // Leaves the loop at once: the handler may have started or killed timers, which
            // changes the map being walked, or destroyed the window.
            return;
        }
    }
    QObject::timerEvent(event);
}
