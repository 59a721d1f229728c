/*
 * Lets window objects in the Win32 manner stand on Qt widgets, with the widget pointer as the
 * window handle. A permanent map ties a widget to the one object attached to it, and FromHandle
 * makes and keeps a temporary wrapper for a widget without one. Attach puts a hook on the widget
 * to receive its events; Detach or WidgetDestroyed undoes this, depending on whether the object
 * lets go or the widget dies first. Control id, class name and style are properties of the widget
 * itself, so wrappers and attached objects read the same values.
 */
#include "platform/win/CWnd.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontFace.h"

#include "platform/win/CButton.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CListBox.h"
#include "platform/win/CEdit.h"
#include "platform/win/CSliderCtrl.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/CStatic.h"
#include "platform/win/CWinApp.h"
#include "platform/win/CWndHook.h"
#include "platform/win/CWndWidget.h"

#include <QAbstractButton>
#include <QFont>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

// Refers to attached objects without owning them. Attach adds the entry and Detach or
// WidgetDestroyed removes it.
std::unordered_map<QWidget*, CWnd*>& PermanentMap()
{
    static std::unordered_map<QWidget*, CWnd*> map;
    return map;
}

// A temporary wrapper with the window class it was made for.
struct TemporaryWnd {
    CString windowClass;
    std::unique_ptr<CWnd> wnd;
};

// Owns the wrappers made by FromHandle. One lasts until its widget is destroyed or a widget of
// another class turns up at the same address.
std::unordered_map<QWidget*, TemporaryWnd>& TemporaryMap()
{
    static std::unordered_map<QWidget*, TemporaryWnd> map;
    return map;
}

// A QPointer becomes null when its widget is destroyed, so a dead window is not reported as the
// capture.
QPointer<QWidget>& CaptureWidget()
{
    static QPointer<QWidget> capture;
    return capture;
}

// A temporary object of the class that matches the window class, so that
// casts of GetDlgItem's answer to CEdit*, CButton*, ... are sound.
std::unique_ptr<CWnd> NewTemporary(const QWidget* w)
{
    const CString cls = WndProps::ClassName(w);
    if (cls == WC_EDIT)
        return std::make_unique<CEdit>();
    if (cls == WC_BUTTON)
        return std::make_unique<CButton>();
    if (cls == WC_STATIC)
        return std::make_unique<CStatic>();
    if (cls == WC_COMBOBOX)
        return std::make_unique<CComboBox>();
    if (cls == WC_LISTBOX)
        return std::make_unique<CListBox>();
    if (cls == WC_UPDOWN)
        return std::make_unique<CSpinButtonCtrl>();
    if (cls == WC_TRACKBAR)
        return std::make_unique<CSliderCtrl>();
    return std::make_unique<CWnd>();
}

// Layout containers are neither top-level nor marked, so GetParent climbs past them.
bool IsParentWindow(const QWidget* w) { return w->isWindow() || WndProps::IsWindow(w); }

POINT ToPOINT(QPoint p) { return POINT{p.x(), p.y()}; }

template <class Map>
void MapCorners(LPRECT r, Map map)
{
    POINT tl{r->left, r->top};
    POINT br{r->right, r->bottom};
    map(&tl);
    map(&br);
    *r = RECT{tl.x, tl.y, br.x, br.y};
}

} // namespace

// --- Window properties ------------------------------------------------------

void GiveKeyboardBack(QWidget* w)
{
    // Top-level, hidden and focus-refusing widgets are left alone.
    if (!w || w->isWindow() || !w->isVisible() || w->focusPolicy() == Qt::NoFocus)
        return;
    QWidget* top = w->window();
    // The window is activated first, because keyboard focus takes effect only in the active
    // window.
    top->activateWindow();
    QApplication::setActiveWindow(top);
    w->setFocus(Qt::OtherFocusReason);
}

