/*
 * Runs dialogs built from registered templates through their life: creation, exchange of values
 * between controls and members, commands, closing and placing. A template is a function that fills
 * a CDialogTemplate; Create() or DoModal() builds the window from it, and DoDataExchange then
 * carries values to the controls, or back on UpdateData(TRUE). Controls are reached by id through
 * GetDlgItem, and their Qt widgets are driven directly, so notifications take the same way as for
 * a user. For modal runs the action is queued on a timer first, since DoModal blocks.
 */
#include "platform/win/CDialog.h"

#include "platform/win/AfxMessageBox.h"
#include "platform/win/CButton.h"
#include "platform/win/CComboBox.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWinApp.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QLabel>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

constexpr UINT kTemplate = 9001;
constexpr int kCount = 101, kRatio = 102, kName = 103, kCheck = 104, kKind = 105;
constexpr int kRadioA = 201, kRadioB = 202, kRadioC = 203, kRadioX = 204, kRadioY = 205;
constexpr int kApply = 301;

// Registered during static initialisation; the function itself runs when a dialog is built.
// WS_GROUP starts a radio group: A to C form one, X and Y the next, and the Apply button's
// WS_GROUP ends it.
const bool dialogRegistered = CDialogTemplate::Register(kTemplate, [](CDialogTemplate& t) {
    t.SetCaption("Essai");
    auto* grid = new QGridLayout;
    grid->addWidget(t.Static(IDC_STATIC, "&Nombre :"), 0, 0);
    grid->addWidget(t.Edit(kCount), 0, 1);
    grid->addWidget(t.Edit(kRatio), 1, 1);
    grid->addWidget(t.Edit(kName), 2, 1);
    grid->addWidget(t.CheckBox(kCheck, "&Actif"), 3, 0);
    auto* kind = t.ComboBox(kKind);
    kind->addItems({"un", "deux", "trois"});
    grid->addWidget(kind, 3, 1);
    grid->addWidget(t.RadioButton(kRadioA, "A", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 4, 0);
    grid->addWidget(t.RadioButton(kRadioB, "B"), 4, 1);
    grid->addWidget(t.RadioButton(kRadioC, "C"), 4, 2);
    grid->addWidget(t.RadioButton(kRadioX, "X", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP), 5, 0);
    grid->addWidget(t.RadioButton(kRadioY, "Y"), 5, 1);
    grid->addWidget(t.Button(kApply, "A&ppliquer", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP), 6, 0);
    grid->addLayout(t.OkCancelRow(), 6, 1, 1, 2);
    t.SetLayout(grid);
});

// The initial values are what the controls must show after creation, and what the members must
// still hold after a cancel or a refused text. The three counters tell which handlers ran.
class TestDialog : public CDialog {
public:
    TestDialog() : CDialog(kTemplate) {}
    int count = 3;
    double ratio = 2.5;
    CString name = "nom";
    int check = 1;
    int kind = 2;
    int radio1 = 2;
    int radio2 = 0;
    int changes = 0;
    int applied = 0;
    int focused = 0;

protected:
    // One function serves both directions. Each DDV check must directly follow the DDX call of its
    // own control, because a refusal sends the focus to the control exchanged last. The value is
    // already stored by then. DDX_Radio takes the first button of a group and exchanges the index
    // of the checked one.
    void DoDataExchange(CDataExchange* pDX) override
    {
        DDX_Text(pDX, kCount, count);
        DDV_MinMaxInt(pDX, count, 1, 50);
        DDX_Text(pDX, kRatio, ratio);
        DDX_Text(pDX, kName, name);
        DDV_MaxChars(pDX, name, 5);
        DDX_Check(pDX, kCheck, check);
        DDX_CBIndex(pDX, kKind, kind);
        DDX_Radio(pDX, kRadioA, radio1);
        DDX_Radio(pDX, kRadioX, radio2);
    }
    afx_msg void OnChangeCount() { ++changes; }
    afx_msg void OnFocusCount() { ++focused; }
    afx_msg void OnApply() { ++applied; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestDialog, CDialog)
    ON_EN_CHANGE(kCount, OnChangeCount)
    ON_EN_SETFOCUS(kCount, OnFocusCount)
    ON_BN_CLICKED(kApply, OnApply)
END_MESSAGE_MAP()

class HelpApp : public CWinApp {
public:
    std::vector<std::pair<DWORD_PTR, UINT>> calls;
    // Records the request instead of opening any help.
    void WinHelp(DWORD_PTR data, UINT cmd) override { calls.emplace_back(data, cmd); }
};

class DialogTest : public ::testing::Test {
protected:
    // The exchange of numbers follows the default locale: French is set so that the decimal comma
    // does not depend on the machine. The setting is global, hence the restore in TearDown().
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // The cast is unchecked: pass only the id of an edit control the dialog has.
    static QString text(CWnd& dlg, int id) { return static_cast<QLineEdit*>(dlg.GetDlgItem(id)->m_hWnd)->text(); }
    // Goes through the widget, so the dialog is notified of the change as if the text had been
    // typed.
    static void setText(CWnd& dlg, int id, const char* s)
    {
        static_cast<QLineEdit*>(dlg.GetDlgItem(id)->m_hWnd)->setText(QString::fromUtf8(s));
    }
    static bool checked(CWnd& dlg, int id) { return static_cast<CButton*>(dlg.GetDlgItem(id))->GetCheck() != 0; }
};

TEST_F(DialogTest, InitialisationFillsTheControlsWithTheUsersNumbers)
{
    ASSERT_TRUE(dialogRegistered);
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(kTemplate));
    EXPECT_EQ(text(dlg, kCount), "3");
    EXPECT_EQ(text(dlg, kRatio), "2,5");
    EXPECT_EQ(text(dlg, kName), "nom");
    EXPECT_TRUE(checked(dlg, kCheck));
    EXPECT_EQ(static_cast<CComboBox*>(dlg.GetDlgItem(kKind))->GetCurSel(), 2);
    // Two radio groups, one button checked in each.
    const bool expected[] = {false, false, true, true, false};
    // radio1 = 2 checks C and radio2 = 0 checks X. The loop counts up from kRadioA, so the five
    // radio ids must stay consecutive and in this order.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(checked(dlg, kRadioA + i), expected[i]) << i;
    // Filling the controls ran no change handler.
    EXPECT_EQ(dlg.changes, 0);
    EXPECT_EQ(dlg.m_hWnd->windowTitle(), "Essai");
}

TEST_F(DialogTest, SavingReadsTheControlsBack)
{
    TestDialog dlg;
    dlg.Create(kTemplate);
    // Blanks around a number are accepted: the value stored is 12.
    setText(dlg, kCount, " 12 ");
    EXPECT_EQ(dlg.changes, 1);
    setText(dlg, kRatio, "-0,125");
    setText(dlg, kName, "\xC3\xA9t\xC3\xA9"); // "été": 3 bytes in code page 1252
    // Clicks the box off, from the 1 that the member gave it.
    static_cast<QAbstractButton*>(dlg.GetDlgItem(kCheck)->m_hWnd)->click();
    static_cast<QAbstractButton*>(dlg.GetDlgItem(kRadioA)->m_hWnd)->click();
    ASSERT_TRUE(dlg.UpdateData(TRUE));
    EXPECT_EQ(dlg.count, 12);
    EXPECT_DOUBLE_EQ(dlg.ratio, -0.125);
    EXPECT_EQ(dlg.name, "\xE9t\xE9");
    EXPECT_EQ(dlg.check, 0);
    EXPECT_EQ(dlg.radio1, 0); // the automatic radio button cleared the others of its group
    EXPECT_EQ(dlg.radio2, 0);
    EXPECT_FALSE(checked(dlg, kRadioC));
}

// The template's first control is a label: focus notifications must still
// reach the dialog (the label was once taken for their event filter).
TEST_F(DialogTest, FocusOnAnEditAfterALabelNotifiesTheDialog)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(kTemplate));
    // Sent straight to the widget, so the test needs neither a shown nor an active window.
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(dlg.GetDlgItem(kCount)->m_hWnd, &in);
    EXPECT_EQ(dlg.focused, 1);
}

