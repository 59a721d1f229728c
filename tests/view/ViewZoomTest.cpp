// Coordinates, zoom, scrolling, wheel and page switches of the document view.
#include "drawing/DocUnits.h"
#include "tests/view/ViewFixture.h"
#include "view/input/MouseStates.h"

#include <QWheelEvent>
#include <gtest/gtest.h>

using view_test::ViewScene;

namespace {

void Click(QWidget* w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at); }

// The move is built by hand so that it carries the left button as held down; otherwise it would be
// a hover between press and release. sendEvent returns once the view has handled it, so the three
// events stay in order.
void Drag(QWidget* w, QPoint from, QPoint to)
{
    QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, from);
    QMouseEvent move(QEvent::MouseMove, QPointF(to), QPointF(w->mapToGlobal(to)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
    QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, to);
}

// The delta is the vertical angle, 120 for one notch; a negative one scrolls down and so raises
// the scroll origin's y.
void Wheel(QWidget* w, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    const QPointF at(100, 100);
    QWheelEvent event(at, w->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                      false);
    QApplication::sendEvent(w, &event);
}

} // namespace

TEST(ViewCoordinates, DocToDeviceRoundsHalvesAwayFromZero)
{
    // A device pixel is 1000 document units at zoom 1.0, so 1500 gives 1.5 and rounds to 2, -1500
    // gives -1.5 and rounds to -2, and 100000 at 0.5 gives 50.
    const struct {
        double length, zoom;
        int expected;
    } cases[] = {{0, 1.0, 0}, {0, 0.037, 0}, {1500, 1.0, 2}, {-1500, 1.0, -2}, {1499, 1.0, 1}, {100000, 0.5, 50}};
    for (const auto& c : cases)
        EXPECT_EQ(DocToDevice(c.length, c.zoom), c.expected) << c.length << " at " << c.zoom;
}

TEST(ViewCoordinates, InvalidatedAreaIsExactOrGrownByATenth)
{
    ViewScene s;
    s.view.m_zoom = 1.0;
    s.view.m_scrollOrigin = CPoint(0, 0);
    // At zoom 1.0 the rectangle is 100 by 50 pixels at (100, 100), and growth -1 leaves it so.
    // Growth 0 adds a tenth of each side plus one pixel: 10 + 1 left and right, 5 + 1 above and
    // below, hence 122 by 62 at (89, 94).
    const struct {
        int growth;
        QRect expected;
    } cases[] = {{-1, QRect(100, 100, 100, 50)}, {0, QRect(89, 94, 122, 62)}};
    for (const auto& c : cases) {
        s.Paint();
        s.view.InvalidateDocRect(CRect(100000, 100000, 200000, 150000), FALSE, c.growth);
        EXPECT_EQ(s.Overlay().DirtyRegion().boundingRect(), c.expected) << c.growth;
    }
}

TEST(ViewZoom, FullPageCentresThePageWithinTheLimits)
{
    ViewScene s;
    CPage* page = s.Page();
    const CSize size = page->GetPageSize();
    // The page and a tenth around it fill the window's height.
    EXPECT_NEAR(s.view.m_zoom, ViewScene::kHeight / (size.cy * 1.2 / 1000), 1e-9);
    CPoint corner;
    // The corner is taken relative to the scroll origin before it is scaled; half the page width
    // added to it must land on the window's middle, give or take a pixel for the roundings.
    DocToDevicePoint(corner, page->m_ptPosition.x - s.view.m_scrollOrigin.x,
                     page->m_ptPosition.y - s.view.m_scrollOrigin.y, s.view.m_zoom);
    const int pageWidth = DocToDevice(size.cx, s.view.m_zoom);
    EXPECT_NEAR(corner.x + pageWidth / 2, ViewScene::kWidth / 2, 1);
    EXPECT_EQ(s.view.m_zoomMode, 0);

    // Whatever the rectangle, the zoom stays within [0.001, 1.0].
    s.view.ZoomToRect(CRect(0, 0, 0, 0), FALSE);
    // An empty rectangle would ask for an endless zoom and gets the upper limit; the huge one
    // below gets the lower.
    EXPECT_DOUBLE_EQ(s.view.m_zoom, 1.0);
    s.view.ZoomToRect(CRect(0, 0, 2000000000, 2000000000), FALSE);
    EXPECT_DOUBLE_EQ(s.view.m_zoom, 0.001);
}

