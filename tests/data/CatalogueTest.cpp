// The paper catalogue over the shipped catalogue.db (a read-only copy in a
// read-only folder) and over small catalogues built from its schema.
#include "data/CInterfaceBD.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/common/CatalogueFixture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>
#include <vector>

namespace {

using pavo_test::BuildCatalogue;
using pavo_test::BuiltCatalogueFolder;

// A read-only copy of the built catalogue in a read-only folder.
class ShippedCatalogue : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The trailing slash matters: the tests and OpenCatalogue's callers join the file name
        // straight onto this folder text.
        m_folder = m_dir.file("ro") + "/";
        ASSERT_TRUE(QDir().mkpath(m_folder));
        ASSERT_TRUE(QFile::copy(BuiltCatalogueFolder() + "catalogue.db", m_folder + "catalogue.db"));
        QFile::setPermissions(m_folder + "catalogue.db", QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        // The folder is locked last because the copy needs write access to it. From here on
        // nothing can be created beside the database, not even a journal, so OpenCatalogue has to
        // manage with reading alone.
        QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::ExeOwner);
        ASSERT_EQ(m_db.OpenCatalogue(Folder(), CInterfaceBD::kFrench), CInterfaceBD::kFound);
    }
    // Gives the owner write access back before the fixture's members are destroyed. Entries of a
    // folder without write permission cannot be deleted, so the scratch directory could not be
    // emptied.
    void TearDown() override { QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); }
    CString Folder() const { return CString::FromQString(m_folder); }

    // Members are destroyed in reverse order, so m_db goes before the directory that holds its
    // file. Keep m_dir declared first.
    pavo_test::ScratchDir m_dir;
    QString m_folder;
    CInterfaceBD m_db;
};

TEST_F(ShippedCatalogue, ProductLookupsOfALabelSheet)
{
    CProductChoice c;
    ASSERT_EQ(m_db.GetProductChoice(39, c), CInterfaceBD::kFound);
    // The print size is in whole millimetres, the other measures in 1/100000 mm: a stepY of
    // 3810000 is the 38.1 mm of the type name below. It equals elementHeight, so the rows touch,
    // while the columns are 6604000 - 6399389 = 204611, about 2 mm, apart.
    EXPECT_EQ((std::vector<int>{c.printWidth, c.printHeight, c.originX, c.originY, c.stepX, c.stepY, c.elementWidth,
                                c.elementHeight, c.shape}),
              (std::vector<int>{210, 297, 747889, 1548694, 6604000, 3810000, 6399389, 3810000, 0}));
    EXPECT_EQ(c.motif, "Uni");
    EXPECT_EQ(c.printType, CString::FromUtf8("Étiquettes 64 x 38,1 mm, 21 par feuille"));
    EXPECT_EQ(c.picture, "_AVERY-7160");
    EXPECT_EQ(c.pictureFolder, "AVERY");
    EXPECT_EQ(c.productName, "Avery-7160");

    int qvs = 0, grid = 0;
    ASSERT_EQ(m_db.GetProductGridIds(39, qvs, grid), CInterfaceBD::kFound);
    EXPECT_EQ(qvs, 138);
    EXPECT_EQ(grid, 138);

    std::vector<std::string> refs;
    CString ref;
    int quantity = -1;
    int r = m_db.GetFirstReference(39, ref, quantity);
    // The product passed here is 0, yet the references of 39 go on: the iteration started by
    // GetFirstReference remembers its product. It finishes with kEnd, which is distinct from
    // kNotFound, the answer when there was nothing to start with.
    for (; r == CInterfaceBD::kFound; r = m_db.GetNextReference(0, ref, quantity))
        refs.push_back(std::string(ref));
    EXPECT_EQ(r, CInterfaceBD::kEnd);
    EXPECT_EQ(refs, (std::vector<std::string>{"Avery-7160", "Avery-L7160", "Avery-J8160"}));
    EXPECT_EQ(quantity, -1); // unknown pack size

    // No back picture: 2, the outputs untouched.
    int pictureId = -9, landscape = -9;
    CString name = "x", folder = "y";
    EXPECT_EQ(m_db.GetProductPicture(39, 1, pictureId, name, folder, landscape), CInterfaceBD::kNotFound);
    EXPECT_EQ(pictureId, -9);
    EXPECT_EQ(name, "x");
    EXPECT_EQ(m_db.GetProductPicture(39, 0, pictureId, name, folder, landscape), CInterfaceBD::kFound);
    EXPECT_EQ(name, "_AVERY-7160");

    int v[12];
    ASSERT_EQ(m_db.GetProductGrid(39, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11]),
              CInterfaceBD::kFound);
    // Here the page is in 1/100000 mm too, 21000000 being 210 mm. The 3 columns and 7 rows give
    // the 21 labels of the type name, and they fit: 747889 + 3 * 6604000 = 20559889 across.
    EXPECT_EQ((std::vector<int>(v, v + 12)), (std::vector<int>{21000000, 29700000, 747889, 1548694, 6604000, 3810000,
                                                                6399389, 3810000, 3, 7, 0, 0}));
    CString description, motif;
    int product = 0;
    ASSERT_EQ(m_db.GetPrintClass("Avery-7160", description, motif, product), CInterfaceBD::kFound);
    EXPECT_EQ(product, 39);
    // The quote and what follows must be compared as plain text. Joined into the SQL, the OR would
    // match every row and the answer would be kFound.
    EXPECT_EQ(m_db.GetPrintClass("Avery-7160' OR 1=1 --", description, motif, product), CInterfaceBD::kNotFound);
}

