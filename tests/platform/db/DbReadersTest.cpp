#include "platform/db/DbReaders.h"
#include "platform/db/DbStaging.h"

#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Rows as texts ("~" for null) for compact expectations.
std::vector<std::vector<std::string>> Rows(const DbTable& t)
{
    std::vector<std::vector<std::string>> rows;
    for (const auto& r : t.rows) {
        rows.emplace_back();
        for (const CDbVariant& v : r)
            rows.back().push_back(v.vt == VT_NULL ? "~" : v.vt == VT_BSTR ? v.strVal.str() : std::to_string(v.dblVal));
    }
    return rows;
}

std::vector<std::string> Names(const DbTable& t)
{
    std::vector<std::string> names;
    for (const DbColumn& c : t.columns)
        names.push_back(c.name.str());
    return names;
}

CString Fixture(const char* name) { return CString::FromQString(pavo_test::DataFile(name)); }

} // namespace

TEST(DbText, JetRulesOfDelimitedText)
{
    using R = std::vector<std::vector<std::string>>;
    struct Case {
        std::string_view text;
        char sep;
        bool header;
        std::vector<std::string> names;
        R rows;
    } cases[] = {
        {"a;b\r\n1;2\r\n", ';', true, {"a", "b"}, R{{"1", "2"}}},
        {"a;b\n1;2", ';', true, {"a", "b"}, R{{"1", "2"}}},               // no final line break
        {"a;b\r1;2\r", ';', true, {"a", "b"}, R{{"1", "2"}}},             // CR alone
        {"a|b\n\n\n1|2\n", '|', true, {"a", "b"}, R{{"1", "2"}}},         // blank lines skipped
        {"1,2\n3\n", ',', false, {"F1", "F2"}, R{{"1", "2"}, {"3", "~"}}}, // short rows: null
        {"a\tb\n\"x\ty\"\t\"q\"\"r\"\n", '\t', true, {"a", "b"}, R{{"x\ty", "q\"r"}}},
        {"a;b\n\"l1\r\nl2\";\"\"\n", ';', true, {"a", "b"}, R{{"l1\r\nl2", ""}}}, // quoted empty is not null
        {"a;b\n1;2;3\n", ';', true, {"a", "b"}, R{{"1", "2"}}},           // extra fields dropped
        {"\xEF\xBB\xBFNom\nZo\xC3\xA9\n", ';', true, {"Nom"}, R{{"Zo\xE9"}}}, // BOM, UTF-8
        {"Nom\nZo\xE9\n", ';', true, {"Nom"}, R{{"Zo\xE9"}}},             // 1252
        {";a;A\n1;2;3\n", ';', true, {"F1", "a", "F3"}, R{{"1", "2", "3"}}}, // unnamed and repeated names
        {"F2;;f2\n1\n", ';', true, {"F2", "F2_2", "F3"}, R{{"1", "~", "~"}}},
        {std::string_view("a\0b\n1\n", 6), ';', true, {"a b"}, R{{"1"}}},
        {"a\n\"x\"y\n", ';', true, {"a"}, R{{"xy"}}},                     // text after the closing quote
    };
    for (const Case& c : cases) {
        DbTable t;
        CString error;
        ASSERT_TRUE(ParseDelimitedText(c.text, {c.sep, c.header}, t, error)) << c.text << error.str();
        EXPECT_EQ(Names(t), c.names) << c.text;
        EXPECT_EQ(Rows(t), c.rows) << c.text;
    }
}

TEST(DbText, MalformedTextFailsWithAMessage)
{
    std::string wide;
    for (int i = 0; i < 256; ++i)
        wide += "c" + std::to_string(i) + ";";
    const std::string longCell = "a\n" + std::string(size_t(DbLimits::kMaxCellBytes) + 1, 'x') + "\n";
    const std::string longQuoted = "a\n\"" + std::string(size_t(DbLimits::kMaxCellBytes) + 1, 'x') + "\"\n";
    for (const std::string& text : {std::string("a;b\n\"open;2\n"), wide, longCell, longQuoted}) {
        DbTable t;
        CString error;
        EXPECT_FALSE(ParseDelimitedText(text, {';', true}, t, error));
        EXPECT_FALSE(error.IsEmpty());
    }
}

TEST(DbText, SchemaIniSections)
{
    const char* ini = "[autre.csv]\r\nFormat=TabDelimited\r\nColNameHeader=False\r\n"
                      "[Liste.CSV]\r\nFormat=Delimited(|)\r\nColNameHeader=False\r\nCharacterSet=ANSI\r\n";
    DbTextOptions o = ParseSchemaIni(ini, "liste.csv");
    EXPECT_EQ(o.separator, '|');
    EXPECT_FALSE(o.header);
    o = ParseSchemaIni(ini, "absent.csv");
    EXPECT_EQ(o.separator, ';');
    EXPECT_TRUE(o.header);
    EXPECT_EQ(ParseSchemaIni("[a.txt]\nFormat=CSVDelimited\n", "a.txt").separator, ',');
    EXPECT_EQ(ParseSchemaIni("[a.txt]\nFormat=TabDelimited\n", "a.txt").separator, '\t');
}

