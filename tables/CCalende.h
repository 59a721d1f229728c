#pragma once
// CCalende: a month calendar, a table (kind 3) of seven columns from Monday,
// one row per week the month touches, optionally under a title row (merged)
// and a row of day names. Its grid follows its date: the table's structural
// editing is off, and only SetDate adds or removes rows.
#include "tables/CTableau.h"

class CCalende : public CTableau {
    DECLARE_SERIAL(CCalende)

public:
    // January 2000 without header rows, for the archive.
    CCalende();
    // Day-name kind: 0 none, 1 full names, 2 first letter, 3 first two
    // letters. Title kind: 0 none, 1 month and year, 2 month alone.
    CCalende(int month, int year, int dayNameKind, int titleKind);

    // The empty grid of the date: cells without text, size or story.
    void BuildGrid();
    // Title, day names and day numbers into a freshly built grid whose
    // cells have their stories (InitGrid), then equal columns fitted.
    void FillCells();
    // Another date or other header rows in place: the cells keep their formats.
    void SetDate(int month, int year, int dayNameKind, int titleKind);
    void GetDateFields(int* pMonth, int* pYear, int* pDayNameKind, int* pTitleKind) const;

    // Weeks (rows of days) of a month, Monday first: 4 to 6.
    static int WeekCount(int month, int year);

    void Serialize(CArchive& ar) override;
    CDraw* Clone() override;
    int GetTableKind() override { return 3; }
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    // Menu 753 (tests read it as it would be shown).
    void BuildCalendarMenu(ZqMenu& menu);

    // The grid follows the date alone (no merge, split, row or column
    // through the table's entries) and, unlike a record table's, its bands
    // never move, its title row stays one block and no selection counts as
    // a row or column.
    void Unmerge(const std::vector<CCell*>&, int, int) override {}
    BOOL GetMoveTarget(int, int, int&, int&) override { return FALSE; }
    void LayoutCell(CCell*) override {}
    BOOL Permute(int, int, int) override { return FALSE; }
    BOOL IsBandFixed(int, int) override { return TRUE; }
    int GetRowSelectionKind() override { return 0; }
    int GetColumnSelectionKind() override { return 0; }

    int m_nMonth = 1;
    int m_nYear = 2000;
    int m_nDayNameKind = 0;
    int m_nTitleKind = 0;

private:
    CString TitleText() const;
    CString DayName(int column) const;
    // The title into cell (0, 0), row 0 merged into it.
    void WriteTitle();
    void WriteDayNames(int row);
    // The day numbers from the first week row on.
    void WriteDays(int firstWeekRow);
};
