// The colour and outline changes that the colour window and the style dialogs
// give the view: defaults alone without a selection, the shapes' code 12,
// text frames' characters and highlight, graphic text being typed, the
// outline's width in points.
#include "app/CTavixApp.h"
#include "drawing/CRectangle.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/app/AppDialogUtil.h"
#include "text/CPhylactere.h"
#include "view/dialogs/CDlgCadre.h"
#include "view/dialogs/CDlgEclaircir.h"
#include "view/dialogs/CDlgOmbre.h"
#include "view/dialogs/CDlgStyleBorder.h"
#include "view/dialogs/CDlgStyleFilling.h"
#include "tests/text/FrameChain.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CTaskStack.h"
#include "view/commands/CColorCommands.h"
#include "view/input/MouseStates.h"

#include <QApplication>
#include <QTabBar>
#include <QTimer>
#include <QSlider>
#include <gtest/gtest.h>

using view_test::StyleOf;
using view_test::ViewScene;

namespace {

// Both colours carry 0x02 in the top byte, which marks a palette-relative COLORREF. The other
// bytes run blue, green, red from high to low, so 0xC8 in the lowest byte is a red of 200 and in
// the third a blue of 200. Comparisons with these constants hold only if the flag is kept as well.
constexpr COLORREF kRed = 0x020000C8, kBlue = 0x02C80000;

// Puts a square with a side of 2000000 units and default settings on the page and adds it to the
// selection. What was already selected is not cleared here, so a test that needs the square alone
// has to select it again.
CRectangle* PlaceSquare(ViewScene& s)
{
    CSettings style;
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 2000000, 2000000, 1.0, style, FALSE);
    view_test::Put(s, p, 1000000, 1000000);
    s.Page()->AddToSelection(p, 0);
    return p;
}

// Graphic text being typed into, with no characters selected; what its typing style received.
class TypedGraphicText : public CTextDraw {
public:
    // The rectangle is set by hand, and the empty RecalcBounds below keeps a recalculation from
    // replacing it, so no real text layout is needed.
    TypedGraphicText() { m_rect = CRect(0, 0, 3000000, 1000000); }
    void RecalcBounds(int, int, int) override {}
    int GetTextKind() override { return 1; }
    // Records the call and does not pass it on to CTextDraw, so the test sees exactly which group,
    // flag and fill the view sent.
    void ApplySettings(CSettings settings, int group, BOOL flag) override
    {
        typed.push_back({group, int(flag), settings.m_fillColor});
    }
    struct Typed {
        int group, flag;
        COLORREF fill;
        // The defaulted comparison lets EXPECT_EQ compare a whole recorded call at once.
        bool operator==(const Typed&) const = default;
    };
    std::vector<Typed> typed;
};

} // namespace

TEST(StyleCommands, WidthsInPointsAndNoOutline)
{
    // The expected widths agree with 1000/28 units to a point, cut to a whole number: 1 point is
    // 35.71 and gives 35, not 36, and 2.5 points are 89.29 and give 89.
    EXPECT_EQ(CColorCommands::LineWidthOfPoints(1), 35);
    EXPECT_EQ(CColorCommands::LineWidthOfPoints(2.5), 89);
    ViewScene s;
    CRectangle* square = PlaceSquare(s);
    auto& colors = s.view.Commands<CColorCommands>();
    // Counted after the square is placed, so that only the steps made by the outline changes enter
    // the comparison at the end.
    const int tasks = s.doc.m_taskStack.GetCount();
    EXPECT_EQ(colors.ApplyLineStyle(1, 2.5), 1);
    EXPECT_EQ(StyleOf(square).m_dashStyle, 1);
    EXPECT_EQ(StyleOf(square).m_lineWidth, 89);
    // The same change is also kept as the default style, beside what the selected shape received.
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_lineWidth, 89);
    // "&Pas de contour" forces a width of 0, whatever the thickness shown.
    EXPECT_EQ(colors.ApplyLineStyle(5, 3), 1);
    EXPECT_EQ(StyleOf(square).m_dashStyle, 5);
    EXPECT_EQ(StyleOf(square).m_lineWidth, 0);
    EXPECT_EQ(StyleOf(square).m_lineWidthPt, 0);
    // Two calls, two steps: dash and width change together in one step each time.
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks + 2);
}

