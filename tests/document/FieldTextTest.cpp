// The texts field characters show: merge values, table computations,
// document values and counters, read through the story's first frame.
#include "data/CMergeDataSource.h"
#include "document/CTavixDoc.h"
#include "tables/CTableau.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/text/FrameChain.h"

#include <QDate>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace document_test;

namespace {

// Hands the field code and its parameter straight to the block's GetFieldText, so the frame's own
// characters play no part. The parameter travels in m_extra of a fresh attribute. The const_cast
// lets callers pass a const frame although GetBlock is called on a non-const one.
CString FieldText(const CTextRect& frame, BYTE ch, int p)
{
    CCharAttr attr;
    attr.m_extra = p;
    CString text;
    const_cast<CTextRect&>(frame).GetBlock()->GetFieldText(ch, attr, text);
    return text;
}

// Takes ownership of the single frame MakeChain builds. Tests that give the frame a parent reset
// it to null before the frame is destroyed.
std::unique_ptr<CTextRect> OneFrame()
{
    return std::unique_ptr<CTextRect>(MakeChain("x\r", 1, CRect(0, 0, 1000, 2500))[0]);
}

// A table that answers its computations with their arguments.
class TestTable : public CTableau {
public:
    // A 3 x 3 table makes 0 to 2 the valid rows and columns, the range the out-of-range checks
    // below rely on.
    TestTable() : CTableau(3, 3, 0) {}
    void SumRange(CString& text, int r0, int c0, int r1, int c1, CDraw* pExcluded) override
    {
        // Adds " self" when the object to leave out of the sum is the asking frame. Set m_pAsking
        // first: while it is null, a null pExcluded would match too.
        text.Format("sum %d,%d-%d,%d%s", r0, c0, r1, c1, pExcluded == m_pAsking ? " self" : "");
        ++m_asked;
    }
    void ComputeBinary(CString& text, int ra, int ca, int rb, int cb, int operation) override
    {
        text.Format("op%d %d,%d %d,%d", operation, ra, ca, rb, cb);
        ++m_asked;
    }
    void ComputeUnary(CString& text, int row, int column, int n, int operation) override
    {
        text.Format("fn%d %d,%d n%d", operation, row, column, n);
        ++m_asked;
    }
    CDraw* m_pAsking = nullptr;
    // Counts calls to the three overrides, so a test can prove that a computation was refused
    // before it reached the table.
    int m_asked = 0;
};

TEST(FieldText, CountersMergeFieldsAndCodesThatAreNotFields)
{
    NoPrinterApp s;
    const std::unique_ptr<CTextRect> frame = OneFrame();
    struct Case {
        BYTE ch;
        int p;
        const char* text;
    };
    // For code 30 a parameter above zero prints as a decimal number and one of -65 or below as
    // letters, starting from the character code of A. So -90 is Z, -91 is 26 steps past A and
    // gives AA, -116 is 51 steps and gives AZ, and -117 rolls over to BA. Zero and -64, just short
    // of A, give nothing.
    const Case cases[] = {
        {30, 12, "12"}, {30, -65, "A"}, {30, -90, "Z"},  {30, -91, "AA"},  {30, -116, "AZ"},
        {30, -117, "BA"}, {30, 0, ""},  {30, -64, ""},   {15, 20, "<?>"}, // no document, no source
        {16, 1, ""},     {27, 1, ""},   {29, 4, ""},     {20, 0, ""},      // no table
    };
    // The code is cast to int in the message because a BYTE would print as a raw character.
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FieldText(*frame, c.ch, c.p)), c.text) << int(c.ch) << " " << c.p;
}

