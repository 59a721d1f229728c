#include "platform/win/QuitOnSignal.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

TEST(QuitOnSignal, TerminateLeavesTheEventLoopNormally)
{
    InstallQuitOnSignal(*QCoreApplication::instance());
    QTimer guard; // ends the loop with 1 if the signal is never acted on
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    guard.start(5000);
    QTimer::singleShot(0, [] { ::raise(SIGTERM); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
}
