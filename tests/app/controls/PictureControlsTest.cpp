/*
 * Checks how the picture controls place a bitmap, slide a selection over it and drag a marker on
 * it. The bitmaps are plain blue and the background is grey, so a single pixel tells whether it
 * shows picture, background or something drawn on top. The bitmap is first fitted into the
 * control, and the selection and marker are then measured against the resulting rectangle, not
 * against the control. A drag changes the state as the mouse moves, while the parent is told once,
 * on release.
 */
#include "widgets/CBitmapCtrl.h"
#include "widgets/CBitmapCtrlWithRect.h"
#include "widgets/CBitmapFullCtrl.h"
#include "platform/win/CDialogTemplate.h"
#include "tests/app/controls/ControlTestUtil.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using pavo_test::Picture;
using pavo_test::RecordingDialog;

constexpr UINT kPictureTemplate = 9701;
constexpr int kPlain = 1301, kFull = 1302, kWide = 1303, kSquare = 1304, kNone = 1305;

const bool pictureDialogRegistered = CDialogTemplate::Register(kPictureTemplate, [](CDialogTemplate& t) {
    auto* grid = new QGridLayout;
    const struct {
        int id, w, h, row, col;
    } places[] = {{kPlain, 200, 200, 0, 0}, {kFull, 200, 200, 0, 1}, {kWide, 200, 100, 1, 0},
                  {kSquare, 200, 200, 1, 1}, {kNone, 0, 0, 2, 0}};
    for (const auto& p : places) {
        // SS_NOTIFY is the style that lets a Win32 static take mouse input, which the drag tests
        // need.
        QLabel* s = t.Static(p.id, "", SS_NOTIFY);
        s->setFixedSize(p.w, p.h);
        grid->addWidget(s, p.row, p.col);
    }
    t.SetLayout(grid);
});

const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kGrey = qRgb(128, 128, 128); // the stock grey brush

using pavo_test::BluePicture;

CRect PictureRect(const CBitmapCtrl& c)
{
    CRect r;
    c.GetPictureRect(&r);
    return r;
}

CRect Selection(CBitmapCtrlWithRect& c)
{
    CRect r;
    c.GetSelectionRect(&r);
    return r;
}

class PictureControls : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pictureDialogRegistered);
        dlg.Open();
        ASSERT_TRUE(plain.SubclassDlgItem(kPlain, &dlg));
        ASSERT_TRUE(full.SubclassDlgItem(kFull, &dlg));
        ASSERT_TRUE(wide.SubclassDlgItem(kWide, &dlg));
        ASSERT_TRUE(square.SubclassDlgItem(kSquare, &dlg));
        ASSERT_TRUE(none.SubclassDlgItem(kNone, &dlg));
        dlg.m_hWnd->adjustSize();
    }

    RecordingDialog dlg{kPictureTemplate};
    CBitmapCtrl plain, none;
    CBitmapFullCtrl full;
    CBitmapCtrlWithRect wide, square;
};

TEST_F(PictureControls, LargePicturesFitAndSmallOnesAreCentred)
{
    {
        BluePicture large(400, 200);
        plain.SetBitmap(&large.bitmap);
    } // the control keeps its own copy
    // 400 x 200 is halved to 200 x 100 and centred, so the picture covers rows 50 to 149; the
    // right and bottom of the rectangle are exclusive.
    EXPECT_EQ(PictureRect(plain), CRect(0, 50, 200, 150));
    QImage image = Picture(plain, "picture-fit");
    EXPECT_EQ(image.pixel(100, 49), kGrey);
    EXPECT_EQ(image.pixel(100, 50), kBlue);
    EXPECT_EQ(image.pixel(0, 149), kBlue);
    EXPECT_EQ(image.pixel(199, 150), kGrey);

    BluePicture tall(100, 400);
    plain.SetBitmap(&tall.bitmap);
    EXPECT_EQ(PictureRect(plain), CRect(75, 0, 125, 200)); // fitted by height

    BluePicture small(100, 50);
    plain.SetBitmap(&small.bitmap);
    // A small picture is not enlarged: (200 - 100) / 2 = 50 and (200 - 50) / 2 = 75 give its
    // corner.
    EXPECT_EQ(PictureRect(plain), CRect(50, 75, 150, 125));
    image = Picture(plain, "picture-small");
    EXPECT_EQ(image.pixel(50, 75), kBlue);
    EXPECT_EQ(image.pixel(49, 75), kGrey);
    EXPECT_EQ(image.pixel(149, 124), kBlue);
    EXPECT_EQ(image.pixel(150, 124), kGrey);

    plain.m_bStretch = TRUE;
    plain.Invalidate();
    EXPECT_EQ(Picture(plain, "picture-stretch").pixel(0, 0), kBlue);
}