namespace WndProps {

void SetControl(QWidget* w, int id, const char* className, DWORD style)
{
    // The counter only rises, so of two controls the one set up later has the higher order.
    // Calling this again for a widget moves it to the end.
    static unsigned long long counter = 0;
    w->setProperty("pavo.id", id);
    w->setProperty("pavo.class", QByteArray(className));
    w->setProperty("pavo.style", uint(style));
    w->setProperty("pavo.order", ++counter);
}

void MarkWindow(QWidget* w) { w->setProperty("pavo.window", true); }
// A property that was not set reads as false, 0 or empty text, so these readers also work on plain
// Qt widgets.
bool IsWindow(const QWidget* w) { return w->property("pavo.window").toBool(); }
int Id(const QWidget* w) { return w->property("pavo.id").toInt(); }
DWORD Style(const QWidget* w) { return DWORD(w->property("pavo.style").toUInt()); }
void SetStyle(QWidget* w, DWORD style) { w->setProperty("pavo.style", uint(style)); }
CString ClassName(const QWidget* w) { return CString(w->property("pavo.class").toByteArray().constData()); }
unsigned long long Order(const QWidget* w) { return w->property("pavo.order").toULongLong(); }

void NotifyParent(QWidget* control, UINT code)
{
    CWnd* wnd = CWnd::FromHandle(control);
    CWnd* parent = wnd ? wnd->GetParent() : nullptr;
    // A parent that holds its lockout above zero gets no notices.
    if (!parent || parent->m_nNotifyLockout > 0)
        return;
    // The Win32 layout: id in the low word, code in the high word. Id 1001 (0x3E9) with code 0x300
    // gives 0x030003E9. The id is cut to 16 bits.
    parent->SendMessage(WM_COMMAND, MAKEWPARAM(WORD(Id(control)), WORD(code)), LPARAM(control));
}

} // namespace WndProps

// --- Objects and windows ----------------------------------------------------

CWnd::CWnd() = default;

CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    QWidget* w = m_hWnd;
    // Detach clears the ownership flag, so it is read beforehand. Deleting the widget comes last,
    // when its destroyed signal no longer leads back to this object.
    const bool owns = m_bOwnsWindow;
    Detach();
    if (owns)
        delete w;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    auto it = PermanentMap().find(hWnd);
    return it == PermanentMap().end() ? nullptr : it->second;
}

CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (!hWnd)
        return nullptr;
    // An attached object takes precedence over a wrapper made before it was attached.
    if (CWnd* permanent = FromHandlePermanent(hWnd))
        return permanent;
    auto& temps = TemporaryMap();
    auto it = temps.find(hWnd);
    // A wrapper made for a widget that has since gone (one looked up while it
    // was being destroyed outlives it) must not serve a new widget of another
    // class at the same address.
    const CString windowClass = WndProps::ClassName(hWnd);
    if (it != temps.end()) {
        if (it->second.windowClass == windowClass)
            return it->second.wnd.get();
        it->second.wnd->m_hWnd = nullptr; // the new widget is not the old wrapper's to detach
        temps.erase(it);
    }
    std::unique_ptr<CWnd> temp = NewTemporary(hWnd);
    temp->m_hWnd = hWnd;
    // Taken before the move leaves temp empty.
    CWnd* result = temp.get();
    temps.emplace(hWnd, TemporaryWnd{windowClass, std::move(temp)});
    // The wrapper dies with its widget, so callers must not keep the pointer longer than that.
    QObject::connect(hWnd, &QObject::destroyed, [hWnd] { TemporaryMap().erase(hWnd); });
    return result;
}

BOOL CWnd::Attach(HWND hWnd)
{
    // One widget per object and one attached object per widget. A refusal leaves both unchanged.
    if (!hWnd || m_hWnd || FromHandlePermanent(hWnd))
        return FALSE;
    m_hWnd = hWnd;
    PermanentMap()[hWnd] = this;
    m_hook = std::make_unique<CWndHook>(this);
    hWnd->installEventFilter(m_hook.get());
    // Without tracking, Qt reports mouse moves only while a button is held.
    hWnd->setMouseTracking(true);
    // Mouse messages go to the window under the mouse only, never on to its parents.
    hWnd->setAttribute(Qt::WA_NoMousePropagation);
    // The hook is the context of this connection, so once Detach has cut it the lambda can no
    // longer run on this object.
    QObject::connect(hWnd, &QObject::destroyed, m_hook.get(), [this] { WidgetDestroyed(); });
    CWndHook::InstallPreTranslate();
    return TRUE;
}

