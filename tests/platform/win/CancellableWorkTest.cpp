// Work run off the window's thread: the windows repaint while it waits, the
// box's "Annuler" ends it within a second, and quick work shows no box.
#include "platform/win/CancellableWork.h"

#include <QAbstractButton>
#include <QApplication>
#include <QProgressDialog>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

} // namespace

TEST(CancellableWork, TheWindowRepaintsAndAnnulerEndsTheWork)
{
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    QApplication::processEvents();
    const int paintsBefore = window.paints;
    QTimer repaint;
    // repaint() paints at once, but the timer fires only if events are processed while
    // RunCancellable waits, so the paint count shows whether the wait keeps the event loop
    // running.
    QObject::connect(&repaint, &QTimer::timeout, &window, [&] { window.repaint(); });
    repaint.start(50);
    bool boxShown = false;
    std::chrono::steady_clock::time_point clickedAt;
    // This runs from inside RunCancellable's own wait. 800 ms is late enough for the box to be
    // expected on screen and far short of the ten seconds the work can last.
    QTimer::singleShot(800, [&] {
        auto* box = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        boxShown = box && box->isVisible();
        if (!box)
            return;
        for (QAbstractButton* button : box->findChildren<QAbstractButton*>())
            if (button->text() == "Annuler") {
                // The time is taken before the click, so the one-second limit covers the handling
                // of the click as well as the end of the work.
                clickedAt = std::chrono::steady_clock::now();
                button->click();
            }
    });
    bool sawCancel = false;
    const bool finished = RunCancellable(nullptr, "Attente", [&](const std::atomic<bool>& cancel) {
        // Ends by itself after ten seconds at most.
        for (int i = 0; i < 1000 && !cancel; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // Tells a loop ended by the cancel flag from one that used up its 1000 rounds; the test
        // reads it only after RunCancellable has returned.
        sawCancel = cancel;
    });
    const auto endedAt = std::chrono::steady_clock::now();
    repaint.stop();
    EXPECT_FALSE(finished);
    EXPECT_TRUE(boxShown);
    EXPECT_TRUE(sawCancel);
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - clickedAt).count(), 1000);
    // With a tick every 50 ms, about 16 repaints fit in the 800 ms before the click, so asking for
    // more than 5 leaves room for a slow machine.
    EXPECT_GT(window.paints, paintsBefore + 5) << "the window kept repainting";

    // Quick work finishes without a box.
    bool quickBox = false;
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            quickBox = quickBox || (qobject_cast<QProgressDialog*>(w) && w->isVisible());
    });
    int result = 0;
    EXPECT_TRUE(RunCancellable(nullptr, "Attente", [&](const std::atomic<bool>&) { result = 42; }));
    EXPECT_EQ(result, 42);
    EXPECT_FALSE(quickBox);
}
