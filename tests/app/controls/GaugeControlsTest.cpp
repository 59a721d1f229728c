/*
 * Drives the dial, direction, light position, reference point and fold controls with simulated
 * mouse and key input, then checks the messages their parent receives, their public fields and the
 * pixels they paint. Templates registered during static initialisation give the controls fixed
 * pixel sizes, which the coordinates in the tests rely on. The Gauges fixture opens a recording
 * dialog and attaches control objects to its items; tests read dlg.sent and clear it between
 * steps. Painting computes the dial geometry, so a picture is taken before a dial gets mouse
 * input. The light position test builds its own sheet and page instead.
 */
#include "widgets/CCircGauge2.h"
#include "widgets/CFermeture.h"
#include "widgets/COrientation.h"
#include "view/dialogs/CPositionLux.h"
#include "widgets/CReferencePoint.h"
#include "view/dialogs/CDIBSheet.h"
#include "platform/gdi/SysColors.h"
#include "platform/win/CDialogTemplate.h"
#include "platform/win/CWndWidget.h"
#include "tests/app/controls/ControlTestUtil.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using pavo_test::RecordingDialog;
using pavo_test::SentMessage;

constexpr UINT kGaugeTemplate = 9601, kSheet = 9602, kPage = 9603;
constexpr int kGauge = 1201, kHalfGauge = 1202, kOrientation = 1203, kLux = 1204, kRefPt = 1205,
              kToggle = 1206, kTinyGauge = 1207, kTinyLux = 1208;

// Adds one control of window class cls to the grid. The fixed size keeps the layout from
// stretching it, so a pixel coordinate in a test means the same spot whatever size the dialog
// takes.
CWndWidget* Place(CDialogTemplate& t, QGridLayout* grid, int id, const char* cls, int w, int h, int row, int col)
{
    CWndWidget* c = t.Custom(id, cls, "", WS_TABSTOP);
    c->setFixedSize(w, h);
    grid->addWidget(c, row, col);
    return c;
}

// Runs during static initialisation, so the templates exist before a test opens a dialog. The &&
// chain stops at the first Register that returns false, and SetUp asserts the combined result.
const bool gaugeDialogRegistered = CDialogTemplate::Register(kGaugeTemplate, [](CDialogTemplate& t) {
    auto* grid = new QGridLayout;
    Place(t, grid, kGauge, "WndRefPt", 101, 101, 0, 0);
    // 52 rows hold the upper half of a dial centred on row 50 plus row 51, the one below the
    // centre line that the half dial test needs.
    Place(t, grid, kHalfGauge, "WndRefPt", 101, 52, 0, 1);
    Place(t, grid, kOrientation, "WndRefPt", 80, 80, 0, 2);
    Place(t, grid, kLux, "WndRefPt", 100, 100, 1, 0);
    Place(t, grid, kRefPt, "WndRefPt", 60, 60, 1, 1);
    Place(t, grid, kToggle, "WndHidePanel", 8, 16, 1, 2);
    Place(t, grid, kTinyGauge, "WndRefPt", 1, 1, 2, 0);
    t.SetLayout(grid);
}) && CDialogTemplate::Register(kSheet, [](CDialogTemplate& t) {
    t.SetLayout(new QVBoxLayout);
}) && CDialogTemplate::Register(kPage, [](CDialogTemplate& t) {
    auto* grid = new QGridLayout;
    Place(t, grid, kLux, "WndRefPt", 100, 100, 0, 0);
    Place(t, grid, kTinyLux, "WndRefPt", 0, 0, 0, 1);
    t.SetLayout(grid);
});

using pavo_test::Picture;
QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b); }
// A COLORREF keeps red in its lowest byte, where a QRgb keeps blue, so the colour is rebuilt
// channel by channel.
QRgb Face()
{
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
int Grey(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)); }