HWND CWnd::Detach()
{
    HWND w = m_hWnd;
    if (!w)
        return nullptr;
    if (m_hook) {
        // Detaching may happen inside one of the hook's own events.
        w->removeEventFilter(m_hook.get());
        QObject::disconnect(w, nullptr, m_hook.get(), nullptr);
        m_hook->Release();
        m_hook.release()->deleteLater();
    }
    auto it = PermanentMap().find(w);
    // A temporary wrapper also comes through here when it dies, and must not remove the entry of
    // an object attached to the same widget.
    if (it != PermanentMap().end() && it->second == this)
        PermanentMap().erase(it);
    // Otherwise the widget would go on grabbing the mouse with no object behind it.
    if (CaptureWidget() == w)
        ReleaseCapture();
    m_hWnd = nullptr;
    m_bOwnsWindow = false;
    return w;
}

void CWnd::WidgetDestroyed()
{
    // The window went away under the object (its dialog closed).
    auto it = PermanentMap().find(m_hWnd);
    if (it != PermanentMap().end() && it->second == this)
        PermanentMap().erase(it);
    // Unlike Detach, this makes no call on the widget: the signal comes from QObject's destructor,
    // when the QWidget part is already gone.
    if (m_hook) {
        m_hook->Release();
        m_hook.release()->deleteLater();
    }
    // With the handle cleared, the destructor does not delete the widget a second time.
    m_hWnd = nullptr;
    m_bOwnsWindow = false;
}

BOOL CWnd::SubclassWindow(HWND hWnd)
{
    if (!Attach(hWnd))
        return FALSE;
    // Called after attaching, so an override can already use m_hWnd.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    CWnd* item = pParent ? pParent->GetDlgItem(int(nID)) : nullptr;
    if (!item)
        return FALSE;
    HWND w = item->m_hWnd;
    // An object with its own WM_PAINT handler needs a widget that leaves the painting to it. An
    // ordinary Qt control is therefore exchanged first, and the object is attached to the
    // replacement.
    if (HandlesMessage(WM_PAINT) && !qobject_cast<CWndWidget*>(w))
        w = CWndWidget::ReplaceControl(w);
    return SubclassWindow(w);
}

namespace {
std::map<std::string, UINT>& ClassStyles()
{
    static std::map<std::string, UINT> styles;
    return styles;
}
} // namespace

// A null name shares the entry of the empty name.
void SetClassStyle(const char* className, UINT style) { ClassStyles()[className ? className : ""] = style; }

UINT GetClassStyle(const char* className)
{
    // Uses find and not the index operator, so asking for an unknown class adds no entry and
    // answers 0.
    const auto it = ClassStyles().find(className ? className : "");
    return it == ClassStyles().end() ? 0 : it->second;
}

BOOL CWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                  CWnd* pParentWnd, UINT nID)
{
    if (m_hWnd)
        return FALSE;
    QWidget* parent = pParentWnd ? pParentWnd->m_hWnd : nullptr;
    auto* w = new CWndWidget(parent);
    WndProps::SetControl(w, int(nID), lpszClassName ? lpszClassName : "", dwStyle);
    WndProps::MarkWindow(w);
    // Right and bottom are exclusive: {10, 20, 110, 50} gives 100 by 30 at (10, 20).
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    if (lpszWindowName)
        w->setWindowTitle(CString(lpszWindowName).ToQString());
    w->setEnabled(!(dwStyle & WS_DISABLED));
    // The object does not own the widget before it is attached, so a refusal deletes it here.
    if (!SubclassWindow(w)) {
        delete w;
        return FALSE;
    }
    m_bOwnsWindow = true;
    // Sent before the window is shown, so a handler can set up its contents first.
    SendMessage(WM_CREATE);
    if (dwStyle & WS_VISIBLE)
        w->show();
    return TRUE;
}

