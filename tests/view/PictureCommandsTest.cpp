// The picture, mask and crop commands of the view: the crop mode's handles
// and gestures, the mask commands, restoring colours and ungrouping.
#include "drawing/CComplexDraw.h"
#include "drawing/CTransformator.h"
#include "drawing/CTransfItem.h"
#include "pictures/CForeBmp.h"
#include "pictures/SEffet.h"
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/common/TestUtil.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "tests/view/WindowMouse.h"
#include "undo/CCloneTask.h"
#include "undo/CEffetTask.h"
#include "undo/CPictureMaskTasks.h"
#include "undo/CPictureTasks.h"
#include "undo/CReplaceObjectTask.h"
#include "view/input/MouseStates.h"
#include "view/commands/PictureCut.h"
#include "view/commands/PictureDialogLink.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "view/dialogs/CDlgDecoupeImage.h"
#include "view/dialogs/CDlgImagesLiees.h"
#include "view/dialogs/CDlgPictureQuestions.h"
#include "view/tools/CCropTool.h"

#include <gtest/gtest.h>

#include "tests/app/AppDialogUtil.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QDir>
#include <QLabel>
#include <QThread>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <QImage>
#include <QTemporaryDir>

namespace view_test {
namespace picture_commands_test {

// A control that is missing, or that is no button, reads as unchecked. A true result therefore
// proves both that the control is there and that it is on.
bool IsChecked(int id)
{
    auto* b = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(id));
    return b && b->isChecked();
}

// The default argument makes a fresh CForeBmp at each call, so two calls without an argument never
// share a picture. Its 80 x 40 pixels fill a frame of 8000000 x 4000000 units, 8 x 4 cm, which is
// 10 pixels a centimetre; later checks count on these numbers. The caller owns the picture until
// it is put on a page.
CTvxBmp* NewPicture(CTvxBmp* p = new CForeBmp)
{
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(qRgb(90, 120, 200));
    // The original is filled straight from memory and not by reading a file, so the owner and the
    // result are set up by hand below before the picture is used.
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.m_pOwner = p;
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(0, 0, 8000000, 4000000));
    return p;
}

// A page with one picture at (2, 2) cm, already selected, since the commands under test act on the
// selection. Tests that need a special picture pass their own; the page takes it over through Put.
struct PictureScene : MouseScene {
    explicit PictureScene(CTvxBmp* p = NewPicture())
    {
        picture = Put(*this, p, 2000000, 2000000);
        // FALSE replaces the selection and TRUE adds to it, as the mask scene does with its shape.
        Page()->SelectObject(picture, FALSE);
    }
    // The picture's bounds on the screen.
    CRect PictureOnScreen()
    {
        // GetRect answers in the picture's own coordinates. The offset moves that to the page, and
        // Device turns each corner into pixels. The steps have to stay in this order, since the
        // offset is in page units and not in pixels.
        CRect r;
        picture->GetRect(&r);
        r.OffsetRect(Offset(picture));
        const CPoint a = Device(r.TopLeft()), b = Device(r.BottomRight());
        return CRect(a, b);
    }
    CCropTool& Crop() { return view.Tool<CCropTool>(); }
    CTvxBmp* picture = nullptr;
};

// For this rectangle the top band covers y 90 to 98 and the bottom band y 151 to 159: a band
// begins one pixel off the edge and ends before the eleventh. The edge itself, the pixel above the
// top edge and the inside all give 19, the code for no handle. The other codes name a side or a
// corner.
TEST(CropHandles, BandsOutsideTheRectangle)
{
    const CRect c(100, 100, 200, 150);
    struct Case {
        CPoint p;
        int code;
    } cases[] = {
        {{150, 90}, 1},  {{150, 98}, 1},  {{150, 99}, 19}, {{150, 100}, 19}, {{150, 89}, 19}, // above the top
        {{150, 151}, 5}, {{150, 159}, 5}, {{150, 160}, 19}, {{150, 150}, 19},                // below the bottom
        {{90, 90}, 3},   {{201, 90}, 0},  {{90, 151}, 7},   {{201, 151}, 4},                 // corners
        {{90, 120}, 8},  {{205, 120}, 10}, {{199, 120}, 19}, {{150, 120}, 19},               // sides, inside
    };
    for (const Case& k : cases)
        EXPECT_EQ(CropHandleHitTest(c, k.p), k.code) << k.p.x << "," << k.p.y;
}

// Moving shifts the whole rectangle back: 80..120 on a picture 100 wide is 20 too far right, so it
// becomes 60..100 and stays 40 wide. Sizing cuts the edge that sticks out, so the same rectangle
// becomes 80..100 and shrinks.
TEST(CropHandles, KeptOnThePicture)
{
    const CRect picture(0, 0, 100, 50);
    // A move keeps the size; sizing clamps each edge.
    EXPECT_EQ(KeepCropOnPicture(CRect(80, 40, 120, 60), picture, true), CRect(60, 30, 100, 50));
    // The same on the near sides: 10 too far left and 5 too high, so the rectangle moves by (10,
    // 5) and keeps its 30 x 15 size.
    EXPECT_EQ(KeepCropOnPicture(CRect(-10, -5, 20, 10), picture, true), CRect(0, 0, 30, 15));
    EXPECT_EQ(KeepCropOnPicture(CRect(80, 40, 120, 60), picture, false), CRect(80, 40, 100, 50));
    // The two axes are clamped apart from each other: left goes from -10 to 0 and bottom from 70
    // to 50, while top and right are already on the picture and stay.
    EXPECT_EQ(KeepCropOnPicture(CRect(-10, 10, 20, 70), picture, false), CRect(0, 10, 20, 50));
}

TEST(CropMode, DraggedOutsideStaysOnThePictureAndCropsInPlace)
{
    PictureScene s;
    // The same command serves twice: the first call enters the crop mode, the second, further
    // down, applies the rectangle and leaves the mode.
    Command(s, ID_PICTURE_CROP);
    ASSERT_EQ(s.app.m_mode, EditMode::Crop);
    EXPECT_EQ(s.view.GetMouseState(), MS_CROP_IDLE);
    const CRect pic = s.PictureOnScreen();
    const CPoint start(pic.left + pic.Width() / 2, pic.top + pic.Height() / 2);
    // The drag begins at the picture's centre and ends 80 pixels beyond its lower right corner, so
    // both far edges must be clamped while the corner where it began stays put.
    s.Drag(start, {start + CPoint(20, 20), CPoint(pic.right + 80, pic.bottom + 80)});
    EXPECT_EQ(s.view.GetMouseState(), MS_CROP_IDLE);
    EXPECT_EQ(s.Crop().CropRect(), CRect(start.x, start.y, pic.right, pic.bottom));
    // No outline left in XOR: the screen is what a repaint gives.
    EXPECT_TRUE(s.ShowsAsRepainted());

    // Counted after the drag, so the one added task can come only from applying the crop.
    const int before = s.Tasks().GetCount();
    Command(s, ID_PICTURE_CROP);
    ASSERT_EQ(s.Tasks().GetCount(), before + 1);
    auto* task = dynamic_cast<CCropDIBTask*>(s.Tasks().GetLastDoneTask());
    ASSERT_NE(task, nullptr);
    // The lower right quarter of the 8 x 4 cm picture, to a pixel.
    const CRect kept = task->GetCropRect();
    // The task keeps its rectangle in picture units, not in pixels. The centre of 8000000 x
    // 4000000 is (4000000, 2000000), and the tolerance of 100000 units is one millimetre, which
    // takes up the rounding of the way from the screen back to the picture.
    EXPECT_NEAR(kept.left, 4000000, 100000);
    EXPECT_NEAR(kept.top, 2000000, 100000);
    // The edges reached, within the pixel of the screen.
    EXPECT_NEAR(kept.right, 8000000, 100000);
    EXPECT_NEAR(kept.bottom, 4000000, 100000);
    // Applying must also tidy up: the mode goes back to selection and the tool forgets its
    // rectangle, or the next crop would start with the old one.
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);
    EXPECT_TRUE(s.Crop().CropRect().IsRectEmpty());
}

