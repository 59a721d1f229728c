#include "platform/win/QuitOnSignal.h"

#include <QApplication>
#include <QDialog>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalFds[2] = {-1, -1};
bool g_quitRequested = false;
std::function<void()> g_beforeQuit;

// A modal dialog runs its own loop, which quit() does not end: dismiss
// every modal dialog, the newest first, as Cancel would.
void DismissModalDialogs()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    for (int guard = 0; guard < 32; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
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
        DismissModalDialogs();
        if (g_beforeQuit)
            g_beforeQuit();
        app.quit();
    });
    struct sigaction sa = {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int sig : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(sig, &sa, nullptr);
}

bool QuitRequested() { return g_quitRequested; }

void SetBeforeQuitOnSignal(std::function<void()> hook) { g_beforeQuit = std::move(hook); }