// Takes charge of w whatever happens: it is deleted when the object already has a window or cannot
// be attached, and goes through DestroyWindow when the WM_CREATE handler answers -1. It attaches
// directly, so PreSubclassWindow is not called.
BOOL CWnd::CreateControl(QWidget* w, const char* className, DWORD dwStyle, const RECT& rect, UINT nID)
{
    w->setGeometry(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    WndProps::SetControl(w, int(nID), className, dwStyle | WS_CHILD);
    w->setEnabled(!(dwStyle & WS_DISABLED));
    if (m_hWnd || !Attach(w)) {
        delete w;
        return FALSE;
    }
    m_bOwnsWindow = true;
    if (SendMessage(WM_CREATE) == -1) {
        DestroyWindow();
        return FALSE;
    }
    w->setVisible(dwStyle & WS_VISIBLE);
    return TRUE;
}

void CWnd::DeleteWhenIdle()
{
    // The window or one of its child windows is inside one of its handlers: a
    // dialog's "Valider" may come from Return typed in one of its edits.
    const auto inHandler = [this] {
        // m_frames holds something for as long as the object is inside a handler.
        if (!m_frames.empty())
            return true;
        if (!m_hWnd)
            return false;
        for (QWidget* child : m_hWnd->findChildren<QWidget*>()) {
            // Looks only at attached objects, so the search makes no temporary wrappers.
            const CWnd* childWnd = FromHandlePermanent(child);
            if (childWnd && !childWnd->m_frames.empty())
                return true;
        }
        return false;
    };
    if (!inHandler()) {
        // No member may be touched after this, hence the immediate return.
        delete this;
        return;
    }
    m_bDeletePending = true;
    // The window's own handler deletes it on its way out; a child's handler
    // does not know of it, so the event loop looks again once it is back.
    if (m_hWnd) {
        // The object may be gone when the timer fires. The widget pointer and the map are
        // therefore checked before any member is read, and a mismatch makes the lambda do nothing.
        QPointer<QWidget> w = m_hWnd;
        QTimer::singleShot(0, m_hWnd, [this, w] {
            if (w && FromHandlePermanent(w) == this && m_bDeletePending && m_frames.empty()) {
                // Cleared for a fresh look: if a child is still inside a handler, the call below
                // sets it again and starts another timer.
                m_bDeletePending = false;
                DeleteWhenIdle();
            }
        });
    }
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    // Sent while still attached, so the handler can reach the window and its children.
    SendMessage(WM_DESTROY);
    QWidget* w = Detach();
    // Hidden at once, as a deferred deletion would leave it on the screen until the event loop
    // runs.
    w->hide();
    // A window may destroy itself from one of its own handlers.
    if (m_frames.empty())
        delete w;
    else
        w->deleteLater();
    return TRUE;
}

// --- Identity and family ----------------------------------------------------

int CWnd::GetDlgCtrlID() const { return m_hWnd ? WndProps::Id(m_hWnd) : 0; }

int CWnd::SetDlgCtrlID(int nID)
{
    // Changes the id property alone; class, style and creation order stay as SetControl left them.
    const int old = GetDlgCtrlID();
    if (m_hWnd)
        m_hWnd->setProperty("pavo.id", nID);
    return old;
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    if (!m_hWnd)
        return nullptr;
    // Searches level by level, so of two controls with the same id the one nearer this window is
    // found. The outer loop goes by index because push_back may move the vector's storage.
    std::vector<QWidget*> queue{m_hWnd};
    for (size_t i = 0; i < queue.size(); ++i) {
        for (QObject* o : queue[i]->children()) {
            auto* w = qobject_cast<QWidget*>(o);
            if (!w || w->isWindow())
                continue;
            // The class property is tested too, because Id answers 0 for a widget that was never
            // set up as a control.
            if (!w->property("pavo.class").isNull() && WndProps::Id(w) == nID)
                return FromHandle(w);
            // Plain containers are searched through. A marked window can itself be the answer, but
            // its children belong to its own GetDlgItem.
            if (!WndProps::IsWindow(w))
                queue.push_back(w);
        }
    }
    return nullptr;
}

CWnd* CWnd::GetParent() const
{
    if (!m_hWnd)
        return nullptr;
    for (QWidget* p = m_hWnd->parentWidget(); p; p = p->parentWidget())
        if (IsParentWindow(p))
            return FromHandle(p);
    return nullptr;
}

CWnd* CWnd::GetTopLevelParent() const
{
    return m_hWnd ? FromHandle(m_hWnd->window()) : nullptr;
}

DWORD CWnd::GetStyle() const
{
    if (!m_hWnd)
        return 0;
    // The stored style dates from creation, while Qt knows the present state, so these two bits
    // are worked out afresh.
    DWORD style = WndProps::Style(m_hWnd) & ~(WS_VISIBLE | WS_DISABLED);
    // isHidden tells of the window's own flag: a child that was not hidden itself keeps WS_VISIBLE
    // under a hidden parent.
    if (!m_hWnd->isHidden())
        style |= WS_VISIBLE;
    if (!m_hWnd->isEnabled())
        style |= WS_DISABLED;
    return style;
}

CString CWnd::GetWindowClassName() const { return m_hWnd ? WndProps::ClassName(m_hWnd) : CString(); }

int GetClassName(HWND hWnd, LPTSTR lpClassName, int nMaxCount)
{
    if (!hWnd || !lpClassName || nMaxCount <= 0)
        return 0;
    const CString name = WndProps::ClassName(hWnd);
    // One place is kept for the terminator: "Button" with nMaxCount 5 gives "Butt" and the answer
    // 4.
    const int n = std::min(name.GetLength(), nMaxCount - 1);
    std::memcpy(lpClassName, name.GetString(), size_t(n));
    lpClassName[n] = '\0';
    return n;
}

// --- Text -------------------------------------------------------------------

namespace {
constexpr const char* kFontProperty = "pavoFont";
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    if (!m_hWnd)
        return;
    const std::shared_ptr<RealizedFont> realized =
        pFont ? CFont::Realize(static_cast<HFONT>(pFont->GetSafeHandle())) : nullptr;
    // No font, or one that cannot be realized, takes the widget back to the default font, and
    // GetFont then answers null.
    if (!realized) {
        m_hWnd->setProperty(kFontProperty, QVariant());
        m_hWnd->setFont(QFont());
    } else {
        const LOGFONT& lf = realized->LogFont();
        QFont font(realized->Face().Family());
        // Rounds to the nearest pixel, so 12.6 gives 13. The floor of 1 is there because Qt
        // refuses a pixel size of 0.
        font.setPixelSize(std::max(1, int(realized->Em() + 0.5)));
        // Weight 0 in a LOGFONT means no preference and becomes normal; the clamp keeps to the
        // range Qt accepts.
        font.setWeight(QFont::Weight(std::clamp(int(lf.lfWeight ? lf.lfWeight : FW_NORMAL), 1, 1000)));
        font.setItalic(lf.lfItalic != 0);
        font.setUnderline(lf.lfUnderline != 0);
        font.setStrikeOut(lf.lfStrikeOut != 0);
        // Only the handle's value is stored, for GetFont to turn back into a CFont. This does not
        // keep the font alive; its owner must.
        m_hWnd->setProperty(kFontProperty, QVariant::fromValue(reinterpret_cast<quintptr>(pFont->GetSafeHandle())));
        m_hWnd->setFont(font);
    }
    if (bRedraw)
        m_hWnd->update();
}

CFont* CWnd::GetFont() const
{
    if (!m_hWnd)
        return nullptr;
    const QVariant handle = m_hWnd->property(kFontProperty);
    return handle.isValid() ? CFont::FromHandle(reinterpret_cast<HFONT>(handle.value<quintptr>())) : nullptr;
}

void CWnd::SetWindowText(LPCTSTR lpszString)
{
    if (!m_hWnd)
        return;
    const QString text = CString(lpszString).ToQString();
    // Each Qt class keeps its text elsewhere, and the window title serves for the rest. Multi-line
    // edits hold "\n", so "a\r\nb" is stored as three characters, and GetWindowText makes it four
    // again.
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        edit->setText(text);
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(m_hWnd))
        lines->setPlainText(QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    else if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd))
        button->setText(text);
    else if (auto* label = qobject_cast<QLabel*>(m_hWnd))
        label->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(m_hWnd); combo && combo->isEditable())
        combo->setEditText(text);
    else if (auto* group = qobject_cast<QGroupBox*>(m_hWnd))
        group->setTitle(text);
    else
        m_hWnd->setWindowTitle(text);
}