TEST(CropMode, HandlesMoveWithShiftAndCancel)
{
    PictureScene s;
    Command(s, ID_PICTURE_CROP);
    const CRect pic = s.PictureOnScreen();
    // A rectangle of 50 x 30 pixels, inset 10 pixels from the picture's corner so that the handle
    // bands around its top and left sides still lie on the picture.
    const CPoint a(pic.left + 10, pic.top + 10), b(pic.left + 60, pic.top + 40);
    s.Drag(a, {b});
    ASSERT_EQ(s.Crop().CropRect(), CRect(a, b));
    // Hovering: each zone's prompt.
    const struct {
        // Opposite sides share a prompt, as do the two corners tried here. Points 5 pixels outside
        // an edge fall in its band; the last point is 30 pixels off and must clear the prompt to
        // 0.
        CPoint at;
        UINT prompt;
    } zones[] = {
        {{a.x + 20, a.y + 10}, 51303}, {{a.x - 5, a.y - 5}, 51304}, {{b.x + 5, b.y + 5}, 51304},
        {{a.x - 5, a.y + 10}, 51305},  {{b.x + 5, a.y + 10}, 51305}, {{a.x + 20, a.y - 5}, 51306},
        {{a.x + 20, b.y + 5}, 51306},  {{b.x + 30, b.y + 30}, 0},
    };
    for (const auto& z : zones) {
        s.view.OnMouseMove(0, z.at);
        EXPECT_EQ(s.Crop().m_nPrompt, z.prompt) << z.at.x << "," << z.at.y;
    }
    // The top edge's band, 5 pixels above it.
    s.Drag(CPoint(a.x + 20, a.y - 5), {CPoint(a.x + 20, a.y + 8)});
    // The edge goes to the pointer and does not keep the distance at which it was grabbed: grabbed
    // at a.y - 5 and released at a.y + 8, it lands on a.y + 8, not 13 pixels lower than it was.
    EXPECT_EQ(s.Crop().CropRect(), CRect(a.x, a.y + 8, b.x, b.y));
    // Shift: the move follows the axis the pointer went farther along.
    const CRect before = s.Crop().CropRect();
    // The centre is well inside the rectangle, so this drag moves it and sizes nothing. Of the
    // (12, 4) travelled, Shift keeps the 12 across and drops the 4 down. The right edge ends 72
    // pixels from the picture's left side, so the picture must be shown wider than that, or the
    // clamp would alter the result.
    const CPoint inside = before.CenterPoint();
    s.Drag(inside, {inside + CPoint(12, 4)}, MK_SHIFT);
    EXPECT_EQ(s.Crop().CropRect(), CRect(before.left + 12, before.top, before.right + 12, before.bottom));
    EXPECT_TRUE(s.ShowsAsRepainted());

    const int tasks = s.Tasks().GetCount();
    // Cancelling records no task, since nothing in the document changed, and the cancel command is
    // disabled again once the mode is left.
    Command(s, ID_CROP_CANCEL);
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);
    EXPECT_TRUE(s.Crop().CropRect().IsRectEmpty());
    EXPECT_FALSE(Update(s, ID_CROP_CANCEL).m_bEnabled);
}

TEST(CropMode, ATurnedPictureIsReplacedByACroppedCopy)
{
    PictureScene s;
    // The turn is about (4000000, 2000000), the middle of the picture's own frame.
    s.picture->Transform(COperation(kTransformRotate, 0.2, 4000000, 2000000), TRUE, TRUE, TRUE);
    ASSERT_TRUE(s.picture->HasRotation());
    Command(s, ID_PICTURE_CROP);
    const CRect pic = s.PictureOnScreen();
    s.Drag(CPoint(pic.left + 5, pic.top + 5), {CPoint(pic.left + 30, pic.top + 20)});
    Command(s, ID_PICTURE_CROP);
    // An upright picture is cropped in place by a CCropDIBTask, as in the test before last. A
    // turned one goes through a CReplaceObjectTask instead, so code that follows the crop cannot
    // count on the same picture object still being on the page.
    EXPECT_NE(dynamic_cast<CReplaceObjectTask*>(s.Tasks().GetLastDoneTask()), nullptr);
    EXPECT_EQ(s.app.m_mode, EditMode::Selection);
}

// --- Masks --------------------------------------------------------------------------

struct MaskScene : PictureScene {
    // The picture with a closed 2 x 1 cm rectangle over its corner (or an open line).
    explicit MaskScene(BOOL bClosed = TRUE, int x = 2500000, int y = 2500000)
    {
        // The shape stands at (2.5, 2.5) cm and the picture at (2, 2) cm, so the shape begins 0.5
        // cm inside the picture on both axes. It is added to the selection, as the mask commands
        // need the picture and the shape selected together.
        shape = Shape(*this, x, y, bClosed);
        Page()->SelectObject(shape, TRUE);
    }
    // Reads the current selection, so it gives the group right after a mask command. Keep the
    // pointer before running a command that selects something else.
    CComplexDraw* MaskGroup() { return CComplexDraw::AsComplex(view.GetSingleSelection()); }
    CDraw* shape = nullptr;
};

// Two refusals and one success: an open line cannot be a mask, a picture alone has no candidate,
// and a closed shape with the picture is accepted. The direct command builds the mask without a
// dialog, which lets this test run it without a script.
TEST(MaskCommands, MaskWithAShapeOnlyForAPictureAndOneCandidate)
{
    {
        MaskScene open(FALSE);
        EXPECT_FALSE(Update(open, ID_MASK_WITH_SHAPE).m_bEnabled);
        EXPECT_FALSE(Update(open, ID_MASK_WITH_SHAPE_DIRECT).m_bEnabled);
    }
    {
        PictureScene alone;
        EXPECT_FALSE(Update(alone, ID_MASK_WITH_SHAPE).m_bEnabled);
    }
    MaskScene s;
    EXPECT_TRUE(Update(s, ID_MASK_WITH_SHAPE).m_bEnabled);
    Command(s, ID_MASK_WITH_SHAPE_DIRECT);
    auto* task = dynamic_cast<CMasqueBMPTask*>(s.Tasks().GetLastDoneTask());
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->GetGroup(), nullptr);
    EXPECT_EQ(task->GetGroup()->GetComplexType(), int(CMasqueBMPTask::kMaskedPicture));
}

TEST(MaskCommands, InvertTwiceFitAndSelectThePicture)
{
    MaskScene s;
    Command(s, ID_MASK_WITH_SHAPE_DIRECT);
    CComplexDraw* group = s.MaskGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(Update(s, ID_INVERT_MASK).m_bEnabled);
    const int tasks = s.Tasks().GetCount();
    // Making the mask has already touched the document, so the flag is cleared first; what is seen
    // below can then come only from the inversion.
    s.doc.SetModifiedFlag(FALSE);
    Command(s, ID_INVERT_MASK);
    EXPECT_EQ(group->GetComplexType(), int(CMasqueBMPTask::kInvertedMask));
    EXPECT_TRUE(s.doc.IsModified());
    // Inverting switches the group's type back and forth and adds no task, so the undo stack
    // cannot show the change. That is why the command has to mark the document modified itself.
    Command(s, ID_INVERT_MASK);
    EXPECT_EQ(group->GetComplexType(), int(CMasqueBMPTask::kMaskedPicture));
    EXPECT_EQ(s.Tasks().GetCount(), tasks);

    // The picture reaches outside its smaller mask: fitting crops it, once.
    Command(s, ID_FIT_TO_MASK);
    EXPECT_NE(dynamic_cast<CAjustMaskTask*>(s.Tasks().GetLastDoneTask()), nullptr);
    ASSERT_EQ(s.Tasks().GetCount(), tasks + 1);
    // After the first fit nothing of the picture is left outside the mask, so a second one must
    // add no task: an undo step that changes nothing would only confuse the user.
    Command(s, ID_FIT_TO_MASK);
    EXPECT_EQ(s.Tasks().GetCount(), tasks + 1);

    // The picture inside the group becomes the single selection, and it is the same object that
    // went in, not a copy.
    Command(s, ID_SELECT_MASKED_PICTURE);
    EXPECT_EQ(s.view.GetSingleSelection(), s.picture);
}

TEST(MaskCommands, MoveTheMaskUntilTheNextClick)
{
    MaskScene s;
    Command(s, ID_MASK_WITH_SHAPE_DIRECT);
    // The command starts the move without a button held down: the shape inside the group is
    // selected and follows the pointer until a click drops it.
    Command(s, ID_MOVE_MASK);
    EXPECT_EQ(s.view.GetMouseState(), MS_MASK_MOVING);
    EXPECT_EQ(s.view.GetSingleSelection(), s.shape);
    const CPoint before = s.Offset(s.shape);
    // The move is measured from the view's last button-down point, so the test takes its start
    // from there. A point of its own choosing would add an unknown distance to the shift of 10
    // pixels.
    const CPoint from = s.view.m_ptLastDown;
    s.view.OnMouseMove(0, from + CPoint(10, 0));
    // The click comes at the place the pointer already reached, so it ends the move without adding
    // to it. The pointer went only sideways, hence x grows and y must not change at all.
    s.view.OnLButtonDown(MK_LBUTTON, from + CPoint(10, 0));
    s.view.OnLButtonUp(0, from + CPoint(10, 0));
    EXPECT_NE(s.view.GetMouseState(), MS_MASK_MOVING);
    EXPECT_GT(s.Offset(s.shape).x, before.x);
    EXPECT_EQ(s.Offset(s.shape).y, before.y);
}

