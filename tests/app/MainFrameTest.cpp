// The main frame with its bars, palettes, status bar and progress bar, the
// document child frame, the placement and bar layout kept in the profile,
// full screen, print preview, the no-document state and dropped files.
#include "app/CMainFrame.h"
#include "app/CProgressBar.h"
#include "app/CTavixApp.h"
#include "app/CTavixMDIChildWnd.h"
#include "view/CWndRuler.h"
#include "app/ToolBarResources.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CDraw.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/KeyboardLocks.h"
#include "tests/common/TestUtil.h"
#include "view/CTavixView.h"

#include <cstdio>
#include <QApplication>
#include <QComboBox>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include "drawing/CTmpGroup.h"
#include "resources/CommandIds.h"
#include "text/CTextRect.h"
#include <QToolBar>
#include <gtest/gtest.h>

#include <map>

#include <set>
#include <string>
#include <vector>

namespace {

constexpr UINT S = 0;

// What the frame asks of the active view.
class RecordingView : public CTavixView {
public:
    // Logs the extension only, so a dropped photo.jpg shows as "picture JPG" and no image file has
    // to exist.
    void InsertPictureFile(const CString& path, const CString& ext, int) override
    {
        log.push_back("picture " + std::string(ext));
        (void)path;
    }
    // Takes over the object, as placing it would, and deletes it at once; the caller must not
    // touch it afterwards.
    void StartPlacingObject(CDraw* pObject) override
    {
        log.push_back("object");
        delete pObject;
    }
    // The mouse handlers do not call the base class, so a simulated click leaves the document as
    // it was.
    void OnLButtonDown(UINT, CPoint pt) override { log.push_back(At("down", pt)); }
    void OnLButtonUp(UINT, CPoint pt) override { log.push_back(At("up", pt)); }
    void OnZoomFullPage() override { log.push_back("full page"); }
    // Gives entries such as "down 320,220", which a test can compare whole or parse back.
    static std::string At(const char* what, CPoint pt)
    {
        return std::string(what) + " " + std::to_string(pt.x) + "," + std::to_string(pt.y);
    }
    // Calls in the order they came. Opening a document may already add some, so tests clear it or
    // look at its end.
    std::vector<std::string> log;
};

// A frame whose screen width is set by the test. It is stored by the constructor, so it is known
// before MakeFrame calls LoadFrame.
class TestFrame : public CMainFrame {
public:
    explicit TestFrame(int screenWidth = 1280) : m_screenWidth(screenWidth) {}
    int GetScreenWidth() const override { return m_screenWidth; }
    // The low word of wParam is the command id. The command is noted and then still carried out,
    // so tests see its effects as well.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(UINT(LOWORD(DWORD(wParam))));
        return CMainFrame::OnCommand(wParam, lParam);
    }
    // Stands for reading an object file: the path is ignored and a new object returned, which
    // RecordingView deletes when it is asked to place it.
    CDraw* LoadDroppedObjectFile(CTavixDoc*, const CString&) override { return new CDraw; }
    std::vector<UINT> commands;

private:
    int m_screenWidth;
};

// Notes the paths and opens nothing. New documents come from the template's own OpenDocumentFile,
// so they do not show up in this list.
class OpeningApp : public CTavixApp {
public:
    CDocument* OpenDocumentFile(LPCTSTR name) override
    {
        opened.push_back(name);
        return nullptr;
    }
    std::vector<std::string> opened;
};

class MainFrame : public ::testing::Test {
protected:
    // The view factory is set before a document can be opened, so that the views View() casts are
    // RecordingViews.
    MainFrame()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        Template()->SetViewFactory([] { return new RecordingView; });
        MakeFrame();
    }
    // Documents are closed first, while the frame that contains their windows still exists.
    ~MainFrame() override
    {
        m_app.CloseAllDocuments(TRUE);
        DropFrame();
    }
    // Also called by tests after DropFrame, to get a second frame on the same application. It
    // overwrites m_frame, so the earlier frame has to be dropped first.
    void MakeFrame(int screenWidth = 1280)
    {
        m_frame = new TestFrame(screenWidth);
        // ASSERT leaves only this function, so after a failure the application's two frame
        // pointers stay null.
        ASSERT_TRUE(m_frame->LoadFrame(100));
        m_app.m_pMainFrame = m_frame;
        m_app.m_pMainWnd = m_frame;
        m_frame->SetMenu(m_frame->CreateMainMenu());
        // A fixed size, so that positions used in the tests fall inside the window.
        m_frame->m_hWnd->resize(1000, 700);
        m_frame->m_hWnd->show();
    }
    // Clears the application's two pointers along with m_frame, so none is left pointing at the
    // deleted frame. Calling it twice is harmless, as deleting null does nothing.
    void DropFrame()
    {
        delete m_frame;
        m_frame = nullptr;
        m_app.m_pMainFrame = nullptr;
        m_app.m_pMainWnd = nullptr;
    }
    CDocTemplate* Template()
    {
        // GetNextDocTemplate advances pos, so each call starts from a new first position.
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        return m_app.GetNextDocTemplate(pos);
    }
    // Null when the template opens nothing; the cast keeps null. Events are run so that the child
    // window is active and laid out before a test looks at it.
    CTavixDoc* NewDocument()
    {
        auto* doc = static_cast<CTavixDoc*>(Template()->OpenDocumentFile(nullptr));
        QApplication::processEvents();
        return doc;
    }
    // The cast is unchecked and holds only while the fixture's factory is in place. A test that
    // sets another factory has to ask the frame for the view itself.
    RecordingView* View() { return static_cast<RecordingView*>(m_frame->GetActiveTavixView()); }
    // Null when no child window is active.
    CTavixMDIChildWnd* Child() { return dynamic_cast<CTavixMDIChildWnd*>(m_frame->MDIGetActive()); }
    static std::vector<UINT> Buttons(const CToolBar& bar)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < bar.GetCount(); ++i)
            ids.push_back(bar.GetItemID(i));
        return ids;
    }
    // In the bar's own coordinates; for a floating palette the tests use them as the popup's.
    static QPoint Centre(const CToolBar& bar, int index)
    {
        CRect rc;
        bar.GetItemRect(index, &rc);
        return QPoint(rc.CenterPoint().x, rc.CenterPoint().y);
    }
    // The event is delivered before the call returns. A move names no button and reports none
    // held, so a drag rests on the press sent before it. The global position is worked out from
    // where the widget is now, which matters once a drag has moved it.
    static void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(type, QPointF(pos), QPointF(w->mapToGlobal(pos)), type == QEvent::MouseMove ? Qt::NoButton : button,
                          type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &event);
    }

    // Destroyed in reverse order: the application goes first, then the environment, then the
    // folder.
    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    OpeningApp m_app;
    TestFrame* m_frame = nullptr;
};

