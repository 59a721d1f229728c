// The rulers and the page-tab strip of a document window: the scale read
// from the ruler's picture, guides from the ruler's mouse and menu, and the
// tabs' geometry, scrolling, clicks, drags and page commands, with a view
// that logs what the rulers and tabs ask of it.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "app/CTavixMDIChildWnd.h"
#include "app/ToolBarResources.h"
#include "document/CGuideLine.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/ZqMenu.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/TestUtil.h"
#include "view/CTavixView.h"

#include <QApplication>
#include <QLineEdit>
#include <QLocale>
#include <QMainWindow>
#include <QMouseEvent>
#include <QStatusBar>
#include "view/input/MouseStates.h"
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Turns a call and its two numbers into one log line, so Pair("move", 2, 3) gives "move 2,3". The
// tests compare this exact text, down to the space and the comma.
std::string Pair(const char* what, int a, int b) { return std::string(what) + " " + std::to_string(a) + "," + std::to_string(b); }

// Stands between the rulers or tabs and the real view, and notes what is asked. EditGuides,
// OnSharePage and OnGridPage stop at the log, so a test can trigger them without running the real
// command. The other overrides log first and then forward to CTavixView, so the document and the
// mouse state change as in the application.
class PageView : public CTavixView {
public:
    void EditGuides() override { log.push_back("edit guides"); }
    void ToggleGuides() override
    {
        log.push_back("toggle guides");
        CTavixView::ToggleGuides();
    }
    void OnSharePage() override { log.push_back("share page"); }
    void OnGridPage() override { log.push_back("grid page"); }
    void TrackRulerMouse(int x, int y) override
    {
        log.push_back(Pair("track", x, y));
        CTavixView::TrackRulerMouse(x, y);
    }
    // Both numbers are zero-based page indexes: "move 2,3" takes the third page and puts it behind
    // the fourth. They are logged before the base runs, while they still describe the old order.
    void MovePage(CWndPageTabs* pTabs, int from, int after) override
    {
        log.push_back(Pair("move", from, after));
        CTavixView::MovePage(pTabs, from, after);
    }
    // The place comes first and the page to copy second, the reverse of MovePage. "duplicate 1,1"
    // copies page index 1 and puts the copy right behind it.
    void DuplicatePage(CWndPageTabs* pTabs, int after, int source) override
    {
        log.push_back(Pair("duplicate", after, source));
        CTavixView::DuplicatePage(pTabs, after, source);
    }
    // Fills from the moment the view is created, so a test clears it just before the action whose
    // calls it compares.
    Log log;
};

// Builds a running application by hand for every test: a shown main frame and one new document
// whose view is a PageView, in selection mode. Tests then send events straight to the rulers and
// tabs and read the result from the document, the view's log or the painted picture.
class RulersTabs : public ::testing::Test {
protected:
    RulersTabs()
    {
        RegisterToolBarResources();
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        CDocTemplate* docTemplate = m_app.GetNextDocTemplate(pos);
        // Must come before OpenDocumentFile, which creates the view. View() casts to PageView
        // without a check, so a document opened with another factory would make that cast invalid.
        docTemplate->SetViewFactory([] { return new PageView; });
        m_frame = new CMainFrame;
        EXPECT_TRUE(m_frame->LoadFrame(100));
        m_app.m_pMainFrame = m_frame;
        m_app.m_pMainWnd = m_frame;
        m_frame->SetMenu(m_frame->CreateMainMenu());
        m_frame->m_hWnd->resize(1000, 700);
        m_frame->m_hWnd->show();
        m_doc = static_cast<CTavixDoc*>(docTemplate->OpenDocumentFile(nullptr));
        // Lets the pending show and layout events run, so that the sizes and pictures the tests
        // read belong to a window that is laid out.
        QApplication::processEvents();
        m_app.m_mode = EditMode::Selection;
    }
    ~RulersTabs() override
    {
        // The hook is static and the tests install lambdas that refer to their own local
        // variables. Cleared here, it can't be called by a later test after those variables are
        // gone.
        ZqMenu::SetTrackHook(nullptr);
        // The documents close while the frame that holds their windows still exists; only then is
        // the frame deleted. The two pointers are cleared afterwards because m_app is a member and
        // is destroyed later than this body runs, when they would point at freed memory.
        m_app.CloseAllDocuments(TRUE);
        delete m_frame;
        m_app.m_pMainFrame = nullptr;
        m_app.m_pMainWnd = nullptr;
    }

    // Null when no document window is active or it has another type. Ruler() and Tabs() use the
    // result unchecked, which is why the tests assert it first.
    CTavixMDIChildWnd* Child() { return dynamic_cast<CTavixMDIChildWnd*>(m_frame->MDIGetActive()); }
    PageView* View() { return static_cast<PageView*>(m_frame->GetActiveTavixView()); }
    CWndRuler& Ruler(int orientation) { return orientation == 0 ? Child()->m_wndHorzRuler : Child()->m_wndVertRuler; }
    CWndPageTabs& Tabs() { return Child()->m_wndPageTabs; }

