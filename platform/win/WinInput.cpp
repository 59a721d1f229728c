#include "platform/win/WinInput.h"

#include "platform/win/CursorImages.h"
#include "platform/win/DesktopSettings.h"
#include "platform/win/CWnd.h"
#include "platform/win/KeyboardLocks.h"

#include <QApplication>
#include <QBitmap>
#include <QImage>
#include <QCursor>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>
#include <QWidget>
#include <algorithm>
#include <map>
#include <optional>

namespace {

int g_beeps = 0;
HCURSOR g_cursor = nullptr;
std::optional<QRect> g_clip;

// Puts the pointer back into the clip rectangle after each mouse move.
class ClipFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove && g_clip) {
            const QPoint p = QCursor::pos();
            const QPoint held(std::clamp(p.x(), g_clip->left(), g_clip->right()),
                              std::clamp(p.y(), g_clip->top(), g_clip->bottom()));
            if (held != p)
                QCursor::setPos(held);
        }
        return false;
    }
};

void InstallClipFilter()
{
    static ClipFilter* filter = nullptr;
    if (!filter && qApp) {
        filter = new ClipFilter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}

// The modifiers of the last keyboard or mouse event the application
// delivered. Qt's own modifier state follows only the window system's
// events, so a program that sends itself input (tests, a replayed
// gesture) would otherwise see keys that its events say are up or down.
std::optional<Qt::KeyboardModifiers> g_lastModifiers;

Qt::KeyboardModifier ModifierOfKey(int key)
{
    switch (key) {
    case Qt::Key_Shift: return Qt::ShiftModifier;
    case Qt::Key_Control: return Qt::ControlModifier;
    case Qt::Key_Alt: return Qt::AltModifier;
    case Qt::Key_Meta: return Qt::MetaModifier;
    default: return Qt::NoModifier;
    }
}

class KeyStateFilter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            // A modifier key's own event may or may not count the key (it
            // differs between platforms): its press and release decide.
            const auto* key = static_cast<const QKeyEvent*>(event);
            Qt::KeyboardModifiers mods = key->QInputEvent::modifiers();
            if (const Qt::KeyboardModifier own = ModifierOfKey(key->key()))
                mods.setFlag(own, event->type() == QEvent::KeyPress);
            g_lastModifiers = mods;
            break;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
            g_lastModifiers = static_cast<const QInputEvent*>(event)->modifiers();
            break;
        default: break;
        }
        return false;
    }
};

void InstallKeyStateFilter()
{
    // Any application kind: a program without widgets links this too.
    QCoreApplication* app = QCoreApplication::instance();
    auto* filter = new KeyStateFilter;
    filter->setParent(app);
    app->installEventFilter(filter);
}

} // namespace

// From the application's start, before any key can be pressed.
Q_COREAPP_STARTUP_FUNCTION(InstallKeyStateFilter)

BOOL MessageBeep(UINT)
{
    ++g_beeps;
    QApplication::beep();
    return TRUE;
}

int MessageBeepCount() { return g_beeps; }

UINT GetCaretBlinkTime()
{
    // The desktop's choice first: blinking off, or its cycle. Both it and
    // Qt's flash time give a whole cycle, shown then hidden.
    if (const std::optional<int> blink = DesktopIntegerSetting("Net/CursorBlink"); blink && *blink == 0)
        return 0;
    const std::optional<int> desktop = DesktopIntegerSetting("Net/CursorBlinkTime");
    const int cycle = desktop && *desktop > 0 ? *desktop : QGuiApplication::styleHints()->cursorFlashTime();
    return cycle > 0 ? UINT(std::max(1, cycle / 2)) : 0;
}

short GetKeyState(int nVirtKey)
{
    const Qt::KeyboardModifiers mods = g_lastModifiers.value_or(QGuiApplication::keyboardModifiers());
    const bool down = (nVirtKey == int(VK_SHIFT) && (mods & Qt::ShiftModifier)) ||
                      (nVirtKey == int(VK_CONTROL) && (mods & Qt::ControlModifier)) ||
                      (nVirtKey == int(VK_MENU) && (mods & Qt::AltModifier));
    if (nVirtKey == int(VK_CAPITAL) || nVirtKey == int(VK_NUMLOCK) || nVirtKey == int(VK_SCROLL))
        return KeyboardLockState(UINT(nVirtKey)).value_or(false) ? short(1) : short(0);
    return down ? short(-32768) : short(0);
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    const QPoint p = QCursor::pos();
    *lpPoint = POINT{p.x(), p.y()};
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    QCursor::setPos(x, y);
    return TRUE;
}