// Bars are matched with the table by position, so it has to follow the order of AllBars.
TEST_F(MainFrame, EveryBarHasItsButtonsInOrderEachWithIconAndToolTip)
{
    // Bar 59440 starts with these, then repeats the buttons of bars 59441 and 59442 and ends with
    // 51296.
    const std::vector<UINT> selectionStart = {158, 157, 160, S, 33220, 33221, 33222, 33223, 33224, 33225, S,
                                              33314, 33313, 33324, S, 51292, 51293, 51294, S, 51420, 51419};
    // Takes its lists by value, so selectionStart itself is not extended.
    auto concat = [](std::vector<UINT> a, std::vector<UINT> b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        UINT barId;
        std::vector<UINT> buttons;
    } expected[] = {
        {59392, {57600, 57601, 57603, S, 57608, 57609, S, 57635, 57634, 57637, 32913, S, 57643, 57644, S, 32806, 123,
                 S, 108, 32790, 32789, S, 32798, 33012, 32773, 57669, S, 124, 125, 126, 132, 33003}},
        {59424, {51191, 32828, 51192, 51194}},
        {59425, {51212, 51213, 51214, 51211, 109, 106}},
        {59426, {183, 51196, S, 32768, 33013, 51193, 32804, 32884, 32919, 33203, 33204, 33205, 33286, 33287, S, 32944, 32945, 32956}},
        {59427, {32916, 32785, S, 51284, 32802, 32802, 32803, S, 51301, 51302}},
        {59428, {33329, 112, 114, S, 51231, 51232, 51233, S, 51216, 51219, 51217, 51218, S, 121, S, 122}},
        {59429, {33329, 112, 114, S, 51231, 51232, 51233, 33210, S, 51216, 51219, 51217, 51218, S, 121, 122, S,
                 51440, 51441, S, 33331, 33332, S, 33020}},
        {59430, {33288, 112, 114, S, 51231, 51232, 51233, S, 33370}},
        {59431, {33216, 33217, 33242, 33291, 33293, 33219, S, 33113, S, 51216, 51219, 51217, 51218, S, 33256, 33257,
                 33258, 33259}},
        {59432, {33329, 112, 114, S, 51231, 51232, 51233, S, 51216, 51219, 51217, 51218, S, 33256, 33257, 33258,
                 33259, S, 33216, 33389, 33217, 33390, S, 33237, 33238, 33245, 33246, 33291, 33293, 33232, S, 33113}},
        {59433, {32917, S, 2327, 33101, S, 33010, 33284, 33114, 32793, 32911}},
        {59434, {51320, 51324, 51242, 51243, S, 51319}},
        {59435, {51321, 51322, 51323}},
        {59436, {51325, 51326, 51327}},
        {59437, {51244, 51245, 51246, 51247, 51248, 51249}},
        {59438, {51251, 51252, 51253, 51254, 51255, 51256}},
        {59439, {33313, 32916, S, 139, S, 51284, 32802, 32802, 32803}},
        {59440, concat(selectionStart, {S, 51286, 51287, 51288, 32925, 51289, 51291, 51290, 32926, S, 51423, 51425,
                                        51424, 51421, 51426, 51422, S, 51296})},
        {59441, {51286, 51287, 51288, 32925, 51289, 51291, 51290, 32926}},
        {59442, {51423, 51425, 51424, 51421, 51426, 51422}},
        {59443, {51224, 51222, 51228, 51223, 113}},
        {59444, {51197, 51198, 51200, 51201, 51199, S, 51207, 51277, 51278, 51208, 51209, 51210, 51279, S, 51343, S,
                 51342, S, 51344, 51345, S, 51346, 51347}},
        {59445, {33007, 33008, S, 51411, 51412, S, 51415, 51416, S, 51417, 51418, S, 51413, 51414, S, 33355, 33356, S,
                 33364, 33365}},
        {59446, {32846, 32845}},
        {59447, {32886, 32887, 32888, 32889, 32890, 32891, 32892, 32893, 32894, 32895, 32896, 32897, 32898, 32899,
                 32900, 32901, 32902, 32903, 32904, 32905}},
        {59448, {33114, 33115}},
        {59449, {32866, 32877, 32867, S, 32868, 32869, 32870, 32879, S, 32871, 32872, S, 32873, 32874, 32875, 32876}},
    };
    const std::vector<CNouvelleBar*> bars = m_frame->AllBars();
    // The loop reads expected[b] for each bar, so a different count must end the test here.
    ASSERT_EQ(bars.size(), std::size(expected));
    for (size_t b = 0; b < bars.size(); ++b) {
        const CNouvelleBar& bar = *bars[b];
        ASSERT_TRUE(bar.m_hWnd) << expected[b].barId;
        EXPECT_EQ(bar.GetBarId(), expected[b].barId);
        // The buttons of the controls are the controls' places.
        std::vector<UINT> shown = expected[b].buttons;
        // For these ids a control sits in the bar and the button itself reads as a separator: in
        // the main bar 32806, 123, S, 108 is compared as 32806, 0, 0, 108.
        for (UINT& id : shown)
            if (std::set<UINT>{123, 112, 114, 51342, 51343, 51344, 51345, 51346, 51347, 32870, 32879}.count(id))
                id = S;
        EXPECT_EQ(Buttons(bar), shown) << "bar " << expected[b].barId;
        for (int i = 0; i < bar.GetCount(); ++i) {
            // Separators, and the places of controls, have neither icon nor tool tip to check.
            if (bar.GetItemID(i) == S)
                continue;
            const QIcon icon = bar.GetButtonIcon(i);
            EXPECT_FALSE(icon.pixmap(16, 15).isNull()) << bar.GetBarId() << " " << bar.GetItemID(i);
            EXPECT_FALSE(bar.GetButtonToolTip(i).IsEmpty()) << bar.GetBarId() << " " << bar.GetItemID(i);
        }
    }
    // The mode bar's images are the large ones; every icon source of the menus is drawn too.
    EXPECT_EQ(m_frame->m_wndModeBar.GetButtonIcon(0).pixmap(40, 40).size(), QSize(40, 40));
    // Asked by resource and id rather than through a bar, so images that only menus use are
    // covered as well.
    for (UINT resource : {620u, 635u, 637u, 762u})
        for (UINT id : CToolBar::FindResource(resource)->buttons)
            EXPECT_FALSE(ToolBarIcon(resource, id).isNull()) << resource << " " << id;
}