    // The document holds exactly these pages, the first one current.
    void SetPages(const std::vector<std::string>& names)
    {
        // Only the number of pages is adjusted at the end of the document; pages that are already
        // there are reused and renamed. A test that calls this twice therefore doesn't start from
        // new page objects.
        while (m_doc->GetPageCount() < int(names.size()))
            m_doc->InsertPage(-2, nullptr);
        // RemovePage takes the page out and returns it, and the caller has to delete it. Taking
        // the last one leaves the indexes of the others unchanged.
        while (m_doc->GetPageCount() > int(names.size()))
            delete m_doc->RemovePage(m_doc->GetPageCount() - 1);
        // Cleared after the removals, as it may point at a page just deleted, and before the names
        // are set, because naming a page "Fond@MASTER" makes it the master. Clearing it after the
        // loop would lose that.
        m_doc->m_pMasterPage = nullptr;
        for (size_t i = 0; i < names.size(); ++i)
            m_doc->SetPageName(int(i), names[i].c_str());
        // The page the view was showing may be among those deleted above, so the view is given a
        // page that exists before the tabs select theirs.
        CWndPageTabs::ActivatePage(View(), 1);
        Tabs().SelectPage(0);
    }
    // Forty pages, far more than the strip shows.
    void SetManyPages()
    {
        std::vector<std::string> names;
        // The names are single-byte text. The hex escape ends at the "r", which is no hex digit; a
        // letter from a to f in that place would be read as part of the character.
        for (int i = 0; i < 40; ++i)
            names.push_back("Page num\xe9ro " + std::to_string(i + 1));
        SetPages(names);
    }
    // Reads the names in document order, so comparing the list checks the order and number of
    // pages as well as their names.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < m_doc->GetPageCount(); ++i)
            names.push_back(m_doc->GetPageName(i));
        return names;
    }
    // GetPageNumber counts from 1. Taking one off gives the zero-based index that GetPage,
    // TabRight and SelectPage use.
    int Current() const { return m_doc->GetPageNumber(m_doc->m_pCurrentPage) - 1; }

    static QImage Picture(CWnd& wnd)
    {
        // The whole window is marked for repainting and painted at once, so the picture shows the
        // present state and not what an earlier paint left. It is then composed from the window's
        // own overlay, so nothing is grabbed from the screen.
        wnd.Invalidate(TRUE);
        wnd.UpdateWindow();
        auto* window = static_cast<COverlayWidget*>(wnd.m_hWnd);
        return window->Overlay().Compose(QRect(QPoint(0, 0), window->Overlay().Size()));
    }
    // Sends one event directly to the widget and returns after it has been handled, so the effect
    // can be checked on the next line. Qt separates the button that caused an event from those
    // held: a move has no causing button but reports `button` as held, so by default it is a move
    // with the left button down; a release reports none held.
    static void Mouse(CWnd& wnd, QEvent::Type type, CPoint at, Qt::MouseButton button = Qt::LeftButton,
                      Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        QWidget* w = wnd.m_hWnd;
        const QPointF pos(at.x, at.y);
        QMouseEvent event(type, pos, w->mapToGlobal(pos), type == QEvent::MouseMove ? Qt::NoButton : button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), keys);
        QApplication::sendEvent(w, &event);
    }
    void Click(CWnd& wnd, CPoint at, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        Mouse(wnd, QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
        Mouse(wnd, QEvent::MouseButtonRelease, at, Qt::LeftButton, keys);
    }
    // Drags the current tab to a point of the strip.
    void DragTab(CPoint to, Qt::KeyboardModifiers keys = Qt::NoModifier)
    {
        const int i = Current();
        // Grabs the tab 5 pixels inside its right edge. TabRight is negative for a tab that isn't
        // in view, so the current tab has to be visible for the drag to start on it.
        const CPoint from(Tabs().TabRight(i) - 5, 8);
        Mouse(Tabs(), QEvent::MouseButtonPress, from, Qt::LeftButton, keys);
        Mouse(Tabs(), QEvent::MouseMove, to, Qt::LeftButton, keys);
        Mouse(Tabs(), QEvent::MouseButtonRelease, to, Qt::LeftButton, keys);
    }
    // Places the page origin `offset` pixels into the scale at the zoom.
    void ShowPageAt(double zoom, int offset)
    {
        CTavixView* view = View();
        view->m_zoom = zoom;
        // With the page at 0,0 the scroll origin alone decides where the scale's zero falls.
        view->m_pCurrentPage->m_ptPosition = CPoint(0, 0);
        // Inverts pixels = units * zoom / 1000. At zoom 0.0378 an offset of 100 gives -2645503;
        // the negative origin moves the page right and down. At the smallest zoom used here,
        // 0.00005, the same offset gives -2000000000, which is close to the limit of an int: 108
        // pixels would no longer fit.
        const int doc = int(std::lround(-offset * 1000.0 / zoom));
        view->m_scrollOrigin = CPoint(doc, doc);
    }
    // The columns (or rows) where the tick of the picture reaches a line
    // across the ruler at `depth` from its outer edge.
    static std::set<int> TicksAt(const QImage& image, int orientation, int depth)
    {
        // Walks along the ruler on one line and keeps the positions that are exactly black, so
        // softened or grey pixels don't count as ticks. For the top ruler `depth` is a row, for
        // the left one a column.
        std::set<int> found;
        const int length = orientation == 0 ? image.width() : image.height();
        // The left ruler's top row is the line under the corner square.
        for (int p = orientation == 0 ? 0 : 1; p < length; ++p) {
            const QRgb c = orientation == 0 ? image.pixel(p, depth) : image.pixel(depth, p);
            if (c == qRgb(0, 0, 0))
                found.insert(p);
        }
        return found;
    }
    // Computes independently of the ruler where ticks should be. `counters` picks them by their
    // number modulo ten: {0} gives every tenth tick, {0, 5} every fifth, and all ten digits every
    // tick.
    static std::set<int> Expected(int origin, double step, int length, int start, std::initializer_list<int> counters)
    {
        std::set<int> out;
        // The side before the origin starts at 1, as tick 0 belongs to the other side. A thousand
        // steps of 7.56 pixels reach 7560, well past the end of a ruler in a window 1000 pixels
        // wide.
        for (int sign : {1, -1})
            for (int k = sign > 0 ? 0 : 1; k < 1000; ++k) {
                // The multiple is cut to whole pixels, not the step, so errors don't add up: with
                // 7.56 the ticks fall at 7, 15, 22 and the tenth at 75, where adding 7 each time
                // would give 70. Cutting before applying the sign keeps both sides symmetrical.
                const int p = origin + sign * int(std::trunc(k * step));
                if (p >= start && p < length)
                    for (int c : counters)
                        if (k % 10 == c)
                            out.insert(p);
            }
        return out;
    }

    // The order of these members matters. The scratch folder has to exist before the home folders
    // are redirected into it, and both before the application is constructed. Destruction runs in
    // reverse, so the application is gone before its folders are.
    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CTavixApp m_app;
    CMainFrame* m_frame = nullptr;
    CTavixDoc* m_doc = nullptr;
};

