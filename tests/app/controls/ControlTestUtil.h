#pragma once
// A dialog that records the private messages its controls send it.
#include "app/controls/ControlMessages.h"
#include "platform/win/CDialog.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <vector>

namespace pavo_test {

struct SentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    double value; // *lParam of WM_VALUECHANGED, read when it arrived
};

class RecordingDialog : public CDialog {
public:
    explicit RecordingDialog(UINT nIDTemplate) : CDialog(nIDTemplate) {}

    // Creates the dialog modeless, shown and active.
    void Open()
    {
        Create(m_nIDTemplate);
        m_hWnd->show();
        QApplication::setActiveWindow(m_hWnd);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const SentMessage& s : sent)
            n += s.message == message;
        return n;
    }

    std::vector<SentMessage> sent;
    bool valueIsDouble = true;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_COLORCHANGED:
        case WM_CONTROLCHANGED:
        case WM_VALUECHANGED:
        case WM_HIDEPANELTOGGLED:
        case WM_CONTEXTMENU: {
            const double value =
                message == WM_VALUECHANGED && valueIsDouble && lParam ? *reinterpret_cast<double*>(lParam) : 0.0;
            sent.push_back({message, wParam, lParam, value});
            return 1;
        }
        default:
            return CDialog::WindowProc(message, wParam, lParam);
        }
    }
};

// What a window shows now. With PAVO_TEST_PICTURES set to a folder, the
// picture is also saved there as <name>.png for a reviewer to look at.
inline QImage Picture(CWnd& wnd, const char* name)
{
    const QImage image = wnd.m_hWnd->grab().toImage();
    if (const char* folder = std::getenv("PAVO_TEST_PICTURES"); folder && *folder && !image.isNull()) {
        QDir().mkpath(folder);
        image.save(QDir(folder).filePath(QString(name) + ".png"));
    }
    return image;
}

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
