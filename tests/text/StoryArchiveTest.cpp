// The story's and the text frame's records: bytes written by hand read
// back and written again, older schemas, merged runs, and damaged records
// refused.
#include "document/CAppState.h"
#include "platform/afx/CException.h"
#include "tests/text/StoryRecords.h"
#include "tests/text/TestAppState.h"
#include "text/labels/CBulletIndent.h"

#include <gtest/gtest.h>

#include <memory>

using namespace text_test;
using pavo_test::Load;
using pavo_test::Store;

namespace {

// Checks that a text frame and its story survive the trip through an archive. FrameRecord turns a
// set of StoryKnobs into the bytes of one record, ReadFrame loads them into a CTextRect that the
// caller owns, and WriteFrame stores such a frame again, so a test can compare single fields,
// whole byte strings or both. The archive's exceptions pass through ReadFrame, and damaged records
// are judged by the one they raise. The schema test needs its application state in place before it
// reads, because runs of older records take their language from there.
std::unique_ptr<CTextRect> ReadFrame(const Bytes& bytes, size_t* pLeft = nullptr)
{
    CObject* p = nullptr;
    const size_t left = Load(bytes, [&](CArchive& ar) { ar >> p; });
    if (pLeft)
        *pLeft = left;
    // The cast is unchecked, so the bytes have to hold a CTextRect. The object the archive
    // allocated now belongs to the caller.
    return std::unique_ptr<CTextRect>(static_cast<CTextRect*>(p));
}

Bytes WriteFrame(CTextRect& frame)
{
    // Stored through a CObject pointer, the record names its class as well, which the read in
    // ReadFrame needs to create the object.
    return Store([&](CArchive& ar) { ar << static_cast<CObject*>(&frame); });
}

} // namespace

TEST(StoryArchive, CurrentRecordReadsBackAndWritesTheSameBytes)
{
    const Bytes bytes = FrameRecord();
    // Starts at 1 so that the 0 expected below has to come from the load.
    size_t left = 1;
    auto frame = ReadFrame(bytes, &left);
    ASSERT_TRUE(frame);
    EXPECT_EQ(left, 0u);
    CNewBlock& story = *frame->GetBlock();
    EXPECT_EQ(story.GetText(), CString("Lien ici\rDeux\r"));
    EXPECT_EQ(story.GetFrameOwner(0), frame.get());
    EXPECT_TRUE(story.IsAllSelected());
    const CParagraph& first = *story.m_paragraphs[0];
    ASSERT_EQ(first.m_runCount, 2u);
    EXPECT_EQ(first.m_runs[1].m_link, CString("https://exemple.fr"));
    EXPECT_TRUE(first.m_runs[1].m_highlight);
    EXPECT_EQ(first.m_runs[1].m_highlightColor, COLORREF(RGB(255, 255, 0)));
    EXPECT_EQ(first.m_runs[1].m_extra, 7);
    EXPECT_EQ(first.m_runs[1].m_language, 2);
    EXPECT_EQ(first.m_runs[1].m_flag2, 1);
    EXPECT_EQ(first.m_parAttr.m_tabCount, 2u);
    // The low 16 bits hold the kind and the bits above them a character: 3 with '.' (0x2E) gives
    // 0x2E0003.
    EXPECT_EQ(first.m_parAttr.m_tabs[1].m_kind, 3 | ('.' << 16));
    EXPECT_EQ(story.m_paragraphs[1]->m_parAttr.GetIndent().GetKind(), CIndent::kBullet);
    EXPECT_EQ(frame->GetVerticalJustification(), 1);
    EXPECT_EQ(frame->GetMargin(), 250);
    // Comparing the whole record also covers what is not looked at field by field above.
    EXPECT_EQ(WriteFrame(*frame), bytes);
}