TEST_F(PictureControls, WithoutPictureOnlyTheBackground)
{
    BluePicture large(400, 200);
    // Setting a picture first shows that the null bitmap takes it away again.
    plain.SetBitmap(&large.bitmap);
    plain.SetBitmap(nullptr);
    const QImage image = Picture(plain, "picture-none");
    for (QPoint p : {QPoint(0, 0), QPoint(100, 100), QPoint(199, 199)})
        EXPECT_EQ(image.pixel(p), kGrey);
    none.SetBitmap(&large.bitmap); // a control of no size: nothing to fit into
    EXPECT_TRUE(PictureRect(none).IsRectEmpty());
    Picture(none, "picture-zero");
    CRect sel;
    wide.GetSelectionRect(&sel); // no picture: no selection
    EXPECT_TRUE(sel.IsRectEmpty());
}

TEST_F(PictureControls, SelectionSlidesAlongThePicture)
{
    BluePicture large(400, 200);
    wide.SetBitmap(&large.bitmap);
    square.SetBitmap(&large.bitmap);
    struct Case {
        CBitmapCtrlWithRect* control;
        int rw, rh;
        double position;
        CRect selection;
        double corrected;
    };
    // The selection is the largest rectangle of the given ratio inside the shown picture, 200 x
    // 100 in both controls, and it slides along the side with room to spare. The position is its
    // offset divided by that side of the picture, so 0.25 gives 0.25 x 200 = 50. With 4:1 at 0.9
    // it would run from 90 to 140, so it is pushed back to 50 and GetPosition answers 0.5.
    const Case cases[] = {
        {&wide, 1, 1, 0.5, CRect(100, 0, 200, 100), 0.5},
        {&wide, 1, 2, 0.0, CRect(0, 0, 50, 100), 0.0},
        {&wide, 4, 1, 0.5, CRect(0, 50, 200, 100), 0.5},
        {&wide, 4, 1, 0.9, CRect(0, 50, 200, 100), 0.5}, // would end below the control
        {&square, 1, 1, 0.25, CRect(50, 50, 150, 150), 0.25},
        {&square, 1, 1, 0.9, CRect(100, 50, 200, 150), 0.5}, // would end right of it
    };
    for (const Case& c : cases) {
        c.control->SetRatio(c.rw, c.rh);
        c.control->SetPosition(c.position);
        EXPECT_EQ(Selection(*c.control), c.selection) << c.rw << ":" << c.rh << " at " << c.position;
        EXPECT_DOUBLE_EQ(c.control->GetPosition(), c.corrected);
    }
}