TEST(MaskCommands, ConvertToTransparentKeepsWhatTheMaskShowedInOneStep)
{
    // The 2 x 1 cm mask at (0.5, 0.5) cm inside the 8 x 4 cm picture.
    MaskScene s;
    Command(s, ID_MASK_WITH_SHAPE_DIRECT);
    ASSERT_TRUE(Update(s, ID_CONVERT_TO_TRANSPARENT).m_bEnabled);
    const int tasks = s.Tasks().GetCount();
    Command(s, ID_CONVERT_TO_TRANSPARENT);
    ASSERT_EQ(s.Tasks().GetCount(), tasks + 1);
    auto* made = dynamic_cast<CTvxBmp*>(s.view.GetSingleSelection());
    ASSERT_NE(made, nullptr);
    // The result is a new picture, and the original stays alive in the undo step; the check after
    // Undo relies on that.
    ASSERT_NE(made, s.picture);
    EXPECT_EQ(made->m_dib.m_nTransparency, int(CDIB::kAlphaMask));
    const QImage result = L_BitmapToImage(&made->m_dib.m_bmpResult);
    // The size is still 80 x 40: converting hides what lies outside the mask through the alpha
    // channel and does not crop it away. The points below are one inside the mask, one far outside
    // it and one between the picture's corner and the mask.
    ASSERT_EQ(result.size(), QSize(80, 40));
    // 10 pixels a centimetre: the mask covers x 5..25, y 5..15.
    EXPECT_EQ(qAlpha(result.pixel(15, 10)), 255);
    EXPECT_EQ(qAlpha(result.pixel(60, 30)), 0);
    EXPECT_EQ(qAlpha(result.pixel(2, 2)), 0);
    // One undo gives the masked picture back.
    s.Tasks().Undo();
    EXPECT_NE(CComplexDraw::AsComplex(s.picture->GetParent()), nullptr);
}

// --- Colours and ungrouping ---------------------------------------------------------

TEST(ViewPictureCommands, RestoreColoursRemovesOnlyTheBlackAndWhite)
{
    PictureScene s;
    const int tasks = s.Tasks().GetCount();
    Command(s, ID_PICTURE_RESTORE_COLORS);
    // Without an effect to remove, the command must leave the undo stack alone.
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
    Command(s, ID_PICTURE_BLACK_WHITE);
    ASSERT_EQ(s.picture->m_dib.m_effects.size(), 1u);
    Command(s, ID_PICTURE_RESTORE_COLORS);
    // Restoring is a task of its own and not an undo of the black and white, hence two more tasks
    // than at the start.
    EXPECT_EQ(s.Tasks().GetCount(), tasks + 2);
    EXPECT_TRUE(s.picture->m_dib.m_effects.empty());
}

TEST(ViewPictureCommands, UngroupAsksBeforeDroppingClonesAndRemovesTheMask)
{
    MaskScene s;
    Command(s, ID_MASK_WITH_SHAPE_DIRECT);
    CComplexDraw* group = s.MaskGroup();
    ASSERT_NE(group, nullptr);
    ASSERT_TRUE(Update(s, ID_UNGROUP).m_bEnabled);
    const int tasks = s.Tasks().GetCount();
    {
        // A script without answers, in its own block: it only counts, and it is gone before the
        // later script with IDNO takes its place.
        CMessageBoxScript script;
        Command(s, ID_UNGROUP);
        EXPECT_EQ(script.Count(), 0); // no clone, no question
    }
    EXPECT_EQ(s.Tasks().GetCount(), tasks + 1);
    EXPECT_EQ(s.picture->GetParent(), s.Page());

    // Grouped again and cloned: "Non" to dropping the clones leaves both.
    s.Tasks().Undo();
    // The group pointer from before the ungroup is used again, so Undo must bring back the same
    // object and not a rebuilt one. The group is selected here because the clone task works on the
    // selection, and once more after it because ungrouping does too.
    s.Page()->SelectObject(group, FALSE);
    s.Tasks().AddTask(new CCloneTask(&s.doc, 50000, 60000));
    s.Page()->SelectObject(group, FALSE);
    ASSERT_TRUE(group->HasClones(FALSE));
    // Counted after cloning, so a refused ungroup must leave exactly this number.
    const int withClone = s.Tasks().GetCount();
    CMessageBoxScript script{IDNO};
    Command(s, ID_UNGROUP);
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text,
              CString::FromUtf8("Cette opération nécessite la suppression de tous les clones.\nVoulez-vous continuer ?"));
    EXPECT_EQ(s.Tasks().GetCount(), withClone);
    EXPECT_EQ(s.picture->GetParent(), group);
}

// A transparency dialog that applies black and white `applied` times, then
// is cancelled; a colourise dialog that picks the two-colour style.
class ScriptedDialogs : public CPictureDialogRunner {
public:
    // Registers itself as the one dialog runner for the whole program and unregisters when
    // destroyed, without putting an earlier runner back; two of them must not overlap. It keeps a
    // reference to the document, so declare it after the scene, which makes it go first.
    explicit ScriptedDialogs(CTavixDoc& doc, int applied) : m_doc(doc), m_applied(applied) { SetPictureDialogs(this); }
    ~ScriptedDialogs() override { SetPictureDialogs(nullptr); }
    PictureDialogEnd Transparency(CTavixView&, CTvxBmp& picture) override
    {
        // The effects go on the undo stack while the dialog is open, as a live preview does. The
        // answer then says not accepted and how many tasks were added, which tells the command how
        // many to take back.
        for (int i = 0; i < m_applied; ++i) {
            SEffet effect;
            effect.m_nType = 7;
            m_doc.m_taskStack.AddTask(new CEffetTask(&m_doc, &picture, &effect));
        }
        return {false, m_applied};
    }
    bool Colorize(CTavixView&, CTvxBmp&, ColorizeChoice& choice) override
    {
        choice.colour = 0x112233;
        choice.style = ColorizeChoice::kTwoColours;
        choice.secondColour = 0x445566;
        choice.slider = 0x7F;
        return true;
    }

private:
    CTavixDoc& m_doc;
    int m_applied;
};

// Three tasks were added during the dialog and the count is back where it was. An undo alone would
// leave them on offer for redo, so the empty redo name is the check that they are really gone.
TEST(ViewPictureCommands, CancelledTransparencyLeavesNothingToRedo)
{
    PictureScene s;
    const int tasks = s.Tasks().GetCount();
    ScriptedDialogs dialogs(s.doc, 3);
    Command(s, ID_PICTURE_TRANSPARENCY);
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
    EXPECT_EQ(s.Tasks().GetRedoName()[0], '\0');
    EXPECT_TRUE(s.picture->m_dib.m_effects.empty());

    Command(s, ID_PICTURE_COLORIZE);
    ASSERT_EQ(s.picture->m_dib.m_effects.size(), 1u);
    EXPECT_EQ(s.picture->m_dib.m_effects[0]->m_nParam3, 0x112233u);
    // The slider sits in the top byte above the second colour: 0x7F and 0x445566 make 0x7F445566.
    // The first colour has a parameter to itself.
    EXPECT_EQ(s.picture->m_dib.m_effects[0]->m_nParam4, 0x7F445566u);
}

// --- Replacing and linking the file ------------------------------------------------------

// The open file dialog, when it comes up, picks path; then, when given,
// the next dialog gets its own steps.
void PickFileWhenAsked(const QString& path, std::function<void()> then = {})
{
    // Call this before the command or click that opens the file dialog, since that call does not
    // return until the dialog closes. For the same reason path and then are captured by value:
    // this function has returned long before they are used. If another dialog is on top, the
    // function arms itself again and waits for the next turn.
    pavo_test::WhenModal([path, then] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog) { // the dialog that opens it is still on top
            PickFileWhenAsked(path, then);
            return;
        }
        dialog->selectFile(path);
        // QFileDialog makes accept protected, so it is called by name through the meta-object. The
        // follow-up is armed only after that, so that it meets the next dialog and not this one.
        QMetaObject::invokeMethod(dialog, "accept");
        if (then)
            pavo_test::WhenModal(then);
    });
}

