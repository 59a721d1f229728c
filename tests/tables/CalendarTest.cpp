// Month calendars: the grid of a date, its texts, a change of date in
// place, the disabled structure, the archive and the copy; and the
// calendar dialog.
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "resources/StringIds.h"
#include "tables/CCalende.h"
#include "tables/CCell.h"
#include "view/dialogs/tables/CDlgCalende.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/tables/TableFixtures.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDate>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using pavo_test::Bytes;
using namespace table_test;

// Months count from 0, and a week row runs Monday to Sunday. The expected rows are the weeks the
// month touches plus one row each for day names and title when those are not 0.
TEST(Calendar, RowsFollowTheWeeksOfTheMonth)
{
    // May 2010 starts on a Saturday, so 5 blanks and 31 days make 36 cells, which need 6 rows;
    // with both header rows that is 8. December 9999 has 2 blanks and 31 days, so 5 weeks and 7
    // rows in all.
    struct Case {
        int month, year, dayNames, title, rows;
    } cases[] = {
        {1, 2010, 0, 0, 4}, // February 2010: a Monday, 28 days
        {4, 2010, 0, 0, 6}, // May 2010: a Saturday, 31 days
        {1, 2010, 1, 1, 6},
        {4, 2010, 2, 2, 8},
        {11, 9999, 1, 1, 7}, // the last month the dialog's years reach
        {0, 10000, 1, 0, 7}, // 1 January 10000 is a Saturday
        {5, 10000, 0, 0, 5},
    };
    for (const Case& c : cases) {
        auto cal = Calendar(c.month, c.year, c.dayNames, c.title);
        EXPECT_EQ(cal->GetRowCount(), c.rows) << c.month << " " << c.year;
        EXPECT_EQ(cal->GetColumnCount(), 7);
        EXPECT_EQ(cal->GetTableKind(), 3);
    }
    // A year the dates cannot hold still gives a bounded grid.
    auto odd = Calendar(3, 0, 0, 0);
    // With no header rows the limits are those of any month: 28 days from a Monday fill 4 rows,
    // and 31 days from a Sunday take 37 cells, so 6 rows.
    EXPECT_GE(odd->GetRowCount(), 4);
    EXPECT_LE(odd->GetRowCount(), 6);
}

TEST(Calendar, TextsOfTitleDayNamesAndDays)
{
    // Day names 2 gives initials and title 1 gives month with year. Two header rows push the first
    // week down to row 2.
    auto may = Calendar(4, 2010, 2, 1);
    EXPECT_EQ(CellText(*may, 0, 0), "Mai 2010");
    // The first cell of the block does not count itself, so a merge over 7 columns lists 6 cells.
    EXPECT_EQ(may->FindCell(0, 0)->MergedCells().size(), 6u) << "the title row is one block";
    EXPECT_EQ(RowTexts(*may, 1), (std::vector<std::string>{"L", "M", "M", "J", "V", "S", "D"}));
    EXPECT_EQ(RowTexts(*may, 2), (std::vector<std::string>{"", "", "", "", "", "1", "2"}));
    // The 31st sits at position 5 + 30 = 35, which is column 0 of the sixth week. After two header
    // rows that is row 7, and the days past the end of the month stay empty.
    EXPECT_EQ(RowTexts(*may, 7), (std::vector<std::string>{"31", "", "", "", "", "", ""}));

    auto march = Calendar(2, 2008, 3, 2);
    EXPECT_EQ(CellText(*march, 0, 0), "Mars");
    EXPECT_EQ(RowTexts(*march, 1), (std::vector<std::string>{"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"}));
    EXPECT_EQ(CellText(*Calendar(2, 2008, 0, 1), 0, 0), "Mars 2008");
    EXPECT_EQ(RowTexts(*Calendar(0, 2007, 1, 0), 0)[6], "Dimanche");

    // August 2010 starts on a Sunday: its 1 is in the last column.
    auto august = Calendar(7, 2010, 0, 0);
    EXPECT_EQ(RowTexts(*august, 0), (std::vector<std::string>{"", "", "", "", "", "", "1"}));

    // Equal columns, however wide the widest day name.
    auto full = Calendar(8, 2010, 1, 1);
    for (int c = 1; c < 7; ++c)
        EXPECT_EQ(full->GetColumnWidth(c), full->GetColumnWidth(0)) << c;
    // The starting values differ from the expected ones, so a field that GetDateFields left
    // unwritten would show.
    int month = -1, year = 0, dayNames = -1, title = -1;
    full->GetDateFields(&month, &year, &dayNames, &title);
    EXPECT_EQ(std::vector<int>({month, year, dayNames, title}), std::vector<int>({8, 2010, 1, 1}));
}