// --- Rulers --------------------------------------------------------------------------

TEST_F(RulersTabs, MillimetreScaleAtScreenResolutionFollowsScrolling)
{
    ASSERT_TRUE(Child());
    m_app.m_unitTable.m_nCurrentUnit = 0;
    // 3.78 pixels per millimetre: 1 mm is under 4 pixels, so the step is 2 mm.
    const double zoom = 0.0378, step = 7.56;
    for (int orientation : {0, 1}) {
        for (int offset : {100, 300}) {
            SCOPED_TRACE("ruler " + std::to_string(orientation) + ", origin at " + std::to_string(offset));
            ShowPageAt(zoom, offset);
            const QImage picture = Picture(Ruler(orientation));
            const int length = orientation == 0 ? picture.width() : picture.height();
            // The top ruler's scale begins behind the corner square, which is as wide as the left
            // ruler, and its origin moves by the same amount. The left ruler has no such part, so
            // it starts at 0.
            const int start = orientation == 0 ? CWndRuler::LeftWidth() : 0;
            const int origin = offset + start;
            // The left ruler's ticks end at its right edge.
            const int across = orientation == 0 ? 0 : CWndRuler::LeftWidth() - CWndRuler::kThickness;
            // Tick lengths are told apart by how deep they reach. At 13 only every tenth tick is
            // met, at 17 those and the fives between them, and at 21 the short ones too.
            EXPECT_EQ(TicksAt(picture, orientation, 13 + across), Expected(origin, step, length, start, {0}));
            EXPECT_EQ(TicksAt(picture, orientation, 17 + across), Expected(origin, step, length, start, {0, 5}));
            EXPECT_EQ(TicksAt(picture, orientation, 21 + across).size(), Expected(origin, step, length, start,
                                                                          {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}).size());
            // Every 20 mm a label, 0 at the page origin and negative before it.
            for (const CWndRuler::Tick& tick : Ruler(orientation).ScaleTicks()) {
                if (tick.kind != 0)
                    continue;
                // Gets the tick's number back from its pixel. Rounding makes up for the fraction
                // cut off when it was placed: 75 pixels from the origin is 9.92 steps, hence tick
                // 10, and at 2 mm a step its label is "20,0".
                const int k = int(std::lround((tick.pos - origin) / step));
                EXPECT_EQ(std::string(tick.label), k == 0 ? "0,0" : std::to_string(k * 2) + ",0") << tick.pos;
            }
        }
    }
}