TEST(ViewPictureCommands, DoubleClickChangesThePictureAndAnUnreadableFileChangesNothing)
{
    // A file with a picture's suffix but plain text inside: the file dialog takes it, and it is
    // the reading that must fail.
    QTemporaryDir dir;
    const QString bad = dir.filePath("pas-une-image.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("rien d'une image");
    file.close();
    PictureScene s;
    const int tasks = s.Tasks().GetCount();
    const int width = s.picture->m_dib.m_bmpOriginal.Width;
    CMessageBoxScript script{IDOK};
    // The sizing question comes first, with its defaults.
    bool defaults = false;
    PickFileWhenAsked(bad, [&] {
        defaults = IsChecked(CDlgAskResizeBmp::IDC_INSIDE) && IsChecked(CDlgAskResizeBmp::IDC_REDUCE);
        pavo_test::ClickModal(IDOK);
    });
    const CPoint centre = s.PictureOnScreen().CenterPoint();
    // Goes through the window's own mouse events and not through a command, so the route from the
    // double click to the file dialog is tested too.
    DoubleClickOn(s.Window(), Q(centre));
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8("Import : Format de fichier non reconnu !"));
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
    // The failed try must not linger as something to redo either. Together with the unchanged
    // count and width this shows that nothing was recorded and nothing replaced.
    EXPECT_EQ(s.Tasks().GetRedoName()[0], '\0');
    EXPECT_EQ(s.picture->m_dib.m_bmpOriginal.Width, width);
    EXPECT_TRUE(defaults);
}

TEST(ViewPictureCommands, LinkingAskedForAMissingOriginalAndToggledWithoutATask)
{
    QTemporaryDir dir;
    PictureScene s;
    const int tasks = s.Tasks().GetCount();
    // Names a file that was never written, which is how a picture looks after its original has
    // gone.
    s.picture->m_dib.m_strFileName = CString::FromQString(dir.filePath("parti.png"));
    {
        CMessageBoxScript script{IDNO};
        Command(s, ID_PICTURE_LINK);
        EXPECT_EQ(script.Count(), 1);
        EXPECT_EQ(s.picture->m_dib.m_bLinked, 0);
    }
    // Found again: the file is read and the picture linked to it.
    const QString found = dir.filePath("retrouve.png");
    QImage image(30, 20, QImage::Format_RGB32);
    // The file is 30 pixels wide and the picture 80, so the width read below tells whether the
    // file was really loaded.
    image.fill(qRgb(10, 200, 10));
    ASSERT_TRUE(image.save(found));
    CMessageBoxScript script{IDYES};
    PickFileWhenAsked(found);
    Command(s, ID_PICTURE_LINK);
    EXPECT_EQ(s.picture->m_dib.m_bLinked, 1);
    EXPECT_EQ(s.picture->m_dib.m_bmpOriginal.Width, 30);
    EXPECT_EQ(Update(s, ID_PICTURE_LINK).m_nCheck, 1);
    // The same command unlinks a linked picture. Neither direction adds a task, so the modified
    // flag is what records the change, and the user cannot undo it.
    Command(s, ID_PICTURE_LINK);
    EXPECT_EQ(s.picture->m_dib.m_bLinked, 0);
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
    EXPECT_TRUE(s.doc.IsModified());
}

// Every picture command reaches a handler and an update rule from the view,
// and shows its text in the status bar; the texts the menus' owners wrote
// are checked word for word (nullptr: any non-empty prompt).
TEST(ViewPictureCommands, EachCommandHasItsRouteAndStatusText)
{
    struct Row {
        UINT id;
        const char* status;
    };
    const Row rows[] = {
        {567, "Mixer les images"},
        {565, "Masque avec la forme"},
        {568, nullptr},
        {667, nullptr},
        {164, nullptr},
        {569, nullptr},
        {33366, nullptr},
        {33372, nullptr},
        {51302, nullptr},
        {33114, nullptr},
        {33115, nullptr},
        {33010, "Donne une transparence à l'image"},
        {2327, nullptr},
        {33101, "Colorise l'image"},
        {33081, nullptr},
        {33082, "Supprime les effets appliqués précédemment"},
        {33270, nullptr},
        {33274, nullptr},
        {33275, nullptr},
        {33276, nullptr},
        {33277, nullptr},
        {33281, nullptr},
        {33282, nullptr},
        {33284, nullptr},
        {33301, "Découpe l'image selon la grille"},
        {33297, nullptr},
        {32917, nullptr},
        {32793, "Importe une image pour remplacer l'actuelle"},
        {33100, nullptr},
        {33094, nullptr},
        {32792, nullptr},
        {32911, "Diminue la résolution de l'image"},
        {32885, nullptr},
        {32805, nullptr},
    };
    PictureScene s;
    for (const Row& row : rows) {
        // The probe asks whether a handler exists for the command. Running the commands instead
        // would open their dialogs one after the other.
        EXPECT_TRUE(s.view.OnCmdMsg(row.id, CN_COMMAND_PROBE, 0)) << row.id << " has no handler";
        // An update rule of its own, or the handler's presence as forwarded commands have.
        CCmdUI ui(row.id);
        EXPECT_TRUE(s.view.OnCmdMsg(row.id, CN_UPDATE_COMMAND_UI, reinterpret_cast<LPARAM>(&ui)) ||
                    row.id == ID_EXPORT_OBJECT_IMAGE)
            << row.id << " has no update rule";
        CString text;
        text.LoadString(row.id);
        // A command's string holds the status text, then a newline and the tooltip, as MFC lays it
        // out; the part before the newline is compared.
        const QString prompt = text.ToQString().section(u'\n', 0, 0);
        if (row.status)
            EXPECT_EQ(prompt, QString::fromUtf8(row.status)) << row.id;
        else
            EXPECT_FALSE(prompt.isEmpty()) << row.id << " has no status text";
    }
    // The ones a lone picture takes are alive with it selected.
    for (UINT id : {33010u, 2327u, 33082u, 33275u, 33301u, 32917u, 32793u, 32792u, 32911u, 32885u, 33284u, 32805u}) {
        CCmdUI ui(id);
        // Runs the update rule as a menu does when it opens. An id belongs in this list only if
        // its command needs nothing beyond one selected picture.
        ui.DoUpdate(&s.view);
        EXPECT_TRUE(ui.m_bEnabled) << id;
    }
}

// --- Cutting over the grid ------------------------------------------------------------

TEST(PictureCut, WindowsComputedByHand)
{
    using C = PictureCutChoice;
    // The windows are cut from the scaled picture, which is scaled about its own centre. In the
    // first row 8000 x 2000 must fit two cells, 6000 x 2000, so the scale is 0.75 and the size
    // 6000 x 1500. Around the centre (4000, 1000) that spans x 1000 to 7000 and y 250 to 1750, and
    // the shift is (2500 - 1500) / 2 = 500.
    struct Case {
        CRect rect;
        bool across;
        C choice;
        double scale;
        int shift;
        std::vector<CRect> windows;
    } cases[] = {
        // 4:1 into two 3000 x 2000 cells across: fitted on the width, centred in the 2500 step.
        {{0, 0, 8000, 2000}, true, {C::kFit, 2}, 0.75, 500, {{1000, 250, 4000, 1750}, {4000, 250, 7000, 1750}}},
        // The same covering the cells: the height fits, the kept part starts 1000 in.
        {{0, 0, 8000, 2000}, true, {C::kCover, 2, 0.125, true}, 1.0, 0, {{1000, 0, 4000, 2000}, {4000, 0, 7000, 2000}}},
        // 1:4 down three cells, centred in the 3500 step.
        {{0, 0, 2000, 8000}, false, {C::kFit, 3}, 0.75, 1000,
         {{250, 1000, 1750, 3000}, {250, 3000, 1750, 5000}, {250, 5000, 1750, 7000}}},
        // Four cells wanted, the picture ends in the third.
        {{0, 0, 8000, 2000}, true, {C::kFit, 4}, 1.0, 0, {{0, 0, 3000, 2000}, {3000, 0, 6000, 2000}, {6000, 0, 8000, 2000}}},
    };
    for (const Case& k : cases) {
        // Cells are 3000 x 2000 and follow each other at 3500 x 2500, so there are gaps of 500. A
        // picture that fills the cell's other side gets no shift, as the second and fourth rows
        // show. In the fourth, the third window is only 2000 wide and there is no fourth, so
        // windows can be fewer than the pieces asked for.
        const PictureCutPlan plan = PlanPictureCut(k.rect, CSize(3000, 2000), CPoint(3500, 2500), k.across, k.choice);
        EXPECT_DOUBLE_EQ(plan.scale, k.scale);
        EXPECT_EQ(plan.centringShift, k.shift);
        EXPECT_EQ(plan.windows, k.windows);
    }
}