TEST(StyleCommands, ColoursGoToTheDefaultsAloneOrToTheSelectionInOneStep)
{
    ViewScene s;
    auto& colors = s.view.Commands<CColorCommands>();
    const int tasks = s.doc.m_taskStack.GetCount();
    // Nothing selected: the defaults only.
    EXPECT_EQ(s.view.ApplySettingChange(8, kRed), 0);
    // Code 8 reaches the shapes' default fill, while code 13 below reaches the second entry of the
    // text colours. Both calls return 0 and leave the undo stack as it was, since no object
    // changed.
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_fillColor, kRed);
    EXPECT_EQ(s.view.ApplySettingChange(13, kBlue), 0);
    EXPECT_EQ(s.view.m_textColors[1], kBlue);
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks);

    // Code 12 on a shape: fill and line, kept as both defaults.
    CRectangle* square = PlaceSquare(s);
    EXPECT_EQ(colors.ApplySettingChange(12, kBlue), 1);
    EXPECT_EQ(StyleOf(square).m_fillColor, kBlue);
    EXPECT_EQ(StyleOf(square).m_lineColor, kBlue);
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_fillColor, kBlue);
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_lineColor, kBlue);
    // Fill and line are two settings, yet the user has to undo only once.
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks + 1);
}

TEST(StyleCommands, AFramesHighlightIsSwitchedOnThenColouredInOneStep)
{
    ViewScene s;
    CTextRect* frame = MakeChain("Un deux\r", 1, CRect(0, 0, 6000000, 3000000))[0];
    // The story is laid out before the frame goes on the page and is selected.
    frame->GetBlock()->ReflowAll();
    view_test::Put(s, frame, 2000000, 2000000);
    s.Page()->AddToSelection(frame, 0);
    // The highlight must be off at the start, or the test could not show that colouring it also
    // switches it on.
    ASSERT_FALSE(frame->GetBlock()->m_typingCharAttr.m_highlight);
    const int tasks = s.doc.m_taskStack.GetCount();
    EXPECT_EQ(s.view.ApplySettingChange(13, kRed), 1);
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks + 1);
    EXPECT_TRUE(frame->GetBlock()->m_typingCharAttr.m_highlight);
    EXPECT_EQ(frame->GetBlock()->m_typingCharAttr.m_highlightColor, kRed);
    EXPECT_EQ(s.view.m_textColors[1], kRed);
    // On a text frame code 12 colours the characters, where on a shape it sets fill and line.
    EXPECT_EQ(s.view.ApplySettingChange(12, kBlue), 1);
    EXPECT_EQ(frame->GetBlock()->m_typingCharAttr.m_color, kBlue);
    // One undo takes the whole highlight change back.
    s.doc.m_taskStack.Undo();
    // The first undo took back the blue characters, the second takes back the highlight. Had the
    // highlight been stored as two steps, flag and colour, the flag would still be on after these
    // two undos.
    s.doc.m_taskStack.Undo();
    EXPECT_FALSE(frame->GetBlock()->m_typingCharAttr.m_highlight);
}

TEST(StyleCommands, GraphicTextBeingTypedTakesTheColourAsItsTypingStyle)
{
    ViewScene s;
    auto* text = view_test::Put(s, new TypedGraphicText, 1000000, 1000000);
    s.Page()->AddToSelection(text, 0);
    // The selected text counts as being typed only in this mouse state, which therefore has to be
    // set before the colour change.
    s.view.SetMouseState(MS_TEXT_EDITING);
    const int tasks = s.doc.m_taskStack.GetCount();
    // Returns 0 and adds no step: the colour goes to the text's typing style through ApplySettings
    // and is not recorded as a change to the object.
    EXPECT_EQ(s.view.ApplySettingChange(8, kRed), 0);
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks);
    ASSERT_EQ(text->typed.size(), 1u);
    // The text gets the code as its group, the flag set and the new fill, in a single call.
    EXPECT_EQ(text->typed[0], (TypedGraphicText::Typed{8, 1, kRed}));
    // Leaves the typing state before the scene is torn down.
    s.view.SetMouseState(MS_IDLE);
}

// --- The style dialogs, as the user answers them ---------------------------------------------

