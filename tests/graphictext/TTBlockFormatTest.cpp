// Graphic text taking its look from other objects: the format copy, the
// colour marks that link objects, and the face of a keyboard language.
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/text/TestAppState.h"
#include "text/CFontCaract.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using graphictext_test::MakeBlock;

// Character format as plain values. The face is a std::string, so expectations compare text rather
// than pointers, and the value outlives the block it came from.
struct FmtLook {
    std::string face;
    double size;
    BOOL bold, italic, underline;
    int charset;
};

// Reads the format back from the character object at index i, counted from 0, so the tests check
// what the characters hold and not the block's typing format.
FmtLook FmtCharLook(CTTBlock& block, int i)
{
    const CTTChar* pChar = CTTChar::AsTTChar(block.GetChildAtPos(block.GetPositionAt(i)));
    const char* face = nullptr;
    FmtLook look{};
    // GetCharFormat writes a BYTE here. FmtLook widens it to int, so a failed expectation prints a
    // number rather than a character.
    BYTE charset = 0;
    pChar->GetCharFormat(&face, &look.size, &look.bold, &look.italic, &look.underline, &charset);
    // Building a std::string from a null pointer is undefined, so a face left null becomes the
    // empty string.
    look.face = face ? face : "";
    look.charset = charset;
    return look;
}

COLORREF FmtFill(CDraw& object)
{
    CSettings s;
    object.GetSettings(&s);
    return s.m_fillColor;
}

// "Fonts" gives "DejaVu Serif" for "Liberation Sans".
class FmtState : public text_test::TestState {
public:
    using TestState::TestState;
    // The comparison is exact and case-sensitive. Any name other than "Liberation Sans" gives back
    // the caller's fallback.
    CString GetFontSubstitute(LPCTSTR name, LPCTSTR fallback) override
    {
        return CString(name) == "Liberation Sans" ? CString("DejaVu Serif") : CString(fallback);
    }
};

// Copies from two kinds of source onto 36-point blocks: another text block, which also changes
// face, size and style, and a plain shape, which changes the fill alone.
TEST(TTBlockFormat, CopyFormatTakesTheSourcesColoursAndCharacterFormat)
{
    auto source = MakeBlock("xy", 1, 20.0);
    CSettings red;
    red.m_fillColor = red.m_lineColor = RGB(200, 0, 0);
    red.m_secondColor = RGB(0, 0, 200);
    source->ApplySettings(red, 0, FALSE);
    source->SetTypingFormat("DejaVu Serif", 20.0, TRUE, TRUE, FALSE, 0);

    auto block = MakeBlock("abc", 1, 36.0);
    block->CopyMarkedColors(source.get());
    EXPECT_EQ(FmtFill(*block), RGB(200, 0, 0));
    for (int i = 0; i < 3; ++i) {
        const FmtLook look = FmtCharLook(*block, i);
        EXPECT_EQ(look.face, "DejaVu Serif") << i;
        EXPECT_DOUBLE_EQ(look.size, 20.0) << i;
        EXPECT_TRUE(look.bold && look.italic && !look.underline) << i;
    }

    // A plain object gives its colours only.
    document_test::Shape shape;
    shape.SetColors(RGB(0, 150, 0), RGB(0, 0, 9));
    auto other = MakeBlock("de", 1, 36.0);
    other->CopyMarkedColors(&shape);
    EXPECT_EQ(FmtFill(*other), RGB(0, 150, 0));
    EXPECT_EQ(FmtCharLook(*other, 0).face, "Liberation Sans");
    EXPECT_DOUBLE_EQ(FmtCharLook(*other, 0).size, 36.0);
}