TEST(Calendar, ANewDateOrOtherHeaderRowsInPlace)
{
    auto cal = Calendar(1, 2010, 2, 1);
    ASSERT_EQ(cal->GetRowCount(), 6);
    // A format a cell was given survives the change.
    cal->FindCell(3, 0)->SetVerticalJustification(2);
    cal->SetDate(4, 2010, 2, 1);
    EXPECT_EQ(cal->GetRowCount(), 8);
    EXPECT_EQ(CellText(*cal, 0, 0), "Mai 2010");
    EXPECT_EQ(RowTexts(*cal, 2), (std::vector<std::string>{"", "", "", "", "", "1", "2"}));
    EXPECT_EQ(RowTexts(*cal, 7), (std::vector<std::string>{"31", "", "", "", "", "", ""}));
    EXPECT_EQ(cal->FindCell(3, 0)->GetVerticalJustification(), 2);
    // Going back shrinks the grid from 8 rows to 6. The last week has to end at 28, with nothing
    // of May left in the cells that are reused.
    cal->SetDate(1, 2010, 2, 1);
    EXPECT_EQ(cal->GetRowCount(), 6);
    EXPECT_EQ(RowTexts(*cal, 2), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(RowTexts(*cal, 5), (std::vector<std::string>{"22", "23", "24", "25", "26", "27", "28"}));

    // The day names off: that row alone goes.
    const std::vector<std::string> weeks = RowTexts(*cal, 2);
    cal->SetDate(1, 2010, 0, 1);
    EXPECT_EQ(cal->GetRowCount(), 5);
    EXPECT_EQ(CellText(*cal, 0, 0), "Février 2010");
    EXPECT_EQ(RowTexts(*cal, 1), weeks);
    // Back on, in another style; the title off, then on alone.
    cal->SetDate(1, 2010, 3, 0);
    EXPECT_EQ(cal->GetRowCount(), 5);
    EXPECT_EQ(RowTexts(*cal, 0), (std::vector<std::string>{"Lu", "Ma", "Me", "Je", "Ve", "Sa", "Di"}));
    EXPECT_EQ(RowTexts(*cal, 1), weeks);
    // Here the title returns and the month grows in one call. The title row must be merged again,
    // and the expected count is taken from the same month without headers, plus two.
    cal->SetDate(2, 2008, 3, 2);
    EXPECT_EQ(CellText(*cal, 0, 0), "Mars");
    EXPECT_EQ(cal->FindCell(0, 0)->MergedCells().size(), 6u);
    EXPECT_EQ(cal->GetRowCount(), 2 + Calendar(2, 2008, 0, 0)->GetRowCount());
}

TEST(Calendar, TheStructureFollowsTheDateAlone)
{
    // Each structural edit of a table is tried in turn, and the grid is compared only at the end.
    // The first week, with 1 and 2 in its last two columns, serves as the reference.
    auto cal = Calendar(4, 2010, 1, 1);
    const int rows = cal->GetRowCount();
    const std::vector<std::string> first = RowTexts(*cal, 2);
    cal->FindCell(2, 0)->SetSelected(1);
    cal->FindCell(2, 1)->SetSelected(1);
    EXPECT_FALSE(cal->CanMergeSelection());
    std::vector<CCell*> pair = {cal->FindCell(3, 0), cal->FindCell(3, 1)};
    // MergeCells is also called directly, since refusing the selection in CanMergeSelection does
    // not by itself show that the merge is refused.
    cal->MergeCells(pair);
    EXPECT_TRUE(cal->FindCell(3, 0)->MergedCells().empty());
    cal->AddRow(1);
    cal->InsertRow(2, FALSE);
    cal->DeleteRow(2, TRUE);
    cal->AddColumn(1);
    cal->DeleteColumn(0, TRUE);
    EXPECT_FALSE(cal->Permute(0, 2, 5));
    std::vector<int> order(static_cast<size_t>(rows));
    cal->SortRows(0, FALSE, order);
    EXPECT_EQ(cal->GetRowCount(), rows);
    EXPECT_EQ(cal->GetColumnCount(), 7);
    // The texts are compared as well as the counts, because one column added and one deleted would
    // cancel out in the column count.
    EXPECT_EQ(RowTexts(*cal, 2), first);
}

TEST(Calendar, TheArchiveHoldsTheDateAfterTheTable)
{
    auto cal = Calendar(2, 2008, 2, 1);
    cal->SetCellSpacing(30000);
    const Bytes saved = StoreObject(cal.get());
    // The size is asserted first because the next line steps back 16 bytes from the end: four
    // DWORDs holding month, year, day names and title, in that order.
    ASSERT_GE(saved.size(), 16u);
    EXPECT_TRUE(std::equal(saved.end() - 16, saved.end(), Dwords({2, 2008, 2, 1}).begin()));
    auto read = LoadObject(saved);
    auto* back = dynamic_cast<CCalende*>(read.get());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->GetRowCount(), cal->GetRowCount());
    EXPECT_EQ(CellText(*back, 0, 0), "Mars 2008");
    EXPECT_EQ(RowTexts(*back, 1), RowTexts(*cal, 1));
    // Storing the loaded calendar again must give the same bytes, which also covers what the
    // checks above do not read, such as the cell spacing.
    EXPECT_EQ(StoreObject(back), saved);

    // Values written by hand: what a calendar cannot hold is damage.
    struct Case {
        // The first case holds the highest value accepted in each field: 11, 3 and 2. Each of the
        // others puts a single field out of range, and 0xFFFFFFFF would be -1 if read as a signed
        // month.
        DWORD month, dayNames, title;
        bool ok;
    } cases[] = {{11, 3, 2, true}, {12, 1, 1, false}, {0, 4, 1, false}, {0, 1, 3, false}, {0xFFFFFFFF, 0, 0, false}};
    for (const Case& c : cases) {
        // Only the four trailing values are replaced; the table before them is still that of March
        // 2008. That is why the accepted case is checked by its date fields and not by its rows.
        Bytes bytes(saved.begin(), saved.end() - 16);
        const Bytes tail = Dwords({c.month, 2008, c.dayNames, c.title});
        bytes.insert(bytes.end(), tail.begin(), tail.end());
        auto object = LoadObject(bytes);
        EXPECT_EQ(object != nullptr, c.ok) << c.month << " " << c.dayNames << " " << c.title;
        if (auto* loaded = dynamic_cast<CCalende*>(object.get())) {
            int m = 0, y = 0, d = 0, t = 0;
            loaded->GetDateFields(&m, &y, &d, &t);
            EXPECT_EQ(std::vector<int>({m, y, d, t}), std::vector<int>({11, 2008, 3, 2}));
        }
    }
}

