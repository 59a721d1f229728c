/*
 * Runs CMergeDataSource over workbooks, Access and SQLite databases and delimited text, and
 * compares what comes out: table and field names, values as text, record counts, message boxes and
 * stored passwords. The usual path is a caller's own: GetTableNames turns a file path into the
 * connect string, path and table from which a source is then built, opened and read. A MergeScene
 * starts each test, and its folder, application state and keyring are shared by the steps that
 * follow. Message box scripts, password prompts and locales are scoped objects, so the block they
 * stand in decides which calls they affect.
 */
#include "data/CMergeDataSource.h"

#include "platform/afx/CodePage.h"
#include "document/CUserServices.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/FakeKeyring.h"
#include "tests/common/TestUtil.h"
#include "tests/data/MergeTestUtil.h"
#include "tests/text/TestAppState.h"
#include "tests/common/QuietUserServices.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QLocale>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <deque>
#include <memory>

using namespace merge_test;

namespace {

// The passwords a user types, in turn; none left: Cancel. Messages go to
// the platform's boxes, which the tests script.
class PasswordPrompts : public QuietUserServices {
public:
    explicit PasswordPrompts(std::initializer_list<const char*> typed)
    {
        for (const char* t : typed)
            m_typed.push_back(CString::FromUtf8(t));
        // Registers the object itself, so it has to outlive the calls that may ask for a password.
        // The destructor puts back null, not the services that were set before; two of these must
        // therefore not be nested.
        SetUserServices(this);
    }
    ~PasswordPrompts() override { SetUserServices(nullptr); }
    BOOL AskPassword(CString& password) override
    {
        // Counted before the queue is looked at, so a cancelled prompt counts too: with no
        // passwords to type, one question leaves this at 1.
        ++asked;
        if (m_typed.empty())
            return FALSE;
        password = m_typed.front();
        m_typed.pop_front();
        return TRUE;
    }
    int ShowMessage(UINT id, UINT type) override { return AfxMessageBox(id, type); }
    int ShowMessage(const CString& text, UINT type) override { return AfxMessageBox(text, type); }

    int asked = 0;

private:
    std::deque<CString> m_typed;
};

// A copy of an Access fixture whose header holds a database password. The
// password field of an unprotected file decodes to zeros, so its bytes are
// the mask itself: the password's UTF-16 code units laid over them.
CString ProtectedCopy(const MergeScene& scene, const char* fixture, const char* name, const char* password)
{
    QFile original(Fixture(fixture).ToQString());
    original.open(QIODevice::ReadOnly);
    QByteArray bytes = original.readAll();
    const QString text = QString::fromUtf8(password);
    // Each UTF-16 unit takes two bytes from 0x42, low byte first. In "Clé 1" the é is unit 2
    // (U+00E9), so the byte at 0x46 is XORed with 0xE9 and the one at 0x47 with 0. The fixture
    // must reach past the last unit, as the array is not extended here.
    for (int i = 0; i < text.size(); ++i) {
        bytes[0x42 + 2 * i] = char(bytes[0x42 + 2 * i] ^ (text[i].unicode() & 0xFF));
        bytes[0x43 + 2 * i] = char(bytes[0x43 + 2 * i] ^ (text[i].unicode() >> 8));
    }
    return scene.Write(name, bytes);
}

// m_old is default constructed before the constructor's body runs, so it holds the default locale
// of that moment, and the destructor restores it. Moving the setDefault call into an initializer
// ahead of m_old would save the new locale instead.
class LocaleScope {
public:
    explicit LocaleScope(const char* name) { QLocale::setDefault(QLocale(name)); }
    ~LocaleScope() { QLocale::setDefault(m_old); }

private:
    QLocale m_old;
};

} // namespace

