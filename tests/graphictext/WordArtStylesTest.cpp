// The pieces of the word-art styles 0 to 7.
#include "figures/CFigure.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/wordart/CTagStyles.h"
#include "platform/win/KeyboardLayout.h"
#include "tests/graphictext/WordArtFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

using graphictext_test::MakeBlock;
using wordart_test::Pieces;
using wordart_test::StyleOf;

namespace {

// Builds word art in one style at a time and compares the pieces it is made of with expected
// counts, colours, outlines and places. WsMake builds a tag from a text and an edited style
// record; the tests then read its children from front to back, so index 0 is the piece in front.
// WsExtent and WsStars turn those children into measurements in the tag's own coordinates.
// Expected widths are computed from the private text's typing size. The star test depends on the
// random seed, which has to be fixed before the tag is built.
class WordArtStyles : public wordart_test::WordArtTest {};

std::unique_ptr<CTag> WsMake(int style, const char* text, const std::function<void(STagStyle&)>& edit = {})
{
    return wordart_test::MakeStyle(style, text, 36.0, edit);
}

// The pieces' rectangles at their offsets, united.
CRect WsExtent(CTag& tag)
{
    CRect all;
    for (CDraw* p : Pieces(tag)) {
        CRect rc;
        p->GetRect(&rc);
        // IsRectEmpty below takes a rectangle with swapped edges for an empty one, so the edges
        // are put in order first.
        rc.NormalizeRect();
        CPoint at;
        tag.GetDirectChildOffset(&at, p);
        rc.OffsetRect(at);
        // The first piece replaces the still empty rectangle; later ones widen it.
        all = all.IsRectEmpty() ? rc : (all | rc);
    }
    return all;
}

TEST_F(WordArtStyles, Style0LayersCycleThroughTheColours)
{
    EXPECT_EQ(WsMake(0, "Abc", [](STagStyle& s) { s.paramB = 1; })->GetChildCount(), 1);
    EXPECT_EQ(WsMake(0, "Abc", [](STagStyle& s) { s.paramB = 0; })->GetChildCount(), 0);

    auto tag = WsMake(0, "Abc", [](STagStyle& s) {
        // Seven layers run through the three colours twice and begin a third round, so the wrap is
        // tested as well.
        s.paramA = 4, s.paramB = 7;
        s.fillColour = RGB(255, 0, 0), s.secondColour = RGB(0, 255, 0), s.lineColour = RGB(0, 0, 255);
    });
    const auto pieces = Pieces(*tag);
    ASSERT_EQ(pieces.size(), 7u);
    const COLORREF cycle[3] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    const double s = tag->GetPrivateText()->m_dTypingSize;
    for (size_t j = 0; j < pieces.size(); ++j) {
        const CSettings st = StyleOf(pieces[j]);
        EXPECT_EQ(st.m_fillColor, cycle[j % 3]) << j;
        // At a typing size of 36, layer 1 gets 4 * 1 * 36 / 48 = 3, layer 2 gets 6 and layer 0
        // gets 0. Fractions are cut off, not rounded.
        EXPECT_EQ(st.m_lineWidthPt, int(std::trunc(4.0 * j * s / 48))) << j << ": the front without outline";
        EXPECT_EQ(pieces[j]->GetParent(), tag.get());
    }
}

TEST_F(WordArtStyles, Style6IsStyle0InStraightFigures)
{
    auto tag = WsMake(6, "Ab", [](STagStyle& s) { s.paramB = 5; });
    const auto pieces = Pieces(*tag);
    ASSERT_EQ(pieces.size(), 5u);
    // A COLORREF holds blue, green and red from the high byte down, so these are red, green,
    // yellow and orange. The fifth piece is red again.
    const COLORREF colours[4] = {0x0000FF, 0x007F00, 0x00FFFF, 0x007FFF};
    for (size_t j = 0; j < pieces.size(); ++j) {
        EXPECT_TRUE(pieces[j]->IsKindOf(RUNTIME_CLASS(CFigure))) << j;
        EXPECT_EQ(StyleOf(pieces[j]).m_fillColor, colours[j % 4]) << j;
    }
}

TEST_F(WordArtStyles, Style1BoundsGrowRightAndDown)
{
    auto tag = WsMake(1, "Relief", [](STagStyle& s) { s.paramB = 10; });
    ASSERT_EQ(tag->GetChildCount(), 2);
    const CRect pieces = WsExtent(*tag);
    CRect rc;
    tag->GetRect(&rc);
    // The 10 is the paramB set above. At a typing size of 36 this gives 4 * 10 * 36 * 1000 / 48 =
    // 30000, which the bounds add beyond the pieces on the right and at the bottom.
    const int grow = int(std::trunc(4.0 * 10 * tag->GetPrivateText()->m_dTypingSize * 1000 / 48));
    EXPECT_EQ(rc.left, pieces.left);
    EXPECT_EQ(rc.top, pieces.top);
    EXPECT_EQ(rc.right, pieces.right + grow);
    EXPECT_EQ(rc.bottom, pieces.bottom + grow);
    EXPECT_EQ(StyleOf(Pieces(*tag)[0]).m_lineWidthPt, 0) << "the front piece has no outline";
}

TEST_F(WordArtStyles, Styles2And3TightenTheCopyOnly)
{
    for (int style : {2, 3}) {
        auto loose = WsMake(style, "ABCD", [](STagStyle& s) { s.paramA = 100; });
        auto tight = WsMake(style, "ABCD", [](STagStyle& s) { s.paramA = 75; });
        EXPECT_LT(WsExtent(*tight).Width(), WsExtent(*loose).Width()) << style;
        int para, chars, line, tab, before;
        // The second value is the character spacing. A fresh block of the same text and size
        // supplies the one to compare with.
        MakeBlock("ABCD", 1, 36.0)->GetSpacing(&para, &before, &line, &tab);
        tight->GetPrivateText()->GetSpacing(&para, &chars, &line, &tab);
        EXPECT_EQ(chars, before) << style << ": the private text keeps its spacing";
    }
    // Capitals; a space makes a piece in style 2, none in style 3.
    auto two = WsMake(2, "a b");
    auto three = WsMake(3, "a b");
    EXPECT_EQ(two->GetChildCount(), 3);
    EXPECT_EQ(three->GetChildCount(), 2);
    EXPECT_EQ(CTTChar::AsTTChar(Pieces(*two)[0])->GetCode(), BYTE('A'));
    EXPECT_TRUE(Pieces(*three)[0]->IsKindOf(RUNTIME_CLASS(CFigure)));
    EXPECT_TRUE(Pieces(*three)[0]->HasExtrusion());
}

TEST_F(WordArtStyles, Style4LayersAndRecolouring)
{
    auto tag = WsMake(4, "Hello", [](STagStyle& s) { s.paramA = 1; });
    // Five letters in paramA + 1 = 2 layers.
    ASSERT_EQ(tag->GetChildCount(), 10);
    CSettings colours;
    colours.m_fillColor = RGB(200, 0, 0);
    colours.m_secondColor = RGB(0, 0, 200);
    tag->ApplySettings(colours, 11, TRUE);
    const auto pieces = Pieces(*tag);
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_TRUE(pieces[i]->IsKindOf(RUNTIME_CLASS(CFigure))) << i;
        // The front layer comes first: pieces 0 to 4 take the fill colour, 5 to 9 the second
        // colour.
        EXPECT_EQ(StyleOf(pieces[i]).m_fillColor, i < 5 ? RGB(200, 0, 0) : RGB(0, 0, 200)) << i;
    }
    // paramA 0 builds as 1.
    EXPECT_EQ(WsMake(4, "Hello", [](STagStyle& s) { s.paramA = 0, s.paramB = 3; })->GetChildCount(), 10);
}

