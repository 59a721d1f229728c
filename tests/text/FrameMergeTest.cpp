// Merge fields of a text frame replaced by a record's values, and find and
// replace with escapes over a frame.
#include "data/CMergeDataSource.h"
#include "tests/text/StoryEdits.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

using text_test::TypedFrame;

namespace {

const CRect kMergeFrame(0, 0, 8000000, 4000000);

// "Nom : " then fields of the given indices, each followed by a space.
std::unique_ptr<CTextRect> FramedFields(std::initializer_list<int> fields)
{
    auto frame = TypedFrame("Nom : ", kMergeFrame);
    for (int k : fields) {
        frame->GetBlock()->InsertField(k, 15, TRUE);
        frame->GetBlock()->InsertChar(' ', TRUE);
    }
    return frame;
}

} // namespace

TEST(FrameMerge, FieldsTakeTheRecordsValuesSafely)
{
    CMergeDataSource source;
    source.m_arrDisplay.SetSize(23);
    const CString longValue('x', 500);
    source.m_arrDisplay[20] = "Dupont";
    source.m_arrDisplay[21] = longValue;
    source.m_arrDisplay[22] = "a\r\nb\x0F" "c";
    auto frame = FramedFields({20, 21, 22, 40});
    EXPECT_EQ(frame->HasFields(), 4);
    frame->ApplyMergeRecord(&source, 0);
    EXPECT_EQ(frame->HasFields(), 0) << "no field forged by a value";
    EXPECT_EQ(frame->GetBlock()->GetText(), "Nom : Dupont " + longValue + " a\rbc  ")
        << "a value whole, a paragraph end for CR LF, a field beyond the record empty";
    EXPECT_FALSE(frame->HasSelection());
}

TEST(FrameMerge, ReplaceWithEscapes)
{
    // Merge fields become their text; the replacement is not used.
    auto fields = FramedFields({20, 21});
    EXPECT_TRUE(fields->ReplaceInText("\\\xB5", "ignored", 0));
    EXPECT_EQ(fields->HasFields(), 0);
    EXPECT_EQ(fields->GetBlock()->GetText(), CString("Nom : <?> <?> "));

    // Numbering fields: "\#" those of value 0, "\ß" those of 1.
    auto numbers = TypedFrame("", kMergeFrame);
    CNewBlock& story = *numbers->GetBlock();
    story.InsertField(0, 29, TRUE);
    story.InsertChar('-', TRUE);
    story.InsertField(1, 29, TRUE);
    EXPECT_FALSE(numbers->ReplaceInText("\\#", "12", 0)) << "the last match was skipped";
    EXPECT_EQ(story.GetAllChars(), CString("12-\x1D\r"));
    EXPECT_TRUE(numbers->ReplaceInText("\\\xDF", "3", 0));
    EXPECT_EQ(story.GetText(), CString("12-3"));

    // "\n" is a paragraph end, "\t" a tab; a plain text is found anywhere.
    auto text = TypedFrame("un, deux, trois", kMergeFrame);
    EXPECT_TRUE(text->ReplaceInText(", ", "\\n", 0));
    EXPECT_EQ(text->GetBlock()->GetText(), CString("un\rdeux\rtrois"));
    EXPECT_TRUE(text->ReplaceInText("deux", "\\t2", 0));
    EXPECT_EQ(text->GetBlock()->GetText(), CString("un\r\t2\rtrois"));
    EXPECT_FALSE(text->ReplaceInText("quatre", "4", 0));
}