TEST(StoryArchive, EqualRunsAreStoredOnce)
{
    // Runs [A, A, B]: the first two alike.
    const Bytes bytes = FrameRecord();
    auto frame = ReadFrame(bytes);
    ASSERT_TRUE(frame);
    CParagraph& par = *frame->GetBlock()->m_paragraphs[0];
    par.SplitRunAt(2); // A | A | B
    ASSERT_EQ(par.m_runCount, 3u);
    // Three runs in memory give the bytes of two, so equal neighbours are merged on the way out
    // and not by the split or the read.
    EXPECT_EQ(WriteFrame(*frame), bytes);
    auto again = ReadFrame(WriteFrame(*frame));
    EXPECT_EQ(again->GetBlock()->m_paragraphs[0]->m_runCount, 2u);
}

TEST(StoryArchive, OlderSchemasReadWithTheirDefaults)
{
    // Reports language 5 while the record's run holds 2, so the value read shows which of the two
    // sources was used.
    struct LanguageState : TestState {
        using TestState::TestState;
        std::optional<ModelSettings> GetSettings() const override
        {
            ModelSettings s;
            s.language = 5;
            return s;
        }
    } state(AppState());
    SetAppState(&state);
    // Schema 8 keeps the highlight and language 2. Schema 6 falls back to the colour 0x2FFFF00, no
    // highlight and the settings' language 5. Schema 4 loses the bullet label and the selection of
    // the whole story as well.
    struct Case {
        WORD schema;
        COLORREF highlightColor; // of the link's run after reading
        BOOL highlight;
        int language;
        int labelKind;
        BOOL selectAll;
    } cases[] = {
        {8, RGB(255, 255, 0), TRUE, 2, CIndent::kBullet, TRUE},
        {6, 0x2FFFF00, FALSE, 5, CIndent::kBullet, TRUE},
        {4, 0x2FFFF00, FALSE, 5, CIndent::kNormal, FALSE},
    };
    for (const Case& c : cases) {
        StoryKnobs k;
        k.schema = c.schema;
        auto frame = ReadFrame(FrameRecord(k));
        ASSERT_TRUE(frame) << c.schema;
        CNewBlock& story = *frame->GetBlock();
        const CCharAttr& run = story.m_paragraphs[0]->m_runs[1];
        EXPECT_EQ(run.m_highlightColor, c.highlightColor) << c.schema;
        EXPECT_EQ(run.m_highlight, c.highlight) << c.schema;
        EXPECT_EQ(run.m_language, c.language) << c.schema;
        // No link comes out of any of the three, schema 8 included, though the current record has
        // one.
        EXPECT_EQ(run.m_link, CString()) << c.schema;
        EXPECT_EQ(story.m_paragraphs[1]->m_parAttr.GetIndent().GetKind(), c.labelKind) << c.schema;
        EXPECT_EQ(story.IsAllSelected(), c.selectAll) << c.schema;

        // Written again in the current form: the record of schema 10 with
        // the values read.
        StoryKnobs now;
        now.link = "";
        now.highlightColor = c.highlightColor;
        now.highlight = DWORD(c.highlight);
        now.labelKind = DWORD(c.labelKind);
        now.selectAll = DWORD(c.selectAll);
        now.language = BYTE(c.language);
        Bytes expected = FrameRecord(now);
        if (c.schema <= 6) {
            // Older runs have no extra, hyphenation or flags; their plain
            // runs take the default highlight colour too.
            auto older = ReadFrame(expected);
            // The expected bytes take a detour here: the current record is read, its runs are
            // patched in memory to what an older record yields, and the result is written again.
            for (unsigned p = 0; p < 2; ++p)
                for (unsigned i = 0; i < older->GetBlock()->m_paragraphs[p]->m_runCount; ++i) {
                    CCharAttr& a = older->GetBlock()->m_paragraphs[p]->m_runs[i];
                    a.m_highlightColor = 0x2FFFF00;
                    a.m_extra = a.m_flag2 = 0;
                    // Of the cases here only schema 4 gets in; the runs of schema 6 keep their
                    // flags.
                    if (c.schema <= 5)
                        a.m_flags = 0;
                }
            // Inside this branch that means schema 6, whose second paragraph still has its bullet.
            // The label has character attributes of its own, which the loop over the runs does not
            // reach.
            if (c.schema > 4)
                older->GetBlock()->m_paragraphs[1]->m_parAttr.GetIndent().GetCharAttr()->m_highlightColor =
                    0x2FFFF00;
            expected = WriteFrame(*older);
        }
        EXPECT_EQ(WriteFrame(*frame), expected) << c.schema;
    }
    SetAppState(nullptr);
}