TEST(FieldText, DocumentValuesAndMergeValues)
{
    NoPrinterApp s;
    CTavixDoc doc;
    for (int i = 0; i < 3; ++i)
        doc.InsertPage(-2, nullptr);
    CPage* pPage = doc.GetPage(1);
    doc.SetCurrentPage(pPage, FALSE);
    // Page numbers start at 1 while GetPage counts from 0, so the page at index 1 has number 2.
    doc.m_nCurrentPage = 2;
    const std::unique_ptr<CTextRect> owned = OneFrame();
    CTextRect* frame = owned.get();
    frame->SetParent(pPage);

    EXPECT_EQ(std::string(FieldText(*frame, 29, 0)), "2");
    EXPECT_EQ(std::string(FieldText(*frame, 29, 1)), "3");
    // The name ending in @MASTER turns the first page into a master page, which lowers both the
    // current number and the page count by one.
    doc.SetPageName(0, "Fond@MASTER");
    EXPECT_EQ(std::string(FieldText(*frame, 29, 0)), "1") << "the master page is not counted";
    EXPECT_EQ(std::string(FieldText(*frame, 29, 1)), "2") << "three printed pages with a master page";
    // The printing page takes precedence: the frame still sits on the page at index 1, yet the
    // number shown is that of page 0.
    doc.m_pPrintingPage = doc.GetPage(0);
    EXPECT_EQ(std::string(FieldText(*frame, 29, 0)), "#") << "the master page has number 0";
    doc.m_pPrintingPage = nullptr;

    const QDate today = QDate::currentDate();
    // Day and month are expected without leading zeros, as in 5/3/2026.
    EXPECT_EQ(std::string(FieldText(*frame, 29, 2)),
              QString("%1/%2/%3").arg(today.day()).arg(today.month()).arg(today.year()).toStdString());
    EXPECT_EQ(std::string(FieldText(*frame, 29, 3)), "") << "never saved";
    EXPECT_EQ(std::string(FieldText(*frame, 29, 4)), "");
    // Two path styles are tried because the file name must be cut after a backslash as well as
    // after a slash.
    doc.SetPathName("C:\\Cartes\\voeux.pav", FALSE);
    EXPECT_EQ(std::string(FieldText(*frame, 29, 4)), "voeux.pav");
    doc.SetPathName("/home/a/cartes/noel.pav", FALSE);
    EXPECT_EQ(std::string(FieldText(*frame, 29, 3)), "/home/a/cartes/noel.pav");
    EXPECT_EQ(std::string(FieldText(*frame, 29, 4)), "noel.pav");
    EXPECT_EQ(std::string(FieldText(*frame, 29, 5)), "") << "no data source";
    EXPECT_EQ(std::string(FieldText(*frame, 29, 7)), "");

    EXPECT_EQ(std::string(FieldText(*frame, 15, 20)), "<?>");
    auto* pSource = new CMergeDataSource;
    doc.m_pMergeSource = pSource;
    // With a "Text;" connection the path is the folder followed by the table name, whose # becomes
    // a dot: liste.2026#csv gives liste.2026.csv. With an empty connection, as set further down,
    // m_strVodevise is itself the full file path and the table name is ignored.
    pSource->m_strConnect = "Text;";
    pSource->m_strVodevise = "/data/adresses/";
    pSource->m_strTable = "liste.2026#csv";
    EXPECT_EQ(std::string(FieldText(*frame, 29, 5)), "/data/adresses/liste.2026.csv");
    EXPECT_EQ(std::string(FieldText(*frame, 29, 6)), "liste.2026.csv");
    pSource->m_strConnect = "";
    pSource->m_strVodevise = "C:\\base\\clients.sqlite";
    EXPECT_EQ(std::string(FieldText(*frame, 29, 5)), "C:\\base\\clients.sqlite");
    EXPECT_EQ(std::string(FieldText(*frame, 29, 6)), "clients.sqlite");

    // The record's real values come after the reserved slots, so these are filled first. Parameter
    // 21 then reaches the second real value, and 22 is one past the end.
    for (int i = 0; i < CMergeDataSource::kReservedValues; ++i)
        pSource->m_arrDisplay.Add("");
    pSource->m_arrDisplay.Add("Dupont");
    pSource->m_arrDisplay.Add("Lyon");
    EXPECT_EQ(std::string(FieldText(*frame, 15, 21)), "Lyon");
    EXPECT_EQ(std::string(FieldText(*frame, 15, 22)), "<?>") << "beyond the record's values";
    EXPECT_EQ(std::string(FieldText(*frame, 15, -1)), "<?>");
    frame->SetParent(nullptr);
}

TEST(FieldText, TableComputationsAskTheCellsTable)
{
    NoPrinterApp s;
    TestTable table;
    const std::unique_ptr<CTextRect> frame = OneFrame();
    frame->SetParent(&table);
    table.m_pAsking = frame.get();
    struct Case {
        BYTE ch;
        // Unsigned, because 0xFFCE0101 does not fit an int and would be a narrowing error in the
        // braces. The cast at the call keeps the bit pattern.
        unsigned p;
        const char* text;
    };
    // The sum puts its corners in order, row and column separately: 0x01010002 holds (2,0) and
    // (1,1) and asks for 1,0-2,1. The binary codes keep their operands as stored. The operation is
    // the code minus 20 for binary fields and minus 24 for unary ones, whose n is the signed upper
    // half: 0xFFCE is -50.
    const Case cases[] = {
        // bits 0-7 row, 8-15 column, then the second corner (or n)
        {20, 0x00000202, "sum 0,0-2,2 self"},
        {20, 0x01010002, "sum 1,0-2,1 self"},
        {21, 0x02010100, "op1 0,1 1,2"},
        {23, 0x00020100, "op3 0,1 2,0"},
        {24, 0x00030201, "fn0 1,2 n3"},
        {25, 0x00000000, "fn1 0,0 n0"},
        {26, 0xFFCE0101, "fn2 1,1 n-50"}, // a factor of -0.5
    };
    for (const Case& c : cases)
        EXPECT_EQ(std::string(FieldText(*frame, c.ch, int(c.p))), c.text) << int(c.ch);
    // Clears the calls counted by the valid cases, so that the final check covers only the refused
    // ones.
    table.m_asked = 0;
    EXPECT_EQ(std::string(FieldText(*frame, 24, 200)), "###") << "row 200 of a 3 x 3 table";
    EXPECT_EQ(std::string(FieldText(*frame, 20, 0x00C80000)), "###");
    EXPECT_EQ(std::string(FieldText(*frame, 21, 0x03000000)), "###");
    EXPECT_EQ(std::string(FieldText(*frame, 25, 0x000000FF)), "###") << "operand -1";
    EXPECT_EQ(table.m_asked, 0) << "the table is not asked";
    frame->SetParent(nullptr);
}

