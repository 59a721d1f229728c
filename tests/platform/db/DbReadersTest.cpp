#include "platform/db/DbReaders.h"
#include "platform/db/DbReaderProcess.h"
#include "platform/db/DbStaging.h"

#include "tests/common/TestUtil.h"
#include "tests/platform/db/XlsWriter.h"

#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdint>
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
        {"a;b\n1;2;3\n", ';', true, {"a", "b", "F3"}, R{{"1", "2", "3"}}}, // extra fields kept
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

// A record longer than the names line keeps its fields, and the note names
// the first such line of the file (quoted line breaks counted); records no
// longer than the names, or a file without a names line, give no note.
TEST(DbText, ALongerRecordIsKeptAndItsLineNamed)
{
    const struct {
        std::string_view text;
        bool header;
        int columns;
        std::string note; // the start of the note, or "" for none
    } cases[] = {
        {"Nom;Ville\r\nMartin;Paris\r\nDurand;Lyon;69003;France\r\nDupont;Nice;06000\r\n", true, 4,
         "La ligne 3 du fichier texte a 4 champs, plus que les 2 noms de la premi\xE8re ligne"},
        // An export whose first line is a comment: every record is longer.
        {"# export du 12/03\nNom;Ville\nMartin;Paris\n", true, 2, "La ligne 2 du fichier texte a 2 champs"},
        {"a;b\n\"x\ny\nz\";1\n\n1;2;3\n", true, 3, "La ligne 6 du fichier texte a 3 champs"},
        {"a;b\r1;2;3", true, 3, "La ligne 2 "},
        {"a;b;c\n1;2\n1;2;3\n", true, 3, ""},
        {"1;2\n1;2;3\n", false, 3, ""},
    };
    for (const auto& c : cases) {
        DbTable t;
        CString error;
        ASSERT_TRUE(ParseDelimitedText(c.text, {';', c.header}, t, error)) << c.text;
        EXPECT_EQ(int(t.columns.size()), c.columns) << c.text;
        for (const auto& row : t.rows)
            EXPECT_EQ(int(row.size()), c.columns) << c.text;
        if (c.note.empty()) {
            EXPECT_TRUE(t.notes.empty()) << c.text;
            continue;
        }
        ASSERT_EQ(t.notes.size(), 1u) << c.text;
        EXPECT_EQ(t.notes[0].str().substr(0, c.note.size()), c.note) << t.notes[0].str();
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

// Rows read in order, as a merge reads its records, are read ahead: a row
// read after an update, an added column or a deleted row reads as it now
// stands; rows asked for out of order, in a sort's order, or missing, read
// as they are.
TEST(DbStaging, RowsReadAheadReadAsTheyNowStand)
{
    DbTable t;
    t.columns = {{"Nom", VT_BSTR}, {"N", VT_I4}};
    for (int i = 1; i <= 600; ++i)
        t.rows.push_back({CDbVariant(CString("r") + CString(std::to_string(i))), CDbVariant::Of(VT_I4, i)});
    CDbStaging db;
    CString error;
    ASSERT_TRUE(db.OpenMemory(error));
    ASSERT_TRUE(db.Stage("T", t, error));
    std::vector<DbColumn> columns;
    ASSERT_TRUE(db.ReadColumns("T", columns, error));
    std::vector<CDbVariant> row;
    const auto nameOf = [&](long long id) {
        return db.ReadRow("T", id, columns, row) ? row[0].strVal : CString("(none)");
    };
    for (long long id = 1; id <= 3; ++id)
        EXPECT_EQ(nameOf(id), CString("r") + CString(std::to_string(id)));
    ASSERT_TRUE(db.Execute("UPDATE \"T\" SET \"Nom\" = ? WHERE rowid = 4", {CDbVariant("chang\xE9")}, CDbStaging::Access::Write,
                           "T", error));
    EXPECT_EQ(nameOf(4), CString("chang\xE9"));
    ASSERT_TRUE(db.Execute("DELETE FROM \"T\" WHERE rowid = 5", {}, CDbStaging::Access::Write, "T", error));
    EXPECT_EQ(nameOf(5), CString("(none)"));
    EXPECT_EQ(nameOf(6), CString("r6"));
    ASSERT_TRUE(db.Execute("ALTER TABLE \"T\" ADD COLUMN \"X\" TEXT", {}, CDbStaging::Access::Alter, "T", error));
    ASSERT_TRUE(db.ReadColumns("T", columns, error));
    ASSERT_TRUE(db.ReadRow("T", 7, columns, row));
    ASSERT_EQ(row.size(), 3u);
    EXPECT_EQ(row[1].intVal, 7);
    EXPECT_EQ(row[2].vt, VT_NULL);
    struct Case {
        long long id;
        const char* name;
    } cases[] = {{600, "r600"}, {8, "r8"}, {300, "r300"}, {299, "r299"}, {601, "(none)"}, {9, "r9"}, {10, "r10"}};
    for (const Case& c : cases)
        EXPECT_EQ(nameOf(c.id), CString(c.name)) << c.id;
    for (long long id = 11; id <= 600; ++id)
        ASSERT_EQ(nameOf(id), CString("r") + CString(std::to_string(id))) << id;
}

// The reader program's answer reads back whole; any cut or any count beyond
// what its bytes hold is refused.
TEST(DbReaderProcess, AnswersReadBackAndDamagedOnesAreRefused)
{
    DbTable table;
    table.columns = {{"Nom", VT_BSTR}, {"Prix", VT_R8}, {"Quand", VT_DATE}};
    CDbVariant date;
    date.vt = VT_DATE;
    date.dblVal = 44532.5;
    table.rows.push_back({CDbVariant("Chlo\xE9"), CDbVariant(3.25), date});
    table.rows.push_back({CDbVariant::Null(), CDbVariant(-1.0), CDbVariant::Of(VT_I4, -7)});
    table.notes = {"La ligne 3 du fichier texte a 4 champs.", "Une autre."};
    const std::string answer = EncodeDbAnswer(DbAnswer::Ok, "", nullptr, &table);
    DbAnswer outcome = DbAnswer::Failed;
    CString error;
    DbTable back;
    ASSERT_TRUE(DecodeDbAnswer(answer, outcome, error, nullptr, &back));
    EXPECT_EQ(outcome, DbAnswer::Ok);
    EXPECT_EQ(Names(back), Names(table));
    EXPECT_EQ(Rows(back), Rows(table));
    EXPECT_EQ(back.columns[2].vt, VT_DATE);
    EXPECT_EQ(back.rows[1][2].intVal, -7);
    EXPECT_EQ(back.notes, table.notes);
    for (size_t cut = 0; cut < answer.size(); ++cut)
        EXPECT_FALSE(DecodeDbAnswer(std::string_view(answer).substr(0, cut), outcome, error, nullptr, &back)) << cut;
    EXPECT_FALSE(DecodeDbAnswer(answer + "x", outcome, error, nullptr, &back)) << "bytes after the answer";

    CStringArray names;
    names.Add("Feuil1");
    const std::string failed = EncodeDbAnswer(DbAnswer::NotFound, "absente", &names, nullptr);
    CStringArray namesBack;
    ASSERT_TRUE(DecodeDbAnswer(failed, outcome, error, &namesBack, nullptr));
    EXPECT_EQ(outcome, DbAnswer::NotFound);
    EXPECT_EQ(std::string(error), "absente");
    ASSERT_EQ(namesBack.GetSize(), 1);
    // Counts far beyond the bytes: refused before anything is sized.
    const std::string head("PAVODB\x02\x00\x00\x00\x00\x00", 12);
    const std::string oneColumn = std::string("\x01\x00\x00\x00\x01\x00\x00\x00" "a\x08\x00\x00\x00", 13);
    for (const std::string& bytes : {head + std::string("\xFF\xFF\x00\x00", 4),
                                     head + oneColumn + std::string("\xFF\xFF\x1F\x00", 4)})
        EXPECT_FALSE(DecodeDbAnswer(bytes, outcome, error, nullptr, &back));
    EXPECT_TRUE(DecodeDbAnswer(head + oneColumn + std::string(8, '\0'), outcome, error, nullptr, &back))
        << "the same with no rows";
    EXPECT_FALSE(DecodeDbAnswer(head + oneColumn + std::string(4, '\0') + std::string("\xFF\x00\x00\x00", 4), outcome,
                                error, nullptr, &back))
        << "more notes than a reader writes";
}

// A workbook that makes the reader program crash, hang up or answer
// nonsense gives the damaged workbook's message, and this process goes on;
// the same reader then reads a sound workbook.
TEST(DbReaderProcess, AReaderThatFailsGivesTheDamagedWorkbooksMessage)
{
    const CString good = CString::FromQString(pavo_test::DataFile("../../data/merge/values.xls"));
    const std::string damaged = "Le classeur est endommag\xE9 ou n'est pas un classeur Excel 97-2003.";
    pavo_test::ScratchDir dir;
    QFile source(good.ToQString());
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray bytes = source.readAll();
    QFile cut(dir.file("coupe.xls"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    cut.write(bytes.left(bytes.size() / 3));
    cut.close();
    DbTable table;
    CString error;
    EXPECT_FALSE(ReadXlsSheet(CString::FromQString(dir.file("coupe.xls")), "1", true, table, error));
    EXPECT_EQ(std::string(error), damaged) << "a truncated workbook";

    const struct {
        const char* what;
        const char* script;
    } readers[] = {
        {"crashes", "kill -SEGV $$\n"},
        {"answers nonsense", "printf 'PAVODB'\n"},
        // More than the memory the reader may use: cut off, not taken in.
        {"answers without end", "exec cat /dev/zero\n"},
        {"fails", "exit 3\n"},
    };
    for (const auto& r : readers) {
        const QString path = dir.file(QString("reader-%1.sh").arg(&r - readers));
        QFile script(path);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\n") + r.script);
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
        pavo_test::ScopedEnv reader("PAVO_DB_READER", path);
        pavo_test::ScopedEnv memory("PAVO_DB_READER_MEMORY_MB", "64");
        error.Empty();
        EXPECT_FALSE(ReadXlsSheet(good, "Valeurs", true, table, error)) << r.what;
        EXPECT_EQ(std::string(error), damaged) << r.what;
        CStringArray sheets;
        EXPECT_FALSE(ListXlsSheets(good, sheets, error)) << r.what;
        EXPECT_EQ(sheets.GetSize(), 0) << r.what;
    }
    {
        pavo_test::ScopedEnv reader("PAVO_DB_READER", dir.file("absent"));
        EXPECT_FALSE(ReadXlsSheet(good, "Valeurs", true, table, error));
        EXPECT_NE(std::string(error).find("pavodbread"), std::string::npos) << error.str();
    }
    // A truncated Access database: the reader program's message, no crash.
    QFile database(pavo_test::DataFile("../../data/merge/dates.mdb"));
    ASSERT_TRUE(database.open(QIODevice::ReadOnly));
    QFile cutDatabase(dir.file("coupe.mdb"));
    ASSERT_TRUE(cutDatabase.open(QIODevice::WriteOnly));
    cutDatabase.write(database.readAll().left(3 * 4096));
    cutDatabase.close();
    CStringArray tables;
    error.Empty();
    if (ListAccessTables(CString::FromQString(dir.file("coupe.mdb")), tables, error)) {
        ASSERT_GT(tables.GetSize(), 0);
        EXPECT_FALSE(ReadAccessTable(CString::FromQString(dir.file("coupe.mdb")), tables[0], table, error));
    }
    EXPECT_FALSE(error.IsEmpty()) << "a truncated database";

    CStringArray sheets;
    ASSERT_TRUE(ListXlsSheets(good, sheets, error)) << error.str();
    EXPECT_EQ(sheets.GetSize(), 2);
    ASSERT_TRUE(ReadXlsSheet(good, "Valeurs", false, table, error)) << error.str();
    EXPECT_GT(table.rows.size(), 0u);
    bool notFound = false;
    EXPECT_FALSE(ReadXlsSheet(good, "Absente", false, table, error, &notFound));
    EXPECT_TRUE(notFound);
}

namespace {

// A workbook of each kind of computed cell: texts, numbers, Booleans and an
// error stored with formulas, and Boolean cells, under formula headings too.
std::string ComputedWorkbook(int version)
{
    xls_test::XlsWriter w(version);
    auto& s = w.AddSheet("Adresses");
    w.Text(s, 0, 0, "Nom");
    w.FormulaText(s, 0, 1, "Complet");
    w.Text(s, 0, 2, "Actif");
    w.Text(s, 0, 3, "Total");
    w.Text(s, 0, 4, "Calcul");
    w.Text(s, 1, 0, "Martin");
    w.FormulaText(s, 1, 1, "Jean Martin");
    w.Boolean(s, 1, 2, true);
    w.FormulaNumber(s, 1, 3, 42.5);
    w.FormulaError(s, 1, 4, 0x07);
    w.Text(s, 2, 0, "Durand");
    w.FormulaText(s, 2, 1, "L\xE9" "a Durand");
    w.FormulaBoolean(s, 2, 2, false);
    w.Number(s, 2, 3, 7);
    w.FormulaBoolean(s, 2, 4, true);
    // A row whose only cell is computed is a record too.
    w.FormulaNumber(s, 3, 3, 1);
    return w.File();
}

CString WriteFile(const pavo_test::ScratchDir& dir, const char* name, const std::string& bytes)
{
    QFile file(dir.file(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes.data(), qint64(bytes.size()));
    return CString::FromQString(file.fileName());
}

} // namespace

// FreeXL gives formula cells as empty and Boolean cells as numbers: the
// reader gives the values the workbook stored, in Excel 97-2003 and Excel
// 5.0/95 workbooks alike, as values and as a French text conversion writes
// them.
TEST(DbXls, FormulaResultsAndBooleansAreTheStoredValues)
{
    pavo_test::ScratchDir dir;
    for (const int version : {8, 5}) {
        SCOPED_TRACE(version);
        const CString path = WriteFile(dir, version == 8 ? "calcul8.xls" : "calcul5.xls", ComputedWorkbook(version));
        DbTable table;
        CString error;
        ASSERT_TRUE(ReadXlsSheet(path, "Adresses", false, table, error)) << error.str();
        EXPECT_EQ(Names(table), (std::vector<std::string>{"Nom", "Complet", "Actif", "Total", "Calcul"}));
        ASSERT_EQ(table.rows.size(), 3u);
        EXPECT_EQ(table.rows[0][1].strVal.str(), "Jean Martin");
        EXPECT_EQ(table.rows[1][1].strVal.str(), "L\xE9" "a Durand");
        EXPECT_EQ(table.rows[0][2].vt, VT_BOOL);
        EXPECT_EQ(table.rows[0][2].intVal, -1);
        EXPECT_EQ(table.rows[1][2].vt, VT_BOOL);
        EXPECT_EQ(table.rows[1][2].intVal, 0);
        EXPECT_EQ(table.rows[0][3].vt, VT_R8);
        EXPECT_EQ(table.rows[0][3].dblVal, 42.5);
        EXPECT_EQ(table.rows[0][4].strVal.str(), "#DIV/0!");
        EXPECT_EQ(table.rows[2][3].dblVal, 1.0);
        EXPECT_TRUE(table.notes.empty());

        const QLocale saved;
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        ASSERT_TRUE(ReadXlsSheet(path, "Adresses", true, table, error)) << error.str();
        QLocale::setDefault(saved);
        ASSERT_EQ(table.rows.size(), 3u);
        EXPECT_EQ(table.rows[0][2].strVal.str(), "VRAI");
        EXPECT_EQ(table.rows[1][2].strVal.str(), "FAUX");
        EXPECT_EQ(table.rows[0][3].strVal.str(), "42,5");
    }
}

// A workbook whose sheet list is lost, or whose records end after it, is
// refused with the damaged workbook's message; an Excel 5.0/95 one that
// FreeXL cannot open names its version.
TEST(DbXls, ALostSheetListIsDamagedAndAnUnreadVersionIsNamed)
{
    pavo_test::ScratchDir dir;
    const std::string damaged = "Le classeur est endommag\xE9 ou n'est pas un classeur Excel 97-2003.";
    CStringArray sheets;
    CString error;
    EXPECT_FALSE(ListXlsSheets(WriteFile(dir, "vide.xls", xls_test::XlsWriter(8).File()), sheets, error));
    EXPECT_EQ(std::string(error), damaged);
    EXPECT_EQ(sheets.GetSize(), 0);
    for (const int version : {8, 5}) {
        xls_test::XlsWriter w(version);
        w.Text(w.AddSheet("Feuil1"), 0, 0, "Nom");
        std::string stream = w.Stream();
        stream.resize(stream.find(std::string("\x0A\x00\x00\x00", 4)) + 4); // the globals alone
        const CString path = WriteFile(dir, version == 8 ? "globales8.xls" : "globales5.xls",
                                       xls_test::XlsWriter::CompoundFile(stream, version == 8 ? "Workbook" : "Book"));
        DbTable table;
        EXPECT_FALSE(ReadXlsSheet(path, "Feuil1", false, table, error));
        if (version == 8)
            EXPECT_EQ(std::string(error), damaged);
        else
            EXPECT_EQ(error.str().find("Le classeur est au format Excel 5.0/95 (BIFF5), que Pavonel ne lit pas"), 0u)
                << error.str();
    }
    // An Excel 4.0 workbook: its records alone, no compound file.
    const std::string biff4("\x09\x04\x06\x00\x00\x00\x10\x00\x00\x00\x0A\x00\x00\x00", 14);
    EXPECT_FALSE(ListXlsSheets(WriteFile(dir, "excel4.xls", biff4), sheets, error));
    EXPECT_EQ(error.str().find("Le classeur est au format Excel 4.0 (BIFF4)"), 0u) << error.str();
}

// The workbook's own records are read within their bytes: every cut of a
// workbook, and every byte of its header and directory changed, reads
// without a fault; a whole one gives its values.
TEST(DbXls, StoredValuesOfDamagedWorkbooksAreReadWithinTheirBytes)
{
    const std::string file = ComputedWorkbook(8);
    XlsStoredValues values;
    ASSERT_TRUE(ReadXlsStoredValues(file, values));
    EXPECT_EQ(values.version, 8);
    ASSERT_EQ(values.sheetNames.size(), 1u);
    EXPECT_EQ(values.sheetNames[0].str(), "Adresses");
    EXPECT_EQ(values.sheets[0].size(), 9u);
    for (size_t cut = 0; cut < file.size(); cut += 7)
        ReadXlsStoredValues(std::string_view(file).substr(0, cut), values);
    for (size_t at = 0; at < 1536; ++at)
        for (const char b : {'\x00', '\xFF', '\x7F'}) {
            std::string changed = file;
            changed[at] = b;
            ReadXlsStoredValues(changed, values);
        }
}

// A text the code page cannot hold is read with '?' in place of what it
// lacks, and the note names the first record and field that lost some.
TEST(DbReaders, CharactersOutsideTheCodePageAreNamedOnce)
{
    struct Case {
        const char* what;
        std::string_view text;
        std::string note; // "" for none
    } cases[] = {
        {"a later record", "Nom;Ville\nZo\xC3\xAB;\xC5\x92uvre\nNowak;\xC5\x81\xC3\xB3" "d\xC5\xBA\nLi;\xE5\x8C\x97\xE4\xBA\xAC\n",
         "Le champ Ville de l'enregistrement 2 contient des caract\xE8res que le publipostage ne sait pas \xE9" "crire"},
        {"a field name", "Nom;\xD0\x98\xD0\xBC\xD1\x8F\nA;B\n", "Le nom du champ ???"},
        {"French text", "Nom;Ville\nL\xC3\xA9" "a;C\xC5\x93ur\n", ""},
    };
    for (const Case& c : cases) {
        DbTable t;
        CString error;
        ASSERT_TRUE(ParseDelimitedText(c.text, {';', true}, t, error)) << c.what;
        if (c.note.empty()) {
            EXPECT_TRUE(t.notes.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(t.notes.size(), 1u) << c.what;
        EXPECT_EQ(t.notes[0].str().substr(0, c.note.size()), c.note) << t.notes[0].str();
    }

    // In a workbook, a text cell's or a formula's text result.
    pavo_test::ScratchDir dir;
    for (const bool formula : {false, true}) {
        SCOPED_TRACE(formula ? "a formula's result" : "a text cell");
        xls_test::XlsWriter w(8);
        auto& s = w.AddSheet("Feuil1");
        w.Text(s, 0, 0, "Nom");
        w.Text(s, 0, 1, "Ville");
        w.Text(s, 1, 0, "Martin");
        w.Text(s, 2, 0, "Nowak");
        if (formula) {
            w.FormulaText(s, 1, 1, "Paris");
            w.FormulaTextUtf16(s, 2, 1, u"\u0141\u00F3d\u017A");
        } else {
            w.Text(s, 1, 1, "Paris");
            w.TextUtf16(s, 2, 1, u"\u0141\u00F3d\u017A");
        }
        DbTable table;
        CString error;
        ASSERT_TRUE(ReadXlsSheet(WriteFile(dir, "lodz.xls", w.File()), "Feuil1", false, table, error)) << error.str();
        ASSERT_EQ(table.rows.size(), 2u);
        EXPECT_EQ(table.rows[1][1].strVal.str(), "?\xF3" "d?");
        ASSERT_EQ(table.notes.size(), 1u);
        EXPECT_EQ(table.notes[0].str().find("Le champ Ville de l'enregistrement 2 contient"), 0u)
            << table.notes[0].str();
    }
}

// A formula's number in a date or time format reads as a cell of that
// format does: the same value, the same text, in either date system.
TEST(DbXls, FormulaResultsInADateFormatReadAsDateCells)
{
    struct Case {
        const char* what;
        unsigned numberFormat; // Excel's own below 164
        const char* code;      // the workbook's own format, if any
        double value;
        bool from1904;
        int vt;            // as values
        const char* text;  // as a French text conversion writes it
    } cases[] = {
        {"a built-in date", 14, nullptr, 44197.0, false, VT_DATE, "01/01/2021"},
        {"a date of the workbook", 164, "dd/mm/yyyy", 36526.0, false, VT_DATE, "01/01/2000"},
        {"a date and time", 164, "dd/mm/yyyy hh:mm", 44197.75, false, VT_DATE, "01/01/2021"},
        {"a time", 165, "hh:mm:ss", 0.75, false, VT_BSTR, "18:00:00"},
        {"a date counted from 1904", 14, nullptr, 1.0, true, VT_DATE, "02/01/1904"},
        {"a number format", 2, nullptr, 12.5, false, VT_R8, "12,5"},
    };
    pavo_test::ScratchDir dir;
    const QLocale saved;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const int version : {8, 5}) {
            SCOPED_TRACE(version);
            xls_test::XlsWriter w(version);
            if (c.code)
                w.NumberFormat(c.numberFormat, c.code);
            if (c.from1904)
                w.Dates1904();
            const unsigned format = w.CellFormat(c.numberFormat);
            auto& s = w.AddSheet("Dates");
            w.Text(s, 0, 0, "Saisie");
            w.Text(s, 0, 1, "Calcul");
            w.Number(s, 1, 0, c.value, format);
            w.FormulaNumber(s, 1, 1, c.value, format);
            const CString path = WriteFile(dir, "dates.xls", w.File());
            DbTable table;
            CString error;
            ASSERT_TRUE(ReadXlsSheet(path, "Dates", false, table, error)) << error.str();
            ASSERT_EQ(table.rows.size(), 1u);
            const CDbVariant &cell = table.rows[0][0], &formula = table.rows[0][1];
            EXPECT_EQ(cell.vt, c.vt);
            EXPECT_EQ(formula.vt, c.vt);
            EXPECT_EQ(table.columns[1].vt, c.vt);
            if (c.vt == VT_BSTR)
                EXPECT_EQ(formula.strVal.str(), cell.strVal.str());
            else
                EXPECT_EQ(formula.dblVal, cell.dblVal);

            QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
            ASSERT_TRUE(ReadXlsSheet(path, "Dates", true, table, error)) << error.str();
            QLocale::setDefault(saved);
            ASSERT_EQ(table.rows.size(), 1u);
            EXPECT_EQ(table.rows[0][0].strVal.str(), c.text);
            EXPECT_EQ(table.rows[0][1].strVal.str(), c.text);
        }
    }
}

namespace {

unsigned LittleEndian(const QByteArray& b, qsizetype at, int bytes)
{
    unsigned v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | std::uint8_t(b[at + i]);
    return v;
}

void PutLittleEndian(QByteArray& b, qsizetype at, unsigned v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i) & 0xFF);
}

} // namespace

// Damage on which mdbtools loops for ever does not hold the reader: an
// object of the catalogue whose property list holds a record of length 0,
// a memo whose chain of pieces comes back to itself. The tables and their
// rows read as from the sound file, the looping memo left empty; a memo
// kept on a page of its own or in pieces reads whole.
TEST(DbAccess, DamageMdbtoolsLoopsOnDoesNotHoldTheReader)
{
    QFile sound(pavo_test::DataFile("../../data/merge/dates.mdb"));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray soundBytes = sound.readAll();

    // Every property list's first record: its length 0.
    QByteArray properties = soundBytes;
    const QByteArray blob("MR2\0", 4);
    int damaged = 0;
    for (qsizetype at = properties.indexOf(blob); at >= 0; at = properties.indexOf(blob, at + 4)) {
        // Chunks of a length and a kind: 0x80 the names, 0 to 2 a property
        // list (its own length, its name, then its records).
        for (qsizetype chunk = at + 4; chunk + 12 <= properties.size();) {
            const unsigned length = LittleEndian(properties, chunk, 4), kind = LittleEndian(properties, chunk + 4, 2);
            if (length < 6 || length > 4096 || (kind != 0x80 && kind > 2))
                break;
            if (kind <= 2) {
                const qsizetype record = chunk + 12 + LittleEndian(properties, chunk + 10, 2);
                properties[record] = 0;
                properties[record + 1] = 0;
                ++damaged;
                break;
            }
            chunk += length;
        }
    }
    ASSERT_GT(damaged, 0);

    // The first record's memo ("Bonjour", held in its row) moved to a new
    // last page: its header's length and flags, then that page's rows.
    const QByteArray hello("\xFF\xFE" "Bonjour", 9);
    const qsizetype held = soundBytes.indexOf(hello);
    ASSERT_GT(held, 12);
    ASSERT_EQ(std::uint8_t(soundBytes[held - 9]), 0x80) << "a memo held in its row";
    const unsigned lastPage = unsigned(soundBytes.size() / 4096);
    auto piece = [&](unsigned row) { return lastPage << 8 | row; };
    auto word = [](unsigned v) {
        QByteArray b(4, '\0');
        PutLittleEndian(b, 0, v);
        return b;
    };
    auto movedMemo = [&](unsigned header, const std::vector<QByteArray>& rows) {
        QByteArray bytes = soundBytes;
        PutLittleEndian(bytes, held - 12, header);
        PutLittleEndian(bytes, held - 8, piece(0));
        QByteArray page(4096, '\0');
        page[0] = 1; // a data page
        page[12] = char(rows.size());
        int end = 4096; // rows from the page's end down
        for (size_t i = 0; i < rows.size(); ++i) {
            end -= int(rows[i].size());
            page.replace(end, rows[i].size(), rows[i]);
            page[qsizetype(14 + 2 * i)] = char(end & 0xFF);
            page[qsizetype(15 + 2 * i)] = char(end >> 8);
        }
        return bytes + page;
    };

    const CString good = CString::FromQString(sound.fileName());
    CStringArray soundTables;
    CString error;
    ASSERT_TRUE(ListAccessTables(good, soundTables, error)) << error.str();
    ASSERT_EQ(soundTables.GetSize(), 1);
    DbTable soundTable;
    ASSERT_TRUE(ReadAccessTable(good, soundTables[0], soundTable, error)) << error.str();
    ASSERT_GT(soundTable.rows.size(), 1u);
    ASSERT_EQ(soundTable.rows[0][4].strVal.str(), "Bonjour");

    pavo_test::ScratchDir dir;
    pavo_test::ScopedEnv seconds("PAVO_DB_READER_SECONDS", "10");
    const struct {
        const char* what;
        QByteArray bytes;
        const char* memo; // the first record's
    } cases[] = {
        {"a property record of length 0", properties, "Bonjour"},
        // 100 bytes in pieces, the first of 4 bytes naming itself.
        {"a memo looping on itself", movedMemo(100, {word(piece(0))}), "~"},
        // Sound ones: on a page of its own, in two pieces.
        {"a memo on a page of its own", movedMemo(0x40000000 | 9, {hello}), "Bonjour"},
        {"a memo in two pieces", movedMemo(9, {word(piece(1)) + hello.left(5), word(0) + hello.mid(5)}), "Bonjour"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile copy(dir.file("endommagee.mdb"));
        ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write(c.bytes);
        copy.close();
        const CString path = CString::FromQString(copy.fileName());
        CStringArray tables;
        DbTable table;
        const bool read = ListAccessTables(path, tables, error) && tables.GetSize() == 1 &&
                          ReadAccessTable(path, tables[0], table, error);
        EXPECT_TRUE(read) << error.str();
        if (!read)
            continue;
        EXPECT_EQ(tables[0], soundTables[0]);
        EXPECT_EQ(Names(table), Names(soundTable));
        auto expected = Rows(soundTable);
        expected[0][4] = c.memo;
        EXPECT_EQ(Rows(table), expected);
    }
}

// mdbtools walks a table's pages through its usage map without checking the
// map's length. Each table's map, in turn, made empty or shorter than its
// header (its row's start moved onto the next row's): the catalogue's gives
// the damaged-file message at listing, the data table's at reading, every
// other table's none; nothing is read past the map.
TEST(DbAccess, TablesWhoseUsageMapIsDamagedAreRefused)
{
    QFile sound(pavo_test::DataFile("../../data/merge/dates.mdb"));
    ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
    const QByteArray soundBytes = sound.readAll();
    const CString good = CString::FromQString(sound.fileName());
    CStringArray soundTables;
    CString error;
    ASSERT_TRUE(ListAccessTablesHere(good, soundTables, error)) << error.str();
    ASSERT_EQ(soundTables.GetSize(), 1);
    DbTable soundTable;
    ASSERT_TRUE(ReadAccessTableHere(good, soundTables[0], soundTable, error)) << error.str();

    const std::string damagedMessage =
        "La base de donn\xC3\xA9" "es Access est endommag\xC3\xA9" "e ou chiffr\xC3\xA9" "e : elle ne peut pas \xC3\xAA" "tre lue.";
    constexpr qsizetype kPage = 4096, kUsageMap = 55, kRows = 0x0E;
    pavo_test::ScratchDir dir;
    int dataTables = 0, pages = 0;
    for (qsizetype page = 0; page < soundBytes.size() / kPage; ++page) {
        const qsizetype at = page * kPage;
        if (soundBytes[at] != 2 || soundBytes[at + 1] != 1) // a table's definition
            continue;
        ++pages;
        const unsigned map = LittleEndian(soundBytes, at + kUsageMap, 4);
        ASSERT_EQ(map & 0xFF, 0u) << "page " << page;
        const qsizetype mapPage = qsizetype(map >> 8) * kPage;
        const unsigned start = LittleEndian(soundBytes, mapPage + kRows, 2) & 0x1FFF;
        for (const unsigned length : {0u, 3u}) {
            SCOPED_TRACE(testing::Message() << "page " << page << ", a map of " << length << " bytes");
            QByteArray bytes = soundBytes;
            PutLittleEndian(bytes, at + kUsageMap, map | 1); // the map's next row
            bytes[mapPage + kRows + 2] = char((start - length) & 0xFF);
            bytes[mapPage + kRows + 3] = char((start - length) >> 8);
            for (unsigned i = 0; i < length; ++i)
                bytes[mapPage + start - length + i] = 0;
            QFile copy(dir.file("carte.mdb"));
            ASSERT_TRUE(copy.open(QIODevice::WriteOnly));
            copy.write(bytes);
            copy.close();
            const CString path = CString::FromQString(copy.fileName());
            CStringArray tables;
            DbTable table;
            error.Empty();
            if (page == 2) {
                EXPECT_FALSE(ListAccessTablesHere(path, tables, error));
                EXPECT_EQ(error.ToUtf8(), damagedMessage);
                continue;
            }
            ASSERT_TRUE(ListAccessTablesHere(path, tables, error)) << error.str();
            ASSERT_EQ(tables.GetSize(), 1);
            if (ReadAccessTableHere(path, tables[0], table, error)) {
                EXPECT_EQ(Rows(table), Rows(soundTable));
            } else {
                EXPECT_EQ(error.ToUtf8(), damagedMessage);
                dataTables += length == 0;
            }
        }
    }
    EXPECT_GE(pages, 2);
    EXPECT_EQ(dataTables, 1) << "the data table's map damaged";
}

namespace {

using W = xls_test::XlsWriter;

// BIFF8 strings and records the writer leaves to the tests.
std::string Compressed(const std::string& latin1) { return W::U16(unsigned(latin1.size())) + char(0) + latin1; }
std::string SharedStringTable(const std::vector<std::string>& strings)
{
    std::string d = W::U32(unsigned(strings.size())) + W::U32(unsigned(strings.size()));
    for (const std::string& s : strings)
        d += s;
    return d;
}
std::string CellHead(unsigned row, unsigned column, unsigned format = 15)
{
    return W::U16(row) + W::U16(column) + W::U16(format);
}

// One workbook of every kind of cell record, with a fault FreeXL gives up
// on, or none.
enum class Fault { None, EmptyLabel, EmptySharedString, UnknownCodePage, EmptyNumberFormat, LoneSurrogate };

std::string EveryRecordWorkbook(Fault fault)
{
    W w(8);
    if (fault == Fault::UnknownCodePage)
        w.CodePageNumber(65001);
    if (fault == Fault::EmptyNumberFormat)
        w.NumberFormat(170, "");
    const unsigned date = w.CellFormat(14);
    std::vector<std::string> strings = {Compressed("Nom"), Compressed("Ville"), Compressed("Martin")};
    if (fault == Fault::EmptySharedString)
        strings.push_back(Compressed(""));
    w.GlobalRecord(0x00FC, SharedStringTable(strings));
    auto& s = w.AddSheet("Clients");
    w.CellRecord(s, 0x00FD, CellHead(0, 0) + W::U32(0), 0, 0);
    w.CellRecord(s, 0x00FD, CellHead(0, 1) + W::U32(1), 0, 1);
    w.Text(s, 0, 2, "Solde");
    w.Text(s, 0, 3, "Depuis");
    w.Text(s, 0, 4, "Remise");
    w.Text(s, 0, 5, "Points");
    w.CellRecord(s, 0x00FD, CellHead(1, 0) + W::U32(2), 1, 0);
    w.Text(s, 1, 1, "Paris");
    w.Number(s, 1, 2, -12.75);
    w.Number(s, 1, 3, 44197, date);
    // RK: the integer 25, then 3.5 as hundredths; MULRK: 7 and -2 side by side.
    w.CellRecord(s, 0x027E, CellHead(1, 4) + W::U32(25 << 2 | 2), 1, 4);
    w.Text(s, 2, 0, "Durand");
    w.CellRecord(s, 0x027E, CellHead(2, 4) + W::U32(350 << 2 | 3), 2, 4);
    w.CellRecord(s, 0x00BD, W::U16(2) + W::U16(5) + W::U16(15) + W::U32(7 << 2 | 2) + W::U16(15) +
                                W::U32(std::uint32_t(-2) << 2 | 2) + W::U16(6),
                 2, 6);
    w.FormulaText(s, 2, 1, "Lyon");
    if (fault == Fault::EmptyLabel)
        w.Text(s, 2, 2, "");
    if (fault == Fault::EmptySharedString)
        w.CellRecord(s, 0x00FD, CellHead(2, 2) + W::U32(3), 2, 2);
    if (fault == Fault::LoneSurrogate)
        w.TextUtf16(s, 3, 0, u"Zo\xD800");
    return w.File();
}

// "" and null alike: a text left empty is no value in a merge.
std::vector<std::vector<std::string>> Texts(const DbTable& t)
{
    std::vector<std::vector<std::string>> rows = Rows(t);
    for (auto& r : rows)
        for (std::string& v : r)
            if (v.empty())
                v = "~";
    return rows;
}

} // namespace

// A workbook FreeXL gives up on (it lists no sheet) for what other readers
// take in their stride is read from its own records: the same table, as
// values and as text, as FreeXL gives for it without the fault.
TEST(DbXls, WorkbooksTheLibraryRefusesAreReadFromTheirRecords)
{
    pavo_test::ScratchDir dir;
    const CString soundPath = WriteFile(dir, "sain.xls", EveryRecordWorkbook(Fault::None));
    DbTable soundValues, soundText;
    CString error;
    ASSERT_TRUE(ReadXlsSheet(soundPath, "Clients", false, soundValues, error)) << error.str();
    ASSERT_TRUE(ReadXlsSheet(soundPath, "Clients", true, soundText, error)) << error.str();
    ASSERT_EQ(soundValues.rows.size(), 2u);
    EXPECT_EQ(Names(soundValues), (std::vector<std::string>{"Nom", "Ville", "Solde", "Depuis", "Remise", "Points", "F7"}));

    const struct {
        const char* what;
        Fault fault;
    } cases[] = {
        {"an empty text", Fault::EmptyLabel},
        {"an empty shared text", Fault::EmptySharedString},
        {"a code page FreeXL does not know", Fault::UnknownCodePage},
        {"an empty number format", Fault::EmptyNumberFormat},
        {"half of a UTF-16 pair", Fault::LoneSurrogate},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CString path = WriteFile(dir, "defaut.xls", EveryRecordWorkbook(c.fault));
        CStringArray sheets;
        const bool listed = ListXlsSheets(path, sheets, error);
        EXPECT_TRUE(listed) << error.str();
        if (!listed)
            continue;
        ASSERT_EQ(sheets.GetSize(), 1);
        EXPECT_EQ(sheets[0].str(), "Clients");
        DbTable values, text;
        ASSERT_TRUE(ReadXlsSheet(path, "Clients", false, values, error)) << error.str();
        ASSERT_TRUE(ReadXlsSheet(path, "1", true, text, error)) << error.str();
        if (c.fault == Fault::LoneSurrogate) {
            // Its own record, with the half the code page lacks named.
            ASSERT_EQ(values.rows.size(), 3u);
            EXPECT_EQ(values.rows[2][0].strVal.str(), "Zo?");
            ASSERT_EQ(values.notes.size(), 1u);
            EXPECT_EQ(values.notes[0].str().find("Le champ Nom de l'enregistrement 3"), 0u) << values.notes[0].str();
            values.rows.pop_back();
            text.rows.pop_back();
        }
        EXPECT_EQ(Names(values), Names(soundValues));
        for (size_t i = 0; i < values.columns.size() && i < soundValues.columns.size(); ++i)
            EXPECT_EQ(values.columns[i].vt, soundValues.columns[i].vt) << i;
        EXPECT_EQ(Texts(values), Texts(soundValues));
        EXPECT_EQ(Texts(text), Texts(soundText));
    }
}

// The shared strings are read across the records that continue them, a
// string's characters changing width there, past rich-text runs and
// phonetic data.
TEST(DbXls, SharedStringsAreReadAcrossTheirRecords)
{
    W w(8);
    const std::string rich = W::U16(3) + char(0x08) + W::U16(2) + "Nom" + std::string(8, '\x01');
    const std::string phonetic = W::U16(5) + char(0x04) + W::U32(6) + "Ville" + std::string(6, '\x02');
    std::string table = SharedStringTable({rich, phonetic});
    table.replace(0, 8, W::U32(4) + W::U32(4));
    // "Martin" cut after "Mar", going on in 16-bit characters.
    table += W::U16(6) + char(0) + "Mar";
    w.GlobalRecord(0x00FC, table);
    w.GlobalRecord(0x003C, std::string(1, '\x01') + std::string("t\0i\0n\0", 6) + Compressed("Paris"));
    auto& s = w.AddSheet("Feuil1");
    for (unsigned i = 0; i < 4; ++i)
        w.CellRecord(s, 0x00FD, CellHead(i / 2, i % 2) + W::U32(i), i / 2, i % 2);
    XlsStoredValues values;
    ASSERT_TRUE(ReadXlsStoredValues(w.File(), values, true));
    ASSERT_EQ(values.sheets.size(), 1u);
    std::vector<std::string> texts;
    for (const XlsStoredCell& cell : values.sheets[0])
        texts.push_back(cell.value.strVal.str());
    EXPECT_EQ(texts, (std::vector<std::string>{"Nom", "Ville", "Martin", "Paris"}));
}