void CWnd::GetWindowText(CString& rString) const
{
    rString.Empty();
    if (!m_hWnd)
        return;
    QString text;
    if (auto* edit = qobject_cast<QLineEdit*>(m_hWnd))
        text = edit->text();
    else if (auto* lines = qobject_cast<QPlainTextEdit*>(m_hWnd))
        text = lines->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    else if (auto* button = qobject_cast<QAbstractButton*>(m_hWnd))
        text = button->text();
    else if (auto* label = qobject_cast<QLabel*>(m_hWnd))
        text = label->text();
    else if (auto* combo = qobject_cast<QComboBox*>(m_hWnd))
        text = combo->currentText();
    else if (auto* group = qobject_cast<QGroupBox*>(m_hWnd))
        text = group->title();
    else
        text = m_hWnd->windowTitle();
    rString = CString::FromQString(text);
}

int CWnd::GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const
{
    if (!lpszStringBuf || nMaxCount <= 0)
        return 0;
    CString text;
    GetWindowText(text);
    // Leaves room for the terminator, so at most nMaxCount - 1 characters are copied and counted.
    const int n = std::min(text.GetLength(), nMaxCount - 1);
    std::memcpy(lpszStringBuf, text.GetString(), size_t(n));
    lpszStringBuf[n] = '\0';
    return n;
}