TEST(DbXlsx, CellsOfEachKindAndDamagedWorkbooks)
{
    DbTable t;
    CString error;
    ASSERT_TRUE(ReadXlsxSheet(Fixture("inline.xlsx"), "Feuil1", t, error)) << error.str();
    EXPECT_EQ(Names(t), (std::vector<std::string>{"Un", "Deux"}));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0].strVal, CString("ab"));
    EXPECT_EQ(t.rows[0][1].vt, VT_BOOL);
    EXPECT_EQ(t.rows[0][1].intVal, -1);

    // A far column is beyond the fields a table can have: dropped.
    ASSERT_TRUE(ReadXlsxSheet(Fixture("far-column.xlsx"), "1", t, error)) << error.str();
    EXPECT_EQ(t.columns.size(), 2u);
    EXPECT_EQ(t.rows[0][0].dblVal, 5.0);

    for (const char* bad : {"bad-string-index.xlsx", "negative-string-index.xlsx", "bad-reference.xlsx",
                            "truncated-xml.xlsx", "absent.xlsx"}) {
        error.Empty();
        EXPECT_FALSE(ReadXlsxSheet(Fixture(bad), "Feuil1", t, error)) << bad;
        EXPECT_FALSE(error.IsEmpty()) << bad;
    }
    bool notFound = false;
    EXPECT_FALSE(ReadXlsxSheet(Fixture("inline.xlsx"), "Feuil2", t, error, &notFound));
    EXPECT_TRUE(notFound);
    EXPECT_FALSE(ReadXlsxSheet(Fixture("inline.xlsx"), "2", t, error, &notFound));
    EXPECT_FALSE(ReadXlsxBytes("PK\x03\x04garbage", "Feuil1", t, error));
}

TEST(DbStaging, QuotedIdentifiersAndFilters)
{
    DbTable t;
    t.columns = {{"Nom \"court\"", VT_BSTR}, {"x); DROP TABLE y; --", VT_I4}};
    t.rows = {{CDbVariant("b"), CDbVariant::Of(VT_I4, 2)}, {CDbVariant("a"), CDbVariant::Of(VT_I4, 1)}};
    CDbStaging db;
    CString error;
    ASSERT_TRUE(db.OpenMemory(error));
    ASSERT_TRUE(db.Stage("Table ]\"", t, error)) << error.str();
    std::vector<DbColumn> columns;
    ASSERT_TRUE(db.ReadColumns("Table ]\"", columns, error));
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, CString("Nom \"court\""));
    std::vector<long long> ids;
    ASSERT_TRUE(db.Select("Table ]\"", "", CDbStaging::QuoteIdentifier("Nom \"court\""), {}, ids, error));
    ASSERT_EQ(ids.size(), 2u);
    std::vector<CDbVariant> row;
    ASSERT_TRUE(db.ReadRow("Table ]\"", ids[0], t.columns, row));
    EXPECT_EQ(row[0].strVal, CString("a"));
    EXPECT_EQ(row[1].vt, VT_I4);
    EXPECT_EQ(row[1].intVal, 1);
    EXPECT_FALSE(db.Select("Table ]\"", "nothing(", "", {}, ids, error));
    EXPECT_TRUE(ids.empty());
    EXPECT_FALSE(error.IsEmpty());
}

// The authorizer lets each use do what it needs and nothing more; one
// statement runs at a time, with its values bound.
TEST(DbStaging, StatementsAreHeldToTheirUse)
{
    DbTable t;
    t.columns = {{"Nom", VT_BSTR}, {"N", VT_I4}};
    t.rows = {{CDbVariant("Zo\xE9"), CDbVariant::Of(VT_I4, 1)}, {CDbVariant("abc"), CDbVariant::Of(VT_I4, 2)}};
    CDbStaging db;
    CString error;
    ASSERT_TRUE(db.OpenMemory(error));
    ASSERT_TRUE(db.Stage("T", t, error));
    using A = CDbStaging::Access;
    struct Case {
        const char* sql;
        std::vector<CDbVariant> values;
        A access;
        bool runs;
    } cases[] = {
        {"UPDATE \"T\" SET \"N\" = ? WHERE \"Nom\" = ?", {CDbVariant(5), CDbVariant("abc")}, A::Write, true},
        {"UPDATE \"T\" SET \"N\" = 6", {}, A::Read, false},
        {"DROP TABLE \"T\"", {}, A::Write, false},
        {"CREATE TABLE x (a)", {}, A::Write, false},
        {"ATTACH DATABASE '/tmp/x.db' AS x", {}, A::Write, false},
        {"PRAGMA writable_schema = 1", {}, A::Write, false},
        {"DELETE FROM sqlite_master", {}, A::Write, false},
        {"UPDATE \"T\" SET \"N\" = 7; DROP TABLE \"T\"", {}, A::Write, false},
        {"UPDATE \"T\" SET \"N\" = ?", {}, A::Write, false}, // a value missing
        {"ALTER TABLE \"T\" ADD COLUMN \"X\" TEXT", {}, A::Write, false},
        {"ALTER TABLE \"T\" ADD COLUMN \"X\" TEXT;", {}, A::Alter, true},
    };
    for (const Case& c : cases) {
        error.Empty();
        EXPECT_EQ(db.Execute(c.sql, c.values, c.access, "T", error), c.runs) << c.sql;
        EXPECT_EQ(error.IsEmpty(), c.runs) << c.sql;
    }
    std::vector<long long> ids;
    ASSERT_TRUE(db.Select("T", "\"N\" = ?", "", {CDbVariant(5)}, ids, error));
    EXPECT_EQ(ids.size(), 1u); // the first update only
    std::vector<DbColumn> columns;
    ASSERT_TRUE(db.ReadColumns("T", columns, error));
    EXPECT_EQ(columns.size(), 3u);
    // Text is sorted and compared without regard to case, accents included.
    ASSERT_TRUE(db.Select("T", "", "\"Nom\" COLLATE PAVO_NOCASE", {}, ids, error));
    ASSERT_TRUE(db.Select("T", "\"Nom\" = ? COLLATE PAVO_NOCASE", "", {CDbVariant("ZO\xC9")}, ids, error));
    EXPECT_EQ(ids.size(), 1u);
    EXPECT_FALSE(db.TakeAuthorizerLog().empty());
}