// A document with one page, a source of the fields "Nom" and "Ville", and
// a frame of text on the page.
struct MergeScene : NoPrinterApp {
    MergeScene()
    {
        CPage* pPage = doc.InsertPage(-2, nullptr);
        doc.SetCurrentPage(pPage, FALSE);
        frame->SetParent(pPage);
        auto* pSource = new CMergeDataSource;
        // Names and values are filled in step, so a field's name and its value share one index
        // after the reserved slots.
        for (int i = 0; i < CMergeDataSource::kReservedValues; ++i) {
            pSource->m_arrFieldNames.Add("");
            pSource->m_arrDisplay.Add("");
        }
        for (const char* name : {"Nom", "Ville"}) {
            pSource->m_arrFieldNames.Add(name);
            // The value is the name in angle brackets, so a test can tell a displayed value from
            // the bare name.
            pSource->m_arrDisplay.Add(CString("<") + name + ">");
        }
        pSource->m_nFields = 2;
        doc.m_pMergeSource = pSource;
    }
    // Runs before the members are destroyed, so the frame leaves its page while both still exist.
    ~MergeScene() { frame->SetParent(nullptr); }
    std::string Chars() { return std::string(frame->GetBlock()->GetText()); }
    std::string Plain()
    {
        CString text;
        frame->GetBlock()->GetPlainText(text, 1);
        return std::string(text);
    }

    CTavixDoc doc;
    std::unique_ptr<CTextRect> frame = OneFrame();
};

TEST(FieldNames, KnownNamesBecomeMergeFields)
{
    // A known name becomes one field character, an unknown one vanishes, and empty brackets stay
    // as text. CR LF shrinks to a single CR, the \x1E is dropped, and the story ends with a CR.
    const struct {
        const char* text;
        const char* chars;
        int uses;
    } cases[] = {
        {"Cher <<Ville>>,", "Cher \x0F,\r", 1},
        {"Cher <<Pays>>,", "Cher ,\r", 0},
        {"Cher <<>>,", "Cher <<>>,\r", 0},
        {"<<Nom>>\r\n<<Ville>>\x1E", "\x0F\r\x0F\r", 2},
    };
    for (const auto& c : cases) {
        // A new scene for each case, since the use count is kept in the document.
        MergeScene s;
        EXPECT_TRUE(s.frame->GetBlock()->SetTextWithFieldNames(c.text));
        EXPECT_EQ(s.Chars(), c.chars) << c.text;
        EXPECT_EQ(s.doc.m_nMergeFields, c.uses) << c.text;
    }
    MergeScene s;
    s.frame->GetBlock()->SetTextWithFieldNames("A <<Ville>>");
    EXPECT_EQ(s.Plain(), "A <Ville>\x0F") << "the field shows the source's value";
}

TEST(FieldNames, FieldReferencesReplaceTheirText)
{
    // Quoted parts of an expression are inserted as text, without control characters, and a
    // missing end quote is accepted. @@x> has no number and inserts nothing. An empty expression
    // also takes away one neighbouring space, or the paragraph left empty. The last expected
    // string is split because \x0Fa would be read as one longer hex escape.
    const struct {
        const char* text;
        const char* expression;
        BOOL removeBefore;
        const char* chars;
    } cases[] = {
        {"a #R# b", "@@0>", TRUE, "a\x0F b\r"},
        {"a #R# b", "", FALSE, "a b\r"},
        {"a #R# b", "", TRUE, "a b\r"},
        {"#R# b", "@@1>+\" et \"+@@0>", FALSE, "\x0F et \x0F b\r"},
        {"x\r#R#", "", TRUE, "x\r"},
        {"#R#", "@@1>+\"sans fin", FALSE, "\x0Fsans fin\r"},
        {"#R#", "@@1>+\"a\x1E\x0F\"+@@x>", FALSE, "\x0F" "a\r"},
    };
    for (const auto& c : cases) {
        MergeScene s;
        CNewBlock& story = *s.frame->GetBlock();
        story.SetTextWithFieldNames(c.text);
        EXPECT_TRUE(story.ReplaceFieldReference("#R#", c.expression, c.removeBefore)) << c.text;
        EXPECT_EQ(s.Chars(), c.chars) << c.text << " / " << c.expression;
        // One replacement counts as one use, even where the expression inserts two fields.
        EXPECT_EQ(s.doc.m_nMergeFields, *c.expression ? 1 : 0);
        EXPECT_FALSE(story.ReplaceFieldReference("#R#", "@@0>", FALSE)) << "found once";
    }
}

} // namespace
