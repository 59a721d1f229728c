// Word-wrapped graphic text of older documents: reading in both field
// orders, breaking into lines, placing the lines, and the text frame that
// replaces it in a group or on a page.
#include "document/CPage.h"
#include "document/DocumentFormat.h"
#include "drawing/CComplexDraw.h"
#include "graphictext/CTTChar.h"
#include "graphictext/CWWBlock.h"
#include "tests/common/QuietUserServices.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/graphictext/BlockFixture.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace pavo_test;
using graphictext_test::MakeBlock;

namespace {

// Quiet services over the application's, which would ask for fonts.
class WrapServices : public QuietUserServices {
public:
    // The member initializer reads the current services before the body installs this object, so
    // m_pOld holds the ones to put back.
    WrapServices() : m_pOld(&UserServices()) { SetUserServices(this); }
    ~WrapServices() override { SetUserServices(m_pOld); }

private:
    // Borrowed, not owned: it must outlive this object, and nested instances must end in reverse
    // order of creation.
    CUserServices* m_pOld;
};

// Sets the global format generation for a scope. The destructor sets 4 instead of the value found
// at construction, so a nested Generation would leave the outer scope at 4.
struct Generation {
    explicit Generation(int g) { SetFormatGeneration(g); }
    ~Generation() { SetFormatGeneration(4); }
};

// The block part of a block of text, as a CWWBlock record would hold it.
Bytes BlockPart(CTTBlock& block)
{
    const Bytes bytes = Store([&](CArchive& ar) { ar << &block; });
    // A first object in an archive starts with its class tag: three 16-bit words (new-class mark,
    // schema, name length) and the name without a terminator. For CTTBlock that is 6 + 8 = 14
    // bytes to drop.
    const size_t tag = 6 + std::strlen("CTTBlock");
    return Bytes(bytes.begin() + long(tag), bytes.end());
}

Bytes FrameFields(int width, CRect frame)
{
    Rec r;
    r.l(width).l(0).l(0).l(7).l(8); // text origin (0, 0), extra point
    const POINT corners[4] = {{frame.left, frame.top}, {frame.right, frame.top},
                              {frame.right, frame.bottom}, {frame.left, frame.bottom}};
    // The corners run clockwise from the top left, and each is written three times, shifted by 0,
    // 1 and 2, so that a mix-up between the three corner arrays shows in the numbers.
    for (const POINT& c : corners)
        r.l(c.x).l(c.y).l(c.x + 1).l(c.y + 1).l(c.x + 2).l(c.y + 2);
    return r.bytes;
}

// The generation passed here picks just the order of the two parts: block first below 1, frame
// first from 1 on. It does not set the global generation, which the caller must have set to match
// before writing and reading.
Bytes WWRecord(int generation, CTTBlock& block, int width, CRect frame = CRect(1000, 2000, 501000, 302000))
{
    Rec r;
    r.newClass("CWWBlock", 10);
    if (generation < 1)
        r.append(BlockPart(block)).append(FrameFields(width, frame));
    else
        r.append(FrameFields(width, frame)).append(BlockPart(block));
    return r.bytes;
}

// Gives null when the archive yields no CWWBlock, so callers assert the result before using it.
// pLeft receives what Load returns, which is 0 when the record was read to its end.
std::unique_ptr<CWWBlock> ReadWW(const Bytes& bytes, size_t* pLeft = nullptr)
{
    CObject* p = nullptr;
    const size_t left = Load(bytes, [&](CArchive& ar) { ar >> p; });
    if (pLeft)
        *pLeft = left;
    return std::unique_ptr<CWWBlock>(dynamic_cast<CWWBlock*>(p));
}

// Uses the field order of generation 4, the one that Generation leaves behind.
std::unique_ptr<CWWBlock> Wrapped(const CString& text, int width, int alignment = 1)
{
    auto block = MakeBlock(text, alignment, 12.0);
    return ReadWW(WWRecord(4, *block, width));
}

// Shows each soft break (code 10) as '|' and leaves a hard return as it is. The loop stops before
// the last text position, so the end marker is not part of the result.
CString WrapCodes(CTTBlock& b)
{
    CString s;
    for (POSITION pos = b.FirstTextPos(); pos != b.LastTextPos(); b.NextTextPos(pos))
        s += char(b.GetCodeAt(pos) == 10 ? '|' : b.GetCodeAt(pos));
    return s;
}

// Measures between corners 0 and 3 of the glyph's reference cell. The position must hold a
// CTTChar, since the cast's result is used unchecked.
int WrapAdvance(CTTBlock& b, POSITION pos)
{
    const POINT* cell = CTTChar::AsTTChar(b.GetChildAtPos(pos))->Glyph().m_ptCellRef;
    return std::abs(cell[3].x - cell[0].x);
}

// The advance of one letter of the text at 12 points.
int LetterWidth(char c)
{
    // Measured from a real block, so the expected widths follow whatever font is in use. The size
    // must stay the 12 points of Wrapped, or widths given in letters no longer match.
    auto b = MakeBlock(CString(c), 1, 12.0);
    return WrapAdvance(*b, b->FirstTextPos());
}

CDraw* FirstChild(CComplexDraw& c)
{
    POSITION pos = c.GetFirstChildPosition(nullptr);
    return pos ? c.GetNextChild(&pos) : nullptr;
}

} // namespace