// A tool tip names one command: two buttons of the main bar or of the
// selection's bars that said the same would leave the user guessing which
// does what. (A palette's buttons are variants of one command family.)
TEST_F(MainFrame, NoTwoCommandsOfTheMainAndSelectionBarsShareATooltip)
{
    // Maps each tool tip to the first command seen with it.
    std::map<std::string, UINT> owners;
    for (const CNouvelleBar* bar : m_frame->AllBars()) {
        // The main bar and the three bars of the selection; the others are left out.
        if (!std::set<UINT>{59392, 59440, 59441, 59442}.count(bar->GetBarId()))
            continue;
        for (int i = 0; i < bar->GetCount(); ++i) {
            const UINT id = bar->GetItemID(i);
            // Empty tips would all fall under one key and be reported as clashes.
            if (id == S || bar->GetButtonToolTip(i).IsEmpty())
                continue;
            // emplace keeps an existing entry and returns it. The same command in two bars, such
            // as 51286 in 59440 and 59441, is accepted because the ids agree.
            const auto [it, added] = owners.emplace(std::string(bar->GetButtonToolTip(i)), id);
            EXPECT_TRUE(added || it->second == id) << it->first << ": " << it->second << " and " << id;
        }
    }
}

// The default width of 1280 gives the resource without palette openers, 800 the one with them.
// CommandToIndex is negative for a command the bar lacks, so the last check rules out two equal
// but missing indexes.
TEST_F(MainFrame, SelectionBarKeepsThePalettesOnANarrowScreen)
{
    EXPECT_EQ(m_frame->m_wndSelectionBar.GetResourceId(), 743u);
    EXPECT_LT(m_frame->m_wndSelectionBar.CommandToIndex(ID_ALIGN_FIRST_PALETTE), 0);
    // The bars are built when the frame is loaded, so another screen width needs another frame.
    DropFrame();
    MakeFrame(800);
    EXPECT_EQ(m_frame->m_wndSelectionBar.GetResourceId(), 555u);
    EXPECT_EQ(m_frame->m_wndAlignFirstPalette.m_nButtonIndex,
              m_frame->m_wndSelectionBar.CommandToIndex(ID_ALIGN_FIRST_PALETTE));
    EXPECT_GE(m_frame->m_wndAlignFirstPalette.m_nButtonIndex, 0);
}

// 20 buttons in 4 columns make 5 rows.
TEST_F(MainFrame, SetColumnsWrapsTheFloatingPaletteIntoRows)
{
    CBarDropDown& palette = m_frame->m_wndDeformPalette;
    ASSERT_EQ(palette.GetCount(), 20);
    palette.SetColumns(4);
    // Buttons of one row share their top edge, so counting by top gives the rows and their
    // lengths.
    std::map<int, int> rows; // top -> buttons
    for (int i = 0; i < palette.GetCount(); ++i) {
        CRect rc;
        palette.GetItemRect(i, &rc);
        ++rows[rc.top];
        // The wrap flag sits on the last button of a row, at indexes 3, 7, 11, 15 and 19, the very
        // last button included.
        EXPECT_EQ(bool(palette.GetButtonStyle(i) & TBBS_WRAPPED), (i + 1) % 4 == 0) << i;
    }
    EXPECT_EQ(rows.size(), 5u);
    for (const auto& [top, count] : rows)
        EXPECT_EQ(count, 4) << top;
}

