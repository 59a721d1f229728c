#pragma once
// CDlgCalende: "Calendrier" (dialog 751), the month and year of a monthly
// calendar, its day-name row (shown, and how) and its title row; for a new
// calendar also whether the twelve months of the year are made at once.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgCalende : public CDialog {
public:
    explicit CDlgCalende(CWnd* pParent = nullptr);

    // Prepares the dialog for an existing calendar (the month list is off
    // with twelve months, and 2667 hidden).
    void SetFromCalendar(int month, int year, int dayNameKind, int titleKind, int twelveMonths);

    // The calendar's values from the members after OK.
    int GetYear() const { return m_nYearIndex + 1900; }
    // 0 without day names; a style no radio gave counts as "Initiales".
    int GetDayNameKind() const { return m_bDayNames ? (m_nStyle < 0 ? 2 : m_nStyle + 1) : 0; }

    static constexpr int IDC_MONTH_LABEL = 1967, IDC_MONTH = 2636, IDC_YEAR = 2637, IDC_DAY_NAMES = 2638,
                         IDC_FULL = 2201, IDC_INITIALS = 2202, IDC_TWO_LETTERS = 2203, IDC_TITLE = 2650,
                         IDC_TWELVE_MONTHS = 2667;
    static constexpr int kFirstYear = 1900, kLastYear = 10000;

    int m_bDayNames = 1;
    int m_bTitle = 0;
    int m_nStyle = 1; // 0 full names, 1 initials, 2 two letters
    int m_nMonthIndex = 0;
    int m_nYearIndex = 0; // year - 1900
    int m_bTwelveMonths = 0;
    int m_bEditing = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnTwelveMonths();
    afx_msg void OnDayNames();
    void EnableMonth(BOOL bEnable);
    void EnableStyles(BOOL bEnable);

    DECLARE_MESSAGE_MAP()
};
