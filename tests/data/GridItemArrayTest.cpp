// The application's grid array: its operations by id and by name.
#include "data/CGridItemArray.h"

#include <gtest/gtest.h>

namespace {

void AddNamed(CGridItemArray& grids, const char* name, int id)
{
    // The last two values are the column and row counts, 3 and 4, which the tests read back
    // through GetCounts.
    grids.Add(100, 200, 90, 190, 1000, 2000, 5, 6, 1, 0, name, id, 0, 3, 4);
}

TEST(GridItemArray, NewUserIdsFollowTheLargest)
{
    CGridItemArray grids;
    // User ids start at 1000. Smaller ids such as 12 do not move that, 1004 leads to 1005, and a
    // negative id has no effect.
    EXPECT_EQ(grids.NewUserId(), 1000);
    AddNamed(grids, "a", 12);
    EXPECT_EQ(grids.NewUserId(), 1000);
    AddNamed(grids, "b", 1004);
    EXPECT_EQ(grids.NewUserId(), 1005);
    AddNamed(grids, "c", -1);
    EXPECT_EQ(grids.NewUserId(), 1005);
}

TEST(GridItemArray, ByIdAndByName)
{
    CGridItemArray grids;
    AddNamed(grids, "Zèbre", 7);
    AddNamed(grids, "zèbre", 8);
    AddNamed(grids, "Double", 9);
    AddNamed(grids, "Double", 10);
    EXPECT_EQ(grids.FindIdByName("zèbre"), 8); // exact case
    EXPECT_EQ(grids.FindIdByName("Double"), 9); // the first
    EXPECT_EQ(grids.FindIdByName("Autre"), -1);
    // GetIdAt takes a zero-based position, not an id: position 3 is the fourth grid added.
    EXPECT_EQ(grids.GetIdAt(3), 10);

    grids.SortByName(); // byte order, equal names in their order
    std::vector<int> order;
    for (INT_PTR i = 0; i < grids.GetSize(); ++i)
        order.push_back(grids.GetIdAt(i));
    EXPECT_EQ(order, (std::vector<int>{9, 10, 7, 8}));

    // The grid is found by the id near the end, 7. Update takes no counts, so the 3 and 4 given by
    // AddNamed remain.
    grids.Update(1, 2, 3, 4, 5, 6, 7, 8, 1, -1, "Nouveau", 7, 9);
    EXPECT_EQ(grids.GetName(7), "Nouveau");
    EXPECT_EQ(grids.GetStep(7), CPoint(1, 2));
    EXPECT_EQ(grids.GetPageSize(7), CSize(5, 6));
    EXPECT_EQ(grids.GetOptionA(7), -1);
    EXPECT_EQ(grids.GetOptionB(7), 9);
    int columns = 0, rows = 0;
    grids.GetCounts(7, columns, rows);
    EXPECT_EQ(columns * 10 + rows, 34); // the counts stay

    grids.RemoveById(9);
    // Removing an id that is not there is harmless: four grids less one leaves three.
    grids.RemoveById(99);
    EXPECT_EQ(grids.GetSize(), 3);
    EXPECT_EQ(grids.FindIdByName("Double"), 10);
}

// An id that no grid carries: zeros read, nothing changed.
TEST(GridItemArray, AnAbsentIdChangesNothing)
{
    CGridItemArray grids;
    AddNamed(grids, "a", 5);
    // -1 is also what FindIdByName returns for an unknown name, so its result can be passed on
    // unchecked.
    grids.SetStep(-1, 1, 1);
    grids.SetItemSize(-1, 1, 1);
    grids.SetPageSize(-1, 1, 1);
    grids.SetOrigin(-1, 1, 1);
    grids.SetCounts(-1, 1, 1);
    grids.SetOptionA(-1, 1);
    grids.SetOptionB(-1, 1);
    grids.Update(1, 1, 1, 1, 1, 1, 1, 1, 1, 1, "x", -1, 1);
    CGridItem g;
    // A recognisable step: had SetCustomGrid overwritten the stored grid, GetStep(5) below would
    // show 77 instead of 100.
    g.m_stepX = 77;
    grids.SetCustomGrid(g);
    EXPECT_EQ(grids.GetStep(5), CPoint(100, 200));
    EXPECT_EQ(grids.GetName(5), "a");
    EXPECT_EQ(grids.GetStep(-1), CPoint());
    EXPECT_EQ(grids.GetName(-1), "");
    EXPECT_EQ(grids.GetOptionB(-1), 0);
}

} // namespace
