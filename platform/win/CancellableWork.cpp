/*
 * Runs a job on a worker thread while a local event loop keeps the windows alive. Cancelling only
 * sets the flag: the loop ends when the job returns, so the wait lasts until the job notices it.
 */
#include "platform/win/CancellableWork.h"

#include "platform/win/CWnd.h"

#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <thread>

namespace {
constexpr int kShowAfterMs = 300; // a quick answer shows no box
}

bool RunCancellable(CWnd* pParent, const CString& title,
                    const std::function<void(const std::atomic<bool>& cancel)>& work)
{
    std::atomic<bool> cancel{false};
    QEventLoop loop;
    QProgressDialog box(title.ToQString(), QStringLiteral("Annuler"), 0, 0, pParent ? pParent->m_hWnd : nullptr);
    box.setWindowTitle(title.ToQString());
    box.setWindowModality(Qt::ApplicationModal);
    box.setAutoClose(false);
    box.setAutoReset(false);
    box.setMinimumDuration(24 * 3600 * 1000); // shown by our own timer only
    QObject::connect(&box, &QProgressDialog::canceled, &loop, [&] { cancel = true; });
    QTimer show;
    show.setSingleShot(true);
    QObject::connect(&show, &QTimer::timeout, &box, [&] { box.show(); });
    show.start(kShowAfterMs);
    std::thread worker([&] {
        work(cancel);
        // Queued, so the quit is handled inside exec() even if the job finishes before the loop
        // starts.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // After the join the job's results can be read.
    worker.join();
    show.stop();
    box.hide();
    return !cancel;
}