// The last argument of Popup is the gap kept when the palette opens on the other side of the
// point.
TEST_F(MainFrame, PaletteOpensAboveNearTheBottomAndLeftNearTheRightEdge)
{
    CBarDropDown& palette = m_frame->m_wndZoomPalette;
    const QRect screen = m_frame->m_hWnd->screen()->geometry();
    palette.Popup(0, 100, 100, 7);
    palette.Popup(0, 100, 100, 7); // now shown: the platform's frame margin is known
    QWidget* popup = palette.GetFloatingFrame();
    ASSERT_TRUE(popup && popup->isVisible());
    const QPoint origin = popup->pos() - QPoint(100, 100); // the platform's frame margin
    const QSize size = popup->size();
    // 5 pixels above the bottom there is no room below, so the palette ends 7 pixels above the
    // point. On a screen 600 high a palette 50 high would start at 600 - 5 - 50 - 7 = 538.
    palette.Popup(0, 100, screen.height() - 5, 7);
    EXPECT_EQ(popup->pos() - origin, QPoint(100, screen.height() - 5 - size.height() - 7));
    // The same sum on the other axis; the vertical position stays at 100, as there is room below.
    palette.Popup(0, screen.width() - 5, 100, 7);
    EXPECT_EQ(popup->pos() - origin, QPoint(screen.width() - 5 - size.width() - 7, 100));
    // A right button press closes it.
    Mouse(popup, QEvent::MouseButtonPress, QPoint(2, 2), Qt::RightButton);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(MainFrame, ReleaseRunsTheButtonUnderTheMouseAndNothingOverASeparator)
{
    CBarDropDown palette; // a palette with separators: the picture bar's resource
    // The frame is the owner, so the palette's commands reach TestFrame::OnCommand. The palette is
    // local and is gone before the fixture deletes the frame.
    palette.CreateDropDown(m_frame, 60000, 142, nullptr, -1, FALSE, 1, 0);
    // The floating frame is fetched next, so the palette is prepared for floating first.
    palette.PrepareFloating(0);
    QWidget* popup = palette.GetFloatingFrame();
    palette.Popup(0, 50, 50, 0);
    // Drops whatever was noted while the palette was set up, so the list holds only what the
    // releases cause.
    m_frame->commands.clear();
    Mouse(popup, QEvent::MouseButtonRelease, Centre(palette, 1)); // the separator
    EXPECT_FALSE(popup->isVisible());
    EXPECT_TRUE(m_frame->commands.empty());
    palette.Popup(0, 50, 50, 0);
    // The release closed the palette, so it was opened again; index 2 is the button after the
    // separator, 2327.
    Mouse(popup, QEvent::MouseButtonRelease, Centre(palette, 2));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(m_frame->commands, std::vector<UINT>{2327});
}

TEST_F(MainFrame, PaletteDragsFromBesideItsButtonsAndStaysOpen)
{
    CBarDropDown& palette = m_frame->m_wndZoomPalette;
    palette.Popup(0, 100, 100, 0);
    QWidget* popup = palette.GetFloatingFrame();
    ASSERT_TRUE(popup && popup->isVisible());
    const QPoint start = popup->pos();
    m_frame->commands.clear();
    // The margin beside the buttons: the palette follows the mouse.
    const QPoint grip(2, 2);
    // A negative hit means no button there. Were the grip on a button, the press would not start a
    // drag and the test would prove nothing.
    ASSERT_LT(palette.HitTest(CPoint(grip.x(), grip.y())), 0);
    Mouse(popup, QEvent::MouseButtonPress, grip);
    Mouse(popup, QEvent::MouseMove, grip + QPoint(30, 20));
    // Once the palette has moved by the same 30 and 20 pixels, the mouse is over the same spot of
    // it, so the release goes to grip and not to grip plus the offset.
    const QPoint dropped = popup->mapToGlobal(grip); // the mouse, over the moved palette
    Mouse(popup, QEvent::MouseButtonRelease, grip);
    EXPECT_EQ(popup->pos(), start + QPoint(30, 20));
    EXPECT_EQ(popup->mapToGlobal(grip), dropped);
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(m_frame->commands.empty());
    // A press on a button drags nothing; its release runs the button.
    Mouse(popup, QEvent::MouseButtonPress, Centre(palette, 0));
    // Pressed on button 0 and released on button 1: the command is that of button 1, the one under
    // the mouse at the end.
    Mouse(popup, QEvent::MouseMove, Centre(palette, 1));
    Mouse(popup, QEvent::MouseButtonRelease, Centre(palette, 1));
    // Still the place reached by the first drag, so the move between the two buttons added
    // nothing.
    EXPECT_EQ(popup->pos(), start + QPoint(30, 20));
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(m_frame->commands, std::vector<UINT>{palette.GetItemID(1)});
}

TEST_F(MainFrame, MovingOntoAnotherOpenerOfTheGraphicsBarSwitchesPalettes)
{
    NewDocument();
    m_frame->ShowControlBar(&m_frame->m_wndGraphicsBar, TRUE, FALSE);
    QApplication::processEvents();
    // Opened by its command, as a click on its button in the bar would do.
    m_frame->SendMessage(WM_COMMAND, ID_LINE_END_PALETTE);
    QWidget* lineEnd = m_frame->m_wndLineEndPalette.GetFloatingFrame();
    QWidget* lineJoin = m_frame->m_wndLineJoinPalette.GetFloatingFrame();
    ASSERT_TRUE(lineEnd->isVisible());
    CNouvelleBar& graphics = m_frame->m_wndGraphicsBar;
    // The open palette receives the mouse events, so a button of the bar is expressed in the
    // palette's coordinates, through the screen's.
    auto over = [&](UINT id) {
        return lineEnd->mapFromGlobal(graphics.m_hWnd->mapToGlobal(Centre(graphics, graphics.CommandToIndex(id))));
    };
    Mouse(lineEnd, QEvent::MouseMove, over(51319)); // opens no palette
    EXPECT_TRUE(lineEnd->isVisible());
    Mouse(lineEnd, QEvent::MouseMove, over(ID_LINE_END_PALETTE)); // its own button
    EXPECT_TRUE(lineEnd->isVisible());
    // A move alone is enough to switch: one palette closes and the other opens without a click.
    Mouse(lineEnd, QEvent::MouseMove, over(ID_LINE_JOIN_PALETTE));
    EXPECT_FALSE(lineEnd->isVisible());
    EXPECT_TRUE(lineJoin->isVisible());
    // Closed by hand, as no release follows that would close it.
    m_frame->m_wndLineJoinPalette.Close();
}

TEST_F(MainFrame, SeparatorLineIsClearedBehindAControlOnIt)
{
    CNouvelleBar& bar = m_frame->m_wndPictureBar; // 32917 | 2327 ...
    m_frame->ShowControlBar(&bar, TRUE, FALSE);
    QApplication::processEvents();
    CRect separator;
    bar.GetItemRect(1, &separator);
    // Makes sure that index 1 is the separator, as the rectangle above was taken on that
    // assumption.
    ASSERT_EQ(bar.GetItemID(1), ID_SEPARATOR);
    // A control that paints nothing itself, over the separator's middle.
    const QRect covered(separator.left - 4, separator.top + separator.Height() / 3, separator.Width() + 8,
                        separator.Height() / 3);
    // A plain child widget draws nothing, so what shows through it is what the bar itself painted
    // there.
    auto* control = new QWidget(bar.m_hWnd);
    control->setGeometry(covered);
    control->show();
    // grab renders the bar with its children. RGB32 pixels are opaque, like the background colour
    // below, so the two compare directly.
    const QImage image = bar.m_hWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb background = bar.m_hWnd->palette().color(bar.m_hWnd->backgroundRole()).rgb();
    // Counts pixels that differ from the background within the separator's columns. The bottom row
    // is excluded, hence the + 1 for covered.bottom(), which in a QRect is the last row inside.
    auto lineIn = [&](int top, int bottom) {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = separator.left; x < separator.right; ++x)
                n += image.pixel(x, y) != background;
        return n;
    };
    EXPECT_EQ(lineIn(covered.top(), covered.bottom() + 1), 0);
    EXPECT_GT(lineIn(separator.top, covered.top()), 0); // the line above the control stays
    // Removes the extra control from the bar before the frame is taken down.
    delete control;
}

