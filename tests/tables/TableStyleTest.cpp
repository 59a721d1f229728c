// A table's look captured for a table style: uniformity, comparison and
// copy by the chosen attribute groups, and the list of run, column and
// last-cell records.
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/tables/TableFixtures.h"
#include "text/CNewBlock.h"
#include "text/styles/CTextStyle.h"
#include "view/dialogs/text/CDlgTextStyle.h"

#include <gtest/gtest.h>

#include <vector>

using namespace table_test;

namespace {

// Returns a reference into the cell's own block, so an assignment changes the table under test.
// FindCell's result is used unchecked, so r and c must lie inside the table.
CCharAttr& Typing(CTableau& t, int r, int c) { return t.FindCell(r, c)->GetBlock()->m_typingCharAttr; }

// Keeps the list's order, so the expected vectors check the sequence of the records as well as
// their values.
std::vector<int> Spans(const std::vector<std::unique_ptr<CTextStyle>>& list, int kind)
{
    std::vector<int> spans;
    for (const auto& s : list)
        if (s->m_nCellKind == kind)
            spans.push_back(s->m_nColumn);
    return spans;
}

TEST(TableStyle, RecordsOfUniformAndMixedTables)
{
    document_test::NoPrinterApp s;
    const CDlgTableauStyle all;
    auto square = Table(2, 2, 0, CRect(0, 0, 400000, 400000));
    EXPECT_TRUE(square->HasUniformStyle());
    std::vector<std::unique_ptr<CTextStyle>> list;
    square->BuildStyleList(all, list);
    // Stops the test on a wrong count, because the lines below index the list directly.
    ASSERT_EQ(list.size(), 5u) << "two runs, two columns, the last cell";
    EXPECT_EQ(Spans(list, 1), (std::vector<int>{0xFF00, 0xFF00}));
    EXPECT_EQ(list[0]->m_nRow, 0);
    EXPECT_EQ(list[1]->m_nRow, 1);
    EXPECT_EQ(Spans(list, 0), (std::vector<int>{0, 1}));
    EXPECT_EQ(list[2]->m_nRow, 2) << "a column record holds the row count";
    EXPECT_EQ(list[4]->m_nCellKind, 2);
    EXPECT_EQ(list[4]->m_nRow, 2);
    EXPECT_EQ(list[4]->m_nColumn, 2);

    // Bold, plain, bold: three runs.
    auto row = Table(1, 3, 0, CRect(0, 0, 600000, 200000));
    for (int c = 0; c < 3; ++c)
        Typing(*row, 0, c).m_logFont.lfWeight = c == 1 ? 400 : 700;
    EXPECT_FALSE(row->HasUniformStyle());
    list.clear();
    row->BuildStyleList(all, list);
    // A run packs its first column in the low byte and the column after its last in the high byte:
    // the plain middle cell gives (2 << 8) | 1. A run that reaches the end of the row has 0xFF
    // there instead of a column, which is why a uniform row gives 0xFF00.
    EXPECT_EQ(Spans(list, 1), (std::vector<int>{(1 << 8) | 0, (2 << 8) | 1, 0xFF00 | 2}));
    EXPECT_EQ(list[0]->m_nBold, 1);
    EXPECT_EQ(list[1]->m_nBold, 0);
    EXPECT_EQ(Spans(list, 0), (std::vector<int>{0, 1, 2}));

    auto one = Table(1, 1, 0, CRect(0, 0, 200000, 200000));
    list.clear();
    one->BuildStyleList(all, list);
    ASSERT_EQ(list.size(), 3u);
    // One cell is a run from column 0 to the row's end, so it packs like a full uniform row.
    EXPECT_EQ(list[0]->m_nColumn, 0xFF00);
    EXPECT_EQ(list[1]->m_nCellKind, 0);
    EXPECT_EQ(list[2]->m_nCellKind, 2);
}

TEST(TableStyle, ChosenGroupsDecideEqualityAndCopies)
{
    document_test::NoPrinterApp s;
    auto t = Table(1, 2, 0, CRect(0, 0, 400000, 200000));
    CCell* a = t->FindCell(0, 0);
    CCell* b = t->FindCell(0, 1);
    CDlgTableauStyle fontOnly;
    // With these flags cleared the font face still counts, while size, colour and margin
    // differences do not.
    fontOnly.m_bSize = fontOnly.m_bTextColor = fontOnly.m_bBold = fontOnly.m_bItalic = fontOnly.m_bUnderline = FALSE;
    fontOnly.m_bBorder = fontOnly.m_bFill = fontOnly.m_bJust = fontOnly.m_bVJust = FALSE;
    fontOnly.m_bSpacing = FALSE;
    const CDlgTableauStyle all;

    Typing(*t, 0, 1).m_color = RGB(200, 0, 0);
    EXPECT_TRUE(t->CompareCellStyle(fontOnly, a, b)) << "colour is not a font's";
    EXPECT_FALSE(t->CompareCellStyle(all, a, b));
    EXPECT_FALSE(t->HasUniformStyle());
    // Put back so that the highlight is the one difference left for the next checks.
    Typing(*t, 0, 1).m_color = Typing(*t, 0, 0).m_color;

    // A highlight difference: equal, yet the copy takes the highlight.
    Typing(*t, 0, 0).m_highlightColor = RGB(255, 255, 0);
    Typing(*t, 0, 1).m_highlightColor = RGB(0, 255, 255);
    EXPECT_TRUE(t->HasUniformStyle());
    EXPECT_TRUE(t->CompareCellStyle(all, a, b));
    std::vector<std::unique_ptr<CTextStyle>> list;
    t->BuildStyleList(all, list);
    ASSERT_EQ(Spans(list, 1), std::vector<int>{0xFF00});
    EXPECT_EQ(list[0]->m_highlightColor, RGB(255, 255, 0)) << "the run's first cell";

    // Unchosen groups keep the record's values.
    CTextStyle style;
    // The record starts with its unset values, so a -1 or kStyleNoColor afterwards shows that the
    // copy skipped that group.
    t->CopyCellStyle(fontOnly, b, style);
    EXPECT_EQ(style.m_font.m_strFace, CString("Liberation Sans"));
    EXPECT_EQ(style.m_nSize, -1);
    EXPECT_EQ(style.m_textColor, kStyleNoColor);
    EXPECT_EQ(style.m_nInset, -1);

    // The margin is compared under the full choice but not under fontOnly, and it also ends the
    // table's uniformity.
    b->SetMargin(50000);
    EXPECT_FALSE(t->CompareCellStyle(all, a, b));
    EXPECT_TRUE(t->CompareCellStyle(fontOnly, a, b));
    EXPECT_FALSE(t->HasUniformStyle());
}

} // namespace
