// The label-grid file: the shipped one and the user's, which the writers
// replace; the grids that start-up reads from either.
#include "app/CTavixApp.h"
#include "data/CGridList.h"
#include "data/CInterfaceBD.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppFixture.h"
#include "tests/common/CatalogueFixture.h"

#include <QFileInfo>
#include <functional>
#include <sqlite3.h>

namespace {

// Runs on the scratch folder and application of AppFixture. m_shipped stays empty until
// InstallShippedFile has succeeded, and TearDown goes by that.
class GridFile : public AppFixture {
protected:
    // The shipped grid file, read-only in a read-only folder.
    void InstallShippedFile()
    {
        const QString folder = m_dir.file("ship");
        QDir().mkpath(folder);
        // A failed ASSERT here leaves this helper only, not the test that called it; m_shipped is
        // then still empty.
        ASSERT_TRUE(QFile::copy(pavo_test::BuiltCatalogueFolder() + "QVSGRID.INI", folder + "/QVSGRID.INI"));
        // Permissions go down only after the copy, which needs a writable folder. The folder keeps
        // its execute bit, without which the file in it could not be opened.
        QFile::setPermissions(folder + "/QVSGRID.INI", QFile::ReadOwner);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
        m_shipped = folder + "/QVSGRID.INI";
        // Set with its closing slash, like BuiltCatalogueFolder(), to which file names are
        // appended directly.
        m_app->m_content.m_catalogueFolder = CString::FromQString(folder + "/");
    }
    void TearDown() override
    {
        // Files in a folder without the write bit cannot be deleted by an ordinary user, so the
        // folder gets it back before the scratch folder goes.
        if (!m_shipped.isEmpty())
            QFile::setPermissions(m_dir.file("ship"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The sheet is the same for each grid made here, and the id and m_flag stay as CGridItem sets
    // them. The parameters run step, size, origin, whereas a line of the file runs id, name,
    // origin, step, columns, rows, label size, sheet size, flag, shape, fold.
    static CGridItem Grid(const char* name, int stepX, int stepY, int sizeX, int sizeY, int originX, int originY,
                          int shape, int fold, int columns, int rows)
    {
        CGridItem g;
        g.m_name = name;
        g.m_stepX = stepX;
        g.m_stepY = stepY;
        g.m_labelWidth = sizeX;
        g.m_labelHeight = sizeY;
        g.m_sheetWidth = 21000000;
        g.m_sheetHeight = 29700000;
        g.m_originX = originX;
        g.m_originY = originY;
        g.m_optionA = shape;
        g.m_optionB = fold;
        g.m_columns = columns;
        g.m_rows = rows;
        return g;
    }
    // Puts CR LF after each line, the last one included, so that a comparison with the file's
    // bytes checks the line ends too.
    static QByteArray Lines(std::initializer_list<const char*> lines)
    {
        QByteArray bytes;
        for (const char* line : lines)
            bytes += QByteArray(line) + "\r\n";
        return bytes;
    }
    QString UserFile() const { return CTavixApp::UserGridFile().ToQString(); }

    QString m_shipped;
};

TEST_F(GridFile, ShippedFileHoldsTheBuiltInAndTheCatalogueGrids)
{
    InstallShippedFile();
    m_app->ReadLabelGrids();
    const CGridItemArray& grids = m_app->m_gridItems;
    // 7 built-in grids and 411 of the catalogue.
    EXPECT_EQ(grids.GetSize(), 418);
    // The seven built-in grids are those of a missing file.
    CGridList none;
    CGridItemArray builtIn;
    none.FillGridItems(builtIn);
    ASSERT_EQ(builtIn.GetSize(), 7);
    // Grids are matched by id, so the order of the two arrays plays no part.
    for (INT_PTR i = 0; i < builtIn.GetSize(); ++i) {
        const CGridItem* p = grids.FindById(builtIn[i]->m_id);
        // Fatal, since p is dereferenced just below.
        ASSERT_NE(p, nullptr) << i;
        EXPECT_EQ(p->m_name, builtIn[i]->m_name);
        EXPECT_EQ(grids.GetStep(p->m_id), builtIn.GetStep(p->m_id));
        EXPECT_EQ(grids.GetItemSize(p->m_id), builtIn.GetItemSize(p->m_id));
        EXPECT_EQ(grids.GetPageSize(p->m_id), builtIn.GetPageSize(p->m_id));
        EXPECT_EQ(grids.GetOrigin(p->m_id), builtIn.GetOrigin(p->m_id));
    }
    // The other 411 are the catalogue's grids, value for value.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((pavo_test::BuiltCatalogueFolder() + "catalogue.db").toUtf8().constData(), &db,
                              SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    // sqlite3_exec takes a plain function pointer, so its lambda can capture nothing: the grids to
    // search and the two counters reach it through the void* argument.
    struct Check {
        const CGridItemArray* grids;
        int rows = 0, mismatches = 0;
    } check{&grids};
    sqlite3_exec(
        db,
        "SELECT IdGridQVS, Nom, OrXGrid, OrYGrid, StpXGrid, StpYGrid, NbrStepXGrid, NbrStepYGrid, SizeXGrid, "
        "SizeYGrid, PageSizeX, PageSizeY, bEllipse, Pli FROM qvs_Grille",
        [](void* data, int, char** v, char**) {
            auto* c = static_cast<Check*>(data);
            ++c->rows;
            const CGridItem* p = c->grids->FindById(std::atoi(v[0]));
            // The order is that of the SELECT's columns after the name, with m_flag added at the
            // end; a change to one needs the same change to the other. A grid that is not found
            // gives an empty list.
            const std::vector<int> have =
                p ? std::vector<int>{p->m_originX, p->m_originY, p->m_stepX, p->m_stepY, p->m_columns, p->m_rows,
                                     p->m_labelWidth, p->m_labelHeight, p->m_sheetWidth, p->m_sheetHeight,
                                     p->m_optionA, p->m_optionB, p->m_flag}
                  : std::vector<int>{};
            std::vector<int> want;
            // v[0] is the id and v[1] the name; columns 2 to 13 are the twelve numbers.
            for (int i = 2; i < 14; ++i)
                want.push_back(std::atoi(v[i]));
            // The query has no column for m_flag: each catalogue grid is expected to have it at 1.
            want.push_back(1);
            // Differences are counted rather than reported row by row, so a general mismatch gives
            // one failure and not hundreds.
            if (!p || have != want || p->m_name != v[1])
                ++c->mismatches;
            // Any other value would make SQLite stop the query at this row.
            return 0;
        },
        &check, nullptr);
    sqlite3_close(db);
    // Without this count, a query that failed or gave no row would pass with zero mismatches.
    EXPECT_EQ(check.rows, 411);
    EXPECT_EQ(check.mismatches, 0);
}

TEST_F(GridFile, SavingWritesTheUsersFileAndLeavesTheShippedOne)
{
    InstallShippedFile();
    // The bytes before the save, to be compared after it: read-only permissions do not stop a test
    // run as root from writing.
    const QByteArray shipped = ReadFile(m_shipped);
    m_app->ReadLabelGrids();
    CGridItem g = Grid("Badges", 7000000, 3700000, 7000000, 3700000, 0, 0, 0, 0, 3, 8);
    ASSERT_TRUE(m_app->SaveUserGrid(g));
    // SaveUserGrid puts the id it chose into the caller's item; the first grid added to the
    // shipped ones gets 1000.
    EXPECT_EQ(g.m_id, 1000);
    EXPECT_EQ(ReadFile(m_shipped), shipped);
    ASSERT_TRUE(QFileInfo(UserFile()).isFile());
    // The next start reads the user's file.
    NewApp();
    // Set again on the new application, so that both files are there and the choice between them
    // is really made.
    m_app->m_content.m_catalogueFolder = CString::FromQString(m_dir.file("ship/"));
    m_app->ReadLabelGrids();
    // The 418 shipped grids and the saved one.
    EXPECT_EQ(m_app->m_gridItems.GetSize(), 419);
    EXPECT_EQ(m_app->m_gridItems.FindIdByName("Badges"), 1000);
}

// Each step acts on the grids read from the user's file, then the file
// holds exactly these lines.
TEST_F(GridFile, WritersKeepTheUsersGrids)
{
    // Starts from the unnamed custom grid, id -1, and one named grid. A save under a name also
    // copies the grid's values to the -1 line.
    WriteFile(UserFile(), Lines({"-1,,0,0,1000000,1000000,1,1,1000000,1000000,21000000,29700000,1,0,0",
                                 "1000,Mes cartes,500,500,9000000,5000000,3,4,8500000,5000000,21000000,29700000,1,0,0"}));
    m_app->ReadLabelGrids();
    CTavixApp& app = *m_app;
    const char* const custom2 = "-1,,0,0,7000000,3700000,3,8,7000000,3700000,21000000,29700000,1,0,0";
    const char* const badges = "1001,Badges,0,0,7000000,3700000,3,8,7000000,3700000,21000000,29700000,1,0,0";
    const char* const mes = "1000,Mes cartes,1000,2000,9500000,5500000,3,4,9000000,5000000,21000000,29700000,1,-1,1";
    // One script serves all the steps, so the count of 1 at the refused name also shows that no
    // earlier step raised a box.
    CMessageBoxScript script;
    // The steps build on each other: each lambda works on the grids its predecessors left, in
    // memory and in the file, so they cannot be reordered or run alone.
    const struct {
        const char* what;
        std::function<void()> act;
        QByteArray file;
    } steps[] = {
        {"same name: its id and counts stay",
         [&] {
             // Asks for 2 by 2. The custom line takes these counts, while "Mes cartes" takes the
             // new sizes, origin and options but keeps its 3 by 4.
             CGridItem g = Grid("Mes cartes", 9500000, 5500000, 9000000, 5000000, 1000, 2000, -1, 1, 2, 2);
             EXPECT_TRUE(app.SaveUserGrid(g));
             EXPECT_EQ(g.m_id, 1000);
         },
         Lines({"-1,,1000,2000,9500000,5500000,2,2,9000000,5000000,21000000,29700000,1,-1,1", mes})},
        {"new name: a new id, sorted by name",
         [&] {
             CGridItem g = Grid("Badges", 7000000, 3700000, 7000000, 3700000, 0, 0, 0, 0, 3, 8);
             EXPECT_TRUE(app.SaveUserGrid(g));
             // 1000 is taken, so the next id is given.
             EXPECT_EQ(g.m_id, 1001);
         },
         Lines({custom2, badges, mes})},
        {"empty name: the custom grid only, the file untouched",
         [&] {
             CGridItem g = Grid("", 5000000, 5000000, 5000000, 5000000, 0, 0, 0, 0, 4, 5);
             EXPECT_TRUE(app.SaveUserGrid(g));
             // The new custom values are in memory only for now. They reach the file with the next
             // write, the deletion's, whose -1 line shows 5000000 and 4,5 instead of 7000000 and
             // 3,8.
             EXPECT_EQ(app.m_gridItems.GetStep(-1), CPoint(5000000, 5000000));
         },
         Lines({custom2, badges, mes})},
        {"deletion: the stored counts are written",
         [&] { app.DeleteUserGrid(1001); },
         Lines({"-1,,0,0,5000000,5000000,4,5,5000000,5000000,21000000,29700000,1,0,0", mes})},
        {"a name holding a comma is refused",
         [&] {
             // A comma separates the fields of a line, so one inside a name would shift all the
             // fields after it.
             CGridItem g = Grid("A4, moitié", 5000000, 5000000, 5000000, 5000000, 0, 0, 0, 0, 4, 5);
             EXPECT_FALSE(app.SaveUserGrid(g));
             EXPECT_EQ(script.Count(), 1);
             // Still the custom grid and "Mes cartes": the refused one was not added in memory
             // either.
             EXPECT_EQ(app.m_gridItems.GetSize(), 2);
         },
         Lines({"-1,,0,0,5000000,5000000,4,5,5000000,5000000,21000000,29700000,1,0,0", mes})},
        {"leading spaces are written as given",
         [&] {
             CGridItem g = Grid("  Espaces", 5000000, 5000000, 5000000, 5000000, 0, 0, 0, 0, 4, 5);
             EXPECT_TRUE(app.SaveUserGrid(g));
             // The id freed by the deletion is given out again.
             EXPECT_EQ(g.m_id, 1001);
         },
         Lines({"-1,,0,0,5000000,5000000,4,5,5000000,5000000,21000000,29700000,1,0,0",
                "1001,  Espaces,0,0,5000000,5000000,4,5,5000000,5000000,21000000,29700000,1,0,0", mes})},
    };
    for (const auto& step : steps) {
        step.act();
        // Not fatal, so a failing step still lets the later ones run; what names the step.
        EXPECT_EQ(ReadFile(UserFile()), step.file) << step.what;
    }
    // Read back: the leading spaces are gone.
    app.ReadLabelGrids();
    EXPECT_EQ(app.m_gridItems.FindIdByName("Espaces"), 1001);
}

TEST_F(GridFile, ALongNameIsCutToFitItsLine)
{
    m_app->ReadLabelGrids(); // no file: the built-in grids
    CGridItem g = Grid("", 5000000, 5000000, 5000000, 5000000, 0, 0, 0, 0, 4, 5);
    g.m_name = CString('x', 400);
    ASSERT_TRUE(m_app->SaveUserGrid(g));
    // The cut is made in the caller's item too, which therefore holds the name as stored.
    EXPECT_EQ(g.m_name, CString('x', kGridNameMax));
    const QList<QByteArray> lines = ReadFile(UserFile()).split('\n');
    ASSERT_EQ(lines.size(), 9); // seven built-in, the new one, nothing after the last CR LF
    // The file is split at LF only, so each line keeps its CR.
    EXPECT_TRUE(lines.contains("1000," + QByteArray(kGridNameMax, 'x') +
                               ",0,0,5000000,5000000,4,5,5000000,5000000,21000000,29700000,1,0,0\r"));
    // The widest numbers still fit.
    CGridItem wide = g;
    // INT_MIN prints as -2147483648, eleven characters, the longest an int can be. The name is
    // already at its greatest length.
    wide.m_id = wide.m_originX = wide.m_originY = wide.m_stepX = wide.m_stepY = wide.m_columns = wide.m_rows =
        wide.m_labelWidth = wide.m_labelHeight = wide.m_sheetWidth = wide.m_sheetHeight = wide.m_optionA =
            wide.m_optionB = INT_MIN;
    // kGridLineMax leaves out the CR LF, hence the 2.
    EXPECT_EQ(FormatGridLine(wide).GetLength(), kGridLineMax + 2);
    // Saved again under the same (cut) name: the same grid.
    CGridItem again = g;
    ASSERT_TRUE(m_app->SaveUserGrid(again));
    EXPECT_EQ(again.m_id, 1000);
    // Seven built-in grids and one saved: the second save added nothing.
    EXPECT_EQ(m_app->m_gridItems.GetSize(), 8);
}

TEST(GridFileLines, FieldsBeyondFifteenAreIgnored)
{
    pavo_test::ScratchDir dir;
    const QString path = dir.file("QVSGRID.INI");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Sixteen fields: the fifteenth is 5 and the extra one 99, so a reader that took the last
    // field would show 99.
    f.write("2000,Seize,0,0,100000,100000,1,1,100000,100000,1000000,1000000,1,0,5,99\r\n");
    // Closing flushes the line to disk before CGridList opens the file by its path.
    f.close();
    CGridList list;
    list.ReadGridFile(CString::FromQString(path));
    ASSERT_EQ(list.m_grids.size(), 1u);
    EXPECT_EQ(list.m_grids[0].optionB, 5);
}

} // namespace

namespace {

// Lends the application a catalogue that the fixture opens and owns.
class PaperDefinition : public AppFixture {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // catalogue.
        ASSERT_EQ(m_catalogue.OpenCatalogue(CString::FromQString(pavo_test::BuiltCatalogueFolder()),
                                            CInterfaceBD::kFrench),
                  CInterfaceBD::kFound);
        m_app->m_pCatalogue = &m_catalogue;
    }
    // m_catalogue belongs to this class and is destroyed before the AppFixture part and its
    // application, which must not be left with a pointer to it.
    void TearDown() override { m_app->m_pCatalogue = nullptr; }
    CInterfaceBD m_catalogue;
};

TEST_F(PaperDefinition, FrontAndBackOfACatalogueProduct)
{
    CPaperInfo front, back;
    // A landscape sheet: its width and height exchanged.
    ASSERT_TRUE(m_app->LoadPaperDefinition(2, front, back));
    EXPECT_EQ(front.m_strReference, "A4 paysage");
    EXPECT_EQ(front.m_nTwoSided, 0);
    EXPECT_EQ(front.m_nWidth, 297);
    EXPECT_EQ(front.m_nHeight, 210);
    EXPECT_EQ(front.m_strPicture, "_A4_PAYSAGE.PNG");
    EXPECT_EQ(front.m_nGridId, 101);
    EXPECT_TRUE(back.m_strReference.IsEmpty()); // one-sided: no back

    // A two-sided card: the back has its own picture.
    ASSERT_TRUE(m_app->LoadPaperDefinition(166, front, back));
    EXPECT_EQ(front.m_nTwoSided, 1);
    // back still held nothing after the first load, so these values come from this one.
    EXPECT_EQ(back.m_strReference, "Geha-P10");
    EXPECT_EQ(back.m_nTwoSided, 1);
    EXPECT_EQ(back.m_nWidth, 210);
    EXPECT_EQ(back.m_nGridId, 261);
    EXPECT_EQ(back.m_strPicture, "_GEHA-P10.PNG");
    EXPECT_EQ(back.m_strPrefix, "GEHA");

    CPaperInfo untouched;
    // One object stands for both sides, so the check below covers front and back: a load that
    // fails writes to neither.
    EXPECT_FALSE(m_app->LoadPaperDefinition(-1, untouched, untouched));
    EXPECT_FALSE(m_app->LoadPaperDefinition(99999, untouched, untouched));
    EXPECT_TRUE(untouched.m_strReference.IsEmpty());
}

} // namespace
