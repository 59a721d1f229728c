// The picture dialogs as the picture's context menu opens them: the
// transparency previews on the page and folds into one step, the colour
// adjustments with their zoomable preview, the colourisation and the
// frame; and the geometry they share.
#include "pictures/CCadre.h"
#include "pictures/CForeBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/view/ViewCommands.h"
#include "undo/CPictureTasks.h"
#include "undo/CTaskStack.h"
#include "view/dialogs/CDlgCadreBmp.h"
#include "view/dialogs/CDlgColoriseDIB.h"
#include "view/dialogs/CDlgPropPageImage.h"
#include "view/dialogs/CDlgTransparence.h"
#include "view/dialogs/PictureDialogGeometry.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QFile>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QSlider>
#include <functional>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;
using view_test::Command;
using view_test::ViewScene;

namespace {

using CDlgT = CDlgTransparence;

// A photo-like picture: a blue sky over green ground, selected.
CForeBmp* AddPhoto(ViewScene& s, int w = 40, int h = 20)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(40, 160, 40));
    // The upper half is sky and the lower half ground. With the default 20 rows, rows 0 to 9 are
    // blue and 10 to 19 green, which the pick positions in the tests depend on.
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb(90, 150, 240));
    auto* p = new CForeBmp;
    struct_LEAD_Bitmap bitmap;
    L_BitmapFromImage(&bitmap, image);
    p->LoadFromBitmap(0, 0, bitmap);
    // The local bitmap is freed straight after loading, so the picture must not rely on its pixels
    // any longer.
    L_FreeBitmap(&bitmap);
    view_test::Put(s, p, 1000000, 1000000);
    // The dialog commands work on the selection, so without this line they would have no picture.
    s.Page()->AddToSelection(p, 0);
    return p;
}

// Gives the dialog object behind the active modal window, or null when no dialog is open or it is
// of another class. It is meant to be called from within the steps of RunDialog, while the dialog
// is running.
template <class T>
T* Modal()
{
    QWidget* w = QApplication::activeModalWidget();
    return w ? dynamic_cast<T*>(CWnd::FromHandlePermanent(w)) : nullptr;
}

// A missing control, or one that is no button, counts as not checked. The text and slider helpers
// below make no such allowance: their id must belong to a control of the right kind in the open
// dialog.
bool Checked(int id)
{
    auto* b = qobject_cast<QAbstractButton*>(ModalControl(id));
    return b && b->isChecked();
}
bool Shown(int id) { return ModalControl(id) && ModalControl(id)->isVisible(); }
QString Text(int id) { return qobject_cast<QLineEdit*>(ModalControl(id))->text().trimmed(); }
// Replaces the whole text at once, so the dialog sees a single change and not one per character.
void Type(int id, const char* text) { qobject_cast<QLineEdit*>(ModalControl(id))->setText(QString::fromUtf8(text)); }
void Slide(int id, int value) { qobject_cast<QSlider*>(ModalControl(id))->setValue(value); }
int SliderAt(int id) { return qobject_cast<QSlider*>(ModalControl(id))->value(); }

int Mode(CForeBmp* p) { return p->m_dib.GetTransparency(nullptr, nullptr); }
CTaskStack& Stack(ViewScene& s) { return s.doc.m_taskStack; }

// Opens the dialog of the command, runs the steps inside it and closes it
// with the button.
void RunDialog(ViewScene& s, UINT command, const std::function<void()>& steps, int close)
{
    // The steps have to be registered before the command is sent, because the command runs the
    // dialog's own loop and doesn't return until it is closed. The steps are then called from
    // inside that loop. They may close the dialog themselves, as the Remove button does, so the
    // final click is made only if a dialog is still there.
    WhenModal([&] {
        steps();
        if (QApplication::activeModalWidget())
            ClickModal(close);
    });
    Command(s, command);
}

// The screen point of a picture pixel's middle, through the dialog's
// picture rectangle.
CPoint ScreenOf(CDlgT* d, int x, int y, int w, int h)
{
    // The factor 2x + 1 over 2w aims at the middle of a pixel in whole numbers, multiplying before
    // dividing. With a picture rectangle 200 wide and 40 pixels, pixel 5 gives 11 * 200 / 80 = 27,
    // within its span of 25 to 30.
    const CRect& r = d->GetPictureRect();
    return CPoint(r.left + (2 * x + 1) * r.Width() / (2 * w), r.top + (2 * y + 1) * r.Height() / (2 * h));
}

} // namespace

// --- Transparency -------------------------------------------------------

