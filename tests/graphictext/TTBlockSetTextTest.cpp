// The text the program puts into graphic text: escapes, breaks, the face
// escape, the first character's look and the deformation fitted again.
#include "app/CTavixApp.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/graphictext/BlockFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using graphictext_test::MakeBlock;

// Each child's code, a line break as "|" (CR) or "/" (LF), a tab as ">".
std::string StCodes(CTTBlock& block)
{
    std::string s;
    // Code 0, the end marker, shows as "$", so each expected string ends with it. A "|" or "/"
    // typed in the text would look like a break; the rows avoid both.
    for (BYTE code : block.GetCharCodes())
        s += code == 13 ? '|' : code == 10 ? '/' : code == 9 ? '>' : code == 0 ? '$' : char(code);
    return s;
}

// The reference points at a child of the block, so it is fetched again after SetText rather than
// kept across it.
const CTTChar& StChar(CTTBlock& block, int i) { return *CTTChar::AsTTChar(block.GetChildAtPos(block.GetPositionAt(i))); }

class TTBlockSetText : public ::testing::Test {
protected:
    TTBlockSetText()
    {
        // The face escape is checked against this list: "DejaVu Serif" is found, while "Nope" is
        // not and stays in the text as written.
        m_app.app.m_fontList.Add("DejaVu Serif", 0);
        m_app.app.m_fontList.Add("Liberation Sans", 0);
    }
    document_test::NoPrinterApp m_app;
};

TEST_F(TTBlockSetText, EscapesAndBreaks)
{
    // An unknown escape or a face without its closing bracket stays as typed. CR LF is one break,
    // but LF CR is two. Literal text keeps its backslashes, while a real tab or CR in it still
    // counts as one.
    struct Row {
        const char* text;
        BOOL literal;
        const char* codes;
    } rows[] = {
        {"AB\\nC", FALSE, "AB|C$"},   {"A\\tB", FALSE, "A>B$"},     {"A\\qB", FALSE, "A\\qB$"},
        {"A\r\nB", FALSE, "A|B$"},    {"A\n\rB", FALSE, "A/|B$"},   {"C:\\new", TRUE, "C:\\new$"},
        {"A\tB\rC", TRUE, "A>B|C$"},  {"A\\[Nope]xB", FALSE, "A\\[Nope]xB$"}, {"A\\[DejaVu Serif", FALSE, "A\\[DejaVu Serif$"},
        {"", FALSE, "$"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.text);
        auto block = MakeBlock("old text");
        block->SetText(row.text, row.literal);
        EXPECT_EQ(StCodes(*block), row.codes);
    }
}

TEST_F(TTBlockSetText, OnAPathOrWithKInTheNameABreakIsASpace)
{
    auto named = MakeBlock("x");
    // The K in the internal name is what turns the break into a space here; the block has no
    // deformation.
    named->SetInternalName("TexteK");
    named->SetText("a\\nb");
    EXPECT_EQ(StCodes(*named), "a b$");

    auto circle = MakeBlock("round text");
    circle->SetCircleDeformation(5000, 0, 0, 0.0, 360.0);
    ASSERT_NE(circle->FindDeformation(), nullptr);
    // The rule is for text that follows a path, not for an envelope, so the test first makes sure
    // the circle is of the first kind.
    ASSERT_FALSE(circle->FindDeformation()->IsEnvelope());
    circle->SetText("a\\nb");
    EXPECT_EQ(StCodes(*circle), "a b$");
    EXPECT_NE(circle->FindDeformation(), nullptr);
}

TEST_F(TTBlockSetText, AFaceEscapeCoversExactlyOneCharacter)
{
    // In the first text the escape applies to a, in the second to the line break, which counts as
    // the one character. Either way the escape leaves no child of its own: x, the character, y and
    // the end marker make four.
    for (const char* text : {"x\\[DejaVu Serif]ay", "x\\[DejaVu Serif]\\ny"}) {
        SCOPED_TRACE(text);
        auto block = MakeBlock("old");
        block->SetText(text);
        ASSERT_EQ(block->GetChildCount(), 4);
        const char* face = nullptr;
        for (int i = 0; i < 3; ++i) {
            // Null is passed for the values that are not wanted.
            StChar(*block, i).GetCharFormat(&face, nullptr, nullptr, nullptr, nullptr, nullptr);
            EXPECT_STREQ(face, i == 1 ? "DejaVu Serif" : "Liberation Sans") << i;
        }
    }
}