BOOL ClipCursor(const RECT* lpRect)
{
    if (!lpRect) {
        g_clip.reset();
        return TRUE;
    }
    // RECT is half-open; QRect's right and bottom are the last pixels.
    g_clip = QRect(QPoint(lpRect->left, lpRect->top),
                   QPoint(std::max(lpRect->left, lpRect->right - 1), std::max(lpRect->top, lpRect->bottom - 1)));
    InstallClipFilter();
    const QPoint p = QCursor::pos();
    if (!g_clip->contains(p))
        QCursor::setPos(std::clamp(p.x(), g_clip->left(), g_clip->right()),
                        std::clamp(p.y(), g_clip->top(), g_clip->bottom()));
    return TRUE;
}

HCURSOR LoadCursor(HINSTANCE hInstance, LPCTSTR lpCursorName)
{
    if (hInstance)
        return LoadProgramCursor(UINT(reinterpret_cast<std::uintptr_t>(lpCursorName)));
    static const std::map<std::uintptr_t, Qt::CursorShape> shapes = {
        {32512, Qt::ArrowCursor},     {32513, Qt::IBeamCursor},     {32514, Qt::WaitCursor},
        {32515, Qt::CrossCursor},     {32642, Qt::SizeFDiagCursor}, {32643, Qt::SizeBDiagCursor},
        {32644, Qt::SizeHorCursor},   {32645, Qt::SizeVerCursor},   {32646, Qt::SizeAllCursor},
        {32648, Qt::ForbiddenCursor}, {32649, Qt::PointingHandCursor},
    };
    static std::map<std::uintptr_t, QCursor> cursors;
    auto it = shapes.find(reinterpret_cast<std::uintptr_t>(lpCursorName));
    if (it == shapes.end())
        return nullptr;
    auto [entry, added] = cursors.try_emplace(it->first, it->second);
    return &entry->second;
}

HCURSOR SetCursor(HCURSOR hCursor)
{
    const HCURSOR previous = g_cursor;
    g_cursor = hCursor;
    CWnd* capture = CWnd::GetCapture();
    QWidget* w = capture ? capture->m_hWnd : QApplication::widgetAt(QCursor::pos());
    if (w) {
        if (hCursor)
            w->setCursor(*hCursor);
        else
            w->unsetCursor();
    }
    return previous;
}

HCURSOR CreateMonochromeCursor(const QImage& andMask, const QImage& xorMask, QPoint hotSpot)
{
    if (andMask.isNull() || andMask.size() != xorMask.size())
        return nullptr;
    // QCursor's pictures: the bitmap black where the pointer is black, the
    // mask black where the pointer is opaque.
    QImage colour(andMask.size(), QImage::Format_RGB32), opaque(andMask.size(), QImage::Format_RGB32);
    colour.fill(Qt::white);
    opaque.fill(Qt::white);
    for (int y = 0; y < andMask.height(); ++y)
        for (int x = 0; x < andMask.width(); ++x) {
            if (qGray(andMask.pixel(x, y)) >= 128)
                continue;
            opaque.setPixel(x, y, qRgb(0, 0, 0));
            if (qGray(xorMask.pixel(x, y)) < 128)
                colour.setPixel(x, y, qRgb(0, 0, 0));
        }
    const QBitmap bitmap = QBitmap::fromImage(colour, Qt::ThresholdDither);
    const QBitmap mask = QBitmap::fromImage(opaque, Qt::ThresholdDither);
    return new QCursor(bitmap, mask, hotSpot.x(), hotSpot.y());
}

BOOL DestroyCursor(HCURSOR hCursor)
{
    delete hCursor;
    return hCursor != nullptr;
}

namespace {

// Watches the application's events for the primary button's release.
class ReleaseWatcher : public QObject {
public:
    explicit ReleaseWatcher(std::function<void()> done) : m_done(std::move(done)) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && m_done) {
            auto done = std::move(m_done);
            m_done = nullptr;
            qApp->removeEventFilter(this);
            deleteLater();
            // After the release has reached its widget.
            QMetaObject::invokeMethod(qApp, std::move(done), Qt::QueuedConnection);
        }
        return false;
    }

private:
    std::function<void()> m_done;
};

} // namespace

void AfterPrimaryButtonRelease(std::function<void()> done)
{
    // Qt's left button is the primary one, whichever physical button that is.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton)) {
        done();
        return;
    }
    new ReleaseWatcher(std::move(done));
}
