/*
 * Shows one date as a list of differently formatted texts and lets a calendar replace it. Creation
 * fills the list with today's date and places the button; a click there runs the calendar dialog,
 * whose picked day goes back through SetDate. The date itself is not stored: the combo keeps just
 * the texts.
 */
#include "widgets/CInputDate.h"

#include "widgets/ControlPlace.h"
#include "widgets/UioResourceIds.h"

#include <QCalendarWidget>

IMPLEMENT_DYNAMIC(CInputDate, CComboBox)

BEGIN_MESSAGE_MAP(CInputDate, CComboBox)
    ON_MESSAGE(WM_CREATE, OnCreate)
END_MESSAGE_MAP()

namespace {

// The order is the list order, and SetDate keeps the user's choice by index, so every refill must
// use the same sequence.
const char* const kDateForms[] = {"%d/%m/%Y", "%m/%d/%Y", "%A %d %B %Y", "%d %B %Y", "%d %b %Y", "%Y-%m-%d", "%B %Y"};

} // namespace

// --- The button and the calendar -----------------------------------------------------

BOOL CDateButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    if (!CButton::Create(lpszCaption, dwStyle, rect, pParentWnd, nID))
        return FALSE;
    ConnectClick(*this, [this] { OnClicked(); });
    return TRUE;
}

void CDateButton::OnClicked()
{
    CDlgMonthCal dlg(GetParent());
    if (dlg.DoModal() == IDOK)
        m_pOwner->SetDate(dlg.m_date);
}

CDlgMonthCal::CDlgMonthCal(CWnd* pParent) : CDialog(IDD_MONTHCAL, pParent) {}

BOOL CDlgMonthCal::OnInitDialog()
{
    CDialog::OnInitDialog();
    CWnd* item = GetDlgItem(IDC_MONTHCALENDAR1);
    auto* calendar = item ? qobject_cast<QCalendarWidget*>(item->m_hWnd) : nullptr;
    if (calendar) {
        // The date is set before EndDialog because OnClicked reads m_date once DoModal returns
        // IDOK.
        const auto pick = [this](QDate day) {
            m_date = COleDateTime(day.year(), day.month(), day.day(), 0, 0, 0);
            EndDialog(IDOK);
        };
        // A mouse click emits clicked, while Enter or a double-click emits activated; both end in
        // the same pick.
        QObject::connect(calendar, &QCalendarWidget::clicked, calendar, pick);
        QObject::connect(calendar, &QCalendarWidget::activated, calendar, pick);
    }
    return TRUE;
}

// --- The combo -----------------------------------------------------------------------

CInputDate::CInputDate() = default;

CInputDate::~CInputDate() { delete m_pButton; }

BOOL CInputDate::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Must precede the base Create, during which OnCreate reads it.
    m_pParent = pParentWnd;
    return CComboBox::Create(dwStyle, rect, pParentWnd, nID);
}

LRESULT CInputDate::OnCreate(WPARAM wParam, LPARAM lParam)
{
    (void)wParam, (void)lParam;
    if (!m_pParent)
        return -1;
    SetDate(COleDateTime::GetCurrentTime());
    const CRect rect = RectInParent(*this, *m_pParent);
    m_pButton = new CDateButton(this);
    // The height is fixed at 20 from the combo's top, whatever the combo's own height.
    m_pButton->Create("...", WS_CHILD | WS_VISIBLE | WS_TABSTOP,
                      CRect(rect.right + 3, rect.top, rect.right + 27, rect.top + 20), m_pParent, 0);
    return 0;
}

void CInputDate::SetDate(const COleDateTime& date)
{
    // Read before ResetContent, which discards the selection. On the first fill nothing is
    // selected, so -1 becomes 0, the first form; a user on index 2 stays on index 2 with the new
    // date.
    int selected = GetCurSel();
    if (selected < 0)
        selected = 0;
    ResetContent();
    for (const char* form : kDateForms)
        AddString(date.Format(form));
    SetCurSel(selected);
}

void CInputDate::GetDate(CString& rString) const { GetWindowText(rString); }

int CInputDate::GetControlWidth() const { return WidthWithButton(*this, m_pButton); }
