// The calendar tasks: another date exchanged with the calendar's and back,
// and a year built as twelve scaled calendars in one group, one undo step.
#include "document/CPage.h"
#include "drawing/CComplexDraw.h"
#include "tables/CCalende.h"
#include "tables/CCell.h"
#include "tests/tables/TableFixtures.h"
#include "text/CNewBlock.h"
#include "tests/undo/UndoHarness.h"
#include "undo/CCalendeTasks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace undo_test;
using table_test::CellText;
using table_test::InitCalendarGrid;

namespace {

CCalende* CtPutCalendar(UndoHarness& h, int month, int year, int dayNames, int title)
{
    auto calendar = table_test::Calendar(month, year, dayNames, title);
    return static_cast<CCalende*>(document_test::Place(*h.Page(1), calendar.release(), 1000, 1000));
}

std::vector<CDraw*> CtChildren(CComplexDraw* group)
{
    std::vector<CDraw*> out;
    POSITION pos = group->GetFirstChildPosition(nullptr);
    while (pos)
        out.push_back(group->GetNextChild(&pos));
    return out;
}

CRect CtRectOnPage(CPage* page, CDraw* object)
{
    POINT at{0, 0};
    page->GetChildOffset(&at, object);
    CRect rc;
    object->GetRect(&rc);
    rc.OffsetRect(at.x, at.y);
    return rc;
}

class CalendarTask : public UndoHarness {
protected:
    CComplexDraw* OnlyGroup()
    {
        CPage* page = Page(1);
        if (page->GetChildCount() != 1)
            return nullptr;
        POSITION pos = page->GetFirstChildPosition(nullptr);
        return dynamic_cast<CComplexDraw*>(page->GetNextChild(&pos));
    }
};

// February 2021 fills four weeks from a Monday, March 2021 five.
TEST_F(CalendarTask, FebruaryToMarchAndBackKeepsEachMonthsRows)
{
    CCalende* c = CtPutCalendar(*this, 1, 2021, 1, 1);
    Select({c});
    ASSERT_EQ(c->GetRowCount(), 2 + 4);
    ExpectRoundTrip([&] { return new CCalendeTask(&m_doc, 2, 2021, 1, 1); });
    EXPECT_EQ(c->GetRowCount(), 2 + 5);
    EXPECT_EQ(CellText(*c, 0, 0), "Mars 2021");
    m_stack.Undo();
    EXPECT_EQ(c->GetRowCount(), 2 + 4);
    EXPECT_EQ(CellText(*c, 0, 0), "Février 2021");
    m_stack.Redo();
    EXPECT_EQ(CellText(*c, 0, 0), "Mars 2021");
    EXPECT_STREQ(m_stack.GetUndoName(), "Modifier la date");
}

TEST_F(CalendarTask, HeaderRowsComeAndGoWithTheDate)
{
    CCalende* c = CtPutCalendar(*this, 0, 2022, 0, 0);
    Select({c});
    const int rows = c->GetRowCount();
    m_stack.AddTask(new CCalendeTask(&m_doc, 0, 2022, 3, 2));
    EXPECT_EQ(c->GetRowCount(), rows + 2);
    EXPECT_EQ(CellText(*c, 0, 0), "Janvier");
    EXPECT_EQ(CellText(*c, 1, 0), "Lu");
    m_stack.Undo();
    EXPECT_EQ(c->GetRowCount(), rows);
    int month, year, dayNames, title;
    c->GetDateFields(&month, &year, &dayNames, &title);
    EXPECT_EQ(dayNames, 0);
    EXPECT_EQ(title, 0);
}

// A year whose January spans five weeks (2021) and one whose January spans
// six (2022) are laid out alike: every month in a box of six weeks.
TEST_F(CalendarTask, AYearIsTwelveScaledCalendarsInOneGroupAndOneUndo)
{
    for (int year : {2021, 2022}) {
        SCOPED_TRACE(year);
        CPage* page = Page(1);
        const int objectsBefore = page->GetChildCount();
        const CSize size = page->GetPageSize();
        CPoint origin;
        page->GetPartOrigin(origin);
        m_stack.AddTask(new CCalendrierAnnuelTask(&m_doc, year, 1, 1, 1, InitCalendarGrid));
        EXPECT_STREQ(m_stack.GetUndoName(), "Calendrier");
        CComplexDraw* group = OnlyGroup();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetComplexType(), kComplexYearCalendar);
        std::vector<CDraw*> children = CtChildren(group);
        ASSERT_EQ(children.size(), 12u);
        std::vector<CRect> rects(12);
        for (CDraw* child : children) {
            auto* c = dynamic_cast<CCalende*>(child);
            ASSERT_NE(c, nullptr);
            int month, y, dayNames, title;
            c->GetDateFields(&month, &y, &dayNames, &title);
            EXPECT_EQ(y, year);
            EXPECT_EQ(dayNames, 2);
            EXPECT_EQ(title, 2);
            rects[month] = CtRectOnPage(page, c);
        }
        // Three across, four down, a quarter of the width and a sixth of
        // the height apart, the block centred on the page.
        const int px = rects[1].left - rects[0].left, py = rects[3].top - rects[0].top;
        EXPECT_NEAR(px, size.cx / 4, 2);
        EXPECT_NEAR(py, size.cy / 6, 2);
        for (int k = 0; k < 12; ++k) {
            EXPECT_EQ(rects[k].left, rects[0].left + (k % 3) * px) << k;
            EXPECT_EQ(rects[k].top, rects[0].top + (k / 3) * py) << k;
        }
        EXPECT_NEAR(rects[0].left - origin.x, size.cx / 8 + px / 10, 2);
        EXPECT_NEAR(rects[0].top - origin.y, size.cy / 6 + py / 10, 2);
        // January, measured six weeks high, fills 0.8 of its box's height.
        const double weeks = CCalende::WeekCount(0, year);
        EXPECT_NEAR(rects[0].Height() * (2 + 6) / (2 + weeks), 0.8 * py, py / 100.0);
        // Texts shrink with the cells, by the square root of the area factor
        // of a six-week January.
        CCalende fresh(0, year, 2, 2);
        fresh.BuildGrid();
        InitCalendarGrid(fresh);
        fresh.FillCells();
        CRect rc;
        fresh.GetRect(&rc);
        if (fresh.GetRowCount() == 2 + 5)
            rc.bottom = LONG(double(rc.bottom) * 8 / 7);
        const double sx = 0.8 * size.cx / (4.0 * rc.Width()), sy = 0.8 * size.cy / (6.0 * rc.Height());
        const int fitted = CNewBlock::ScaledFontSize(table_test::TestFont().lfHeight, std::sqrt(sx * sy));
        for (CDraw* child : children) {
            auto* c = static_cast<CCalende*>(child);
            EXPECT_EQ(c->FindCell(c->GetRowCount() - 1, 0)->GetBlock()->m_typingCharAttr.m_logFont.lfHeight, fitted);
        }

        m_stack.Undo();
        EXPECT_EQ(page->GetChildCount(), objectsBefore);
        m_stack.Redo();
        ASSERT_NE(OnlyGroup(), nullptr);
        EXPECT_EQ(CtChildren(OnlyGroup()).size(), 12u);
        m_stack.Undo();
    }
}

