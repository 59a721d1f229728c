#pragma once
// The program's cancellable wait, answered as a user would: its box's
// "Annuler" pressed once the box is up.
#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>

namespace pavo_test {

// Presses "Annuler" in the wait box once AFTER_MS milliseconds have passed
// and the box is up, and notes when in clickedAt (left empty otherwise).
// The box shows a while after the wait begins, and the work before it can
// take longer than AFTER_MS on a loaded machine: the box is looked for
// every 20 ms until it shows, for at most a minute.
class CancelWaitBox {
public:
    explicit CancelWaitBox(int afterMs)
    {
        m_since.start();
        QObject::connect(&m_probe, &QTimer::timeout, [this, afterMs] {
            if (m_since.elapsed() > 60000) {
                m_probe.stop();
                return;
            }
            if (m_since.elapsed() < afterMs)
                return;
            auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                if (button->text() == "Annuler") {
                    m_probe.stop();
                    clickedAt = std::chrono::steady_clock::now();
                    button->click();
                    return;
                }
        });
        m_probe.start(20);
    }
    CancelWaitBox(const CancelWaitBox&) = delete;
    CancelWaitBox& operator=(const CancelWaitBox&) = delete;

    std::chrono::steady_clock::time_point clickedAt;

private:
    QTimer m_probe;
    QElapsedTimer m_since;
};

} // namespace pavo_test