TEST(TransparencyDialog, OpeningPreviewsAHalfRectangleAndCancelLeavesNothingToRedo)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s);
    int seenMode = -1, seenSteps = -1;
    bool rectangle = false;
    RunDialog(s, ID_PICTURE_TRANSPARENCY, [&] {
        // The values are read while the dialog is open, because Cancel takes the preview back.
        // Afterwards the stack must be empty in both directions: a preview that was merely undone
        // would still offer itself for redo.
        seenMode = Mode(p);
        seenSteps = Modal<CDlgT>()->GetAppliedSteps();
        rectangle = Checked(CDlgT::IDC_SHAPE_FIRST) && Text(CDlgT::IDC_LEVEL) == "50";
    }, IDCANCEL);
    EXPECT_EQ(seenMode, CDIB::kAlphaMask);
    EXPECT_EQ(seenSteps, 1);
    EXPECT_TRUE(rectangle);
    EXPECT_EQ(Mode(p), CDIB::kOpaque);
    EXPECT_EQ(Stack(s).GetCount(), 0);
    EXPECT_STREQ(Stack(s).GetRedoName(), "");
}

TEST(TransparencyDialog, AnExistingMaskReopensOnTheShapeAndLevelThatMadeIt)
{
    // The uniform mask takes its value on a scale of 255 and the dialog shows percent: 51 of 255
    // is 20. The two shapes take percent directly, so 30 stays 30. The button ids run in the order
    // of the kinds, which lets a kind be added to IDC_SHAPE_FIRST.
    const struct {
        int kind, value, radio, level, w, h;
    } cases[] = {
        {CDlgT::kUniform, 51, CDlgT::IDC_SHAPE_FIRST + CDlgT::kUniform, 20, 80, 60}, // alpha 204
        {CDlgT::kEllipse, 30, CDlgT::IDC_SHAPE_FIRST + CDlgT::kEllipse, 30, 80, 60},
        {CDlgT::kRectangle, 30, CDlgT::IDC_SHAPE_FIRST + CDlgT::kRectangle, 30, 80, 60},
    };
    for (const auto& c : cases) {
        ViewScene s;
        CForeBmp* p = AddPhoto(s, c.w, c.h);
        // Adding the task also carries it out, as the check of the mode below confirms. It names
        // no picture and so works on the selected one.
        Stack(s).AddTask(new CTransparentDIBTask(&s.doc, c.kind, c.value, -1, -1, 0, 0));
        ASSERT_EQ(Mode(p), CDIB::kAlphaMask);
        bool radio = false, remove = false;
        QString level;
        int steps = -1;
        RunDialog(s, ID_PICTURE_TRANSPARENCY, [&] {
            radio = Checked(c.radio);
            level = Text(CDlgT::IDC_LEVEL);
            remove = Shown(CDlgT::IDC_REMOVE) && Checked(CDlgT::IDC_KEEP);
            steps = Modal<CDlgT>()->GetAppliedSteps();
        }, IDCANCEL);
        EXPECT_TRUE(radio) << c.kind;
        EXPECT_EQ(level, QString::number(c.level)) << c.kind;
        EXPECT_TRUE(remove) << c.kind;
        EXPECT_EQ(steps, 0) << c.kind; // a masked picture is left as it is until a change
        EXPECT_EQ(Stack(s).GetCount(), 1);
    }
}

TEST(TransparencyDialog, PicksStackAToleranceChangeRedoesOnlyTheLastAndResetLeavesNothing)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s);
    int afterPicks = -1, afterTolerance = -1, afterReset = -1, onStackAfterReset = -1;
    COLORREF sky = 0;
    RunDialog(s, ID_PICTURE_TRANSPARENCY, [&] {
        auto* d = Modal<CDlgT>();
        // Changing to the colour shape withdraws the rectangle previewed at opening. That is why
        // two picks make two steps below and not three.
        ClickModal(CDlgT::IDC_SHAPE_FIRST + CDlgT::kColour);
        d->PickAt(ScreenOf(d, 5, 2, 40, 20));
        sky = d->GetPickedColor();
        d->PickAt(ScreenOf(d, 5, 15, 40, 20));
        afterPicks = d->GetAppliedSteps();
        // The new tolerance takes back the last pick and applies it again, so the count stays at
        // 2. The earlier pick keeps the tolerance it was made with.
        Slide(CDlgT::IDC_TOLERANCE, 60);
        afterTolerance = d->GetAppliedSteps();
        d->PickAt(ScreenOf(d, 39, 19, 40, 20)); // the bottom-right pixel
        ClickModal(CDlgT::IDC_RESET);
        // Three picks are in force before the reset. The stack's own count is read as well, to
        // show that they are gone from the document and not just from the dialog's counter.
        afterReset = d->GetAppliedSteps();
        onStackAfterReset = Stack(s).GetCount();
    }, IDOK);
    EXPECT_EQ(sky, RGB(90, 150, 240));
    EXPECT_EQ(afterPicks, 2);
    EXPECT_EQ(afterTolerance, 2);
    EXPECT_EQ(afterReset, 0);
    EXPECT_EQ(onStackAfterReset, 0);
    EXPECT_EQ(Stack(s).GetCount(), 0); // OK then adds nothing
    EXPECT_EQ(Mode(p), CDIB::kOpaque);
}

