/*
 * Lays out a month as a grid of seven columns and writes its texts into the cells. The month, year
 * and two header kinds decide the number of rows, and the week arithmetic comes from one helper,
 * so the row count and the placing of the days agree. A new calendar is built empty, then filled
 * once its cells can hold text; a later change of date edits the rows in place rather than
 * building again. Header rows stand above the weeks, title first, so the index of the first week
 * row follows from which headers are present.
 */
#include "tables/CCalende.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/win/CWaitCursor.h"
#include "platform/win/ZqMenu.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
#include "tables/CCell.h"
#include "text/CNewBlock.h"

#include <QDate>

#include <algorithm>

IMPLEMENT_SERIAL(CCalende, CTableau, VERSIONABLE_SCHEMA | 10)

namespace {

// The 1st of the month and its day count. A year QDate cannot hold (0, or
// beyond its range) is shown as a month of 31 days from a Monday: bounded,
// never a failure.
struct CalendarMonth {
    int firstColumn = 0; // Monday 0 ... Sunday 6
    int days = 31;
};

CalendarMonth CalendarMonthOf(int month, int year)
{
    CalendarMonth m;
    // Months count from 0 here and from 1 in QDate, hence the + 1. QDate's dayOfWeek runs from
    // Monday 1 to Sunday 7, so one less gives the column.
    const QDate first(year, month + 1, 1);
    if (!first.isValid())
        return m;
    m.firstColumn = first.dayOfWeek() - 1;
    m.days = first.daysInMonth();
    return m;
}

} // namespace

CCalende::CCalende() = default;

CCalende::CCalende(int month, int year, int dayNameKind, int titleKind)
    : m_nMonth(month), m_nYear(year), m_nDayNameKind(dayNameKind), m_nTitleKind(titleKind)
{
    // The default constructor leaves both of these at the table's own initial values.
    m_nSpacing = 0;
    m_nHandleMask = 1;
}

int CCalende::WeekCount(int month, int year)
{
    const CalendarMonth m = CalendarMonthOf(month, year);
    // The blank cells before the 1st count as days. February 2021 starts on a Monday: (0 + 28 - 1)
    // / 7 + 1 = 4 rows. August 2021 starts on a Sunday: (6 + 31 - 1) / 7 + 1 = 6 rows.
    return (m.firstColumn + m.days - 1) / 7 + 1;
}

void CCalende::GetDateFields(int* pMonth, int* pYear, int* pDayNameKind, int* pTitleKind) const
{
    *pMonth = m_nMonth;
    *pYear = m_nYear;
    *pDayNameKind = m_nDayNameKind;
    *pTitleKind = m_nTitleKind;
}

// --- Building and filling ----------------------------------------------------

void CCalende::BuildGrid()
{
    if (!m_ppGrid.empty())
        ClearCells();
    // Each comparison adds 0 or 1, so a header row is counted only when its kind is not 0.
    const int rows = (m_nTitleKind != 0) + (m_nDayNameKind != 0) + WeekCount(m_nMonth, m_nYear);
    m_settings.m_fillKind = 0;
    m_settings.m_fillColor = 0xD8D8D8;
    m_settings.m_lineWidth = 2;
    MakeEmptyGrid(rows, 7);
    m_nSelRow = m_nSelCol = -1;
    for (CCell* pCell : m_ppGrid)
        pCell->SetVerticalJustification(1);
}

CString CCalende::TitleText() const
{
    CString name, title;
    // The month strings must have consecutive ids from January on; the clamp keeps a month outside
    // 0 to 11 from loading some other string.
    name.LoadString(IDS_MONTH_JANUARY + UINT(std::clamp(m_nMonth, 0, 11)));
    if (m_nTitleKind == 1)
        title.Format("%s %d", static_cast<const char*>(name), m_nYear);
    else
        title = name;
    return title;
}

CString CCalende::DayName(int column) const
{
    CString name;
    // The day strings start at Sunday but the columns at Monday: column 0 gives offset 1, and
    // column 6 gives 7 % 7 = 0, Sunday.
    name.LoadString(IDS_DAY_SUNDAY + UINT((column + 1) % 7));
    if (m_nDayNameKind == 2)
        return name.Left(1);
    if (m_nDayNameKind == 3)
        return name.Left(2);
    return name;
}

void CCalende::WriteTitle()
{
    if (m_arrRows.empty() || m_arrRows.front().empty())
        AfxThrowInvalidArgException();
    PutCellText(Cell(0, 0), TitleText());
    // The merge is given a local copy of the row's cell pointers, not the vector inside m_arrRows.
    std::vector<CCell*> first = m_arrRows.front();
    MergeBlock(first);
}

void CCalende::WriteDayNames(int row)
{
    for (int c = 0; c < 7; ++c)
        PutCellText(Cell(row, c), DayName(c));
}

void CCalende::WriteDays(int firstWeekRow)
{
    const CalendarMonth m = CalendarMonthOf(m_nMonth, m_nYear);
    int row = firstWeekRow, column = m.firstColumn;
    // A month starting on a Wednesday begins in column 2: day 5 fills column 6, and day 6 wraps to
    // column 0 of the next row. The row test stops the writing at the grid's end if it has fewer
    // rows than the month needs.
    for (int day = 1; day <= m.days && row < m_nRows; ++day) {
        CString text;
        text.Format("%d", day);
        PutCellText(Cell(row, column), text);
        if (++column == 7)
            column = 0, ++row;
    }
}