class Gauges : public ::testing::Test {
protected:
    // A failed ASSERT_TRUE here makes gtest skip the test body, so no test runs with an unattached
    // control.
    void SetUp() override
    {
        ASSERT_TRUE(gaugeDialogRegistered);
        dlg.Open();
        ASSERT_TRUE(gauge.SubclassDlgItem(kGauge, &dlg));
        ASSERT_TRUE(half.SubclassDlgItem(kHalfGauge, &dlg));
        ASSERT_TRUE(orientation.SubclassDlgItem(kOrientation, &dlg));
        ASSERT_TRUE(refPt.SubclassDlgItem(kRefPt, &dlg));
        ASSERT_TRUE(toggle.SubclassDlgItem(kToggle, &dlg));
        ASSERT_TRUE(tiny.SubclassDlgItem(kTinyGauge, &dlg));
        half.m_bHalfCircle = TRUE;
    }
    void click(CWnd& w, int x, int y) { QTest::mouseClick(w.m_hWnd, Qt::LeftButton, {}, QPoint(x, y)); }
    // Returns the reported angles in sending order, so comparing with a list checks both their
    // number and their order.
    std::vector<double> values() const
    {
        std::vector<double> v;
        for (const SentMessage& s : dlg.sent)
            if (s.message == WM_VALUECHANGED)
                v.push_back(s.value);
        return v;
    }

    // Keep dlg first: members are destroyed in reverse order, so the control objects go before the
    // dialog whose items they are attached to.
    RecordingDialog dlg{kGaugeTemplate};
    CCircGauge2 gauge, half, tiny;
    COrientation orientation;
    CReferencePoint refPt;
    CFermeture toggle;
};

// Angles grow counterclockwise from the right although y grows downward: (80, 50) is 0, (50, 20)
// is 90 and (20, 50) is 180.
TEST_F(Gauges, APressOnTheDialSendsOneValueThenEveryMoveButTheFirst)
{
    Picture(gauge, "gauge-first"); // the first paint computes the dial: centre (50, 50), radius 49
    QWidget* w = gauge.m_hWnd;
    // About 69 pixels from the centre, beyond the radius of 49, so the press starts no drag and
    // the following move stays silent too.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(99, 99)); // outside the dial
    QTest::mouseMove(w, QPoint(90, 50));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(90, 50));
    EXPECT_TRUE(dlg.sent.empty());

    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(80, 50));
    EXPECT_EQ(values(), std::vector<double>{0.0});
    EXPECT_EQ(dlg.sent[0].wParam, WPARAM(kGauge));
    EXPECT_EQ(CWnd::GetCapture(), &gauge);
    QTest::mouseMove(w, QPoint(50, 20)); // the first move only starts the drag
    QTest::mouseMove(w, QPoint(50, 20));
    QTest::mouseMove(w, QPoint(20, 50));
    QTest::mouseMove(w, QPoint(50, 90)); // outside the dial still counts
    QTest::mouseMove(w, QPoint(50, 50)); // the centre does not
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(values(), (std::vector<double>{0.0, 90.0, 180.0, 270.0}));
    EXPECT_EQ(CWnd::GetCapture(), nullptr);

    dlg.sent.clear();
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(50, 50)); // on the centre: drag, no value
    // The first move is swallowed again. The second is 10 right and 10 up from the centre, hence
    // 45 degrees.
    QTest::mouseMove(w, QPoint(60, 40));
    QTest::mouseMove(w, QPoint(60, 40));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(60, 40));
    ASSERT_EQ(values().size(), 1u);
    EXPECT_NEAR(values()[0], 45.0, 1e-9);
}

// Half mode reports the full dial's angle less 90: the top is 90 - 90 = 0, the right 0 - 90 = -90
// and the left 180 - 90 = 90.
TEST_F(Gauges, HalfDialMeasuresFromTheTop)
{
    Picture(half, "half-first"); // centre (50, 50), radius 49
    struct Case {
        int x, y;
        double degrees;
    };
    for (const Case& c : {Case{50, 20, 0.0}, Case{80, 50, -90.0}, Case{20, 50, 90.0}}) {
        dlg.sent.clear();
        QTest::mousePress(half.m_hWnd, Qt::LeftButton, {}, QPoint(c.x, c.y));
        // This move uses up the silent start of the drag. Without it the next move would be
        // swallowed for that reason and would prove nothing about points below the centre line.
        QTest::mouseMove(half.m_hWnd, QPoint(c.x, c.y));
        QTest::mouseMove(half.m_hWnd, QPoint(c.x, 51)); // below the centre line: ignored
        QTest::mouseRelease(half.m_hWnd, Qt::LeftButton, {}, QPoint(c.x, c.y));
        EXPECT_EQ(values(), std::vector<double>{c.degrees}) << c.x << "," << c.y;
    }
}