// While the pipette holds the mouse a press on the tolerance trackbar moves it (and redoes the last pick with the new
// tolerance); once the trackbar lets the button go, the pipette holds the mouse again.
TEST(TransparencyDialog, TheToleranceTrackbarTakesAPressWhileThePipetteHoldsTheMouse)
{
    ViewScene s;
    AddPhoto(s);
    int before = -1, after = -1, steps = -1;
    bool pipetteHeldBefore = false, handedOver = false, heldAgain = false, stillOn = false;
    RunDialog(s, ID_PICTURE_TRANSPARENCY, [&] {
        auto* d = Modal<CDlgT>();
        ClickModal(CDlgT::IDC_SHAPE_FIRST + CDlgT::kColour);
        ClickModal(CDlgT::IDC_PIPETTE);
        // With the pipette on, mouse messages go to the dialog wherever the pointer is. That is
        // the state in which a press on the trackbar has to be passed on.
        pipetteHeldBefore = CWnd::GetCapture() == d;
        d->PickAt(ScreenOf(d, 5, 2, 40, 20));
        auto* slider = qobject_cast<QSlider*>(ModalControl(CDlgT::IDC_TOLERANCE));
        before = slider->value();
        // A press near the groove's right end, as the dialog receives it while it holds the mouse.
        const QPoint onSlider(slider->width() - 3, slider->height() / 2);
        // The dialog receives the press while it holds the mouse, so the point has to be in its
        // coordinates and not the slider's. SendMessage returns after the press has been handled,
        // so the capture can be checked at once.
        const QPoint inDialog = slider->mapTo(d->m_hWnd, onSlider);
        d->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inDialog.x(), inDialog.y()));
        handedOver = CWnd::GetCapture() != d;
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(onSlider), slider->mapToGlobal(QPointF(onSlider)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        // The release goes to the slider itself, which holds the mouse by now. Pending events are
        // then worked off before reading, so that the pipette has had its chance to take the mouse
        // back.
        QApplication::sendEvent(slider, &release);
        QApplication::processEvents();
        after = slider->value();
        steps = d->GetAppliedSteps();
        heldAgain = CWnd::GetCapture() == d;
        stillOn = Checked(CDlgT::IDC_PIPETTE);
        // Switches the pipette off again, so that the dialog isn't closed while it still holds the
        // mouse.
        ClickModal(CDlgT::IDC_PIPETTE);
    }, IDCANCEL);
    EXPECT_TRUE(pipetteHeldBefore);
    EXPECT_TRUE(handedOver);
    EXPECT_GT(after, before) << "the press moved the trackbar";
    EXPECT_EQ(steps, 1) << "the pick redone with the new tolerance, not added";
    EXPECT_TRUE(heldAgain);
    EXPECT_TRUE(stillOn);
}

TEST(TransparencyDialog, OkFoldsTheStepsIntoOneAndRemovingLeavesOneTask)
{
    {
        ViewScene s;
        CForeBmp* p = AddPhoto(s);
        RunDialog(s, ID_PICTURE_TRANSPARENCY, [&] {
            auto* d = Modal<CDlgT>();
            // Changes the opening rectangle to 30 percent, so one more preview has been applied
            // and withdrawn before the two picks. None of that may show in the stack after OK.
            Type(CDlgT::IDC_LEVEL, "30");
            ClickModal(CDlgT::IDC_SHAPE_FIRST + CDlgT::kColour);
            d->PickAt(ScreenOf(d, 5, 2, 40, 20));
            d->PickAt(ScreenOf(d, 20, 3, 40, 20));
        }, IDOK);
        EXPECT_EQ(Stack(s).GetCount(), 1);
        EXPECT_STREQ(Stack(s).GetUndoName(), "Transparence");
        struct_LEAD_Bitmap inverted;
        // The first argument receives the mask in inverted form: 255 is see-through and 0 is
        // solid. It is converted to grey levels so that single pixels can be compared.
        ASSERT_EQ(p->m_dib.GetTransparency(&inverted, nullptr), CDIB::kAlphaMask);
        const QImage mask = L_BitmapToImage(&inverted).convertToFormat(QImage::Format_Grayscale8);
        EXPECT_EQ(qGray(mask.pixel(5, 2)), 255) << "the sky is see-through";
        EXPECT_EQ(qGray(mask.pixel(5, 15)), 0) << "the ground stays";
    }
    {
        ViewScene s;
        CForeBmp* p = AddPhoto(s);
        Stack(s).AddTask(new CTransparentDIBTask(&s.doc, CDlgT::kUniform, 100, -1, -1, 0, 0));
        RunDialog(s, ID_PICTURE_TRANSPARENCY, [&] {
            Type(CDlgT::IDC_LEVEL, "70"); // a preview step
            // Removing is final and ends the dialog, so the Cancel passed to RunDialog must not
            // bring the mask back. The preview at 70 is dropped, and the stack holds the first
            // mask and its removal.
            ClickModal(CDlgT::IDC_REMOVE);
        }, IDCANCEL);
        EXPECT_EQ(Mode(p), CDIB::kOpaque);
        EXPECT_EQ(Stack(s).GetCount(), 2); // the first mask and its removal
    }
}

