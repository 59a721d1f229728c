/*
 * Runs a modal property sheet with two pages and checks when a page's window is made and when its
 * values are taken over. A page gets its window on first being shown, and leaving it or pressing
 * OK passes its edit through the data exchange, which may refuse. The steps run from a timer
 * callback inside DoModal, and the values are checked after it returns.
 */
#include "platform/win/CPropertySheet.h"

#include "platform/win/CDialogTemplate.h"
#include "platform/win/CPropertyPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr UINT kPage1 = 9101, kPage2 = 9102;
constexpr int kValue = 1001;

// Both pages use the same control id, which does not clash because a control is looked up through
// its own page.
void BuildPage(CDialogTemplate& t, const char* caption)
{
    t.SetCaption(caption);
    auto* layout = new QVBoxLayout;
    layout->addWidget(t.Edit(kValue));
    t.SetLayout(layout);
}

// The captions are code-page bytes, \xE9 being "é", and are expected as Unicode on the tabs.
const bool sheetPagesRegistered =
    CDialogTemplate::Register(kPage1, [](CDialogTemplate& t) { BuildPage(t, "G\xE9n\xE9ral"); }) &&
    CDialogTemplate::Register(kPage2, [](CDialogTemplate& t) { BuildPage(t, "Unit\xE9s"); });

// The exchange copies between the edit and value in either direction, then accepts 0 to 9. applied
// counts the OnOK calls, which tells an applied page from one that was never opened.
class ValuePage : public CPropertyPage {
public:
    explicit ValuePage(UINT id) : CPropertyPage(id) {}
    int value = 5;
    int applied = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kValue, value);
        DDV_MinMaxInt(pDX, value, 0, 9);
    }
    void OnOK() override
    {
        ++applied;
        CPropertyPage::OnOK();
    }
};

// Changes only the widget's text; value follows at the next data exchange. The page must already
// have its window.
void SetValue(CPropertyPage& page, const char* text)
{
    static_cast<QLineEdit*>(page.GetDlgItem(kValue)->m_hWnd)->setText(text);
}

TEST(CPropertySheet, PagesAreMadeWhenShownAndOnlyThoseAreApplied)
{
    ASSERT_TRUE(sheetPagesRegistered);
    ValuePage general(kPage1), units(kPage2);
    // The literal is split because "f" is a hexadecimal digit and would otherwise be read as part
    // of the \xE9 escape.
    CPropertySheet sheet("Pr\xE9" "f\xE9rences");
    sheet.AddPage(&general);
    sheet.AddPage(&units);
    QTimer::singleShot(0, [&] {
        auto* tabs = static_cast<QTabWidget*>(sheet.GetDlgItem(0x3020)->m_hWnd);
        // The second tab has its caption although the page has no window yet.
        EXPECT_EQ(tabs->tabText(1), QString::fromUtf8("Unités"));
        EXPECT_EQ(units.m_hWnd, nullptr);
        SetValue(general, "7");
        static_cast<QPushButton*>(sheet.GetDlgItem(IDOK)->m_hWnd)->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(general.value, 7);
    EXPECT_EQ(general.applied, 1);
    EXPECT_EQ(units.value, 5);
    EXPECT_EQ(units.applied, 0);
}

TEST(CPropertySheet, ARefusedValueKeepsThePageAndTheSheet)
{
    ValuePage general(kPage1), units(kPage2);
    CPropertySheet sheet("Pr\xE9" "f\xE9rences");
    sheet.AddPage(&general);
    sheet.AddPage(&units);
    // Two answers for two refusals: 12 is above 9 both when the page change is tried and when OK
    // is clicked.
    CMessageBoxScript script{IDOK, IDOK};
    QTimer::singleShot(0, [&] {
        SetValue(general, "12");
        EXPECT_FALSE(sheet.SetActivePage(1));
        EXPECT_EQ(sheet.GetActiveIndex(), 0);
        static_cast<QPushButton*>(sheet.GetDlgItem(IDOK)->m_hWnd)->click();
        EXPECT_NE(sheet.m_hWnd, nullptr);
        SetValue(general, "8");
        EXPECT_TRUE(sheet.SetActivePage(1));
        // The page change has just made this page's window, so its edit can be filled now.
        SetValue(units, "2");
        static_cast<QPushButton*>(sheet.GetDlgItem(IDOK)->m_hWnd)->click();
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(script.Count(), 2);
    EXPECT_EQ(general.value, 8);
    EXPECT_EQ(units.value, 2);
}

} // namespace