TEST_F(RulersTabs, CentimetreLabelsUseTheUsersDecimalSeparatorAndTheUnitNameSitsInTheCorner)
{
    ASSERT_TRUE(Child());
    m_app.m_unitTable.m_nCurrentUnit = 1;
    ShowPageAt(0.0378, 200);
    std::set<std::string> labels;
    for (const CWndRuler::Tick& tick : Ruler(0).ScaleTicks())
        if (tick.kind == 0)
            labels.insert(std::string(tick.label));
    EXPECT_TRUE(labels.count("0,00") && labels.count("2,00") && labels.count("-2,00")) << labels.size();
    // With English numbers the labels read as the status bar does.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    std::set<std::string> english;
    for (const CWndRuler::Tick& tick : Ruler(0).ScaleTicks())
        if (tick.kind == 0)
            english.insert(std::string(tick.label));
    // The default locale belongs to the whole process, so it is set back before anything else here
    // is painted or any later test runs.
    QLocale::setDefault(QLocale::system());
    EXPECT_TRUE(english.count("0.00") && english.count("2.00") && english.count("-2.00")) << english.size();

    // "cm" centred in the corner square, as wide as the left ruler.
    const int corner = CWndRuler::LeftWidth();
    const QImage picture = Picture(Ruler(0));
    // An empty range to begin with, left beyond right. If no dark pixel is found it stays so, and
    // the assertion after the loop reports a missing unit name instead of measuring a false
    // centre.
    int left = corner, right = -1;
    for (int y = 8; y < 22; ++y)
        for (int x = 0; x < corner; ++x)
            if (qGray(picture.pixel(x, y)) < 100)
                left = std::min(left, x), right = std::max(right, x);
    ASSERT_GE(right, left);
    EXPECT_NEAR((left + right) / 2.0, corner / 2, 1.5);

    // The left ruler shows its labels whole: "10,00" ends inside it and
    // starts right of its edge.
    ShowPageAt(0.0378, 20);
    const QImage leftRuler = Picture(Ruler(1));
    // At 3.78 pixels per millimetre the 10 cm mark is 378 pixels from the origin, so with the
    // origin at 20 it falls near row 398. Without this five-character label in view, the check of
    // the left edge would pass with nothing wide enough to test it.
    bool tenShown = false;
    for (const CWndRuler::Tick& tick : Ruler(1).ScaleTicks())
        if (tick.kind == 0 && std::string(tick.label) == "10,00")
            tenShown = true;
    ASSERT_TRUE(tenShown);
    for (int y = 1; y < leftRuler.height(); ++y) // below its top line
        EXPECT_GE(qGray(leftRuler.pixel(0, y)), 100) << "a label touches the left edge at y = " << y;
    // Nor do the ticks cross the labels' last digits: between the ticks the
    // short ticks' band stays clear.
    std::set<int> tickRows;
    for (const CWndRuler::Tick& tick : Ruler(1).ScaleTicks())
        tickRows.insert(tick.pos);
    // The short ticks take the last kThickness - 20 columns at the ruler's right side. The rows
    // that carry a tick are skipped below, and so is the last column, so any dark pixel left in
    // this band comes from a label.
    const int band = CWndRuler::LeftWidth() - (CWndRuler::kThickness - 20);
    int inked = 0;
    for (int y = 1; y < leftRuler.height(); ++y)
        if (!tickRows.count(y))
            for (int x = band; x < CWndRuler::LeftWidth() - 1; ++x)
                inked += qGray(leftRuler.pixel(x, y)) < 100 ? 1 : 0;
    EXPECT_EQ(inked, 0) << "label ink among the short ticks";
}

TEST_F(RulersTabs, AZoomWithoutAFourPixelStepDrawsOnlyTheBackground)
{
    ASSERT_TRUE(Child());
    m_app.m_unitTable.m_nCurrentUnit = 0;
    ShowPageAt(0.00005, 100); // 500 mm under 4 pixels
    EXPECT_TRUE(Ruler(0).ScaleTicks().empty());
    const QImage picture = Picture(Ruler(0));
    // A Windows colour keeps red in its lowest byte and blue in its third, unlike QRgb, so the
    // channels are taken apart and put together again before pixels are compared.
    const QRgb face = QColor(GetSysColor(COLOR_BTNFACE) & 0xFF, (GetSysColor(COLOR_BTNFACE) >> 8) & 0xFF,
                             (GetSysColor(COLOR_BTNFACE) >> 16) & 0xFF).rgb();
    // The count covers the whole picture, corner square included, so the unit name must be absent
    // here as well as the ticks and labels.
    int other = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            other += picture.pixel(x, y) != face;
    EXPECT_EQ(other, 0);
}

TEST_F(RulersTabs, RulerPressDragsAGuideOnlyInSelectionModeWithGuidesShown)
{
    ASSERT_TRUE(Child());
    PageView* view = View();
    struct Case {
        EditMode mode;
        bool shown;
        int orientation;
        int pressed; // the view's state while the button is down
    };
    // State 2 is the idle one, where a press starts nothing. A pull from the top ruler puts the
    // view in 95 and one from the left ruler in 96. The two cases with 2 each break one condition:
    // the wrong mode, or guides hidden.
    for (const Case& c : {Case{EditMode::Drawing, true, 0, 2}, Case{EditMode::Selection, true, 0, 95},
                          Case{EditMode::Selection, true, 1, 96}, Case{EditMode::Selection, false, 0, 2}}) {
        SCOPED_TRACE("mode " + std::to_string(ToInt(c.mode)) + (c.shown ? " shown" : " hidden"));
        m_app.m_mode = c.mode;
        // The values 5 and 1 differ only in the bit worth 4, so the cases switch the guides and
        // leave the other alignment target as it is.
        view->m_alignTargets = c.shown ? 5 : 1;
        view->ResetMouseStates();
        Mouse(Ruler(c.orientation), QEvent::MouseButtonPress, CPoint(40, 10));
        EXPECT_EQ(view->GetMouseState(), c.pressed);
        // The view holds the mouse only while a guide is being pulled, as that guide has to follow
        // the pointer once it leaves the ruler.
        EXPECT_EQ(CWnd::GetCapture() == view, c.pressed != 2);
        Mouse(Ruler(c.orientation), QEvent::MouseButtonRelease, CPoint(40, 10));
        // Frees the mouse whatever the case did, so that a capture left over can't influence the
        // next one.
        ReleaseCapture();
        EXPECT_EQ(view->GetMouseState(), 2);
    }
    // The button went up over the ruler in every case, without the pointer entering the view, so
    // no pull has left a guide on the page.
    EXPECT_EQ(view->GetCurrentPage()->GetFirstHorzGuidePosition(), nullptr);
}