TEST(TransparencyDialog, APictureWithoutCopyOpensNothing)
{
    ViewScene s;
    auto* empty = new CForeBmp;
    view_test::Put(s, empty, 1000000, 1000000);
    s.Page()->AddToSelection(empty, 0);
    bool opened = false;
    // No dialog is expected, but if one opened it would wait for input for ever. This cancels it
    // and records that it appeared.
    WhenModal([&] {
        opened = true;
        ClickModal(IDCANCEL);
    });
    Command(s, ID_PICTURE_TRANSPARENCY);
    // Gives a waiting check time to run while the scene and the flag it refers to still exist.
    QApplication::processEvents();
    EXPECT_FALSE(opened);
    EXPECT_EQ(Stack(s).GetCount(), 0);
}

TEST(PictureDialogGeometry, DialogPlacementBesideThePicture)
{
    using picture_dialogs::PlaceBeside;
    const CSize d(200, 100);
    // The dialog is 200 by 100 and keeps 5 pixels from the picture. The sides are tried in the
    // order right, left, below, above: in the first row x is 300 + 5 and y is 200 - 50. When none
    // fits it goes to a corner of the work area, towards the wider margin. In the row for the
    // bottom corner there are 40 pixels above and 50 below, hence y = 800 - 100.
    const struct {
        CRect picture, work;
        CPoint at;
        const char* what;
    } cases[] = {
        {CRect(100, 100, 300, 300), CRect(0, 0, 1000, 800), CPoint(305, 150), "right"},
        {CRect(700, 100, 900, 300), CRect(0, 0, 1000, 800), CPoint(495, 150), "left"},
        {CRect(100, 10, 900, 50), CRect(0, 0, 1000, 800), CPoint(0, 55), "below, at the left on a tie"},
        {CRect(100, 600, 900, 780), CRect(0, 0, 1000, 800), CPoint(0, 495), "above"},
        {CRect(50, 100, 950, 750), CRect(0, 0, 1000, 800), CPoint(0, 0), "top-left corner on a tie"},
        {CRect(10, 600, 900, 790), CRect(0, 0, 1000, 800), CPoint(800, 495), "right side roomier"},
        {CRect(50, 40, 950, 750), CRect(0, 0, 1000, 800), CPoint(0, 700), "bottom corner: more room below"},
        {CRect(300, 0, 400, 20), CRect(0, 0, 1000, 800), CPoint(405, 0), "beside, never above the top"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceBeside(c.picture, d, c.work), c.at) << c.what;
}

TEST(PictureDialogGeometry, ZoneMovesAlongOneAxisWithShiftAndStopsAtTheEdgeKeepingItsSize)
{
    using picture_dialogs::MovedZone;
    // With shift the longer part of the movement wins: 5, 3 moves across by 5 and 2, 7 moves down
    // by 7. Without it both count. A move of 500, -500 is held back as a whole, so the zone ends
    // at 80 to 100 across and 0 to 20 down, still 20 by 20.
    const CRect bounds(0, 0, 100, 100), zone(40, 40, 60, 60);
    EXPECT_EQ(MovedZone(zone, CPoint(5, 3), CPoint(5, 3), true, bounds), CRect(45, 40, 65, 60));
    EXPECT_EQ(MovedZone(zone, CPoint(2, 7), CPoint(2, 7), true, bounds), CRect(40, 47, 60, 67));
    EXPECT_EQ(MovedZone(zone, CPoint(4, 4), CPoint(4, 4), true, bounds), CRect(44, 40, 64, 60)) << "tie: across";
    EXPECT_EQ(MovedZone(zone, CPoint(5, 3), CPoint(5, 3), false, bounds), CRect(45, 43, 65, 63));
    EXPECT_EQ(MovedZone(zone, CPoint(500, -500), CPoint(500, -500), false, bounds), CRect(80, 0, 100, 20));
    // Sizing past the edge stops at it; the handles lie outside the zone.
    EXPECT_EQ(picture_dialogs::SizedZone(zone, picture_dialogs::kRightEdge, CPoint(150, 0), bounds),
              CRect(40, 40, 100, 60));
    // Edges are combined as bits: a point beyond two of them at a corner gives both. A point
    // inside the zone gives 0, which leaves it free for moving instead of sizing.
    EXPECT_EQ(picture_dialogs::ZoneHandleAt(zone, CPoint(30, 30)), picture_dialogs::kLeftEdge | picture_dialogs::kTopEdge);
    EXPECT_EQ(picture_dialogs::ZoneHandleAt(zone, CPoint(50, 63)), picture_dialogs::kBottomEdge);
    EXPECT_EQ(picture_dialogs::ZoneHandleAt(zone, CPoint(50, 50)), 0);
}

TEST(PictureDialogGeometry, ThePixelUnderTheRightAndBottomEdgesIsTheLastOne)
{
    using picture_dialogs::PixelUnder;
    // The position is scaled and cut down: 99 * 40 / 200 is 19.8 and gives 19. The right edge
    // itself would give 40, one past the last column, and is held at 39.
    EXPECT_EQ(PixelUnder(CPoint(0, 0), 200, 100, 40, 20), CPoint(0, 0));
    EXPECT_EQ(PixelUnder(CPoint(200, 100), 200, 100, 40, 20), CPoint(39, 19));
    EXPECT_EQ(PixelUnder(CPoint(99, 49), 200, 100, 40, 20), CPoint(19, 9));
}

// --- Colour adjustment -----------------------------------------------------

TEST(AdjustColorsDialog, ValuesStayInRangeAndEachApplyIsOneUndoStep)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s);
    QString typed, hue, stepped, hueStepped;
    int trackbar = 0, spinTop = 0, spinBottom = 0;
    RunDialog(s, ID_PICTURE_ADJUST_COLORS, [&] {
        // A value out of range is put right in the field itself, and the trackbar follows: 250
        // becomes 100 in both. The hue goes down to -180 in the same way.
        Type(CDlgPropPageImage::IDC_BRIGHTNESS_EDIT, "250");
        typed = Text(CDlgPropPageImage::IDC_BRIGHTNESS_EDIT);
        trackbar = SliderAt(CDlgPropPageImage::IDC_BRIGHTNESS);
        Type(CDlgPropPageImage::IDC_HUE_EDIT, "-999");
        hue = Text(CDlgPropPageImage::IDC_HUE_EDIT);
        auto* spin = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(ModalControl(CDlgPropPageImage::IDC_BRIGHTNESS_SPIN)));
        // GetRange32 fills both of its arguments. Only the upper end of the brightness and the
        // lower end of the hue are of interest, so this variable takes the other end in both
        // calls.
        int lower = 0;
        spin->GetRange32(lower, spinTop);
        auto* hueSpin = dynamic_cast<CSpinButtonCtrl*>(CWnd::FromHandle(ModalControl(CDlgPropPageImage::IDC_HUE_SPIN)));
        hueSpin->GetRange32(spinBottom, lower);
        // The arrows stop at the ends.
        qobject_cast<CUpDownWidget*>(ModalControl(CDlgPropPageImage::IDC_BRIGHTNESS_SPIN))->Step(1);
        stepped = Text(CDlgPropPageImage::IDC_BRIGHTNESS_EDIT);
        qobject_cast<CUpDownWidget*>(ModalControl(CDlgPropPageImage::IDC_HUE_SPIN))->Step(-1);
        hueStepped = Text(CDlgPropPageImage::IDC_HUE_EDIT);
        // Puts the hue back, so that brightness is the change applied.
        Type(CDlgPropPageImage::IDC_HUE_EDIT, "0");
        // Applying does not close the dialog, so it can be done twice. Both stay on the stack
        // after Cancel, and the brightness ends at 100 and not at 200: the second use replaces the
        // value instead of adding to it.
        ClickModal(CDlgPropPageImage::IDC_APPLY);
        ClickModal(CDlgPropPageImage::IDC_APPLY);
    }, IDCANCEL);
    EXPECT_EQ(typed, "100");
    EXPECT_EQ(trackbar, 100);
    EXPECT_EQ(hue, "-180");
    EXPECT_EQ(stepped, "100");
    EXPECT_EQ(hueStepped, "-180");
    EXPECT_EQ(spinTop, 100);
    EXPECT_EQ(spinBottom, -180);
    EXPECT_EQ(Stack(s).GetCount(), 2);
    EXPECT_EQ(p->m_dib.GetColorAdjustments().m_nBrightness, 100);
}

