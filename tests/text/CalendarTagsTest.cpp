// Calendar placeholders of a story filled for a month or a week.
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/MergeMarks.h"
#include "tests/text/StoryEdits.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using text_test::TypedFrame;

namespace {

const CRect kCalendar(0, 0, 20000000, 10000000);

// n placeholders, one a word.
std::string Placeholders(const char* one, int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += std::string(i ? " " : "") + one;
    return s;
}

std::string Filled(const std::string& text, const char* tags, int weekday, int year, int month)
{
    auto frame = TypedFrame(text.c_str(), kCalendar);
    frame->SetInternalName(tags);
    frame->FillCalendarTags(weekday, year, month);
    CString filled;
    frame->GetText(filled, 1);
    return filled.GetString();
}

// A page that records where it is asked to place calendar marks.
class MarkedPage : public CPage {
public:
    void PlaceCalendarObject(CDraw* pObject, int first, int count, int vertical, int skipped, int kept) override
    {
        calls.push_back(std::string(pObject == days ? "days" : "weekends") + " " + std::to_string(first) + " " +
                        std::to_string(count) + " " + std::to_string(vertical) + " " + std::to_string(skipped) +
                        " " + std::to_string(kept));
    }
    CDraw* days = nullptr;
    std::vector<std::string> calls;
};

} // namespace

TEST(CalendarTags, MonthLengths)
{
    EXPECT_EQ(CNewBlock::DaysInMonth(2000, 1), 29);
    EXPECT_EQ(CNewBlock::DaysInMonth(1900, 1), 28);
    EXPECT_EQ(CNewBlock::DaysInMonth(2100, 1), 28);
    EXPECT_EQ(CNewBlock::DaysInMonth(2024, 1), 29);
    EXPECT_EQ(CNewBlock::DaysInMonth(2025, 11), 31);
}

TEST(CalendarTags, AMonthGrid)
{
    // June 2025 begins on a Sunday; the grid's first column is Monday.
    const std::string grid = "A M\r" + Placeholders("j", 7) + "\r" + Placeholders("d", 9);
    EXPECT_EQ(Filled(grid, "", 2, 2025, 5), "2025 Juin\rL M M J V S D\r" + Placeholders(" ", 6) + " 1 2 3");
    EXPECT_EQ(Filled(grid, "_DEBUT", 2, 2025, 5), "2025 Juin\rL M M J V S D\r1 2 3 4 5 6 7 8 9");
    EXPECT_EQ(Filled(Placeholders("j", 7), "_JIN2_JMAX", 1, 2025, 5), "DI LU MA ME JE VE SA");
    EXPECT_EQ(Filled(Placeholders("j", 2), "_JTOT_JMIN", 1, 2025, 5), "dimanche lundi");
    // A template with fewer placeholders than days takes what it can.
    EXPECT_EQ(Filled(Placeholders("d", 3), "_DEBUT", 1, 2000, 1), "1 2 3");
}

TEST(CalendarTags, AWeek)
{
    // 29 December 2025 is day 363 of the year, a Monday.
    const std::string week = "S\r" + Placeholders("j d", 7);
    EXPECT_EQ(Filled(week, "BTS_JTOT", 2, 2025, 363),
              "Semaine du 29 D\xE9" "cembre 2025\rLundi 29 Mardi 30 Mercredi 31 Jeudi 1 Vendredi 2 Samedi 3 Dimanche 4");
    // Each date is named for its own weekday: 31 December 2025 is a Wednesday.
    EXPECT_EQ(Filled("j d j d", "BTS_JTOT", 2, 2025, 365), "Mercredi 31 Jeudi 1");
}

