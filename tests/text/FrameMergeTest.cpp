// Merge fields of a text frame replaced by a record's values, and find and
// replace with escapes over a frame.
#include "data/CMergeDataSource.h"
#include "document/CTavixDoc.h"
#include "document/MergeOptions.h"
#include "tables/CCDDB.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/text/StoryEdits.h"
#include "text/CTextRect.h"
#include "text/story/CParagraph.h"
#include "text/spelling/CSpellingToCheck.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using text_test::DumpLayout;
using text_test::LayoutDifference;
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

// The record's values put in field after field, each laid out as it goes
// in, as a search and replace does.
void MergeFieldByField(CNewBlock& story, const CMergeDataSource& source)
{
    CTextPos pos = story.MakeTextPos(0);
    const CString field(char(15), 1);
    for (CTextPos found = pos; story.Find(field, found, TRUE); found = pos) {
        const int k = story.GetCharAttrAt(found).m_extra;
        pos = found;
        ASSERT_TRUE(story.ReplaceText(field, source.m_arrDisplay[k], pos));
    }
}

// The runs of two stories' paragraphs that differ, empty when none.
std::string RunDifference(const CNewBlock& a, const CNewBlock& b)
{
    if (a.m_paragraphCount != b.m_paragraphCount)
        return "paragraphs " + std::to_string(a.m_paragraphCount) + " and " + std::to_string(b.m_paragraphCount);
    for (unsigned p = 0; p < a.m_paragraphCount; ++p) {
        const CParagraph& x = *a.m_paragraphs[p];
        const CParagraph& y = *b.m_paragraphs[p];
        if (x.m_runCount != y.m_runCount)
            return "paragraph " + std::to_string(p) + ": " + std::to_string(x.m_runCount) + " and " +
                   std::to_string(y.m_runCount) + " runs";
        for (unsigned r = 0; r < x.m_runCount; ++r)
            if (x.m_runStarts[r] != y.m_runStarts[r] || !(x.m_runs[r] == y.m_runs[r]))
                return "paragraph " + std::to_string(p) + " run " + std::to_string(r);
    }
    return "";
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
    frame->ApplyMergeRecord(&source, nullptr);
    EXPECT_EQ(frame->HasFields(), 0) << "no field forged by a value";
    EXPECT_EQ(frame->GetBlock()->GetText(), "Nom : Dupont " + longValue + " a\rbc  \r")
        << "a value whole, a paragraph end for CR LF, a field beyond the record empty";
    EXPECT_FALSE(frame->HasSelection());
}

// A record's text is laid out once, when every value is in: the lines, the
// cells and the runs are those of the fields replaced and laid out one after
// another. Values that wrap, end a paragraph, or are empty.
TEST(FrameMerge, ARecordLaidOutOnceIsLaidOutAsFieldAfterField)
{
    CMergeDataSource source;
    source.m_arrDisplay.SetSize(24);
    source.m_arrDisplay[20] = "Dupr\xE9";
    source.m_arrDisplay[21] = "Jean-Baptiste de la Fontaine des \xC9rables du Haut-Jura et de ses environs";
    source.m_arrDisplay[22] = "12, rue\r\ndes Lilas";
    source.m_arrDisplay[23] = "";
    const auto merged = FramedFields({20, 21, 22, 23, 20});
    merged->ApplyMergeRecord(&source, nullptr);
    const auto stepwise = FramedFields({20, 21, 22, 23, 20});
    CNewBlock& story = *stepwise->GetBlock();
    MergeFieldByField(story, source);
    ASSERT_GT(story.m_frames[0]->m_lineCount, 3u) << "the long value wraps";
    EXPECT_EQ(LayoutDifference(*merged->GetBlock(), story), "") << DumpLayout(*merged->GetBlock()) << "\n"
                                                                 << DumpLayout(story);
    const CNewBlock& once = *merged->GetBlock();
    EXPECT_EQ(RunDifference(once, story), "");
    EXPECT_EQ(once.m_caret.GetAbsoluteOffset(), story.m_caret.GetAbsoluteOffset());
}

