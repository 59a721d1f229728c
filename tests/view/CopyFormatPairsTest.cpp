// The format painter by the kinds of its source and target: style groups,
// text attributes, frame settings, table cells, shadows and picture frames.
#include "drawing/CEllipse.h"
#include "drawing/CExtrusionParams.h"
#include "pictures/CCadre.h"
#include "pictures/CTvxBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "resources/CommandIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "text/CNewBlock.h"
#include "text/CTextDraw.h"
#include "text/CTextRect.h"
#include "undo/CCopyFormatTask.h"
#include "view/input/MouseStates.h"

#include <gtest/gtest.h>

#include <QImage>
#include <numbers>

namespace copy_format_test {

using view_test::MouseScene;


// Runs CCopyFormatTask between two objects of chosen kinds and compares the target's fill, text
// colour, margin, shadow or frame, in several tests again after Undo. One test goes through the
// painter tool with Paint; the others build the task themselves and hand it to the undo list. The
// builders below place objects whose colours tell source from target, and the shape builders end
// in Styled, which reads the object's own settings, changes the fill colour alone and applies the
// whole set again.
CDraw* Styled(MouseScene& s, CDraw* p, COLORREF fill, int x, int y)
{
    CSettings style;
    p->GetSettings(&style);
    style.m_fillColor = fill;
    p->ApplySettings(style, 0, TRUE);
    return view_test::Put(s, p, x, y);
}

// 3000000 wide, so rectangles placed at x 1000000 and 6000000 leave a gap between them and a click
// on one cannot land on the other.
CDraw* RectangleAt(MouseScene& s, COLORREF fill, int x, int y)
{
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, 3000000, 2000000, 1.0, CSettings(), FALSE);
    return Styled(s, p, fill, x, y);
}

CDraw* EllipseAt(MouseScene& s, COLORREF fill, int x, int y)
{
    auto* p = new CEllipse;
    // The sweep from 0 to 2 pi closes the outline into a whole ellipse rather than an arc.
    p->BuildOutline(POINT{0, 0}, POINT{3000000, 2000000}, 1.0, CSettings(), 0.0, 2 * std::numbers::pi,
                    FALSE);
    return Styled(s, p, fill, x, y);
}

// The colour goes into the typing attributes, after "ab" is already in, and not onto those two
// characters. The tests still find it on the target's characters, so this is where the painter
// takes a source frame's colour from.
CTextRect* Frame(MouseScene& s, COLORREF textColour, int margin, int x, int y)
{
    auto* f = view_test::Put(s, new CTextRect, x, y);
    f->SetText("ab");
    f->GetBlock()->m_typingCharAttr.m_color = textColour;
    f->SetMargin(margin);
    return f;
}

// Cells are 1000000 units square: a 3 by 4 table is 4000000 wide and 3000000 high.
CTableau* Table(MouseScene& s, int rows, int columns, int x, int y)
{
    auto* t = new CTableau(rows, columns, 0);
    LOGFONT font{};
    font.lfHeight = 10;
    t->InitGrid(CRect(0, 0, 1000000 * columns, 1000000 * rows), 0, 0x0200FFFF, font, 1, 0, 0);
    // GetNextChild moves pos on, so the loop ends when pos becomes null. The cells need a
    // character because TextColour reads the attributes at text position 0.
    for (POSITION pos = t->GetFirstChildPosition(nullptr); pos;)
        AsTextFrame(t->GetNextChild(&pos))->SetText("x");
    return view_test::Put(s, t, x, y);
}

// Reads what is stored on the first character, not the typing attributes that the tests set on a
// source, so it shows whether the painter reached the text itself.
COLORREF TextColour(CTextRect* f)
{
    CNewBlock* story = f->GetBlock();
    return story->GetCharAttrAt(story->MakeTextPos(0)).m_color;
}

CTvxBmp* Picture(MouseScene& s, int x, int y)
{
    auto* p = new CTvxBmp;
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(qRgb(90, 90, 90));
    // The image is put in the original bitmap before ApplyEffects runs on the same m_dib; keep
    // this order.
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(0, 0, 2000000, 1000000));
    return view_test::Put(s, p, x, y);
}

void GiveShadow(CDraw* p, int kind)
{
    CExtrusionParams shadow(100000, 100000, 1.0, 4, kind);
    p->BuildExtrusion(&shadow);
}

// The type starts at -1, the value the tests expect back from an object that has no shadow.
int ShadowKind(CDraw* p)
{
    CExtrusionParams shadow(0, 0, 1.0, 4, -1);
    p->GetExtrusionParams(&shadow);
    return shadow.type;
}

// GetRect's rectangle is taken as relative to the object, so the object's offset is added before
// the conversion to the device point that Click needs.
CPoint Centre(MouseScene& s, CDraw* p)
{
    CRect rc;
    p->GetRect(&rc);
    return s.Device(s.Offset(p) + rc.CenterPoint());
}

