/*
 * Returns the keyboard to the active view when a modal window goes away. An application-wide event
 * filter sees such a window being hidden and queues GiveKeyboardToView, which checks the state
 * afresh when it runs and does nothing if another modal window is up or the focus lies outside the
 * main window.
 */
#include "app/FocusAfterModal.h"

#include "app/CMainFrame.h"
#include "view/CTavixView.h"

#include <QApplication>
#include <QEvent>
#include <QMainWindow>
#include <QPointer>
#include <QTimer>

namespace {

class ModalCloseWatcher : public QObject {
public:
    ModalCloseWatcher(CMainFrame& frame, QObject* parent) : QObject(parent), m_frame(frame) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide) {
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && w->isWindow() && w->windowModality() != Qt::NonModal)
                // After the closing window's own focus handling.
                QTimer::singleShot(0, this, [this] { GiveFocusToView(); });
        }
        // The filter only observes; returning true would keep the event from its window.
        return false;
    }

private:
    void GiveFocusToView() { GiveKeyboardToView(m_frame); }

    CMainFrame& m_frame;
};

} // namespace

void GiveKeyboardToView(CMainFrame& frame)
{
    if (QApplication::activeModalWidget())
        return;
    QMainWindow* main = frame.MainWindow();
    QWidget* focus = QApplication::focusWidget();
    // A palette or another program's window keeps the keyboard.
    if (focus && main && focus->window() != main)
        return;
    CTavixView* view = frame.GetActiveTavixView();
    if (!view || !view->m_hWnd || !view->m_hWnd->isVisible() || view->m_hWnd->hasFocus())
        return;
    if (main)
        main->activateWindow();
    view->TakeFocus();
}

void InstallFocusAfterModal(CMainFrame& frame)
{
    QMainWindow* main = frame.MainWindow();
    if (!main || !qApp)
        return;
    // As a child of the main window the watcher is deleted with it; the frame, held by reference,
    // must live that long.
    qApp->installEventFilter(new ModalCloseWatcher(frame, main));
}
