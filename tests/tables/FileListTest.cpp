// The file list: the entries written as paragraphs with a tab a level, from
// the level the dialog gives, and the frame fitted to its text.
#include "tables/CArborescenceTxt.h"
#include "tests/drawing/ArchiveBytes.h"
#include "text/layout/CBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An entry names its parent by number: 0 for none, 1 for the first entry in the list. In the cases
// below kind 1 is the root, 2 a folder and 3 a file.
struct Entry {
    int parent;
    int kind;
    const char* name;
};

std::unique_ptr<CArborescenceTxt> FileList(std::initializer_list<Entry> entries, int level)
{
    auto list = std::make_unique<CArborescenceTxt>(0, 0, 1.0, 0, 0);
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    list->Create(nullptr, 0, 0, 2147483647, 2147483647, 0, 0xFFFFFF, lf, 1, nullptr, 0, 0);
    for (const Entry& e : entries) {
        SBranche b;
        // Numbers follow the order of adding and start at 1, which leaves 0 free to mean "no
        // parent".
        b.m_nNumber = list->GetCount() + 1;
        b.m_nParent = e.parent;
        b.m_nKind = e.kind;
        b.m_strName = e.name;
        list->AddBranch(b);
    }
    // The level is set after the entries; the tests then call MakeText or Rebuild to write the
    // text from both.
    list->m_nLevel = level;
    return list;
}

// Every character, tabs included, without the final end mark.
std::string TextOf(CTextRect& frame)
{
    const CString text = frame.GetBlock()->GetText();
    return text.Left(text.GetLength() - 1).GetString();
}

} // namespace

// In the files-only cases the names carry a leading "?" that is not written, and the files get no
// tabs. In the case at level 2, "x" lies at depth 2 and starts at the margin; "b", at depth 1, is
// left out, but the return after "x" stays.
TEST(FileList, EntriesWrittenFromTheLevel)
{
    struct Case {
        const char* name;
        std::unique_ptr<CArborescenceTxt> list;
        const char* text;
    };
    Case cases[] = {
        {"a folder's file one level in", FileList({{0, 1, "/r/"}, {1, 2, "A"}, {2, 3, "x.txt"}}, 1), "A\r\tx.txt"},
        {"level 0 starts with the root", FileList({{0, 1, "/r/"}, {1, 2, "A"}, {2, 3, "x.txt"}}, 0),
         "/r/\r\tA\r\t\tx.txt"},
        {"files only at level 0", FileList({{0, 1, "?/r/"}, {1, 2, "?A"}, {2, 3, "?x.txt"}, {1, 3, "?y"}}, 0),
         "x.txt\ry"},
        {"files only at level 1 write nothing", FileList({{0, 1, "?/r/"}, {1, 2, "?A"}, {2, 3, "?x.txt"}}, 1), ""},
        {"an unwritten last entry after a written one",
         FileList({{0, 1, "/r/"}, {1, 2, "A"}, {2, 3, "x"}, {1, 3, "b"}}, 2), "x\r"},
        {"control codes in a name are dropped", FileList({{0, 1, "/r/"}, {1, 3, "a\rb\tc"}}, 1), "abc"},
        {"no entry", FileList({}, 1), ""},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        // MakeText gives the text without touching the frame's; after Rebuild the frame must hold
        // the same characters.
        EXPECT_EQ(std::string(c.list->MakeText().GetString()), c.text);
        c.list->Rebuild();
        EXPECT_EQ(TextOf(*c.list), c.text);
    }
}

TEST(FileList, FrameFitsItsWidestLineAndStaysText)
{
    auto list = FileList({{0, 1, "/r/"}, {1, 2, "Dossier"}, {2, 3, "un nom de fichier assez long.txt"}}, 1);
    EXPECT_EQ(list->GetMode(), CArborescenceDraw::kFileList);
    EXPECT_EQ(list->GetColumnCount(), -1);
    EXPECT_FALSE(list->IsTreeDiagram());
    EXPECT_EQ(CArborescenceDraw::Of(list.get()), list.get());
    list->Rebuild();
    const CBlock& frame = *list->GetBlock()->m_frames[0];
    const int widest = frame.GetContentWidth(FALSE);
    ASSERT_GT(widest, 0);
    // The frame is 1 percent wider than its widest line, so a line of 100000 units gives 101000;
    // the tolerance of 2 absorbs rounding.
    EXPECT_NEAR(list->Rect().Width(), widest * 1.01, 2.0);
    EXPECT_NEAR(list->Rect().Height(), frame.GetTextHeight(), 2.0);

    // A copy and a stored list are the text alone, of the same class.
    std::unique_ptr<CArborescenceTxt> copy(dynamic_cast<CArborescenceTxt*>(list->Clone()));
    // Clone returns a base pointer that the test must own; the cast fails if the copy has lost its
    // class.
    ASSERT_TRUE(copy);
    EXPECT_EQ(TextOf(*copy), "Dossier\r\tun nom de fichier assez long.txt");
    EXPECT_EQ(copy->m_nLevel, 1);
    // The level goes with the copy but the entries do not.
    EXPECT_EQ(copy->GetCount(), 0);
    std::unique_ptr<CArborescenceTxt> loaded(pavo_test::RoundTrip<CArborescenceTxt>(list.get()));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(TextOf(*loaded), TextOf(*list));
    EXPECT_EQ(loaded->Rect(), list->Rect());
}
