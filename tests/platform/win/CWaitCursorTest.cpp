/*
 * Checks that wait-cursor guards share one busy cursor and a depth count, so only the end of the
 * outermost guard takes the cursor away. Qt's override cursor is global to the application, so
 * each test has to leave none behind.
 */
#include "platform/win/CWaitCursor.h"

#include <QCursor>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// overrideCursor is null when nothing is overridden, which is reported as the plain arrow.
Qt::CursorShape Shown()
{
    const QCursor* pCursor = QGuiApplication::overrideCursor();
    return pCursor ? pCursor->shape() : Qt::ArrowCursor;
}

// Two guards are alive at the throw, so unwinding has to bring the depth from 2 to 0.
void BusyThenFail()
{
    CWaitCursor outer;
    CWaitCursor inner;
    throw std::runtime_error("failed");
}

} // namespace

TEST(CWaitCursor, NestedGuardsKeepTheBusyCursorUntilTheOutermostEnds)
{
    {
        CWaitCursor outer;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        {
            CWaitCursor inner;
            EXPECT_EQ(CWaitCursor::GetDepth(), 2);
        }
        EXPECT_EQ(Shown(), Qt::WaitCursor);
        EXPECT_EQ(CWaitCursor::GetDepth(), 1);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CWaitCursor::GetDepth(), 0);
}

TEST(CWaitCursor, AnExceptionTakesTheBusyCursorAway)
{
    EXPECT_THROW(BusyThenFail(), std::runtime_error);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(CWaitCursor::GetDepth(), 0);
}

TEST(CWaitCursor, AnOverrideCursorSetBeforeComesBack)
{
    // Set outside the guard, so the test itself has to restore it at the end.
    QGuiApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
    {
        CWaitCursor wait;
        EXPECT_EQ(Shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(Shown(), Qt::CrossCursor);
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