// A month of the year changed to one of more weeks replaces its cells; the
// undo of that change and then of the year touch only the cells there are.
TEST_F(CalendarTask, AYearUndoneAfterAMonthsDateChangeAndItsUndo)
{
    m_stack.AddTask(new CCalendrierAnnuelTask(&m_doc, 2021, 1, 1, 0, InitCalendarGrid));
    CComplexDraw* group = OnlyGroup();
    ASSERT_NE(group, nullptr);
    CCalende* february = nullptr;
    for (CDraw* child : CtChildren(group)) {
        auto* c = static_cast<CCalende*>(child);
        if (c->m_nMonth == 1)
            february = c;
    }
    ASSERT_NE(february, nullptr);
    const LONG size = february->FindCell(1, 0)->GetBlock()->m_typingCharAttr.m_logFont.lfHeight;
    Page(1)->SelectObject(february, FALSE);
    Page(1)->GetSelectionGroup()->Refresh();
    m_stack.AddTask(new CCalendeTask(&m_doc, 4, 2021, 2, 0)); // May: six weeks
    EXPECT_EQ(february->GetRowCount(), 1 + 6);
    m_stack.Undo();
    EXPECT_EQ(february->GetRowCount(), 1 + 4);
    EXPECT_EQ(february->FindCell(1, 0)->GetBlock()->m_typingCharAttr.m_logFont.lfHeight, size);
    m_stack.Undo();
    EXPECT_EQ(Page(1)->GetChildCount(), 0);
    m_stack.Redo();
    EXPECT_NE(OnlyGroup(), nullptr);
}

// The twelve calendars of a year, scaled alike, are as high as one another
// when they have as many rows: no month title takes more lines than another.
TEST_F(CalendarTask, TheMonthsOfAYearWithAsManyRowsAreAsHigh)
{
    m_stack.AddTask(new CCalendrierAnnuelTask(&m_doc, 2010, 1, 1, 1, InitCalendarGrid));
    CComplexDraw* group = OnlyGroup();
    ASSERT_NE(group, nullptr);
    std::map<int, int> heightOfRows;
    for (CDraw* child : CtChildren(group)) {
        auto* c = static_cast<CCalende*>(child);
        SCOPED_TRACE(c->m_nMonth);
        const auto [at, added] = heightOfRows.emplace(c->GetRowCount(), CtRectOnPage(Page(1), c).Height());
        EXPECT_EQ(CtRectOnPage(Page(1), c).Height(), at->second);
    }
    EXPECT_EQ(heightOfRows.size(), 3u);
}

} // namespace
