// The editing modes as a user switches them in the main window: the mode
// palette's buttons and the keys F2, F3, Ctrl+F3 and F4, with the bars each
// mode shows (named by the buttons they carry), the handles of the
// selection and the view's mouse state; the document's own Page and View
// menu items; find and replace from the text frames' bar.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CTmpGroup.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/win/CDocTemplate.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/WindowMouse.h"
#include "text/CTextRect.h"
#include "view/dialogs/CDlgFindReplace.h"
#include "view/CTavixView.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include "tests/app/FrameFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr UINT kHighlight = 33210, kFindReplace = 33020;

// A left click on the child widget of `w` under p.
void ClickChild(QWidget* w, QPoint p)
{
    QWidget* target = w->childAt(p);
    if (!target)
        target = w;
    QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(w, p));
}

class ModeBarsGui : public ::testing::Test {
protected:
    ModeBarsGui()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        m_frame = new CMainFrame;
        app_test::InstallMainFrame(m_app, m_frame, QSize(1200, 760));
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        m_doc = static_cast<CTavixDoc*>(m_app.GetNextDocTemplate(pos)->OpenDocumentFile(nullptr));
        QApplication::processEvents();
        m_frame->LoadBarLayout(TRUE);
        m_frame->m_hWnd->activateWindow();
        QApplication::processEvents();
    }
    ~ModeBarsGui() override
    {
        app_test::RemoveMainFrame(m_app, m_frame);
    }

    CTavixView* View() const { return m_frame->GetActiveTavixView(); }
    QWidget* Window() const { return View()->m_hWnd; }
    CTmpGroup* Selection() const { return m_doc->m_pCurrentPage->GetSelectionGroup(); }

    // The button of a command on a shown bar, clicked with the mouse.
    static void ClickButton(CToolBar& bar, UINT id)
    {
        ASSERT_TRUE(bar.IsBarVisible()) << id;
        const int index = bar.CommandToIndex(id);
        ASSERT_GE(index, 0) << id;
        CRect rc;
        bar.GetItemRect(index, &rc);
        const QWidget* button = bar.m_hWnd->childAt(rc.CenterPoint().x, rc.CenterPoint().y);
        ASSERT_TRUE(button && button->isEnabled()) << id << " is not there to click";
        ClickChild(bar.m_hWnd, QPoint(rc.CenterPoint().x, rc.CenterPoint().y));
        QApplication::processEvents();
    }
    // A key as the window system delivers it: to the active window, whose
    // accelerators see it first.
    void Key(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        Window()->setFocus();
        QTest::keyClick(m_frame->m_hWnd->windowHandle(), key, mods);
        QApplication::processEvents();
    }
    // An item of a drop-down of the menu bar, after the drop-down asked the
    // command route for its state, as it does when it opens.
    QAction* MenuItem(const QString& menu, const QString& item)
    {
        for (QAction* top : m_frame->MainWindow()->menuBar()->actions()) {
            if (top->text() != menu || !top->menu())
                continue;
            emit top->menu()->aboutToShow();
            for (QAction* action : top->menu()->actions())
                if (action->text().startsWith(item))
                    return action;
        }
        return nullptr;
    }
    static bool Carries(const CToolBar& bar, UINT id) { return bar.CommandToIndex(id) >= 0; }
    // The shown bars among the context bars and the text style bars.
    std::vector<CNouvelleBar*> ShownContextBars() const
    {
        std::vector<CNouvelleBar*> shown;
        for (CNouvelleBar* bar : m_frame->ContextBars())
            if (bar->IsBarVisible())
                shown.push_back(bar);
        return shown;
    }
    // Dark pixels the screen shows at the selection's four corners, where
    // the handles sit on the outline.
    int DarkPixelsAtSelectionCorners()
    {
        View()->UpdateWindow();
        auto* widget = static_cast<COverlayWidget*>(Window());
        const QImage shown = widget->Overlay().Compose(QRect(QPoint(0, 0), widget->Overlay().Size()));
        CRect rc;
        Selection()->GetRect(&rc);
        rc.OffsetRect(m_doc->m_pCurrentPage->m_ptSelectionOffset);
        const CTavixView* view = View();
        int dark = 0;
        for (CPoint corner : {rc.TopLeft(), rc.BottomRight(), CPoint(rc.left, rc.bottom), CPoint(rc.right, rc.top)}) {
            CPoint at;
            DocToDevicePoint(at, corner.x - view->m_scrollOrigin.x, corner.y - view->m_scrollOrigin.y, view->m_zoom);
            for (int y = at.y - 6; y <= at.y + 6; ++y)
                for (int x = at.x - 6; x <= at.x + 6; ++x)
                    if (shown.valid(x, y) && qGray(shown.pixel(x, y)) < 96)
                        ++dark;
        }
        return dark;
    }

    // Two rectangles drawn with the drawing bar, then both picked with a rubber band.
    void DrawTwoRectanglesAndPickThem()
    {
        ClickButton(m_frame->m_wndModeBar, ID_MODE_DRAWING);
        ClickButton(m_frame->m_wndDrawingBar, ID_TOOL_RECTANGLE);
        view_test::DragOn(Window(), QPoint(300, 150), QPoint(380, 210));
        view_test::DragOn(Window(), QPoint(420, 150), QPoint(500, 210));
        ASSERT_EQ(m_doc->m_pCurrentPage->GetChildCount(), 2);
        ClickButton(m_frame->m_wndModeBar, ID_MODE_SELECTION);
        view_test::DragOn(Window(), QPoint(280, 130), QPoint(520, 230));
        ASSERT_EQ(Selection()->GetChildCount(), 2);
    }

    CTavixApp m_app;
    CMainFrame* m_frame = nullptr;
    CTavixDoc* m_doc = nullptr;
};