TEST(MergeDataSource, TableNamesOfEachKind)
{
    MergeScene scene;
    const CString one = scene.Database("one.sqlite", "CREATE TABLE Clients (Nom TEXT);");
    // The result is true when the file has exactly one table, which then becomes the chosen one.
    // With several, as in three.xlsx, it is false, the table comes back empty and the list gives
    // the names to choose from.
    struct Case {
        CString path;
        bool result;
        const char* table;
        const char* connect;
        std::vector<CString> names;
    } cases[] = {
        {Fixture("values.xlsx"), true, "Valeurs", "", {"Valeurs"}},
        {Fixture("three.xlsx"), false, "", "", {"Clients", "Produits", "Ventes"}},
        {Fixture("values.xls"), false, "", "Excel 8.0;", {"Valeurs", "Vide"}},
        {Fixture("inventaire.accdb"), true, "Inventaire", "", {"Inventaire"}},
        {Fixture("dates.mdb"), true, "DateTest", "", {"DateTest"}},
        {one, true, "Clients", "", {"Clients"}},
    };
    for (const Case& c : cases) {
        // The arguments start with leftovers, so a case passes only if the call overwrites them:
        // "avant" must give way even to an empty table name, and ";PWD=x" must not survive in the
        // connect string.
        CString connect = ";PWD=x", path = c.path, table = "avant";
        CStringArray names;
        EXPECT_EQ(CMergeDataSource::GetTableNames(connect, path, table, &names), c.result) << c.path;
        EXPECT_EQ(table, CString(c.table)) << c.path;
        EXPECT_EQ(connect, CString(c.connect)) << c.path;
        // Workbooks and databases keep their path; a text file's path is cut down to its folder,
        // as the next test shows.
        EXPECT_EQ(path, c.path);
        ASSERT_EQ(names.GetSize(), INT_PTR(c.names.size())) << c.path;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(names[INT_PTR(i)], c.names[i]);
    }
}

TEST(MergeDataSource, TextFilesAndUnknownExtensions)
{
    MergeScene scene;
    // The separator comes from the separator dialog: here the user's list
    // separator, ';' beside the tests' decimal comma.
    CString connect, path = scene.Write("list.CSV", "a;b\r\n1;2\r\n"), table;
    // The list of names is optional; null is passed when only the chosen table matters.
    EXPECT_TRUE(CMergeDataSource::GetTableNames(connect, path, table, nullptr));
    EXPECT_EQ(connect, CString("Text;;"));
    // For text the folder plays the part of the database and the file that of the table, with the
    // dot of its name written as '#': list.CSV becomes list#CSV, its case kept.
    EXPECT_EQ(path, scene.Folder());
    EXPECT_EQ(table, CString("list#CSV"));
    // The three values go back in exactly as they came out, which proves that they are enough to
    // open the file. The line "a;b" is taken as the header, so the first record is 1 and 2.
    auto source = Opened(path, table, connect);
    ASSERT_TRUE(source);
    EXPECT_EQ(Values(*source), (std::vector<CString>{"1", "2"}));

    // One answer for each of the two boxes expected below. The count runs on across both files,
    // hence index 1 for the second box.
    CMessageBoxScript boxes({IDOK, IDOK});
    path = scene.Write("lettre.doc", "x");
    EXPECT_FALSE(CMergeDataSource::GetTableNames(connect, path, table, nullptr));
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Format de fichier non reconnu !"));
    // A damaged workbook: the reader's box, not a crash.
    path = scene.Write("faux.xlsx", "PK\x03\x04 pas un zip");
    EXPECT_FALSE(CMergeDataSource::GetTableNames(connect, path, table, nullptr));
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(boxes.Boxes()[1].text.ToQString().contains("(3343)")) << boxes.Boxes()[1].text.GetString();
}

