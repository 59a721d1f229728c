/*
 * Starts real programs through LaunchProgram and checks, by the clock and by the message boxes,
 * when it returns, what it answers and what it tells the user. The tests share no state; the time
 * limits are wide, to tell an early return from one at the ten-second bound on a slow machine too.
 */
#include "view/commands/LaunchProgram.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/TestUtil.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

// The wait is bounded: a program still running after 10 seconds is left to
// run. (This test takes those 10 seconds.)
TEST(LaunchProgram, ReturnsAfterTenSecondsWhileTheProgramRuns)
{
    pavo_test::ScratchDir dir;
    const CString pidFile = CString::FromQString(dir.file("pid"));
    QElapsedTimer timer;
    timer.start();
    // "sh" becomes $0 and the pid file $1. exec puts sleep in the shell's place under the same
    // pid, so the pid noted is that of the program still running.
    ASSERT_TRUE(LaunchProgram("/bin/sh", {"-c", "echo $$ > \"$1\"; exec sleep 60", "sh", pidFile}, TRUE, TRUE));
    const qint64 elapsed = timer.elapsed();
    EXPECT_GE(elapsed, 9900);
    EXPECT_LT(elapsed, 30000);
    QFile f(pidFile.ToQString());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const pid_t pid = pid_t(f.readAll().trimmed().toInt());
    ASSERT_GT(pid, 0);
    // Signal 0 is not delivered; it only tells whether the process exists.
    EXPECT_EQ(::kill(pid, 0), 0); // still running
    ::kill(pid, SIGKILL);
}

TEST(LaunchProgram, ShortProgramReturnsWhenItEnds)
{
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(LaunchProgram("/bin/true", {}, FALSE, TRUE));
    EXPECT_LT(timer.elapsed(), 9000);
}

TEST(LaunchProgram, MissingProgramFailsAtOnceAndReportsWhenAsked)
{
    CMessageBoxScript script;
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(LaunchProgram("/nonexistent/pavobase", {"a b", "\"c\""}, TRUE, FALSE));
    EXPECT_EQ(script.Count(), 0);
    // Differs from the call above in its last argument, which asks for the message box.
    EXPECT_FALSE(LaunchProgram("/nonexistent/pavobase", {"fichier.qvs"}, TRUE, TRUE));
    EXPECT_LT(timer.elapsed(), 9000);
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text, CString("Impossible de lancer le programme\n/nonexistent/pavobase fichier.qvs."));
    EXPECT_FALSE(LaunchProgram("pavobase", {}, TRUE, TRUE)); // no search of PATH, no shell
    // The count runs on from the box before.
    EXPECT_EQ(script.Count(), 2);
}