void CCalende::FillCells()
{
    if (m_ppGrid.empty())
        return;
    int row = 0;
    if (m_nTitleKind != 0) {
        WriteTitle();
        row = 1;
    }
    // The post-increment writes the names into the current row and leaves row at the first week
    // row, which both WriteDays and the measuring loop below start from.
    if (m_nDayNameKind != 0)
        WriteDayNames(row++);
    WriteDays(row);
    // Every column as wide as the widest, and a column fitted to its text
    // leaves the next day's number almost touching: half the widest number
    // more (about a figure) keeps the days apart, whatever their alignment.
    FitColumnWidth(-1, -2, FALSE);
    unsigned widest = 0;
    for (int w : m_arrColWidths)
        widest = std::max(widest, unsigned(w));
    int number = 0;
    // Only the week rows are measured, so a long title or day name does not enlarge the added gap.
    // With a widest column of 60 and a widest number of 14, each column becomes 67.
    for (int r = row; r < m_nRows; ++r)
        for (int c = 0; c < m_nCols; ++c)
            if (const CNewBlock* pBlock = Cell(r, c)->GetBlock())
                number = std::max(number, pBlock->GetTextWidth(FALSE));
    FitColumnWidth(-1, int(widest) + number / 2, FALSE);
    FitRowHeight(-1, -1, FALSE);
    SetCellSpacing(m_nSpacing);
}

void CCalende::SetDate(int month, int year, int dayNameKind, int titleKind)
{
    // The old values are kept because the members are overwritten before the grid is changed:
    // WriteTitle, DayName and WriteDays read the new ones, while the branches below need to know
    // which rows the grid still has.
    const int oldMonth = m_nMonth, oldYear = m_nYear, oldDayNames = m_nDayNameKind;
    const bool hadTitle = m_nTitleKind != 0;
    m_nMonth = month;
    m_nYear = year;
    m_nDayNameKind = dayNameKind;
    m_nTitleKind = titleKind;
    if (m_ppGrid.empty())
        return;

    if (dayNameKind != oldDayNames) {
        // The title row has not been touched yet, so the day-name row is found by the old title
        // state. If the title goes while day names arrive, they are inserted at row 1 and move up
        // to row 0 when the title row is deleted below.
        const int at = hadTitle ? 1 : 0;
        if (dayNameKind == 0) {
            DeleteBand(true, at, TRUE);
        } else {
            if (oldDayNames == 0)
                InsertBand(true, at, FALSE);
            else
                for (int c = 0; c < 7; ++c)
                    ClearCellText(Cell(at, c));
            WriteDayNames(at);
        }
    }
    if (titleKind != 0) {
        if (!hadTitle)
            InsertBand(true, 0, FALSE);
        else
            ClearCellText(Cell(0, 0));
        WriteTitle();
    } else if (hadTitle) {
        DeleteBand(true, 0, TRUE);
    }

    if (month != oldMonth || year != oldYear) {
        // Both headers are settled by now, so the new kinds give the first week row. Rows are
        // added or dropped at the bottom until the weeks fit, going from 4 to 6 for example; both
        // loops rely on each call changing m_nRows.
        const int firstWeekRow = (titleKind != 0) + (dayNameKind != 0);
        const int weeks = WeekCount(month, year);
        while (m_nRows - firstWeekRow < weeks)
            AddBands(true, 1);
        while (m_nRows - firstWeekRow > weeks)
            DeleteBand(true, m_nRows - 1, TRUE);
        // Every week cell is emptied first, since the days shift columns and the cells before the
        // 1st and after the last day must end up blank.
        for (int r = firstWeekRow; r < m_nRows; ++r)
            for (int c = 0; c < 7; ++c)
                ClearCellText(Cell(r, c));
        WriteDays(firstWeekRow);
    }
    SetCellSpacing(m_nSpacing);
}

// --- Archive and copy --------------------------------------------------------

void CCalende::Serialize(CArchive& ar)
{
    CTableau::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_nMonth) << DWORD(m_nYear) << DWORD(m_nDayNameKind) << DWORD(m_nTitleKind);
        return;
    }
    DWORD month = 0, year = 0, dayNames = 0, title = 0;
    ar >> month >> year >> dayNames >> title;
    // The values are unsigned, so a stored negative number reads as a huge one and is refused too.
    // The year has no check here because CalendarMonthOf copes with one that QDate cannot hold.
    // The members are assigned only after the check.
    if (month > 11 || dayNames > 3 || title > 2)
        ThrowArchiveBadFormat(ar);
    m_nMonth = int(month);
    m_nYear = int(year);
    m_nDayNameKind = int(dayNames);
    m_nTitleKind = int(title);
}

CDraw* CCalende::Clone()
{
    CWaitCursor wait;
    // The unique_ptr frees a half-made copy if a later step throws; release then hands ownership
    // to the caller.
    auto copy = std::make_unique<CCalende>(m_nMonth, m_nYear, m_nDayNameKind, m_nTitleKind);
    CDraw::CopyTo(copy.get());
    // The copy takes this calendar's spacing with its bands: with its own 0
    // the next relayout would move every cell.
    CopyGridInto(*copy);
    return copy.release();
}

void CCalende::BuildCalendarMenu(ZqMenu& menu) { menu.LoadMenu(IDR_MENU_CALENDAR); }

void CCalende::OnContextMenu(CWnd* pWnd, CPoint point)
{
    ZqMenu menu;
    BuildCalendarMenu(menu);
    TrackObjectMenu(menu, {100, 564, 620, 635, 719, 593, 555}, pWnd, point);
}