TEST(AdjustColorsDialog, PreviewCentresASmallPictureAndZoomsIntoAQuarter)
{
    ViewScene s;
    AddPhoto(s, 40, 20);
    QImage atHundred, atFour;
    CPoint centreBefore, centreAfter;
    QSize size;
    RunDialog(s, ID_PICTURE_ADJUST_COLORS, [&] {
        auto* d = Modal<CDlgPropPageImage>();
        atHundred = d->GetShown();
        // Panning at 100 %: no centre keeps the visible part on the picture.
        centreBefore = d->m_ptCentre;
        QWidget* preview = ModalControl(CDlgPropPageImage::IDC_PREVIEW);
        // The picture is smaller than the preview, so there is nothing to pan to. The drag must
        // leave the centre unchanged, or the picture would leave the middle.
        QTest::mousePress(preview, Qt::LeftButton, {}, preview->rect().center());
        QTest::mouseMove(preview, preview->rect().center() + QPoint(15, 5));
        QTest::mouseRelease(preview, Qt::LeftButton, {}, preview->rect().center() + QPoint(15, 5));
        centreAfter = d->m_ptCentre;
        size = preview->size();
        Type(CDlgPropPageImage::IDC_ZOOM, "400");
        atFour = d->GetShown();
    }, IDCANCEL);
    ASSERT_FALSE(atHundred.isNull());
    EXPECT_EQ(centreBefore, centreAfter);
    // At 100 % the picture sits in the middle of the face colour, not blank.
    const QPoint mid(atHundred.width() / 2, atHundred.height() / 2);
    // The picture is 20 rows high and centred, so 5 rows above the middle is sky and 5 below is
    // ground. The point 1, 1 lies outside it and must show the background.
    EXPECT_EQ(atHundred.pixel(mid.x(), mid.y() - 5) & 0xFFFFFF, qRgb(90, 150, 240) & 0xFFFFFF);
    EXPECT_EQ(atHundred.pixel(mid.x(), mid.y() + 5) & 0xFFFFFF, qRgb(40, 160, 40) & 0xFFFFFF);
    EXPECT_NE(atHundred.pixel(1, 1) & 0xFFFFFF, qRgb(90, 150, 240) & 0xFFFFFF);
    // At 400 % a quarter of the preview in picture pixels fills it.
    EXPECT_EQ(atFour.size(), atHundred.size());
}