namespace {

// Gives a frame of one short paragraph, laid out, placed and added to the selection, ready for the
// dialog commands.
CTextRect* SelectedFrame(ViewScene& s)
{
    CTextRect* frame = MakeChain("Un\r", 1, CRect(0, 0, 6000000, 3000000))[0];
    frame->GetBlock()->ReflowAll();
    view_test::Put(s, frame, 2000000, 2000000);
    s.Page()->AddToSelection(frame, 0);
    return frame;
}

// The caption of the modal dialog that a command opened (then cancelled); empty when none did.
QString CaptionOpenedBy(ViewScene& s, UINT id)
{
    // Declared before the timer, so it outlives the timer whose callback writes to it.
    QString caption;
    QTimer watch;
    // With an interval of 0 the timer fires whenever the event loop has nothing else to do. The
    // dialog's own nested loop drives it too, which is the only chance to act while the command is
    // blocked.
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* top = QApplication::activeModalWidget()) {
            // Stopped before the click, so that the callback cannot fire again and cancel twice
            // while the dialog closes.
            watch.stop();
            caption = top->windowTitle();
            pavo_test::ClickModal(IDCANCEL);
        }
    });
    watch.start();
    // Returns once the dialog has been cancelled, or straight away if none opened. In the second
    // case the caption stays empty, and the timer goes with the function.
    view_test::Command(s, id);
    return caption;
}

} // namespace

TEST(StyleDialogs, FramesTakeTheBorderAndFillDialogUnlessBubblesAreAmongThem)
{
    ViewScene s;
    SelectedFrame(s);
    for (UINT id : {ID_FILL_STYLE, ID_OUTLINE_STYLE, ID_SECOND_COLOR_STYLE})
        EXPECT_EQ(CaptionOpenedBy(s, id), "Bordure et remplissage") << id;
    // With a speech bubble added to the selection, the same three commands open no modal dialog at
    // all, so the helper returns an empty caption.
    auto* bubble = view_test::Put(s, new CPhylactere(0, 0, 1.0, 0, 0, CRect(-1500000, -1000000, 1500000, 1000000), CPhylactere::kComics), 1000000, 1000000);
    s.Page()->AddToSelection(bubble, 1);
    for (UINT id : {ID_FILL_STYLE, ID_OUTLINE_STYLE, ID_SECOND_COLOR_STYLE})
        EXPECT_EQ(CaptionOpenedBy(s, id), QString()) << id;
}

TEST(StyleDialogs, BorderAndFillWritesPointsReliefAndSidesAndOnlyWhatChanged)
{
    ViewScene s;
    CTextRect* frame = SelectedFrame(s);
    CSettings plain;
    plain.m_lineWidth = plain.m_lineWidthPt = plain.m_dashStyle = 0;
    // Applied straight to the frame and before the steps are counted, so the dialog starts from a
    // frame without a border and the setup adds nothing to the comparison.
    frame->ApplySettings(plain, 0, FALSE);
    const int tasks = s.doc.m_taskStack.GetCount();
    // Unchanged: no step.
    pavo_test::WhenModal([] { pavo_test::ClickModal(IDOK); });
    view_test::Command(s, ID_BORDER_AND_FILL);
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks);

    // The answers are queued before the command is sent, because the command does not return until
    // the dialog closes.
    pavo_test::WhenModal([] {
        pavo_test::ClickModal(CDlgCadreBord::IDC_FRAME);
        // The thickness is typed and the field then left, so that the entry is taken up before the
        // next click.
        pavo_test::TypeAndLeave(CDlgCadreBord::IDC_THICKNESS, "2");
        pavo_test::ClickModal(CDlgCadreBord::IDC_RELIEF);
        pavo_test::ClickModal(CDlgCadreBord::IDC_SIDE_FIRST);     // left off
        pavo_test::ClickModal(CDlgCadreBord::IDC_SIDE_FIRST + 2); // right off
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_BORDER_AND_FILL);
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks + 1);
    // A frame's border keeps the 2 that was typed, whereas 2 points on a shape's outline become 71
    // units.
    EXPECT_EQ(StyleOf(frame).m_lineWidth, 2);
    // Style and hidden sides share one number: 6 for the relief, 8 for the first side switched off
    // and 32 for the third, 46 in all.
    EXPECT_EQ(StyleOf(frame).m_dashStyle, 6 + 8 + 32);
}

