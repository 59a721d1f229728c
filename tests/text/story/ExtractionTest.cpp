// Search, the text between two positions and the stretches of one
// language, over laid-out stories.
#include "tests/text/StoryFixture.h"
#include "graphictext/CTTChar.h"
#include "text/spelling/CSpellingToCheck.h"

#include <gtest/gtest.h>

#include <string>

using namespace text_test;

namespace {

// Each case is laid out as one line in one frame, so `from` and `found` are absolute offsets that
// can be counted straight off `text`, paragraph ends included.
struct Search {
    std::string text; // the story's paragraphs, each ending with '\r'
    const char* pattern;
    unsigned from;
    BOOL matchCase;
    int found; // -1: not found
};

TEST(StoryFind, BadCharacterSearch)
{
    // 7 and 26 share no factor, so the letters run through the whole alphabet before they repeat,
    // and the 300 of them make a pattern whose length does not fit in a byte. Its only full copy
    // starts at offset 10, which is why the search from 11 must fail.
    std::string longPattern;
    for (int i = 0; i < 300; ++i)
        longPattern += char('a' + (i * 7) % 26);
    const Search cases[] = {
        {"xxAB\r", "ab", 0, FALSE, 2},
        {"xxAB\r", "ab", 0, TRUE, -1},
        {"xxAB\r", "AB", 3, TRUE, -1}, // beyond the last start
        {"aaab\r", "aab", 0, TRUE, 1},
        {"abcabd\r", "abd", 0, TRUE, 3},
        {"ab\rcd\r", "b\rc", 0, TRUE, 1}, // a paragraph end is 13
        {"ab\r", "b\r", 0, TRUE, -1},     // the final end mark never matches
        {"ab\r", "", 0, TRUE, -1},
        {"x\xE9t\xE9\r", "\xC9T\xC9", 0, FALSE, 1}, // upper case by code page
        {"0123456789" + longPattern + "yy\r", longPattern.c_str(), 0, TRUE, 10},
        {"0123456789" + longPattern + "yy\r", longPattern.c_str(), 11, TRUE, -1},
    };
    for (const Search& c : cases) {
        const std::unique_ptr<CNewBlock> story = MakeStory({{c.text}});
        // The same position goes in as the start of the search and comes out as the start of the
        // match, so it is built anew for each case.
        CTextPos pos = story->MakeTextPos(c.from);
        const BOOL found = story->Find(c.pattern, pos, c.matchCase);
        const std::string what = c.text.substr(0, 12) + " / " + std::string(c.pattern).substr(0, 12);
        EXPECT_EQ(found, c.found >= 0) << what;
        // A failed search must leave no trace: the caller's position stays at `from` and no
        // selection appears.
        if (c.found < 0) {
            EXPECT_EQ(pos.GetAbsoluteOffset(), c.from) << what << ": the position is kept";
            EXPECT_FALSE(story->m_bSelectionActive) << what;
            continue;
        }
        // The end is exclusive: "abd" found at 3 in "abcabd" selects 3 to 6, and the caret stands
        // at 6.
        const unsigned end = unsigned(c.found) + unsigned(std::string(c.pattern).size());
        EXPECT_EQ(pos.GetAbsoluteOffset(), unsigned(c.found)) << what;
        EXPECT_TRUE(story->m_bSelectionActive) << what;
        EXPECT_EQ(story->m_selectionAnchor.GetAbsoluteOffset(), unsigned(c.found)) << what;
        EXPECT_EQ(story->m_selectionEnd.GetAbsoluteOffset(), end) << what;
        EXPECT_EQ(story->m_caret.GetAbsoluteOffset(), end) << what << ": the caret after the match";
    }
}

TEST(StoryFind, AgainFromTheMatchFindsTheSameMatch)
{
    const std::unique_ptr<CNewBlock> story = MakeStory({{"ab ab\r"}});
    CTextPos pos = story->MakeTextPos(0);
    ASSERT_TRUE(story->Find("ab", pos, TRUE));
    // The search tries the start position itself, so repeating it from the match finds offset 0
    // again. Only after one step forward, from 1, does it reach the second "ab" at 3.
    ASSERT_TRUE(story->Find("ab", pos, TRUE));
    EXPECT_EQ(pos.GetAbsoluteOffset(), 0u);
    pos.Next();
    ASSERT_TRUE(story->Find("ab", pos, TRUE));
    EXPECT_EQ(pos.GetAbsoluteOffset(), 3u);
    // From the caret, as the find command does: after the match, none left.
    EXPECT_FALSE(story->Find("ab", TRUE));
}

TEST(StoryTextBetween, RangesOfAnyLength)
{
    const std::string many(5000, 'm');
    // Offsets run on over lines and frames: "abc" and its mark are 0 to 3, "de" 4 and 5, "f" and
    // its mark 6 and 7, the long paragraph starts at 8 and its end mark is 5008.
    const std::unique_ptr<CNewBlock> story = MakeStory({{"abc\r", "de"}, {"f\r", many + "\r"}});
    const auto between = [&story](unsigned from, unsigned to) {
        // The text is copied into a string here because the object that holds the result is a
        // temporary, gone at the end of this statement.
        return std::string(story->GetTextBetween(story->MakeTextPos(from), story->MakeTextPos(to)).get());
    };
    EXPECT_EQ(between(2, 2), "");
    EXPECT_EQ(between(2, 1), "") << "an end before the start";
    EXPECT_EQ(between(0, 3), "abc") << "a paragraph up to its end mark";
    EXPECT_EQ(between(1, 6), "bc\rde") << "over a paragraph end and a line end";
    EXPECT_EQ(between(5, 8), "ef\r") << "over a frame end";
    EXPECT_EQ(between(8, 5008), many) << "longer than any fixed buffer";
}

TEST(StoryLanguages, OneItemPerStretchOfOneLanguage)
{
    const std::unique_ptr<CNewBlock> story = MakeStory({{"le chat the cat\r", "x\r"}});
    CParagraph& first = *story->m_paragraphs[0];
    first.m_runs[0].m_language = 1;
    // SplitRunAt returns the index of the run that begins at the offset, so the attributes set
    // here reach from character 4 to the next split.
    first.m_runs[first.SplitRunAt(4)].m_language = 1;  // same language: no cut
    first.m_runs[first.SplitRunAt(8)].m_language = 2;
    const CTextPos start = story->MakeTextPos(0);
    std::vector<CSpellingToCheck> items;
    // The range stops at 15, the end mark, which is left out. The runs starting at 0 and 4 share
    // language 1 and become one item, 0 to 8; "the cat" becomes the other, 8 to 15.
    first.SplitByLanguage(story.get(), start, story->MakeTextPos(15), items);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].language, 1);
    EXPECT_EQ(items[0].start.GetAbsoluteOffset(), 0u);
    EXPECT_EQ(items[0].end.GetAbsoluteOffset(), 8u);
    EXPECT_EQ(items[1].language, 2);
    EXPECT_EQ(items[1].start.GetAbsoluteOffset(), 8u);
    EXPECT_EQ(items[1].end.GetAbsoluteOffset(), 15u);
    EXPECT_EQ(items[1].story, story.get());

    // `items` is passed on without being cleared: new stretches are appended, so the count goes
    // from 2 to 3. The offsets still count from the start of the story, where "x" is 16.
    story->m_paragraphs[1]->SplitByLanguage(story.get(), story->MakeTextPos(16), story->MakeTextPos(17), items);
    ASSERT_EQ(items.size(), 3u) << "one language, one item";
    EXPECT_EQ(items[2].start.GetAbsoluteOffset(), 16u);
    EXPECT_EQ(items[2].end.GetAbsoluteOffset(), 17u);
}