// Pulled from the top ruler, dragged into the view and dropped there: one
// guide, and the view back in the idle state it had before the pull (the
// plain one, or the rotation's), whichever window sees the release last.
TEST_F(RulersTabs, AGuidePulledFromTheRulerEndsIdleInRulerAndView)
{
    ASSERT_TRUE(Child());
    PageView* view = View();
    m_app.m_mode = EditMode::Selection;
    view->m_alignTargets = 5;
    for (const int idle : {2, 29}) {
        SCOPED_TRACE(idle);
        view->ResetMouseStates();
        view->SetMouseState(idle);
        Mouse(Ruler(0), QEvent::MouseButtonPress, CPoint(40, 10));
        Mouse(*view, QEvent::MouseMove, CPoint(60, 80));
        Mouse(*view, QEvent::MouseMove, CPoint(60, 90));
        Mouse(*view, QEvent::MouseButtonRelease, CPoint(60, 90));
        EXPECT_EQ(view->GetMouseState(), idle);
        // The view has already finished the drag when the ruler gets this second release. It must
        // neither change the state again nor add another guide.
        Mouse(Ruler(0), QEvent::MouseButtonRelease, CPoint(40, 10));
        ReleaseCapture();
        EXPECT_EQ(view->GetMouseState(), idle);
    }
    EXPECT_NE(view->GetCurrentPage()->GetFirstHorzGuidePosition(), nullptr);
    // Two passes, one guide each: a release counted twice would show here as a third or fourth
    // task.
    EXPECT_EQ(m_doc->m_taskStack.GetDoneCount(), 2);
}

TEST_F(RulersTabs, DoubleClickShowsHiddenGuidesAndOpensTheDialog)
{
    ASSERT_TRUE(Child());
    PageView* view = View();
    view->m_alignTargets = 1;
    view->log.clear();
    Mouse(Ruler(1), QEvent::MouseButtonDblClick, CPoint(10, 40));
    // The order is part of the check: the guides are made visible before their dialog is asked
    // for.
    EXPECT_EQ(view->log, (Log{"toggle guides", "edit guides"}));
    EXPECT_TRUE(view->GuidesShown());
    // Shown guides stay shown; outside selection mode nothing opens.
    view->log.clear();
    Mouse(Ruler(1), QEvent::MouseButtonDblClick, CPoint(10, 40));
    m_app.m_mode = EditMode::Drawing;
    Mouse(Ruler(1), QEvent::MouseButtonDblClick, CPoint(10, 40));
    EXPECT_EQ(view->log, Log{"edit guides"});
}

TEST_F(RulersTabs, HoveringTracksThePositionAndPromptsForAGuide)
{
    ASSERT_TRUE(Child());
    PageView* view = View();
    view->m_alignTargets = 5;
    view->log.clear();
    auto* status = static_cast<QMainWindow*>(m_frame->m_hWnd)->statusBar();
    status->clearMessage();
    Mouse(Ruler(0), QEvent::MouseMove, CPoint(100, 12));
    Mouse(Ruler(1), QEvent::MouseMove, CPoint(12, 100));
    const int w = CWndRuler::LeftWidth();
    // Positions are reported in the view's coordinates. For the top ruler the corner's width is
    // taken off x, and its height of 25 off y, so row 12 becomes -13. For the left ruler only x
    // shifts, and row 100 stays 100.
    EXPECT_EQ(view->log, (Log{"track " + std::to_string(100 - w) + ",-13", "track " + std::to_string(12 - w) + ",100"}));
    EXPECT_EQ(status->currentMessage(), QString::fromUtf8("Cliquez et faites glisser pour créer un nouveau repère"));
    // The dotted mark of the last position is in the horizontal ruler's XOR mask.
    auto* ruler = static_cast<COverlayWidget*>(Ruler(0).m_hWnd);
    // Both rulers mark the last position: x = 12 - w in the top ruler's view coordinates.
    EXPECT_FALSE(ruler->Overlay().IsMaskZero(QRect(12, 0, 1, 25)));
    // The first move put a mark at column 100, inside this range. Drawing it a second time in XOR
    // takes it away, so an empty range proves the old mark was removed when the pointer moved on.
    EXPECT_TRUE(ruler->Overlay().IsMaskZero(QRect(13, 0, 200, 25)));
}

