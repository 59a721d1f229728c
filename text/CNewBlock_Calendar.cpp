// Calendar templates: the placeholders of a story filled for a month or a
// week, the frame's name choosing the layout.
#include "text/CNewBlock.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CodePage.h"
#include "resources/StringIds.h"
#include "text/CTextRect.h"

#include <QDate>

#include <array>

namespace {

// Fills a calendar template by replacing placeholder letters in the story's text, in a fixed
// sequence. FillCalendarTags picks the layout from the tags: a week for BTS, a strip of 31 days
// for _SP1, a list for _SP2, otherwise a grid. Its replacements share one text position, so their
// sequence has to match the template's. Months count from 0 and weekdays from 1 for Sunday. The
// grid and the list also place named page objects to match the days.
bool HasTag(const CString& tags, const char* tag) { return tags.Find(tag) >= 0; }

// The seven day names from Sunday, cut and cased as the tags ask.
std::array<CString, 7> DayNames(const CString& tags)
{
    std::array<CString, 7> names;
    for (int i = 0; i < 7; ++i) {
        CString name;
        name.LoadString(IDS_DAY_SUNDAY + UINT(i));
        // _JIN2 wins over _JTOT; with neither tag one letter is kept.
        if (HasTag(tags, "_JIN2"))
            name = name.Left(2);
        else if (!HasTag(tags, "_JTOT"))
            name = name.Left(1);
        name = name.Left(14);
        for (int k = 0; k < name.GetLength(); ++k) {
            if (HasTag(tags, "_JMIN"))
                name.SetAt(k, CodePage::ToLower(name[k]));
            else if (HasTag(tags, "_JMAX"))
                name.SetAt(k, CodePage::ToUpper(name[k]));
        }
        names[size_t(i)] = name;
    }
    return names;
}

CString MonthName(int month)
{
    CString name;
    name.LoadString(IDS_MONTH_JANUARY + UINT(month));
    return name;
}

CString Number(int n)
{
    CString s;
    s.Format("%d", n);
    return s;
}

// 1 = Sunday ... 7 = Saturday.
int WeekdayOf(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

// The page object of that name in the document of frame 0's page, its name
// cleared so that a later filling does not find it again.
CDraw* TakeNamedObject(CTavixDoc* pDoc, const char* name)
{
    CDraw* pObject = pDoc ? pDoc->FindObjectByText(name) : nullptr;
    // The object is known only by this text, so its name goes once it is found.
    if (pObject)
        pObject->SetInternalName("");
    return pObject;
}

} // namespace

// month counts from 0, so 1 is February. The double modulo brings other values into the table: -1
// gives 11, December. Century years are leap only when divisible by 400: 2000 is, 1900 is not.
int CNewBlock::DaysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 1 && leap ? 29 : kDays[((month % 12) + 12) % 12];
}

void CNewBlock::FillCalendarTags(int firstWeekday, int year, int month, const CString& tags)
{
    if (m_paragraphCount == 0 || m_frameCount == 0 || firstWeekday < 1 || firstWeekday > 7)
        return;
    const std::array<CString, 7> days = DayNames(tags);
    const CString yearText = Number(year);
    CTextPos p = MakeTextPos(0);
    // Captures p by reference, so one replacement hands its position to the next; setting p back
    // to MakeTextPos(0) restarts the search from the top.
    const auto replace = [&](const char* placeholder, const CString& text) { return ReplaceText(placeholder, text, p); };

    if (HasTag(tags, "BTS")) {
        // Week mode: month is the day of the year of the week's first day.
        int m = 0, t = std::max(month, 1);
        // Takes whole months off the day number: day 45 leaves 14 with m = 1, 14 February.
        // Stopping at 11 keeps m a valid month.
        while (m < 11 && t > DaysInMonth(year, m)) {
            t -= DaysInMonth(year, m);
            ++m;
        }
        CString title;
        title.LoadString(IDS_WEEK_OF);
        title += " " + Number(t) + " " + MonthName(m) + " " + yearText;
        if (!replace("S", title))
            p = MakeTextPos(0);
        QDate date(year, m + 1, std::min(t, DaysInMonth(year, m)));
        for (int i = 1; i <= 7; ++i) {
            // Each date's own weekday, whatever day the week starts on.
            replace("j", days[size_t(WeekdayOf(date) - 1)]);
            replace("d", Number(date.day()));
            date = date.addDays(1);
        }
        return;
    }

    // Done after week mode has returned, since there month holds a day number that must not be
    // wrapped.
    month = ((month % 12) + 12) % 12;
    replace("A", yearText);
    p = MakeTextPos(0);
    if (!replace("M", MonthName(month))) {
        p = MakeTextPos(0);
    } else if (p.IsAtEnd()) {
        return;
    }
    const int n = DaysInMonth(year, month);
    const int first = WeekdayOf(QDate(year, month + 1, 1));
    if (HasTag(tags, "_SP1")) {
        int k = first - 1;
        for (int i = 1; i <= 31; ++i) {
            if (i <= n) {
                replace("j", days[size_t(k)]);
                k = (k + 1) % 7;
            } else {
                replace("j", " ");
            }
        }
        for (int i = 1; i <= n; ++i)
            replace("d", Number(i));
        // Blanks the day placeholders left over, until none is found.
        while (replace("d", " ")) {
        }
        return;
    }
    const bool list = HasTag(tags, "_SP2");
    if (!list)
        for (int i = 0; i < 7; ++i)
            replace("j", days[size_t((firstWeekday - 1 + i) % 7)]);
    // Empty cells before day 1: a month starting on Sunday (1) in a week starting on Monday (2)
    // gives -1, wrapped to 6.
    const int leading = HasTag(tags, "_DEBUT") ? 0 : ((first - firstWeekday) % 7 + 7) % 7;
    CTextRect* pOwner = m_frames[0]->m_owner;
    CPage* pPage = pOwner ? pOwner->GetPage() : nullptr;
    CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    // An object can be found only through pDoc, which comes from pPage, so pPage is not null here.
    if (CDraw* pDays = TakeNamedObject(pDoc, "CMD"))
        pPage->PlaceCalendarObject(pDays, leading, n, 0, 0, 1);
    int vertical = 1;
    CDraw* pWeekends = TakeNamedObject(pDoc, "WE_V");
    if (!pWeekends) {
        vertical = 0;
        pWeekends = TakeNamedObject(pDoc, "WE_H");
    }
    if (pWeekends) {
        // Days from day 1 to the first weekend's Saturday: 3 when the month starts on Wednesday
        // (4), and -1 when it starts on Sunday, whose Saturday fell in the month before.
        const int k = first == 1 ? -1 : 7 - first;
        pPage->PlaceCalendarObject(pWeekends, leading + k, n - k, vertical, 5, 2);
    }
    for (int i = 0; i < leading; ++i) {
        if (list)
            replace("J", " ");
        replace("d", " ");
    }
    if (!list) {
        for (int i = 1; i <= n; ++i)
            replace("d", Number(i));
        while (replace("d", " ")) {
        }
        return;
    }
    // The list names each day beside its number, so the name index runs along with i.
    int k = first - 1;
    for (int i = 1; i <= n; ++i) {
        replace("J", days[size_t(k)]);
        replace("d", Number(i));
        k = (k + 1) % 7;
    }
    while (replace("J", " "))
        replace("d", " ");
}
