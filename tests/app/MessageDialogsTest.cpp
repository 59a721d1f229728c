// The small modal dialogs, driven as a user would.
#include "app/CAboutDlg.h"
#include "view/dialogs/CDlgAskName.h"
#include "view/dialogs/CDlgAskSizeBmp.h"
#include "view/dialogs/CMsgWithDontsee.h"
#include "app/CTavixApp.h"
#include "tests/app/AppDialogUtil.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;

namespace {

// Drives each modal dialog the way a user would and then checks what it leaves behind. A test
// queues a lambda with WhenModal and then calls DoModal. The lambda runs while the dialog is up,
// finds controls by numeric ID, and ends the dialog with a click or a key. The return code and the
// dialog's public members are checked after DoModal returns. The queueing has to come first,
// because DoModal does not return until something closes the dialog.
void Uncheck(int nID)
{
    // The cast gives null for a missing control or one that is not a check box, and nothing is
    // unticked then.
    if (auto* box = qobject_cast<QCheckBox*>(ModalControl(nID)))
        box->setChecked(false);
}

} // namespace

TEST(MessageDialogs, ShowAgainBoxAnswersWithItsFlag)
{
    // The "ê" makes the text go from UTF-8 through CString to the label's QString, so a wrong
    // conversion on the way shows up in the comparison.
    const CString text = CString::FromUtf8("Le texte va être converti.");
    CMsgWithDontsee ok(text);
    WhenModal([] {
        EXPECT_EQ(qobject_cast<QLabel*>(ModalControl(409))->text(), QStringLiteral("Le texte va être converti."));
        EXPECT_TRUE(qobject_cast<QCheckBox*>(ModalControl(408))->isChecked());
        EXPECT_FALSE(qobject_cast<QLabel*>(ModalControl(410))->pixmap().isNull()); // the warning icon
        Uncheck(408);
        ClickModal(IDOK);
    });
    EXPECT_EQ(ok.DoModal(), IDOK);
    EXPECT_EQ(ok.m_nShowAgain, 0);

    // Same unticking, but left through Cancel: this class reads the box only on OK, so the flag
    // stays 1.
    CMsgWithDontsee cancelled(text);
    WhenModal([] {
        Uncheck(408);
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.m_nShowAgain, 1);
}

TEST(MessageDialogs, ThreeButtonQuestionGivesYesNoOrCancel)
{
    struct Case {
        int button;
        INT_PTR modal;
        int result;
    };
    // Button 7 also ends the dialog with IDOK, so the return value cannot tell yes from no.
    // m_nResult does: 1 for IDOK, 7 for button 7, 2 for cancel.
    for (const Case& c : {Case{IDOK, IDOK, 1}, Case{7, IDOK, 7}, Case{IDCANCEL, IDCANCEL, 2}}) {
        CMsgWithDontSee2 dlg("Question");
        dlg.m_bCustomCaptions = TRUE;
        dlg.m_strCaptionNo = "Plus tard";
        WhenModal([&c] {
            EXPECT_EQ(qobject_cast<QAbstractButton*>(ModalControl(7))->text(), QStringLiteral("Plus tard"));
            // Only the "no" caption was replaced, so this button keeps its default text.
            EXPECT_EQ(qobject_cast<QAbstractButton*>(ModalControl(IDOK))->text(), QStringLiteral("Oui"));
            Uncheck(408);
            ClickModal(c.button);
        });
        EXPECT_EQ(dlg.DoModal(), c.modal) << c.button;
        EXPECT_EQ(dlg.m_nResult, c.result) << c.button;
        EXPECT_EQ(dlg.m_nShowAgain, 0) << c.button; // read whatever the answer
    }
}

TEST(MessageDialogs, NamePromptsNeedAName)
{
    CDlgAskName ask;
    ask.SetTexts("Nom de la page :", "");
    WhenModal([] {
        QWidget* ok = ModalControl(IDOK);
        EXPECT_FALSE(ok->isEnabled());
        // OK follows the text at each keystroke: one letter enables it, and deleting that letter
        // disables it again.
        QTest::keyClick(ModalControl(172), Qt::Key_R);
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(ModalControl(172), Qt::Key_Backspace);
        EXPECT_FALSE(ok->isEnabled());
        QTest::keyClicks(ModalControl(172), "Recto");
        ClickModal(IDOK);
    });
    EXPECT_EQ(ask.DoModal(), IDOK);
    EXPECT_EQ(ask.GetName(), CString("Recto"));

    // A password is typed hidden, and read back as typed.
    CDlgAskName password;
    password.SetTexts("Password", "");
    password.SetHiddenEcho(TRUE);
    WhenModal([] {
        auto* edit = qobject_cast<QLineEdit*>(ModalControl(172));
        EXPECT_EQ(edit->echoMode(), QLineEdit::Password);
        QTest::keyClicks(edit, "s3cret");
        ClickModal(IDOK);
    });
    EXPECT_EQ(password.DoModal(), IDOK);
    EXPECT_EQ(password.GetName(), CString("s3cret"));

    CDlgAskName2 value;
    // The first text becomes the window title here, and the non-empty "x" leaves OK enabled from
    // the start.
    value.SetTexts("Champ", "x");
    WhenModal([] {
        EXPECT_EQ(QApplication::activeModalWidget()->windowTitle(), QStringLiteral("Champ"));
        EXPECT_TRUE(ModalControl(IDOK)->isEnabled());
        // The text is emptied from code, not by typing, and OK must still follow it.
        qobject_cast<QLineEdit*>(ModalControl(1994))->clear();
        EXPECT_FALSE(ModalControl(IDOK)->isEnabled());
        // Escape in the edit field cancels even while OK is disabled.
        QTest::keyClick(ModalControl(1994), Qt::Key_Escape);
    });
    EXPECT_EQ(value.DoModal(), IDCANCEL);
}

TEST(MessageDialogs, YesNoQuestionsReadTheirCheckBoxes)
{
    CDlgAskSizeBmp size;
    WhenModal([] {
        Uncheck(2661);
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(size.DoModal(), IDCANCEL);
    EXPECT_EQ(size.m_nReduceResolution, 0); // "Non" reads the box too

    // This flag has the opposite sense to a "show again" one: ticking the box gives 1.
    CDlgAskBloc bloc;
    WhenModal([] {
        qobject_cast<QCheckBox*>(ModalControl(408))->setChecked(true);
        ClickModal(IDCANCEL);
    });
    EXPECT_EQ(bloc.DoModal(), IDCANCEL);
    EXPECT_EQ(bloc.m_nDontAsk, 1); // so does "Non"
}

TEST(MessageDialogs, AboutBoxShowsTheVersionStrings)
{
    CTavixApp app;
    // The strings must be loaded before the dialog runs, as the labels are compared with them.
    app.m_version.Load();
    CAboutDlg about;
    WhenModal([&app] {
        const std::pair<int, CString> shown[] = {{221, app.m_version.GetFileDescription()},
                                                 {222, app.m_version.GetProductVersion()},
                                                 {223, app.m_version.GetLegalCopyright()},
                                                 {224, app.m_version.GetCompanyName()}};
        for (const auto& [id, text] : shown) {
            // Without this check, an empty string would match an empty label and pass.
            EXPECT_FALSE(text.IsEmpty()) << id;
            EXPECT_EQ(qobject_cast<QLabel*>(ModalControl(id))->text(), text.ToQString()) << id;
        }
        // The machine settings name no address: no link to show.
        EXPECT_FALSE(ModalControl(CAboutDlg::IDC_LINK)->isVisible());
        // A click on the version, even with Control, opens nothing.
        QWidget* top = QApplication::activeModalWidget();
        QTest::mouseClick(ModalControl(222), Qt::LeftButton, Qt::ControlModifier);
        QTest::mouseClick(ModalControl(222), Qt::LeftButton);
        // A modal box opened by either click would have become the active one in place of the
        // dialog.
        EXPECT_EQ(QApplication::activeModalWidget(), top);
        ClickModal(IDOK);
    });
    EXPECT_EQ(about.DoModal(), IDOK);
}

TEST(MessageDialogs, AYesOrNoQuestionHidesAnnuler)
{
    CMsgWithDontSee2 dlg("Question");
    dlg.m_bShowCancel = FALSE;
    // Both start at the opposite of the expected value, so the test fails if the lambda never
    // runs. Visibility is read inside it because a closed dialog's buttons are no longer visible.
    bool cancelShown = true, noShown = false;
    WhenModal([&] {
        cancelShown = ModalControl(IDCANCEL)->isVisible();
        noShown = ModalControl(7)->isVisible();
        ClickModal(7);
    });
    dlg.DoModal();
    EXPECT_FALSE(cancelShown);
    EXPECT_TRUE(noShown);
    EXPECT_EQ(dlg.m_nResult, 7);
}