TEST(StoryCopy, OneObjectPerCharacterAndOneRecordPerParagraphEnd)
{
    const std::unique_ptr<CNewBlock> story = MakeStory({{"ab\r", "c\x0F" "d\r"}});
    CString text;
    std::vector<CDraw*> objects;
    std::vector<CParAttr*> parAttrs;
    EXPECT_EQ(story->CopySelection(text, objects, parAttrs), -1) << "no selection";

    CParagraph& second = *story->m_paragraphs[1];
    // Splitting at 2 and then at 1 leaves the 0x0F character alone in its run. The reference to
    // that run is taken after the last split, since a split moves runs within the vector and may
    // make it grow.
    second.SplitRunAt(2);
    CCharAttr& field = second.m_runs[second.SplitRunAt(1)];
    field.m_extra = 23;
    field.m_color = 0x0000FF;
    // Only the first paragraph's end mark lies inside the selection, so this different alignment
    // must not show up in the single record copied.
    second.m_parAttr.m_alignment = 3;
    // The anchor is after the end here; the copy still comes out in text order, offsets 1 to 5,
    // and the return value is the number of characters.
    story->SetSelection(story->MakeTextPos(6), story->MakeTextPos(1)); // backwards
    ASSERT_EQ(story->CopySelection(text, objects, parAttrs), 5);
    EXPECT_EQ(std::string(text), "b\rc\x0F" "d");
    ASSERT_EQ(objects.size(), 5u);
    ASSERT_EQ(parAttrs.size(), 1u);
    EXPECT_EQ(parAttrs[0]->m_alignment, story->m_paragraphs[0]->m_parAttr.m_alignment);
    // Objects follow the characters of the text one for one, so index 3 is the 0x0F in
    // "b\rc\x0Fd".
    auto* pField = CTTChar::AsTTChar(objects[3]);
    ASSERT_NE(pField, nullptr);
    EXPECT_EQ(pField->GetCode(), 15);
    EXPECT_EQ(pField->Glyph().m_bDeferred, 3) << "the field's index";
    EXPECT_EQ(pField->Glyph().m_Settings.m_fillColor, 0x0000FFu);
    EXPECT_EQ(CTTChar::AsTTChar(objects[0])->Glyph().m_bDeferred, 1);
    // The copied objects and records belong to the caller, which has to delete them.
    for (CDraw* p : objects)
        delete p;
    for (CParAttr* p : parAttrs)
        delete p;
}

} // namespace