TEST(CalendarTags, TheMarksOfTheGridGoToThePage)
{
    document_test::NoPrinterApp app;
    CTavixDoc doc;
    auto* page = new MarkedPage;
    doc.InsertPage(-2, page);
    auto frame = TypedFrame(Placeholders("d", 3).c_str(), kCalendar);
    auto* days = new document_test::Shape;
    days->SetInternalName("CMD");
    auto* weekends = new document_test::Shape;
    weekends->SetInternalName("WE_H");
    document_test::Place(*page, days);
    document_test::Place(*page, weekends);
    page->days = days;
    CTextRect* shown = frame.release();
    document_test::Place(*page, shown);
    // June 2025, Monday first: six leading cells; a month that begins on a
    // Sunday starts its weekend marks one cell before its first day.
    shown->FillCalendarTags(2, 2025, 5);
    EXPECT_EQ(page->calls, (std::vector<std::string>{"days 6 30 0 0 1", "weekends 5 31 0 5 2"}));
    EXPECT_EQ(days->GetInternalName(), CString("")) << "names cleared";
    EXPECT_EQ(weekends->GetInternalName(), CString(""));
    page->calls.clear();
    shown->FillCalendarTags(2, 2025, 5);
    EXPECT_TRUE(page->calls.empty()) << "a second filling finds no marks";
}

// On a calendar page of 7 x 6 label parts the marks are copied onto their
// cells and the named objects go; a month that begins on the week's first
// day marks the Sunday before its first Saturday.
TEST(CalendarTags, TheMarksCoverTheirCells)
{
    using document_test::kMm;
    constexpr int kStep = 20 * kMm;
    struct Case {
        int firstWeekday;
        std::vector<int> days, weekends;
    } cases[] = {
        // June 2025 begins on a Sunday: Monday first, six blank cells.
        {2, {6, 35}, {5, 6, 12, 13, 19, 20, 26, 27, 33, 34}},
        {1, {0, 29}, {0, 6, 7, 13, 14, 20, 21, 27, 28}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firstWeekday);
        document_test::NoPrinterApp app;
        CTavixDoc doc;
        auto* page = new CPage;
        doc.InsertPage(-2, page);
        page->ApplyGrid(kStep, kStep, kStep, kStep, 0, 0, 0, 0, 7, 6, -1, 2);
        const CPoint at = page->GetSheetOrigin();
        auto* days = new document_test::Mark("CMD");
        days->m_record = 1;
        auto* weekends = new document_test::Mark("WE_H");
        weekends->m_record = 2;
        document_test::Place(*page, days, at.x, at.y);
        document_test::Place(*page, weekends, at.x, at.y);
        CTextRect* shown = TypedFrame(Placeholders("d", 3).c_str(), kCalendar).release();
        document_test::Place(*page, shown, at.x, at.y);
        shown->FillCalendarTags(c.firstWeekday, 2025, 5);
        std::vector<int> dayCells, weekendCells;
        for (POSITION pos = page->GetFirstChildPosition(nullptr); pos;) {
            CDraw* p = page->GetNextChild(&pos);
            auto* mark = dynamic_cast<document_test::Mark*>(p);
            if (!mark)
                continue;
            EXPECT_EQ(mark->GetInternalName(), CString("")) << "no named object left";
            POINT place{};
            page->GetDirectChildOffset(&place, p);
            const int cell = (place.y - at.y) / kStep * 7 + (place.x - at.x) / kStep;
            (mark->m_record == 1 ? dayCells : weekendCells).push_back(cell);
        }
        std::sort(dayCells.begin(), dayCells.end());
        std::sort(weekendCells.begin(), weekendCells.end());
        ASSERT_EQ(dayCells.size(), 30u);
        EXPECT_EQ(dayCells.front(), c.days[0]);
        EXPECT_EQ(dayCells.back(), c.days[1]);
        EXPECT_EQ(weekendCells, c.weekends);
    }
}

// Without a grid of label parts the named objects stay where they are.
TEST(CalendarTags, APageWithoutPartsKeepsItsMarks)
{
    document_test::NoPrinterApp app;
    CTavixDoc doc;
    auto* page = new CPage;
    doc.InsertPage(-2, page);
    auto* days = new document_test::Mark("CMD");
    document_test::Place(*page, days);
    CTextRect* shown = TypedFrame(Placeholders("d", 3).c_str(), kCalendar).release();
    document_test::Place(*page, shown);
    shown->FillCalendarTags(2, 2025, 5);
    EXPECT_EQ(page->GetChildCount(), 2);
    POINT place{};
    page->GetDirectChildOffset(&place, days);
    EXPECT_EQ(place.x, 0);
}