TEST(StyleDialogs, OutlineDialogAppliesAtOnceAndCancelLeavesNothingToRedo)
{
    ViewScene s;
    CRectangle* square = PlaceSquare(s);
    const int tasks = s.doc.m_taskStack.GetCount();
    // Starts at a value that is no dash style, so the check fails if the callback never ran.
    int dashWhileOpen = -1;
    // Captures by reference are sound here, since the callback runs inside the command below,
    // while these locals still exist.
    pavo_test::WhenModal([&] {
        pavo_test::ClickModal(CDlgStyleBorder::IDC_DASH_FIRST + 1); // "&Tirets"
        pavo_test::ClickModal(CDlgStyleBorder::IDC_WIDTH_FIRST + 2); // "2"
        // Read while the dialog is still open: the dash has already reached the shape before OK or
        // Cancel.
        dashWhileOpen = StyleOf(square).m_dashStyle;
        pavo_test::ClickModal(IDCANCEL);
    });
    view_test::Command(s, ID_OUTLINE_STYLE);
    EXPECT_EQ(dashWhileOpen, 1);
    EXPECT_EQ(StyleOf(square).m_dashStyle, 0);
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks);
    // Undoing the live change is not enough, as it would leave a step to redo. Cancel has to drop
    // that step too.
    EXPECT_STREQ(s.doc.m_taskStack.GetRedoName(), "");

    pavo_test::WhenModal([&] {
        pavo_test::ClickModal(CDlgStyleBorder::IDC_DASH_FIRST + 1);
        pavo_test::ClickModal(CDlgStyleBorder::IDC_WIDTH_FIRST + 2);
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_OUTLINE_STYLE);
    EXPECT_EQ(StyleOf(square).m_dashStyle, 1);
    // 2 points at 1000/28 units each are 71.4, cut to 71.
    EXPECT_EQ(StyleOf(square).m_lineWidth, 71);
    // The first change was taken back before the width came: one step stays.
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks + 1);
}