TEST_F(ModeBarsGui, GraphicTextTakesTheHandlesAwayAndShowsItsBarTextBlockTheOther)
{
    DrawTwoRectanglesAndPickThem();
    const int withHandles = DarkPixelsAtSelectionCorners();
    ASSERT_FALSE(ShownContextBars().empty()); // the selection's context bar

    Key(Qt::Key_F3);
    EXPECT_EQ(m_app.m_mode, EditMode::GraphicText);
    EXPECT_EQ(m_app.m_barKind, EditMode::GraphicText);
    const int outlines = DarkPixelsAtSelectionCorners();
    EXPECT_LT(outlines, withHandles);
    EXPECT_GT(outlines, 0);
    // Only the graphic-text bar: no highlight or find-and-replace buttons.
    auto shown = ShownContextBars();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(Carries(*shown[0], kHighlight));
    EXPECT_FALSE(Carries(*shown[0], kFindReplace));
    EXPECT_EQ(View()->GetMouseState(), CPageViewLink::kMouseIdle);

    // Ctrl+F3: the text frames' bar, which has them, in its place.
    Key(Qt::Key_F3, Qt::ControlModifier);
    EXPECT_EQ(m_app.m_mode, EditMode::TextBlock);
    shown = ShownContextBars();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(Carries(*shown[0], kHighlight));
    EXPECT_TRUE(Carries(*shown[0], kFindReplace));
    // Two objects: none enters editing and the text-block mode starts idle.
    EXPECT_EQ(View()->GetMouseState(), 68);

    // F4: the drawing bar; F2: back to the selection, its handles and context bar.
    Key(Qt::Key_F4);
    EXPECT_EQ(m_app.m_mode, EditMode::Drawing);
    EXPECT_TRUE(m_frame->m_wndDrawingBar.IsBarVisible());
    EXPECT_TRUE(ShownContextBars().empty());
    Key(Qt::Key_F2);
    EXPECT_EQ(m_app.m_mode, EditMode::Selection);
    EXPECT_FALSE(m_frame->m_wndDrawingBar.IsBarVisible());
    EXPECT_EQ(DarkPixelsAtSelectionCorners(), withHandles);
    EXPECT_EQ(ShownContextBars().size(), 1u);
    EXPECT_EQ(Selection()->GetChildCount(), 2);
}