TEST(Calendar, TheCopyKeepsCellsMergesAndSpacing)
{
    auto cal = Calendar(4, 2010, 1, 1);
    cal->SetCellSpacing(40000);
    std::unique_ptr<CDraw> copied(cal->Clone());
    auto* copy = dynamic_cast<CCalende*>(copied.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetCellSpacing(), 40000);
    EXPECT_EQ(copy->FindCell(0, 0)->MergedCells().size(), 6u);
    EXPECT_EQ(RowTexts(*copy, 2), RowTexts(*cal, 2));
    const CRect before = CellRect(*copy, 4, 3);
    EXPECT_EQ(before, CellRect(*cal, 4, 3));
    // Setting the spacing to its present value forces a new layout. It would move cells if the
    // copy had taken over the rectangles but not the data they are computed from.
    copy->SetCellSpacing(copy->GetCellSpacing());
    EXPECT_EQ(CellRect(*copy, 4, 3), before) << "a relayout leaves every cell where it was";
    copy->SetDate(1, 2010, 1, 1);
    EXPECT_EQ(copy->GetRowCount(), 6);
    // The copy now shows February, 4 weeks and 2 header rows, while the original keeps its 8 rows
    // for May, so the two share no cells.
    EXPECT_EQ(cal->GetRowCount(), 8);
}