TEST(AdjustColorsDialog, AtFourHundredAQuarterFillsThePreviewAndPanningStopsAtTheEdge)
{
    ViewScene s;
    AddPhoto(s, 600, 400);
    QSize client, shown;
    CPoint centre;
    RunDialog(s, ID_PICTURE_ADJUST_COLORS, [&] {
        auto* d = Modal<CDlgPropPageImage>();
        Type(CDlgPropPageImage::IDC_ZOOM, "400");
        QWidget* preview = ModalControl(CDlgPropPageImage::IDC_PREVIEW);
        client = preview->contentsRect().size();
        shown = d->GetShown().size();
        // Dragged far to the left: the view runs right until the picture's
        // edge. The dialog holds the mouse while dragging.
        QWidget* dialog = d->m_hWnd;
        // The dialog holds the mouse during a drag, so the events are sent to it and the starting
        // point is converted to its coordinates.
        const QPoint from = preview->mapTo(dialog, preview->rect().center());
        QTest::mousePress(dialog, Qt::LeftButton, {}, from);
        // The 200 moves add up to 2000 screen pixels, or 500 picture pixels at 400 %. From the
        // centre at 300 the edge is 300 away, so the drag goes well beyond it and the limit has to
        // act.
        for (int i = 1; i <= 200; ++i) {
            QMouseEvent move(QEvent::MouseMove, QPointF(from - QPoint(10 * i, 0)), dialog->mapToGlobal(QPointF(from)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(dialog, &move);
        }
        QTest::mouseRelease(dialog, Qt::LeftButton, {}, from - QPoint(2000, 0));
        centre = d->m_ptCentre;
    }, IDCANCEL);
    EXPECT_EQ(shown, client);
    const int half = client.width() / 2;
    // The distance from the centre to the right edge, in screen pixels, must be at least half the
    // preview, or a blank strip would show. It may exceed that by less than 100, that is 25
    // picture pixels, so the view did travel to the edge.
    EXPECT_GE((600 - int(centre.x)) * 4, half);
    EXPECT_LT((600 - int(centre.x)) * 4, half + 4 * 25) << "it went on to the edge";
}

TEST(AdjustColorsDialog, AQuarterTurnedPictureCentresOnItsTurnedSize)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s, 40, 20);
    // Set before the dialog opens, because the starting centre is worked out from the size as
    // shown. The stored 40 by 20 pixels then count as 20 by 40, with the centre at 10, 20.
    p->m_dib.m_bmpOriginal.ViewPerspective = 6;
    QSize size;
    CPoint centre;
    RunDialog(s, ID_PICTURE_ADJUST_COLORS, [&] {
        auto* d = Modal<CDlgPropPageImage>();
        size = d->PictureSize();
        centre = d->m_ptCentre;
    }, IDCANCEL);
    EXPECT_EQ(size, QSize(20, 40));
    EXPECT_EQ(centre, CPoint(10, 20));
}

// --- Colourise ----------------------------------------------------------------