TEST_F(Gauges, GaugePicture)
{
    gauge.SetAngle(0);
    QImage full = Picture(gauge, "gauge");
    EXPECT_EQ(full.pixel(50, 30), Rgb(255, 255, 255)); // the face
    EXPECT_EQ(full.pixel(70, 50), Rgb(255, 0, 0));     // the needle, pointing right
    EXPECT_EQ(full.pixel(50, 8), Rgb(0, 0, 0));        // the long tick at the top
    EXPECT_EQ(full.pixel(5, 5), Face());               // outside the dial
    // A dot at 15 degrees and 0.85 R: (89, 38, 91, 40).
    bool dot = false;
    // 0.85 x 49 is 41.65, which puts the dot near x = 50 + 40.2 and y = 50 - 10.8. One black pixel
    // in the 2 x 2 block is enough, so the check does not depend on how so small a dot is drawn.
    for (int x = 89; x <= 90; ++x)
        for (int y = 38; y <= 39; ++y)
            dot = dot || full.pixel(x, y) == Rgb(0, 0, 0);
    EXPECT_TRUE(dot);

    half.SetAngle(0); // pointing up in half mode
    QImage upper = Picture(half, "gauge-half");
    EXPECT_EQ(upper.pixel(50, 25), Rgb(255, 0, 0));
    EXPECT_EQ(upper.pixel(80, 40), Rgb(255, 255, 255));

    const QImage none = Picture(tiny, "gauge-tiny"); // no room for a dial: the background only
    EXPECT_EQ(none.pixel(0, 0), Face());
    QTest::mouseClick(tiny.m_hWnd, Qt::LeftButton, {}, QPoint(0, 0));
    // This also covers both SetAngle calls above: an angle set from code is not reported to the
    // parent.
    EXPECT_TRUE(dlg.sent.empty());
}

// dy grows downward, so an upward offset is negative. (30, -10) is about 18 degrees and goes to 0,
// (10, -30) is about 72 and goes to 90. The centre has no angle of its own and gives 270.
TEST(COrientation, ClickPicksTheDirectionOfItsSector)
{
    struct Case {
        int dx, dy, direction;
    };
    const Case cases[] = {
        {30, 0, 0},    {-30, 0, 180}, {0, -30, 90},   {0, 30, 270},  {0, 0, 270},  {20, -20, 45},
        {-20, -20, 135}, {-20, 20, 225}, {20, 20, 315}, {30, -10, 0},  {10, -30, 90}, {-30, 10, 180},
    };
    for (const Case& c : cases)
        EXPECT_EQ(COrientation::DirectionOf(c.dx, c.dy), c.direction) << c.dx << "," << c.dy;
}

TEST_F(Gauges, DirectionClicksTellTheParentOnlyOfAChange)
{
    // The start value and the order of the cases matter: the direction runs 90, 0, 180, 90, 270,
    // so each click is a change. Two equal neighbours would send nothing and fail the size check.
    orientation.m_nDirection = 90;
    struct Case {
        int x, y;
        int direction;
    };
    const Case cases[] = {{70, 40, 0}, {10, 40, 180}, {40, 10, 90}, {40, 70, 270}};
    for (const Case& c : cases) {
        dlg.sent.clear();
        click(orientation, c.x, c.y);
        ASSERT_EQ(dlg.sent.size(), 1u);
        EXPECT_EQ(dlg.sent[0].message, WM_CONTROLCHANGED);
        EXPECT_EQ(dlg.sent[0].wParam, WPARAM(c.direction));
        EXPECT_EQ(dlg.sent[0].lParam, 2);
        EXPECT_EQ(orientation.m_nDirection, c.direction);
    }
    dlg.sent.clear();
    click(orientation, 41, 75); // the stored sector again
    EXPECT_TRUE(dlg.sent.empty());
}

