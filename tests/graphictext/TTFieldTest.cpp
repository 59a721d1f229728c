// Merge fields of graphic text: the field block in the archive, its value
// taken literally, and its insertion at the insertion point.
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTField.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/graphictext/BlockFixture.h"
#include "platform/gdi/CDC.h"

#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>
#include <cstring>
#include <memory>

using namespace pavo_test;
using graphictext_test::MakeBlock;

namespace {

std::string FieldText(CTTBlock& block)
{
    CString text;
    block.GetText(text, 1);
    return text.GetString();
}

// Writing the pointer instead of calling Serialize puts the class name into the bytes as well,
// which the archive test searches for. The document is attached first, so that it is already there
// when the block is written.
Bytes FieldStoreIn(CTavixDoc& doc, CTTBlock* block)
{
    return Store([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        ar << block;
    });
}

CTTBlock* FieldLoadIn(CTavixDoc& doc, const Bytes& bytes)
{
    // Emptied before reading, so that nothing remembered from an earlier store on the same
    // document can stand in for what the bytes say.
    doc.m_versionCache.clear();
    CTTBlock* p = nullptr;
    Load(bytes, [&](CArchive& ar) {
        ar.m_pDocument = &doc;
        ar >> p;
    });
    // The caller owns the loaded block; the archive test puts it in a unique_ptr.
    return p;
}

// Gives the document a source of three fields. The value of field n lies in slot 20 + n, so field
// 2 reads slot 22, "Lyon". The returned pointer is the one the document holds, and the tests do
// not delete it.
CMergeDataSource* FieldSource(CTavixDoc& doc)
{
    doc.m_pMergeSource = new CMergeDataSource;
    CMergeDataSource& s = *doc.m_pMergeSource;
    s.m_nFields = 3;
    s.m_arrDisplay.SetSize(23);
    s.m_arrDisplay[20] = "Dupont";
    s.m_arrDisplay[21] = "C:\\new";
    s.m_arrDisplay[22] = "Lyon";
    return doc.m_pMergeSource;
}

TEST(TTField, ValueIsTheFieldOfTheRecordAndEmptyOutsideTheSource)
{
    CTavixDoc doc;
    CMergeDataSource* source = FieldSource(doc);
    EXPECT_EQ(CString(CTTField::ValueOf(source, 2)), "Lyon");
    // One below the first field, the first past the last, and one far beyond. By slot, -1 would
    // land on 19, inside the array, so the index must be checked against the field count and not
    // just the array size.
    for (int index : {-1, 3, 99})
        EXPECT_TRUE(CTTField::ValueOf(source, index).IsEmpty()) << index;
    EXPECT_TRUE(CTTField::ValueOf(nullptr, 0).IsEmpty());

    // A value with a backslash is text, never an escape.
    CTTField field(1);
    LOGFONT lf{};
    lf.lfHeight = 12;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    // The starting text "x" differs from both expected results, so a merge that did nothing would
    // fail the checks.
    field.BuildFromString("x", &lf, 1.0, CSettings(), 1);
    field.ApplyMergeRecord(source, nullptr);
    EXPECT_EQ(FieldText(field), "C:\\new");
    // Applying a record empties a field that the source lacks. UpdateFields on a page behaves
    // differently and keeps the old text, as a later test checks.
    CTTField outside(99);
    outside.BuildFromString("x", &lf, 1.0, CSettings(), 1);
    outside.ApplyMergeRecord(source, nullptr);
    EXPECT_EQ(FieldText(outside), "");
}

TEST(TTField, InsertedAtTheCaretItStandsForOneCharacterAndSurvivesTheArchive)
{
    SetFormatGeneration(4);
    CTavixDoc doc;
    FieldSource(doc);
    doc.InsertPage(-2, nullptr);
    CPage* page = doc.GetPage(0);
    ASSERT_TRUE(page);
    // Released because the block is handed over to the page; the test must not delete it.
    CTTBlock* block = MakeBlock("AB", 1, 12.0).release();
    document_test::Place(*page, block);
    // TRUE also moves the insertion point there, between A and B. After the insertion A is at 0,
    // the field at 1 and B at 2.
    block->GetPositionAt(1, TRUE);
    CTTBlock* inserted = block->InsertFieldAtCaret(2, TRUE);
    auto* field = dynamic_cast<CTTField*>(inserted);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->m_nFieldIndex, 2);
    EXPECT_EQ(FieldText(*field), "Lyon");
    EXPECT_EQ(field->GetTextKind(), 2);
    EXPECT_TRUE(field->HasFields());
    POSITION second = block->GetPositionAt(1);
    EXPECT_EQ(block->GetChildAtPos(second), field);
    // In the parent's text the field is a single character with code 15; its own text lives in the
    // child block found at that position.
    EXPECT_EQ(block->GetCodeAt(second), 15);
    EXPECT_EQ(block->GetIndexOf(block->m_posCaret), 2) << "the insertion point after the field";