TEST_F(DialogTest, RefusedTextsShowTheFrameworksMessageAndKeepTheMember)
{
    struct Case {
        int id;
        const char* text;
        const char* message;
        int count; // a range check runs after the value was stored
    };
    // "99" is a valid integer, so it reaches the member before the range check refuses it. "2.5"
    // fails because the French decimal mark is a comma, and "1e999" because it exceeds a double.
    // In the kRatio rows the count control still holds its valid 3.
    const Case cases[] = {
        {kCount, "12a", "Veuillez entrer un entier.", 3},
        {kCount, "", "Veuillez entrer un entier.", 3},
        {kCount, "99", "Veuillez entrer un entier compris entre 1 et 50.", 99},
        {kRatio, "2.5", "Veuillez entrer un nombre.", 3},
        {kRatio, "1e999", "Veuillez entrer un nombre.", 3},
    };
    for (const Case& c : cases) {
        TestDialog dlg;
        dlg.Create(kTemplate);
        dlg.m_hWnd->show();
        // The focus check at the end of the loop needs a shown, active window:
        // QApplication::focusWidget() looks at the active one.
        QApplication::setActiveWindow(dlg.m_hWnd);
        setText(dlg, c.id, c.text);
        CMessageBoxScript script{IDOK};
        EXPECT_FALSE(dlg.UpdateData(TRUE)) << c.text;
        ASSERT_EQ(script.Count(), 1) << c.text;
        EXPECT_EQ(script.Boxes()[0].text, c.message);
        EXPECT_EQ(script.Boxes()[0].type & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(dlg.count, c.count);
        EXPECT_DOUBLE_EQ(dlg.ratio, 2.5);
        EXPECT_EQ(QApplication::focusWidget(), dlg.GetDlgItem(c.id)->m_hWnd) << c.text;
    }
}

TEST_F(DialogTest, AModalDialogGivesTheKeyboardBackToTheWindowItWasOpenedFor)
{
    QWidget top;
    auto* viewWidget = new QWidget(&top);
    viewWidget->setFocusPolicy(Qt::StrongFocus);
    auto* elsewhere = new QLineEdit(&top);
    top.show();
    QApplication::setActiveWindow(&top);
    // The focus starts on another field, so finding it on the view afterwards is the dialog's
    // doing.
    elsewhere->setFocus();
    CWnd view;
    view.Attach(viewWidget);
    // Derives from TestDialog to reach m_pParentWnd, the window the dialog is opened for.
    struct Owned : TestDialog {
        explicit Owned(CWnd* parent) { m_pParentWnd = parent; }
    } dlg(&view);
    QTimer::singleShot(0, [&] { dlg.EndDialog(IDOK); });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    // Asks the window for its own focus child, which holds even when the window is not the active
    // one.
    EXPECT_EQ(top.focusWidget(), viewWidget);
    // The widget belongs to top, so the wrapper lets go of it before it is destroyed.
    view.Detach();
}

TEST_F(DialogTest, ButtonsEscapeAndReturnBecomeCommands)
{
    TestDialog dlg;
    dlg.Create(kTemplate);
    dlg.m_hWnd->show();
    static_cast<QPushButton*>(dlg.GetDlgItem(kApply)->m_hWnd)->click();
    EXPECT_EQ(dlg.applied, 1);
    QTest::keyClick(dlg.GetDlgItem(kName)->m_hWnd, Qt::Key_Escape);
    EXPECT_FALSE(dlg.m_hWnd->isVisible()); // OnCancel ended (hid) the modeless dialog

    TestDialog other;
    other.Create(kTemplate);
    other.m_hWnd->show();
    // Changed from 3, so that the value read by OnOK can be told from the initial one.
    setText(other, kCount, "7");
    QTest::keyClick(other.GetDlgItem(kName)->m_hWnd, Qt::Key_Return);
    EXPECT_EQ(other.count, 7); // OnOK read the controls
    EXPECT_FALSE(other.m_hWnd->isVisible());
}

// A page inside the dialog (WS_CHILD): a push button that had the keyboard
// once, and a field.
constexpr UINT kPageTemplate = 9002;
constexpr int kPageButton = 401, kPageField = 402;

const bool pageRegistered = CDialogTemplate::Register(kPageTemplate, [](CDialogTemplate& t) {
    // As a child, the page lies inside its parent and has no window of its own to close.
    t.SetStyle(WS_CHILD);
    auto* column = new QVBoxLayout;
    column->addWidget(t.Button(kPageButton, "&Choix"));
    column->addWidget(t.Edit(kPageField));
    t.SetLayout(column);
});

class PageDialog : public CDialog {
public:
    PageDialog() : CDialog(kPageTemplate) {}
    // Must stay 0 in the test below: a press would mean that Enter went to the page's button.
    int pressed = 0;

protected:
    afx_msg void OnChoice() { ++pressed; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PageDialog, CDialog)
    ON_BN_CLICKED(kPageButton, OnChoice)
END_MESSAGE_MAP()

// Enter and Escape belong to the window: Enter in any field presses its own
// default button, never the page's button its focus once made Qt's default;
// Escape in a page cancels the window, and the page does not end alone.
TEST_F(DialogTest, EnterAndEscapeInsideAPageAreTheWindows)
{
    const struct {
        const char* name;
        bool fromPage;
        Qt::Key key;
    } rows[] = {{"Enter in the window's field", false, Qt::Key_Return},
                {"Enter in the page's field", true, Qt::Key_Return},
                {"keypad Enter in the page's field", true, Qt::Key_Enter},
                {"Escape in the page's field", true, Qt::Key_Escape}};
    for (const auto& r : rows) {
        TestDialog dlg;
        dlg.Create(kTemplate);
        PageDialog page;
        ASSERT_TRUE(page.Create(kPageTemplate, &dlg)) << r.name;
        dlg.m_hWnd->show();
        dlg.m_hWnd->activateWindow();
        QApplication::setActiveWindow(dlg.m_hWnd);
        // Qt makes an auto-default button the default one when it gains the focus. Giving it the
        // keyboard once sets up the state in which Enter could press it.
        page.GetDlgItem(kPageButton)->m_hWnd->setFocus();
        setText(dlg, kCount, "7");
        QWidget* field = r.fromPage ? page.GetDlgItem(kPageField)->m_hWnd : dlg.GetDlgItem(kName)->m_hWnd;
        field->setFocus();
        // The keypad's Enter is a different key in Qt and carries its own modifier, so it needs
        // its own row.
        QTest::keyClick(field, r.key, r.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(page.pressed, 0) << r.name;
        EXPECT_FALSE(dlg.m_hWnd->isVisible()) << r.name;
        EXPECT_EQ(dlg.count, r.key == Qt::Key_Escape ? 3 : 7) << r.name; // only Ok reads the fields
        // isHidden() tells whether the page itself was hidden. isVisible() would be false anyway
        // once the dialog around it is gone.
        EXPECT_FALSE(page.m_hWnd->isHidden()) << r.name;
        // The page is destroyed before the dialog that contains it.
        page.DestroyWindow();
        dlg.DestroyWindow();
    }
}

TEST_F(DialogTest, DoModalAnswersTheIdThatEndedIt)
{
    TestDialog dlg;
    // The controls do not exist until DoModal has built the window, so they are looked up inside
    // the timer.
    QTimer::singleShot(0, [&] {
        setText(dlg, kCount, "40");
        static_cast<QPushButton*>(dlg.GetDlgItem(IDOK)->m_hWnd)->click();
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(dlg.count, 40);
    EXPECT_EQ(dlg.m_hWnd, nullptr); // the window is gone after the run

    TestDialog cancelled;
    QTimer::singleShot(0, [&] {
        setText(cancelled, kCount, "41");
        // Closing the window counts as Cancel: the 41 typed just before is not read, and the
        // member keeps its 3.
        cancelled.m_hWnd->close();
    });
    EXPECT_EQ(cancelled.DoModal(), IDCANCEL);
    EXPECT_EQ(cancelled.count, 3);

    // No template is registered under this id, so there is no window to run and the answer is -1.
    CDialog missing(4242);
    EXPECT_EQ(missing.DoModal(), -1);
}

TEST_F(DialogTest, F1AsksTheApplicationForTheDialogsTopic)
{
    // The dialog is never given the application: F1 has to find it by itself, so it must exist
    // before the key is sent.
    HelpApp app;
    TestDialog dlg;
    dlg.Create(kTemplate);
    dlg.m_hWnd->show();
    QTest::keyClick(dlg.GetDlgItem(kCount)->m_hWnd, Qt::Key_F1);
    ASSERT_EQ(app.calls.size(), 1u);
    // A dialog's help topic is its template id above the common base for resources.
    EXPECT_EQ(app.calls[0].first, HID_BASE_RESOURCE + kTemplate);
    EXPECT_EQ(app.calls[0].second, HELP_CONTEXT);
}

} // namespace

// Accented texts of a template read the same whether the source wrote them
// in UTF-8 or they come from the string table in the code page.
TEST(DialogTemplate, TextsInUtf8OrTheCodePage)
{
    constexpr UINT kAccents = 9002;
    CDialogTemplate::Register(kAccents, [](CDialogTemplate& t) {
        t.SetCaption("Propri\xC3\xA9t\xC3\xA9s");
        auto* column = new QVBoxLayout;
        column->addWidget(t.Static(1, "Premi\xC3\xA8re cl\xC3\xA9"));
        // A lone \xE8 followed by a plain letter is not valid UTF-8, so this text cannot be
        // mistaken for the form above.
        column->addWidget(t.Static(2, "Premi\xE8re cl\xE9"));
        column->addWidget(t.CheckBox(3, "&Soulign\xC3\xA9"));
        t.SetLayout(column);
    });
    QWidget window;
    // A template can be built on a plain widget, with no CDialog around it.
    ASSERT_TRUE(CDialogTemplate::Build(kAccents, &window));
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("Propriétés"));
    const auto labels = window.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 2);
    for (QLabel* label : labels)
        EXPECT_EQ(label->text(), QString::fromUtf8("Première clé"));
    EXPECT_EQ(window.findChild<QCheckBox*>()->text(), QString::fromUtf8("&Souligné"));
}

// Closing a modeless dialog's window (as the application's quit does with
// every window) cancels it, and the close counts as done once it is hidden:
// the quit is not refused.
TEST_F(DialogTest, AModelessDialogClosedByTheWindowSystemAcceptsTheClose)
{
    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(kTemplate));
    dlg.m_hWnd->show();
    QCloseEvent close;
    QApplication::sendEvent(dlg.m_hWnd, &close);
    // The handle is tested first, since it may be null once the window is closed.
    EXPECT_FALSE(dlg.m_hWnd && dlg.m_hWnd->isVisible());
    EXPECT_TRUE(close.isAccepted());
}

// Dialogs and boxes open centred over their owner's window, each time they
// are shown; a place the caller gave is kept.
TEST_F(DialogTest, DialogsAndBoxesOpenCentredOverTheirOwner)
{
    QWidget top;
    top.setGeometry(200, 150, 800, 600);
    top.show();
    QApplication::setActiveWindow(&top);
    CWnd owner;
    owner.Attach(&top);
    // One pixel of tolerance: the centre is in whole pixels and rounds differently for odd and
    // even sizes.
    const auto centredOver = [](const QWidget& w, const QRect& over) {
        return std::abs(w.geometry().center().x() - over.center().x()) <= 1 &&
               std::abs(w.geometry().center().y() - over.center().y()) <= 1;
    };

    TestDialog dlg;
    ASSERT_TRUE(dlg.Create(kTemplate, &owner));
    dlg.m_hWnd->show();
    EXPECT_TRUE(centredOver(*dlg.m_hWnd, top.geometry())) << dlg.m_hWnd->geometry().x();
    dlg.m_hWnd->hide();
    // Moved while the dialog is hidden, so the second show must work out the place again and not
    // reuse the first one.
    top.move(20, 30);
    dlg.m_hWnd->show();
    EXPECT_TRUE(centredOver(*dlg.m_hWnd, top.geometry())) << "shown again after the owner moved";
    dlg.m_hWnd->hide();
    // A move by the caller while the dialog is hidden takes precedence over centring at the next
    // show.
    dlg.m_hWnd->move(5, 7);
    dlg.m_hWnd->show();
    EXPECT_EQ(dlg.m_hWnd->pos(), QPoint(5, 7)) << "the caller's place";
    dlg.DestroyWindow();

    // Starts false, so the check also fails if no box ever opened.
    bool boxCentred = false;
    QTimer::singleShot(0, [&] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        boxCentred = centredOver(*box, top.geometry());
        // Ends the box's event loop; without it the AfxMessageBox call below would not return.
        box->close();
    });
    AfxMessageBox("Remplacer « Été.qvs » ?", MB_YESNO);
    EXPECT_TRUE(boxCentred);
    // top lives on the stack and is not the wrapper's to destroy.
    owner.Detach();
}