TEST_F(Gauges, OrientationPicture)
{
    orientation.m_nDirection = 0;
    QImage right = Picture(orientation, "orientation-0");
    EXPECT_EQ(right.pixel(67, 38), Rgb(255, 0, 0)); // arrowhead between 20 and 30 right of the centre
    EXPECT_EQ(right.pixel(40, 10), Rgb(0, 0, 0));   // the upper tick
    EXPECT_EQ(right.pixel(50, 30), Rgb(255, 255, 255));
    orientation.m_nDirection = 45; // up-right: the up arrow turned clockwise
    orientation.Invalidate();
    QImage diagonal = Picture(orientation, "orientation-45");
    // 18 right and 18 up is about 25.5 from the centre, within the arrowhead's span of 20 to 30.
    EXPECT_EQ(diagonal.pixel(40 + 18, 40 - 18), Rgb(255, 0, 0));
    EXPECT_EQ(diagonal.pixel(67, 38), Rgb(255, 255, 255));
}

// Replaces the sheet's preview with a counter, so each click can be matched with exactly one
// request.
class CountingSheet : public CDIBSheet {
public:
    int previews = 0;
    void UpdatePreview() override { ++previews; }
};

TEST(CPositionLux, ClicksGiveDistanceAndAngleAndAskForAPreview)
{
    CountingSheet sheet;
    ASSERT_TRUE(sheet.Create(kSheet));
    CDialog page(kPage, &sheet);
    ASSERT_TRUE(page.Create(kPage, &sheet));
    page.m_hWnd->show();
    CPositionLux lux, tinyLux;
    ASSERT_TRUE(lux.SubclassDlgItem(kLux, &page));
    ASSERT_TRUE(tinyLux.SubclassDlgItem(kTinyLux, &page));
    struct Case {
        int x, y, distance, angle;
    };
    // The disc has centre (50, 50) and radius 50. The distance is a rounded percentage of the
    // radius and may pass 100: (100, 0) is 70.7 away, which gives 141. Angles run clockwise from
    // the right, with 90 straight down and 270 straight up, but points up and to the right give
    // small negative angles such as -3. The centre gives distance 0 and angle 270.
    const Case cases[] = {
        {90, 50, 80, 0},    {50, 90, 80, 90},  {10, 50, 80, 180}, {50, 10, 80, 270}, {100, 50, 100, 0},
        {100, 0, 141, -44}, {100, 100, 141, 45}, {1, 99, 139, 136}, {90, 49, 80, 0},   {90, 47, 80, -3},  {50, 50, 0, 270},
    };
    int clicks = 0;
    for (const Case& c : cases) {
        QTest::mouseClick(lux.m_hWnd, Qt::LeftButton, {}, QPoint(c.x, c.y));
        ++clicks;
        EXPECT_EQ(lux.m_nDistance, c.distance) << c.x << "," << c.y;
        EXPECT_EQ(lux.m_nAngle, c.angle) << c.x << "," << c.y;
        EXPECT_EQ(sheet.previews, clicks);
    }
    // The light is brightest at the spot, darker away from it, and only on the disc.
    QTest::mouseClick(lux.m_hWnd, Qt::LeftButton, {}, QPoint(80, 50));
    const QImage image = Picture(lux, "positionlux");
    // The three samples lie 0, 30 and 60 pixels from the spot; (2, 2) is about 68 from the centre
    // and so off the disc.
    EXPECT_GE(Grey(image, 80, 50), 240);
    EXPECT_LT(Grey(image, 50, 50), Grey(image, 80, 50));
    EXPECT_LT(Grey(image, 20, 50), Grey(image, 50, 50));
    EXPECT_EQ(image.pixel(2, 2), Face());
    // No disc: nothing computed, nothing painted but the background.
    QTest::mouseClick(tinyLux.m_hWnd, Qt::LeftButton, {}, QPoint(0, 0));
    EXPECT_EQ(tinyLux.m_nDistance, 0);
    Picture(tinyLux, "positionlux-empty");
}

