/*
 * Checks that the count UndoServices() reports is CTavixApp's own m_nBatchUpdate, which a
 * CBatchUpdate raises only while in scope.
 */
#include "undo/CUndoServices.h"

#include "app/CTavixApp.h"

#include <gtest/gtest.h>

TEST(UndoServices, BatchUpdateIsTheApplicationsFlag)
{
    CTavixApp app;
    {
        CBatchUpdate batch;
        EXPECT_EQ(app.m_nBatchUpdate, 1);
        EXPECT_EQ(UndoServices().GetBatchUpdate(), 1);
    }
    EXPECT_EQ(app.m_nBatchUpdate, 0);
    app.m_nBatchUpdate = 2;
    EXPECT_EQ(UndoServices().GetBatchUpdate(), 2);
}