// The labels of a sheet: copies of one frame made one after the other, each
// merged with the next record. Each keeps its own record, its text, lines,
// cells and runs those of its fields replaced one after another, whatever
// the record before it held: a value that grows until it wraps, shrinks
// back, goes empty, comes twice in a record or again in the next one.
TEST(FrameMerge, EachCopyOfAFrameKeepsItsOwnRecord)
{
    document_test::NoPrinterApp app;
    const std::vector<std::array<const char*, 3>> records = {
        {"Dupr\xE9", "L\xE9" "a", "Lyon"},
        {"Jean-Baptiste de la Fontaine des \xC9rables du Haut-Jura et de ses environs", "Jo", "W"},
        {"", "", ""},
        {"Dupont", "Jean", "Lyon"},
        {"Dupont", "Jean", "Lyon"},
        {"X", "", "Besan\xE7on"},
    };
    // "Nom : " and three fields, then a paragraph of one field alone, twice
    // the size of its end mark; each field in one run with the space after
    // it, as a document read keeps them.
    const auto framed = [] {
        auto frame = FramedFields({20, 21, 20});
        CNewBlock& story = *frame->GetBlock();
        story.SplitParagraph(TRUE);
        story.m_typingCharAttr.m_logFont.lfHeight *= 2;
        story.InsertField(22, 15, TRUE);
        for (unsigned p = 0; p < story.m_paragraphCount; ++p)
            story.m_paragraphs[p]->MergeRuns();
        return frame;
    };
    const auto label = framed();
    CMergeDataSource source;
    source.m_arrDisplay.SetSize(23);
    std::vector<std::unique_ptr<CTextRect>> copies;
    for (const auto& values : records) {
        for (int k = 0; k < 3; ++k)
            source.m_arrDisplay[20 + k] = values[size_t(k)];
        copies.emplace_back(label->Duplicate());
        copies.back()->ApplyMergeRecord(&source, nullptr);
    }
    label->ClearPendingStory();
    for (size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "record " << i + 1);
        for (int k = 0; k < 3; ++k)
            source.m_arrDisplay[20 + k] = records[i][size_t(k)];
        const auto alone = framed();
        MergeFieldByField(*alone->GetBlock(), source);
        const CNewBlock& copy = *copies[i]->GetBlock();
        EXPECT_EQ(copy.GetText(), alone->GetBlock()->GetText());
        EXPECT_EQ(LayoutDifference(copy, *alone->GetBlock()), "") << DumpLayout(copy) << "\n"
                                                                  << DumpLayout(*alone->GetBlock());
        EXPECT_EQ(RunDifference(copy, *alone->GetBlock()), "");
        EXPECT_EQ(copies[i]->HasFields(), 0);
    }
    EXPECT_GT(copies[1]->GetBlock()->m_frames[0]->m_lineCount, copies[0]->GetBlock()->m_frames[0]->m_lineCount)
        << "the long value wraps";
    EXPECT_EQ(copies[3]->GetBlock()->GetText(), copies[4]->GetBlock()->GetText());
}

// The merge options' fit: a value too wide for its line shrinks the story,
// not below the options' minimum; the whole story in proportion, or each
// paragraph on its own; without the fit flag nothing shrinks.
TEST(FrameMerge, TheOptionsFitMergedParagraphsOnOneLine)
{
    const auto size = [](CTextRect& frame, unsigned paragraph) {
        return frame.GetBlock()->m_paragraphs[paragraph]->m_runs[0].m_logFont.lfHeight;
    };
    CMergeDataSource source;
    source.m_arrDisplay.SetSize(21);
    source.m_arrDisplay[20] = CString('A', 40);
    struct Case {
        bool fit, independently;
        int minimum;
        bool shrinks;
    } cases[] = {{false, false, 8, false}, {true, false, 4, true}, {true, true, 4, true}, {true, false, 12, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minimum << (c.independently ? " each" : " whole"));
        auto frame = FramedFields({20});
        frame->GetBlock()->SplitParagraph(TRUE);
        frame->GetBlock()->InsertChar('z', TRUE);
        MergeOptions options;
        options.fitParagraphs = c.fit ? 1 : 0;
        options.fitIndependently = c.independently ? 1 : 0;
        options.minFontSize = c.minimum;
        frame->ApplyMergeRecord(&source, &options);
        if (c.shrinks) {
            EXPECT_LT(size(*frame, 0), 12);
            EXPECT_GE(size(*frame, 0), c.minimum);
            if (c.independently)
                EXPECT_EQ(size(*frame, 1), 12) << "a short paragraph keeps its size";
            else
                EXPECT_EQ(size(*frame, 1), size(*frame, 0)) << "the story in proportion";
        } else {
            EXPECT_EQ(size(*frame, 0), 12);
            EXPECT_EQ(size(*frame, 1), 12);
        }
    }
}

