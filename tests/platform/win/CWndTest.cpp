/*
 * Checks how window objects are tied to Qt widgets and how events reach them. A widget's event
 * becomes a message, passes PreTranslateMessage from the target upwards, then goes to the handler
 * in the message map; a handler that does not call Default keeps the event from the widget. The
 * small window classes record, drop or filter messages to make each stage visible. Further tests
 * cover control lookup, geometry, fonts, the caret, and what remains when a widget or its object
 * is destroyed first.
 */
#include "platform/win/CWnd.h"
#include "platform/gdi/CFont.h"

#include "platform/win/CDialogTemplate.h"
#include "platform/win/CEdit.h"
#include "platform/win/CWndWidget.h"
#include "platform/win/WinCaret.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Records what its message map receives.
class RecordingWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point)
    {
        log.push_back("down " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," +
                      std::to_string(point.y));
    }
    // The two parameters carry different weights, so 4 and 2 give 4 * 10 + 2 = 42 and a swap would
    // show as 24.
    afx_msg LRESULT OnPrivate(WPARAM wParam, LPARAM lParam) { return LRESULT(wParam) * 10 + lParam; }
    afx_msg LRESULT OnContextMenu(WPARAM, LPARAM)
    {
        log.push_back("contextmenu");
        return 0;
    }
    afx_msg void OnButton() { log.push_back("clicked"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(RecordingWnd, CWnd)
    ON_WM_LBUTTONDOWN()
    ON_MESSAGE(WM_USER + 5, OnPrivate)
    ON_MESSAGE(WM_CONTEXTMENU, OnContextMenu)
    ON_BN_CLICKED(301, OnButton)
END_MESSAGE_MAP()

// Drops 'x' typed into an edit, lets everything else through.
class NoXEdit : public CEdit {
protected:
    afx_msg void OnChar(UINT nChar, UINT, UINT)
    {
        // The widget inserts the character only through Default, so returning without it swallows
        // the key.
        if (nChar != 'x')
            Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NoXEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

// A window that keeps the right button's release to itself.
class NoMenuWnd : public CWnd {
protected:
    // The empty body is the point: without a call to Default the release goes no further and no
    // context menu is asked for.
    afx_msg void OnRButtonUp(UINT, CPoint) {}
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(NoMenuWnd, CWnd)
    ON_WM_RBUTTONUP()
END_MESSAGE_MAP()

// Eats the character 'q' on its way to any control of the window.
class FilteringWnd : public CWnd {
public:
    // A true result ends the message here, before the control it was meant for sees it.
    BOOL PreTranslateMessage(MSG* pMsg) override { return pMsg->message == WM_CHAR && pMsg->wParam == 'q'; }
};

TEST(CWnd, MessageMapHandlersGetTypedArgumentsAndSendMessageAnswers)
{
    QWidget top;
    top.resize(100, 100);
    RecordingWnd wnd;
    ASSERT_TRUE(wnd.Attach(&top));
    QTest::mouseClick(&top, Qt::LeftButton, Qt::ShiftModifier, QPoint(7, 9));
    // The click also sends a release, but the map has no entry for that, so only the press is
    // logged.
    ASSERT_EQ(wnd.log.size(), 1u);
    EXPECT_EQ(wnd.log[0], "down " + std::to_string(MK_LBUTTON | MK_SHIFT) + " 7,9");
    EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 4, 2), 42);
    EXPECT_EQ(wnd.SendMessage(WM_USER + 6, 4, 2), 0); // no entry: default answer
    EXPECT_EQ(CWnd::FromHandle(&top), &wnd);
}

TEST(CWnd, DefaultHandsTheEventToTheWidget)
{
    QLineEdit line;
    NoXEdit edit;
    ASSERT_TRUE(edit.SubclassWindow(&line));
    QTest::keyClicks(&line, "axbx");
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, "ab");
    // An end of -1 means the end of the text, so with "ab" the selection reads back as 0 to 2.
    edit.SetSel(0, -1);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
}

TEST(CWnd, RightButtonReleaseAsksTheParentForAContextMenuUnlessHandled)
{
    QWidget top;
    RecordingWnd parent;
    parent.Attach(&top);
    auto* plain = new CWndWidget(&top);
    auto* quiet = new CWndWidget(&top);
    plain->resize(20, 20);
    quiet->resize(20, 20);
    CWnd plainWnd;
    NoMenuWnd quietWnd;
    plainWnd.Attach(plain);
    quietWnd.Attach(quiet);

    // plainWnd has no handler for the release, so the default handling sends WM_CONTEXTMENU to the
    // parent, which logs it. The same click on quiet leaves the log at one entry.
    QTest::mouseClick(plain, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(parent.log, std::vector<std::string>{"contextmenu"});
    QTest::mouseClick(quiet, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(parent.log.size(), 1u);
}

TEST(CWnd, PreTranslateMessageRunsFromTheTargetUpToItsWindow)
{
    QWidget top;
    auto* line = new QLineEdit(&top);
    FilteringWnd wnd;
    wnd.Attach(&top);
    // The keys go to the line edit, which has no filter of its own; the window above it removes
    // each 'q'.
    QTest::keyClicks(line, "aqbq");
    EXPECT_EQ(line->text(), "ab");
}

TEST(CWnd, ControlsAreFoundByIdThroughLayoutContainers)
{
    QWidget window;
    CDialogTemplate t(&window);
    auto* group = t.GroupBox(IDC_STATIC, "&Cadre");
    auto* inner = new QVBoxLayout(group);
    inner->addWidget(t.Edit(101));
    inner->addWidget(t.Button(301, "&Appliquer"));
    auto* layout = new QVBoxLayout;
    layout->addWidget(group);
    t.SetLayout(layout);
    t.Finish();
    WndProps::MarkWindow(&window);
    RecordingWnd wnd;
    wnd.Attach(&window);

    CWnd* edit = wnd.GetDlgItem(101);
    ASSERT_NE(edit, nullptr);
    // The test attached no object to the edit, so GetDlgItem supplied one, of the class that fits
    // the control.
    EXPECT_NE(dynamic_cast<CEdit*>(edit), nullptr);
    EXPECT_EQ(edit->GetDlgCtrlID(), 101);
    // The parent is the window, although the edit sits inside the group box: layout containers are
    // passed over.
    EXPECT_EQ(edit->GetParent(), &wnd);
    EXPECT_EQ(edit->GetWindowClassName(), "Edit");
    EXPECT_EQ(wnd.GetDlgItem(999), nullptr);

    wnd.SetDlgItemText(301, "&Fermer");
    CString text;
    wnd.GetDlgItemText(301, text);
    // The text comes back with its ampersand, which marks the shortcut and is not shown as a
    // character.
    EXPECT_EQ(text, "&Fermer");
    static_cast<QAbstractButton*>(wnd.GetDlgItem(301)->m_hWnd)->click();
    EXPECT_EQ(wnd.log, std::vector<std::string>{"clicked"});

    // Code-page text crosses to the widget as Unicode.
    edit->SetWindowText("\xE9t\xE9");
    EXPECT_EQ(static_cast<QLineEdit*>(edit->m_hWnd)->text(), QString::fromUtf8("été"));
}

TEST(CWnd, StateAndGeometry)
{
    QWidget top;
    top.resize(120, 80);
    CWnd wnd;
    wnd.Attach(&top);
    RECT r;
    wnd.GetClientRect(&r);
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.bottom, 80);
    EXPECT_FALSE(wnd.EnableWindow(FALSE)); // was enabled
    EXPECT_TRUE(wnd.EnableWindow(TRUE));   // was disabled
    EXPECT_TRUE(wnd.IsWindowEnabled());
    // Detach returns the widget and cuts the link without destroying it. FromHandlePermanent then
    // finds no object for it.
    EXPECT_EQ(wnd.Detach(), &top);
    EXPECT_EQ(CWnd::FromHandlePermanent(&top), nullptr);
}

TEST(CWnd, ADestroyedWidgetLeavesItsObjectDetached)
{
    auto* top = new QWidget;
    CWnd wnd;
    wnd.Attach(top);
    delete top;
    // The widget's end clears the handle, so the object can outlive it, and a message sent
    // afterwards is answered with 0.
    EXPECT_EQ(wnd.m_hWnd, nullptr);
    EXPECT_EQ(wnd.SendMessage(WM_USER), 0);
}

// A box that closes itself when its edit takes Return, as a modeless dialog
// does on "Valider"; the edit goes on with the character after that.
bool g_closingBoxGone = false;
// Kept outside the box and its edit, since neither exists any more when the test makes its last
// check.
bool g_closingBoxAliveAfterClose = false;

class ClosingEdit : public CEdit {
protected:
    // The edit is a member of the box, so if the box were deleted during SendMessage this object
    // would be gone as well. Only globals are therefore read after the call, and Default is
    // reached only while the box is alive.
    afx_msg void OnChar(UINT nChar, UINT, UINT)
    {
        if (nChar == 13) {
            GetParent()->SendMessage(WM_USER + 7);
            g_closingBoxAliveAfterClose = !g_closingBoxGone;
            if (g_closingBoxGone)
                return;
        }
        Default();
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClosingEdit, CEdit)
    ON_WM_CHAR()
END_MESSAGE_MAP()

class ClosingBox : public CWnd {
public:
    ClosingEdit m_edit;
    ClosingBox() { m_bOwnsWindow = true; }
    ~ClosingBox() override { g_closingBoxGone = true; }

protected:
    afx_msg LRESULT OnCloseBox(WPARAM, LPARAM)
    {
        // Only asks for the deletion. The edit's handler is still running further up the call
        // stack and has to finish first.
        DeleteWhenIdle();
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ClosingBox, CWnd)
    ON_MESSAGE(WM_USER + 7, OnCloseBox)
END_MESSAGE_MAP()

TEST(CWnd, DeleteWhenIdleWaitsForTheHandlerOfAChildWindow)
{
    g_closingBoxGone = g_closingBoxAliveAfterClose = false;
    auto* top = new QWidget;
    auto* line = new QLineEdit(top);
    // Made with new and not deleted by the test, because DeleteWhenIdle ends its life.
    auto* box = new ClosingBox;
    ASSERT_TRUE(box->Attach(top));
    ASSERT_TRUE(box->m_edit.SubclassWindow(line));
    // Return arrives as character 13, which makes the edit send WM_USER + 7 to the box. The box
    // must survive that handler and go only when processEvents runs below.
    QTest::keyClick(line, Qt::Key_Return);
    EXPECT_TRUE(g_closingBoxAliveAfterClose);
    QCoreApplication::processEvents();
    EXPECT_TRUE(g_closingBoxGone);
}

} // namespace

// A window destroyed with the caret still made in it leaves a caret without
// a window: destroying it later touches nothing.
TEST(WinCaret, AWindowDestroyedUnderTheCaretLeavesNoDanglingWindow)
{
    auto* window = new QWidget;
    window->resize(100, 50);
    ASSERT_TRUE(CreateCaret(window, 2, 10));
    ShowCaret(window);
    // Deleted while the caret is shown, so the caret code must have dropped its pointer by the
    // time of the next two calls.
    delete window;
    EXPECT_FALSE(IsCaretShown(window));
    EXPECT_FALSE(DestroyCaret());
}

// WM_SETFONT's stand-in: the control shows its text in the font's face, pixel height and effects, keeps the handle
// for GetFont, and goes back to the application's font with none.
TEST(CWnd, SetFontGivesTheControlTheFontsFaceSizeAndEffects)
{
    QLineEdit line;
    CWnd wnd;
    ASSERT_TRUE(wnd.Attach(&line));
    EXPECT_EQ(wnd.GetFont(), nullptr);
    CFont font;
    // A negative height gives the character height in pixels, so -20 becomes a pixel size of 20.
    // The three flags after the weight are italic, underline and strikeout, hence the one false
    // check below.
    ASSERT_TRUE(font.CreateFont(-20, 0, 0, 0, FW_BOLD, TRUE, FALSE, TRUE, ANSI_CHARSET, OUT_TT_PRECIS, 0, 0, 0,
                                "DejaVu Serif"));
    wnd.SetFont(&font);
    EXPECT_EQ(line.font().family(), QString("DejaVu Serif"));
    EXPECT_EQ(line.font().pixelSize(), 20);
    EXPECT_TRUE(line.font().bold());
    EXPECT_TRUE(line.font().italic());
    EXPECT_TRUE(line.font().strikeOut());
    EXPECT_FALSE(line.font().underline());
    ASSERT_NE(wnd.GetFont(), nullptr);
    // Handles are compared because GetFont need not return the same CFont object that was passed
    // in.
    EXPECT_EQ(wnd.GetFont()->GetSafeHandle(), font.GetSafeHandle());
    wnd.SetFont(nullptr);
    EXPECT_EQ(wnd.GetFont(), nullptr);
    EXPECT_EQ(line.font(), QFont());
    wnd.Detach();
}
