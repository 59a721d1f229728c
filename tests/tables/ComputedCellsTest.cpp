// Computed cells: the arithmetic over cell texts in both decimal notations,
// the packing of the fields' values, and a sum field living in a cell's text.
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tables/ComputedField.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/tables/TableFixtures.h"
#include "text/CNewBlock.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace table_test;

namespace {

// Sets the default locale of Qt for the life of the object, since the cell arithmetic reads and
// writes numbers in that notation. The destructor goes back to the system's locale and not to the
// one found before, so two of these should not be nested.
struct ComputeLocale {
    explicit ComputeLocale(QLocale::Language language)
    {
        QLocale::setDefault(QLocale(language, QLocale::AnyTerritory));
    }
    ~ComputeLocale() { QLocale::setDefault(QLocale::system()); }
};

// A one-column table whose cells hold the texts.
std::unique_ptr<CTableau> Column(const std::vector<const char*>& texts)
{
    auto table = Table(int(texts.size()), 1, 0, CRect(0, 0, 400000, 100000 * int(texts.size())));
    for (size_t r = 0; r < texts.size(); ++r)
        table->FindCell(int(r), 0)->SetText(texts[r]);
    return table;
}

// Adds rows r0 to r1 of column 0, both included, leaving out one cell if given.
std::string Sum(CTableau& t, int r0, int r1, CDraw* excluded = nullptr)
{
    CString text;
    t.SumRange(text, r0, 0, r1, 0, excluded);
    return std::string(text);
}

// Combines two cells of column 0. The expectations below fix the codes: 0 adds, 1 multiplies, 2
// subtracts rb from ra and 3 divides ra by rb.
std::string Binary(CTableau& t, int ra, int rb, int operation)
{
    CString text;
    t.ComputeBinary(text, ra, 0, rb, 0, operation);
    return std::string(text);
}

// Applies an operation to one cell of column 0: 0 raises it to the power n, 1 takes its inverse
// and ignores n, 2 takes n percent of it.
std::string Unary(CTableau& t, int row, int n, int operation)
{
    CString text;
    t.ComputeUnary(text, row, 0, n, operation);
    return std::string(text);
}

class CellArithmetic : public ::testing::TestWithParam<QLocale::Language> {};

TEST_P(CellArithmetic, ResultsInTheUsersNotation)
{
    ComputeLocale locale(GetParam());
    const bool comma = GetParam() == QLocale::French;
    // Turns an expected result written with a point into the notation of the locale under test.
    const auto shown = [comma](std::string s) {
        if (comma)
            for (char& c : s)
                c = c == '.' ? ',' : c;
        return s;
    };
    const std::string half = comma ? "3,5" : "3.5";
    // The checks below name these cells by row, from 0: row 5 is the 7 with blanks, row 6 is
    // empty, rows 10 and 11 hold the same number in the two notations. Inserting a text in the
    // middle would shift them.
    auto t = Column({"1", "2", half.c_str(), "abc", "4", "  7", "", "0", "2000000000", "2000000000", "1,5", "1.5",
                     "-2.5x"});
    // A result with a fraction shows two decimals and a whole one none, as the next line has it.
    EXPECT_EQ(Sum(*t, 0, 2), shown("6.50"));
    EXPECT_EQ(Sum(*t, 0, 1), "3");
    EXPECT_EQ(Sum(*t, 3, 4), "4") << "a text without a number counts 0";
    EXPECT_EQ(Sum(*t, 0, 2, t->FindCell(2, 0)), "3") << "the excluded cell";
    EXPECT_EQ(Sum(*t, 6, 7), "0");
    // The sum is whole but larger than 2147483647, the largest 32-bit integer; it is then written
    // with two decimals and must not wrap round.
    EXPECT_EQ(Sum(*t, 8, 9), shown("4000000000.00")) << "beyond 32 bits";
    // Reading stops at the first character that does not belong to a number in the current
    // notation. The comma ends "1,5" after the 1 in English, and the point ends "1.5" in French.
    EXPECT_EQ(Sum(*t, 10, 10), comma ? "1,50" : "1") << "one comma five";
    EXPECT_EQ(Sum(*t, 11, 11), comma ? "1" : "1.50") << "one point five";
    EXPECT_EQ(Sum(*t, 12, 12), comma ? "-2" : shown("-2.50"));

    EXPECT_EQ(Binary(*t, 5, 1, 3), shown("3.50")) << "7 / 2, leading blanks skipped";
    EXPECT_EQ(Binary(*t, 5, 7, 3), "###") << "division by 0";
    EXPECT_EQ(Binary(*t, 5, 6, 3), "###") << "division by an empty cell";
    EXPECT_EQ(Binary(*t, 4, 1, 3), "2");
    EXPECT_EQ(Binary(*t, 5, 1, 1), "14");
    EXPECT_EQ(Binary(*t, 1, 5, 2), "-5");
    EXPECT_EQ(Binary(*t, 1, 5, 0), "9");

    EXPECT_EQ(Unary(*t, 1, 3, 0), "8") << "2^3";
    EXPECT_EQ(Unary(*t, 5, 0, 0), "1") << "x^0";
    // A negative exponent counts as 0: 7 to the power -2 gives 1 and not a fraction.
    EXPECT_EQ(Unary(*t, 5, -2, 0), "1");
    EXPECT_EQ(Unary(*t, 4, 0, 1), shown("0.25")) << "1/4";
    EXPECT_EQ(Unary(*t, 7, 0, 1), "###") << "1/0";
    EXPECT_EQ(Unary(*t, 0, 15, 2), shown("0.15"));
    CTableau& cells = *t;
    // Row 0 changes from 1 to 200, so 15 percent of it is now the whole number 30, shown without
    // decimals.
    cells.FindCell(0, 0)->SetText("200");
    EXPECT_EQ(Unary(*t, 0, 15, 2), "30");
    cells.FindCell(0, 0)->SetText("3");
    EXPECT_EQ(Unary(*t, 0, 150, 2), shown("4.50")) << "3 at 150 %";
    // 32767 is the largest exponent a packed field can hold; 4 raised to it exceeds what a double
    // can represent.
    EXPECT_EQ(Unary(*t, 4, 32767, 0), "###") << "an overflowing power";
}

INSTANTIATE_TEST_SUITE_P(Locales, CellArithmetic, ::testing::Values(QLocale::English, QLocale::French));

TEST(CellArithmetic, CellsOutsideTheGridAreNeverRead)
{
    // Rows 0 and 1 exist. A range that is partly outside gives "###" as a whole and not the sum of
    // the cells that do exist.
    auto t = Column({"1", "2"});
    EXPECT_EQ(Sum(*t, 0, 2), "###");
    EXPECT_EQ(Sum(*t, -1, 1), "###");
    EXPECT_EQ(Binary(*t, 0, 5, 0), "###");
    EXPECT_EQ(Unary(*t, -1, 2, 0), "###");
    CString text;
    t->SumRange(text, 0, 0, 1, 3, nullptr);
    EXPECT_EQ(std::string(text), "###") << "column 3 of one column";
}

TEST(ComputedField, PackingByHandWrittenValues)
{
    int v = 0;
    CComputedField sum;
    // The kind is left at its default, which is the sum, 20. From the low byte up, the value holds
    // row, column, second row and second column: 0, 1, 2, 1 gives 0x01020100.
    sum.row = 0, sum.column = 1, sum.row2 = 2, sum.column2 = 1;
    ASSERT_TRUE(PackComputedField(sum, v));
    EXPECT_EQ(unsigned(v), 0x01020100u) << "a sum over rows 0-2 of column 1";

    CComputedField power;
    // The kinds with a number keep row and column in the low half and put n in the high half as 16
    // signed bits.
    power.kind = 24, power.row = 2, power.column = 1, power.n = 3;
    ASSERT_TRUE(PackComputedField(power, v));
    EXPECT_EQ(unsigned(v), 0x00030102u);

    struct {
        float factor;
        unsigned high;
    } const factors[] = {{1.5f, 150}, {-0.5f, 0xFFCE}, {2.0f, 200}};
    // A factor is stored as a percentage. -0.5 becomes -50, which is 0xFFCE in 16 bits, and must
    // come back negative after unpacking.
    for (const auto& f : factors) {
        int percent = 0;
        ASSERT_TRUE(FactorToPercent(f.factor, percent));
        CComputedField scaled;
        scaled.kind = 26, scaled.row = 4, scaled.column = 3, scaled.n = percent;
        ASSERT_TRUE(PackComputedField(scaled, v));
        EXPECT_EQ(unsigned(v) >> 16, f.high) << f.factor;
        EXPECT_EQ(unsigned(v) & 0xFFFF, 0x0304u);
        // The kind has to be given again: the packed value does not contain it, and the high half
        // is a second cell for some kinds and a number for others.
        const CComputedField back = UnpackComputedField(26, v);
        EXPECT_EQ(back.row, 4);
        EXPECT_EQ(back.column, 3);
        EXPECT_EQ(back.n, percent);
    }
    int percent = 0;
    EXPECT_FALSE(FactorToPercent(400.0f, percent)) << "40000 does not fit in 16 signed bits";

    const CComputedField s = UnpackComputedField(20, 0x01020100);
    EXPECT_EQ(s.row, 0);
    EXPECT_EQ(s.column, 1);
    EXPECT_EQ(s.row2, 2);
    EXPECT_EQ(s.column2, 1);
    const CComputedField p = UnpackComputedField(24, 0x00030102);
    EXPECT_EQ(p.row, 2);
    EXPECT_EQ(p.column, 1);
    EXPECT_EQ(p.n, 3);

    // "+" between columns 0 and 2 of row 1 is the range over columns 0 to 2.
    const CComputedField plus = OperationField(0, TRUE, 1, 3, 0, 2, 0);
    EXPECT_EQ(plus.kind, 20);
    EXPECT_EQ(plus.row, 1);
    EXPECT_EQ(plus.column, 0);
    EXPECT_EQ(plus.row2, 1);
    EXPECT_EQ(plus.column2, 2);
    // The operation is added to 20 to give the kind, here 23. With FALSE the column stays fixed at
    // 2 and the two numbers are rows; with TRUE, as above, the row is fixed and they are columns.
    const CComputedField down = OperationField(3, FALSE, 4, 2, 1, 3, 0);
    EXPECT_EQ(down.kind, 23);
    EXPECT_EQ(down.row, 1);
    EXPECT_EQ(down.column, 2);
    EXPECT_EQ(down.row2, 3);
    EXPECT_EQ(down.column2, 2);
    const CComputedField topLeft = OperationField(5, TRUE, 0, 0, -1, -1, 0);
    ASSERT_TRUE(PackComputedField(topLeft, v)) << "no earlier cell: a position no table reads";
    // -1 is accepted and packs as the byte 0xFF, whereas the -2 tried below is refused.
    EXPECT_EQ(unsigned(v), 0x0000FF00u) << "column -1 of row 0";

    // What does not fit is refused and nothing is written.
    const int kept = 12345;
    // A recognisable value, checked after the four refusals, shows that none of them wrote to the
    // output.
    v = kept;
    CComputedField wide = sum;
    wide.column2 = 256;
    EXPECT_FALSE(PackComputedField(wide, v));
    wide = sum;
    wide.row = -2;
    EXPECT_FALSE(PackComputedField(wide, v));
    CComputedField big = power;
    big.n = 32768;
    EXPECT_FALSE(PackComputedField(big, v));
    big.n = -32769;
    EXPECT_FALSE(PackComputedField(big, v));
    EXPECT_EQ(v, kept);
}

// A sum field in the cell below 1, 2 and 3.5 follows the cells' texts.
TEST(ComputedField, ASumInACellFollowsItsCells)
{
    document_test::NoPrinterApp s;
    // Fixes the notation, since "3.5" and "6.50" hold in English but not in every locale of a
    // machine running the test.
    ComputeLocale locale(QLocale::English);
    auto t = Table(4, 2, 0, CRect(0, 0, 400000, 400000));
    const char* values[3] = {"1", "2", "3.5"};
    for (int r = 0; r < 3; ++r)
        t->FindCell(r, 0)->SetText(values[r]);
    CCell* total = t->FindCell(3, 0);
    CComputedField sum;
    sum.row = 0, sum.column = 0, sum.row2 = 3, sum.column2 = 0; // the block includes the cell itself
    int packed = 0;
    ASSERT_TRUE(PackComputedField(sum, packed));
    total->GetBlock()->InsertField(packed, 20, TRUE);
    // Reads the total as displayed and keeps what precedes the first blank, because more text
    // follows the field in the cell.
    const auto shown = [total] {
        CString text;
        total->GetText(text, 2);
        return std::string(text.Left(text.Find(' ')));
    };
    EXPECT_EQ(shown(), "6.50");
    t->FindCell(1, 0)->SetText("4");
    // 1 + 4 + 3.5. No call recalculates the field: reading the text of its cell is enough to get
    // the new sum.
    EXPECT_EQ(shown(), "8.50");

    // A second cell that adds the first: fields read fields.
    CCell* twice = t->FindCell(3, 1);
    CComputedField both;
    both.row = 3, both.column = 0, both.row2 = 3, both.column2 = 0;
    ASSERT_TRUE(PackComputedField(both, packed));
    twice->GetBlock()->InsertField(packed, 20, TRUE);
    CString text;
    twice->GetText(text, 0);
    EXPECT_EQ(std::string(text.Left(4)), "8.50");

    // Fields that add each other end in "###" instead of recursing.
    CCell* back = t->FindCell(2, 1);
    // This field reads cell (3, 1) and the one named up reads cell (2, 1). Each is then placed in
    // the cell that the other reads, which closes the circle.
    CComputedField loop;
    loop.row = 3, loop.column = 1, loop.row2 = 3, loop.column2 = 1;
    ASSERT_TRUE(PackComputedField(loop, packed));
    // Empties the cell of its earlier field first, so that it holds nothing but its half of the
    // circle.
    t->FindCell(3, 1)->SetText("");
    CComputedField up;
    up.row = 2, up.column = 1, up.row2 = 2, up.column2 = 1;
    int packedUp = 0;
    ASSERT_TRUE(PackComputedField(up, packedUp));
    twice->GetBlock()->InsertField(packedUp, 20, TRUE);
    back->GetBlock()->InsertField(packed, 20, TRUE);
    back->GetText(text, 0);
    EXPECT_EQ(std::string(text.Left(3)), "###");

    // The referenced rows deleted: the field names cells that no longer exist.
    t->DeleteRow(2, TRUE);
    // The lower row went first so that its number was not shifted. Two rows remain while the field
    // still names rows 0 to 3; the pointer to the total stays valid because its own row was kept.
    t->DeleteRow(1, TRUE);
    EXPECT_EQ(shown(), "###");
}

} // namespace
