// The pieces of the word-art styles 8 to 16.
#include "figures/CFigure.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/wordart/CTagStyles2.h"
#include "platform/gdi/CDC.h"
#include "platform/win/KeyboardLayout.h"
#include "tests/graphictext/WordArtFixture.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

using graphictext_test::MakeBlock;
using wordart_test::Pieces;
using wordart_test::StyleOf;

namespace {

// Builds word-art tags of styles 8 to 16 from one set of marker colours and checks the pieces they
// are made of. W2Make creates a tag, Pieces lists its children with the front one first, and the
// tests read each piece's fill, line width, offset or rectangle. W2Recolour sends the same colours
// through the settings path, so a colour list must read the same before and after it. Styles 11 to
// 14 depend on the tag random generator, so tests that compare their layouts fix the seed before
// building. Style 15 is also drawn into an image, because its copies are not pieces.
class WordArtStyles2 : public wordart_test::WordArtTest {};

// The four values differ, so a colour read back from a piece tells which field of the record it
// came from.
constexpr COLORREF kW2C1 = RGB(255, 0, 0), kW2C2 = RGB(0, 255, 0), kW2C3 = RGB(0, 0, 255), kW2C4 = RGB(9, 9, 9);

// The marker colours go into the record before edit runs, so a test may override them as well as
// the parameters. The caller owns the tag, and the piece pointers taken from it are valid only
// while it lives.
std::unique_ptr<CTag> W2Make(int style, const char* text, const std::function<void(STagStyle&)>& edit = {},
                             double size = 48.0)
{
    return wordart_test::MakeStyle(style, text, size, [&](STagStyle& r) {
        r.fillColour = kW2C1, r.secondColour = kW2C2, r.lineColour = kW2C3, r.shadowColour = kW2C4;
        // The default edit is an empty std::function, and calling one would throw
        // std::bad_function_call.
        if (edit)
            edit(r);
    });
}

// The tag keeps the offset of a direct child apart from the child's own rectangle, so a piece's
// place within the tag is its GetRect moved by this offset.
CPoint W2Offset(CTag& tag, CDraw* p)
{
    CPoint at;
    tag.GetDirectChildOffset(&at, p);
    return at;
}

// The fill colours from the back to the front.
std::vector<COLORREF> W2BackToFront(CTag& tag)
{
    std::vector<COLORREF> out;
    auto pieces = Pieces(tag);
    // Pieces gives the front piece first, hence the walk from the end.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        out.push_back(StyleOf(*it).m_fillColor);
    return out;
}

// The colours given again through the colour group, as the dialogs do.
void W2Recolour(CTag& tag)
{
    CSettings s;
    s.m_fillColor = kW2C1, s.m_secondColor = kW2C2, s.m_lineColor = kW2C3, s.m_shadowColor = kW2C4;
    // Each colour goes to the same role as in W2Make. A piece that changes here takes its colour
    // from one role when built and from another when recoloured.
    tag.ApplySettings(s, 0, TRUE);
}

TEST_F(WordArtStyles2, Style8ShadowOutlinesAndFaces)
{
    auto tag = W2Make(8, "Ab", [](STagStyle& s) { s.paramB = 5; });
    // Front to back the list runs face and outline of "A", of "B" and of the end marker, then the
    // shadow: seven entries.
    const auto pieces = Pieces(*tag);
    // The shadow, then two pieces for each character and the end marker.
    ASSERT_EQ(pieces.size(), 1u + 2 * 3);
    CDraw* shadow = pieces.back();
    EXPECT_EQ(W2Offset(*tag, shadow), CPoint(300000, 250000));
    EXPECT_EQ(StyleOf(shadow).m_lineWidthPt, 10);
    // 10 x 35.71 is 357.1, cut to 357.
    EXPECT_EQ(StyleOf(shadow).m_lineWidth, int(10 * 35.71));
    EXPECT_EQ(StyleOf(pieces.front()).m_lineWidthPt, 5);
    // The outline behind a face is twice as wide as the face's own line: paramB 5 gives 5 in front
    // and 10 behind.
    EXPECT_EQ(StyleOf(pieces[1]).m_lineWidthPt, 10);
    EXPECT_EQ(CTTChar::AsTTChar(pieces.front())->GetCode(), BYTE('A')) << "capitals, the first in front";

    // From the back: the shadow, then outline and face in turn for the end marker, the second
    // letter and the first.
    const std::vector<COLORREF> expected = {kW2C2, kW2C2, kW2C1, kW2C2, kW2C1, kW2C2, kW2C1};
    EXPECT_EQ(W2BackToFront(*tag), expected);
    W2Recolour(*tag);
    EXPECT_EQ(W2BackToFront(*tag), expected) << "the colour list gives the build's colours";
}

TEST_F(WordArtStyles2, Styles8To10KeepTheSpacingOutsideTheirRange)
{
    // The face piece of style 9 is the whole copy: its width shows the spacing.
    auto width = [](int style, int paramA) {
        auto tag = W2Make(style, "WWWW", [&](STagStyle& s) { s.paramA = paramA; });
        CRect rc;
        Pieces(*tag).front()->GetRect(&rc);
        rc.NormalizeRect();
        int para, chars, line, tab, before;
        // An untouched block of the same text and size supplies the character spacing to compare
        // with. A changed value in the tag's private text would mean that the spacing set for the
        // build was not put back.
        MakeBlock("WWWW", 1, 48.0)->GetSpacing(&para, &before, &line, &tab);
        tag->GetPrivateText()->GetSpacing(&para, &chars, &line, &tab);
        EXPECT_EQ(chars, before) << style << ": the private text keeps its spacing";
        return rc.Width();
    };
    // -5 lies outside the range and must give the same width as 100.
    EXPECT_EQ(width(9, 100), width(9, -5));
    EXPECT_LT(width(9, 50), width(9, 100));
    // Styles 8 and 10: the character pieces' offsets.
    for (int style : {8, 10}) {
        auto span = [&](int paramA) {
            auto tag = W2Make(style, "WWWW", [&](STagStyle& s) { s.paramA = paramA; });
            const auto p = Pieces(*tag);
            // With two pieces per letter, p[0] is the face of the first W and p[6] that of the
            // fourth, so the span covers three letter advances.
            return W2Offset(*tag, p[6]).x - W2Offset(*tag, p[0]).x;
        };
        EXPECT_EQ(span(100), span(-3)) << style;
        EXPECT_LT(span(40), span(100)) << style;
    }
}

TEST_F(WordArtStyles2, Styles9And10Layers)
{
    auto nine = W2Make(9, "Ab", [](STagStyle& s) { s.paramB = 3; });
    ASSERT_EQ(nine->GetChildCount(), 2);
    EXPECT_EQ(W2BackToFront(*nine), (std::vector<COLORREF>{kW2C2, kW2C1}));
    // The back copy has twice the line of the front one: paramB 3 gives 6 and 3.
    EXPECT_EQ(StyleOf(Pieces(*nine)[1]).m_lineWidthPt, 6);
    EXPECT_EQ(StyleOf(Pieces(*nine)[0]).m_lineWidthPt, 3);

    auto ten = W2Make(10, "Ab", [](STagStyle& s) { s.paramB = 3; });
    const auto pieces = Pieces(*ten);
    ASSERT_EQ(pieces.size(), 7u);
    // Straight down, unlike style 8, whose shadow also moves to the right.
    EXPECT_EQ(W2Offset(*ten, pieces.back()), CPoint(0, 200000));
    EXPECT_EQ(StyleOf(pieces.back()).m_lineWidthPt, 8) << "the shadow keeps the copy's last width";
    EXPECT_EQ(StyleOf(pieces.front()).m_lineWidthPt, 3);
    W2Recolour(*ten);
    EXPECT_EQ(W2BackToFront(*ten), (std::vector<COLORREF>{kW2C2, kW2C2, kW2C1, kW2C2, kW2C1, kW2C2, kW2C1}));
}

TEST_F(WordArtStyles2, Styles11To13PiecesPerCharacter)
{
    tagrandom::FixSeedForTest(1);
    // Two pieces per character, none for the end marker.
    auto eleven = W2Make(11, "ab");
    const auto pieces = Pieces(*eleven);
    ASSERT_EQ(pieces.size(), 4u);
    EXPECT_EQ(CTTChar::AsTTChar(pieces.front())->GetCode(), BYTE('A'));
    const int s = 48;
    // Whole-number division after the product: 7 x 48 / 100 gives 3, and 22 x 48 / 100 for the
    // piece behind gives 10.
    EXPECT_EQ(StyleOf(pieces.front()).m_lineWidthPt, 7 * s / 100);
    EXPECT_EQ(StyleOf(pieces[1]).m_lineWidthPt, (7 + 15) * s / 100);
    W2Recolour(*eleven);
    const auto colours = W2BackToFront(*eleven);
    // From the back, even places hold the wider rear piece in colour 2 and odd places the face in
    // colour 1.
    for (size_t i = 0; i < colours.size(); ++i)
        EXPECT_EQ(colours[i], i % 2 == 0 ? kW2C2 : kW2C1) << i;

    // Spaces and breaks make no piece; every piece is a figure.
    for (int style : {12, 13}) {
        auto tag = W2Make(style, "a b\r\nc");
        // Only a, b and c count, with two pieces each: 6.
        EXPECT_EQ(tag->GetChildCount(), 6) << style;
        for (CDraw* p : Pieces(*tag))
            EXPECT_TRUE(p->IsKindOf(RUNTIME_CLASS(CFigure))) << style;
    }
    auto thirteen = W2Make(13, "AB");
    const auto faces = Pieces(*thirteen);
    ASSERT_EQ(faces.size(), 4u);
    for (size_t i = 0; i < faces.size(); ++i) {
        // Front first, each character gives its face and then its backing, so even places are
        // faces. The face carries colour mark 1 and a gradient from colour 3 to colour 1, while
        // the backing is solid with mark 0.
        const bool face = i % 2 == 0;
        EXPECT_EQ(faces[i]->GetColorMark(), face ? 1 : 0) << i;
        const CSettings st = StyleOf(faces[i]);
        EXPECT_EQ(st.m_fillKind, face ? kFillGradient : kFillSolid) << i;
        if (face) {
            EXPECT_EQ(st.m_fillColor, kW2C3);
            EXPECT_EQ(st.m_secondColor, kW2C1);
            EXPECT_EQ(st.m_dashStyle, 5);
            EXPECT_EQ(st.m_fillStyle, 4000);
        }
    }
}

// The tilts follow the generator: one seed builds the same pieces every
// time, another seed others.
TEST_F(WordArtStyles2, Styles11To14FollowTheSeed)
{
    auto layout = [](int style, unsigned seed) {
        // The seed is set again right before each build, since an earlier build may have moved the
        // generator on.
        tagrandom::FixSeedForTest(seed);
        auto tag = W2Make(style, "Seed", [&](STagStyle& s) {
            // For style 14 paramA is the number of pieces, so six of them take part in the
            // comparison.
            if (style == 14)
                s.paramA = 6;
        });
        std::vector<long> out;
        for (CDraw* p : Pieces(*tag)) {
            CRect rc;
            p->GetRect(&rc);
            const CPoint at = W2Offset(*tag, p);
            // Rectangle and offset are added, so a change in either one shows in the list.
            out.insert(out.end(), {rc.left + at.x, rc.top + at.y, rc.right + at.x, rc.bottom + at.y});
        }
        return out;
    };
    for (int style : {11, 12, 13, 14}) {
        const auto one = layout(style, 1);
        // Two empty lists would compare equal and prove nothing.
        ASSERT_FALSE(one.empty()) << style;
        EXPECT_EQ(one, layout(style, 1)) << style;
        EXPECT_NE(one, layout(style, 2)) << style;
    }
}

TEST_F(WordArtStyles2, Style13GradientsFollowARotation)
{
    auto tag = W2Make(13, "AB");
    tag->Transform(COperation(kTransformRotate, 0.5, 0, 0), TRUE, TRUE, TRUE);
    int faces = 0;
    for (CDraw* p : Pieces(*tag)) {
        // Mark 0 belongs to the solid backing pieces, which have no gradient to check.
        if (p->GetColorMark() == 0)
            continue;
        ++faces;
        CRect rc;
        p->GetRect(&rc);
        rc.NormalizeRect();
        // The gradient point must lie at the top right corner of the piece's new bounds, so it has
        // to be worked out again after the rotation.
        EXPECT_EQ(StyleOf(p).m_gradientPoint, CPoint(rc.right, rc.top));
    }
    // Without this count the loop would also pass if no piece carried a mark.
    EXPECT_EQ(faces, 2);
}

TEST_F(WordArtStyles2, Style14Strokes)
{
    auto four = W2Make(14, "Ab", [](STagStyle& s) { s.paramA = 4, s.paramB = 3; });
    ASSERT_EQ(four->GetChildCount(), 4);
    // With four strokes each colour is used once, colour 1 at the back and colour 4 in front.
    EXPECT_EQ(W2BackToFront(*four), (std::vector<COLORREF>{kW2C1, kW2C2, kW2C3, kW2C4}));
    for (CDraw* p : Pieces(*four)) {
        EXPECT_EQ(StyleOf(p).m_lineWidthPt, 3);
        const CPoint at = W2Offset(*four, p);
        EXPECT_LE(std::abs(at.x), 50000);
        EXPECT_LE(std::abs(at.y), 50000);
    }
    W2Recolour(*four);
    EXPECT_EQ(W2BackToFront(*four), (std::vector<COLORREF>{kW2C1, kW2C2, kW2C3, kW2C4}));
    // No strokes means no pieces, yet the tag itself is still made.
    EXPECT_EQ(W2Make(14, "Ab", [](STagStyle& s) { s.paramA = 0, s.paramB = 3; })->GetChildCount(), 0);
}

TEST_F(WordArtStyles2, Style15BoundsAndDrawingOrder)
{
    auto flat = W2Make(15, "Ab", [](STagStyle& s) { s.paramA = 1, s.paramB = 0; });
    auto deep = W2Make(15, "Ab", [](STagStyle& s) { s.paramA = 6, s.paramB = 0; });
    // The depth adds no children: one piece stands for the whole figure, and the copies appear
    // only in the bounds and the drawing.
    ASSERT_EQ(deep->GetChildCount(), 1);
    CRect one, six;
    flat->GetRect(&one);
    deep->GetRect(&six);
    // At 48 pt a step is exactly 10000 units. paramA 1 already holds one step, so going to 6
    // widens the bounds by five steps, or 50000.
    const int step = 48 * 10000 / 48;
    EXPECT_EQ(six.Width() - one.Width(), 5 * step) << "paramA steps of size x 10000 / 48 to the right";
    EXPECT_EQ(six.Height(), one.Height());
    auto down = W2Make(15, "Ab", [](STagStyle& s) { s.paramA = 6, s.paramB = 90; });
    CRect d;
    down->GetRect(&d);
    EXPECT_EQ(d.Height() - six.Height(), 6 * step) << "direction 90 degrees: downward";
    // Turned to 90 degrees, all six steps leave the width and go into the height, 60000 units each
    // way.
    EXPECT_EQ(d.Width(), six.Width() - 6 * step);

    // Drawn: the face (colour 1) last, on top; the copies blend colour 3
    // into colour 2 away from it.
    auto wide = W2Make(15, "Ab", [](STagStyle& s) { s.paramA = 50, s.paramB = 0; });
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    const RECT clip{-100000000, -100000000, 100000000, 100000000};
    CRect rc;
    wide->GetRect(&rc);
    // The negated corner puts the top left of the bounds at pixel 0, 0. At zoom 0.05 the 50 steps
    // of 10000 units make a trail of 25 pixels.
    wide->Draw(-rc.left, -rc.top, &dc, 0.05, 0, 0, clip, 0, 0, 0);
    dc.AttachImage(nullptr);
    long face = 0, farthest = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            // Only unblended colour 1 matches exactly, so this counts the face and not the copies.
            face += p == qRgb(255, 0, 0);
            // Mostly blue with little green: the colour 3 end of the blend, far from the face.
            // Copies near the face are too green to count.
            farthest += qBlue(p) > 160 && qRed(p) < 60 && qGreen(p) < 120;
        }
    EXPECT_GT(face, 50);
    EXPECT_GT(farthest, 10);
    EXPECT_EQ(StyleOf(Pieces(*wide)[0]).m_fillColor, kW2C1) << "the piece keeps colour 1";
}