TEST(PictureCut, SixPiecesOnATwoByTwoPageAddAPageUndoneInOneStep)
{
    PictureScene s;
    s.Page()->ApplyGrid(10000000, 14000000, 9000000, 13000000, 500000, 500000, 0, 0, 2, 2, -1, 2);
    int columns = 0, rows = 0;
    ASSERT_EQ(s.Page()->GetPartCount(columns, rows), 4);
    const int objects = s.Page()->GetChildCount();
    PictureCutChoice choice;
    choice.mode = PictureCutChoice::kCover;
    choice.pieces = 6;
    // Pieces and new page come back as one CMultiTask, which is what lets a single Undo take back
    // both.
    CMultiTask* task = CutPictureOverGrid(&s.doc, s.picture, choice, nullptr);
    ASSERT_NE(task, nullptr);
    s.Tasks().AddTask(task);
    ASSERT_EQ(s.doc.GetPageCount(), 2);
    // The original goes and four pieces take its place, one for each part of the 2 x 2 page; the
    // two left over go to the second page.
    EXPECT_EQ(s.doc.GetPage(0)->GetChildCount(), objects - 1 + 4);
    EXPECT_EQ(s.doc.GetPage(1)->GetChildCount(), 2);
    // Positions are gathered page by page in child order, so the comparison after Redo also
    // requires the pieces to return in the same order, not merely to the same places.
    std::vector<CPoint> placed;
    for (int n = 0; n < 2; ++n)
        for (POSITION pos = s.doc.GetPage(n)->GetFirstChildPosition(nullptr); pos;) {
            CDraw* piece = s.doc.GetPage(n)->GetNextChild(&pos);
            POINT at{};
            s.doc.GetPage(n)->GetChildOffset(&at, piece);
            placed.push_back(at);
        }

    s.Tasks().Undo();
    EXPECT_EQ(s.doc.GetPageCount(), 1);
    EXPECT_EQ(s.doc.GetPage(0)->GetChildCount(), objects);
    s.Tasks().Redo();
    ASSERT_EQ(s.doc.GetPageCount(), 2);
    EXPECT_EQ(s.doc.GetPage(1)->GetChildCount(), 2);
    std::vector<CPoint> again;
    for (int n = 0; n < 2; ++n)
        for (POSITION pos = s.doc.GetPage(n)->GetFirstChildPosition(nullptr); pos;) {
            CDraw* piece = s.doc.GetPage(n)->GetNextChild(&pos);
            POINT at{};
            s.doc.GetPage(n)->GetChildOffset(&at, piece);
            again.push_back(at);
        }
    EXPECT_EQ(again, placed);
}


// --- The questions of the picture commands -------------------------------------------------

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;

// An empty result can mean an empty field, a missing control or one that is no line edit. Compare
// it with the text expected and not with emptiness.
QString ModalText(int id)
{
    auto* edit = qobject_cast<QLineEdit*>(ModalControl(id));
    return edit ? edit->text().trimmed() : QString();
}

// A missing control counts as disabled here and as hidden below, so a false result alone does not
// prove that the control exists.
bool ModalEnabled(int id) { return ModalControl(id) && ModalControl(id)->isEnabled(); }
bool ModalShown(int id) { return ModalControl(id) && ModalControl(id)->isVisible(); }

TEST(PictureQuestions, ResolutionProposesAtMost150AndOnlyLowersIt)
{
    // 80 pixels over a frame of 300 and of 96 dots per inch.
    struct Case {
        int frameWidth;
        const char* current;
        const char* proposed;
    } cases[] = {{677333, "300", "150"}, {2116666, "96", "96"}};
    // An inch is 2540000 units. 80 pixels over 677333 units, 0.267 inch, make 300 dots per inch,
    // and over 2116666 units, 0.833 inch, they make 96. The proposal is the smaller of 150 and the
    // current value. Each case has its own scene, as accepting the first one changes the picture.
    for (const Case& c : cases) {
        PictureScene s;
        s.picture->SetFrameRect(CRect(0, 0, c.frameWidth, c.frameWidth / 2));
        const int tasks = s.Tasks().GetCount();
        QString current, proposed;
        // Armed before the command, because the command does not return until its dialog is
        // closed.
        WhenModal([&] {
            current = ModalText(CDlgImageDPI::IDC_CURRENT);
            proposed = ModalText(CDlgImageDPI::IDC_WANTED);
            ClickModal(IDOK);
        });
        Command(s, ID_PICTURE_RESOLUTION);
        EXPECT_EQ(current, c.current);
        EXPECT_EQ(proposed, c.proposed);
        // 96 kept changes nothing; 150 of 300 halves the pixels in one task.
        EXPECT_EQ(s.Tasks().GetCount(), tasks + (std::string(c.current) == "300" ? 1 : 0));
    }
    // More than the current resolution is refused and the dialog stays.
    PictureScene s;
    s.picture->SetFrameRect(CRect(0, 0, 677333, 338666));
    CMessageBoxScript script{IDOK};
    bool stayed = false;
    WhenModal([&] {
        pavo_test::TypeAndLeave(CDlgImageDPI::IDC_WANTED, "400");
        ClickModal(IDOK);
        // The refused IDOK must leave a dialog open, so there is still a modal window at this
        // point. The cancel after it is what closes the dialog and lets the command return.
        stayed = QApplication::activeModalWidget() != nullptr;
        ClickModal(IDCANCEL);
    });
    const int tasks = s.Tasks().GetCount();
    Command(s, ID_PICTURE_RESOLUTION);
    EXPECT_TRUE(stayed);
    // How many times the refusal is said is left open; what matters is that it is said and that no
    // task results.
    EXPECT_GE(script.Count(), 1);
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
}

TEST(PictureQuestions, MixingKeepsTheFieldPictureSecondAndSwapsOnRequest)
{
    {
        PictureScene s;
        CTvxBmp* other = NewPicture();
        CDlgCombiDIB dialog;
        CString field = "?photo";
        // The first character is set as the single byte 0xB5, since written in this UTF-8 source
        // it would become two bytes. A name that begins with it marks the picture as a field, and
        // such a picture must be second: it was passed first, so the order is fixed and the swap
        // already on.
        field.SetAt(0, char(0xB5));
        s.picture->SetInternalName(field);
        dialog.InitFromPictures(s.picture, other);
        EXPECT_TRUE(dialog.m_bFixedOrder);
        EXPECT_EQ(dialog.m_bSwap, 1);
        // This picture was never put on a page, so the test still owns it.
        delete other;
    }
    // Mixed as they come, then with "Permuter": the other picture keeps the mix.
    std::vector<bool> mixedIntoFirst;
    for (bool swap : {false, true}) {
        // Each pass has a new scene, so the swap is the only difference between them.
        PictureScene s;
        CTvxBmp* second = Put(s, NewPicture(), 3000000, 3000000);
        s.Page()->SelectObject(second, TRUE);
        bool swapShown = false;
        WhenModal([&] {
            swapShown = ModalShown(CDlgCombiDIB::IDC_SWAP);
            if (swap)
                ClickModal(CDlgCombiDIB::IDC_SWAP);
            ClickModal(IDOK);
        });
        Command(s, ID_MIX_PICTURES);
        EXPECT_TRUE(swapShown);
        EXPECT_NE(dynamic_cast<CCombiDIBTask*>(s.Tasks().GetLastDoneTask()), nullptr);
        // The mix is stored as an effect on one of the two pictures. If the first has none it must
        // be the second, and the count checked next fails if neither has it.
        CTvxBmp* mixed = s.picture->m_dib.m_effects.empty() ? second : s.picture;
        ASSERT_EQ(mixed->m_dib.m_effects.size(), 1u);
        EXPECT_EQ(mixed->m_dib.m_effects[0]->m_nType, SEffet::kCombine);
        mixedIntoFirst.push_back(mixed == s.picture);
    }
    // Which picture keeps the mix by default is not fixed here; only that "Permuter" changes it.
    EXPECT_NE(mixedIntoFirst[0], mixedIntoFirst[1]);
}

TEST(PictureQuestions, BlackAndWhiteOnlyWhileConvertingAMetafile)
{
    CDlgEmf dialog;
    std::vector<bool> enabled;
    WhenModal([&] {
        // Read before and after the click on the convert box, since black and white has a meaning
        // only for a picture that is converted. The expected pair is therefore off, then on.
        enabled.push_back(ModalEnabled(CDlgEmf::IDC_BLACK_AND_WHITE));
        ClickModal(CDlgEmf::IDC_CONVERT);
        enabled.push_back(ModalEnabled(CDlgEmf::IDC_BLACK_AND_WHITE));
        ClickModal(CDlgEmf::IDC_BLACK_AND_WHITE);
        ClickModal(IDOK);
    });
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(enabled, (std::vector<bool>{false, true}));
    EXPECT_EQ(dialog.m_bConvert, 1);
    EXPECT_EQ(dialog.m_bBlackAndWhite, 1);
}