TEST(ViewZoom, FactorsOutsideTheRangeAreRefused)
{
    ViewScene s;
    const double fitted = s.view.m_zoom;
    // 0.09 and 51 lie just outside the range, whose ends 0.1 and 50 are accepted below. A refused
    // factor must leave both the zoom and the mode alone.
    for (double refused : {0.09, 51.0, 0.0, -1.0}) {
        EXPECT_FALSE(s.view.SetZoomFactor(refused)) << refused;
        EXPECT_DOUBLE_EQ(s.view.m_zoom, fitted);
        EXPECT_EQ(s.view.m_zoomMode, 0);
    }
    ASSERT_TRUE(s.view.SetZoomFactor(0.1));
    EXPECT_EQ(s.view.m_zoomMode, 2);
    ASSERT_TRUE(s.view.SetZoomFactor(50));
    EXPECT_GT(s.view.m_zoom, 0.5);
    EXPECT_EQ(s.view.m_canZoomIn, 0); // zoom in is disabled above 0.5
}

TEST(ViewZoom, ZoomToolClickOrShortDragMagnifiesByAHalfALongDragFits)
{
    // The second drag moves by (5, 3) and still counts as a click. The third spans 120 by 80
    // pixels, and its 80 come to fill the window's height, hence the ratio kHeight / 80. Each pass
    // needs a new scene, as the gesture ends the tool and changes the zoom.
    for (const int drag : {0, 5, 120}) {
        ViewScene s;
        const double before = s.view.m_zoom;
        s.view.OnZoomIn();
        EXPECT_EQ(s.app.m_mode, EditMode::Zoom);
        EXPECT_EQ(s.view.GetMouseState(), MS_ZOOM_IDLE);
        const QPoint at(300, 200);
        if (drag == 0)
            Click(s.Window(), at);
        else
            Drag(s.Window(), at, at + QPoint(drag, drag * 2 / 3));
        if (drag <= 5)
            EXPECT_NEAR(s.view.m_zoom / before, 1.5, 0.01) << drag;
        else
            EXPECT_NEAR(s.view.m_zoom / before, ViewScene::kHeight / 80.0, 0.05) << drag;
        EXPECT_EQ(s.app.m_mode, EditMode::Selection) << drag;
        EXPECT_EQ(s.view.GetMouseState(), CTavixView::kMouseIdle) << drag;
        // The rubber band went with the gesture.
        EXPECT_TRUE(s.Overlay().IsMaskZero()) << drag;
    }
}

TEST(ViewZoom, ZoomOutStopsOnceThePageFitsHalfTheWindow)
{
    ViewScene s;
    ASSERT_TRUE(s.view.SetZoomFactor(1.0));
    int steps = 0;
    // The step limit ends the loop if zooming out is never disabled; the assertion after it then
    // fails instead of the test hanging.
    while (s.view.m_canZoomOut && steps < 20) {
        s.view.OnZoomOut();
        ++steps;
    }
    ASSERT_LT(steps, 20);
    const CSize page = s.Page()->GetPageSize();
    EXPECT_LE(DocToDevice(page.cx, s.view.m_zoom), ViewScene::kWidth / 2);
    EXPECT_LE(DocToDevice(page.cy, s.view.m_zoom), ViewScene::kHeight / 2);
    const double zoom = s.view.m_zoom;
    s.view.OnZoomOut(); // disabled: nothing changes
    EXPECT_DOUBLE_EQ(s.view.m_zoom, zoom);
}

TEST(ViewScroll, LineStepsStopExactlyAtTheCanvasEdges)
{
    ViewScene s;
    ASSERT_TRUE(s.view.SetZoomFactor(2.0));
    // The bar has 10000 positions and m_scrollStepX is the document length of one, so the product
    // is the farthest origin.
    const int max = int(s.view.m_scrollStepX * 10000);
    // 20.0: the units' rounding, not the drawing tools' integer overload.
    const int line = DeviceToDoc(DivideRound(ViewScene::kWidth, 20.0), s.view.m_zoom);
    // From line / 2 a full step left would end at -line / 2, and from max - line / 3 a step right
    // would pass max by two thirds of a line; both must end on the edge.
    const struct {
        int start;
        UINT code;
        int expected;
    } cases[] = {
        {0, SB_LINELEFT, 0},                       // at the left edge nothing moves
        {line / 2, SB_LINELEFT, 0},                // the last step only goes to the edge
        {5 * line, SB_LINELEFT, 4 * line},
        {max - line / 3, SB_LINERIGHT, max},
        {max, SB_LINERIGHT, max},
    };
    for (const auto& c : cases) {
        // Set without moving the bar, so the step has to start from the origin itself.
        s.view.m_scrollOrigin.x = c.start;
        s.view.SendMessage(WM_HSCROLL, MAKEWPARAM(WORD(c.code), 0), LPARAM(s.horzBar));
        EXPECT_EQ(s.view.m_scrollOrigin.x, c.expected) << c.start << " code " << c.code;
    }
    // A message that does not come from a bar control changes nothing.
    s.view.m_scrollOrigin.x = 5 * line;
    s.view.SendMessage(WM_HSCROLL, MAKEWPARAM(WORD(SB_LINELEFT), 0), 0);
    EXPECT_EQ(s.view.m_scrollOrigin.x, 5 * line);
}

