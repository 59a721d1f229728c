// Text frames in document files: a chain of frames on one story, the
// older save choices, older frame records, what is rebuilt after reading,
// faces that are not installed and the frame that replaces a word-wrapped
// graphic-text block.
#include "document/CTavixDoc.h"

#include "drawing/CSurface.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/DocumentFiles.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/text/FrameChain.h"
#include "tests/text/StoryRecords.h"
#include "text/WordWrapSource.h"

#include "platform/win/AfxMessageBox.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace document_test;
using namespace pavo_test;

namespace {

// Opens up frame members that the tests have to look at. The inherited constructors let it be
// built from a word-wrapped block just as CTextRect is.
class ProbeFrame : public CTextRect {
public:
    using CTextRect::CTextRect;
    HWND CaretWindowHandle() const { return m_hCaretWindow; }
    const CSettings& Style() const { return m_settings; }
};

// An application whose font list holds the faces the tests use.
struct TextScene : NoPrinterApp {
    // Settings and faces are in place before a test makes its first document. "Police Absente"
    // must stay out of this list, because the substitution test needs a face that is not
    // installed.
    TextScene()
    {
        app.m_defaults.m_saveThumbnail = 0;
        app.m_fontList.Add("DejaVu Sans", 0);
        app.m_fontList.Add("DejaVu Serif", 0);
    }
    // Gives the page to the document and returns the pointer only so that frames can be placed on
    // it; the tests never delete it.
    CPage* AddPage(CTavixDoc& doc)
    {
        auto* pPage = new CPage;
        pPage->SetName("Page 1");
        doc.InsertPage(-2, pPage);
        return pPage;
    }
};

// Collects the page's direct children that are text frames and skips the others, for which
// AsTextFrame gives null. The result is in the page's order, which need not be the chain's.
std::vector<CTextRect*> Frames(CPage& page)
{
    std::vector<CTextRect*> frames;
    POSITION pos = nullptr;
    for (page.GetFirstChildPosition(&pos); pos;)
        if (CTextRect* p = AsTextFrame(page.GetNextChild(&pos)))
            frames.push_back(p);
    return frames;
}

// Every run of the story in this face, the second word of its first
// paragraph a highlighted link, a plain highlight colour elsewhere.
void Dress(CNewBlock& story)
{
    // The common look is set before the split, so both halves of the divided run start out with
    // it. Only the colour is set here, not the highlight flag, which leaves runs that have a
    // colour without being told to show it.
    for (unsigned p = 0; p < story.m_paragraphCount; ++p) {
        CParagraph& par = *story.m_paragraphs[p];
        for (unsigned k = 0; k < par.m_runCount; ++k) {
            std::strcpy(par.m_runs[k].m_logFont.lfFaceName, "DejaVu Sans");
            par.m_runs[k].m_logFont.lfHeight = 12;
            par.m_runs[k].m_highlightColor = RGB(0, 200, 0);
        }
    }
    CParagraph& first = *story.m_paragraphs[0];
    // Character 4 of "Lien ici" is the space, so the new run holds " ici" and the paragraph end.
    // The first paragraph must therefore be longer than four characters; "Cadre" is just long
    // enough.
    const unsigned k = first.SplitRunAt(4);
    first.m_runs[k].m_link = "https://exemple.fr";
    first.m_runs[k].m_highlight = TRUE;
    first.m_runs[k].m_highlightColor = RGB(255, 255, 0);
}

} // namespace