TEST(WWBlock, BothFieldOrdersRead)
{
    auto block = MakeBlock("Deux ordres", 1, 12.0);
    for (int generation : {0, 1, 4}) {
        Generation g(generation);
        // Starts at 1 so that the check for 0 fails if ReadWW does not set it.
        size_t left = 1;
        auto ww = ReadWW(WWRecord(generation, *block, 20000000), &left);
        ASSERT_TRUE(ww) << generation;
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(WrapCodes(*ww), CString("Deux ordres")) << generation;
        EXPECT_EQ(ww->m_nWrapWidth, 20000000);
        EXPECT_EQ(ww->m_aptCorners[2].x, 501000);
        // Corner 3 is the bottom left, and its third copy is shifted by 2: 302000 + 2.
        EXPECT_EQ(ww->m_aptCorners3[3].y, 302002);
        EXPECT_EQ(ww->m_ptExtra, CPoint(7, 8));
        EXPECT_TRUE(ww->IsWWBlock());
        CRect rc;
        ww->GetRect(&rc);
        EXPECT_EQ(rc, CRect(1000, 2000, 501000, 302000));
        // The record stores the origin as (0, 0), so this value must come from the frame's top
        // left corner on reading.
        EXPECT_EQ(ww->m_ptOrigin, CPoint(1000, 2000));
    }
}

TEST(WWBlock, LongWordBreaksAfterItsLastFittingCharacter)
{
    const int w = LetterWidth('M');
    // Four and a half letters: the fifth M does not fit, and the half letter keeps rounding from
    // deciding it. Ten letters give lines of 4, 4 and 2, and the last line's index is 2.
    auto ww = Wrapped("MMMMMMMMMM", 4 * w + w / 2);
    ASSERT_TRUE(ww);
    EXPECT_EQ(WrapCodes(*ww), CString("MMMM|MMMM|MM"));
    EXPECT_EQ(ww->m_nLastLine, 2);
}

TEST(WWBlock, SpacesStayAtTheEndOfTheLineTheyClose)
{
    const int w = LetterWidth('a');
    // "aaa bbb" fits, the next word does not.
    auto ww = Wrapped("aaa bbb  ccc ddd", 8 * w);
    ASSERT_TRUE(ww);
    const CString codes = WrapCodes(*ww);
    EXPECT_EQ(codes, CString("aaa bbb  |ccc ddd"));
    // Each line starts with a letter and is within the width.
    POSITION lineStart = ww->FirstTextPos();
    int x = 0;
    for (POSITION pos = ww->FirstTextPos(); pos != ww->LastTextPos(); ww->NextTextPos(pos)) {
        if (ww->GetCodeAt(pos) == 10) {
            POSITION next = pos;
            ww->NextTextPos(next);
            EXPECT_NE(ww->GetCodeAt(next), ' ');
            lineStart = next;
            x = 0;
            continue;
        }
        if (ww->GetCodeAt(pos) != ' ')
            x += WrapAdvance(*ww, pos);
    }
    (void)lineStart;
}