int CWnd::GetWindowTextLength() const
{
    CString text;
    GetWindowText(text);
    // Counts the converted text, with each line break of a multi-line edit as two. The terminator
    // is left out, so a buffer needs one more.
    return text.GetLength();
}

void CWnd::SetDlgItemText(int nID, LPCTSTR lpszString)
{
    if (CWnd* item = GetDlgItem(nID))
        item->SetWindowText(lpszString);
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control gives empty text and 0.
    rString.Empty();
    if (CWnd* item = GetDlgItem(nID))
        item->GetWindowText(rString);
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    CString text;
    // The same bits read in two ways: 0xFFFFFFFF is written as -1 or as 4294967295.
    if (bSigned)
        text.Format("%d", int(nValue));
    else
        text.Format("%u", nValue);
    SetDlgItemText(nID, text);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    CString text;
    GetDlgItemText(nID, text);
    text.Trim();
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success.
    errno = 0;
    const long long v = std::strtoll(text.GetString(), &end, 10);
    // The whole trimmed text must be a number in range. "12a" fails at the letter; "-1" passes
    // only when signed and is returned as 0xFFFFFFFF. Since 0 is also a valid number, only lpTrans
    // tells a failure from it.
    const bool ok = !text.IsEmpty() && end && *end == '\0' && errno == 0 &&
                    (bSigned ? (v >= INT32_MIN && v <= INT32_MAX) : (v >= 0 && v <= UINT32_MAX));
    if (lpTrans)
        *lpTrans = ok;
    return ok ? UINT(v) : 0;
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    // The cast gives null both for a missing control and for one that is not a button, and nothing
    // happens then.
    if (auto* button = dynamic_cast<CButton*>(GetDlgItem(nIDButton)))
        button->SetCheck(int(nCheck));
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    auto* button = dynamic_cast<CButton*>(GetDlgItem(nIDButton));
    return button ? UINT(button->GetCheck()) : 0;
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    // Steps through ids, so the group's ids must lie in one run. For 10 to 12 with 11 chosen, 10
    // and 12 are cleared and 11 is set.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        CheckDlgButton(id, id == nIDCheckButton ? 1 : 0);
}

// --- State, painting, geometry ---------------------------------------------

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    if (!m_hWnd)
        return FALSE;
    // Read before the change, since the answer tells whether the window was disabled until now.
    const BOOL wasDisabled = !m_hWnd->isEnabled();
    m_hWnd->setEnabled(bEnable != FALSE);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && m_hWnd->isEnabled(); }

BOOL CWnd::ShowWindow(int nCmdShow)
{
    if (!m_hWnd)
        return FALSE;
    // The window's own flag again, whatever its parents show.
    const BOOL wasVisible = !m_hWnd->isHidden();
    if (nCmdShow == SW_SHOWMAXIMIZED)
        m_hWnd->showMaximized();
    else if (nCmdShow == SW_SHOWMINIMIZED)
        m_hWnd->showMinimized();
    else
        m_hWnd->setVisible(nCmdShow != SW_HIDE);
    return wasVisible;
}

// Unlike the flag in GetStyle, this also needs the parents to be visible.
BOOL CWnd::IsWindowVisible() const { return m_hWnd && m_hWnd->isVisible(); }

void CWnd::Invalidate(BOOL bErase) { InvalidateRect(nullptr, bErase); }

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    // An overlay widget takes the rectangle and the erase flag itself. For other widgets bErase
    // has no effect, and a null rectangle means the whole widget.
    if (auto* self = dynamic_cast<COverlayWidget*>(m_hWnd))
        self->InvalidateRect(lpRect, bErase != FALSE);
    else if (m_hWnd && lpRect)
        m_hWnd->update(lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top);
    else if (m_hWnd)
        m_hWnd->update();
}