TEST_F(TTBlockSetText, AnInitialKeepsItsLookTheRestTakesTheSecondCharacters)
{
    auto block = MakeBlock("Ab", 1, 24.0);
    CTTChar& first = const_cast<CTTChar&>(StChar(*block, 0));
    first.SetCharFormat(FALSE, 0, 0, nullptr, 48.0);
    CSettings red;
    red.m_fillColor = red.m_lineColor = RGB(255, 0, 0);
    first.ApplySettings(red, 11, FALSE);
    block->RecalcLayout(0);
    // X takes over the size 48 and the red of A. The other letters follow b, so z, which had no
    // letter before it at its place, is 24 and black.
    block->SetText("Xyz");
    double size = 0;
    int fill = 0, second = 0, line = 0;
    StChar(*block, 0).GetCharFormat(nullptr, &size, nullptr, nullptr, nullptr, nullptr);
    StChar(*block, 0).GetColors(&fill, &second, &line);
    EXPECT_EQ(size, 48.0);
    EXPECT_EQ(COLORREF(fill), RGB(255, 0, 0));
    StChar(*block, 2).GetCharFormat(nullptr, &size, nullptr, nullptr, nullptr, nullptr);
    StChar(*block, 2).GetColors(&fill, &second, &line);
    EXPECT_EQ(size, 24.0);
    EXPECT_EQ(COLORREF(fill), RGB(0, 0, 0));
}

TEST_F(TTBlockSetText, ADeformedBlockIsFittedToItsNewText)
{
    auto block = MakeBlock("ab");
    block->SetDeformation(32866, nullptr);
    ASSERT_NE(block->FindDeformation(), nullptr);
    CRect before;
    block->GetRect(&before);
    block->SetText("a much longer text");
    ASSERT_NE(block->FindDeformation(), nullptr);
    CRect after;
    block->GetRect(&after);
    // Two characters grow to eighteen. If the new text were squeezed into the old shape, the width
    // would stay about the same.
    EXPECT_GT(after.Width(), 2 * before.Width());
}

} // namespace

namespace {

TEST_F(TTBlockSetText, ReplacedTextIsTakenLiterally)
{
    auto block = MakeBlock("Nom: <<1>>");
    // Neither this call nor the next may touch the text; the codes checked after the third call
    // would show it.
    EXPECT_FALSE(block->ReplaceText("<<2>>", "x", FALSE));
    EXPECT_FALSE(block->ReplaceText("<<1>>", "x", TRUE)); // not the whole text
    EXPECT_TRUE(block->ReplaceText("<<1>>", "C:\\new", FALSE));
    EXPECT_EQ(StCodes(*block), "Nom: C:\\new$");
    // TRUE asks for the whole text to match, as it does here. The new \t stays two characters,
    // unlike in SetText without its literal flag.
    EXPECT_TRUE(block->ReplaceText("Nom: C:\\new", "A\\tB", TRUE));
    EXPECT_EQ(StCodes(*block), "A\\tB$");
}

} // namespace

namespace {

TEST_F(TTBlockSetText, TheSelectionSizeReachesTheEndMarkerAndTheTypingSize)
{
    auto block = MakeBlock("ab", 1, 24.0);
    block->SetEditState(1);
    // Start 1 and count 1 select only b, so a must keep its 24.
    ASSERT_TRUE(block->SetSelection(1, 1));
    block->SetSelectionSize(40);
    double size = 0;
    StChar(*block, 0).GetCharFormat(nullptr, &size, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(size, 24.0);
    StChar(*block, 1).GetCharFormat(nullptr, &size, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(size, 40.0);
    StChar(*block, 2).GetCharFormat(nullptr, &size, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(size, 40.0) << "the end marker right after a forward selection";
    EXPECT_EQ(block->m_dTypingSize, 24.0) << "not every child was reached";

    // Every child, from a typing size of 0: the size becomes the base too.
    block->m_dTypingSize = 0.0;
    // The selection covers both letters and the end marker follows along, so all three children
    // get the new size.
    ASSERT_TRUE(block->SetSelection(0, 2));
    block->SetSelectionSize(30);
    EXPECT_EQ(block->m_dTypingSize, 30.0);
    EXPECT_EQ(block->m_dTypingBaseSize, 30.0);
}

} // namespace