TEST(TextFrameFile, ChainOfThreeFramesSharesOneStoryAfterReading)
{
    TextScene scene;
    CTavixDoc doc;
    CPage* pPage = scene.AddPage(doc);
    std::vector<CTextRect*> chain = MakeChain("Lien ici\rDeux\rTrois\r", 3, CRect(0, 0, 2000000, 1500000));
    Dress(*chain[0]->GetBlock());
    // The frames are 2000000 wide and start 3000000 apart, so they do not overlap on the page.
    for (int i = 0; i < 3; ++i)
        Place(*pPage, chain[size_t(i)], 1000000 + i * 3000000, 1000000);
    const Bytes bytes = StoreDoc(doc);
    // The reference file pins the stored form byte by byte. The damage test further down patches
    // the same file, so a new reference also affects the offsets computed there.
    EXPECT_EQ(ReadDataFile("text-frames.qvs"), bytes);
    // The tag is 0xFFFF, the schema, the name's length and the name. Finding it with 10 proves
    // which story schema the current format writes.
    const Bytes storyClass = Rec().newClass("CNewBlock", 10).bytes;
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), storyClass.begin(), storyClass.end()), bytes.end());

    CTavixDoc loaded;
    EXPECT_EQ(LoadDoc(loaded, bytes), 0u);
    ASSERT_EQ(loaded.GetPageCount(), 1);
    std::vector<CTextRect*> frames = Frames(*loaded.GetPage(0));
    ASSERT_EQ(frames.size(), 3u);
    // Sorted by chain number, because the comparisons below need frame i at index i whatever order
    // the page lists its children in.
    std::sort(frames.begin(), frames.end(),
              [](CTextRect* a, CTextRect* b) { return a->GetChainNumber() < b->GetChainNumber(); });
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(frames[size_t(i)]->GetChainNumber(), i);
        // The link is checked both ways: each frame refers to the one story, and the story lists
        // that frame as its owner at the same index. One direction alone would miss a frame that
        // the story has lost.
        EXPECT_TRUE(frames[size_t(i)]->SharesStoryWith(*frames[0]));
        EXPECT_EQ(frames[0]->GetBlock()->GetFrameOwner(unsigned(i)), frames[size_t(i)]);
    }
    EXPECT_TRUE(frames[0]->GetBlock()->GetUnplacedOwners().empty());
    EXPECT_EQ(frames[0]->GetBlock()->GetText(), chain[0]->GetBlock()->GetText());
    // Storing the loaded document again must give the same bytes, which also catches losses that
    // none of the checks above look for.
    EXPECT_EQ(StoreDoc(loaded), bytes);
}

TEST(TextFrameFile, OlderSaveChoicesReadBackRight)
{
    TextScene scene;
    // Save choice 2 writes the story with schema 9 and choice 3 with schema 8, which is what the
    // tag search below verifies.
    for (int code : {2, 3}) {
        CTavixDoc doc;
        CPage* pPage = scene.AddPage(doc);
        pPage->m_bFit = 0;
        std::vector<CTextRect*> chain = MakeChain("Lien ici\rDeux\r", 1, CRect(0, 0, 4000000, 2000000));
        Dress(*chain[0]->GetBlock());
        CNewBlock& source = *chain[0]->GetBlock();
        source.m_paragraphs[1]->m_runs[0].m_highlight = FALSE; // a colour, highlighting off
        Place(*pPage, chain[0], 1000000, 1000000);
        // The older format applies only while this document is being stored; the flag is lowered
        // again right after.
        doc.m_bOldFormat = TRUE;
        doc.m_nSaveFormat = code;
        const Bytes bytes = StoreDoc(doc);
        doc.m_bOldFormat = FALSE;
        const Bytes storyClass = Rec().newClass("CNewBlock", WORD(code == 2 ? 9 : 8)).bytes;
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), storyClass.begin(), storyClass.end()), bytes.end())
            << code;

        CTavixDoc loaded;
        EXPECT_EQ(LoadDoc(loaded, bytes), 0u) << code;
        ASSERT_EQ(loaded.GetPageCount(), 1);
        std::vector<CTextRect*> frames = Frames(*loaded.GetPage(0));
        ASSERT_EQ(frames.size(), 1u) << code;
        CNewBlock& story = *frames[0]->GetBlock();
        EXPECT_EQ(story.GetText(), source.GetText()) << code;
        const CParagraph& first = *story.m_paragraphs[0];
        // The two runs stay separate although the link that marked the second is gone, since they
        // still differ in highlighting.
        ASSERT_EQ(first.m_runCount, 2u) << code;
        // Neither older schema brings the link back, so an empty one is expected, not an error.
        EXPECT_EQ(first.m_runs[1].m_link, CString()) << code;
        EXPECT_TRUE(first.m_runs[1].m_highlight) << code;
        EXPECT_EQ(first.m_runs[1].m_highlightColor, COLORREF(RGB(255, 255, 0))) << code;
        const CCharAttr& plain = story.m_paragraphs[1]->m_runs[0];
        EXPECT_FALSE(plain.m_highlight) << code;
        // Schema 9 keeps a colour even when highlighting is off, so the green returns. With schema
        // 8 the colour of such a run is lost and 0x2FFFFFF comes back instead.
        EXPECT_EQ(plain.m_highlightColor, code == 3 ? COLORREF(0x2FFFFFF) : COLORREF(RGB(0, 200, 0))) << code;
        if (code == 3) {
            EXPECT_EQ(frames[0]->GetVerticalJustification(), 0);
            EXPECT_EQ(frames[0]->GetMargin(), 0);
        }
    }
}