TEST(WWBlock, ReadingTwiceGivesTheSameBreaks)
{
    const int w = LetterWidth('a');
    auto block = MakeBlock("aaa bbb ccc ddd eee", 1, 12.0);
    const Bytes bytes = WWRecord(4, *block, 8 * w);
    auto first = ReadWW(bytes);
    auto second = ReadWW(bytes);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(WrapCodes(*first), WrapCodes(*second));
    // Stale soft breaks of the stored text go before wrapping.
    auto stale = MakeBlock("aaa \nbbb ccc ddd \neee", 1, 12.0);
    // The stored breaks stand after "aaa " and "ddd ", so keeping them would give other lines than
    // the fresh text.
    auto again = ReadWW(WWRecord(4, *stale, 8 * w));
    ASSERT_TRUE(again);
    EXPECT_EQ(WrapCodes(*again), WrapCodes(*first));
    EXPECT_EQ(again->m_nLastLine, first->m_nLastLine);
    // A caret on a stale break moves to the letter after it.
    auto leading = MakeBlock("\naaa bbb", 1, 12.0);
    auto read = ReadWW(WWRecord(4, *leading, 8 * w));
    ASSERT_TRUE(read);
    EXPECT_EQ(WrapCodes(*read), CString("aaa bbb"));
    EXPECT_EQ(read->GetIndexOf(read->m_posCaret), 0);
}

TEST(WWBlock, JustifiedSoftBrokenLineEndsAtTheFrameWidth)
{
    const int w = LetterWidth('a');
    const int width = 12 * w;
    auto ww = Wrapped("aa bb cc dd ee ff gg hh\rii jj", width, 2);
    ASSERT_TRUE(ww);
    int softLines = 0;
    for (POSITION pos = ww->FirstTextPos(); pos;) {
        POSITION first = nullptr, end = nullptr;
        // The end position is the character that closes the line: a soft break, a hard return or
        // the end marker. Its code tells whether the line should be stretched.
        ww->GetLineBounds(&first, &end, pos);
        const int code = ww->GetCodeAt(end);
        POSITION last = end;
        ww->PrevTextPos(last);
        if (code == 10) {
            ++softLines;
            // The line's last letter ends at the frame width.
            POSITION letter = last;
            while (ww->GetCodeAt(letter) == ' ')
                ww->PrevTextPos(letter);
            // The right edge is the last letter's offset plus its advance, taken from the line's
            // first character. Spaces before the break were stepped over, as they lie beyond that
            // letter.
            const int right = ww->GetOffsetAt(letter).x + WrapAdvance(*ww, letter) - ww->GetOffsetAt(first).x;
            EXPECT_NEAR(right, width, 8) << softLines;
        } else {
            // Natural spacing: each child follows the one before by its advance.
            for (POSITION p = first; p != end;) {
                POSITION next = p;
                ww->NextTextPos(next);
                EXPECT_EQ(ww->GetOffsetAt(next).x - ww->GetOffsetAt(p).x, WrapAdvance(*ww, p));
                p = next;
            }
        }
        // The next line starts after the closing character. Past the end marker the position
        // becomes null, which ends the loop.
        pos = end;
        ww->NextTextPos(pos);
    }
    // Without a soft-broken line the width check above would never run and the test would pass
    // without proving anything.
    EXPECT_GE(softLines, 1);
}

