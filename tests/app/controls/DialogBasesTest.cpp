/*
 * Checks the behaviour that dialogs and property pages get from their common bases.
 * WM_CONTROLCHANGED sent to either one becomes a call to OnControlChanged with the lParam, and the
 * sender gets 1 back. F1 turns the focused control into a help topic, caught by an application
 * object that records it. The last test runs a property sheet and accepts it, to show that a page
 * whose OnInitDialog never ran does not overwrite its setting.
 */
#include "widgets/COwnDialog.h"
#include "widgets/COwnPropertyPage.h"
#include "widgets/ControlMessages.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CPropertySheet.h"
#include "platform/win/CWinApp.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr UINT kDialog = 9801, kPage1 = 9802, kPage2 = 9803;
constexpr int kApply = 1751, kCheck = 1601, kRadio = 1602, kEdit = 1603;

// The registrations are chained with &&, so one that fails stops those after it, and the single
// flag stands for the dialog and both pages.
const bool baseDialogRegistered = CDialogTemplate::Register(kDialog, [](CDialogTemplate& t) {
    auto* row = new QHBoxLayout;
    row->addWidget(t.Edit(kEdit));
    row->addWidget(t.CheckBox(kCheck, "&Lier"));
    row->addWidget(t.RadioButton(kRadio, "&Centre", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP));
    row->addWidget(t.Button(kApply, "A&ppliquer"));
    row->addWidget(t.Button(IDOK, "OK", BS_DEFPUSHBUTTON | WS_TABSTOP));
    row->addWidget(t.Button(IDCANCEL, "Annuler"));
    row->addWidget(t.Button(ID_HELP, "&Aide"));
    t.SetLayout(row);
}) && CDialogTemplate::Register(kPage1, [](CDialogTemplate& t) {
    t.SetCaption("G\xE9n\xE9ral");
    auto* row = new QHBoxLayout;
    row->addWidget(t.Edit(kEdit));
    t.SetLayout(row);
}) && CDialogTemplate::Register(kPage2, [](CDialogTemplate& t) {
    t.SetCaption("Unit\xE9s");
    auto* row = new QHBoxLayout;
    row->addWidget(t.Edit(kEdit));
    t.SetLayout(row);
});

// Takes the place of the real help call and keeps the topics instead. Commands other than
// HELP_CONTEXT are ignored.
class HelpApp : public CWinApp {
public:
    std::vector<DWORD_PTR> topics;
    void WinHelp(DWORD_PTR data, UINT cmd) override
    {
        if (cmd == HELP_CONTEXT)
            topics.push_back(data);
    }
};

class PlainOwnDialog : public COwnDialog {
public:
    PlainOwnDialog() : COwnDialog(kDialog, nullptr) {}
};

class ListeningDialog : public COwnDialog {
public:
    ListeningDialog() : COwnDialog(kDialog, nullptr) {}
    std::vector<LPARAM> changes;
    void OnControlChanged(LPARAM lParam) override { changes.push_back(lParam); }
};

TEST(COwnDialog, ControlChangesBecomeCallsAndAreAnsweredWithOne)
{
    ASSERT_TRUE(baseDialogRegistered);
    PlainOwnDialog plain;
    ASSERT_TRUE(plain.Create(kDialog));
    // Answered with 1 even though this class does not override OnControlChanged.
    EXPECT_EQ(plain.SendMessage(WM_CONTROLCHANGED, 12, 34), 1);

    ListeningDialog listening;
    listening.Create(kDialog);
    EXPECT_EQ(listening.SendMessage(WM_CONTROLCHANGED, 12, 34), 1);
    EXPECT_EQ(listening.changes, std::vector<LPARAM>{34}); // the wParam is not passed on
}