TEST_F(WordArtStyles2, Style16GlowLevels)
{
    auto tag = W2Make(16, "Ab", [](STagStyle& s) { s.paramA = 2, s.paramB = 6; });
    const auto pieces = Pieces(*tag);
    ASSERT_EQ(pieces.size(), 3u);
    // Halfway between colour 2 and colour 1: 255 / 2 is cut to 127 in red and green.
    const COLORREF mid = RGB(127, 127, 0);
    EXPECT_EQ(W2BackToFront(*tag), (std::vector<COLORREF>{kW2C2, mid, kW2C1}));
    // paramA 2 gives three pieces whose widths fall evenly to nothing: 288 / 17 is 16.9, cut to
    // 16, then half of that product gives 8, and the front piece has 0.
    EXPECT_EQ(StyleOf(pieces[2]).m_lineWidthPt, int(std::trunc(6 * 48 / 17.0)));
    EXPECT_EQ(StyleOf(pieces[1]).m_lineWidthPt, int(std::trunc(6 * 48 * 0.5 / 17)));
    EXPECT_EQ(StyleOf(pieces[0]).m_lineWidthPt, 0);
    W2Recolour(*tag);
    EXPECT_EQ(W2BackToFront(*tag), (std::vector<COLORREF>{kW2C2, mid, kW2C1}));
    // A stored 0 builds as 1, without dividing by it.
    auto zero = W2Make(16, "Ab", [](STagStyle& s) { s.paramA = 0, s.paramB = 6; });
    EXPECT_EQ(W2BackToFront(*zero), (std::vector<COLORREF>{kW2C2, kW2C1}));
    for (CDraw* p : Pieces(*zero)) {
        CRect rc;
        p->GetRect(&rc);
        // A line width that ran out of range would swell the rectangle far past any real letter.
        EXPECT_LT(std::abs(rc.Width()), 100000000);
    }
}

} // namespace