TEST(TextFrameFile, VersionEightShadowBecomesAnExtrusion)
{
    TextScene scene;
    // A version-8 frame whose colour mark is 255: two floats follow.
    Rec r;
    r.newClass("CTextRect", 8).l(0).l(0).l(500000).l(300000); // rectangle
    r.dw(1).dw(0).dw(0).b(0);                                // handles, clones, transformed, name
    r.dw(0).dw(0).dw(0).b(0).b(255);                         // wrap, lock, mark
    // Thirteen values in the order in which the reader takes them. Adding or dropping one would
    // shift everything after it.
    for (DWORD v : {0u, 0u, 0u, 0u, 0u, 100u, 0x10u, 0x20u, 0u, 2u, 3u, 0u, 0u})
        r.dw(v);
    r.dw(90).dw(13).l(5).l(6);                               // style record of version 8
    r.w(0).w(0);                                             // transforms, clones
    r.dw(0).dw(0);
    r.newClass("CNewBlock", 8);
    text_test::StoryKnobs k;
    // The knob must agree with the schema in the class tag just written, because the reader
    // chooses the story's layout by that tag.
    k.schema = 8;
    text_test::StoryRecord(r, k);
    r.dw(0).dw(0).dw(500000).dw(300000);
    // These two floats are there only because the mark above is 255.
    r.f32(0.25f).f32(-0.5f);
    CObject* p = nullptr;
    // Nothing may be left unread. A reader that ignored the mark would leave the two floats, eight
    // bytes.
    EXPECT_EQ(Load(r.bytes, [&](CArchive& ar) { ar >> p; }), 0u);
    std::unique_ptr<CTextRect> frame(static_cast<CTextRect*>(p));
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->GetExtrusionType(), 5);
    // The frame's own settings (a group's GetSettings would ask its children).
    CSettings style;
    frame->CDraw::GetSettings(&style);
    EXPECT_EQ(style.m_fillKind, 0);
    EXPECT_EQ(style.m_fillStyle, 0);
    // The 255 served only to announce the floats and must not survive as the frame's colour mark.
    EXPECT_EQ(frame->GetColorMark(), 0);
    EXPECT_EQ(frame->GetBackground(), nullptr);
}

TEST(TextFrameFile, BorderIsRebuiltAfterReading)
{
    TextScene scene;
    std::vector<CTextRect*> chain = MakeChain("Cadre\r", 1, CRect(0, 0, 2000000, 1000000));
    // This frame is never placed on a page, so the test owns it.
    std::unique_ptr<CTextRect> frame(chain[0]);
    Dress(*frame->GetBlock());
    CSettings border;
    // Starts from the frame's own settings, so that only the line width and the fill kind differ
    // when they are applied below.
    frame->CDraw::GetSettings(&border);
    border.m_lineWidth = 50;
    border.m_fillKind = 1;
    frame->ApplySettings(border, 10, FALSE);
    frame->ApplyBorder(&border);
    frame->BuildBackground(border);
    // Without this check the comparison at the end could pass with no children on either side.
    ASSERT_GT(frame->GetChildCount(), 0);
    const Bytes bytes = Store([&](CArchive& ar) { ar << static_cast<CObject*>(frame.get()); });
    CObject* p = nullptr;
    Load(bytes, [&](CArchive& ar) { ar >> p; });
    std::unique_ptr<CTextRect> loaded(static_cast<CTextRect*>(p));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetChildCount(), frame->GetChildCount());
}