    // The class name, the block part and the index: read back as a field.
    const Bytes bytes = FieldStoreIn(doc, block);
    const Bytes name{'C', 'T', 'T', 'F', 'i', 'e', 'l', 'd'};
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), name.begin(), name.end()), bytes.end());
    std::unique_ptr<CTTBlock> back(FieldLoadIn(doc, bytes));
    ASSERT_TRUE(back);
    auto* loaded = dynamic_cast<CTTField*>(back->GetChildAtPos(back->GetPositionAt(1)));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->m_nFieldIndex, 2);
    EXPECT_EQ(FieldText(*loaded), "Lyon");

    std::unique_ptr<CDraw> copy(loaded->Clone());
    auto* copied = dynamic_cast<CTTField*>(copy.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->m_nFieldIndex, 2);
}

} // namespace

namespace {

// A merge reference's template on record 3 of 10 of a two-field source.
TEST(TTBlockMerge, TemplatesGiveTheirValues)
{
    CTavixDoc doc;
    CMergeDataSource* source = FieldSource(doc);
    source->m_nCurrent = 3;
    source->m_nRecords = 10;
    // Fields 0 and 2 are replaced, while field 1 keeps the backslash value that the second row
    // expects.
    source->m_arrDisplay[20] = "ab";
    source->m_arrDisplay[22] = "Jean Pierre Dupont";
    const CString mark = CString() + char(kFieldMark);
    struct Row {
        const char* name;
        const char* value;
    };
    // The L2 rows turn one space into a carriage return. The 18-character value has spaces at 4
    // and 11; half its length is 9, so the break falls at 4. In the 9-character text the only
    // space, at 6, lies past the half and is taken for want of an earlier one.
    const Row rows[] = {
        {"@<<2>>", "Jean Pierre Dupont"},
        {"@<<0>>+\" \"+<<1>>+", "ab C:\\new"},
        {"@#/", "3/10"},
        {"@#A", "C"},
        {"@#x", "3"},
        {"@<<0>>+*010", "abab - ab - ab - "},
        {"@<<99>>", ""},
        {"@<<-1>>", ""},
        {"L2@<<2>>", "Jean\rPierre Dupont"}, // the last space within half the length and one
        {"L2@\"abc de fghij\"+", "abc de\rfghij"},  // spaces at 3 and 6 of 12: the one at 6
        {"L2@\"abcdef gh\"+", "abcdef\rgh"},        // the first space past half the length
    };
    for (const Row& row : rows)
        EXPECT_EQ(std::string(CTTBlock::EvaluateMergeName(mark + row.name, source).GetString()), row.value)
            << row.name;
    // Past 26 the letters go on with two, so 27 gives AA. The number is above the record count of
    // 10, which this template does not use.
    source->m_nCurrent = 27;
    EXPECT_EQ(CString(CTTBlock::EvaluateMergeName(mark + "@#A", source)), "AA");

    // The block takes the value literally.
    auto block = MakeBlock("x", 1, 12.0);
    // The template is kept in the block's internal name, behind the mark character; applying a
    // record evaluates it and replaces the text "x".
    block->SetInternalName(mark + "@<<1>>");
    block->ApplyMergeRecord(source, nullptr);
    EXPECT_EQ(FieldText(*block), "C:\\new");
}

} // namespace