// F9, the key the Page menu shows for "Gestion des objets", shows the object
// manager and hides it again, the item's check mark following.
TEST_F(ModeBarsGui, F9ShowsAndHidesTheObjectManager)
{
    DrawTwoRectanglesAndPickThem();
    const auto managerShown = [&] {
        QAction* item = MenuItem("&Page", "Gestion des &objets");
        return item && item->isEnabled() && item->isChecked();
    };
    EXPECT_FALSE(managerShown());
    Key(Qt::Key_F9);
    EXPECT_TRUE(managerShown());
    Key(Qt::Key_F9);
    EXPECT_FALSE(managerShown());
}

// The Window menu lists the open documents, the active one checked, and its
// items activate them; Cascade leaves every document window large.
TEST_F(ModeBarsGui, WindowMenuListsTheDocumentsAndCascadeKeepsThemLarge)
{
    POSITION pos = m_app.GetFirstDocTemplatePosition();
    ASSERT_NE(m_app.GetNextDocTemplate(pos)->OpenDocumentFile(nullptr), nullptr);
    QApplication::processEvents();
    QMdiArea* area = m_frame->MdiArea();
    ASSERT_EQ(area->subWindowList().size(), 2);
    const QString titles[2] = {area->subWindowList()[0]->windowTitle(), area->subWindowList()[1]->windowTitle()};

    // Each opening of the menu makes its list anew.
    QAction* second = MenuItem("Fe&nêtre", "&2 ");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->text(), "&2 " + titles[1]);
    EXPECT_TRUE(second->isChecked());
    QAction* first = MenuItem("Fe&nêtre", "&1 ");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->text(), "&1 " + titles[0]);
    EXPECT_FALSE(first->isChecked());
    first->trigger();
    QApplication::processEvents();
    EXPECT_EQ(area->activeSubWindow(), area->subWindowList()[0]);
    EXPECT_TRUE(MenuItem("Fe&nêtre", "&1 ")->isChecked());
    EXPECT_EQ(MenuItem("Fe&nêtre", "&3 "), nullptr);

    MenuItem("Fe&nêtre", "&Cascade")->trigger();
    QApplication::processEvents();
    const QSize space = area->viewport()->size();
    for (QMdiSubWindow* w : area->subWindowList()) {
        EXPECT_FALSE(w->isMaximized());
        EXPECT_GE(w->width(), space.width() * 3 / 4);
        EXPECT_GE(w->height(), space.height() * 3 / 4);
        EXPECT_TRUE(QRect(QPoint(0, 0), space).contains(w->geometry()));
    }
    EXPECT_NE(area->subWindowList()[0]->pos(), area->subWindowList()[1]->pos());
}