TEST(FrameMerge, ReplaceWithEscapes)
{
    // Merge fields become their text; the replacement is not used.
    auto fields = FramedFields({20, 21});
    EXPECT_TRUE(fields->ReplaceInText("\\\xB5", "ignored", 0));
    EXPECT_EQ(fields->HasFields(), 0);
    EXPECT_EQ(fields->GetBlock()->GetText(), CString("Nom : <?> <?> \r"));

    // Numbering fields: "\#" those of value 0, "\ß" those of 1.
    auto numbers = TypedFrame("", kMergeFrame);
    CNewBlock& story = *numbers->GetBlock();
    story.InsertField(0, 29, TRUE);
    story.InsertChar('-', TRUE);
    story.InsertField(1, 29, TRUE);
    EXPECT_FALSE(numbers->ReplaceInText("\\#", "12", 0)) << "the last match was skipped";
    EXPECT_EQ(story.GetText(), CString("12-\x1D\r"));
    EXPECT_TRUE(numbers->ReplaceInText("\\\xDF", "3", 0));
    EXPECT_EQ(story.GetText(), CString("12-3\r"));

    // "\n" is a paragraph end, "\t" a tab; a plain text is found anywhere.
    auto text = TypedFrame("un, deux, trois", kMergeFrame);
    EXPECT_TRUE(text->ReplaceInText(", ", "\\n", 0));
    EXPECT_EQ(text->GetBlock()->GetText(), CString("un\rdeux\rtrois\r"));
    EXPECT_TRUE(text->ReplaceInText("deux", "\\t2", 0));
    EXPECT_EQ(text->GetBlock()->GetText(), CString("un\r\t2\rtrois\r"));
    EXPECT_FALSE(text->ReplaceInText("quatre", "4", 0));
}

TEST(FrameMerge, AFitFrameKeepsEachParagraphOnOneLineWhileValuesShow)
{
    document_test::NoPrinterApp app;
    CTavixDoc doc;
    doc.InsertPage(-2, nullptr);
    auto frame = TypedFrame("un texte bien trop long pour une ligne\rcourt", CRect(0, 0, 3000000, 4000000));
    frame->SetParent(doc.GetPage(0));
    frame->SetInternalName("adresse!@");
    CNewBlock& story = *frame->GetBlock();
    story.ReflowAll();
    EXPECT_GT(story.m_frames[0]->m_lineCount, 2u) << "no source: the long paragraph wraps";

    auto* source = new CMergeDataSource;
    doc.m_pMergeSource = source;
    doc.m_strMergePath = "/tmp/adresses.csv";
    source->m_nDisplayMode = 1;
    story.ReflowAll();
    EXPECT_GT(story.m_frames[0]->m_lineCount, 2u) << "markers shown: no fitting";
    source->m_nDisplayMode = 2;
    story.m_caret = story.MakeTextPos(3);
    story.ReflowAll();
    EXPECT_EQ(story.m_frames[0]->m_lineCount, 2u) << "one line a paragraph";
    EXPECT_LT(story.m_paragraphs[0]->m_runs[0].m_logFont.lfHeight, 12);
    EXPECT_EQ(story.m_paragraphs[1]->m_runs[0].m_logFont.lfHeight, 12) << "a short paragraph keeps its size";
    EXPECT_EQ(story.m_typingCharAttr.m_logFont.lfHeight, story.m_paragraphs[0]->m_runs[0].m_logFont.lfHeight)
        << "the caret's paragraph gives its new size to the text typed next";
    frame->SetParent(nullptr);
}