TEST(TextFrameFile, MissingFaceIsSubstitutedAndLaidOutAgain)
{
    TextScene scene;
    // Maps the missing face to one that TextScene does list, so the replacement itself is
    // available.
    scene.app.m_fontSubstitutes["Police Absente"] = "DejaVu Serif";
    text_test::StoryKnobs k;
    k.face = "Police Absente";
    CObject* p = nullptr;
    Load(text_test::FrameRecord(k), [&](CArchive& ar) { ar >> p; });
    std::unique_ptr<CTextRect> frame(static_cast<CTextRect*>(p));
    ASSERT_TRUE(frame);
    const CNewBlock& story = *frame->GetBlock();
    EXPECT_STREQ(story.m_paragraphs[0]->m_runs[0].m_logFont.lfFaceName, "DejaVu Serif");
    // The stored cells were 100 units wide; measured again they are not.
    EXPECT_NE(story.m_frames[0]->m_lines[0]->m_cells[0].m_width, 100);
    // Substitution changes faces and measures but must leave the characters alone.
    EXPECT_EQ(story.GetText(), CString("Lien ici\rDeux\r"));
}

namespace {

// A word-wrapped block standing for the graphic-text one: its text begins
// with a tab, then "Ab" in bold 20-point DejaVu Serif, red.
class TestWordWrapBlock : public CDraw, public CWordWrapSource {
public:
    TestWordWrapBlock() { m_rect = CRect(100, 200, 4100, 2200); }
    BOOL IsWWBlock() override { return TRUE; }
    int GetWrapAlignment() override { return 3; }
    COLORREF GetWrapTextColor() override { return RGB(0, 0, 200); }
    // This font and the blue text colour above differ on purpose from those of the letters, so the
    // test can tell that the letters' own look wins over the block's.
    LOGFONT GetWrapFont() override
    {
        LOGFONT lf{};
        lf.lfHeight = 120;
        lf.lfWeight = 400;
        std::strcpy(lf.lfFaceName, "DejaVu Sans");
        return lf;
    }
    void GetWrapSpacing(int& s1, int& s2, int& s3, int& s4) override
    {
        s1 = 10;
        s2 = 0;
        s3 = 150;
        s4 = 500000;
    }
    int GetWrapCharHeight() override { return 1000; }
    int GetGlyphCount() override { return 3; }
    Glyph GetGlyph(int i) override
    {
        Glyph g;
        g.code = BYTE("\tAb"[i]);
        std::strcpy(g.font.lfFaceName, i == 0 ? "DejaVu Sans" : "DejaVu Serif");
        g.font.lfWeight = i == 0 ? 400 : 700;
        // 19.6 must come out as a height of 20; cutting off the fraction would give 19.
        g.size = i == 0 ? 8.0 : 19.6;
        g.color = i == 0 ? RGB(0, 0, 0) : RGB(200, 0, 0);
        return g;
    }
};

} // namespace

TEST(TextFrameFile, WordWrapBlockBecomesAFrameOfItsText)
{
    TextScene scene;
    TestWordWrapBlock block;
    ProbeFrame frame(&block);
    const CNewBlock& story = *frame.GetBlock();
    // Three glyphs become four characters, as the frame closes the paragraph with a carriage
    // return.
    EXPECT_EQ(story.GetText(), CString("\tAb\r"));
    EXPECT_EQ(frame.CaretWindowHandle(), nullptr);
    CRect rc;
    frame.GetFrameRect(rc);
    EXPECT_EQ(rc, CRect(100, 200, 4100, 2200));
    const CParagraph& par = *story.m_paragraphs[0];
    // The tab takes its first letter's look.
    const CCharAttr& tab = par.GetAttrAt(0);
    EXPECT_STREQ(tab.m_logFont.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(tab.m_logFont.lfHeight, 20);
    EXPECT_EQ(tab.m_logFont.lfWeight, 700);
    EXPECT_EQ(tab.m_color, COLORREF(RGB(200, 0, 0)));
    EXPECT_EQ(par.m_parAttr.m_alignment, 3);
    // This is the fourth value from GetWrapSpacing.
    EXPECT_EQ(par.m_parAttr.m_defaultTab, 500000);
    // The 10 is the first spacing value; the 500 is half the character height of 1000.
    EXPECT_EQ(par.m_parAttr.m_spaceAfter, 10 + 500);
}

namespace {

// Where a byte pattern starts in bytes (npos-like size when absent).
size_t Find(const Bytes& bytes, const Bytes& pattern)
{
    return size_t(std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) - bytes.begin());
}

// Overwrites four bytes in place, so the length and all later offsets stay valid. It copies
// bytewise because the fields need not be aligned, and the caller must make sure that four bytes
// exist at the position.
void PutDword(Bytes& bytes, size_t at, DWORD value) { std::memcpy(bytes.data() + at, &value, sizeof value); }

} // namespace