// The stars' offsets, from the front.
std::vector<CPoint> WsStars(CTag& tag)
{
    std::vector<CPoint> out;
    const auto pieces = Pieces(tag);
    // Skips the text in front and the two layers behind. Written as i + 2 because size() - 2 is
    // unsigned and would wrap for fewer than two pieces.
    for (size_t i = 1; i + 2 < pieces.size(); ++i) {
        CPoint at;
        tag.GetDirectChildOffset(&at, pieces[i]);
        out.push_back(at);
    }
    return out;
}

TEST_F(WordArtStyles, Style5StarsFollowTheSeed)
{
    tagrandom::FixSeedForTest(1);
    auto tag = WsMake(5, "Ciel", [](STagStyle& s) { s.paramA = 2; });
    const std::vector<CPoint> stars = WsStars(*tag);
    ASSERT_EQ(stars.size(), size_t(tag->GetChildCount() - 3));
    ASSERT_FALSE(stars.empty());
    EXPECT_EQ(stars.size() % 2, 0u) << "two stars per part";
    const std::vector<CPoint> recorded = {
#include "tests/graphictext/WordArtStars.inc"
    };
    // On a mismatch the points are shown as number pairs, which gtest can print, in the order of
    // the recorded list.
    EXPECT_EQ(stars, recorded) << ::testing::PrintToString([&] {
        std::vector<std::pair<int, int>> xy;
        for (const CPoint& p : stars)
            xy.emplace_back(p.x, p.y);
        return xy;
    }());
    // The seed is not fixed again before this build, so a build has to start from the fixed seed
    // and not go on where the last one stopped.
    EXPECT_EQ(WsStars(*WsMake(5, "Ciel", [](STagStyle& s) { s.paramA = 2; })), stars) << "same seed";
    tagrandom::FixSeedForTest(2);
    EXPECT_NE(WsStars(*WsMake(5, "Ciel", [](STagStyle& s) { s.paramA = 2; })), stars);

    const auto pieces = Pieces(*tag);
    EXPECT_EQ(StyleOf(pieces.front()).m_fillColor, COLORREF(0x7CE6F7)) << "the text in front";
    EXPECT_EQ(StyleOf(pieces.back()).m_fillColor, COLORREF(0x06648D)) << "the enlarged layer behind";
    EXPECT_EQ(StyleOf(pieces[pieces.size() - 2]).m_fillColor, COLORREF(0x64B7FC));
    EXPECT_EQ(StyleOf(pieces[1]).m_fillColor, RGB(255, 255, 255)) << "a star";

    // paramA 0 gives no stars, which leaves the front text and the two layers behind it.
    EXPECT_EQ(WsMake(5, "Ciel", [](STagStyle& s) { s.paramA = 0, s.paramB = 5; })->GetChildCount(), 3);
    EXPECT_EQ(WsMake(5, "", [](STagStyle& s) { s.paramA = 4; })->GetChildCount(), 0);
}