TEST(ViewScroll, AWheelNotchScrollsThreeLinesAndControlZooms)
{
    ViewScene s;
    ASSERT_TRUE(s.view.SetZoomFactor(1.0));
    // The distances below hold only for three lines a notch.
    ASSERT_EQ(GetWheelScrollLines(), 3);
    // Far enough from the top that neither notch is clamped. Three line steps of 423333 units make
    // the 1269999 expected, and the notch back must undo them exactly.
    s.view.m_scrollOrigin.y = 3000000;
    Wheel(s.Window(), -120);
    EXPECT_EQ(s.view.m_scrollOrigin.y, 3000000 + 1269999);
    Wheel(s.Window(), 120);
    EXPECT_EQ(s.view.m_scrollOrigin.y, 3000000);
    s.view.m_scrollOrigin.y = 1000;
    Wheel(s.Window(), 120); // clamped at the top
    EXPECT_EQ(s.view.m_scrollOrigin.y, 0);

    const double zoom = s.view.m_zoom;
    s.view.m_canZoomIn = 1;
    Wheel(s.Window(), 120, Qt::ControlModifier);
    EXPECT_NEAR(s.view.m_zoom / zoom, 1.5, 0.01);
}

TEST(ViewPages, APageSwitchRestoresZoomAndScrollAndFitsANewPage)
{
    ViewScene s(2);
    const double fitted = s.view.m_zoom;
    ASSERT_TRUE(s.view.SetZoomFactor(2.0));
    s.view.m_scrollOrigin = CPoint(4000000, 5000000);
    // The bars follow the origin on the next scroll.
    s.view.SendMessage(WM_HSCROLL, MAKEWPARAM(WORD(SB_LINERIGHT), 0), LPARAM(s.horzBar));
    s.view.SendMessage(WM_VSCROLL, MAKEWPARAM(WORD(SB_LINEDOWN), 0), LPARAM(s.vertBar));
    // Read after the two messages, since each of them moves the origin by a line.
    const CPoint origin = s.view.m_scrollOrigin;
    const double zoom = s.view.m_zoom;

    s.view.GoToPage(2);
    // GoToPage counts from 1, GetPage from 0.
    EXPECT_EQ(s.view.GetCurrentPage(), s.doc.GetPage(1));
    EXPECT_DOUBLE_EQ(s.view.m_zoom, fitted); // never shown: fitted
    EXPECT_EQ(s.view.m_zoomMode, 0);

    s.view.GoToPage(1);
    EXPECT_DOUBLE_EQ(s.view.m_zoom, zoom);
    EXPECT_EQ(s.view.m_zoomMode, 2);
    // Restored through the bar positions: within one position's step.
    EXPECT_NEAR(s.view.m_scrollOrigin.x, origin.x, s.view.m_scrollStepX);
    EXPECT_NEAR(s.view.m_scrollOrigin.y, origin.y, s.view.m_scrollStepY);
}

TEST(ViewPages, ACanvasThatFitsTheWindowLeavesNothingToScroll)
{
    ViewScene s;
    // The huge rectangle brings the zoom down to its lower limit, where the canvas is no wider
    // than the window.
    s.view.ZoomToRect(CRect(0, 0, 2000000000, 2000000000), FALSE);
    EXPECT_LE(s.view.m_scrollStepX, 0);
    EXPECT_EQ(s.horzBar->minimum(), s.horzBar->maximum());
    const CPoint origin = s.view.m_scrollOrigin;
    s.view.SendMessage(WM_HSCROLL, MAKEWPARAM(WORD(SB_LINERIGHT), 0), LPARAM(s.horzBar));
    Wheel(s.Window(), -120);
    EXPECT_EQ(s.view.m_scrollOrigin.x, origin.x);
}