TEST(PictureQuestions, TheMenusMaskAsksAndCancelAddsNothing)
{
    MaskScene s;
    const int tasks = s.Tasks().GetCount();
    // Each dialog needs its own arming: this one for the cancelled round, the next for the
    // accepted one. The selection survives the cancel, so the second command works on the same
    // picture and shape.
    WhenModal([] { ClickModal(IDCANCEL); });
    Command(s, ID_MASK_WITH_SHAPE);
    EXPECT_EQ(s.Tasks().GetCount(), tasks);
    WhenModal([] {
        ClickModal(CDlgMasque::IDC_KEEP);
        ClickModal(CDlgMasque::IDC_INVERT);
        ClickModal(IDOK);
    });
    Command(s, ID_MASK_WITH_SHAPE);
    auto* task = dynamic_cast<CMasqueBMPTask*>(s.Tasks().GetLastDoneTask());
    ASSERT_NE(task, nullptr);
    ASSERT_NE(task->GetGroup(), nullptr);
    EXPECT_EQ(task->GetGroup()->GetComplexType(), int(CMasqueBMPTask::kInvertedMask));
}

TEST(PictureQuestions, CuttingStartsOnThePagesPartsAndCancelLeavesThePicture)
{
    PictureScene s;
    // Two columns of five parts: the parts run downwards.
    s.Page()->ApplyGrid(10000000, 5000000, 9000000, 4500000, 500000, 500000, 0, 0, 2, 5, -1, 2);
    // Cancelling must leave this number as it is, even though the preview in the dialog was
    // changed twice.
    const int objects = s.Page()->GetChildCount();
    QString count;
    int lower = 0, upper = 0;
    CSize tenParts, threeParts;
    QSize wholeShape, fillShape;
    WhenModal([&] {
        auto* dialog = dynamic_cast<CDlgDecoupeImage*>(CWnd::FromHandlePermanent(QApplication::activeModalWidget()));
        ASSERT_NE(dialog, nullptr);
        count = ModalText(CDlgDecoupeImage::IDC_COUNT);
        static_cast<CSpinButtonCtrl*>(dialog->GetDlgItem(CDlgDecoupeImage::IDC_SPIN))->GetRange32(lower, upper);
        tenParts = dialog->GetStrip();
        wholeShape = QSize(dialog->GetPreview().Width, dialog->GetPreview().Height);
        // The field has to be left before the strip is read, since that is when the typed number
        // takes effect.
        pavo_test::TypeAndLeave(CDlgDecoupeImage::IDC_COUNT, "3");
        threeParts = dialog->GetStrip();
        ClickModal(CDlgDecoupeImage::IDC_FILL);
        fillShape = QSize(dialog->GetPreview().Width, dialog->GetPreview().Height);
        ClickModal(IDCANCEL);
    });
    Command(s, ID_PICTURE_CUT_TO_GRID);
    EXPECT_EQ(count, "10");
    EXPECT_EQ(lower, 1);
    EXPECT_EQ(upper, 50);
    // A part is 9000000 x 4500000 units, and ten of them one below the other make 45000000. Three
    // parts make 13500000; the next check multiplies both sides rather than dividing, so no
    // rounding comes in.
    EXPECT_EQ(tenParts, CSize(9000000, 45000000));
    EXPECT_EQ(threeParts.cy * 10, tenParts.cy * 3);
    // Whole: the strip's proportions (a tall column); filling: the picture's (2:1).
    EXPECT_LT(wholeShape.width(), wholeShape.height());
    EXPECT_NEAR(double(fillShape.width()) / fillShape.height(), 2.0, 0.05);
    EXPECT_EQ(s.Page()->GetChildCount(), objects);
}

// A linked picture read from a file of the scratch folder.
CTvxBmp* LinkedPicture(ViewScene& s, const QString& path, int link = 1)
{
    // Link 1 is a linked file, 0 an embedded picture that remembers its file, and 2 a file already
    // missing at opening, which is therefore not written. The file is 20 x 10 but the picture
    // keeps its 80 x 40 image, so a reload shows in the width.
    CTvxBmp* p = Put(s, NewPicture(), 1000000, 1000000);
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(200, 20, 20));
    if (!path.isEmpty() && link != 2)
        image.save(path);
    p->m_dib.m_strFileName = CString::FromQString(path);
    p->m_dib.m_bLinked = link;
    // Taken after the file is written, so the recorded size and time match the disk and the
    // picture counts as unchanged. Tests then alter one of the two to make a difference. A missing
    // file records 0 for both.
    const QFileInfo info(path);
    p->m_dib.m_nDiskSize = int(info.size());
    p->m_dib.m_timeFile = info.exists() ? info.lastModified().toSecsSinceEpoch() : 0;
    return p;
}

// Selects the list's line of the file.
void SelectLine(const QString& path)
{
    // Rows are found by their text, since their order is not fixed. If no row has this path the
    // selection stays as it was, and if several have it the last one is chosen.
    auto* list = qobject_cast<QListWidget*>(ModalControl(CDlgImagesLiees::IDC_LIST));
    ASSERT_NE(list, nullptr);
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text() == path)
            list->setCurrentRow(i);
}

// Sorted, so the result can be compared without knowing the order of the rows. It must be read
// while the entries are those of interest, as the dialog changes them.
std::vector<int> SortedStates(const CDlgImagesLiees& dialog)
{
    std::vector<int> states;
    for (int i = 0; i < dialog.GetEntryCount(); ++i)
        states.push_back(dialog.GetEntryState(i));
    std::sort(states.begin(), states.end());
    return states;
}

TEST(LinkedPictures, EntryStatesFollowTheFiles)
{
    QTemporaryDir dir;
    PictureScene s;
    CTvxBmp* same = LinkedPicture(s, dir.filePath("a.png"));
    CTvxBmp* newer = LinkedPicture(s, dir.filePath("b.png"));
    // An earlier recorded time makes the file on disk look 100 seconds newer, which counts as a
    // change. The other way round, as for d.png, it does not; a different size does, by as little
    // as one byte.
    newer->m_dib.m_timeFile -= 100;
    CTvxBmp* resized = LinkedPicture(s, dir.filePath("c.png"));
    resized->m_dib.m_nDiskSize += 1;
    CTvxBmp* older = LinkedPicture(s, dir.filePath("d.png"));
    older->m_dib.m_timeFile += 100; // replaced by an older copy of the same size
    CTvxBmp* missingAtOpening = LinkedPicture(s, dir.filePath("gone.png"), 2);
    CTvxBmp* missingNow = LinkedPicture(s, dir.filePath("e.png"));
    // Removed only after its size and time were recorded: the link was good at opening and broke
    // later, which is a state of its own.
    QFile::remove(dir.filePath("e.png"));
    using D = CDlgImagesLiees;
    EXPECT_EQ(D::EntryState(*s.picture), D::kEmbedded);
    EXPECT_EQ(D::EntryState(*same), D::kLinked);
    EXPECT_EQ(D::EntryState(*newer), D::kChanged);
    EXPECT_EQ(D::EntryState(*resized), D::kChanged);
    EXPECT_EQ(D::EntryState(*older), D::kLinked);
    EXPECT_EQ(D::EntryState(*missingAtOpening), D::kMissingAtOpening);
    EXPECT_EQ(D::EntryState(*missingNow), D::kMissingNow);

    CString oldHead, newHead;
    // The common tail of the two paths, here \Photos\a.jpg, is dropped and what differs before it
    // is returned. In the last check one path is a bare file name, so there is no pair of heads
    // and the answer is false.
    ASSERT_TRUE(D::DifferingHeads("C:\\Old\\Photos\\a.jpg", "D:\\New\\Photos\\a.jpg", oldHead, newHead));
    EXPECT_EQ(oldHead, CString("C:\\Old"));
    EXPECT_EQ(newHead, CString("D:\\New"));
    EXPECT_FALSE(D::DifferingHeads("a.jpg", "/x/a.jpg", oldHead, newHead));
}