// The tabs of the labels and the products of one, against the stored
// condition text run as written.
TEST_F(ShippedCatalogue, TabsOfAKindAndTheProductsOfATab)
{
    std::vector<int> ids;
    CString label;
    int id = 0;
    int r = m_db.SelectDistinct("qvs4_SousTypes", "IdType=?", {3}, TRUE, "Id", {{"Label", label}, {"Id", id}});
    // The next rows are read by position, without column names, so the targets must keep the order
    // given to SelectDistinct: label, then id.
    for (; r == CInterfaceBD::kFound; r = m_db.SelectDistinctNext({label, id}))
        ids.push_back(id);
    EXPECT_EQ(r, CInterfaceBD::kEnd);
    EXPECT_EQ(ids, (std::vector<int>{31, 32, 33, 34, 35, 36, 37}));

    CString condition;
    int blank = 0;
    // The condition text read here is used again below, where it becomes the WHERE clause of the
    // test's own query.
    ASSERT_EQ(m_db.Select("qvs4_Conditions", "IdSousType=?", {33}, FALSE, {{"Condition", condition}, {"Blanc", blank}}),
              CInterfaceBD::kFound);
    EXPECT_EQ(blank, 1);
    // No row: 2, the outputs untouched.
    CString untouched = "u";
    EXPECT_EQ(m_db.Select("qvs4_Conditions", "IdSousType=?", {99}, FALSE, {{"Condition", untouched}}),
              CInterfaceBD::kNotFound);
    EXPECT_EQ(untouched, "u");

    // Rows are distinct over six columns, the reference among them, so a product with several
    // references can come back several times. The set reduces them to product ids, and the 69
    // below counts products, not rows.
    std::set<int> listed;
    int product = 0, landscape = 0;
    CString ref, type, picture, folder;
    r = m_db.SelectDistinct(kTabProductTables, "IdSousType = ?", {33}, TRUE, "",
                            {{"IdProduit", product}, {"refnum", ref}, {"NomTypePrint", type},
                             {"NomPicture", picture}, {"DirectoryPicture", folder}, {"LandscapePicture", landscape}});
    for (; r == CInterfaceBD::kFound; r = m_db.SelectDistinctNext({product, ref, type, picture, folder, landscape}))
        listed.insert(product);
    EXPECT_EQ(r, CInterfaceBD::kEnd);
    EXPECT_EQ(listed.size(), 69u);

    // What the stored condition selects, run by the test itself.
    std::set<int> expected;
    // A separate connection, so that the expected ids do not pass through the class under test. It
    // is opened read-only, as the file and its folder are.
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open_v2((m_folder + "catalogue.db").toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    const std::string sql = "SELECT DISTINCT IdProduit FROM qry5_ProduitByClassTypePrint WHERE " +
                            std::string(condition) + " AND IdLng = 2";
    // The lambda captures nothing, since SQLite takes a plain function pointer; the set travels
    // through the void pointer instead. Returning 0 asks for the next row. A query that failed
    // would leave the set short, which the comparison below would show.
    sqlite3_exec(
        raw, sql.c_str(),
        [](void* set, int, char** values, char**) {
            static_cast<std::set<int>*>(set)->insert(std::atoi(values[0]));
            return 0;
        },
        &expected, nullptr);
    sqlite3_close(raw);
    EXPECT_EQ(listed, expected);

    // Nothing matches: 2 without a message, no iteration left.
    CMessageBoxScript script;
    EXPECT_EQ(m_db.SelectDistinct("qvs4_SousTypes", "IdType=?", {42}, TRUE, "Id", {{"Id", id}}),
              CInterfaceBD::kNotFound);
    // After a selection that found nothing, the next call repeats kNotFound; kEnd is kept for an
    // iteration that had rows.
    EXPECT_EQ(m_db.SelectDistinctNext({id}), CInterfaceBD::kNotFound);
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(ShippedCatalogue, ProductByReferencePattern)
{
    // Only '*' and '?' are wildcards. The whole reference must match, so "L7160" fails where
    // "Avery-L7160" succeeds, and case is ignored. The SQL wildcards '%' and '_' and the quote
    // stand for themselves: "Avery-L716_" would otherwise find 39. 0 means no product, also for an
    // empty pattern.
    const struct {
        const char* pattern;
        int product;
    } cases[] = {
        {"*-3475", 487}, {"avery-l7160", 39}, {"Avery-L7160", 39}, {"L7160", 0}, {"l'A4", 0},
        {"%", 0},        {"Avery-L716_", 0}, {"Avery%", 0},        {"*", 507},   {"", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(m_db.FindProductByUses(c.pattern), c.product) << c.pattern;
    // Checked only for being positive, because other references may fit the pattern besides
    // Avery-L7160.
    EXPECT_GT(m_db.FindProductByUses("Avery-L716?"), 0); // '?' is one character
    CString ref;
    int quantity = 0;
    ASSERT_EQ(m_db.GetFirstReference(487, ref, quantity), CInterfaceBD::kFound);
    EXPECT_EQ(ref, "Zweckform-3475");
}

TEST_F(ShippedCatalogue, TwoProcessesReadAtOnce)
{
    // Another process holds the file open while this one reads it.
    QProcess other;
    other.start("sqlite3", {m_folder + "catalogue.db"});
    ASSERT_TRUE(other.waitForStarted());
    // The SELECT inside an open transaction takes a shared lock that lasts until the transaction
    // ends, so the file stays in use during the lookups below. The newline makes the shell run the
    // line.
    other.write("BEGIN; SELECT count(*) FROM qvs_Produit;\n");
    // Waiting for the count proves that the lock is held before the second object opens the file.
    other.waitForReadyRead(5000);
    EXPECT_EQ(other.readAll().trimmed(), "507");
    CInterfaceBD second;
    EXPECT_EQ(second.OpenCatalogue(Folder(), CInterfaceBD::kEnglish), CInterfaceBD::kFound);
    CProductChoice c;
    EXPECT_EQ(second.GetProductChoice(39, c), CInterfaceBD::kFound);
    // The same product gives "Plain" here and "Uni" in the French fixture: the language belongs to
    // each object, not to the file.
    EXPECT_EQ(c.motif, "Plain");
    EXPECT_EQ(m_db.GetProductChoice(39, c), CInterfaceBD::kFound);
    // End of input makes the shell quit. Without it the wait below would run its full five
    // seconds.
    other.closeWriteChannel();
    other.waitForFinished(5000);
}

TEST(Catalogue, ClosedOrMissingAnswersNotFoundEverywhere)
{
    pavo_test::ScratchDir dir;
    CInterfaceBD db; // a never-opened object: its destructor does nothing
    CMessageBoxScript script;
    EXPECT_EQ(db.OpenCatalogue(CString::FromQString(dir.path() + "/"), CInterfaceBD::kFrench), CInterfaceBD::kNotFound);
    EXPECT_EQ(script.Count(), 1);
    EXPECT_FALSE(db.IsOpen());
    CProductChoice c;
    CString s;
    int i = 0;
    EXPECT_EQ(db.GetProductChoice(39, c), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetProductInfo(39, s, i, i, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetProductPicture(39, 0, i, s, s, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetProductGridIds(39, i, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetProductGrid(39, i, i, i, i, i, i, i, i, i, i, i, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetPrintClass("Avery-7160", s, s, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetFirstReference(39, s, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetNextReference(39, s, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetFirstGuideLine(1, i, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.GetNextGuideLine(1, i, i), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.Select("qvs4_Conditions", "", {}, FALSE, {{"Blanc", i}}), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.SelectDistinct("qvs4_Conditions", "", {}, FALSE, "", {{"Blanc", i}}), CInterfaceBD::kNotFound);
    EXPECT_EQ(db.SelectDistinctNext({i}), CInterfaceBD::kNotFound);
    // This one returns a product id rather than a status, so its "nothing" is 0, the same number
    // as kFound.
    EXPECT_EQ(db.FindProductByUses("*"), 0);
    // Closing succeeds even when nothing is open, and may be repeated.
    EXPECT_EQ(db.CloseCatalogue(), CInterfaceBD::kFound);
    EXPECT_EQ(db.CloseCatalogue(), CInterfaceBD::kFound);
    // Not a database: refused the same way.
    QFile junk(dir.file("catalogue.db"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // SQLite opens a file without looking at its content and checks the header only at the first
    // read, so refusing this one takes an actual read during OpenCatalogue.
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_EQ(db.OpenCatalogue(CString::FromQString(dir.path() + "/"), CInterfaceBD::kFrench), CInterfaceBD::kNotFound);
    // One message for each failed opening. The lookups on the closed object in between added none.
    EXPECT_EQ(script.Count(), 2);
}

TEST(Catalogue, GuideLinesOfAPictureThenTheEnd)
{
    pavo_test::ScratchDir dir;
    ASSERT_TRUE(BuildCatalogue(dir.path(), pavo_test::kSmallCatalogue));
    CInterfaceBD db;
    ASSERT_EQ(db.OpenCatalogue(CString::FromQString(dir.path() + "/"), CInterfaceBD::kFrench), CInterfaceBD::kFound);
    int horizontal = 0, position = 0;
    // This call must come before the pairs are set up, since it fills the two variables that the
    // first pair copies.
    std::vector<int> results{db.GetFirstGuideLine(70, horizontal, position)};
    std::vector<std::pair<int, int>> lines{{horizontal, position}};
    for (int k = 0; k < 3; ++k) {
        // As with the references, the 0 is not used to choose the picture: the lines of 70
        // continue. Two more are found and the third call gives kEnd, which is the 1 in the
        // expected results.
        results.push_back(db.GetNextGuideLine(0, horizontal, position));
        if (results.back() == CInterfaceBD::kFound)
            lines.emplace_back(horizontal, position);
    }
    EXPECT_EQ(results, (std::vector<int>{0, 0, 0, 1}));
    EXPECT_EQ(lines, (std::vector<std::pair<int, int>>{{1, 20}, {0, 35}, {1, 250}}));
    EXPECT_EQ(db.GetFirstGuideLine(71, horizontal, position), CInterfaceBD::kNotFound);
}

TEST(Catalogue, FieldValueConversions)
{
    // Doubles are cut toward zero, so -2.7 gives -2, and one too large for an int gives 0. Text is
    // not parsed: "12 mm" gives 0. A true VT_BOOL is stored as -1 but reads as 1, and unsigned
    // kinds keep their value, 65535 not turning into -1. A null asText skips the text check.
    const struct {
        CDbVariant value;
        int asInt;
        const char* asText;
    } cases[] = {
        {CDbVariant(70000), 70000, "70000"},
        {CDbVariant::Of(VT_I2, -5), -5, "-5"},
        {CDbVariant(2.5), 2, "2.500000"},
        {CDbVariant(-2.7), -2, "-2.700000"},
        {CDbVariant::Of(VT_BOOL, -1), 1, "TRUE"},
        {CDbVariant::Of(VT_BOOL, 0), 0, "FALSE"},
        {CDbVariant::Null(), 0, ""},
        {CDbVariant("12 mm"), 0, "12 mm"},
        {CDbVariant::Of(VT_UI2, 65535), 65535, nullptr},
        {CDbVariant::Of(VT_UI1, 255), 255, nullptr},
        {CDbVariant(1e12), 0, "1000000000000.000000"},
    };
    for (const auto& c : cases) {
        // Converting clears its argument, so each conversion gets a fresh copy and the table entry
        // stays usable for the second one and for the failure output.
        CDbVariant v = c.value;
        EXPECT_EQ(CInterfaceBD::VariantToInt(v), c.asInt) << c.value.vt;
        EXPECT_EQ(v.vt, VT_EMPTY); // cleared
        if (!c.asText)
            continue;
        v = c.value;
        EXPECT_EQ(CInterfaceBD::VariantToString(v), c.asText) << c.value.vt;
    }
    // Unsupported kinds: empty text and a message naming the kind.
    CMessageBoxScript script;
    CDbVariant byte = CDbVariant::Of(VT_UI1, 7), blob = CDbVariant::Of(VT_BLOB, 0);
    EXPECT_EQ(CInterfaceBD::VariantToString(byte), "");
    EXPECT_EQ(CInterfaceBD::VariantToString(blob), "");
    ASSERT_EQ(script.Count(), 2);
    // VT_UI1 is named in the message; VT_BLOB gets the general text alone.
    EXPECT_EQ(script.Boxes()[0].text, CString::FromUtf8("Type de champ non supporté : VT_UI1"));
    EXPECT_EQ(script.Boxes()[1].text, CString::FromUtf8("Type de champ non supporté"));
}

} // namespace