// Points are numbered row by row in a 3 x 3 grid: 0 is top left, 2 top right, 4 the centre. Unlike
// the direction control, this one also reports a click on the point already selected.
TEST_F(Gauges, ReferencePointClicksAndArrows)
{
    refPt.m_nSelected = 4;
    click(refPt, 29, 29); // the selected point again
    EXPECT_EQ(dlg.Count(WM_CONTROLCHANGED), 1);
    click(refPt, 53, 9); // 3 pixels right of the top-right point still takes it
    EXPECT_EQ(refPt.m_nSelected, 2);
    EXPECT_EQ(dlg.Count(WM_CONTROLCHANGED), 2);
    click(refPt, 39, 39); // between points
    EXPECT_EQ(dlg.Count(WM_CONTROLCHANGED), 2);
    EXPECT_EQ(CWnd::GetFocus(), &refPt);
    QTest::keyClick(refPt.m_hWnd, Qt::Key_Right); // against the edge
    EXPECT_EQ(dlg.Count(WM_CONTROLCHANGED), 2);
    // Down goes from 2 to 5 and Left from 5 to 4, which adds two messages.
    QTest::keyClick(refPt.m_hWnd, Qt::Key_Down);
    QTest::keyClick(refPt.m_hWnd, Qt::Key_Left);
    EXPECT_EQ(refPt.m_nSelected, 4);
    EXPECT_EQ(dlg.Count(WM_CONTROLCHANGED), 4);
    for (const SentMessage& s : dlg.sent) {
        EXPECT_EQ(s.wParam, 0u);
        EXPECT_EQ(s.lParam, 0);
    }
}

TEST_F(Gauges, ReferencePointPicture)
{
    refPt.m_nSelected = 0;
    QImage image = Picture(refPt, "referencepoint");
    EXPECT_EQ(image.pixel(9, 9), Rgb(255, 0, 0));       // the selected point, 7 x 7
    EXPECT_EQ(image.pixel(12, 12), Rgb(255, 0, 0));
    EXPECT_EQ(image.pixel(29, 29), Rgb(255, 255, 255)); // an unselected point: white inside
    EXPECT_EQ(image.pixel(27, 29), Rgb(0, 0, 0));       // and a black outline
    EXPECT_EQ(image.pixel(20, 20), Rgb(255, 255, 255));
    refPt.EnableWindow(FALSE);
    image = Picture(refPt, "referencepoint-disabled");
    const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
    EXPECT_EQ(image.pixel(9, 9), Rgb(GetRValue(grey), GetGValue(grey), GetBValue(grey)));
    click(refPt, 50, 50); // disabled: no selection
    EXPECT_EQ(refPt.m_nSelected, 0);
}

TEST_F(Gauges, HidePanelToggle)
{
    QImage open = Picture(toggle, "fermeture-open"); // pointing left: (7, 0), (7, 16), (1, 8)
    EXPECT_EQ(open.pixel(6, 8), Rgb(0, 0, 0));
    // In row 2 this triangle begins near x = 5.5, so (2, 2) shows the background. Folded, it ends
    // near x = 2.5 in that row, which leaves (6, 2) bare.
    EXPECT_EQ(open.pixel(2, 2), Face());
    // Two clicks send two messages and leave the control open, so Toggle below starts from the
    // open state.
    click(toggle, 4, 8);
    click(toggle, 4, 8);
    EXPECT_EQ(dlg.Count(WM_HIDEPANELTOGGLED), 2);
    EXPECT_TRUE(toggle.m_bOpen);
    toggle.Toggle();
    EXPECT_FALSE(toggle.m_bOpen);
    toggle.Invalidate();
    QImage folded = Picture(toggle, "fermeture-folded"); // pointing right: (1, 0), (1, 16), (7, 8)
    EXPECT_EQ(folded.pixel(2, 8), Rgb(0, 0, 0));
    EXPECT_EQ(folded.pixel(6, 2), Face());
}

} // namespace