TEST_F(MainFrame, ProgressBarPaintsItsPercentageOverTheRightTwoThirds)
{
    CProgressBar* progress = m_frame->StatusBar().GetProgressBar();
    ASSERT_TRUE(progress);
    m_frame->ShowProgressBar(TRUE);
    // A round width: the left third is 100 pixels, and the area measured from 105 to 294 lies
    // wholly in the other two.
    progress->m_hWnd->resize(300, 20);
    // Renders the control at once, without waiting for a paint event.
    auto paint = [&](int percent) {
        progress->SetPercent(percent);
        return progress->m_hWnd->grab().toImage().convertToFormat(QImage::Format_RGB32);
    };
    // Figures are smoothed: count pixels by their dominant colour.
    auto count = [](const QImage& image, QRect area, bool (*is)(QColor)) {
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += is(QColor(image.pixel(x, y)));
        return n;
    };
    const QRect leftThird(0, 0, 100, 20), bar(105, 3, 190, 14);
    // Wide limits, so that smoothed edges of the figures still count as blue or white, but grey as
    // neither.
    const auto blue = [](QColor c) { return c.blue() > 150 && c.red() < 120 && c.green() < 120; };
    const auto white = [](QColor c) { return c.red() > 230 && c.green() > 230 && c.blue() > 230; };
    const QImage empty = paint(0);
    EXPECT_EQ(count(empty, leftThird, blue), 0);
    EXPECT_GT(count(empty, bar, blue), 10);          // blue figures
    // The area has 190 * 14 = 2660 pixels. At 0 percent fewer than 665 are blue, enough for
    // figures but not for a bar; at 100 percent more than 1330 are.
    EXPECT_LT(count(empty, bar, blue), 190 * 14 / 4); // on grey
    const QImage full = paint(100);
    EXPECT_EQ(count(full, leftThird, blue), 0);
    EXPECT_GT(count(full, bar, blue), 190 * 14 / 2); // a blue bar
    EXPECT_GT(count(full, bar, white), 10);           // with white figures
    // What the left third shows does not depend on the percentage.
    EXPECT_EQ(empty.copy(leftThird), full.copy(leftThird));

    // Over the first pane, whatever the frame's size.
    for (int width : {900, 640}) {
        m_frame->m_hWnd->resize(width, 500);
        // The frame lays out its bars in response to the resize, so events run before the pane is
        // measured.
        QApplication::processEvents();
        CRect pane;
        m_frame->StatusBar().GetItemRect(0, &pane);
        // One pixel in from the left and top, as wide as the pane and one pixel higher.
        EXPECT_EQ(progress->m_hWnd->geometry(), QRect(1, 1, pane.Width(), pane.Height() + 1)) << width;
    }
}

TEST_F(MainFrame, StatusBarHasFivePanes)
{
    CMyStatusBar& bar = m_frame->StatusBar();
    ASSERT_EQ(bar.GetCount(), 5);
    // The first two panes have no command id; the last three are the lock indicators.
    const UINT ids[] = {0, 0, 59137, 59138, 59139};
    for (int i = 0; i < 5; ++i) {
        UINT id, style;
        int width;
        bar.GetPaneInfo(i, id, style, width);
        EXPECT_EQ(id, ids[i]);
    }
    CRect rc;
    bar.GetItemRect(1, &rc);
    EXPECT_EQ(rc.Width(), 150);
    EXPECT_EQ(bar.GetDlgCtrlID(), 59393);

    // The lock indicators light where the platform tells the lock state.
    auto lit = [&] {
        std::vector<bool> on;
        // The panes are found by object name, pane2 to pane4, and an enabled pane counts as lit.
        for (int i = 2; i < 5; ++i)
            on.push_back(bar.m_hWnd->findChild<QWidget*>(QStringLiteral("pane%1").arg(i))->isEnabled());
        return on;
    };
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false})); // offscreen: nobody tells
    // A source that knows Caps Lock to be on, cannot tell Scroll Lock and reports other keys as
    // off. An unknown state has to show like an unlit one.
    SetKeyboardLockSource([](UINT key) -> std::optional<bool> {
        if (key == VK_SCROLL)
            return std::nullopt;
        return key == VK_CAPITAL;
    });
    // The indicators change only when the bars are updated, not when the source is replaced.
    m_frame->UpdateControlBars();
    EXPECT_EQ(lit(), (std::vector<bool>{true, false, false}));
    // The source is set through a free function rather than on this frame, so it is taken out
    // again before the test ends.
    SetKeyboardLockSource({});
    m_frame->UpdateControlBars();
    EXPECT_EQ(lit(), (std::vector<bool>{false, false, false}));
}

// In the stored text the second number is the show state and the last four are left, top, right
// and bottom of the normal position.
TEST_F(MainFrame, PlacementReadsTenNumbersAndIsNotWrittenMinimisedOrInPreview)
{
    WINDOWPLACEMENT wp;
    m_app.WriteProfileString("Section", "WindowPos", "0,1,-1,-1,-1,-1,10,20,610,420");
    ASSERT_TRUE(m_frame->ReadWindowPlacement(&wp));
    EXPECT_EQ(wp.showCmd, 1u);
    EXPECT_EQ(CRect(wp.rcNormalPosition), CRect(10, 20, 610, 420));
    // Nine numbers: the text is refused as a whole instead of being filled up.
    m_app.WriteProfileString("Section", "WindowPos", "0,1,-1,-1,-1,-1,10,20,610");
    EXPECT_FALSE(m_frame->ReadWindowPlacement(&wp));
    // Left empty, so that any text found after the closings below must have been written by them.
    m_app.WriteProfileString("Section", "WindowPos", "");
    EXPECT_FALSE(m_frame->ReadWindowPlacement(&wp));

    // Closing in print preview only ends it.
    NewDocument();
    m_frame->LoadBarLayout(TRUE);
    // Preview hides the main bar; its return further down shows that preview really ended.
    Child()->OnSetPreviewMode(TRUE);
    EXPECT_FALSE(m_frame->m_wndToolBar.IsBarVisible());
    // The close message is used up by ending the preview: the window survives and no placement is
    // stored.
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(m_frame->m_bPrintPreview);
    EXPECT_TRUE(m_frame->m_hWnd);
    EXPECT_TRUE(m_app.GetProfileString("Section", "WindowPos").IsEmpty());
    EXPECT_TRUE(m_frame->m_wndToolBar.IsBarVisible());

    // Minimised: nothing written.
    m_app.CloseAllDocuments(TRUE);
    // A minimised window has no placement worth coming back to, so this close, which is a real
    // one, stores none either.
    m_frame->m_hWnd->showMinimized();
    m_frame->SendMessage(WM_CLOSE);
    EXPECT_TRUE(m_app.GetProfileString("Section", "WindowPos").IsEmpty());
}

