/*
 * Checks the table of paper sizes: 24 fixed formats, then the default printer's paper at index 24
 * and the custom format at 25. The printer is read on first use and its answer kept until
 * ReadPrinterDefault is called. The simulated printer therefore has to be in place before the
 * first question to the table, not before its construction. A4 portrait is the answer when there
 * is no printer.
 */
#include "document/CPaperSizeTable.h"

#include "platform/gdi/DefaultPrinter.h"

#include <gtest/gtest.h>

TEST(CPaperSizeTableTest, StandardEntries)
{
    CFakePrinter none;
    const CPaperSizeTable table;
    const CSize expected[26] = {
        {14800000, 21000000},  {21000000, 29700000}, {29700000, 42000000},
        {42000000, 59400000},  {59400000, 84100000}, {84100000, 118900000},
        {18200000, 25700000},  {25000000, 35400000}, {21590000, 27940000},
        {27940000, 43180000},  {43180000, 55880000}, {55880000, 86360000},
        {86360000, 111760000}, {21590000, 35560000}, {13970000, 21590000},
        {18415000, 26670000},  {11400000, 16200000}, {11400000, 22900000},
        {16200000, 22900000},  {22900000, 32400000}, {32400000, 45800000},
        {17600000, 12500000},  {17600000, 25000000}, {25000000, 35300000},
        {21000000, 29700000},  {21000000, 29700000},
    };
    ASSERT_EQ(table.GetCount(), 26);
    for (int i = 0; i < 26; ++i)
        EXPECT_EQ(table.GetAt(i), expected[i]) << i;
    EXPECT_TRUE(table.IsPrinterPortrait());
    // One past the last entry: an index outside the table gives A4.
    EXPECT_EQ(table.GetAt(26), CSize(21000000, 29700000));
}

TEST(CPaperSizeTableTest, PrinterEntryFollowsTheDefaultPrinter)
{
    struct Case {
        short code, orientation;
        CSize size;
        BOOL portrait;
    };
    const Case cases[] = {
        {1, DMORIENT_LANDSCAPE, {21590000, 27940000}, FALSE}, // Letter, not turned
        {9, DMORIENT_PORTRAIT, {21000000, 29700000}, TRUE},
        {4, DMORIENT_PORTRAIT, {43180000, 27940000}, TRUE},
        {19, DMORIENT_PORTRAIT, {9843000, 22543000}, TRUE},
        {41, DMORIENT_PORTRAIT, {21590000, 33020000}, TRUE},
        {0, DMORIENT_PORTRAIT, {21000000, 29700000}, TRUE},   // a form without a code
        {256, DMORIENT_LANDSCAPE, {21000000, 29700000}, FALSE}, // a custom form
    };
    for (const Case& c : cases) {
        CFakePrinter printer({c.code, c.orientation}, PrinterCaps());
        CPaperSizeTable table;
        // The size follows the paper code alone and is not swapped for landscape. Code 4 is wider
        // than tall even in portrait, and a code without a known size gives A4 while the
        // orientation is still taken from the printer.
        EXPECT_EQ(table.GetAt(24), c.size) << c.code;
        EXPECT_EQ(table.IsPrinterPortrait(), c.portrait) << c.code;
        EXPECT_EQ(table.GetAt(25), CSize(21000000, 29700000));
    }
    // Read again after the printer changed (the print setup command).
    CFakePrinter none;
    CPaperSizeTable table;
    {
        CFakePrinter letter({1, DMORIENT_LANDSCAPE}, PrinterCaps());
        // Forces a new reading. The one after this block finds no printer and goes back to A4
        // portrait instead of keeping Letter.
        table.ReadPrinterDefault();
        EXPECT_EQ(table.GetAt(24), CSize(21590000, 27940000));
    }
    table.ReadPrinterDefault();
    EXPECT_EQ(table.GetAt(24), CSize(21000000, 29700000));
    EXPECT_TRUE(table.IsPrinterPortrait());
}

// Start-up makes the table without asking the print system: the printer's
// paper is read when first wanted, then kept until read again.
TEST(CPaperSizeTableTest, ThePrinterIsAskedWhenItsPaperIsFirstWanted)
{
    CFakePrinter none;
    const CPaperSizeTable table;
    {
        CFakePrinter letter({1, DMORIENT_LANDSCAPE}, PrinterCaps());
        // The table was made while there was no printer, so a reading at construction would have
        // answered TRUE here.
        EXPECT_FALSE(table.IsPrinterPortrait());
        EXPECT_EQ(table.GetAt(24), CSize(21590000, 27940000));
    }
    EXPECT_EQ(table.GetAt(24), CSize(21590000, 27940000)) << "kept once read";
    EXPECT_FALSE(table.IsPrinterPortrait());
}