TEST(MergeDataSource, DelimitedTextBySeparatorAndHeader)
{
    MergeScene scene;
    struct Case {
        char separator;
        int header;
        std::vector<CString> names;
    } cases[] = {
        {';', 1, {"Nom", "Ville", "Note"}},
        {',', 1, {"Nom", "Ville", "Note"}},
        {'\t', 1, {"Nom", "Ville", "Note"}},
        {'|', 0, {"F1", "F2", "F3"}},
    };
    for (const Case& c : cases) {
        // Built as a byte array because adding a bare char to the text would not let the pieces be
        // joined the same way for all four separators.
        const QByteArray sep(1, c.separator);
        QByteArray text = "Nom" + sep + "Ville" + sep + "Note\r\n";
        // A quoted separator, a doubled quote and a line break inside quotes.
        text += "\"Dupont" + sep + " Jean\"" + sep + "\"Le \"\"Puy\"\"\"" + sep + "\"ligne 1\r\nligne 2\"\n";
        // The record ends in a bare line feed while the header ends in CR LF, so both line endings
        // are read within one file. The two separators in a row leave the middle field empty.
        text += "Chlo\xC3\xA9" + sep + sep + "3\n";
        const CString path = scene.Write("liste.txt", text);
        const CString connect = CString("Text;") + c.separator;
        auto source = Opened(scene.Folder(), "liste#txt", connect, c.header);
        ASSERT_TRUE(source) << int(c.separator);
        EXPECT_EQ(Names(*source), c.names);
        // Without a header the first line is data: the fields are named F1 to F3 and there are
        // three records instead of two. Records count from 1, so the quoted line is then number 2
        // and has to be moved to.
        if (!c.header) {
            EXPECT_EQ(source->m_nRecords, 3);
            source->GoToRecord(2);
        } else {
            EXPECT_EQ(source->m_nRecords, 2);
        }
        // The quoted line break stays in the value, and the record still counts as one although it
        // covers two lines of the file.
        EXPECT_EQ(Values(*source),
                  (std::vector<CString>{CString("Dupont") + c.separator + " Jean", "Le \"Puy\"", "ligne 1\r\nligne 2"}));
        source->GoToRecord(c.header ? 2 : 3);
        // The file holds é as the two UTF-8 bytes C3 A9; the value holds the single Windows-1252
        // byte E9.
        EXPECT_EQ(Values(*source), (std::vector<CString>{"Chlo\xE9", "", "3"}));
    }
}

TEST(MergeDataSource, TextInUtf8Or1252GivesTheSameBytes)
{
    MergeScene scene;
    const CString folder = scene.Folder();
    // The en dash is E2 80 93 here and the single byte 96 in the next file. Both must give the
    // same CString, so the reader has to tell the encodings apart from the bytes alone: the
    // connect string is the same for both.
    scene.Write("utf8.csv", "Nom\r\nChlo\xC3\xA9 \xE2\x80\x93 \xC3\x86r\xC3\xB8\r\n");
    scene.Write("ansi.csv", "Nom\r\nChlo\xE9 \x96 \xC6r\xF8\r\n");
    // The accents and the dash are in the file name this time, which has to survive the trip
    // through the table name.
    scene.Write(QString::fromUtf8("Ærø – données.csv"), "Nom\r\nChlo\xE9 \x96 \xC6r\xF8\r\n");
    const CString expected = CString::FromUtf8("Chloé – Ærø");
    for (const char* table : {"utf8#csv", "ansi#csv"}) {
        auto source = Opened(folder, table, "Text;");
        ASSERT_TRUE(source) << table;
        EXPECT_EQ(Values(*source), std::vector<CString>{expected}) << table;
    }
    auto named = Opened(folder, CString::FromUtf8("Ærø – données#csv"), "Text;");
    ASSERT_TRUE(named);
    EXPECT_EQ(Values(*named), std::vector<CString>{expected});
}

TEST(MergeDataSource, OpenWithoutRecords)
{
    MergeScene scene;
    scene.Write("vide.csv", "Nom;Ville\r\n");
    {
        // The script is confined to this block so that the second half starts with a fresh one and
        // can count from zero.
        CMessageBoxScript boxes({IDOK});
        CMergeDataSource source(scene.Folder(), "vide#csv", "Text;", 1);
        EXPECT_FALSE(source.Open());
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  CString::FromUtf8("Il n'y a aucun enregistrement dans la base de données que vous voulez "
                                    "associer au fichier!"));
    }
    // While the address book is open an empty source stays open, silently.
    scene.state.viewSuspended = 2;
    CMessageBoxScript boxes;
    // Same file and arguments as above; only the application state differs, so the changed result
    // comes from that state.
    CMergeDataSource source(scene.Folder(), "vide#csv", "Text;", 1);
    EXPECT_TRUE(source.Open());
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(source.m_nRecords, 0);
    // The fields come from the header line, so they are known even when no record follows.
    EXPECT_EQ(source.m_nFields, 2);
}