namespace {

// A text with a field showing field 0 ("Dupont") before character `at`,
// on a page of a document with a source.
struct FieldHost {
    // The source is set up before the insertion, so the new field can show its value at once.
    explicit FieldHost(const char* text = "AB", int at = 1)
    {
        SetFormatGeneration(4);
        FieldSource(doc);
        doc.InsertPage(-2, nullptr);
        block = MakeBlock(text, 1, 36.0).release();
        document_test::Place(*doc.GetPage(0), block);
        block->GetPositionAt(at, TRUE);
        // The cast gives null if no field was inserted, so each test asserts the pointer before
        // using it.
        field = dynamic_cast<CTTField*>(block->InsertFieldAtCaret(0, TRUE));
    }
    CTavixDoc doc;
    CTTBlock* block = nullptr;
    CTTField* field = nullptr;
};

TEST(TTField, ItsOwnCaretSelectionAndBackspaceDoNothing)
{
    FieldHost h;
    ASSERT_TRUE(h.field);
    CTTField& f = *h.field;
    f.SetEditState(1);
    f.GetPositionAt(1, TRUE);
    // Taken after the insertion point is placed, so the comparison below covers only the commands
    // that follow.
    const POSITION caret = f.m_posCaret;
    f.CaretRight(1, 0);
    f.CaretWordLeft(1, 0);
    f.CaretLineEnd(0);
    f.SelectAll();
    f.SelectWord();
    f.DeleteChars(1, 0);
    EXPECT_EQ(f.m_posCaret, caret);
    EXPECT_FALSE(f.m_bSelectionActive);
    EXPECT_EQ(FieldText(f), "Dupont");
}

// The parent's selection shows the field's whole box, once: twice leaves
// the picture as it was.
TEST(TTField, TheParentsSelectionHighlightsTheFieldsBox)
{
    FieldHost h;
    ASSERT_TRUE(h.field);
    CTTBlock& b = *h.block;
    CRect rc;
    b.GetRect(&rc);
    // The zoom is derived from the block's width, so that the picture size does not depend on the
    // font's measurements. The draw origin then moves the block's top left corner to 0,0.
    b.m_dZoom = 300.0 * 1000 / rc.Width();
    b.m_ptDrawOrigin = CPoint(-rc.left, -rc.top);
    b.m_ptScrollOrigin = CPoint(0, 0);
    // Selects only the character at index 1, which is the field.
    ASSERT_TRUE(b.SetSelection(1, 1));
    QImage image(320, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    const QImage blank = image.copy();
    CDC dc;
    dc.AttachImage(&image);
    b.InvalidateSelection(&dc);

    // Where the field's box lies on the picture.
    const POINT* box = h.field->GetCharBox();
    const CPoint at = b.GetOffsetAt(b.GetPositionAt(1)) + b.m_ptDrawOrigin;
    // Starts inside out, so that the first corner replaces all four sides. Taking the minimum and
    // maximum over the corners makes their order irrelevant.
    CRect expected(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (int i = 0; i < 4; ++i) {
        const int x = DocToDevice(box[i].x + at.x, b.m_dZoom), y = DocToDevice(box[i].y + at.y, b.m_dZoom);
        expected.left = std::min<int>(expected.left, x), expected.right = std::max<int>(expected.right, x);
        expected.top = std::min<int>(expected.top, y), expected.bottom = std::max<int>(expected.bottom, y);
    }
    // Two pixels of slack for rounding to device units.
    expected.InflateRect(2, 2);
    int inside = 0, outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != blank.pixel(x, y))
                ++(expected.PtInRect(CPoint(x, y)) ? inside : outside);
    // More than half the area must change, so a mere frame around the box would not pass.
    EXPECT_GT(inside, expected.Width() * expected.Height() / 2);
    EXPECT_EQ(outside, 0);
    b.InvalidateSelection(&dc);
    dc.AttachImage(nullptr);
    EXPECT_EQ(image, blank);
}

TEST(TTField, ANewValueMovesWhatFollowsAndAMergedCopyKeepsOnlyCharacters)
{
    FieldHost h;
    ASSERT_TRUE(h.field);
    CTTBlock& b = *h.block;
    // Index 2 is B, the character right after the field.
    const int before = b.GetOffsetAt(b.GetPositionAt(2)).x;
    h.doc.m_pMergeSource->m_arrDisplay[20] = "Dupont-Lajoie et fils";
    // The result tells whether a field took a new value: TRUE here, FALSE below where the source
    // has no fields.
    EXPECT_TRUE(h.doc.GetPage(0)->UpdateFields());
    EXPECT_EQ(FieldText(*h.field), "Dupont-Lajoie et fils");
    EXPECT_GT(b.GetOffsetAt(b.GetPositionAt(2)).x, before) << "B after the longer value";

    // A source that lacks the field leaves its text as it was.
    h.doc.m_pMergeSource->m_nFields = 0;
    EXPECT_FALSE(h.doc.GetPage(0)->UpdateFields());
    EXPECT_EQ(FieldText(*h.field), "Dupont-Lajoie et fils");
    // Restored, as the merge below would otherwise find field 0 outside the source.
    h.doc.m_pMergeSource->m_nFields = 3;

    // A merged copy: the field's value becomes characters of the block.
    h.doc.m_pMergeSource->m_arrDisplay[20] = "Roux";
    // The field's one character gives way to the four of its value, so h.field is no longer part
    // of the block and the checks below use only b.
    b.ApplyMergeRecord(h.doc.m_pMergeSource, nullptr);
    EXPECT_EQ(FieldText(b), "ARouxB");
    for (POSITION pos = b.FirstTextPos(); pos; b.NextTextPos(pos))
        EXPECT_NE(b.GetCodeAt(pos), 15);
    EXPECT_FALSE(b.HasFields());
}

TEST(TTField, ACaseChangeKeepsTheFieldAndChangesTheLetters)
{
    FieldHost h("\xE9l\xE8ve AB", 7);
    ASSERT_TRUE(h.field);
    CTTBlock& b = *h.block;
    b.ChangeCase(0);
    const std::vector<BYTE> codes = b.GetCharCodes();
    // The literal is split before B because a hex escape takes in every hex digit that follows,
    // and B is one. The length 9 counts the field's code; the codes end with a zero, added
    // separately.
    EXPECT_EQ(std::string(codes.begin(), codes.end()), std::string("\xC9L\xC8VE A\x0F" "B", 9) + '\0');
    EXPECT_EQ(b.GetChildAtPos(b.GetPositionAt(7)), h.field);
    EXPECT_EQ(FieldText(*h.field), "Dupont");
}

} // namespace