TEST(StoryArchive, DamagedRecordsAreRefused)
{
    constexpr int bad = CArchiveException::badIndex, cut = CArchiveException::endOfFile;
    // Several values sit right at a limit. The first paragraph, "Lien ici\r", has 9 characters, so
    // 9 is the first offset outside it and 8 cells leave one out. With paragraphs 0 and 1, index 2
    // is the first that is not there. A face name has room for 31 characters and its terminator.
    // Counts too large for the record must come out as bad format, not as the end of the bytes.
    struct Case {
        const char* what;
        // Null for the case that changes no knob and shortens the finished bytes instead.
        void (*damage)(StoryKnobs&);
        int cause; // bad format, or the end of the bytes
    } cases[] = {
        {"no frame", [](StoryKnobs& k) { k.frameCount = 0; }, bad},
        {"cut short", nullptr, cut},
        {"frames beyond the bytes", [](StoryKnobs& k) { k.frameCount = 4000; }, bad},
        {"too many frames", [](StoryKnobs& k) { k.frameCount = 0x7FFFFFFF; }, bad},
        {"no paragraph", [](StoryKnobs& k) { k.paragraphCount = 0; }, bad},
        {"paragraphs beyond the bytes", [](StoryKnobs& k) { k.paragraphCount = 3; }, bad},
        {"too many paragraphs", [](StoryKnobs& k) { k.paragraphCount = 0xFFFFFFF0; }, bad},
        {"too many runs", [](StoryKnobs& k) { k.runCount0 = 0xFFFFFFF0; }, bad},
        {"run start at 0 twice", [](StoryKnobs& k) { k.runStart1 = 0; }, bad},
        {"run start beyond the length", [](StoryKnobs& k) { k.runStart1 = 9; }, bad},
        {"a cell missing", [](StoryKnobs& k) { k.line0Cells = 8; }, bad},
        {"line of a paragraph that is not there", [](StoryKnobs& k) { k.line1Paragraph = 2; }, bad},
        {"lines going back a paragraph", [](StoryKnobs& k) { k.line1Paragraph = 0; }, bad},
        {"label kind 3", [](StoryKnobs& k) { k.labelKind = 3; }, bad},
        {"face of 32 characters", [](StoryKnobs& k) { k.face = "A face name of thirty-two chars."; }, bad},
    };
    for (const Case& c : cases) {
        StoryKnobs k;
        if (c.damage)
            c.damage(k);
        Bytes bytes = FrameRecord(k);
        if (!c.damage)
            bytes.resize(bytes.size() - 40); // inside the second paragraph
        try {
            ReadFrame(bytes);
            // Reached only when the damage went unnoticed. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.what << " was read";
        } catch (CArchiveException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.what;
            CString message;
            e.GetErrorMessage(message);
            if (c.cause == bad) {
                EXPECT_STREQ(message, "Format de fichier inattendu.") << c.what;
            }
        }
    }
    // A language beyond the engine's reads as none.
    StoryKnobs k;
    // Unlike the values in the table, this one must not make the whole record fail.
    k.language = 12;
    auto frame = ReadFrame(FrameRecord(k));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetBlock()->m_paragraphs[0]->m_runs[1].m_language, 0);
}