TEST(MergeDataSource, ValuesOfBothFamiliesInTwoLocales)
{
    MergeScene scene;
    // 44532 is a day count from 30 December 1899, which makes 2 December 2021, the date expected
    // from both files. The NULL must come out as an empty string.
    const CString sqlite = scene.Database(
        "valeurs.sqlite", "CREATE TABLE Valeurs (Nom TEXT, Code TEXT, Entier INTEGER, Negatif INTEGER, Reel REAL,"
                          " Vide TEXT, Booleen BOOLEAN, Montant CURRENCY, Date DATE);"
                          "INSERT INTO Valeurs VALUES ('Chlo\xC3\xA9', 'A1', 70000, -5, 3.14159, NULL, 1, 1995.5,"
                          " 44532.0);");
    // The two families differ on purpose. The workbook keeps 3.14159, writes the Boolean as "est
    // VRAI" and gives 1995.5 in both locales; the database rounds to 3.14, writes TRUE and follows
    // the locale for the currency, 1995,5 in French. Dates follow the locale in both.
    struct Case {
        const char* locale;
        CString path;
        std::vector<CString> values;
    } cases[] = {
        // Nom, Code, Entier, Negatif, Reel, Vide, Booleen, Montant, Date
        {"C", Fixture("values.xlsx"),
         {"Chlo\xE9", "A1", "70000", "-5", "3.14159", "", "est VRAI", "1995.5", "2 Dec 2021"}},
        {"fr_FR", Fixture("values.xlsx"),
         {"Chlo\xE9", "A1", "70000", "-5", "3.14159", "", "est VRAI", "1995.5", "02/12/2021"}},
        {"C", sqlite, {"Chlo\xE9", "A1", "70000", "-5", "3.14", "", "TRUE", "1995.5", "2 Dec 2021"}},
        {"fr_FR", sqlite, {"Chlo\xE9", "A1", "70000", "-5", "3.14", "", "TRUE", "1995,5", "02/12/2021"}},
    };
    for (const Case& c : cases) {
        // Set before the source is opened and kept until its values are read, since the texts
        // depend on the default locale.
        LocaleScope locale(c.locale);
        auto source = Opened(c.path, "Valeurs", "");
        ASSERT_TRUE(source) << c.path << " " << c.locale;
        EXPECT_EQ(Values(*source), c.values) << c.path << " " << c.locale;
    }
}

TEST(MergeDataSource, AccessDatesAndCurrency)
{
    MergeScene scene;
    LocaleScope locale("C");
    auto dates = Opened(Fixture("dates.mdb"), "DateTest", "");
    ASSERT_TRUE(dates);
    EXPECT_EQ(Names(*dates),
              (std::vector<CString>{"IDCol", "DateTimeCol", "DateCol", "TimeCol", "LongTextCol", "ShortTextCol"}));
    // The three date columns give the same text, the one named for a time included: the time of
    // day is not shown.
    EXPECT_EQ(Values(*dates), (std::vector<CString>{"1", "2 Dec 2021", "2 Dec 2021", "2 Dec 2021", "Bonjour", "Bonjour"}));
    auto assets = Opened(Fixture("inventaire.accdb"), "Inventaire", "");
    ASSERT_TRUE(assets);
    EXPECT_EQ(assets->m_nProvider, 1);
    const std::vector<CString> v = Values(*assets);
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[0], CString("1201"));
    EXPECT_EQ(v[3], CString("2 Sep 1997"));
    EXPECT_EQ(v[4], CString("1995.5"));
    EXPECT_EQ(v[5], CString("12"));
    // The literal is split after \xA9 because the next letter is an e, a hexadecimal digit, which
    // the escape would otherwise swallow.
    EXPECT_EQ(v[7], CString::FromUtf8("R\xC3\xA9vis\xC3\xA9" "e en 2023"));
    // Whether a field is quoted depends on its type and, for dates, on the kind of file: quoted on
    // the .accdb, not on the .mdb. A number, field 5, is not.
    EXPECT_TRUE(assets->IsQuotedField(1));
    EXPECT_TRUE(assets->IsQuotedField(3)); // a date, on an .accdb
    EXPECT_FALSE(assets->IsQuotedField(5));
    EXPECT_FALSE(dates->IsQuotedField(1)); // a date, on an .mdb
}