TEST(COwnDialog, F1OnAButtonAsksForItsOwnTopic)
{
    // The dialog is not given this object and has to find it through the framework, so it is
    // created first and outlives the dialog.
    HelpApp app;
    PlainOwnDialog dlg;
    dlg.Create(kDialog);
    dlg.m_hWnd->show();
    // Keyboard focus needs an active window; without it the SetFocus calls below might not take,
    // which the assertion in the loop would catch.
    QApplication::setActiveWindow(dlg.m_hWnd);
    struct Case {
        int focus;
        DWORD_PTR topic;
    };
    // Buttons with an id of their own, check boxes and radio buttons ask for HID_BASE_CONTROL plus
    // that id. OK, Cancel and the edit field fall back on the dialog's topic.
    const Case cases[] = {
        {IDOK, HID_BASE_RESOURCE + kDialog},       {IDCANCEL, HID_BASE_RESOURCE + kDialog},
        {kApply, HID_BASE_CONTROL + kApply},       {kCheck, HID_BASE_CONTROL + kCheck},
        {kRadio, HID_BASE_CONTROL + kRadio},       {kEdit, HID_BASE_RESOURCE + kDialog},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so the comparison also fails when one key press asks for help
        // twice.
        app.topics.clear();
        CWnd* control = dlg.GetDlgItem(c.focus);
        control->SetFocus();
        ASSERT_EQ(CWnd::GetFocus(), control);
        QTest::keyClick(control->m_hWnd, Qt::Key_F1);
        EXPECT_EQ(app.topics, std::vector<DWORD_PTR>{c.topic}) << c.focus;
    }
    // The "Aide" button, focused by its click, shows the dialog's topic, not its own.
    app.topics.clear();
    auto* help = static_cast<QPushButton*>(dlg.GetDlgItem(ID_HELP)->m_hWnd);
    help->setFocus();
    QTest::mouseClick(help, Qt::LeftButton);
    EXPECT_EQ(app.topics, std::vector<DWORD_PTR>{HID_BASE_RESOURCE + kDialog});
}

// A page that reads its control back only once it was initialised.
class SettingsPage : public COwnPropertyPage {
public:
    // The page only borrows the string, which must outlive it, since OnOK writes through the
    // pointer.
    SettingsPage(UINT id, CString* setting) : COwnPropertyPage(id), m_pSetting(setting) {}
    BOOL OnInitDialog() override
    {
        COwnPropertyPage::OnInitDialog();
        SetDlgItemText(kEdit, *m_pSetting);
        // Set only once the field holds the setting. From here on OnOK may copy the field back;
        // earlier it would replace the setting with text that was never loaded.
        m_bInitialized = TRUE;
        return TRUE;
    }
    void OnOK() override
    {
        if (m_bInitialized)
            GetDlgItemText(kEdit, *m_pSetting);
        COwnPropertyPage::OnOK();
    }
    std::vector<LPARAM> changes;
    void OnControlChanged(LPARAM lParam) override { changes.push_back(lParam); }

private:
    CString* m_pSetting;
};

TEST(COwnPropertyPage, APageNeverShownLeavesItsSettingsAlone)
{
    CString general = "a", units = "b";
    SettingsPage first(kPage1, &general), second(kPage2, &units);
    EXPECT_FALSE(second.m_bInitialized);
    // The literal is split because a hex escape takes in as many hex digits as follow, and the f
    // would become part of it.
    CPropertySheet sheet("Pr\xE9" "f\xE9rences");
    sheet.AddPage(&first);
    sheet.AddPage(&second);
    // Queued before DoModal, which does not return until the sheet closes. It fires inside the
    // sheet's loop, when the first page has been initialised and the second has not, and the OK
    // command then ends the loop.
    QTimer::singleShot(0, [&] {
        first.SetDlgItemText(kEdit, "nouveau");
        EXPECT_EQ(first.SendMessage(WM_CONTROLCHANGED, 1, 5), 1);
        sheet.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_EQ(general, "nouveau");
    EXPECT_EQ(first.changes, std::vector<LPARAM>{5});
    EXPECT_EQ(units, "b");
    second.OnOK(); // called anyway, it still reads nothing
    EXPECT_EQ(units, "b");
}

} // namespace