TEST_F(WordArtStyles, Style7Layers)
{
    auto tag = WsMake(7, "Abc", [](STagStyle& s) { s.paramB = 2; });
    const auto pieces = Pieces(*tag);
    ASSERT_EQ(pieces.size(), 2u);
    const double s = tag->GetPrivateText()->m_dTypingSize;
    EXPECT_EQ(StyleOf(pieces[1]).m_fillColor, COLORREF(0x60502D));
    // Rounded up: at a typing size of 36, 36 / 34 gives 2, and a small text still gets an outline
    // of 1.
    EXPECT_EQ(StyleOf(pieces[1]).m_lineWidthPt, int(std::ceil(s / 34)));
    EXPECT_EQ(StyleOf(pieces[0]).m_fillColor, COLORREF(0xFFD479));
    EXPECT_EQ(StyleOf(pieces[0]).m_lineWidthPt, 0);
    // paramB below 2 builds as 2.
    EXPECT_EQ(WsMake(7, "Abc", [](STagStyle& s) { s.paramB = 1; })->GetChildCount(), 2);
}

TEST_F(WordArtStyles, TextChangesRebuild)
{
    auto tag = WsMake(4, "Hi", [](STagStyle& s) { s.paramA = 2; });
    // Two letters in paramA + 1 = 3 layers; the five letters below make 15.
    EXPECT_EQ(tag->GetChildCount(), 6);
    tag->SetText("Hello");
    EXPECT_EQ(tag->GetChildCount(), 15);
    CString text;
    EXPECT_TRUE(tag->GetTagText(text));
    EXPECT_EQ(text, CString("Hello"));
}

} // namespace
