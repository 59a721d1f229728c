// Label parts of a page: counts, offsets, origins and the first-label test.
#include "document/CPage.h"

#include "tests/document/DocumentFixtures.h"

#include <gtest/gtest.h>

using namespace document_test;

namespace {

// A4 portrait with 85 x 54 mm labels, two columns and five rows.
struct CardSheet : NoPrinterApp {
    CardSheet(int columns = 0, int rows = 0)
    {
        page.m_grid.SetValues(CPoint(8500000, 5400000), CSize(8500000, 5400000),
                              CPoint(1500000, 1350000), 0, 0, columns, rows);
    }
    CPage page;
};

} // namespace

TEST(PagePartsTest, CountsAreComputedWhenEitherIsZero)
{
    struct Case {
        int storedColumns, storedRows, columns, rows;
    };
    const Case cases[] = {{0, 0, 2, 5}, {3, 0, 2, 5}, {0, 4, 2, 5}, {3, 4, 3, 4}};
    for (const Case& c : cases) {
        CardSheet s(c.storedColumns, c.storedRows);
        int columns = -1, rows = -1;
        EXPECT_EQ(s.page.GetPartCount(columns, rows), c.columns * c.rows);
        EXPECT_EQ(columns, c.columns) << c.storedColumns << c.storedRows;
        EXPECT_EQ(rows, c.rows);
    }
    // A label passing the sheet's edge by up to 1,000 units still counts.
    CardSheet s;
    s.page.m_grid.m_origin = CPoint(4001000, 0);
    int columns = 0, rows = 0;
    s.page.GetPartCount(columns, rows);
    EXPECT_EQ(columns, 2);
    s.page.m_grid.m_origin = CPoint(4001001, 0);
    s.page.GetPartCount(columns, rows);
    EXPECT_EQ(columns, 1);
}

TEST(PagePartsTest, PartOffsetsAndOrigins)
{
    CardSheet s;
    CPoint pt;
    EXPECT_EQ(s.page.GetPartOffset(pt), CPoint(0, 0));
    EXPECT_EQ(s.page.GetPartOrigin(pt), s.page.m_ptPosition);
    struct Case {
        int part;
        CPoint offset;
    };
    const Case cases[] = {
        {1, {1500000, 1350000}}, {3, {1500000, 6750000}}, {10, {10000000, 22950000}}};
    for (const Case& c : cases) {
        s.page.SetPartIndex(c.part);
        EXPECT_EQ(s.page.GetPartOffset(pt), c.offset) << c.part;
        EXPECT_EQ(pt, c.offset);
        // The origin is part 1's corner in the work area, whatever part.
        EXPECT_EQ(s.page.GetPartOrigin(pt), s.page.m_ptPosition + CSize(1500000, 1350000));
        EXPECT_EQ(s.page.GetPageSize(), CSize(8500000, 5400000));
    }
}

TEST(PagePartsTest, DesignFitsFirstLabel)
{
    const CPoint first(1500000, 1350000);
    struct Case {
        const char* what;
        CRect object; // relative to the first label's corner; empty: none
        int columns, rows;
        BOOL fits;
    };
    const Case cases[] = {
        {"empty page, ten labels", CRect(), 0, 0, TRUE},
        {"one label", CRect(0, 0, 10, 10), 1, 1, FALSE},
        {"inside label 1", CRect(100, 100, 200, 200), 0, 0, TRUE},
        {"across labels 1 and 2", CRect(8000000, 0, 9000000, 10), 0, 0, TRUE},
        {"wholly in label 2", CRect(8600000, 0, 9000000, 10), 0, 0, FALSE},
        {"touching label 1's edge", CRect(8500000, 0, 8600000, 10), 0, 0, FALSE},
    };
    for (const Case& c : cases) {
        CardSheet s(c.columns, c.rows);
        if (!c.object.IsRectEmpty()) {
            // Place at the sheet's first-label corner in the work area.
            const CPoint at = s.page.m_ptPosition + CSize(first.x, first.y);
            Place(s.page, new Shape(c.object), at.x, at.y);
        }
        Place(s.page, new Shape(CRect())); // empty objects are skipped
        EXPECT_EQ(s.page.DesignFitsFirstLabel(), c.fits) << c.what;
    }
}

TEST(PagePartsTest, ZeroStepCountsOneLabel)
{
    CardSheet s;
    s.page.m_grid.m_step = CPoint(0, -5);
    int columns = 0, rows = 0;
    EXPECT_EQ(s.page.GetPartCount(columns, rows), 1);
    s.page.SetPartIndex(3);
    CPoint pt;
    EXPECT_EQ(s.page.GetPartOffset(pt), CPoint(1500000, 1350000 - 2 * 5));
    EXPECT_FALSE(s.page.DesignFitsFirstLabel());
}