TEST(ColorizeDialog, OkAtOnceAddsTheFirstStyleAndTheTwoColourStylePacksItsThreshold)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s);
    // No steps at all: OK must apply the style that is preselected on opening, even though nothing
    // was changed.
    RunDialog(s, ID_PICTURE_COLORIZE, [] {}, IDOK);
    ASSERT_EQ(int(p->m_dib.m_effects.size()), 1);
    const SEffet* first = p->m_dib.m_effects.front();
    EXPECT_EQ(first->m_nType, SEffet::kColorize);
    EXPECT_EQ(first->m_nParam3, 0u);
    EXPECT_EQ(first->m_nParam4, 0u);

    bool hidden = false, shown = false;
    RunDialog(s, ID_PICTURE_COLORIZE, [&] {
        // The dialog opens on a style with a single colour, so the second colour and the threshold
        // are hidden until the two-colour style is chosen.
        hidden = !Shown(CDlgColoriseDIB::IDC_COLOR2) && !Shown(CDlgColoriseDIB::IDC_THRESHOLD);
        ClickModal(CDlgColoriseDIB::IDC_STYLE_FIRST + CDlgColoriseDIB::kTwoTone);
        shown = Shown(CDlgColoriseDIB::IDC_COLOR2) && Shown(CDlgColoriseDIB::IDC_THRESHOLD);
        Slide(CDlgColoriseDIB::IDC_THRESHOLD, 200);
    }, IDOK);
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(shown);
    // The second colourisation replaces the first.
    ASSERT_EQ(int(p->m_dib.m_effects.size()), 1);
    // The threshold sits in the top byte and the second colour, white, in the lower three: 200 is
    // 0xC8, so the value is 0xC8FFFFFF. The constant is unsigned because 200 shifted by 24 bits
    // doesn't fit a signed int. The stack has two tasks though the picture keeps one effect.
    EXPECT_EQ(p->m_dib.m_effects.front()->m_nParam4, (200u << 24) | 0xFFFFFFu);
    EXPECT_EQ(Stack(s).GetCount(), 2);
}

TEST(ColorizeDialog, RecentColoursShowAsManySamplesAndThePreviewHoldsOneColourisation)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s);
    SEffet red;
    red.m_nType = SEffet::kColorize;
    red.m_nParam3 = RGB(255, 0, 0);
    red.m_nParam4 = 0;
    // The red effect goes straight to the picture and not through the stack, so the dialog finds
    // an existing colourisation that no task accounts for.
    p->m_dib.AddEffect(red, TRUE);
    s.doc.AddRecentColor(RGB(0, 0, 255));
    s.doc.AddRecentColor(RGB(0, 255, 0));
    int samples = 0;
    QImage withRed, withNone;
    RunDialog(s, ID_PICTURE_COLORIZE, [&] {
        for (int id = CDlgColoriseDIB::IDC_RECENT_FIRST; id <= CDlgColoriseDIB::IDC_RECENT_LAST; ++id)
            samples += Shown(id) ? 1 : 0;
        auto* d = Modal<CDlgColoriseDIB>();
        // Setting m_color directly does not redraw anything. Going to another style and back makes
        // the dialog build its preview again with the new colour.
        ClickModal(CDlgColoriseDIB::IDC_STYLE_FIRST + 1);
        d->m_color = RGB(255, 255, 255);
        ClickModal(CDlgColoriseDIB::IDC_STYLE_FIRST);
        if (const struct_LEAD_Bitmap* b = d->GetPreview())
            withNone = L_BitmapToImage(b);
    }, IDCANCEL);
    EXPECT_EQ(samples, 2);
    ASSERT_FALSE(withNone.isNull());
    // Colourised in white over the old red: no red tint left.
    const QRgb c = withNone.pixel(withNone.width() / 2, withNone.height() / 4);
    // Had the old red stayed underneath, the red channel would stand far above the blue one. A
    // difference of up to 40 is allowed for the tint of the sky itself.
    EXPECT_LE(std::abs(qRed(c) - qBlue(c)), 40) << std::hex << c;
    EXPECT_EQ(int(p->m_dib.m_effects.size()), 1);
}

TEST(ColorizeDialog, ThePipetteTakesTheScreenPixelUnderThePointer)
{
    ViewScene s;
    AddPhoto(s);
    QWidget red;
    red.setAutoFillBackground(true);
    QPalette palette = red.palette();
    palette.setColor(QPalette::Window, QColor(255, 0, 0));
    red.setPalette(palette);
    red.setGeometry(700, 500, 60, 60);
    red.show();
    // The window has to be painted before the dialog opens, since the pipette reads what is on the
    // screen.
    QApplication::processEvents();
    COLORREF picked = 1;
    bool released = false;
    RunDialog(s, ID_PICTURE_COLORIZE, [&] {
        auto* d = Modal<CDlgColoriseDIB>();
        ClickModal(CDlgColoriseDIB::IDC_PIPETTE);
        QCursor::setPos(red.mapToGlobal(QPoint(30, 30)));
        // The release is sent to the dialog although the pointer is over another window, because
        // the dialog holds the mouse while the pipette is on. Its position is converted and lies
        // outside the dialog.
        QTest::mouseRelease(d->m_hWnd, Qt::LeftButton, {}, d->m_hWnd->mapFromGlobal(QCursor::pos()));
        picked = d->m_color;
        released = !Checked(CDlgColoriseDIB::IDC_PIPETTE);
    }, IDCANCEL);
    EXPECT_EQ(picked & 0xFFFFFF, RGB(255, 0, 0));
    EXPECT_TRUE(released);
}