// The first half checks the layout with nothing stored in the profile, the second what a changed
// layout leaves there for the next frame.
TEST_F(MainFrame, FirstRunPlacesTheBarsAndAChangedLayoutSurvivesARestart)
{
    NewDocument();
    m_frame->LoadBarLayout(TRUE);
    CRect frame;
    // Noted before anything moves: the floating position is set from it and compared with it after
    // the restart.
    m_frame->GetWindowRect(&frame);
    CNouvelleBar& mode = m_frame->m_wndModeBar;
    QMainWindow* window = m_frame->MainWindow();
    // Docked at the left, the mode palette covers neither the rulers nor the page.
    EXPECT_FALSE(mode.IsFloating());
    EXPECT_TRUE(mode.IsBarVisible());
    // Qt is asked about the container that holds the bar, as that is what the main window docks.
    EXPECT_EQ(window->toolBarArea(mode.DockContainer()), Qt::LeftToolBarArea);
    for (CNouvelleBar* bar : {&m_frame->m_wndToolBar, &m_frame->m_wndSelectionBar}) {
        EXPECT_TRUE(bar->IsBarVisible());
        EXPECT_FALSE(bar->IsFloating());
    }
    for (CNouvelleBar* bar : m_frame->TextStyleBars())
        EXPECT_FALSE(bar->IsBarVisible());
    // Hidden bars already have a dock at the top, so that showing one later puts it there.
    for (CNouvelleBar* bar : {m_frame->TextStyleBars()[0], &m_frame->m_wndDrawingBar, &m_frame->m_wndReshapeBar}) {
        EXPECT_FALSE(bar->IsBarVisible());
        EXPECT_EQ(window->toolBarArea(bar->DockContainer()), Qt::TopToolBarArea);
    }

    // Hide the selection bar, move the mode bar, dock the main bar at the bottom; close.
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_SELECTION_BAR);
    // One change of each kind: hidden, floated, docked elsewhere.
    m_frame->FloatControlBar(&mode, CPoint(frame.left + 200, frame.top + 210));
    m_frame->DockControlBar(&m_frame->m_wndToolBar, AFX_IDW_DOCKBAR_BOTTOM);
    m_frame->SendMessage(WM_CLOSE);
    // The window was deleted later, as it closed from its own handler: no event loop runs here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Closing stored the layout; without this the checks after the restart could only meet
    // defaults.
    EXPECT_EQ(m_app.GetProfileInt("Bars-Summary", "Bars", 0) > 0, true);
    DropFrame(); // the application keeps a closed main frame's object until it ends

    // The application is still the same one, so the new frame reads the profile the old one wrote.
    MakeFrame();
    NewDocument();
    // Called after a document is open, as on the first run, so the stored visibility is applied
    // with the document's bars in place.
    m_frame->LoadBarLayout(TRUE);
    EXPECT_FALSE(m_frame->m_wndSelectionBar.IsBarVisible());
    EXPECT_EQ(m_frame->MainWindow()->toolBarArea(m_frame->m_wndToolBar.DockContainer()), Qt::BottomToolBarArea);
    EXPECT_EQ(m_frame->m_wndModeBar.GetFloatingFrame()->pos(), QPoint(frame.left + 200, frame.top + 210));
    // 1 is the state with a document open; it becomes 2 when the last one closes.
    EXPECT_EQ(m_frame->m_nDocBarsState, 1);
}

