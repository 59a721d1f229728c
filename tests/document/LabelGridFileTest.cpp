// The label-grid file read at start-up, and the grid list filled from it.
#include "data/CGridItemArray.h"
#include "data/CGridList.h"
#include "tests/common/TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

#include <string>

namespace {

// The list must be read before the function returns, while the scratch folder still exists. EXPECT
// is used because a fatal ASSERT cannot stand in a function that returns a value.
CGridList Read(const QByteArray& text)
{
    pavo_test::ScratchDir dir;
    QFile f(dir.file("QVSGRID.INI"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
    // Closing flushes the buffered text, which the list then reads through the path.
    f.close();
    CGridList list;
    list.ReadGridFile(CString::FromQString(dir.file("QVSGRID.INI")));
    return list;
}

} // namespace

// A file with nothing but comments and blank lines counts as loaded, yet the predefined grids fill
// in. They keep their own order: sorted by name, "Custom Size" would come before "Plivora/2" and
// not last.
TEST(LabelGridFile, CommentsOnlyGiveThePredefinedGridsUnsorted)
{
    const CGridList list = Read("; grilles\n\n   ; rien\n");
    EXPECT_EQ(list.m_bLoaded, 1);
    CGridItemArray items;
    list.FillGridItems(items);
    ASSERT_EQ(items.GetSize(), 7);
    EXPECT_EQ(items[0]->m_name, "Plivora/2");
    EXPECT_EQ(items[1]->m_name, "Plivora/3");
    EXPECT_EQ(items[6]->m_name, "Custom Size");
    EXPECT_EQ(items.GetStep(2), CPoint(9500000, 5400000));
    EXPECT_EQ(items.GetOrigin(2), CPoint(1400, 1400));

    CGridList missing;
    missing.ReadGridFile("/nonexistent/QVSGRID.INI");
    EXPECT_EQ(missing.m_bLoaded, 0);
    // The array still holds seven items from the first fill. Seven again, not fourteen, shows that
    // filling replaces the content.
    missing.FillGridItems(items);
    EXPECT_EQ(items.GetSize(), 7);
}

TEST(LabelGridFile, LinesOfTheFileReplaceThePredefinedGridsInNameOrder)
{
    const std::string longName(10000, 'x');
    const CGridList list = Read(
        // id, name, origin, step, columns, rows, label, sheet, flag, A [, B]
        "1001, Zèbre, 0, 0, 10500000, 7200000, 0, 0, 10500000, 7200000, 21000000, 29700000, 1, 3\r\n"
        "1002,Abeille,0,0,10500000,7200000,3,2,10500000,7200000,21000000,29700000,2,0,-1\n"
        "1003,Pas,0,0,0,0,0,0,10500000,7200000,21000000,29700000,1,0,0\n"          // step 0: one label
        "1004,Énorme,0,0,99999999999,7200000,0,0,10500000,7200000,21000000,29700000,1,0\n"
        "1005,Vide,0,0,1,1,0,0,0,7200000,21000000,29700000,1,0\n"                  // no width: skipped
        "1006,Court,0,0,1,1\n"                                                      // too few fields
        "1007," + QByteArray::fromStdString(longName) + ",0,0,1,1,0,0,1,1,1,1,1,0\n");
    // Seven lines give five grids, as 1005 and 1006 are dropped. m_grids keeps the file's order.
    ASSERT_EQ(list.m_grids.size(), 5u);
    const CGrid& first = list.m_grids[0];
    EXPECT_EQ(first.name, "Zèbre");
    // Columns and rows of 0 are worked out from the sheet: two steps of 10,500,000 fill its width
    // of 21,000,000, and four of 7,200,000 fit into 29,700,000.
    EXPECT_EQ(first.columns, 2);
    EXPECT_EQ(first.rows, 4);
    EXPECT_EQ(first.flag, 1);
    EXPECT_EQ(first.optionA, 3);
    // The line ends after A, and a missing B reads as 0.
    EXPECT_EQ(first.optionB, 0);
    EXPECT_EQ(list.m_grids[1].flag, 0); // a flag field of 2
    EXPECT_EQ(list.m_grids[1].optionB, -1);
    EXPECT_EQ(list.m_grids[1].columns, 3);
    EXPECT_EQ(list.m_grids[2].columns * list.m_grids[2].rows, 1);
    EXPECT_EQ(list.m_grids[3].stepX, 0); // beyond 32 bits: 0
    EXPECT_EQ(list.m_grids[4].name.GetLength(), 10000);
    EXPECT_EQ(list.m_grids[4].columns, 999);

    CGridItemArray items;
    list.FillGridItems(items);
    ASSERT_EQ(items.GetSize(), 5);
    // Sorting happens in the filled array: "Abeille" is the file's second line but comes first
    // here.
    EXPECT_EQ(items[0]->m_name, "Abeille");
    EXPECT_EQ(items.FindById(0), nullptr);
}

TEST(LabelGridFile, SplitCommaFieldsDropsLeadingBlanks)
{
    CStringArray fields;
    EXPECT_EQ(SplitCommaFields(fields, "a,  b , c"), 3);
    EXPECT_EQ(fields[1], "b ");
    EXPECT_EQ(SplitCommaFields(fields, "seul"), 1);
    EXPECT_EQ(SplitCommaFields(fields, ""), 0);
    // A comma at the end opens no further empty field.
    EXPECT_EQ(SplitCommaFields(fields, "a,"), 1);
}