// The painter run as a user runs it: the source selected, the button, a
// click on the target.
void Paint(MouseScene& s, CDraw* source, CDraw* target)
{
    // The command is given no source, so the selection must be made before it.
    s.Page()->AddToSelection(source, 0);
    view_test::Command(s, ID_COPY_FORMAT);
    // A failed ASSERT in a helper leaves the helper alone: the click is skipped, but the calling
    // test runs on.
    ASSERT_EQ(s.view.GetMouseState(), MS_COPY_FORMAT_ONCE);
    s.Click(Centre(s, target));
}


TEST(CopyFormatPairs, ARectangleOntoAnEllipseGivesItsStyleThenItsShadow)
{
    MouseScene s;
    CDraw* rect = RectangleAt(s, RGB(255, 0, 0), 1000000, 1000000);
    CDraw* ellipse = EllipseAt(s, RGB(0, 0, 255), 6000000, 1000000);
    GiveShadow(rect, 1);
    Paint(s, rect, ellipse);
    // Style and shadow must arrive as one task, so that the single Undo below takes both back.
    ASSERT_EQ(s.Tasks().GetCount(), 1);
    EXPECT_EQ(view_test::StyleOf(ellipse).m_fillColor, COLORREF(RGB(255, 0, 0)));
    EXPECT_EQ(ShadowKind(ellipse), 1);
    EXPECT_EQ(s.Selected(), std::vector<CDraw*>{rect}) << "the source stays selected";
    s.Tasks().Undo();
    EXPECT_EQ(view_test::StyleOf(ellipse).m_fillColor, COLORREF(RGB(0, 0, 255)));
    EXPECT_EQ(ShadowKind(ellipse), -1);
}

// Three pictures: the target first receives from one without a frame, then from one with a frame
// 30 thick.
TEST(CopyFormatPairs, PicturesCarryTheirFrameOnlyWhenTheSourceHasOne)
{
    MouseScene s;
    CTvxBmp* framed = Picture(s, 1000000, 1000000);
    CTvxBmp* plain = Picture(s, 6000000, 1000000);
    CTvxBmp* target = Picture(s, 11000000, 1000000);
    CCadre frame;
    frame.m_nThickness = 30;
    framed->m_dib.SetFrame(frame);
    // Built as the painter's click builds it: the picture object has no
    // copy of its own yet for the tool to keep as the source.
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, plain, target));
    EXPECT_EQ(target->m_dib.GetFrame(), nullptr);
    // AddTask also carries the task out: the target is read right after it with no further call.
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, framed, target));
    ASSERT_NE(target->m_dib.GetFrame(), nullptr);
    EXPECT_EQ(target->m_dib.GetFrame()->m_nThickness, 30);
    s.Tasks().Undo();
    // Undo takes back the second task only. The frame is null again because the first task, from
    // the plain picture, had given none.
    EXPECT_EQ(target->m_dib.GetFrame(), nullptr);
}

TEST(CopyFormatPairs, TextFramesTakeCharactersAndFrameSettingsUnlessTextIsSelected)
{
    MouseScene s;
    CTextRect* source = Frame(s, RGB(200, 0, 0), 300000, 1000000, 1000000);
    CTextRect* target = Frame(s, RGB(0, 0, 0), 0, 6000000, 1000000);
    GiveShadow(source, 1);
    // With no text selected, the pair copies three things at once: character colour, margin and
    // shadow.
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, source, target));
    EXPECT_EQ(TextColour(target), COLORREF(RGB(200, 0, 0)));
    EXPECT_EQ(target->GetMargin(), 300000);
    EXPECT_EQ(ShadowKind(target), 1);
    s.Tasks().Undo();
    // Colour and margin are back at their first values, so the second half starts from a target
    // that shows no trace of the first copy.
    EXPECT_EQ(TextColour(target), COLORREF(RGB(0, 0, 0)));
    EXPECT_EQ(target->GetMargin(), 0);

    // A text selection in the target: the characters only, no shadow.
    target->GetBlock()->SetSelection(target->GetBlock()->MakeTextPos(0), target->GetBlock()->MakeTextPos(1));
    // The selection runs from position 0 to 1, over the "a" of "ab", which is the character
    // TextColour reads. Without a selection the margin and shadow would be copied too and the
    // checks below would fail.
    ASSERT_TRUE(target->HasSelection());
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, source, target));
    EXPECT_EQ(TextColour(target), COLORREF(RGB(200, 0, 0)));
    EXPECT_EQ(target->GetMargin(), 0);
    EXPECT_EQ(ShadowKind(target), -1);
}