// One command switches both ways. Everything must be hidden in full screen, and afterwards exactly
// what was visible before must be back, not simply all of it.
TEST_F(MainFrame, FullScreenHidesAndRestoresBarsAndDecorations)
{
    NewDocument();
    m_frame->LoadBarLayout(TRUE);
    CTavixMDIChildWnd* child = Child();
    ASSERT_TRUE(child);
    auto visible = [&] {
        std::vector<bool> v;
        for (CNouvelleBar* bar : m_frame->AllBars())
            v.push_back(bar->IsBarVisible());
        // isHidden tells a widget's own state, whereas isVisible would also depend on the windows
        // around it.
        v.push_back(!m_frame->StatusBar().m_hWnd->isHidden());
        v.push_back(!child->m_wndHorzRuler.m_hWnd->isHidden());
        v.push_back(!child->m_wndVertRuler.m_hWnd->isHidden());
        v.push_back(!child->m_wndPageTabs.m_hWnd->isHidden());
        v.push_back(!child->m_wndPageTabs.HorzScrollBar()->isHidden());
        v.push_back(!child->m_wndPageTabs.VertScrollBar()->isHidden());
        return v;
    };
    const std::vector<bool> before = visible();
    m_frame->SendMessage(WM_COMMAND, 33249);
    EXPECT_TRUE(m_frame->IsFullScreen());
    EXPECT_TRUE(m_app.m_bFullScreen);
    for (bool shown : visible())
        EXPECT_FALSE(shown);
    // The update handler reports the mode as a check mark, so the menu item follows the frame's
    // state.
    CCmdUI check(33249);
    check.DoUpdate(m_frame);
    EXPECT_EQ(check.m_nCheck, 1);
    // Frame and document window may grow to the whole screen, no further.
    const QSize whole(m_frame->GetFullScreenRect().Width(), m_frame->GetFullScreenRect().Height());
    EXPECT_EQ(m_frame->m_hWnd->maximumSize(), whole);
    EXPECT_EQ(child->m_hWnd->maximumSize(), whole);
    m_frame->SendMessage(WM_COMMAND, 33249);
    EXPECT_FALSE(m_frame->IsFullScreen());
    EXPECT_EQ(visible(), before);
    // QWIDGETSIZE_MAX is Qt's value for no limit, so both windows can be resized freely again.
    EXPECT_EQ(m_frame->m_hWnd->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    EXPECT_EQ(child->m_hWnd->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // The page is fitted to the window again, as the last thing asked of the view.
    EXPECT_EQ(View()->log.back(), "full page");
}

TEST_F(MainFrame, WithoutDocumentsTheMainBarsHideAndComeBackAsTheyWere)
{
    NewDocument();
    m_frame->LoadBarLayout(TRUE);
    // Hidden by choice before the documents go, so it must not return with the others.
    m_frame->ShowControlBar(&m_frame->m_wndSelectionBar, FALSE, FALSE);
    // Runs a command update, as idle time would, before the bars are examined. The command used,
    // New, must stay enabled without a document.
    auto idle = [&] {
        CCmdUI state(57600);
        state.DoUpdate(m_frame);
        EXPECT_TRUE(state.m_bEnabled);
    };
    m_app.CloseAllDocuments(FALSE);
    QApplication::processEvents();
    idle();
    EXPECT_EQ(m_frame->m_nDocBarsState, 2);
    // The merge bar was not showing before either; listing it checks that the change of state does
    // not bring it up.
    for (CNouvelleBar* bar : {&m_frame->m_wndToolBar, &m_frame->m_wndModeBar, &m_frame->m_wndSelectionBar,
                              static_cast<CNouvelleBar*>(&m_frame->m_wndMergeBar)})
        EXPECT_FALSE(bar->IsBarVisible());
    // The menus have to stay, or no document could be opened from them.
    EXPECT_TRUE(m_frame->MainWindow()->menuBar()->isVisible());

    NewDocument();
    idle();
    EXPECT_EQ(m_frame->m_nDocBarsState, 1);
    EXPECT_TRUE(m_frame->m_wndToolBar.IsBarVisible());
    EXPECT_TRUE(m_frame->m_wndModeBar.IsBarVisible());
    // The two bars that were visible are back, while the one hidden by choice stays away.
    EXPECT_FALSE(m_frame->m_wndSelectionBar.IsBarVisible());
    EXPECT_FALSE(m_frame->m_wndMergeBar.IsBarVisible());
}

// A picture goes to the drop point, objects to a point 20 pixels right and down, and document
// files to the application. Extensions are recognised in any mix of cases.
TEST_F(MainFrame, DropsPlacePictureThenObjectsFurtherAndOpenDocumentsInAnyCase)
{
    NewDocument();
    RecordingView* view = View();
    ASSERT_TRUE(view);
    // Opening the document may have logged calls of its own.
    view->log.clear();
    m_frame->OnDropFiles({"/tmp/photo.jpg", "/tmp/objets.Qvx", "/tmp/a.qvs", "/tmp/b.QVT", "/tmp/c.bak", "/tmp/d.tmp"},
                         CPoint(300, 200));
    // The drop point reaches the view in its own client coordinates (the
    // view is a window inside the frame); the objects land 20 pixels further.
    CPoint at(300, 200);
    // Three entries for the picture and three for the objects. Checked first, as the next line
    // reads entry 1.
    ASSERT_EQ(view->log.size(), 6u);
    // The view's offset in the frame depends on the layout, so the point is taken from the
    // picture's own press and the other entries are compared with it.
    ASSERT_EQ(std::sscanf(view->log[1].c_str(), "down %d,%d", &at.x, &at.y), 2);
    const auto pt = [](const char* what, CPoint p) { return std::string(what) + " " + std::to_string(p.x) + "," + std::to_string(p.y); };
    EXPECT_EQ(view->log, (std::vector<std::string>{"picture JPG", pt("down", at), pt("up", at), "object",
                                                   pt("down", at + CPoint(20, 20)), pt("up", at + CPoint(20, 20))}));
    // Paths arrive unchanged and in the order dropped; only the comparison of extensions ignores
    // case.
    EXPECT_EQ(m_app.opened, (std::vector<std::string>{"/tmp/a.qvs", "/tmp/b.QVT", "/tmp/c.bak", "/tmp/d.tmp"}));

    // Without a view only documents open.
    m_app.CloseAllDocuments(TRUE);
    m_app.opened.clear();
    // The picture has no view to go to and is passed over without stopping the document after it.
    m_frame->OnDropFiles({"/tmp/photo.jpg", "/tmp/e.QVS"}, CPoint(0, 0));
    EXPECT_EQ(m_app.opened, std::vector<std::string>{"/tmp/e.QVS"});
}

TEST_F(MainFrame, ChildFramePlacesRulersTabsAndScrollBars)
{
    NewDocument();
    CTavixMDIChildWnd* child = Child();
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->IsMaximized());
    EXPECT_FALSE(child->m_hWnd->windowIcon().isNull());
    // Taken from the style, as the width of a scroll bar differs between styles.
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    QWidget* client = child->ClientWidget();
    for (QSize size : {QSize(600, 400), QSize(900, 500)}) {
        // A maximised child fills its area, so it is restored before its client gets a size of its
        // own.
        child->m_hWnd->showNormal();
        client->resize(size);
        QApplication::processEvents();
        // Read back after the layout has run. With a client of 600 by 400 and a scroll bar of 16,
        // the horizontal ruler is 584 wide, the vertical one 359 high, the tabs take 400 of the
        // bottom row and the scroll bar the other 200.
        const int r = client->width(), b = client->height();
        EXPECT_EQ(child->m_wndHorzRuler.m_hWnd->geometry(), QRect(0, 0, r - bar, 25));
        EXPECT_EQ(child->m_wndVertRuler.m_hWnd->geometry(), QRect(0, 25, CWndRuler::LeftWidth(), b - bar - 25));
        EXPECT_EQ(child->m_wndPageTabs.m_hWnd->geometry(), QRect(0, b - bar, r * 2 / 3, bar));
        // The width is the remainder, not a third, so rounding leaves no gap: of 901 pixels the
        // tabs take 600 and the scroll bar 301.
        EXPECT_EQ(child->m_wndPageTabs.HorzScrollBar()->geometry(), QRect(r * 2 / 3, b - bar, r - r * 2 / 3, bar));
        EXPECT_EQ(child->m_wndPageTabs.VertScrollBar()->geometry(), QRect(r - bar, 0, bar, b - bar));
    }
}

// While the user types in a text frame, the main window's accelerators
// still act: Ctrl+N opens a new document, and the letters typed before it
// stay in the frame.
TEST_F(MainFrame, CtrlNOpensADocumentWhileAFrameIsTyped)
{
    // Replaces the recording factory before the first document, since RecordingView would swallow
    // the mouse presses.
    Template()->SetViewFactory([] { return new CTavixView; }); // the real mouse and keys
    m_frame->m_hWnd->activateWindow();
    // Shortcuts act only in the active window, and activation arrives some time after the request.
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame->m_hWnd));
    CTavixDoc* first = NewDocument();
    ASSERT_TRUE(first);
    CTavixView* view = m_frame->GetActiveTavixView();
    ASSERT_TRUE(view);
    QWidget* window = view->m_hWnd;
    first->OnModeTextBlock(ID_MODE_TEXT_BLOCK);
    const QPoint from(60, 60), to(400, 200);
    // Unlike the fixture's Mouse, this passes the buttons held, so that the moves count as a drag
    // with the left button down.
    const auto send = [window](QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        QMouseEvent event(type, QPointF(at), QPointF(window->mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(window, &event);
    };
    send(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    // Eight steps from (60, 60) to (400, 200); the fourth is at (230, 130).
    for (int i = 1; i <= 8; ++i)
        send(QEvent::MouseMove, from + (to - from) * i / 8, Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    // Releasing the button ends the drawing of the frame and starts typing in it; without that the
    // keys would prove nothing.
    ASSERT_EQ(view->GetMouseState(), CTavixView::kMouseEditingText);
    window->setFocus();
    QTest::keyClick(window, Qt::Key_E, Qt::NoModifier);
    QTest::keyClick(window, Qt::Key_T, Qt::NoModifier);
    ASSERT_EQ(view->GetMouseState(), CTavixView::kMouseEditingText);

    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(Child());
    EXPECT_NE(Child()->GetActiveDocument(), first) << "Ctrl+N opened no document";
    // Read from the first document, whose frame is still selected although another document is now
    // in front.
    CDraw* frame = first->m_pCurrentPage->GetSelectionGroup()->GetSingleMember();
    ASSERT_TRUE(frame && frame->IsTextRect());
    CString text;
    static_cast<CTextRect*>(frame)->GetText(text, 1);
    // Keys without Shift give small letters, and the N went to the shortcut rather than into the
    // text.
    EXPECT_EQ(text, CString("et")) << "no n typed";
}

// Closing the document window in front, maximised, brings forward the one
// the user had in front before it, maximised too, not the first opened.
TEST_F(MainFrame, ClosingTheFrontDocumentBringsBackTheOneUsedBefore)
{
    m_frame->m_hWnd->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame->m_hWnd));
    CTavixDoc* a = NewDocument();
    CTavixDoc* b = NewDocument();
    CTavixDoc* c = NewDocument();
    ASSERT_TRUE(a && b && c);
    // A document knows its views, and a view the child window around it.
    const auto frameOf = [](CTavixDoc* doc) {
        POSITION pos = doc->GetFirstViewPosition();
        return doc->GetNextView(pos)->GetParentFrame();
    };
    CFrameWnd* second = frameOf(b);
    CFrameWnd* third = frameOf(c);
    // Sets the order of use explicitly: B, then C in front of it. A, opened first and not used
    // since, must come last.
    m_frame->MDIActivate(second);
    QApplication::processEvents();
    m_frame->MDIActivate(third);
    QApplication::processEvents();
    ASSERT_EQ(Child()->GetActiveDocument(), c);
    ASSERT_TRUE(Child()->IsMaximized());
    // Then B, then A: the order of use, back from the window closed.
    for (CTavixDoc* next : {b, a}) {
        Child()->SendMessage(WM_CLOSE);
        QApplication::processEvents();
        // Without a running event loop, deferred deletes wait; they are sent by hand so that the
        // closed window is really gone before the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        // Ends the test if no window came forward, as the next lines use it.
        ASSERT_TRUE(Child());
        EXPECT_EQ(Child()->GetActiveDocument(), next);
        EXPECT_TRUE(Child()->IsMaximized());
    }
}

TEST_F(MainFrame, RenameIsDisabledOnTheMasterPage)
{
    CTavixDoc* doc = NewDocument();
    ASSERT_TRUE(doc);
    // At least two pages are needed, one to be the master and one that is not.
    while (doc->GetPageCount() < 2)
        doc->InsertPage(-2, nullptr);
    auto renameEnabled = [&] {
        CCmdUI state(32779);
        // With FALSE, a missing handler does not disable the item, so a disabled result comes from
        // the handler itself.
        state.DoUpdate(m_frame, FALSE);
        return state.m_bEnabled;
    };
    View()->m_pCurrentPage = doc->GetPage(1);
    EXPECT_TRUE(renameEnabled());
    // Page 1 is both current and master here, and that alone disables the command.
    doc->m_pMasterPage = doc->GetPage(1);
    EXPECT_FALSE(renameEnabled());
    // The document still has a master page, but another page is current, so renaming is allowed
    // again.
    View()->m_pCurrentPage = doc->GetPage(0);
    EXPECT_TRUE(renameEnabled());
    // The pointer was borrowed from the page list, so it is cleared before the fixture closes the
    // document.
    doc->m_pMasterPage = nullptr;
}

TEST_F(MainFrame, ContextBarsZoomAndMainBarToggles)
{
    NewDocument();
    m_frame->LoadBarLayout(TRUE);
    // Showing one context bar hides the rest: only one is up at a time.
    m_frame->ShowContextBar(&m_frame->m_wndPictureBar);
    EXPECT_TRUE(m_frame->m_wndPictureBar.IsBarVisible());
    EXPECT_FALSE(m_frame->m_wndInsertBar.IsBarVisible());
    m_frame->ShowContextBar(nullptr);
    for (CNouvelleBar* bar : m_frame->ContextBars())
        EXPECT_FALSE(bar->IsBarVisible());
    // Passing null hides the bars but keeps the last one as current.
    EXPECT_EQ(m_frame->GetCurrentContextBar(), &m_frame->m_wndPictureBar);

    // The main tool bar's toggle and its check mark.
    CCmdUI check(ID_VIEW_TOOLBAR);
    check.DoUpdate(m_frame);
    EXPECT_EQ(check.m_nCheck, 1);
    m_frame->SendMessage(WM_COMMAND, ID_VIEW_TOOLBAR);
    EXPECT_FALSE(m_frame->m_wndToolBar.IsBarVisible());

    // Zoom: the palette, or with Control the full page.
    m_frame->SendMessage(WM_COMMAND, ID_ZOOM_PALETTE);
    EXPECT_TRUE(m_frame->m_wndZoomPalette.IsBarVisible());
    // Closed first, so that the palette found hidden below was not opened by the second command.
    m_frame->m_wndZoomPalette.Close();
    View()->log.clear();
    // A click with Control held on the status bar sets the keyboard state.
    QWindow* window = m_frame->m_hWnd->windowHandle();
    // 5 pixels from the window's left and bottom edges, so the click meets the status bar and not
    // the document.
    const QPoint statusBar(5, m_frame->m_hWnd->height() - 5);
    QTest::mouseClick(window, Qt::LeftButton, Qt::ControlModifier, statusBar);
    m_frame->SendMessage(WM_COMMAND, ID_ZOOM_PALETTE);
    // A click without Control takes the key out of the recorded state again, so the palette check
    // and what follows are not affected by it.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, statusBar);
    EXPECT_FALSE(m_frame->m_wndZoomPalette.IsBarVisible());
    // The real view also refits on its own resize: the last call counts.
    ASSERT_FALSE(View()->log.empty());
    EXPECT_EQ(View()->log.back(), "full page");
}

} // namespace