TEST(CalendarDialog, ANewCalendarOpensOnTodayWithInitials)
{
    // The callback only records what it sees, and the checks follow once the dialog has closed.
    // The structure is declared outside because the callback fills it by reference.
    struct Seen {
        QString month, year, caption;
        bool initials = false, stylesEnabled = false, stylesGreyed = false, monthGreyed = false, twelveShown = false;
    } seen;
    CDlgCalende dialog;
    // The callback has to be set up before DoModal, which does not return until the dialog closes.
    // Its last click, on OK, is what ends it.
    WhenModal([&] {
        auto* month = qobject_cast<QComboBox*>(ModalControl(CDlgCalende::IDC_MONTH));
        auto* year = qobject_cast<QComboBox*>(ModalControl(CDlgCalende::IDC_YEAR));
        seen.month = month ? month->currentText() : QString();
        seen.year = year ? year->currentText() : QString();
        seen.caption = QApplication::activeModalWidget()->windowTitle();
        auto* initials = qobject_cast<QAbstractButton*>(ModalControl(CDlgCalende::IDC_INITIALS));
        seen.initials = initials && initials->isChecked();
        seen.stylesEnabled = initials && initials->isEnabled();
        seen.twelveShown = ModalControl(CDlgCalende::IDC_TWELVE_MONTHS)->isVisible();
        // The initial state has been read by now. Day names start switched on, so this click turns
        // them off and must grey the three style buttons.
        ClickModal(CDlgCalende::IDC_DAY_NAMES);
        seen.stylesGreyed = !ModalControl(CDlgCalende::IDC_FULL)->isEnabled() &&
                            !ModalControl(CDlgCalende::IDC_INITIALS)->isEnabled() &&
                            !ModalControl(CDlgCalende::IDC_TWO_LETTERS)->isEnabled();
        ClickModal(CDlgCalende::IDC_TWELVE_MONTHS);
        seen.monthGreyed =
            !ModalControl(CDlgCalende::IDC_MONTH)->isEnabled() && !ModalControl(CDlgCalende::IDC_MONTH_LABEL)->isEnabled();
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const QDate today = QDate::currentDate();
    EXPECT_EQ(seen.caption.toStdString(), "Calendrier");
    CString monthName;
    // The month strings have consecutive identifiers from January on, while QDate counts months
    // from 1, hence the subtraction.
    monthName.LoadString(IDS_MONTH_JANUARY + UINT(today.month() - 1));
    EXPECT_EQ(seen.month, monthName.ToQString());
    EXPECT_EQ(dialog.m_nMonthIndex, today.month() - 1);
    EXPECT_EQ(seen.year.toInt(), today.year());
    EXPECT_EQ(dialog.GetYear(), today.year());
    EXPECT_TRUE(seen.initials);
    EXPECT_TRUE(seen.stylesEnabled);
    EXPECT_TRUE(seen.twelveShown);
    EXPECT_TRUE(seen.stylesGreyed);
    EXPECT_TRUE(seen.monthGreyed);
    EXPECT_EQ(dialog.m_bDayNames, 0);
    EXPECT_EQ(dialog.GetDayNameKind(), 0) << "no day names whatever the radio";
    EXPECT_EQ(dialog.m_bTwelveMonths, 1);
    EXPECT_EQ(dialog.m_bTitle, 0);
}

TEST(CalendarDialog, EditingACalendarHidesTwelveMonths)
{
    // Day names 0 must leave all three style buttons unchecked, and twelve set to 1 must disable
    // the month list even though its own check box is hidden.
    struct Case {
        int dayNames, title, twelve;
        bool anyRadio, monthEnabled;
    } cases[] = {{0, 1, 0, false, true}, {3, 0, 0, true, true}, {1, 1, 1, true, false}};
    for (const Case& c : cases) {
        CDlgCalende dialog;
        dialog.SetFromCalendar(4, 2010, c.dayNames, c.title, c.twelve);
        // twelveShown starts as true and is expected to be false, so the test also fails if the
        // callback never runs.
        bool twelveShown = true, anyRadio = false, monthEnabled = false;
        QString month, year;
        WhenModal([&] {
            twelveShown = ModalControl(CDlgCalende::IDC_TWELVE_MONTHS)->isVisible();
            for (int id : {CDlgCalende::IDC_FULL, CDlgCalende::IDC_INITIALS, CDlgCalende::IDC_TWO_LETTERS})
                anyRadio = anyRadio || qobject_cast<QAbstractButton*>(ModalControl(id))->isChecked();
            monthEnabled = ModalControl(CDlgCalende::IDC_MONTH)->isEnabled();
            month = qobject_cast<QComboBox*>(ModalControl(CDlgCalende::IDC_MONTH))->currentText();
            year = qobject_cast<QComboBox*>(ModalControl(CDlgCalende::IDC_YEAR))->currentText();
            ClickModal(IDOK);
        });
        ASSERT_EQ(dialog.DoModal(), IDOK);
        EXPECT_FALSE(twelveShown);
        EXPECT_EQ(anyRadio, c.anyRadio) << c.dayNames;
        EXPECT_EQ(monthEnabled, c.monthEnabled);
        EXPECT_EQ(month.toStdString(), "Mai");
        EXPECT_EQ(year.toStdString(), "2010");
        // Closing with OK and no other click must give back the values passed to SetFromCalendar.
        EXPECT_EQ(dialog.GetDayNameKind(), c.dayNames);
        EXPECT_EQ(dialog.m_bTitle, c.title);
    }
}

// A title merged over the row is laid out in the row's width: long and
// short month names alike take one line, so calendars of as many rows are
// as high, whatever the month.
TEST(Calendar, CalendarsOfAsManyRowsAreAsHigh)
{
    for (int title : {1, 2})
        for (int dayNames : {0, 1}) {
            SCOPED_TRACE(std::to_string(title) + " " + std::to_string(dayNames));
            // Maps a row count to the height first seen with it. It is created anew for each
            // header combination, since heights are compared only between calendars with the same
            // header rows.
            std::map<int, int> heightOfRows;
            for (int month = 0; month < 12; ++month) {
                SCOPED_TRACE(month);
                auto c = Calendar(month, 2010, dayNames, title);
                const std::vector<int> heights = Heights(*c);
                EXPECT_EQ(heights.front(), heights.back()) << "the title row holds one line";
                CRect rc;
                c->GetRect(&rc);
                // emplace keeps an entry that already exists, so the first month with a given row
                // count sets the height. January and March 2010 both have 5 weeks, so March is
                // measured against January.
                const auto [at, added] = heightOfRows.emplace(c->GetRowCount(), rc.Height());
                EXPECT_EQ(rc.Height(), at->second);
            }
            // 2010 covers all three sizes: February has 4 weeks, January 5 and May 6. Header rows
            // shift the keys but not their number.
            EXPECT_EQ(heightOfRows.size(), 3u) << "4, 5 and 6 weeks";
        }
}
