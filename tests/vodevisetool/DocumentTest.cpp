// The vodevise document: creating, opening, records and refused values.
#include "tests/vodevisetool/PavobaseFixture.h"

#include <QFile>
#include <QFileInfo>

using namespace pavobase_test;

namespace {

// Exercises the document without a window: ScriptedUi answers its questions from preset members
// and records its messages, while the tests create and open files and send the document hints.
// Results are checked in the document's own members and, through a separate SQLite connection, in
// the file, so an edit has to reach the disk and not just the memory. A test sets the answers in
// ui before the call that asks for them, and clears ui.messages where it counts afresh. Each test
// has its own scratch folder and its own document.
struct DocFixture : ::testing::Test {
    pavo_test::ScratchDir dir;
    ScriptedUi ui;
    // Declared after dir and ui, so it is destroyed first, while the folder and the ui it was
    // given still exist.
    CPavobaseDoc doc;
    DocFixture() { doc.SetUi(&ui); }

    // Plays a finished edit of one field. With -1 as the record, the edit lands in the record that
    // FieldText reads.
    void Write(int record, int field, const QString& text)
    {
        const CFieldHint hint{record, field, text};
        // No view takes part, so the sender is null. The hint is a local passed by address and is
        // valid only during this call.
        doc.ApplyHint(nullptr, kHintFieldEdited, &hint);
    }
};

TEST_F(DocFixture, WizardFieldsGiveTableWithOneEmptyRecord)
{
    ui.fields = ThreeFields();
    const QString path = dir.file("x.sqlite");
    // The scripted wizard answers only when the count asked for equals the size of ui.fields, so 3
    // must go with the three fields.
    ASSERT_TRUE(doc.CreateVodeviseAt(path, 3));
    EXPECT_EQ(doc.m_strTable, "Table");
    EXPECT_EQ(doc.m_nFieldCount, 3);
    EXPECT_EQ(doc.m_nRecordCount, 1);
    EXPECT_EQ(doc.m_fieldTypes, (std::vector<int>{kFieldText, kFieldText, kFieldLong}));
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM \"Table\""), "1");
    EXPECT_EQ(QueryText(path, "SELECT group_concat(name) FROM pragma_table_info('Table')"), "Nom,Ville,Age");
    EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
    // No scratch file is left beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"x.sqlite"});
}

TEST_F(DocFixture, CommandLineCreationLeavesAnExistingFileAlone)
{
    const QString path = dir.file("x.sqlite");
    FiveRecords(path);
    // The whole file is kept as bytes, since a count of records would not notice a file that was
    // rewritten with the same rows.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    ui.fields = ThreeFields();
    // The wizard has its answers ready, so what makes this fail is the file already there, and it
    // is reported once.
    EXPECT_FALSE(doc.CreateVodeviseAt(path, 3));
    ASSERT_EQ(ui.messages.size(), 1);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    ui.fields.clear(); // a cancelled wizard
    // This name is still free, so the cancelled wizard is the reason for the failure. Nothing may
    // be left on disk under that name.
    EXPECT_FALSE(doc.CreateVodeviseAt(dir.file("y.sqlite"), 3));
    EXPECT_FALSE(QFileInfo::exists(dir.file("y.sqlite")));
}

TEST_F(DocFixture, FileNewReplacesAnAgreedFileOnlyWhenDone)
{
    const QString path = dir.file("clients.sqlite");
    FiveRecords(path);
    ui.newFields = 3;
    ui.newPath = path;
    // The agreement to overwrite comes with the field count, before the wizard can run, so it must
    // not remove anything by itself. The five records are still there after the cancelled wizard;
    // once the fields are defined, the count is 1, the new table's empty record.
    ui.overwrite = true;
    ui.fields.clear(); // the wizard is cancelled: the old file stays
    doc.CreateVodevise();
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM \"Table\""), "5");
    ui.fields = ThreeFields();
    doc.CreateVodevise();
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM \"Table\""), "1");
    EXPECT_EQ(doc.Title(), path + " - Table");
}