TEST(FrameMerge, BeforeSavingTheFirstFrameMeasuresTheStoryAgain)
{
    auto frame = TypedFrame("abc", kMergeFrame);
    CNewBlock& story = *frame->GetBlock();
    const int before = story.m_frames[0]->m_lines[0]->m_cells[0].m_height;
    story.m_paragraphs[0]->m_runs[0].m_logFont.lfHeight = 24; // not measured yet
    frame->OnBeforeSave();
    EXPECT_GT(story.m_frames[0]->m_lines[0]->m_cells[0].m_height, before);
}

TEST(FrameMerge, SetTextTakesTheOldFirstAndSecondLooks)
{
    // "xy": x bold, y in 20 points.
    auto frame = TypedFrame("xy", kMergeFrame);
    CNewBlock& story = *frame->GetBlock();
    story.m_paragraphs[0]->SplitRunAt(1);
    story.m_paragraphs[0]->m_runs[0].m_logFont.lfWeight = 700;
    story.m_paragraphs[0]->m_runs[1].m_logFont.lfHeight = 20;
    frame->SetText("A\r\nB\r\n");
    EXPECT_EQ(story.GetText(), CString("A\rB\r")) << "two paragraphs, the final CR LF dropped";
    const CCharAttr& first = story.GetCharAttrAt(story.MakeTextPos(0));
    const CCharAttr& later = story.GetCharAttrAt(story.MakeTextPos(2));
    EXPECT_EQ(first.m_logFont.lfWeight, 700);
    EXPECT_EQ(first.m_logFont.lfHeight, 12);
    EXPECT_EQ(later.m_logFont.lfWeight, 400);
    EXPECT_EQ(later.m_logFont.lfHeight, 20);

    // One look over the text: it stays; without clearing, the text goes in
    // at the caret.
    auto plain = TypedFrame("12", kMergeFrame);
    plain->SetText("13");
    EXPECT_EQ(plain->GetBlock()->GetText(), CString("13\r"));
    plain->GetBlock()->m_caret = plain->GetBlock()->MakeTextPos(2);
    plain->SetText("4", FALSE);
    EXPECT_EQ(plain->GetBlock()->GetText(), CString("134\r"));
}

TEST(FrameMerge, TrackListsWithTheirLengths)
{
    EXPECT_EQ(TrackLengthText(185), CString("3:05"));
    EXPECT_EQ(TrackLengthText(62 * 60), CString("1:02:00"));

    CCDDBDiscData disc;
    disc.artist = "Groupe";
    disc.title = "Disque";
    disc.trackTitles = {"Intro", "Longue"};
    // Track 1 at 0:02, track 2 at 3:07, the lead-out at 65:07.
    const std::vector<CCDDBTrackPosition> starts = {{0, 2, 0}, {3, 7, 0}, {65, 7, 0}};
    for (const CRect& rc : {CRect(0, 0, 2000000, 1000000), CRect(0, 0, 0, 0)}) {
        auto frame = TypedFrame("", rc);
        frame->InsertCDTrackList(disc, starts, 1 | 4 | 8 | 32);
        EXPECT_EQ(frame->GetBlock()->GetText(), CString("Disque\r\r1. \tIntro\t3:05\r2. \tLongue\t1:02:00\r\r"));
        if (rc.IsRectEmpty()) {
            EXPECT_EQ(frame->Rect(), rc) << "a frame without size stays unscaled";
        } else {
            // As high as its four lines, no wider than it was.
            const CBlock& laid = *frame->GetBlock()->m_frames[0];
            EXPECT_NEAR(frame->Rect().Height(), laid.GetTextHeight(), 2);
            EXPECT_LE(frame->Rect().Width(), rc.Width());
            EXPECT_EQ(frame->GetBlock()->m_frames[0]->m_height, frame->Rect().Height()) << "the story told";
        }
    }
}