TEST_F(ModeBarsGui, PageMenuRemovesTheFollowingPagesAndMakesTheMasterPage)
{
    std::vector<std::unique_ptr<CPage>> removed; // detached pages are the caller's
    for (int i = 5; i < m_doc->GetPageCount(); ++i)
        removed.emplace_back(m_doc->GetPage(i));
    m_doc->RemoveLastPages(m_doc->GetPageCount() - 5);
    m_doc->GoToPage(1);
    ASSERT_EQ(m_doc->m_nCurrentPage, 2);
    CPage* pages[5];
    for (int i = 0; i < 5; ++i)
        pages[i] = m_doc->GetPage(i);

    QAction* following = MenuItem("&Page", "Supprim&er les pages suivantes");
    ASSERT_NE(following, nullptr);
    ASSERT_TRUE(following->isEnabled());
    following->trigger();
    ASSERT_EQ(m_doc->GetPageCount(), 2);
    EXPECT_EQ(m_doc->GetPage(1), pages[1]);
    EXPECT_FALSE(MenuItem("&Page", "Supprim&er les pages suivantes")->isEnabled()); // the last page now
    m_doc->m_taskStack.Undo();
    ASSERT_EQ(m_doc->GetPageCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(m_doc->GetPage(i), pages[i]) << i;

    // The master-page item says what it will do.
    QAction* master = MenuItem("&Page", "Convertir en page ma");
    ASSERT_NE(master, nullptr);
    EXPECT_TRUE(master->isEnabled());
    master->trigger();
    EXPECT_EQ(m_doc->m_pMasterPage, m_doc->m_pCurrentPage);
    EXPECT_NE(MenuItem("&Page", "Supprimer la page ma"), nullptr);
    MenuItem("&Page", "Supprimer la page ma")->trigger();
    EXPECT_EQ(m_doc->m_pMasterPage, nullptr);
    EXPECT_NE(MenuItem("&Page", "Convertir en page ma"), nullptr);
    m_doc->m_taskStack.Undo();
    EXPECT_EQ(m_doc->m_pMasterPage, m_doc->m_pCurrentPage);
    m_doc->m_taskStack.Undo();
    EXPECT_EQ(m_doc->m_pMasterPage, nullptr);
    EXPECT_EQ(CString(m_doc->GetPageName(1)), CString(pages[1]->GetName()));

    // The skeleton item flips the document's flag and shows it checked.
    QAction* skeleton = MenuItem("&Affichage", "&Squelette des objets");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_TRUE(skeleton->isChecked());
    skeleton->trigger();
    EXPECT_FALSE(m_doc->m_bShowSkeleton);
    EXPECT_FALSE(MenuItem("&Affichage", "&Squelette des objets")->isChecked());
}


// Two paragraphs typed into a frame drawn in the text-frame mode, then the
// text bar's find and replace: "Remplacer tout" turns every "e" into "é" in
// one step, which Ctrl+Z and Ctrl+Y take back and bring again.
TEST_F(ModeBarsGui, ReplaceAllFromTheTextBarIsOneUndoStep)
{
    Key(Qt::Key_F3, Qt::ControlModifier);
    view_test::DragOn(Window(), QPoint(300, 150), QPoint(700, 300));
    ASSERT_EQ(View()->GetMouseState(), CPageViewLink::kMouseEditingText);
    auto* frame = dynamic_cast<CTextRect*>(Selection()->GetSingleMember());
    ASSERT_NE(frame, nullptr);
    QTest::keyClicks(Window(), "le chene");
    QTest::keyClick(Window(), Qt::Key_Return);
    QTest::keyClicks(Window(), "et le tremble");
    QApplication::processEvents();
    auto text = [&] {
        CString s;
        frame->GetText(s, 1);
        return std::string(s.GetString());
    };
    ASSERT_EQ(text(), "le chene\ret le tremble");
    const int steps = m_doc->m_taskStack.GetDoneCount();

    std::vector<CNouvelleBar*> shown = ShownContextBars();
    ASSERT_EQ(shown.size(), 1u);
    pavo_test::WhenModal([] {
        pavo_test::TypeAndLeave(CDlgFindReplace::IDC_FIND, "e");
        pavo_test::TypeAndLeave(CDlgFindReplace::IDC_REPLACE, "é");
        pavo_test::ClickModal(IDOK);
    });
    ClickButton(*shown[0], ID_FIND_REPLACE);
    EXPECT_EQ(text(), "l\xE9 ch\xE9n\xE9\r\xE9t l\xE9 tr\xE9mbl\xE9");
    EXPECT_EQ(m_doc->m_taskStack.GetDoneCount(), steps + 1);
    EXPECT_EQ(View()->GetMouseState(), CPageViewLink::kMouseEditingText) << "editing goes on";
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(), "le chene\ret le tremble");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(), "l\xE9 ch\xE9n\xE9\r\xE9t l\xE9 tr\xE9mbl\xE9");
    EXPECT_STREQ(CDlgFindReplace::TranslateEscapes("a\\tb\\nc\\r").GetString(), "a\tb\rc\r");
}

} // namespace