TEST_F(RulersTabs, RulerMenuDeletesGuidesInOneUndoableStepAndLocksThem)
{
    ASSERT_TRUE(Child());
    CPage* page = View()->GetCurrentPage();
    std::vector<ZqMenu::Item> items;
    UINT grayed = 0, checked = 0, choice = 0;
    // Replaces showing the menu: it copies the entries and the two states, then returns `choice`
    // as the command picked. The variables are captured by reference, so setting `choice` between
    // clicks decides the next answer, and 0 picks nothing.
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        items = menu.Items();
        grayed = menu.GetPopup().GetMenuState(ID_DELETE_GUIDES, MF_BYCOMMAND) & MF_GRAYED;
        checked = menu.GetPopup().GetMenuState(ID_LOCK_GUIDES, MF_BYCOMMAND) & MF_CHECKED;
        return choice;
    });
    Mouse(Ruler(0), QEvent::MouseButtonRelease, CPoint(60, 10), Qt::RightButton);
    ASSERT_EQ(items.size(), 6u);
    const UINT ids[] = {32906, 32907, 0, 32908, 32909, 32910};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].nID, ids[i]);
        EXPECT_EQ(items[i].hasIcon, ids[i] == 32906 || ids[i] == 32907) << ids[i];
    }
    EXPECT_TRUE(grayed);
    EXPECT_FALSE(checked);

    page->AddGuideLine(new CGuideLine(0, 1000));
    page->AddGuideLine(new CGuideLine(1, 2000));
    page->AddGuideLine(new CGuideLine(1, 3000));
    // Locking doesn't protect the guides from the menu's delete command: the entry is enabled and
    // checked locked at the same time, and the guides still go.
    page->m_bGuidesLocked = TRUE;
    const int tasks = m_doc->m_taskStack.GetCount();
    choice = ID_DELETE_GUIDES;
    Mouse(Ruler(0), QEvent::MouseButtonRelease, CPoint(60, 10), Qt::RightButton);
    EXPECT_FALSE(grayed);
    EXPECT_TRUE(checked);
    EXPECT_EQ(page->GetFirstHorzGuidePosition(), nullptr);
    EXPECT_EQ(page->GetFirstVertGuidePosition(), nullptr);
    // Three guides are removed but only one task is added, so the single Undo below has to bring
    // back both directions together.
    EXPECT_EQ(m_doc->m_taskStack.GetCount(), tasks + 1);
    m_doc->m_taskStack.Undo();
    int count = 0;
    for (POSITION pos = page->GetFirstVertGuidePosition(); pos; ++count)
        page->GetNextVertGuide(pos);
    EXPECT_EQ(count, 2);
    EXPECT_NE(page->GetFirstHorzGuidePosition(), nullptr);

    choice = ID_LOCK_GUIDES;
    Mouse(Ruler(1), QEvent::MouseButtonRelease, CPoint(10, 60), Qt::RightButton);
    EXPECT_FALSE(page->m_bGuidesLocked);
    choice = ID_SHARE_PAGE;
    View()->log.clear();
    Mouse(Ruler(1), QEvent::MouseButtonRelease, CPoint(10, 60), Qt::RightButton);
    EXPECT_EQ(View()->log, Log{"share page"});
}

// --- Page tabs -----------------------------------------------------------------------

TEST_F(RulersTabs, TabWidthFollowsTheNameAndTheLastPixelsSelectTheTab)
{
    ASSERT_TRUE(Child());
    SetPages({"Un", "Deuxi\xe8me page", "Trois"});
    CWndPageTabs& tabs = Tabs();
    CClientDC dc(&tabs);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(tabs.TabWidth(1), 13 * (tm.tmAveCharWidth - 1) + 16);
    // The first tab begins at x = 68, right of the scroll buttons, which the other tests press at
    // 8, 40 and 50.
    EXPECT_EQ(tabs.TabRight(0), 68 + tabs.TabWidth(0));
    // The pages are set anew for each distance, which puts the first one back as current. A click
    // that misses the second tab can't pass because of the round before.
    for (int dx : {4, 3, 2, 1}) {
        SetPages({"Un", "Deuxi\xe8me page", "Trois"});
        Click(tabs, CPoint(tabs.TabRight(1) - dx, 8));
        EXPECT_EQ(Current(), 1) << dx;
    }
    // TabRight is the first pixel beyond a tab, so a click exactly there belongs to its right
    // neighbour.
    Click(tabs, CPoint(tabs.TabRight(1), 8));
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(View()->GetCurrentPage(), m_doc->GetPage(2));
}

TEST_F(RulersTabs, AClickedTabShowsAtOnceAsTheCurrentOne)
{
    ASSERT_TRUE(Child());
    SetPages({"Un", "Deux", "Trois"});
    CWndPageTabs& tabs = Tabs();
    // Reads what is on the window now without asking for a repaint. Picture() would repaint first
    // and so hide a click that forgot to update the strip.
    const auto shown = [&] {
        auto* window = static_cast<COverlayWidget*>(tabs.m_hWnd);
        return window->Overlay().Compose(QRect(QPoint(0, 0), window->Overlay().Size()));
    };
    Picture(tabs);
    Click(tabs, CPoint(tabs.TabRight(2) - 5, 8));
    EXPECT_EQ(Current(), 2);
    // What the click painted is what a full repaint paints.
    const QImage afterClick = shown();
    EXPECT_EQ(afterClick, Picture(tabs));
}