TEST(TextFrameFile, DamagedStoriesInTheGoldenDocumentAreRefusedWithTheMessage)
{
    TextScene scene;
    const Bytes golden = ReadDataFile("text-frames.qvs");
    ASSERT_FALSE(golden.empty());
    // Landmarks: the first paragraph's length and run count ("Lien ici\r",
    // two runs) after the paragraph count 3; the first and second lines'
    // cell counts before their first letters; the link before the second
    // run's start.
    const size_t paragraphs = Find(golden, Rec().dw(3).dw(9).dw(2).bytes);
    // The pattern is three consecutive values, so the paragraph's length lies 4 bytes and its run
    // count 8 bytes after the position found.
    const size_t firstLine = Find(golden, Rec().dw(9).b('L').bytes);
    const size_t secondLine = Find(golden, Rec().dw(5).b('D').bytes);
    const Bytes link = Rec().b(18).bytes;
    const size_t linkAt = Find(golden, Rec().append(link).append(Bytes{'h', 't', 't', 'p', 's'}).bytes);
    // Find returns the size when a pattern is absent, so this stops the test before an offset is
    // built on a missing landmark.
    for (size_t at : {paragraphs, firstLine, secondLine, linkAt})
        ASSERT_LT(at, golden.size());
    const char* const bad = "Format de fichier inattendu";
    // The byte \xE0 is an accented a in the message's 8-bit text. The space after it ends the
    // hexadecimal escape.
    const char* const cut = "au-del\xE0 de la fin du fichier";
    // Each case changes a single value. For instance, the lines of the first paragraph hold 9
    // cells, so a length of 8 contradicts them, while a cell count of 0x000FFFFF runs past the end
    // of the file and gets the other message.
    struct Case {
        const char* what;
        size_t at;
        DWORD original, value;
        const char* message;
    } cases[] = {
        {"paragraph count", paragraphs, 3, 0xFFFFFFF0, bad},
        {"run count", paragraphs + 8, 2, 0x00FFFFFF, bad},
        {"cells counted over the lines against the paragraph's length", paragraphs + 4, 9, 8, bad},
        {"a line's cell count beyond the bytes", firstLine, 9, 0x000FFFFF, cut},
        {"a line's paragraph index", secondLine - 16, 1, 7, bad},
        {"a run start", linkAt + 19 + 4 + 1 + 1 + 4, 4, 0, bad},
        {"label kind 3", paragraphs + 4 + 8 + 7 * 4 + 4 + 4, 0, 3, bad},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        DWORD stored = 0;
        std::memcpy(&stored, golden.data() + c.at, sizeof stored);
        // Confirms that the offset still hits the intended field. With a changed reference file,
        // the damage could otherwise land elsewhere and be refused for another reason.
        ASSERT_EQ(stored, c.original) << c.what;
        // Damages a fresh copy each time, so faults do not add up from case to case.
        Bytes damaged = golden;
        PutDword(damaged, c.at, c.value);
        const QString path = dir.filePath("abime.qvs");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(damaged.data()), qint64(damaged.size()));
        file.close();
        CMessageBoxScript boxes;
        CTavixDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(CString::FromUtf8(path.toUtf8().constData()))) << c.what;
        // Must hold before the first box is read on the next line, hence an assertion that ends
        // the test.
        ASSERT_EQ(boxes.Count(), 1) << c.what;
        const CString& text = boxes.Boxes()[0].text;
        EXPECT_GE(text.Find(c.message), 0) << c.what << ": " << text.str();
    }
}
