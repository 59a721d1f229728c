#include "platform/win/QuitOnSignal.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};
bool g_quitRequested = false;
bool g_mainLoopRunning = false;
bool g_quitPending = false;
bool g_quitOwed = false; // asked during the start-up, for the main loop to do
std::function<void()> g_beforeQuit;

bool HasWindowSystem() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// A modal dialog or a popup menu runs its own loop, which quit() does not
// end: dismiss each, the newest first, as Cancel or Escape would.
void DismissModalWindows()
{
    if (!HasWindowSystem())
        return;
    for (int guard = 0; guard < 32; ++guard) {
        QWidget* popup = QApplication::activePopupWidget();
        QWidget* modal = popup ? popup : QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activePopupWidget() == modal || QApplication::activeModalWidget() == modal)
            modal->hide();
    }
}

// Whether a loop other than the main one is still on the stack: quitting
// there closes (and deletes) the windows its caller goes on using.
bool InsideNestedLoop()
{
    if (QThread::currentThread()->loopLevel() > 1)
        return true;
    return HasWindowSystem() && (QApplication::activeModalWidget() || QApplication::activePopupWidget());
}

void KeepWork()
{
    if (g_beforeQuit)
        g_beforeQuit();
}

// Called on the signal and each time the event dispatcher goes idle while a
// quit waits: nested loops are dismissed and unwind first; the quit itself
// comes from the main loop.
void QuitWhenBackInMainLoop()
{
    if (!g_quitPending)
        return;
    DismissModalWindows();
    if (InsideNestedLoop())
        return;
    g_quitPending = false;
    QTimer::singleShot(0, QCoreApplication::instance(), [] {
        if (InsideNestedLoop()) { // a command opened another window meanwhile
            g_quitPending = true;
            QuitWhenBackInMainLoop();
            return;
        }
        // What the dismissed windows' callers changed since the first save.
        KeepWork();
        QCoreApplication::quit();
    });
}

// Only async-signal-safe work here: one byte into the socket.
void OnSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(g_signalFds[0], &byte, 1);
}

} // namespace

void InstallQuitOnSignal(QCoreApplication& app)
{
    if (g_signalFds[0] >= 0
        || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalFds) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalFds[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte;
        while (::read(g_signalFds[1], &byte, 1) > 0) {
        }
        g_quitRequested = true;
        // The documents go to their recovery files before any window closes.
        KeepWork();
        if (!g_mainLoopRunning) {
            // Start-up: its dialogs end, and the quit is owed to the main
            // loop unless it ends the plain loop running now.
            g_quitOwed = InsideNestedLoop() || QThread::currentThread()->loopLevel() == 0;
            DismissModalWindows();
            app.quit();
            return;
        }
        g_quitPending = true;
        QuitWhenBackInMainLoop();
    });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(app.thread()))
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &app, &QuitWhenBackInMainLoop);
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

int RunMainLoop()
{
    g_mainLoopRunning = true;
    // A signal during the start-up quits from here like any other: what the
    // start-up left posted (window states, deferred deletions) is handled
    // first, and the windows close from a settled state.
    if (g_quitOwed) {
        g_quitOwed = false;
        g_quitPending = true;
        QTimer::singleShot(0, QCoreApplication::instance(), &QuitWhenBackInMainLoop);
    }
    const int result = QCoreApplication::exec();
    g_mainLoopRunning = false;
    g_quitPending = false;
    return result;
}

bool QuitRequested() { return g_quitRequested; }

void ForgetQuitRequest()
{
    g_quitRequested = false;
    g_quitPending = false;
    g_quitOwed = false;
}

void SetBeforeQuitOnSignal(std::function<void()> hook) { g_beforeQuit = std::move(hook); }
