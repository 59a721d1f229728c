#pragma once
// A dialog that records the private messages its controls send it.
#include "widgets/ControlMessages.h"
#include "platform/win/CDialog.h"
#include "tests/common/RecordingDialog.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <vector>

namespace pavo_test {

// Records the controls' private messages; the value WM_VALUECHANGED's
// lParam points at is read as a double unless told otherwise.
class RecordingDialog : public MessageRecordingDialog {
public:
    explicit RecordingDialog(UINT nIDTemplate)
        : MessageRecordingDialog(nIDTemplate, {WM_COLORCHANGED, WM_CONTROLCHANGED, WM_VALUECHANGED,
                                               WM_HIDEPANELTOGGLED, WM_CONTEXTMENU})
    {
    }
    bool valueIsDouble = true;

protected:
    double ValueOf(UINT message, LPARAM lParam) const override
    {
        return message == WM_VALUECHANGED && valueIsDouble && lParam ? *reinterpret_cast<double*>(lParam) : 0.0;
    }
};

// Sets the user's locale for one test.
class ScopedLocale {
public:
    explicit ScopedLocale(QLocale::Language language) { QLocale::setDefault(QLocale(language, QLocale::AnyTerritory)); }
    ~ScopedLocale() { QLocale::setDefault(QLocale::system()); }
};

// A top-level window filled with one colour, shown and exposed, for the
// pipettes to read (the X server's screen under xvfb-run, the program's own
// windows offscreen).
class ColorFiller {
public:
    explicit ColorFiller(QColor color, QRect geometry = QRect(700, 420, 160, 120))
    {
        m_window.setWindowFlag(Qt::FramelessWindowHint);
        m_window.setAutoFillBackground(true);
        QPalette palette = m_window.palette();
        palette.setColor(QPalette::Window, color);
        m_window.setPalette(palette);
        m_window.setGeometry(geometry);
        m_window.show();
        (void)QTest::qWaitForWindowExposed(&m_window);
        QApplication::processEvents();
    }
    QWidget* Window() { return &m_window; }
    QPoint Centre() const { return m_window.mapToGlobal(m_window.rect().center()); }

private:
    QWidget m_window;
};

// The mouse as the window system moves it while w holds the capture: the
// pointer goes to a screen point and w hears of the move, then of the release.
inline void MoveCapturedMouseTo(QWidget* w, QPoint global)
{
    QCursor::setPos(global);
    QApplication::processEvents();
    const QPointF local = w->mapFromGlobal(QPointF(global));
    QMouseEvent move(QEvent::MouseMove, local, QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}
inline void ReleaseCapturedMouseAt(QWidget* w, QPoint global)
{
    QCursor::setPos(global);
    const QPointF local = w->mapFromGlobal(QPointF(global));
    QMouseEvent press(QEvent::MouseButtonPress, local, QPointF(global), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, QPointF(global), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace pavo_test
