// CWnd: message dispatch, default processing and the default handlers.
#include "platform/win/CWnd.h"

#include "platform/win/CWndHook.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>

namespace {

// The widget that shows its own context menu for a window, if any.
QWidget* NativeMenuWidget(QWidget* w)
{
    // Only an editable combo box has a line edit. A drop-down list gives null, so its context menu
    // message goes on to the parent.
    if (auto* combo = qobject_cast<QComboBox*>(w))
        return combo->lineEdit();
    if (qobject_cast<QLineEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
        qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QAbstractSpinBox*>(w))
        return w;
    return nullptr;
}

} // namespace

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // When another CWnd is permanently attached to the widget, that object gets the message, so
    // its message map runs even if the caller holds a different wrapper. There is no Qt event
    // behind a sent message, so default processing has nothing to pass to the widget.
    if (!m_hWnd)
        return 0;
    CWnd* target = FromHandlePermanent(m_hWnd);
    return (target ? target : this)->DispatchEvent(message, wParam, lParam, nullptr);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (!m_hWnd)
        return FALSE;
    // The widget is the context of the queued call and is also watched by the QPointer, so a
    // message still waiting when the widget is destroyed is dropped. The window object is looked
    // up on delivery, not now. Whatever wParam or lParam point to must live until then.
    QPointer<QWidget> w = m_hWnd;
    QMetaObject::invokeMethod(
        m_hWnd,
        [w, message, wParam, lParam] {
            if (CWnd* wnd = FromHandle(w.data()))
                wnd->SendMessage(message, wParam, lParam);
        },
        Qt::QueuedConnection);
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

void CWnd::DiscardQueuedChars()
{
    if (m_hook)
        m_hook->DropQueuedChars();
}

LRESULT CWnd::DispatchEvent(UINT message, WPARAM wParam, LPARAM lParam, QEvent* event)
{
    // Each dispatch pushes its own frame, so a handler that sends further messages finds its own
    // message on top again when they return. Default() and GetCurrentMessage() read that top
    // frame.
    Frame frame{};
    frame.msg.hwnd = m_hWnd;
    frame.msg.message = message;
    frame.msg.wParam = wParam;
    frame.msg.lParam = lParam;
    frame.event = event;
    frame.defaultDone = false;
    m_frames.push_back(frame);
    const LRESULT result = WindowProc(message, wParam, lParam);
    m_frames.pop_back();
    // A deletion asked for inside a handler waits until the outermost dispatch has ended: with
    // WM_COMMAND sent from within WM_LBUTTONUP, the inner return still leaves one frame. The
    // object may be gone after DeleteWhenIdle, so only the local result is used below.
    if (m_bDeletePending && m_frames.empty()) {
        m_bDeletePending = false;
        DeleteWhenIdle(); // now, unless a child window's handler still runs
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // The result of OnWndMsg counts only when it returns TRUE; otherwise the default processing
    // supplies it.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        // An unhandled command returns FALSE and so ends in DefWindowProc like other messages
        // without a handler.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 0;
        return TRUE;
    }
    if (message == WM_NOTIFY)
        return OnNotify(wParam, lParam, pResult);
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(message, 0, 0);
    if (!entry)
        return FALSE;
    *pResult = entry->pfn(this, 0, wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command or control id, the high word the notification code: 0x000103E9
    // gives id 1001 and code 1.
    const UINT nID = LOWORD(DWORD(wParam));
    const int nCode = HIWORD(DWORD(wParam));
    // A non-zero lParam marks a command from a control. While the lockout count is above zero
    // these are swallowed as handled; menu commands, with lParam 0, still get through.
    if (lParam != 0 && m_nNotifyLockout > 0)
        return TRUE;
    return OnCmdMsg(nID, nCode, lParam);
}

BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // The control that sent it may handle it itself (ON_NOTIFY_REFLECT).
    if (CWnd* child = FromHandlePermanent(header->hwndFrom);
        child && child->OnChildNotify(WM_NOTIFY, wParam, lParam, pResult))
        return TRUE;
    // Reached only when the control did not take the notification itself. The entry must match
    // both the code and the control's id.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_NOTIFY, header->code, UINT(header->idFrom));
    if (!entry)
        return FALSE;
    *pResult = entry->pfn(this, UINT(header->idFrom), wParam, lParam);
    return TRUE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message != WM_NOTIFY)
        return FALSE;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // Adding WM_REFLECT_BASE keeps reflected entries apart from the notifications this window gets
    // from its own children. The id is 0 in the search, as the map belongs to the control itself.
    const AFX_MSGMAP_ENTRY* entry = FindMessageEntry(WM_REFLECT_BASE + WM_NOTIFY, header->code, 0);
    if (!entry)
        return FALSE;
    const LRESULT result = entry->pfn(this, UINT(header->idFrom), wParam, lParam);
    if (pResult)
        *pResult = result;
    return TRUE;
}