TEST_F(RulersTabs, ATabClickEndsAPlacementInProgress)
{
    ASSERT_TRUE(Child());
    SetPages({"Un", "Deux"});
    CWndPageTabs& tabs = Tabs();
    CTavixView* view = View();
    auto* shape = new CDraw;
    shape->SetRect(CRect(0, 0, 1000, 1000));
    // From here the shape is the view's to keep or drop; the test doesn't delete it. Changing the
    // page has to end the placement, or the view would go on holding a shape meant for the page it
    // left.
    view->StartPlacingObject(shape);
    ASSERT_EQ(view->GetMouseState(), int(MS_PLACE_OBJECT));
    Click(tabs, CPoint(tabs.TabRight(1) - 5, 8));
    EXPECT_EQ(Current(), 1);
    EXPECT_NE(view->GetMouseState(), int(MS_PLACE_OBJECT));
    EXPECT_EQ(view->m_pPlacingObject, nullptr);
}

TEST_F(RulersTabs, SelectPageScrollsAFarTabIntoView)
{
    ASSERT_TRUE(Child());
    SetManyPages();
    CWndPageTabs& tabs = Tabs();
    EXPECT_LT(tabs.TabRight(39), 0);
    // GoToPage counts from 1, so 40 is the page at index 39. The strip has to follow although the
    // change came from the view and not from a click on a tab.
    View()->GoToPage(40);
    EXPECT_GT(tabs.GetFirstVisible(), 0);
    EXPECT_GE(tabs.TabRight(39), 0);
    EXPECT_EQ(Current(), 39);
    // Back to the first: it becomes the first visible.
    tabs.SelectPage(0);
    EXPECT_EQ(tabs.GetFirstVisible(), 0);
    EXPECT_EQ(Current(), 0);
}

TEST_F(RulersTabs, NextButtonScrollsOneTabATimeUntilTheLastFitsAndLastJumpsThere)
{
    ASSERT_TRUE(Child());
    SetManyPages();
    CWndPageTabs& tabs = Tabs();
    // Presses the next button and keeps it down. The timer messages are then sent by hand, so the
    // scrolling doesn't depend on real time.
    Mouse(tabs, QEvent::MouseButtonPress, CPoint(40, 8));
    std::vector<int> firsts;
    // Sixty ticks are more than the forty pages, so the strip surely reaches the point where it
    // stops, and the last recorded value is that point.
    for (int tick = 0; tick < 60; ++tick) {
        tabs.SendMessage(WM_TIMER, CWndPageTabs::kTimerScroll);
        firsts.push_back(tabs.GetFirstVisible());
    }
    Mouse(tabs, QEvent::MouseButtonRelease, CPoint(200, 8));
    const int last = firsts.back();
    ASSERT_GT(last, 1);
    for (int i = 0; i < last; ++i)
        EXPECT_EQ(firsts[size_t(i)], i + 1);
    EXPECT_GE(tabs.TabRight(39), 0);
    EXPECT_LT(tabs.TabRight(last - 1), 0); // scrolled past

    Click(tabs, CPoint(8, 8)); // first
    EXPECT_EQ(tabs.GetFirstVisible(), 0);
    Click(tabs, CPoint(50, 8)); // last
    EXPECT_GE(tabs.TabRight(39), 0);
    // Jumping to the end stops at the same first tab as stepping there, with the last tab just
    // fitting.
    EXPECT_EQ(tabs.GetFirstVisible(), last);
    EXPECT_EQ(Current(), 0); // the buttons change no page
}

TEST_F(RulersTabs, DroppingInPlaceChangesNothingAndWithControlDuplicatesThere)
{
    ASSERT_TRUE(Child());
    SetPages({"A", "B", "C"});
    CWndPageTabs& tabs = Tabs();
    tabs.SelectPage(1);
    View()->log.clear();
    // Two ways to drop a tab where it already is: near its own right edge, and 2 pixels past the
    // previous tab, which is still the left end of the dragged one.
    const CPoint onItself(tabs.TabRight(1) - 3, 8);
    const CPoint rightOfPrevious(tabs.TabRight(0) + 2, 8);
    DragTab(onItself);
    DragTab(rightOfPrevious);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(View()->log.empty());
    // With no drag under way the target is -2, so the drop has been cleaned up even though nothing
    // moved.
    EXPECT_EQ(tabs.GetTarget(), -2);

    DragTab(onItself, Qt::ControlModifier);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "B (2)", "C"}));
    EXPECT_EQ(Current(), 2);

    // A real move: the current tab after the last.
    DragTab(CPoint(tabs.TabRight(3) - 2, 8));
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "B", "C", "B (2)"}));
    EXPECT_EQ(Current(), 3);
    // The log was last cleared before the two drags in place, so these entries also show that
    // those drags asked nothing of the view.
    EXPECT_EQ(View()->log, (Log{"duplicate 1,1", "move 2,3"}));
}