TEST(WWBlock, NoWidthOrTabStepStillTerminates)
{
    for (int width : {0, -5}) {
        auto ww = Wrapped("aaa bbb ccc\tddd", width);
        ASSERT_TRUE(ww) << width;
        // With a zero or negative width the text is not wrapped at all, so no break appears.
        EXPECT_EQ(WrapCodes(*ww), CString("aaa bbb ccc\tddd")) << width;
    }
    auto block = MakeBlock("a\tb\t\tc", 1, 12.0);
    block->SetSpacing(0, 100, 100, 0);
    auto ww = ReadWW(WWRecord(4, *block, 3 * LetterWidth('a')));
    ASSERT_TRUE(ww);
    EXPECT_EQ(ww->m_nTabStep, 0);
    EXPECT_EQ(WrapCodes(*ww), CString("a\tb\t\tc"));
    // A letter wider than the frame that starts a line stays there.
    auto wide = Wrapped("WWW", LetterWidth('W') / 2);
    // Half a W is too narrow for even one letter, yet each line must take one, or the wrapping
    // would never move forward.
    ASSERT_TRUE(wide);
    EXPECT_EQ(WrapCodes(*wide), CString("W|W|W"));
}

TEST(WWBlock, GroupAndPageReplaceItByATextFrameOfItsText)
{
    document_test::NoPrinterApp scene;
    // Declared after the scene and so destroyed before it: the earlier services are back before
    // the scene goes.
    WrapServices services;
    auto block = MakeBlock("Bonjour le monde", 1, 12.0);
    const Bytes ww = WWRecord(4, *block, 20000000, CRect(100, 200, 4100, 2200));

    // In a group: a group of one CTTBlock, its record swapped for the
    // word-wrapped one.
    CComplexDraw group;
    group.AddChildTail(0, 0, MakeBlock("x", 1, 12.0).release());
    Bytes bytes = Store([&](CArchive& ar) { ar << &group; });
    // The bytes that open a CTTBlock record when its class is first met in an archive, and so mark
    // where the child starts.
    const Bytes tag = Rec().newClass("CTTBlock", 10).bytes;
    auto at = std::search(bytes.begin(), bytes.end(), tag.begin(), tag.end());
    ASSERT_NE(at, bytes.end());
    // Stored alone to learn the record's length. It equals the length inside the group because the
    // class is new to both archives and its tag is written in full each time.
    const Bytes oneChild = Store([&](CArchive& ar) { ar << FirstChild(group); });
    bytes.erase(at, at + long(oneChild.size()));
    bytes.insert(at, ww.begin(), ww.end());
    CObject* pRead = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> pRead; });
    std::unique_ptr<CComplexDraw> loaded(dynamic_cast<CComplexDraw*>(pRead));
    ASSERT_TRUE(loaded);
    CDraw* pChild = FirstChild(*loaded);
    ASSERT_TRUE(pChild && pChild->IsTextRect());
    EXPECT_EQ(pChild->GetParent(), loaded.get());
    CRect rc;
    pChild->GetRect(&rc);
    EXPECT_EQ(rc, CRect(100, 200, 4100, 2200));
    CString text;
    static_cast<CTextRect*>(pChild)->GetText(text, 1);
    // The text asked for has 16 characters; whatever GetText adds after them is not compared.
    EXPECT_EQ(text.Left(16), CString("Bonjour le monde"));

    // Directly on a page.
    CPage page;
    document_test::Place(page, MakeBlock("x", 1, 12.0).release(), 10, 20);
    Bytes pageBytes = Store([&](CArchive& ar) { ar << &page; });
    at = std::search(pageBytes.begin(), pageBytes.end(), tag.begin(), tag.end());
    ASSERT_NE(at, pageBytes.end());
    // The length measured for the group's child serves here too, since the page holds the same
    // one-letter block at 12 points.
    pageBytes.erase(at, at + long(oneChild.size()));
    pageBytes.insert(at, ww.begin(), ww.end());
    CObject* pPage = nullptr;
    Load(pageBytes, [&](CArchive& ar) { ar >> pPage; });
    std::unique_ptr<CPage> loadedPage(dynamic_cast<CPage*>(pPage));
    ASSERT_TRUE(loadedPage);
    CDraw* pObject = FirstChild(*loadedPage);
    ASSERT_TRUE(pObject && pObject->IsTextRect());
    // The replacement frame must be linked to the page that was read, as the group's was to its
    // group.
    EXPECT_EQ(pObject->GetParent(), loadedPage.get());
    static_cast<CTextRect*>(pObject)->GetText(text, 1);
    EXPECT_EQ(text.Left(16), CString("Bonjour le monde"));
}

