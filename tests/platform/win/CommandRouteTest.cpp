// The command route of a multiple-document frame: menus and keys reach the
// active view, its document, the frame and the application in that order;
// update handlers enable, check and rename items; a command nobody handles
// is disabled.
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CDialog.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>
#include <string>

namespace {

// kShared has a handler in all four classes, to show who comes first. kPassedOn is mapped in the
// view and the document only, and kUnhandled appears in no map.
constexpr UINT kViewCmd = 32001, kDocCmd = 32002, kFrameCmd = 32003, kAppCmd = 32004, kShared = 32005;
constexpr UINT kUnhandled = 32006, kChecked = 32007, kRenamed = 32008, kPassedOn = 32009;

// Each traced handler appends its own word and a space, so one string comparison checks both which
// handlers ran and in what order. Clear it after any setup that could run commands.
std::string g_trace;

class RouteView : public CView {
    DECLARE_DYNCREATE(RouteView)
    afx_msg void OnView() { g_trace += "view "; }
    afx_msg void OnShared() { g_trace += "view-shared "; }
    // An ON_COMMAND_EX handler reports through its return value whether it took the command. FALSE
    // sends kPassedOn on to the document, whose map gives it to OnDoc.
    afx_msg BOOL OnPassedOn(UINT) { g_trace += "view-declines "; return FALSE; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteView, CView)
BEGIN_MESSAGE_MAP(RouteView, CView)
    ON_COMMAND_EX(kPassedOn, OnPassedOn)
    ON_COMMAND(kViewCmd, OnView)
    ON_COMMAND(kShared, OnShared)
END_MESSAGE_MAP()

class RouteDoc : public CDocument {
    DECLARE_DYNCREATE(RouteDoc)
    afx_msg void OnDoc() { g_trace += "doc "; }
    afx_msg void OnShared() { g_trace += "doc-shared "; }
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(RouteDoc, CDocument)
BEGIN_MESSAGE_MAP(RouteDoc, CDocument)
    ON_COMMAND(kDocCmd, OnDoc)
    ON_COMMAND(kShared, OnShared)
    ON_COMMAND(kPassedOn, OnDoc)
END_MESSAGE_MAP()

class RouteFrame : public CMDIFrameWnd {
public:
    afx_msg void OnFrame() { g_trace += "frame "; }
    afx_msg void OnShared() { g_trace += "frame-shared "; }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteFrame, CMDIFrameWnd)
    ON_COMMAND(kFrameCmd, OnFrame)
    ON_COMMAND(kShared, OnShared)
END_MESSAGE_MAP()

class RouteApp : public CWinApp {
public:
    RouteApp() : CWinApp("Essai") {}
    afx_msg void OnApp() { g_trace += "app "; }
    afx_msg void OnShared() { g_trace += "app-shared "; }
    // The flag is read at each update, so a test changes m_enableApp and then updates the menu
    // again to see the effect.
    afx_msg void OnUpdateApp(CCmdUI* pCmdUI) { pCmdUI->Enable(m_enableApp); }
    afx_msg void OnUpdateChecked(CCmdUI* pCmdUI) { pCmdUI->SetCheck(1); }
    afx_msg void OnUpdateRenamed(CCmdUI* pCmdUI) { pCmdUI->SetText("Nouveau nom"); }
    // Does nothing, but gives kChecked and kRenamed a command handler. Without one they would
    // count as unhandled, and their items would be disabled.
    afx_msg void OnChecked() {}
    using CWinApp::OnFileNew;
    BOOL m_enableApp = TRUE;
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(RouteApp, CWinApp)
    ON_COMMAND(ID_FILE_NEW, OnFileNew)
    ON_COMMAND(kAppCmd, OnApp)
    ON_UPDATE_COMMAND_UI(kAppCmd, OnUpdateApp)
    ON_COMMAND(kShared, OnShared)
    ON_COMMAND(kChecked, OnChecked)
    ON_UPDATE_COMMAND_UI(kChecked, OnUpdateChecked)
    ON_COMMAND(kRenamed, OnChecked)
    ON_UPDATE_COMMAND_UI(kRenamed, OnUpdateRenamed)
END_MESSAGE_MAP()

class CommandRoute : public ::testing::Test {
protected:
    // Builds a frame with its menu but no document, so each test decides when the first view
    // appears. The template gets no frame class of its own, and the fixture never deletes it after
    // handing it to the application.
    CommandRoute()
    {
        g_trace.clear();
        m_app.AddDocTemplate(new CMultiDocTemplate(0, RUNTIME_CLASS(RouteDoc), nullptr, RUNTIME_CLASS(RouteView)));
        EXPECT_TRUE(m_frame->LoadFrame(0));
        m_app.m_pMainWnd = m_frame;
        m_frame->ShowWindow(SW_SHOW);
        // The order of the two menus matters, because Update takes their position: 0 for the file
        // menu, 1 for the test menu. kFrameCmd is left out here, and the test that triggers it
        // appends it.
        m_frame->SetMenu(CMenu::Build({
            {0, "&Fichier", {{ID_FILE_NEW, "&Nouveau\tCtrl+N"}, {}, {kUnhandled, "&Rien"}}},
            {0, "&Essai", {{kViewCmd, "Vue"}, {kDocCmd, "Document"}, {kAppCmd, "Application"},
                           {kChecked, "Coché"}, {kRenamed, "Ancien nom"}}},
        }));
    }
    // Documents are closed while the frame that shows them still exists, then the window is
    // destroyed and the object deleted. DestroyWindow must therefore leave the C++ object alive.
    // m_app is a member and outlives this body.
    ~CommandRoute() override
    {
        m_app.CloseAllDocuments(TRUE);
        m_frame->DestroyWindow();
        delete m_frame;
    }
    QAction* Item(UINT id) const { return m_frame->GetMenu().FindCommand(id); }
    // Runs the update handlers for one drop-down by hand, since the tests never open the menu on
    // screen.
    void Update(int dropDown) { m_frame->UpdateMenuItems(m_frame->GetMenu().GetSubMenu(dropDown)); }