TEST(StyleDialogs, BorderColourOnFramesWithoutBorderAndTheLightenedFill)
{
    ViewScene s;
    SelectedFrame(s);
    // The line colour command looks at the current style's width: with no border there is nothing
    // to colour, so the border dialog opens instead.
    s.view.m_defaultStyles[0][1].m_lineWidth = 0;
    EXPECT_EQ(CaptionOpenedBy(s, ID_COLOR_LINE), "Bordure et remplissage");

    CRectangle* square = PlaceSquare(s);
    s.Page()->SelectObject(square, FALSE);
    // The colour is written to the current style after the square is selected, and the lightening
    // starts from it.
    s.view.m_defaultStyles[0][1].m_fillColor = 0x02000080; // palette-relative dark red
    pavo_test::WhenModal([] {
        // At 50 each channel goes half the way to 255: red from 128 to 191.5, rounded to 192, and
        // green and blue from 0 to 127.5, rounded to 128.
        qobject_cast<QSlider*>(pavo_test::ModalControl(CDlgEclaircir::IDC_SLIDER))->setValue(50);
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_LIGHTEN_FILL);
    // The palette bit is dropped: dark red at 50 % of its distance from white.
    EXPECT_EQ(StyleOf(square).m_fillColor, RGB(192, 128, 128));
}

TEST(StyleDialogs, FillDialogKeepsTheShapeDefaultsInTheProfileButNeverATexture)
{
    ViewScene s;
    // The profile key is chosen before anything below reads or writes the profile.
    s.app.SetRegistryKey("Tavix");
    // The profile's fill defaults as new views find them when no test has run.
    struct Reset {
        CTavixApp& app;
        // A destructor puts the defaults back even when a failed ASSERT leaves the test early. The
        // object is declared after the scene, so it is destroyed first, while the application it
        // refers to still exists.
        ~Reset()
        {
            app.WriteProfileInt("Defaults", "FillingMode", kFillSolid);
            app.WriteProfileInt("Defaults", "FillingId", 0);
        }
    } reset{s.app};
    CRectangle* square = PlaceSquare(s);
    // Entry 1 holds the style the dialog starts from, while entry 0, checked further down, holds
    // the default kept for new shapes.
    CSettings& current = s.view.m_defaultStyles[0][1];
    current.m_fillKind = kFillSolid;
    // A marker that is none of the fill kinds used here: if it is still there afterwards, the
    // dialog wrote nothing.
    s.app.WriteProfileInt("Defaults", "FillingMode", -1);
    const int tasks = s.doc.m_taskStack.GetCount();

    // Cancelled after a live change: nothing stays, nothing to redo, no profile.
    pavo_test::WhenModal([&] {
        pavo_test::ClickModal(CDlgFillingUsuel::IDC_NONE); // "Pas de remplissage"
        EXPECT_EQ(StyleOf(square).m_fillKind, 0);
        pavo_test::ClickModal(IDCANCEL);
    });
    view_test::Command(s, ID_FILL_STYLE);
    EXPECT_EQ(StyleOf(square).m_fillKind, kFillSolid);
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks);
    EXPECT_STREQ(s.doc.m_taskStack.GetRedoName(), "");
    // The fallback of -2 differs from the marker of -1, so a missing entry cannot pass for one
    // left untouched.
    EXPECT_EQ(s.app.GetProfileInt("Defaults", "FillingMode", -2), UINT(-1));

    // A hatch, then another pattern: one step; OK keeps it as the default.
    current.m_fillKind = kFillSolid;
    pavo_test::WhenModal([] {
        // The pattern buttons are on the hatch page, which has to be brought forward before they
        // can be clicked.
        QApplication::activeModalWidget()->findChild<QTabBar*>()->setCurrentIndex(CDlgStyleFilling::kHatchTab);
        pavo_test::ClickModalWindow(CDlgFillingPattern::IDC_FIRST + 1);
        pavo_test::ClickModalWindow(CDlgFillingPattern::IDC_FIRST + 3); // hatch style 3
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_SECOND_COLOR_STYLE);
    EXPECT_EQ(StyleOf(square).m_fillKind, kFillHatch);
    EXPECT_EQ(StyleOf(square).m_fillStyle, 3);
    // Two patterns were tried, but the first was taken back before the second was applied, so a
    // single step remains.
    EXPECT_EQ(s.doc.m_taskStack.GetCount(), tasks + 1);
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_fillKind, kFillHatch);
    EXPECT_EQ(s.app.GetProfileInt("Defaults", "FillingMode", -2), UINT(kFillHatch));
    // The profile keeps the number of the chosen hatch beside its kind.
    EXPECT_EQ(s.app.GetProfileInt("Defaults", "FillingId", -2), 3u);

    // A texture stays out of the profile.
    s.app.WriteProfileInt("Defaults", "FillingMode", -1);
    // OK is pressed without another choice, so the texture of the current style is what the dialog
    // hands back.
    current.m_fillKind = kFillTexture;
    pavo_test::WhenModal([] { pavo_test::ClickModal(IDOK); });
    view_test::Command(s, ID_FILL_STYLE);
    EXPECT_EQ(s.app.GetProfileInt("Defaults", "FillingMode", -2), UINT(-1));
    // The texture does become the view's default, and only the profile is spared, as the marker
    // checked above shows.
    EXPECT_EQ(s.view.m_defaultStyles[0][0].m_fillKind, kFillTexture);
}

TEST(StyleDialogs, ShadowColourWithoutAnExtrusionOpensTheShadowDialog)
{
    ViewScene s;
    CRectangle* square = PlaceSquare(s);
    // The helper cancels the dialog, so the square still has no shadow when the next command opens
    // it again.
    EXPECT_EQ(CaptionOpenedBy(s, ID_COLOR_SHADOW), "Ombre et extrusion");
    pavo_test::WhenModal([] {
        pavo_test::TypeAndLeave(ShadowOffsets::IDC_DX, "2");
        pavo_test::TypeAndLeave(ShadowOffsets::IDC_DY, "3");
        pavo_test::ClickModal(IDOK);
    });
    view_test::Command(s, ID_SHADOW_EXTRUSION);
    CExtrusionParams params;
    // The parameters are filled in only if the shape has an extrusion, so the test stops here when
    // there is none.
    ASSERT_TRUE(square->GetExtrusionParams(&params));
    EXPECT_EQ(params.type, 1);
    // Points shown, document units kept; the vertical offset shows upwards.
    EXPECT_NEAR(params.dx, 2 * 1000 / 0.028, 1e-6);
    // 3 typed is stored as about -107142.9, and 2 across as about 71428.6. The offsets keep their
    // fractions, unlike line widths.
    EXPECT_NEAR(params.dy, -3 * 1000 / 0.028, 1e-6);
}