// The dialog's first box is the album's title, the second the artist.
TEST(FrameMerge, TrackListHeadersFollowTheDialogsBoxes)
{
    CCDDBDiscData disc;
    disc.artist = "Groupe";
    disc.title = "Disque";
    const struct {
        int flags;
        const char* text;
    } cases[] = {{1, "Disque\r\r\r"}, {2, "Groupe\r\r\r"}, {3, "Disque\rGroupe\r\r\r"}};
    for (const auto& c : cases) {
        auto frame = TypedFrame("", CRect(0, 0, 0, 0));
        frame->InsertCDTrackList(disc, {}, c.flags);
        EXPECT_EQ(frame->GetBlock()->GetText(), CString(c.text)) << c.flags;
    }
}

// A new record shown: the page's frames with merge fields measure them again
// and say so; a frame without fields has nothing to do.
TEST(FrameMerge, FieldsFollowTheRecordShown)
{
    document_test::NoPrinterApp app;
    CTavixDoc doc;
    doc.InsertPage(-2, nullptr);
    CPage& page = *doc.GetPage(0);
    auto* source = new CMergeDataSource;
    doc.m_pMergeSource = source;
    doc.m_strMergePath = "/tmp/adresses.csv";
    source->m_nDisplayMode = 2;
    source->m_arrDisplay.SetSize(21);
    source->m_arrDisplay[20] = "Li";
    CTextRect* fields = FramedFields({20}).release();
    document_test::Place(page, fields);
    CTextRect* plain = TypedFrame("sans champ", kMergeFrame).release();
    document_test::Place(page, plain);
    const auto width = [&] { return fields->GetBlock()->m_frames[0]->GetContentWidth(FALSE); };
    ASSERT_TRUE(fields->UpdateFields());
    const int before = width();
    EXPECT_FALSE(plain->UpdateFields());

    source->m_arrDisplay[20] = "Dupont-Lemaire";
    EXPECT_TRUE(page.UpdateFields());
    EXPECT_GT(width(), before) << "the field measured with the new value";
}

// The words a spelling check takes: widened to whole words, one item per
// stretch of one language and paragraph, the caret left where it was.
TEST(FrameMerge, WordsInARangeByParagraphAndLanguage)
{
    auto frame = TypedFrame("un deux trois\rquatre cinq\rsix", kMergeFrame);
    CNewBlock& story = *frame->GetBlock();
    for (unsigned p = 0; p < story.m_paragraphCount; ++p)
        for (unsigned k = 0; k < story.m_paragraphs[p]->m_runCount; ++k)
            story.m_paragraphs[p]->m_runs[k].m_language = 1;
    CParagraph& first = *story.m_paragraphs[0];
    first.m_runs[first.SplitRunAt(8)].m_language = 2; // "trois"
    story.m_caret = story.MakeTextPos(1);
    const CTextPos caret = story.m_caret;
    const auto words = [&](unsigned a, unsigned b) {
        std::vector<CSpellingToCheck> items;
        frame->GetWordsInRange(story.MakeTextPos(a), story.MakeTextPos(b), items);
        std::vector<std::array<unsigned, 3>> out;
        for (const CSpellingToCheck& item : items) {
            EXPECT_EQ(item.story, &story);
            out.push_back({item.start.GetAbsoluteOffset(), item.end.GetAbsoluteOffset(), unsigned(item.language)});
        }
        return out;
    };
    using Items = std::vector<std::array<unsigned, 3>>;
    // From inside "deux" to inside "trois": a start within the paragraph.
    EXPECT_EQ(words(9, 4), (Items{{3, 8, 1}, {8, 13, 2}}));
    // Over three paragraphs: the first to its end, the middle one whole, the
    // last to the end of "six".
    EXPECT_EQ(words(1, 27), (Items{{0, 8, 1}, {8, 13, 2}, {14, 25, 1}, {26, 29, 1}}));
    // From inside "quatre" to inside "cinq": the whole paragraph.
    EXPECT_EQ(words(15, 22), (Items{{14, 25, 1}}));
    EXPECT_EQ(story.m_caret, caret);
}
