// Merge fields of graphic text: the field block in the archive, its value
// taken literally, and its insertion at the insertion point.
#include "data/CMergeDataSource.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTField.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/graphictext/BlockFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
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

Bytes FieldStoreIn(CTavixDoc& doc, CTTBlock* block)
{
    return Store([&](CArchive& ar) {
        ar.m_pDocument = &doc;
        ar << block;
    });
}

CTTBlock* FieldLoadIn(CTavixDoc& doc, const Bytes& bytes)
{
    doc.m_versionCache.clear();
    CTTBlock* p = nullptr;
    Load(bytes, [&](CArchive& ar) {
        ar.m_pDocument = &doc;
        ar >> p;
    });
    return p;
}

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
    for (int index : {-1, 3, 99})
        EXPECT_TRUE(CTTField::ValueOf(source, index).IsEmpty()) << index;
    EXPECT_TRUE(CTTField::ValueOf(nullptr, 0).IsEmpty());

    // A value with a backslash is text, never an escape.
    CTTField field(1);
    LOGFONT lf{};
    lf.lfHeight = 12;
    std::strcpy(lf.lfFaceName, "Liberation Sans");
    field.BuildFromString("x", &lf, 1.0, CSettings(), 1);
    field.ApplyMergeRecord(source, nullptr);
    EXPECT_EQ(FieldText(field), "C:\\new");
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
    CTTBlock* block = MakeBlock("AB", 1, 12.0).release();
    document_test::Place(*page, block);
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
    source->m_arrDisplay[20] = "ab";
    source->m_arrDisplay[22] = "Jean Pierre Dupont";
    const CString mark = CString() + char(kFieldMark);
    struct Row {
        const char* name;
        const char* value;
    };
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
    };
    for (const Row& row : rows)
        EXPECT_EQ(std::string(CTTBlock::EvaluateMergeName(mark + row.name, source).GetString()), row.value)
            << row.name;
    source->m_nCurrent = 27;
    EXPECT_EQ(CString(CTTBlock::EvaluateMergeName(mark + "@#A", source)), "AA");

    // The block takes the value literally.
    auto block = MakeBlock("x", 1, 12.0);
    block->SetInternalName(mark + "@<<1>>");
    block->ApplyMergeRecord(source, nullptr);
    EXPECT_EQ(FieldText(*block), "C:\\new");
}

} // namespace