    RouteApp m_app;
    // Declared after m_app, so the application object already exists when the frame is
    // constructed.
    RouteFrame* m_frame = new RouteFrame;
};

TEST_F(CommandRoute, CommandsGoToViewDocumentFrameThenApplication)
{
    // Without a document only the frame and the application answer.
    EXPECT_TRUE(m_frame->RunCommand(kShared));
    // Only the view's map has kViewCmd, so with no view the route ends without a taker: the result
    // is FALSE and the trace gains nothing.
    EXPECT_FALSE(m_frame->RunCommand(kViewCmd));
    EXPECT_EQ(g_trace, "frame-shared ");

    // The command reaches the application's map and OnFileNew, which creates the document, its
    // view and the child window that the next line looks for.
    ASSERT_TRUE(m_frame->RunCommand(ID_FILE_NEW));
    ASSERT_NE(m_frame->MDIGetActive(), nullptr);
    g_trace.clear();
    for (UINT id : {kShared, kViewCmd, kDocCmd, kFrameCmd, kAppCmd})
        EXPECT_TRUE(m_frame->RunCommand(id)) << id;
    // kShared could be taken at four levels but leaves only "view-shared", because the first
    // handler that accepts a command ends its route. The other four words show that each level is
    // still reached when those before it have no entry.
    EXPECT_EQ(g_trace, "view-shared view doc frame app ");

    // A handler that declines leaves the command to the next target.
    g_trace.clear();
    EXPECT_TRUE(m_frame->RunCommand(kPassedOn));
    EXPECT_EQ(g_trace, "view-declines doc ");
}

TEST_F(CommandRoute, UpdateHandlersSetTheMenuItems)
{
    Update(1);
    EXPECT_FALSE(Item(kViewCmd)->isEnabled()); // no view yet
    EXPECT_TRUE(Item(kAppCmd)->isEnabled());
    EXPECT_TRUE(Item(kChecked)->isChecked());
    EXPECT_EQ(Item(kRenamed)->text(), QStringLiteral("Nouveau nom"));

    // Two things change before the second update: the application command is switched off, and a
    // new document brings a view. The view and document items must turn on while the application's
    // item turns off.
    m_app.m_enableApp = FALSE;
    m_frame->RunCommand(ID_FILE_NEW);
    Update(1);
    EXPECT_TRUE(Item(kViewCmd)->isEnabled());
    EXPECT_TRUE(Item(kDocCmd)->isEnabled());
    EXPECT_FALSE(Item(kAppCmd)->isEnabled());
    g_trace.clear();
    EXPECT_FALSE(m_frame->RunCommand(kAppCmd)); // a disabled command does not run
    EXPECT_EQ(g_trace, "");

    Update(0);
    // No map has an entry for kUnhandled, so the update itself disables the item without any
    // handler asking for it.
    EXPECT_FALSE(Item(kUnhandled)->isEnabled());
}

TEST_F(CommandRoute, MenuCommandsRunThroughTheRoute)
{
    m_frame->GetMenu().GetSubMenu(1).AppendMenu(MF_STRING, kFrameCmd, "Cadre");
    // Triggering the QAction stands for the user's choice of the item, so this covers the link
    // from the menu to the route that direct RunCommand calls skip.
    Item(kFrameCmd)->trigger();
    EXPECT_EQ(g_trace, "frame ");
}

TEST_F(CommandRoute, ClosingTheLastChildClosesTheDocument)
{
    m_frame->RunCommand(ID_FILE_NEW);
    m_frame->RunCommand(ID_FILE_NEW);
    // GetNextDocTemplate returns the template at pos and moves pos on; the fixture adds a single
    // template, so one call is enough.
    POSITION pos = m_app.GetFirstDocTemplatePosition();
    CDocTemplate* tmpl = m_app.GetNextDocTemplate(pos);
    ASSERT_EQ(tmpl->GetDocumentCount(), 2);
    CMDIChildWnd* child = m_frame->MDIGetActive();
    ASSERT_NE(child, nullptr);
    // SendMessage returns once the close has been handled, so the count can be checked at once.
    // Each document has one child window here: closing the active one takes its document along,
    // and the other stays open.
    child->SendMessage(WM_CLOSE);
    EXPECT_EQ(tmpl->GetDocumentCount(), 1);
}

} // namespace

// A modeless window of the frame (a palette holding the keyboard) hands the
// keys its controls leave to the frame's accelerators; a field keeps its own
// keys and typing stays with the window.
TEST_F(CommandRoute, AModelessWindowPassesTheFramesKeysOn)
{
    constexpr UINT kPalette = 9901;
    constexpr int kField = 1001;
    CDialogTemplate::Register(kPalette, [](CDialogTemplate& t) {
        auto* row = new QHBoxLayout;
        row->addWidget(t.Edit(kField));
        t.SetLayout(row);
    });
    // Ctrl+C is bound on purpose to a command the frame handles. If the frame took the key before
    // the edit field, the trace would hold "frame-shared " instead of staying empty.
    m_frame->LoadAccelTable({{"Ctrl+S", kFrameCmd}, {"Ctrl+C", kShared}, {"F7", kFrameCmd}});
    CDialog palette;
    ASSERT_TRUE(palette.Create(kPalette, m_frame));
    palette.ShowWindow(SW_SHOW);
    // The palette has to be the active window before the field can really hold the keyboard focus.
    QApplication::setActiveWindow(palette.m_hWnd);
    QWidget* field = palette.GetDlgItem(kField)->m_hWnd;
    field->setFocus();
    QTest::keyClicks(field, "s");
    QTest::keyClick(field, Qt::Key_C, Qt::ControlModifier); // the field's copy
    EXPECT_EQ(g_trace, "");
    EXPECT_EQ(static_cast<QLineEdit*>(field)->text(), QStringLiteral("s"));
    // A one-line field has no use for Ctrl+S or F7, so both keys go on to the frame. Both are
    // bound to kFrameCmd, hence "frame " twice.
    QTest::keyClick(field, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(field, Qt::Key_F7);
    EXPECT_EQ(g_trace, "frame frame ");
    // The dialog is a local object whose parent is the fixture's frame, so its window is taken
    // down here, before the fixture destroys that frame.
    palette.DestroyWindow();
}
