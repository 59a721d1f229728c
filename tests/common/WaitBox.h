#pragma once
// The program's cancellable wait, answered as a user would: its box's
// "Annuler" pressed once the box is up.
#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>

#include <chrono>

namespace pavo_test {

// After MS milliseconds, presses "Annuler" in the wait box on top, if there
// is one, and notes when in CLICKED_AT (left as it was otherwise).
inline void CancelWaitBoxAfter(int ms, std::chrono::steady_clock::time_point& clickedAt)
{
    QTimer::singleShot(ms, [&clickedAt] {
        if (auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget()))
            for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
                if (button->text() == "Annuler") {
                    clickedAt = std::chrono::steady_clock::now();
                    button->click();
                }
    });
}

} // namespace pavo_test