// The same edit has two outcomes: a vodevise made by CreateVodevise takes an empty text, one made
// by CreateVodeviseAt refuses it with a message.
TEST_F(DocFixture, ZeroLengthTextsFollowHowTheVodeviseWasMade)
{
    ui.fields = ThreeFields();
    ui.newFields = 3;
    ui.newPath = dir.file("menu.sqlite");
    doc.CreateVodevise();
    // A value is stored first, so that an empty text written over it can be told from a write that
    // did nothing.
    Write(-1, 0, "Martin");
    Write(-1, 0, "");
    EXPECT_TRUE(ui.messages.isEmpty());
    // quote() shows an empty text as '' and a missing value as NULL, so this proves which of the
    // two was stored.
    EXPECT_EQ(QueryText(ui.newPath, "SELECT quote(Nom) FROM \"Table\""), "''");

    ASSERT_TRUE(doc.CreateVodeviseAt(dir.file("cmd.sqlite"), 3));
    Write(-1, 0, "Martin");
    Write(-1, 0, "");
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_TRUE(ui.messages[0].contains(QStringLiteral("empty text")));
    EXPECT_EQ(QueryText(dir.file("cmd.sqlite"), "SELECT Nom FROM \"Table\""), "Martin");
    // The document must agree with the file after a refusal: the rejected text does not stay in
    // memory.
    EXPECT_EQ(doc.FieldText(0), "Martin");
}