// --- Frame -------------------------------------------------------------------

TEST(FrameDialog, AFramelessPictureShowsTheDefaultFrameAtOnceAndCancelTakesItBack)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s);
    CCadre seen;
    bool framed = false;
    RunDialog(s, ID_PICTURE_FRAME, [&] {
        // The frame is copied here because Cancel removes it from the picture; a pointer kept
        // until after the dialog would no longer be valid.
        framed = p->m_dib.GetFrame() != nullptr;
        if (framed)
            seen = *p->m_dib.GetFrame();
    }, IDCANCEL);
    ASSERT_TRUE(framed);
    EXPECT_EQ(seen.m_nThickness, 10);
    EXPECT_EQ(seen.m_nStyle, CCadre::kOpaque);
    EXPECT_EQ(seen.m_bInside, 1);
    EXPECT_EQ(seen.m_n3DEffect, 3);
    EXPECT_EQ(seen.m_n3DDepth, 100);
    EXPECT_EQ(seen.m_nShadowSize, 20);
    EXPECT_EQ(seen.m_crColor1 & 0xFFFFFF, 0u);
    EXPECT_EQ(p->m_dib.GetFrame(), nullptr);
    EXPECT_EQ(Stack(s).GetCount(), 0);
}

TEST(FrameDialog, AFramedPictureWaitsForAChangeAndManyChangesLeaveOneFrameTask)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s);
    CCadre frame;
    frame.m_nThickness = 20;
    // This frame is a finished task of its own. On opening the count must still be 1, since a
    // picture that has a frame gets no preview until something is changed.
    Stack(s).AddTask(new CEncadreBmpTask(&s.doc, p, &frame));
    int atOpening = -1, trackbar = 0;
    RunDialog(s, ID_PICTURE_FRAME, [&] {
        atOpening = Stack(s).GetCount();
        Type(CDlgCadreBmp::IDC_THICKNESS_EDIT, "35");
        trackbar = SliderAt(CDlgCadreBmp::IDC_THICKNESS);
        // Nine clicks that alternate, five on the shadow and four on the inside option. Each one
        // changes the preview, yet the stack must end with two tasks, the first frame and a single
        // one for the whole dialog.
        for (int i = 0; i < 9; ++i)
            ClickModal(i % 2 ? CDlgCadreBmp::IDC_INSIDE : CDlgCadreBmp::IDC_SHADOW);
        ClickModal(CDlgCadreBmp::IDC_STYLE_IMAGE); // no file chosen
    }, IDOK);
    EXPECT_EQ(atOpening, 1);
    EXPECT_EQ(trackbar, 35);
    EXPECT_EQ(Stack(s).GetCount(), 2);
    EXPECT_STREQ(Stack(s).GetUndoName(), "Cadre");
    ASSERT_NE(p->m_dib.GetFrame(), nullptr);
    EXPECT_EQ(p->m_dib.GetFrame()->m_nThickness, 35);
    EXPECT_EQ(p->m_dib.GetFrame()->m_nStyle, CCadre::kImage);
    // The image style was chosen without a file, so the frame keeps the style but has no pixels.
    // Code that draws such a frame has to allow for that.
    EXPECT_FALSE(p->m_dib.GetFrame()->m_bmpImage.Flags.Allocated);
}

TEST(FrameDialog, AnUnreadablePictureFileLeavesTheFrameAsItWas)
{
    ViewScene s;
    CForeBmp* p = AddPhoto(s);
    QTemporaryDir dir;
    const QString bad = dir.filePath("broken.png");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The ending says picture but the content is text, so the failure comes from reading the file
    // and not from its name.
    f.write("not a picture");
    f.close();
    int before = -1;
    // Answers the error message with OK. It must exist before the dialog runs, otherwise the
    // message box would wait for a user.
    CMessageBoxScript boxes({IDOK});
    RunDialog(s, ID_PICTURE_FRAME, [&] {
        auto* d = Modal<CDlgCadreBmp>();
        // Replaces the file chooser: it hands back the broken file and reports it as chosen. The
        // path is captured by value, so the function doesn't depend on the local variable.
        d->m_choosePicture = [bad](CString& path) {
            path = CString::FromQString(bad);
            return TRUE;
        };
        ClickModal(CDlgCadreBmp::IDC_STYLE_IMAGE);
        before = Stack(s).GetCount();
        ClickModal(CDlgCadreBmp::IDC_BROWSE);
    }, IDOK);
    // The single task is the preview of the frame. The failed import may neither add a second one
    // nor take this one away, so the count is the same after OK.
    EXPECT_EQ(before, 1);
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, CString("Import : Format de fichier non reconnu !"));
    EXPECT_EQ(Stack(s).GetCount(), 1);
    ASSERT_NE(p->m_dib.GetFrame(), nullptr);
    EXPECT_FALSE(p->m_dib.GetFrame()->m_bmpImage.Flags.Allocated);
}