TEST_F(PictureControls, DraggingTheSelectionReportsItsPosition)
{
    BluePicture large(400, 200);
    wide.SetBitmap(&large.bitmap);
    wide.SetRatio(1, 1);
    wide.SetPosition(0);
    wide.m_bShowSelection = TRUE;
    wide.m_nDivisions = 2;
    QImage image = Picture(wide, "selection");
    EXPECT_NE(image.pixel(1, 50), kBlue); // the frame, one pixel in
    // The exact dot pattern does not matter: more than 5 of the 30 rows have to differ from the
    // picture.
    int dots = 0; // the dotted dividing line in the middle of the selection
    for (int y = 10; y < 40; ++y)
        dots += image.pixel(50, y) != kBlue;
    EXPECT_GT(dots, 5);
    EXPECT_EQ(image.pixel(150, 50), kBlue);

    QWidget* w = wide.m_hWnd;
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(50, 50));
    QTest::mouseMove(w, QPoint(80, 50));
    EXPECT_DOUBLE_EQ(wide.GetPosition(), 0.15);
    // The left edge would be at 140 and the right one at 240, past 200. The move is ignored as a
    // whole, whereas SetPosition goes to the nearest place that fits.
    QTest::mouseMove(w, QPoint(190, 50)); // would leave the picture: stays
    EXPECT_DOUBLE_EQ(wide.GetPosition(), 0.15);
    image = Picture(wide, "selection-dragged");
    EXPECT_NE(image.pixel(31, 50), kBlue);
    EXPECT_EQ(image.pixel(1, 50), kBlue); // the old frame is gone
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(190, 50));
    ASSERT_EQ(dlg.Count(WM_CONTROLCHANGED), 1);
    EXPECT_EQ(dlg.sent[0].wParam, 0u);
    // lParam is followed after the release has returned, so the double it points to has to outlive
    // the message.
    EXPECT_DOUBLE_EQ(*reinterpret_cast<double*>(dlg.sent[0].lParam), 0.15);
}

TEST_F(PictureControls, MarkerDragStopsAtThePictureEdgeAndReportsTheLastPlace)
{
    BluePicture large(400, 200);
    full.SetBitmap(&large.bitmap); // shown at (0, 50, 200, 150)
    // Marker coordinates are percentages of the shown picture: 50% of 200 gives x = 100, and 50 +
    // 50% of 100 gives y = 100.
    full.SetMarker(50, 50, 1);     // a cross at (100, 100)
    QImage image = Picture(full, "marker");
    EXPECT_NE(image.pixel(104, 100), kBlue);
    EXPECT_EQ(image.pixel(110, 100), kBlue);

    QWidget* w = full.m_hWnd;
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(101, 99));
    QTest::mouseMove(w, QPoint(150, 75));
    QTest::mouseMove(w, QPoint(150, 180)); // below the picture: the marker stays
    QTest::mouseMove(w, QPoint(10, 190));
    image = Picture(full, "marker-dragged");
    EXPECT_EQ(image.pixel(104, 100), kBlue); // erased from the old place
    EXPECT_NE(image.pixel(154, 75), kBlue);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(10, 190));
    ASSERT_EQ(dlg.Count(WM_CONTROLCHANGED), 1);
    // y goes in the high byte and x in the low one: (75 - 50) / 100 is 25% and 150 / 200 is 75%.
    // The later moves outside the picture leave no trace.
    EXPECT_EQ(dlg.sent[0].wParam, WPARAM((25 << 8) | 75));
    EXPECT_EQ(dlg.sent[0].lParam, 1);

    // Edge ticks: the bottom one moves x, the right one y.
    full.SetMarker(50, 50, 2);
    full.Invalidate();
    Picture(full, "marker-ticks");
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(100, 148));
    // Just x follows, 50 / 200 = 25%; y stays at 50 although the mouse moved up.
    QTest::mouseMove(w, QPoint(50, 120));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(50, 120));
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(198, 100));
    // Now just y follows, (60 - 50) / 100 = 10%, and x keeps the 25 from the drag before.
    QTest::mouseMove(w, QPoint(120, 60));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(120, 60));
    // The list is not cleared in this test, so the count includes the first drag.
    ASSERT_EQ(dlg.Count(WM_CONTROLCHANGED), 3);
    EXPECT_EQ(dlg.sent[1].wParam, WPARAM((50 << 8) | 25));
    EXPECT_EQ(dlg.sent[2].wParam, WPARAM((10 << 8) | 25));
    // A press away from the marker starts nothing.
    QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(20, 60));
    EXPECT_EQ(dlg.Count(WM_CONTROLCHANGED), 3);
}

} // namespace