// Field names holding what a formatting template would take for its
// markers: the table is made with each name and each text field keeps its
// length.
TEST_F(DocFixture, FieldNamesWithPercentSignsKeepTheirNamesAndLengths)
{
    // QString::arg would replace %1 or %2 inside a name that is already in the text when a later
    // argument is filled in; "taux%2" would then lose its ending to another value.
    ui.fields = {{"taux%2", kFieldText, 3}, {"a%1b", kFieldText, 4}, {"%1%2%%", kFieldLong, 0}};
    const QString path = dir.file("x.sqlite");
    ASSERT_TRUE(doc.CreateVodeviseAt(path, 3)) << ui.messages.join('|').toStdString();
    EXPECT_EQ(QueryText(path, "SELECT group_concat(name, ' ') FROM pragma_table_info('Table')"),
              "taux%2 a%1b %1%2%%");
    // Each text field gets one text at its limit and one a character longer: 3 letters pass and 4
    // fail for the first, 4 pass and 5 fail for the second.
    struct Case {
        int field;
        const char* text;
        bool stored;
    } cases[] = {{0, "abc", true}, {0, "abcd", false}, {1, "abcd", true}, {1, "abcde", false}, {2, "7", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ui.messages.clear();
        Write(-1, c.field, c.text);
        EXPECT_EQ(ui.messages.isEmpty(), c.stored) << ui.messages.join('|').toStdString();
        // The second condition keeps messages[0] from being read in an empty list when the check
        // above has already failed.
        if (!c.stored && !ui.messages.isEmpty())
            EXPECT_TRUE(ui.messages[0].contains("\"" + ui.fields[size_t(c.field)].name + "\""));
    }
    // Each refused text was sent after an accepted one, so finding "abc" and "abcd" here shows
    // that a refusal leaves the stored value alone.
    EXPECT_EQ(QueryText(path, "SELECT \"taux%2\" || '|' || \"a%1b\" || '|' || \"%1%2%%\" FROM \"Table\""),
              "abc|abcd|7");
}

TEST_F(DocFixture, RefusedValuesAreReportedAndNotStored)
{
    ui.fields = ThreeFields();
    const QString path = dir.file("x.sqlite");
    ASSERT_TRUE(doc.CreateVodeviseAt(path, 3));
    // The blanks around the number are dropped. typeof is checked as well because SQLite can hold
    // a text even in a column declared for integers.
    Write(-1, 2, " 42 ");
    EXPECT_EQ(QueryText(path, "SELECT typeof(Age) || ':' || Age FROM \"Table\""), "integer:42");
    EXPECT_EQ(doc.FieldText(2), "42");
    // "2147483648" is one more than a signed 32-bit integer can hold, "1.5" is not whole, and the
    // last text has 31 characters for a field of 30.
    struct Case {
        int field;
        const char* text;
    } refused[] = {{2, "douze"}, {2, "2147483648"}, {2, "1.5"}, {0, "0123456789012345678901234567890"}};
    for (const Case& c : refused) {
        ui.messages.clear();
        Write(-1, c.field, c.text);
        EXPECT_EQ(ui.messages.size(), 1) << c.text;
    }
    // The 42 stored before the loop has survived three refused numbers. Nom was never given a
    // valid value, so it is still null.
    EXPECT_EQ(QueryText(path, "SELECT Age FROM \"Table\""), "42");
    EXPECT_EQ(QueryText(path, "SELECT Nom FROM \"Table\""), "<null>");
    // The smallest signed 32-bit value is accepted, so the lower limit itself belongs to the
    // range.
    Write(-1, 2, "-2147483648");
    EXPECT_EQ(QueryText(path, "SELECT Age FROM \"Table\""), "-2147483648");
    Write(-1, 2, ""); // an emptied number is no value
    EXPECT_EQ(QueryText(path, "SELECT Age FROM \"Table\""), "<null>");
}

TEST_F(DocFixture, EmptyTableGetsOneRecordAndNoTableKeepsThePrevious)
{
    const QString empty = dir.file("empty.sqlite");
    // A table with no rows leaves no record to show, so opening it adds one, in the file as well
    // as in the document.
    RunSql(empty, "CREATE TABLE clients (Nom TEXT)");
    ASSERT_TRUE(doc.OnOpenDocument(empty));
    EXPECT_EQ(ui.messages, QStringList{"The selected table contains no record"});
    EXPECT_EQ(doc.m_nRecordCount, 1);
    EXPECT_EQ(doc.m_nRecordIndex, 0);
    EXPECT_EQ(QueryText(empty, "SELECT count(*) FROM clients"), "1");

    ui.messages.clear();
    const QString none = dir.file("none.sqlite");
    // Setting user_version makes SQLite write a real database with no table in it. Opening a new
    // file without any write would leave no valid header on disk.
    RunSql(none, "PRAGMA user_version = 1");
    EXPECT_FALSE(doc.OnOpenDocument(none));
    EXPECT_EQ(ui.messages.last(), "The selected vodevise contains no table.");
    // The failed opening must not disturb what was open: path and table are still those of the
    // first file.
    EXPECT_EQ(doc.m_strPath, empty);
    EXPECT_EQ(doc.m_strTable, "clients");

    ui.messages.clear();
    const QString damaged = dir.file("damaged.sqlite");
    QFile f(damaged);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a database at all, just text that goes on and on for a while............");
    // Closed before the document opens it, so that the text has left the buffer and is on disk.
    f.close();
    EXPECT_FALSE(doc.OnOpenDocument(damaged));
    ASSERT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(doc.m_strPath, empty);
}

TEST_F(DocFixture, DeletingRecordsMovesAsExpectedAndKeepsTheLastOne)
{
    const QString path = dir.file("five.sqlite");
    FiveRecords(path);
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.ApplyHint(nullptr, kHintLast);
    doc.ApplyHint(nullptr, kHintDeleteRecord); // the final record: back one
    EXPECT_EQ(doc.m_nRecordIndex, 3);
    EXPECT_EQ(doc.FieldText(0), "r4");
    // Records count from 0, so index 1 is r2.
    const CFieldHint second{1, 0, {}};
    doc.ApplyHint(nullptr, kHintSelectRecord, &second);
    doc.ApplyHint(nullptr, kHintDeleteRecord); // a middle one: same index, next record
    EXPECT_EQ(doc.m_nRecordIndex, 1);
    EXPECT_EQ(doc.FieldText(0), "r3");
    // The records are now r1, r3 and r4. This call removes r3 and makes r4 current; the next
    // removes r4, by then the final one, and steps back to r1.
    doc.ApplyHint(nullptr, kHintDeleteRecord);
    doc.ApplyHint(nullptr, kHintDeleteRecord);
    EXPECT_EQ(doc.m_nRecordCount, 1);
    EXPECT_TRUE(ui.messages.isEmpty());
    // With a single record left the deletion is refused: one message, and r1 stays in the file.
    doc.ApplyHint(nullptr, kHintDeleteRecord);
    EXPECT_EQ(ui.messages.size(), 1);
    EXPECT_EQ(doc.m_nRecordCount, 1);
    EXPECT_EQ(QueryText(path, "SELECT group_concat(Nom) FROM \"Table\""), "r1");
}

TEST_F(DocFixture, CopiedRecordTakesTheNonEmptyValues)
{
    const QString path = dir.file("five.sqlite");
    // Ville holds an empty text and not a null, so the copy shows the rule: 'Martin' and 40 are
    // carried over, while Ville is left NULL.
    RunSql(path, "CREATE TABLE \"Table\" (Nom TEXT, Ville TEXT, Age INTEGER);"
                 "INSERT INTO \"Table\" VALUES ('Martin', '', 40)");
    ASSERT_TRUE(doc.OnOpenDocument(path));
    doc.ApplyHint(nullptr, kHintCopyRecord);
    EXPECT_EQ(doc.m_nRecordCount, 2);
    EXPECT_EQ(doc.m_nRecordIndex, 1);
    EXPECT_EQ(QueryText(path, "SELECT quote(Nom) || quote(Ville) || quote(Age) FROM \"Table\" WHERE rowid = 2"),
              "'Martin'NULL40");
    // A plain new record takes nothing from the current one, even though that one has values.
    doc.ApplyHint(nullptr, kHintNewRecord);
    EXPECT_EQ(QueryText(path, "SELECT quote(Nom) FROM \"Table\" WHERE rowid = 3"), "NULL");
    EXPECT_EQ(doc.m_nRecordIndex, 2);
}

TEST_F(DocFixture, OtherTableOffersTheTablesAndAnyNameIsQuoted)
{
    const QString path = dir.file("names.sqlite");
    RunSql(path, "CREATE TABLE \"Zèbre\" (x TEXT); INSERT INTO \"Zèbre\" VALUES ('z');"
                 "CREATE TABLE \"Select\" (\"a\"\"b]\" TEXT, \"Table\" INTEGER);"
                 "INSERT INTO \"Select\" VALUES ('un', 1);");
    // With two tables the document asks which one to open, so the answer must be set before the
    // call.
    ui.tableChoice = "Select";
    ASSERT_TRUE(doc.OnOpenDocument(path));
    // The names are offered in the order the tables were created; sorting them is the dialog's
    // work.
    EXPECT_EQ(ui.offeredTables, (QStringList{QString::fromUtf8("Zèbre"), "Select"}));
    EXPECT_EQ(doc.m_nTableCount, 2);
    // Inside a quoted SQL name a double quote is written twice, so "a""b]" declares the name a"b].
    EXPECT_EQ(doc.FieldName(0), "a\"b]");
    EXPECT_EQ(doc.FieldText(0), "un");
    // Put into a statement as it stands, this text would end the literal at its quote. It must
    // come back from the file unchanged, with the table still there.
    Write(-1, 0, "l'autre; DROP TABLE \"Select\"");
    Write(-1, 1, "7");
    EXPECT_EQ(QueryText(path, "SELECT \"a\"\"b]\" || '/' || \"Table\" FROM \"Select\""),
              "l'autre; DROP TABLE \"Select\"/7");
    doc.ApplyHint(nullptr, kHintNewRecord);
    EXPECT_EQ(QueryText(path, "SELECT count(*) FROM \"Select\""), "2");

    ui.tableChoice = QString::fromUtf8("Zèbre");
    doc.OnOtherTable();
    EXPECT_EQ(doc.m_strTable, QString::fromUtf8("Zèbre"));
    EXPECT_EQ(doc.m_nRecordIndex, 0);
    EXPECT_EQ(doc.FieldText(0), "z");
    ui.tableChoice.clear(); // cancelled: nothing changes
    doc.OnOtherTable();
    EXPECT_EQ(doc.m_strTable, QString::fromUtf8("Zèbre"));
}

TEST_F(DocFixture, AccessFilesOpenReadOnlyAndImportEveryTable)
{
    struct Case {
        const char* file;
        const char* table;
    } cases[] = {{"inventaire.accdb", "Inventaire"}, {"dates.mdb", "DateTest"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ui.messages.clear();
        ASSERT_TRUE(doc.OnOpenDocument(AccessFixture(c.file))) << ui.messages.join('|').toStdString();
        EXPECT_TRUE(doc.IsReadOnly());
        EXPECT_EQ(doc.m_strTable, c.table);
        const int records = doc.m_nRecordCount;
        EXPECT_GT(records, 0);
        // Editing is refused without touching the file.
        doc.ApplyHint(nullptr, kHintNewRecord);
        doc.ApplyHint(nullptr, kHintDeleteRecord);
        EXPECT_EQ(doc.m_nRecordCount, records);
        // One message for each of the two refused hints, the new record and the deletion.
        EXPECT_EQ(ui.messages.size(), 2);
        ui.messages.clear();
        // Read while the Access file is open, to be compared with the imported copy below.
        const QString firstValue = doc.FieldText(0);

        ui.importPath = dir.file(QString(c.file) + ".sqlite");
        // The import also opens the new SQLite file in place of the Access one: the same table and
        // first value are shown, but the document can now be edited.
        doc.OnImport();
        EXPECT_TRUE(ui.messages.isEmpty()) << ui.messages.join('|').toStdString();
        EXPECT_FALSE(doc.IsReadOnly());
        EXPECT_EQ(doc.m_strPath, ui.importPath);
        EXPECT_EQ(doc.m_strTable, c.table);
        EXPECT_EQ(doc.m_nRecordCount, records);
        EXPECT_EQ(doc.FieldText(0), firstValue);
    }
    // The inner query puts the rows in order before group_concat joins them, as the joined text
    // follows the order in which rows arrive.
    EXPECT_EQ(QueryText(dir.file("inventaire.accdb.sqlite"),
                        "SELECT group_concat(Marque || '/' || Prix, '|') FROM (SELECT * FROM Inventaire ORDER BY rowid)"),
              "Rapidex/1995.5|Coupex/249.9|Thermolux/89");
}

} // namespace