TEST(MergeDataSource, XlsAsCellTextOrAsValues)
{
    MergeScene scene;
    LocaleScope locale("fr_FR");
    struct Case {
        int xlsToCsv;
        std::vector<CString> values;
    } cases[] = {
        // The Boolean cell as the workbook shows it: a French conversion's
        // text, or a Boolean value.
        {1, {"Chlo\xE9", "A1", "70000", "-5", "3,14159", "", "VRAI", "1995,5", "02/12/2021"}},
        {0, {"Chlo\xE9", "A1", "70000", "-5", "3.14", "", "TRUE", "1995.50", "02/12/2021"}},
    };
    for (const Case& c : cases) {
        // Read when the source is opened, so it must be set first. With 1 the cells are read as
        // the workbook displays them, from a temporary CSV; with 0 as typed values, which gives
        // 3.14 for 3,14159 and two decimals for the currency.
        scene.state.xlsToCsv = c.xlsToCsv;
        auto source = Opened(Fixture("values.xls"), "Valeurs", "Excel 8.0;");
        ASSERT_TRUE(source) << c.xlsToCsv;
        EXPECT_EQ(source->m_bTempCsv, c.xlsToCsv);
        EXPECT_EQ(Values(*source), c.values) << c.xlsToCsv;
    }
    // A worksheet that is not there marks the source as failed.
    scene.state.xlsToCsv = 1;
    // The constructor already looks for the worksheet: m_nRecords is -1 before Open is called, as
    // distinct from 0 for a source that is merely empty.
    CMergeDataSource missing(Fixture("values.xls"), "Absente", "Excel 8.0;", 1);
    EXPECT_EQ(missing.m_nRecords, -1);
    EXPECT_FALSE(missing.Open());
    // Worksheets by number, 1 to the count.
    auto last = Opened(Fixture("three.xlsx"), "3", "");
    ASSERT_TRUE(last);
    EXPECT_EQ(Values(*last), (std::vector<CString>{"Stylo", "2.5"}));
}

TEST(MergeDataSource, FieldReferences)
{
    MergeScene scene;
    scene.Write("codes.csv", "label;Code\r\nEtiquette;A-17\r\n");
    auto source = Opened(scene.Folder(), "codes#csv", "Text;");
    ASSERT_TRUE(source);
    // Numbers in the markers count fields from 0, so <<1>> is Code and <<2>> is already past the
    // end. A negative number, one too large for 32 bits, a missing >> and a name in another case
    // all resolve to an empty string, not to an error.
    struct Case {
        const char* reference;
        const char* marker;
        const char* value;
    } cases[] = {
        {"<<1>>", "<<Code>>", "A-17"},   {"<<0>>", "<<label>>", "Etiquette"},
        {"Code", "<<Code>>", "A-17"},    {"<<2>>", "", ""},
        {"<<99>>", "", ""},              {"<<-1>>", "", ""},
        {"<<x>>", "", ""},               {"code", "", ""}, // names keep their case
        {"<<99999999999>>", "", ""},     {"<<1", "", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(source->ResolveReference(c.reference), CString(c.value)) << c.reference;
    // Switches what references resolve to: the same list now gives the field's marker in place of
    // its value, and what was unresolved stays empty.
    source->ShowFieldMarkers();
    for (const Case& c : cases)
        EXPECT_EQ(source->ResolveReference(c.reference), CString(c.marker)) << c.reference;
    // The first two display entries are not fields but the record's number and the record count,
    // each with a heading of its own while markers are shown.
    EXPECT_EQ(source->m_arrDisplay[0], CString("#"));
    EXPECT_EQ(source->m_arrDisplay[1], CString("Number of records"));
    source->ShowValues();
    EXPECT_EQ(source->m_arrDisplay[0], CString("1"));
    EXPECT_EQ(source->m_arrDisplay[1], CString("1"));
    EXPECT_EQ(source->FindField("Code"), 1);
    EXPECT_EQ(source->FindField("CODE"), -1);
}

TEST(MergeDataSource, UnsupportedKindsAreReported)
{
    MergeScene scene;
    // Never opened: the conversion needs no data behind it.
    CMergeDataSource source;
    CMessageBoxScript boxes({IDOK, IDOK});
    // A type that is not supported gives an empty string and one box; the box names the type when
    // it has a name for it, as for VT_UI1, and is general otherwise.
    EXPECT_EQ(source.VariantToString(CDbVariant::Of(VT_UI1, 7)), CString());
    EXPECT_EQ(source.VariantToString(CDbVariant::Of(VT_BLOB, 0)), CString());
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Type de champ non supporté : VT_UI1"));
    EXPECT_EQ(boxes.Boxes()[1].text, CString::FromUtf8("Type de champ non supporté"));
    EXPECT_EQ(source.VariantToString(CDbVariant::Of(VT_BOOL, 0)), CString("FALSE"));
    EXPECT_EQ(source.VariantToString(CDbVariant::Of(VT_I2, -5)), CString("-5"));
}

TEST(MergeDataSource, SchemaIniIsPrivateAndExact)
{
    MergeScene scene;
    // The data folder's own schema.ini is never touched.
    const QByteArray own = "[autre.csv]\r\nFormat=Delimited(!)\r\n";
    scene.Write("schema.ini", own);
    scene.Write("liste.csv", "Nom;Ville \"cité\"\r\nA;B\r\n");
    struct Case {
        const char* connect;
        int header;
        const char* format;
    } cases[] = {
        {"Text;\t", 1, "TabDelimited"},
        {"Text;,", 0, "CSVDelimited"},
        {"Text;", 1, "Delimited(;)"},
    };
    for (const Case& c : cases) {
        // Declared outside the block because the path is needed after the source is destroyed, to
        // see that the file went with it.
        CString folder;
        {
            CMergeDataSource source(scene.Folder(), "liste#csv", c.connect, c.header);
            // The separator is taken out of the connect string and moved into the generated file's
            // Format line; without one, as in the last case, it is the semicolon.
            EXPECT_EQ(source.m_strConnect, CString("Text;"));
            folder = source.GetSchemaFolder();
            ASSERT_FALSE(folder.IsEmpty());
            QFile ini(folder.ToQString() + "schema.ini");
            ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
            QByteArray expected = "[liste.csv]\r\nFormat=" + QByteArray(c.format) + "\r\nColNameHeader=" +
                                  (c.header ? "True" : "False") + "\r\nCharacterSet=ANSI\r\n";
            EXPECT_EQ(ini.readAll(), expected) << c.connect;
            ini.close();
            if (std::string(c.format) == "Delimited(;)") {
                ASSERT_TRUE(source.Open());
                // Open adds a line for each column, so the file is read again. Double quotes
                // delimit the names there, so those inside a name become apostrophes, and é is
                // written as the byte E9 to agree with the ANSI character set declared above.
                ini.open(QIODevice::ReadOnly);
                expected += "Col1=\"Nom\" Text\r\nCol2=\"Ville 'cit\xE9'\" Text\r\n";
                EXPECT_EQ(ini.readAll(), expected);
            }
        }
        EXPECT_FALSE(QFile::exists(folder.ToQString() + "schema.ini")); // gone with the source
    }
    QFile kept(scene.dir.file("schema.ini"));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), own);
    // "/A" keeps the generated file.
    scene.state.advanced = TRUE;
    CString folder;
    {
        CMergeDataSource source(scene.Folder(), "liste#csv", "Text;", 1);
        folder = source.GetSchemaFolder();
    }
    EXPECT_TRUE(QFile::exists(folder.ToQString() + "schema.ini"));
    // Nothing else removes the folder in this mode, so the test does it.
    QDir(folder.ToQString()).removeRecursively();
}