TEST(LinkedPictures, FindingOneRelinksTheOthersAndGatheringNeverOverwrites)
{
    QTemporaryDir old, moved, shared;
    QDir().mkpath(moved.filePath("Photos/Sub"));
    PictureScene s;
    CTvxBmp* a = LinkedPicture(s, old.filePath("Photos/a.jpg"), 2);
    CTvxBmp* b = LinkedPicture(s, old.filePath("Photos/b.png"), 2);
    CTvxBmp* c = LinkedPicture(s, old.filePath("Photos/Sub/c.png"), 2);
    // A link to a file that is no picture: never gathered.
    const QString notes = moved.filePath("notes.txt");
    {
        QFile f(notes);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pas une image");
    }
    CTvxBmp* text = LinkedPicture(s, notes);
    QImage image(12, 6, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The format is given because QImage::save would otherwise choose it from the suffix. This is
    // a PNG named .jpg, and it is still read at its 12 pixels width below, so the reader cannot go
    // by the suffix.
    ASSERT_TRUE(image.save(moved.filePath("Photos/a.jpg"), "PNG"));
    ASSERT_TRUE(image.save(moved.filePath("Photos/b.png")));
    ASSERT_TRUE(image.save(moved.filePath("Photos/Sub/c.png")));
    // One picture of the same name already in the shared folder.
    ASSERT_TRUE(image.save(shared.filePath("b.png")));
    CDlgImagesLiees dialog(&s.doc);
    std::vector<int> before, afterFind;
    // Starts at -1 so that a script that never ran is not taken for a disabled button.
    int gatherEnabled = -1;
    WhenModal([&] {
        before = SortedStates(dialog);
        SelectLine(old.filePath("Photos/a.jpg"));
        // The picker is armed before the click, because the click opens a file dialog inside this
        // one. Until that comes up the linked pictures dialog is still on top and the picker
        // waits.
        PickFileWhenAsked(moved.filePath("Photos/a.jpg"));
        ClickModal(CDlgImagesLiees::IDC_FIND);
        afterFind = SortedStates(dialog);
        gatherEnabled = ModalEnabled(CDlgImagesLiees::IDC_GATHER);
        PickFileWhenAsked(shared.path());
        ClickModal(CDlgImagesLiees::IDC_GATHER);
        ClickModal(IDOK);
    });
    dialog.DoModal();
    using D = CDlgImagesLiees;
    EXPECT_EQ(before, (std::vector<int>{D::kEmbedded, D::kLinked, D::kMissingAtOpening, D::kMissingAtOpening,
                                        D::kMissingAtOpening}));
    // b by its name in the new folder, c through the changed folder head.
    EXPECT_EQ(afterFind, (std::vector<int>{D::kEmbedded, D::kLinked, D::kLinked, D::kLinked, D::kLinked}));
    EXPECT_EQ(text->m_dib.m_strFileName.ToQString(), notes);
    EXPECT_FALSE(QFileInfo::exists(shared.filePath("notes.txt")));
    EXPECT_EQ(gatherEnabled, 1);
    // Gathered: copied and relinked, but b's name was taken in the folder.
    EXPECT_EQ(a->m_dib.m_strFileName.ToQString(), shared.filePath("a.jpg"));
    // The shared folder already held a b.png. The picture keeps its link to the moved folder, as
    // overwriting could destroy another picture that merely has the same name.
    EXPECT_EQ(b->m_dib.m_strFileName.ToQString(), moved.filePath("Photos/b.png"));
    EXPECT_EQ(c->m_dib.m_strFileName.ToQString(), shared.filePath("c.png"));
    EXPECT_TRUE(QFileInfo(shared.filePath("c.png")).isFile());
    EXPECT_EQ(a->m_dib.m_bmpOriginal.Width, 12);
    EXPECT_TRUE(s.doc.IsModified());
}

TEST(LinkedPictures, EmbeddingAMissingFileKeepsItsImageAndAFailedUpdateSaysSo)
{
    QTemporaryDir dir;
    PictureScene s;
    CTvxBmp* missing = LinkedPicture(s, dir.filePath("e.png"));
    QFile::remove(dir.filePath("e.png"));
    CTvxBmp* changed = LinkedPicture(s, dir.filePath("f.png"));
    changed->m_dib.m_timeFile -= 100;
    const int width = changed->m_dib.m_bmpOriginal.Width;
    CDlgImagesLiees dialog(&s.doc);
    CMessageBoxScript script{IDOK};
    bool embedEnabled = false, updateEnabled = false;
    WhenModal([&] {
        SelectLine(dir.filePath("e.png"));
        embedEnabled = ModalEnabled(CDlgImagesLiees::IDC_EMBED);
        ClickModal(CDlgImagesLiees::IDC_EMBED);
        SelectLine(dir.filePath("f.png"));
        updateEnabled = ModalEnabled(CDlgImagesLiees::IDC_UPDATE);
        // Overwritten only now, after the button was seen enabled: the file must look like a
        // changed picture when it is chosen and fail when it is read.
        QFile f(dir.filePath("f.png"));
        f.open(QIODevice::WriteOnly);
        f.write("plus une image");
        f.close();
        ClickModal(CDlgImagesLiees::IDC_UPDATE);
        ClickModal(IDOK);
    });
    dialog.DoModal();
    EXPECT_TRUE(embedEnabled);
    EXPECT_TRUE(updateEnabled);
    EXPECT_EQ(missing->m_dib.m_bLinked, 0);
    // Embedding has no file to read here, so it must keep the image the picture already holds.
    EXPECT_TRUE(missing->m_dib.m_bmpOriginal.Flags.Allocated);
    // One box in all: the embedding was silent, and the failed update named its file and left the
    // old width.
    ASSERT_EQ(script.Count(), 1);
    EXPECT_TRUE(script.Boxes()[0].text.ToQString().contains("f.png"));
    EXPECT_EQ(changed->m_dib.m_bmpOriginal.Width, width);
}


TEST(PictureQuestions, ReplacingByAMetafileAsksNoSizing)
{
    QTemporaryDir dir;
    const QString drawing = dir.filePath("dessin.wmf");
    ASSERT_TRUE(QFile::copy(QDir::cleanPath(pavo_test::DataFile("../fuzz/wmf-conversion/shapes.wmf")), drawing));
    PictureScene s;
    const int tasks = s.Tasks().GetCount();
    bool asked = false;
    // The follow-up should not run. If a sizing question did come up it would be cancelled, so the
    // test fails on its check instead of waiting on an open dialog.
    PickFileWhenAsked(drawing, [&] {
        asked = true;
        ClickModal(IDCANCEL);
    });
    Command(s, ID_CHANGE_PICTURE);
    EXPECT_FALSE(asked);
    EXPECT_EQ(s.Tasks().GetCount(), tasks + 1);
}

TEST(LinkedPictures, ButtonsAndTextsFollowTheSelectedState)
{
    QTemporaryDir dir;
    PictureScene s; // an embedded picture
    // A linked file of 2048 bytes, shown as 2 ko.
    const QString two = dir.filePath("deux.png");
    {
        QFile f(two);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(2048, 'x'));
    }
    // Built by hand and not with LinkedPicture, because the size must be exactly 2048 bytes, which
    // shows as 2048 / 1024 = 2. The content is no picture, but the state follows from size and
    // time alone.
    CTvxBmp* linked = Put(s, NewPicture(), 1000000, 1000000);
    linked->m_dib.m_strFileName = CString::FromQString(two);
    linked->m_dib.m_bLinked = 1;
    linked->m_dib.m_nDiskSize = 2048;
    linked->m_dib.m_timeFile = QFileInfo(two).lastModified().toSecsSinceEpoch();
    CTvxBmp* changed = LinkedPicture(s, dir.filePath("change.png"));
    changed->m_dib.m_timeFile -= 100;
    LinkedPicture(s, dir.filePath("parti.png"), 2);
    LinkedPicture(s, dir.filePath("efface.png"));
    QFile::remove(dir.filePath("efface.png"));
    // The order here is the order of the digits in the table below: embed, update, find, edit,
    // relink, export. So 101001, the file deleted after opening, allows embed, find and export.
    // Change both together.
    const int buttons[] = {CDlgImagesLiees::IDC_EMBED, CDlgImagesLiees::IDC_UPDATE, CDlgImagesLiees::IDC_FIND,
                           CDlgImagesLiees::IDC_EDIT, CDlgImagesLiees::IDC_RELINK, CDlgImagesLiees::IDC_EXPORT};
    struct Row {
        QString file;
        QString enabled; // the six buttons, 1 enabled
        QString size;
    } rows[] = {
        {s.picture->m_dib.m_strFileName.ToQString(), "000011", "0"},
        {two, "100100", "2"},
        {dir.filePath("change.png"), "010000", ""},
        {dir.filePath("parti.png"), "001000", "?"},
        {dir.filePath("efface.png"), "101001", ""},
    };
    CDlgImagesLiees dialog(&s.doc);
    std::vector<QString> seenEnabled, seenSize;
    QString openingFile, openingEnabled, openingSize;
    WhenModal([&] {
        // At the opening, before any click: the first row shown chosen.
        auto* list = qobject_cast<QListWidget*>(ModalControl(CDlgImagesLiees::IDC_LIST));
        if (list && list->currentRow() == 0)
            openingFile = list->currentItem()->text();
        for (int id : buttons)
            openingEnabled += ModalEnabled(id) ? '1' : '0';
        openingSize = qobject_cast<QLabel*>(ModalControl(CDlgImagesLiees::IDC_SIZE))->text();
        for (const Row& row : rows) {
            SelectLine(row.file);
            QString on;
            for (int id : buttons)
                on += ModalEnabled(id) ? '1' : '0';
            seenEnabled.push_back(on);
            seenSize.push_back(qobject_cast<QLabel*>(ModalControl(CDlgImagesLiees::IDC_SIZE))->text());
        }
        ClickModal(IDOK);
    });
    dialog.DoModal();
    // The order of the list is not fixed, so the row shown at the opening is looked up by its file
    // and then compared with that row's own expectations.
    const Row* first = nullptr;
    for (const Row& row : rows)
        if (row.file == openingFile)
            first = &row;
    ASSERT_TRUE(first) << "no first row chosen at the opening";
    EXPECT_EQ(openingEnabled, first->enabled);
    if (!first->size.isEmpty()) {
        EXPECT_EQ(openingSize, first->size);
    }
    // Must stop the test if the script did not get through all rows, since the loop below indexes
    // both lists by the table's length. An empty size in the table means that the text is not
    // checked.
    ASSERT_EQ(seenEnabled.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(seenEnabled[i], rows[i].enabled) << rows[i].file.toStdString();
        if (!rows[i].size.isEmpty()) {
            EXPECT_EQ(seenSize[i], rows[i].size) << rows[i].file.toStdString();
        }
    }
}