// RecolorFrom gets the new look as arguments while the source still has its old one: black, 36
// points, not bold. What the block shares is judged against that old look, attribute by attribute.
// In the second row, fill 9,9,9 differs from black and 18 from 36, so both stay, but bold was off
// in both and turns on.
TEST(TTBlockFormat, ALinkedBlockFollowsOnlyWhatItSharedWithItsSource)
{
    auto source = MakeBlock("src", 1, 36.0);
    source->SetColorMark(3);
    struct Row {
        const char* name;
        BYTE mark;
        COLORREF fill;   // the block's fill before
        BOOL bold;       // the block's typing bold before
        double size;     // its size before
        COLORREF fillAfter;
        BOOL boldAfter;
        double sizeAfter;
    } rows[] = {
        // Same colour and format: everything follows.
        {"shared", 3, RGB(0, 0, 0), FALSE, 36.0, RGB(0, 0, 250), TRUE, 24.0},
        // Its own colour and size stay; the shared face and bold follow.
        {"own colour and size", 3, RGB(9, 9, 9), FALSE, 18.0, RGB(9, 9, 9), TRUE, 18.0},
        // Its own bold stays (bold already, the source not).
        {"own bold", 3, RGB(0, 0, 0), TRUE, 36.0, RGB(0, 0, 250), TRUE, 24.0},
        // Another mark: nothing.
        {"other mark", 4, RGB(0, 0, 0), FALSE, 36.0, RGB(0, 0, 0), FALSE, 36.0},
    };
    const CFontCaract font("Liberation Sans", 0);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto block = MakeBlock("abc", 1, row.size);
        block->SetColorMark(row.mark);
        CSettings s;
        s.m_fillColor = s.m_lineColor = row.fill;
        // The block's own look must be in place before RecolorFrom, which compares it with the
        // source's.
        block->ApplySettings(s, 11, FALSE);
        if (row.bold)
            block->SetSelectionCharFormat(TRUE, 0, 0, nullptr, 0.0, 0.0, 1);
        block->RecolorFrom(source.get(), 1, RGB(0, 0, 250), RGB(1, 1, 1), &font, TRUE, FALSE, FALSE, 24);
        EXPECT_EQ(FmtFill(*block), row.fillAfter);
        const FmtLook look = FmtCharLook(*block, 1);
        EXPECT_EQ(look.bold, row.boldAfter);
        EXPECT_DOUBLE_EQ(look.size, row.sizeAfter);
    }
    // The source itself, and a source without a font record, recolour only.
    source->RecolorFrom(source.get(), 1, RGB(0, 0, 250), RGB(1, 1, 1), &font, TRUE, FALSE, FALSE, 24);
    // A block passed as its own source keeps its black fill. The next call relies on this, since
    // the new block's black must still match the source's.
    EXPECT_EQ(FmtFill(*source), RGB(0, 0, 0));
    auto block = MakeBlock("abc", 1, 36.0);
    block->SetColorMark(3);
    // With a null font the fill still follows, but bold stays off although TRUE is passed.
    block->RecolorFrom(source.get(), 1, RGB(0, 0, 250), RGB(1, 1, 1), nullptr, TRUE, FALSE, FALSE, 24);
    EXPECT_EQ(FmtFill(*block), RGB(0, 0, 250));
    EXPECT_FALSE(FmtCharLook(*block, 0).bold);
}

TEST(TTBlockFormat, AKeyboardLanguageGivesAnAnsiBlockTheProfilesFaceInItsCharacterSet)
{
    // The substitute state must be installed before ApplyTextStyle runs, as the expected "DejaVu
    // Serif" comes from its GetFontSubstitute.
    FmtState state(AppState());
    SetAppState(&state);
    struct Row {
        int language;
        BYTE charsetBefore;
        const char* face;
        int charset;
    } rows[] = {
        {1049, 0, "DejaVu Serif", 204}, // Russian
        {1045, 0, "DejaVu Serif", 238}, // Polish
        {1036, 0, "DejaVu Serif", 0},   // French
        {1049, 238, "Liberation Sans", 238}, // not ANSI: unchanged
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.language);
        auto block = MakeBlock("ab", 1, 36.0, row.charsetBefore);
        block->ApplyTextStyle(row.language);
        const FmtLook look = FmtCharLook(*block, 0);
        EXPECT_EQ(look.face, row.face);
        EXPECT_EQ(look.charset, row.charset);
        // The typing format must take the same character set as the existing characters, so that
        // text typed next matches them.
        EXPECT_EQ(int(block->m_lfTyping.lfCharSet), row.charset);
    }
    // The state is a local of this test, so the global pointer is cleared before it goes out of
    // scope.
    SetAppState(nullptr);
}

} // namespace