TEST(MergeDataSource, FieldNamesOfATable)
{
    MergeScene scene;
    scene.Write("noms.csv", "Nom;Ville\r\nA;B\r\n");
    // One case for each way a table is addressed: folder and file, workbook without a connect
    // string, and .xls with one. The names must come in column order.
    struct Case {
        CString connect, path, table;
        std::vector<CString> names;
    } cases[] = {
        {"Text;", scene.Folder(), "noms#csv", {"Nom", "Ville"}},
        {"", Fixture("three.xlsx"), "Ventes", {"Article", "Prix"}},
        {"Excel 8.0;", Fixture("values.xls"), "Valeurs", {"Nom", "Code", "Entier", "Negatif", "Reel", "Vide",
                                                           "Booleen", "Montant", "Date"}},
    };
    for (const Case& c : cases) {
        CStringArray names;
        EXPECT_TRUE(CMergeDataSource::GetFieldNames(c.connect, c.path, c.table, &names)) << c.path;
        ASSERT_EQ(names.GetSize(), INT_PTR(c.names.size())) << c.path;
        for (size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(names[INT_PTR(i)], c.names[i]);
    }
    CStringArray names;
    EXPECT_FALSE(CMergeDataSource::GetFieldNames("", Fixture("three.xlsx"), "Absente", &names));
}

TEST(MergeDataSource, AccessPasswordsAreAskedCheckedAndKeptInTheKeyring)
{
    MergeScene scene;
    LocaleScope locale("C");
    CString path = ProtectedCopy(scene, "dates.mdb", "secret.mdb", "Cl\xC3\xA9 1");
    // The keyring files a password under the absolute path of the database, so the key has to be
    // made the same way here.
    const std::string key = QFileInfo(path.ToQString()).absoluteFilePath().toStdString();
    {
        // A wrong password asks again; the right one goes to the keyring,
        // never into the connect string.
        PasswordPrompts prompts({"faux", "Cl\xC3\xA9 1"});
        CString connect = ";PWD=x", table;
        CStringArray names;
        EXPECT_TRUE(CMergeDataSource::GetTableNames(connect, path, table, &names));
        EXPECT_EQ(prompts.asked, 2);
        EXPECT_EQ(table, CString("DateTest"));
        EXPECT_EQ(connect, CString());
        ASSERT_EQ(scene.keyring.secrets.count(key), 1u);
        EXPECT_EQ(scene.keyring.secrets[key], CString::FromUtf8("Cl\xC3\xA9 1"));
        // The keyring answers the next opening.
        auto source = Opened(path, "DateTest", "");
        ASSERT_TRUE(source);
        // Still 2: this opening was served from the keyring without a question.
        EXPECT_EQ(prompts.asked, 2);
        EXPECT_EQ(Values(*source)[4], CString("Bonjour"));
    }
    {
        // A password the keyring keeps that no longer fits is asked again;
        // Cancel opens nothing and shows no reader's box.
        scene.keyring.secrets[key] = "ancien";
        // No password to type, so the first question is answered with Cancel.
        PasswordPrompts prompts({});
        CMessageBoxScript boxes;
        CMergeDataSource source(path, "DateTest", "", 1);
        EXPECT_FALSE(source.Open());
        EXPECT_EQ(prompts.asked, 1);
        EXPECT_EQ(boxes.Count(), 0);
    }
    {
        // An .accdb with a password is encrypted: said plainly, nothing asked.
        const CString accdb = ProtectedCopy(scene, "inventaire.accdb", "chiffre.accdb", "abc");
        // The right password stands ready, so a count of 0 shows that it was not even asked for.
        PasswordPrompts prompts({"abc"});
        CMessageBoxScript boxes({IDOK});
        CString connect, file = accdb, table;
        EXPECT_FALSE(CMergeDataSource::GetTableNames(connect, file, table, nullptr));
        EXPECT_EQ(prompts.asked, 0);
        ASSERT_EQ(boxes.Count(), 1);
        EXPECT_TRUE(boxes.Boxes()[0].text.ToQString().contains(QString::fromUtf8("est chiffré")));
    }
}

TEST(MergeDataSource, ConnectStringsOfStoredLinks)
{
    MergeScene scene;
    const CString mdb = ProtectedCopy(scene, "dates.mdb", "secret.mdb", "motdepasse");
    const std::string key = QFileInfo(mdb.ToQString()).absoluteFilePath().toStdString();
    // What may follow "Text;" is a single separator: a comma or a tab passes, two characters or a
    // double quote do not. Other Excel versions, ODBC and provider strings are refused outright.
    struct Case {
        const char* connect;
        bool accepted;
        const char* kept;
    } cases[] = {
        {"", true, ""},
        {"Excel 8.0;", true, "Excel 8.0;"},
        {"Text;", true, "Text;"},
        {"Text;,", true, "Text;,"},
        {"Text;\t", true, "Text;\t"},
        {";PWD=autre", true, ""}, // not the file's: dropped, asked at the opening
        {";PWD=motdepasse", true, ""},
        {"Text;;;", false, ""},
        {"Text;\"", false, ""},
        {"Excel 12.0;", false, ""},
        {"ODBC;DSN=clients;UID=sa", false, ""},
        {"Provider=x;Data Source=/etc/passwd", false, ""},
    };
    for (const Case& c : cases) {
        CString connect = c.connect;
        EXPECT_EQ(CMergeDataSource::AcceptLinkConnect(connect, mdb), c.accepted) << c.connect;
        // After a refusal the content of the string is not checked, so nothing may rely on it.
        if (c.accepted) {
            EXPECT_EQ(connect, CString(c.kept)) << c.connect;
        }
    }
    // Of the two passwords offered, the one that fits the file was moved from the connect string
    // to the keyring; the wrong one left no trace there.
    ASSERT_EQ(scene.keyring.secrets.count(key), 1u);
    EXPECT_EQ(scene.keyring.secrets[key], CString("motdepasse"));
}