TEST(LinkedPictures, HeadsOfPosixAndBackslashedPaths)
{
    CString oldHead, newHead;
    ASSERT_TRUE(CDlgImagesLiees::DifferingHeads("/old/Photos/a.jpg", "/new/Photos/a.jpg", oldHead, newHead));
    EXPECT_EQ(oldHead, CString("/old"));
    EXPECT_EQ(newHead, CString("/new"));
    EXPECT_EQ(CDlgImagesLiees::ReplaceHead("/old/Photos/Sub/c.jpg", oldHead, newHead), CString("/new/Photos/Sub/c.jpg"));
    // Only the head at the start of the path is replaced; the same folder name farther in stays. A
    // path that does not start with the head, as in the next check, gives an empty string, which
    // callers must not take for a path.
    EXPECT_EQ(CDlgImagesLiees::ReplaceHead("/old/x/old/y.jpg", oldHead, newHead), CString("/new/x/old/y.jpg"));
    EXPECT_EQ(CDlgImagesLiees::ReplaceHead("/autre/old/y.jpg", oldHead, newHead), CString());
    // Backslash and slash count as the same separator when the tails are compared, and the part
    // after the head is rewritten with the separators of the new path.
    ASSERT_TRUE(CDlgImagesLiees::DifferingHeads("C:\\Old\\Photos\\a.jpg", "/home/moi/Photos/a.jpg", oldHead, newHead));
    EXPECT_EQ(CDlgImagesLiees::ReplaceHead("C:\\Old\\Photos\\Sub\\c.jpg", oldHead, newHead),
              CString("/home/moi/Photos/Sub/c.jpg"));
}

TEST(LinkedPictures, RelinkingAChangedFileAsksAndLeavesItToUpdate)
{
    QTemporaryDir dir;
    PictureScene s;
    CTvxBmp* p = LinkedPicture(s, dir.filePath("a.png"), 0);
    // The picture is embedded but remembers its file, and the recorded size is now 10 bytes off,
    // so the file looks changed since it was read.
    p->m_dib.m_nDiskSize += 10;
    CMessageBoxScript script{IDYES};
    CDlgImagesLiees dialog(&s.doc);
    int state = -1;
    WhenModal([&] {
        SelectLine(dir.filePath("a.png"));
        ClickModal(CDlgImagesLiees::IDC_RELINK);
        // Read while the dialog is still open, with the list's row used as the index of the entry,
        // so both must be in the same order. The state is changed, not linked: relinking sets the
        // link but does not load the new file.
        state = dialog.GetEntryState(qobject_cast<QListWidget*>(ModalControl(CDlgImagesLiees::IDC_LIST))->currentRow());
        ClickModal(IDOK);
    });
    dialog.DoModal();
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text,
              CString::FromUtf8("L'image originale semble avoir changé. Voulez-vous liez l'image à la nouvelle ?"));
    EXPECT_EQ(state, CDlgImagesLiees::kChanged);
    EXPECT_EQ(p->m_dib.m_bLinked, 1);
}

TEST(LinkedPictures, EditingHandsTheFileToTheDesktopAsOneArgument)
{
    QTemporaryDir dir;
    // A stand-in for xdg-open, first on the path, that writes its arguments.
    const QString bin = dir.filePath("bin");
    QDir().mkpath(bin);
    const QString record = dir.filePath("argv.txt");
    {
        QFile script(bin + "/xdg-open");
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Each argument is written on its own line in brackets, so a file name split at its spaces
        // or quotes would show as several lines.
        script.write(QString("#!/bin/sh\nfor a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > '%1'\n").arg(record).toUtf8());
        script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Put in front of the existing path, so this xdg-open is found first while the shell's other
    // tools stay reachable.
    pavo_test::ScopedEnv path("PATH", bin + ":" + qEnvironmentVariable("PATH"));
    // Spaces, quotes and a semicolon are what a shell would split or interpret; the name has to
    // arrive whole.
    const QString odd = dir.filePath("mes \"photos\"; rm -rf x.png");
    PictureScene s;
    LinkedPicture(s, odd);
    LinkedPicture(s, dir.filePath("absente.png"));
    QFile::remove(dir.filePath("absente.png"));
    CDlgImagesLiees dialog(&s.doc);
    WhenModal([&] {
        SelectLine(odd);
        ClickModal(CDlgImagesLiees::IDC_EDIT);
        ClickModal(IDOK);
    });
    dialog.DoModal();
    QFile out(record);
    // The desktop program runs as a separate process, so the test waits for its record, at most
    // 100 times 20 ms, two seconds.
    for (int i = 0; i < 100 && !out.exists(); ++i)
        QThread::msleep(20);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    // The shell creates the file before the loop writes to it, so its existence does not yet mean
    // that the line is there.
    QThread::msleep(50);
    EXPECT_EQ(QString::fromUtf8(out.readAll()), "[" + odd + "]\n");
}

TEST(LinkedPictures, ExportingWritesThePictureOrSaysWhyNot)
{
    QTemporaryDir dir;
    PictureScene s;
    // The order matters: the third target lies under export.png as if that were a folder, which
    // cannot work because the first case has written it as a file.
    struct Case {
        QString target;
        QString message; // empty when written
    } cases[] = {
        {dir.filePath("export.png"), ""},
        {dir.filePath("export.xyz"), QString::fromUtf8("Export : Extension de fichier non reconnue !")},
        {dir.filePath("export.png") + "/dans-un-fichier.png",
         QString::fromUtf8("L'image n'a pas pu être sauvée dans le format demandé !")},
    };
    for (const Case& c : cases) {
        // A new script for each case, so the count of boxes starts at zero each time.
        CMessageBoxScript script{IDOK};
        CDlgImagesLiees dialog(&s.doc);
        WhenModal([&] {
            SelectLine(s.picture->m_dib.m_strFileName.ToQString());
            PickFileWhenAsked(c.target);
            ClickModal(CDlgImagesLiees::IDC_EXPORT);
            ClickModal(IDOK);
        });
        dialog.DoModal();
        if (c.message.isEmpty()) {
            EXPECT_EQ(script.Count(), 0);
            EXPECT_EQ(QImage(c.target).size(), QSize(80, 40));
        } else {
            ASSERT_EQ(script.Count(), 1) << c.target.toStdString();
            // Only the beginning is compared, so the box may say more after the message.
            EXPECT_TRUE(script.Boxes()[0].text.ToQString().startsWith(c.message)) << script.Boxes()[0].text.ToQString().toStdString();
        }
    }
}

} // namespace picture_commands_test
} // namespace view_test