LRESULT CWnd::Default()
{
    if (m_frames.empty())
        return 0;
    // The message is taken as it was dispatched, so values a handler changed in its own parameters
    // have no effect here. Outside a dispatch there is no message and the result is 0.
    const MSG msg = m_frames.back().msg;
    return DefWindowProc(msg.message, msg.wParam, msg.lParam);
}

const MSG* CWnd::GetCurrentMessage() const { return m_frames.empty() ? nullptr : &m_frames.back().msg; }

LRESULT CWnd::PassToWidget(Frame& frame)
{
    // Marked before the event is sent, so that a second Default() in the same handler does not
    // deliver it twice. The frame is not touched after sendEvent, during which nested messages may
    // push and pop frames.
    frame.defaultDone = true;
    QEvent* event = frame.event;
    if (!event || !m_hWnd)
        return 0;
    // The mark makes the event filters let the event through; without it the hook would turn it
    // into a window message again.
    CWndHook::BeginPassThrough(event);
    QCoreApplication::sendEvent(m_hWnd, event);
    CWndHook::EndPassThrough(event);
    return 0;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    bool passed = false;
    if (!m_frames.empty()) {
        Frame& frame = m_frames.back();
        // The widget gets the event only for the message it came with. A handler of WM_LBUTTONDOWN
        // that calls DefWindowProc with another message does not use up the event.
        if (frame.event && !frame.defaultDone && frame.msg.message == message) {
            passed = true;
            PassToWidget(frame);
        }
    }
    if (!m_hWnd)
        return 0;
    switch (message) {
    case WM_RBUTTONUP: {
        // The click is in client coordinates, but WM_CONTEXTMENU carries screen coordinates,
        // packed as two 16-bit halves. This follows even when the widget has just had the mouse
        // event.
        POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(&p);
        SendMessage(WM_CONTEXTMENU, WPARAM(m_hWnd), MAKELPARAM(p.x, p.y));
        break;
    }
    case WM_CONTEXTMENU:
        // The widget has already received the original context menu event; going on would offer a
        // second menu.
        if (passed)
            break;
        if (QWidget* menuWidget = NativeMenuWidget(m_hWnd)) {
            const QPoint global(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            // Edit fields bring their own menu, so they get a Qt event made from the message. It
            // is marked as passing through too, or the filters could catch it.
            QContextMenuEvent event(QContextMenuEvent::Mouse, menuWidget->mapFromGlobal(global), global);
            CWndHook::BeginPassThrough(&event);
            QCoreApplication::sendEvent(menuWidget, &event);
            CWndHook::EndPassThrough(&event);
        } else if (CWnd* parent = GetParent()) {
            // wParam still names the window that was clicked. A parent without a handler comes
            // here in turn, so the message climbs until a window handles it or has no parent.
            parent->SendMessage(WM_CONTEXTMENU, wParam, lParam);
        }
        break;
    default:
        break;
    }
    return 0;
}

// The default handlers ignore their parameters: Default() takes the message from the current frame
// and gives the widget its event, if one is behind it.
void CWnd::OnPaint() { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }

void CWnd::ApplyMinMaxInfo()
{
    // A window without a handler for the message keeps the size limits it has.
    if (!m_hWnd || !HandlesMessage(WM_GETMINMAXINFO))
        return;
    const QScreen* screen = m_hWnd->screen() ? m_hWnd->screen() : QGuiApplication::primaryScreen();
    const QSize area = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    MINMAXINFO info{};
    // The screen's free area is offered to the handler as a starting value; only the two track
    // sizes are read back.
    info.ptMaxSize = POINT{area.width(), area.height()};
    SendMessage(WM_GETMINMAXINFO, 0, LPARAM(&info));
    // A maximum the window does not set any more is lifted (a window that
    // left full screen grows again).
    const auto bound = [](LONG v, int none) { return v > 0 ? int(std::min<LONG>(v, QWIDGETSIZE_MAX)) : none; };
    // A handler that sets no minimum leaves the widget's present one alone. If it sets only a
    // width of 400, the height falls to 0, that is, no minimum.
    if (info.ptMinTrackSize.x > 0 || info.ptMinTrackSize.y > 0)
        m_hWnd->setMinimumSize(bound(info.ptMinTrackSize.x, 0), bound(info.ptMinTrackSize.y, 0));
    m_hWnd->setMaximumSize(bound(info.ptMaxTrackSize.x, QWIDGETSIZE_MAX), bound(info.ptMaxTrackSize.y, QWIDGETSIZE_MAX));
}
void CWnd::OnClose() { Default(); }
void CWnd::OnDestroy() { Default(); }