TEST(CopyFormatPairs, ASmallTableRepeatsItsLastRowAndColumnOnALargerOne)
{
    MouseScene s;
    CTableau* source = Table(s, 2, 2, 1000000, 1000000);
    CTableau* target = Table(s, 3, 4, 1000000, 5000000);
    // Red tells the row and green the column: cell (1, 0) gets RGB(20, 20, 0). A colour found in
    // the target therefore names the source cell it came from.
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            source->FindCell(r, c)->GetBlock()->m_typingCharAttr.m_color = RGB(10 * (r + 1), 20 * (c + 1), 0);
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, source, target));
    // The expected source cell is (min(r, 1), min(c, 1)): target (0, 3) reads source (0, 1), which
    // is RGB(10, 40, 0).
    auto colour = [&](int r, int c) { return TextColour(target->FindCell(r, c)); };
    EXPECT_EQ(colour(0, 0), COLORREF(RGB(10, 20, 0)));
    EXPECT_EQ(colour(0, 3), COLORREF(RGB(10, 40, 0))) << "the last column repeated";
    EXPECT_EQ(colour(2, 0), COLORREF(RGB(20, 20, 0))) << "the last row repeated";
    EXPECT_EQ(colour(2, 3), COLORREF(RGB(20, 40, 0))) << "from the source's cell (1, 1)";
}

TEST(CopyFormatPairs, PairsThatCopyNoTextOrNoStyle)
{
    MouseScene s;
    // A table onto a text frame: its filling, not its characters.
    CTableau* table = Table(s, 2, 2, 1000000, 1000000);
    CSettings tableStyle;
    table->GetSettings(&tableStyle);
    tableStyle.m_fillColor = RGB(0, 120, 0);
    tableStyle.m_fillKind = kFillSolid; // a filled table (a new one has no fill)
    table->ApplySettings(tableStyle, 8, FALSE);
    table->ApplySettings(tableStyle, 14, FALSE);
    CTextRect* frame = Frame(s, RGB(0, 0, 90), 0, 6000000, 1000000);
    // Kept before the task runs, to compare with afterwards.
    const COLORREF characters = TextColour(frame);
    // Blue 250 differs from the frame's own 90, so characters copied by mistake would show.
    table->FindCell(0, 0)->GetBlock()->m_typingCharAttr.m_color = RGB(0, 0, 250);
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, table, frame));
    EXPECT_EQ(view_test::StyleOf(frame).m_fillColor, COLORREF(RGB(0, 120, 0)));
    EXPECT_EQ(TextColour(frame), characters);

    // A text frame onto a shape: only its shadow.
    CDraw* rect = RectangleAt(s, RGB(1, 2, 3), 1000000, 8000000);
    // The frame now carries the table's fill RGB(0, 120, 0), so a style copied by mistake would
    // change the rectangle's RGB(1, 2, 3).
    GiveShadow(frame, 1);
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, frame, rect));
    EXPECT_EQ(view_test::StyleOf(rect).m_fillColor, COLORREF(RGB(1, 2, 3)));
    EXPECT_EQ(ShadowKind(rect), 1);

    // A kind-5 shadow is not given to a shape.
    CDraw* source = RectangleAt(s, RGB(9, 9, 9), 6000000, 8000000);
    CDraw* shape = RectangleAt(s, RGB(4, 4, 4), 11000000, 8000000);
    GiveShadow(source, 5);
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, source, shape));
    // The fill still arrives: the kind of the shadow holds back the shadow, not the style.
    EXPECT_EQ(view_test::StyleOf(shape).m_fillColor, COLORREF(RGB(9, 9, 9)));
    EXPECT_NE(ShadowKind(shape), 5);
}

TEST(CopyFormatPairs, GraphicTextGivesItsFillColourAsTextColour)
{
    MouseScene s;
    auto* text = view_test::Put(s, new CTextDraw, 1000000, 1000000);
    CSettings style;
    text->GetSettings(&style);
    style.m_fillColor = RGB(0, 150, 150);
    text->ApplySettings(style, 0, TRUE);
    CTextRect* frame = Frame(s, RGB(0, 0, 0), 0, 6000000, 1000000);
    // The task is kept in a variable because its pair, the sum of a source constant and a target
    // constant, is checked before AddTask runs it. The pair is thus settled on construction.
    auto* task = new CCopyFormatTask(&s.doc, text, frame);
    EXPECT_EQ(task->GetPair(), CCopyFormatTask::kSourceGraphicText + CCopyFormatTask::kTargetTextFrame);
    s.Tasks().AddTask(task);
    EXPECT_EQ(TextColour(frame), COLORREF(RGB(0, 150, 150)));
}

// Running and undoing a task built directly must not select its source or target as a side effect.
TEST(CopyFormatPairs, WithNothingSelectedTheSelectionStaysEmpty)
{
    MouseScene s;
    CDraw* a = RectangleAt(s, RGB(255, 0, 0), 1000000, 1000000);
    CDraw* b = RectangleAt(s, RGB(0, 255, 0), 6000000, 1000000);
    s.Tasks().AddTask(new CCopyFormatTask(&s.doc, a, b));
    EXPECT_EQ(view_test::StyleOf(b).m_fillColor, COLORREF(RGB(255, 0, 0)));
    EXPECT_TRUE(s.Selected().empty());
    s.Tasks().Undo();
    EXPECT_TRUE(s.Selected().empty());
    EXPECT_EQ(view_test::StyleOf(b).m_fillColor, COLORREF(RGB(0, 255, 0)));
}

} // namespace copy_format_test