TEST_F(RulersTabs, ALongNameDuplicatedKeepsFortyFiveCharacters)
{
    ASSERT_TRUE(Child());
    const std::string name46(46, 'x');
    SetPages({name46, "B"});
    Child()->SendMessage(WM_COMMAND, ID_PAGE_DUPLICATE);
    std::string copy(45, 'x');
    // The name is cut to 45 characters before the four of " (2)" are added, giving 49. Without the
    // cut it would be 50.
    copy += " (2)";
    EXPECT_EQ(Names(), (std::vector<std::string>{name46, copy, "B"}));
    EXPECT_EQ(Current(), 0); // the copy is not selected
}

TEST_F(RulersTabs, MasterPageIsRedCannotBeRenamedOrCopiedAndControlDragMovesIt)
{
    ASSERT_TRUE(Child());
    SetPages({"A", "Fond@MASTER", "C"});
    ASSERT_EQ(m_doc->m_pMasterPage, m_doc->GetPage(1));
    CWndPageTabs& tabs = Tabs();
    // Red text in the master page's tab only.
    const QImage picture = Picture(tabs);
    // Counts clearly red pixels between the tab's left and right edge over the full height. The
    // limits leave room for softened letter edges but not for grey or black text.
    auto reds = [&](int i) {
        int n = 0;
        for (int x = tabs.TabRight(i) - tabs.TabWidth(i); x < tabs.TabRight(i); ++x)
            for (int y = 0; y < picture.height(); ++y) {
                const QColor c = picture.pixelColor(x, y);
                n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
            }
        return n;
    };
    EXPECT_GT(reds(1), 10);
    EXPECT_EQ(reds(0) + reds(2), 0);
    // The width is computed from the whole stored name, and "Fond@MASTER" has 11 characters, so
    // the suffix takes part in it.
    EXPECT_EQ(tabs.TabWidth(1), 11 * tabs.GetCharWidth() + 16);

    std::vector<UINT> ids;
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        ids.clear();
        for (const ZqMenu::Item& item : menu.Items())
            ids.push_back(item.nID);
        return 0u;
    });
    // The tabs open their menu when the right button goes down, while the rulers do so when it
    // goes up. The master's menu lacks the last two entries an ordinary page gets.
    Mouse(tabs, QEvent::MouseButtonPress, CPoint(tabs.TabRight(1) - 5, 8), Qt::RightButton);
    EXPECT_EQ(ids, (std::vector<UINT>{32777, 32778}));
    Mouse(tabs, QEvent::MouseButtonPress, CPoint(tabs.TabRight(0) - 5, 8), Qt::RightButton);
    EXPECT_EQ(ids, (std::vector<UINT>{32777, 32778, 32779, 32780}));

    // A double-click on the master's tab opens no prompt.
    Mouse(tabs, QEvent::MouseButtonDblClick, CPoint(tabs.TabRight(1) - 5, 8));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    tabs.SelectPage(1);
    // With Control held an ordinary page would be copied. The master is moved instead, so there
    // are still three pages and the master pointer follows its page to the new index.
    DragTab(CPoint(tabs.TabRight(2) - 2, 8), Qt::ControlModifier);
    EXPECT_EQ(Names(), (std::vector<std::string>{"A", "C", "Fond@MASTER"}));
    EXPECT_EQ(m_doc->m_pMasterPage, m_doc->GetPage(2));
}

TEST_F(RulersTabs, DoubleClickRenamesThroughThePrompt)
{
    ASSERT_TRUE(Child());
    SetPages({"A", "B"});
    CWndPageTabs& tabs = Tabs();
    QString label;
    // Has to be set up before the double-click, which doesn't return until the prompt is closed.
    // The label is read before OK, while the control still exists.
    pavo_test::WhenModal([&] {
        if (auto* edit = qobject_cast<QLineEdit*>(pavo_test::ModalControl(172)))
            edit->setText(QString::fromUtf8("Verso été"));
        if (QWidget* w = pavo_test::ModalControl(1865))
            label = w->property("text").toString();
        pavo_test::ClickModal(IDOK);
    });
    Mouse(tabs, QEvent::MouseButtonDblClick, CPoint(tabs.TabRight(1) - 3, 8));
    EXPECT_EQ(label, QString("Nom de la page"));
    EXPECT_EQ(m_doc->GetPageName(1), CString::FromQString(QString::fromUtf8("Verso été")));
    EXPECT_TRUE(m_doc->IsModified());
}

TEST_F(RulersTabs, PageCommandsAddAndDeleteButNeverTheLastPage)
{
    ASSERT_TRUE(Child());
    SetPages({"A", "B"});
    Tabs().SelectPage(1);
    Child()->SendMessage(WM_COMMAND, ID_PAGE_ADD);
    ASSERT_EQ(m_doc->GetPageCount(), 3);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(View()->GetCurrentPage(), m_doc->GetPage(2));
    // Three pages and four deletions: two succeed and leave "A", and the other two must be
    // refused.
    for (int i = 0; i < 4; ++i)
        Child()->SendMessage(WM_COMMAND, ID_PAGE_DELETE);
    EXPECT_EQ(Names(), std::vector<std::string>{"A"});
    EXPECT_EQ(View()->GetCurrentPage(), m_doc->GetPage(0));
}

} // namespace