void CWnd::ScrollWindow(int dx, int dy, LPCRECT lpRect)
{
    // Other kinds of widget are left as they are.
    if (auto* self = dynamic_cast<COverlayWidget*>(m_hWnd))
        self->ScrollWindow(dx, dy, lpRect);
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, void*)
{
    // Timers live in the hook, which only an attached object has; a temporary wrapper gets 0.
    if (!m_hook)
        return 0;
    m_hook->StartTimer(nIDEvent, nElapse);
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) { return m_hook && m_hook->StopTimer(nIDEvent); }

UINT CWnd::GetTimerPeriod(UINT_PTR nIDEvent) const { return m_hook ? m_hook->TimerPeriod(nIDEvent) : 0; }

void CWnd::UpdateWindow()
{
    if (auto* self = dynamic_cast<COverlayWidget*>(m_hWnd)) {
        self->UpdateWindow();
        self->update();
    } else if (m_hWnd) {
        m_hWnd->repaint();
    }
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    *lpRect = RECT{};
    if (m_hWnd)
        *lpRect = RECT{0, 0, m_hWnd->width(), m_hWnd->height()};
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    // The client area in screen coordinates, so a frame drawn by the window system is not counted.
    GetClientRect(lpRect);
    ClientToScreen(lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    if (m_hWnd)
        *lpPoint = ToPOINT(m_hWnd->mapToGlobal(QPoint(lpPoint->x, lpPoint->y)));
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    if (m_hWnd)
        *lpPoint = ToPOINT(m_hWnd->mapFromGlobal(QPoint(lpPoint->x, lpPoint->y)));
}

void CWnd::ClientToScreen(LPRECT lpRect) const { MapCorners(lpRect, [this](LPPOINT p) { ClientToScreen(p); }); }

void CWnd::ScreenToClient(LPRECT lpRect) const { MapCorners(lpRect, [this](LPPOINT p) { ScreenToClient(p); }); }

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    if (!m_hWnd)
        return;
    QPoint origin(x, y);
    // Coordinates are those of the parent window's client area, which may
    // lie above the Qt containers of a layout.
    CWnd* parent = GetParent();
    // Turns the parent window's coordinates into those of the direct Qt parent. With a container
    // at (5, 30) inside the window, (15, 50) becomes (10, 20).
    if (parent && m_hWnd->parentWidget() && !m_hWnd->isWindow())
        origin = m_hWnd->parentWidget()->mapFrom(parent->m_hWnd, origin);
    // Negative sizes become 0.
    m_hWnd->setGeometry(origin.x(), origin.y(), std::max(nWidth, 0), std::max(nHeight, 0));
    if (bRepaint)
        m_hWnd->update();
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
               bRepaint);
}

// --- Focus and capture ------------------------------------------------------

CWnd* CWnd::SetFocus()
{
    // Asked before the focus moves; null when no widget of the program has it.
    CWnd* previous = GetFocus();
    if (m_hWnd)
        m_hWnd->setFocus(Qt::OtherFocusReason);
    return previous;
}

CWnd* CWnd::GetFocus() { return FromHandle(QApplication::focusWidget()); }

CWnd* CWnd::SetCapture()
{
    CWnd* previous = GetCapture();
    // Only another window's capture is given up; a window that takes it again keeps its own.
    if (previous && previous->m_hWnd != m_hWnd)
        ReleaseCapture();
    CaptureWidget() = m_hWnd;
    // Qt lets only visible widgets grab the mouse. A hidden window is still recorded, so
    // GetCapture names it.
    if (m_hWnd && m_hWnd->isVisible())
        m_hWnd->grabMouse();
    return previous;
}

CWnd* CWnd::GetCapture() { return FromHandle(CaptureWidget().data()); }

BOOL ReleaseCapture()
{
    QWidget* w = CaptureWidget().data();
    CaptureWidget() = nullptr;
    // Another widget may have taken the grab since, and it must not lose it here.
    if (w && QWidget::mouseGrabber() == w)
        w->releaseMouse();
    return TRUE;
}

CWnd* AfxGetMainWnd()
{
    CWinApp* app = AfxGetApp();
    // Null before the application object exists, and until it has been given a main window.
    return app ? app->m_pMainWnd : nullptr;
}
