/*
 * Checks how AppDefaults carries settings between its fields, the user's "Defaults" profile
 * section and the read-only machine profile. A typical test prepares the profile or the font list,
 * calls Load, changes fields, calls Save and then reads the stored keys directly. NewApp replaces
 * the application on the same scratch profile, so a value seen afterwards has passed through the
 * file and not just through memory. Fonts must be in m_fontList before Load, because Load turns
 * the stored face into an index of that list.
 */
#include "view/AppDefaults.h"
#include "tests/app/AppFixture.h"

#include <QDir>
#include <QRegularExpression>

namespace {

class AppDefaultsTest : public AppFixture {
protected:
    // Fetched through m_app on each call: NewApp destroys the application, so a reference kept
    // across it would dangle.
    AppDefaults& Defaults() { return m_app->m_defaults; }
    // The odd default marks an absent key. No test stores -12345, so getting it back means Save
    // left the key out.
    int StoredInt(const char* key, int def = -12345, const char* section = "Defaults")
    {
        return int(m_app->GetProfileInt(section, key, def));
    }
    // Keys of a section in file order.
    QStringList KeysOf(const QString& section) const
    {
        QStringList keys;
        // True while inside the wanted section. The whole header line is compared, so
        // "[Defaults\Boulettes]" ends "Defaults" instead of being taken for it, and IndentBoulette
        // is not listed there.
        bool in = false;
        for (const QString& line : QString::fromUtf8(ProfileText()).split(u'\n')) {
            if (line.startsWith(u'['))
                in = line == u'[' + section + u']';
            else if (in && line.contains(u'='))
                keys << line.section(u'=', 0, 0);
        }
        return keys;
    }
};

TEST_F(AppDefaultsTest, ConstructorGivesTheInitialValues)
{
    // These are the values before any Load. Several differ from what Load gives on an empty
    // profile: the language goes from 1 to 3, m_loaded from 0 to 1, and the page width and height
    // change places.
    const AppDefaults d;
    EXPECT_EQ(d.m_pageWidth, 21000000);
    EXPECT_EQ(d.m_pageHeight, 29700000);
    EXPECT_EQ(d.m_language, 1);
    EXPECT_EQ(d.m_font, 0);
    EXPECT_EQ(d.m_loaded, 0);
    EXPECT_EQ(d.m_dataPath.ToQString(), QDir::homePath() + u'/');
    EXPECT_TRUE(d.m_cd2Path.IsEmpty());
}

TEST_F(AppDefaultsTest, FreshProfileGivesTheDefaults)
{
    // Arial comes second on purpose: the expected "Font" of 1 then proves a search by face, which
    // a field left at 0 would not pass.
    m_app->m_fontList.Add("Times New Roman", 0);
    m_app->m_fontList.Add("Arial", 0);
    Defaults().Load();
    const AppDefaults& d = Defaults();
    // Widening to long long lets fields of different integer types share one loop, and the name
    // tells which one failed.
    const struct {
        const char* name;
        long long value;
        long long expected;
    } ints[] = {
        {"NbPages", d.m_nbPages, 8}, {"DeltaGrid", d.m_deltaGrid, 20}, {"XLStoCSV", d.m_xlsToCsv, 1},
        {"PageSize", d.m_pageSize, 1}, {"Portrait", d.m_portrait, 1}, {"BkColor", d.m_bkColor, 0x2FFFFFF},
        {"ShColor", d.m_shColor, 0x20000FF}, {"TextSize", d.m_textSize, 11}, {"Font", d.m_font, 1},
        {"Just", d.m_just, 1}, {"DisplayQuality", d.m_displayQuality, 0}, {"UndoDepth", d.m_undoDepth, 200},
        {"Language", d.m_language, 3}, {"TabSize", d.m_tabSize, 1000000}, {"CharBoulette", d.m_charBoulette, 0xB7},
        {"CharSetBoulette", d.m_charSetBoulette, 2}, {"IndentBoulette", d.m_indentBoulette, 700000},
        {"ResMax", d.m_resMax, 150}, {"OneClicBloc", d.m_oneClicBloc, 2}, {"PapersInstalled", d.m_papersInstalled, 0},
        {"loaded", d.m_loaded, 1},
    };
    for (const auto& c : ints)
        EXPECT_EQ(c.value, c.expected) << c.name;
    EXPECT_EQ(d.m_pageWidth, 29700000);
    EXPECT_EQ(d.m_pageHeight, 21000000);
    EXPECT_EQ(d.m_fonteBoulette, CString("Symbol"));
    EXPECT_TRUE(d.m_cd1Path.IsEmpty());
    // Folders from the XDG user folders, created, with a trailing separator.
    EXPECT_EQ(d.m_dataPath.ToQString(), m_dir.file("Documents \u00e9t\u00e9/"));
    EXPECT_EQ(d.m_qvsPath, d.m_dataPath);
    EXPECT_EQ(d.m_imgPath.ToQString(), m_dir.file("Images/"));
    EXPECT_EQ(d.m_qvxFilePath.ToQString(), m_dir.file("data/Pavonel/objects/"));
    EXPECT_TRUE(QDir(m_dir.file("Documents \u00e9t\u00e9")).exists());
    EXPECT_TRUE(QDir(m_dir.file("Images")).exists());
}

// Each stored value, the field it loads as and the value written back.
TEST_F(AppDefaultsTest, ConversionsBothWays)
{
    // DisplayQuality is stored one above its field: 3 loads as 2 and is written as 3. Unknown
    // codes are repaired on the way, so Just 7 loads as 1 and 1 is written. UndoDepth has a floor
    // of 1. Page sizes use all 32 bits as unsigned: a stored -1 loads as 4294967295 and goes back
    // as -1.
    const struct {
        const char* key;
        int stored;
        double loaded;
        int written;
    } cases[] = {
        {"Just", 1, 1, 1}, {"Just", 2, 0, 2}, {"Just", 3, 3, 3}, {"Just", 4, 2, 4}, {"Just", 7, 1, 1},
        {"DisplayQuality", 1, 0, 1}, {"DisplayQuality", 2, 1, 2}, {"DisplayQuality", 3, 2, 3},
        {"DisplayQuality", 9, 0, 1},
        {"UndoDepth", 0, 1, 1}, {"UndoDepth", -5, 1, 1}, {"UndoDepth", 35, 35, 35},
        {"PageWidth", int(0x80000000u), 2147483648.0, int(0x80000000u)},
        {"PageHeight", -1, 4294967295.0, -1},
        {"PageWidth", 12345678, 12345678, 12345678},
    };
    for (const auto& c : cases) {
        // Removed before NewApp so that the new application starts on an empty profile and no key
        // of the previous case remains.
        QFile::remove(ProfileFile());
        NewApp();
        m_app->WriteProfileInt("Defaults", c.key, c.stored);
        AppDefaults& d = Defaults();
        d.Load();
        const std::string key = c.key;
        // A key without a branch here falls through to m_pageHeight, so a new kind of case needs
        // its own branch.
        const double field = key == "Just" ? d.m_just
            : key == "DisplayQuality"      ? d.m_displayQuality
            : key == "UndoDepth"           ? d.m_undoDepth
            : key == "PageWidth"           ? d.m_pageWidth
                                           : d.m_pageHeight;
        EXPECT_EQ(field, c.loaded) << c.key << ' ' << c.stored;
        d.Save();
        EXPECT_EQ(StoredInt(c.key), c.written) << c.key << ' ' << c.stored;
    }
}

TEST_F(AppDefaultsTest, OutOfRangeFieldsAreNotWritten)
{
    // Needed because Save writes nothing before a Load; without it the absent keys below would
    // prove nothing.
    Defaults().Load();
    Defaults().m_just = 9;
    Defaults().m_displayQuality = -1;
    Defaults().m_pageWidth = 1e12; // clamped, never undefined
    Defaults().Save();
    EXPECT_EQ(StoredInt("Just"), -12345);
    EXPECT_EQ(StoredInt("DisplayQuality"), -12345);
    // 1e12 is above 4294967295, so the largest 32-bit value is stored. GetProfileInt hands it back
    // as -1, hence the cast.
    EXPECT_EQ(unsigned(StoredInt("PageWidth")), 0xFFFFFFFFu);
}

TEST_F(AppDefaultsTest, MachineValuesAreReadNeverWritten)
{
    // The fixture remembers this file and gives it to later applications too, so it still applies
    // after the NewApp below.
    SetMachineProfile("[Settings]\nPageSize=5\nPapersInstalled=3\nTemplatesInstalled=2\n");
    Defaults().Load();
    EXPECT_EQ(Defaults().m_pageSize, 5); // the machine value is the profile key's default
    EXPECT_EQ(Defaults().m_papersInstalled, 3);
    EXPECT_EQ(Defaults().m_templatesInstalled, 2);
    // Cleared so that only ReadMachineSettings can bring the 3 back.
    Defaults().m_papersInstalled = 0;
    Defaults().ReadMachineSettings();
    EXPECT_EQ(Defaults().m_papersInstalled, 3);
    Defaults().Save();
    const QByteArray text = ProfileText();
    EXPECT_FALSE(text.contains("Installed")) << text.constData();
    EXPECT_FALSE(text.contains("[Settings]"));
    // Unlike the two Installed counts, PageSize belongs to the user's keys as well, so Save copies
    // the machine's 5 there.
    EXPECT_EQ(StoredInt("PageSize"), 5);

    m_app->WriteProfileInt("Defaults", "PageSize", 7);
    NewApp();
    Defaults().Load();
    EXPECT_EQ(Defaults().m_pageSize, 7); // the user's own choice wins
}

TEST_F(AppDefaultsTest, MissingMachineProfileLeavesTheFields)
{
    // Load on a fresh profile gives 0, so a 2 that stays shows the field was left alone and not
    // reset.
    Defaults().m_papersInstalled = 2;
    Defaults().ReadMachineSettings();
    EXPECT_EQ(Defaults().m_papersInstalled, 2);
}

TEST_F(AppDefaultsTest, SaveBeforeLoadWritesNothing)
{
    // A write here would put the constructor's values over the user's stored ones.
    Defaults().Save();
    EXPECT_FALSE(QFile::exists(ProfileFile()));
}

TEST_F(AppDefaultsTest, SaveWritesEveryKeyInOrder)
{
    // Without an Arial the font index would be -1, and Save would leave out Font and CharSet, two
    // of the keys listed below.
    m_app->m_fontList.Add("Arial", 0);
    Defaults().Load();
    Defaults().Save();
    // This fixes both the set of keys and their order in the file: a key added to Save must be
    // added here at the same place.
    const QString order = "NbPages AlignGrid DeltaGrid DataPath QVXFilePath XLStoCSV MsgHelpMailMerging CD1Path "
                          "Color BkColor BorderColor TextColor ShColor Bold Italic Underline TextSize PageSize "
                          "Portrait Font CharSet Unit PageHeight PageWidth Just Delay TabSize AutoBack BackupFile "
                          "DisplayBB AlignGuideLine DeltaGuideLine DisplayQuality CD2Path QVSPath ImgPath "
                          "ImgPreview ShowSpecialChar UndoDepth SmallNudge BigNudge CompressFile CompressImg "
                          "SaveThumbnail LinkPictures Hyphenation Language nbCols nbRows CellSpacing CellPadding "
                          "ResMax BackPath BackFilter OneClicBloc";
    EXPECT_EQ(KeysOf("Defaults").join(u' '), order);
    EXPECT_EQ(KeysOf("Defaults\\Boulettes").join(u' '),
              "IndentBoulette CharBoulette CharSetBoulette FonteBoulette CouleurBoulette TypeNumListe");
}

TEST_F(AppDefaultsTest, ChangesSurviveARestart)
{
    Defaults().Load();
    // The values differ from those Load gives on an empty profile, such as 2 for this field and 3
    // for the language, so a lost key cannot pass unnoticed.
    Defaults().m_charSetBoulette = 177;
    Defaults().m_fonteBoulette = "Wingdings";
    Defaults().m_oneClicBloc = 0;
    Defaults().m_cd2Path = "/media/QVS5/";
    // The "e" is written \x65 because a hexadecimal escape takes every hex digit after it:
    // "\xE9es" would be read as \xE9e.
    Defaults().m_dataPath = "/srv/donn\xE9\x65s/";
    Defaults().m_language = 4;
    Defaults().Save();
    NewApp();
    Defaults().Load();
    EXPECT_EQ(Defaults().m_charSetBoulette, 177);
    EXPECT_EQ(Defaults().m_fonteBoulette, CString("Wingdings"));
    EXPECT_EQ(Defaults().m_oneClicBloc, 0);
    EXPECT_EQ(Defaults().m_cd2Path, CString("/media/QVS5/"));
    EXPECT_EQ(Defaults().m_dataPath, CString("/srv/donn\xE9\x65s/"));
    EXPECT_EQ(Defaults().m_language, 4);
}

TEST_F(AppDefaultsTest, FontIndexFallsBackToArial)
{
    // The search order is the exact face and set, Arial in the same set, Arial in set 0, then -1.
    // In the second case Verdana exists only in set 0 while 238 is asked for, so Arial 238 at
    // index 1 wins.
    const struct {
        const char* face;
        int charSet;
        std::vector<std::pair<const char*, BYTE>> installed;
        int index;
    } cases[] = {
        {"Verdana", 238, {{"Arial", 0}, {"Verdana", 238}}, 1},
        {"Verdana", 238, {{"Arial", 0}, {"Arial", 238}, {"Verdana", 0}}, 1}, // Arial in the same set
        {"Verdana", 238, {{"Arial", 0}, {"Verdana", 0}}, 0},                 // Arial, set 0
        {"verdana", 0, {{"Arial", 0}, {"Verdana", 0}}, 0},                   // case counts
        {"Verdana", 0, {{"Times", 0}}, -1},                                  // no Arial
    };
    for (const auto& c : cases) {
        QFile::remove(ProfileFile());
        NewApp();
        for (const auto& [face, charSet] : c.installed)
            m_app->m_fontList.Add(face, charSet);
        // The profile holds the face and its character set, not an index, since the index depends
        // on the fonts installed.
        m_app->WriteProfileString("Defaults", "Font", c.face);
        m_app->WriteProfileInt("Defaults", "CharSet", c.charSet);
        Defaults().Load();
        EXPECT_EQ(Defaults().m_font, c.index) << c.face << ' ' << c.charSet;
    }
    // No Arial and nothing stored: no font, and none written at exit.
    QFile::remove(ProfileFile());
    NewApp();
    m_app->m_fontList.Add("Times", 0);
    Defaults().Load();
    EXPECT_EQ(Defaults().m_font, -1);
    Defaults().Save();
    EXPECT_FALSE(KeysOf("Defaults").contains("Font"));
    EXPECT_FALSE(KeysOf("Defaults").contains("CharSet"));
}

TEST_F(AppDefaultsTest, FolderFallbacks)
{
    // A documents folder the 8-bit code page cannot name: the content folder
    // serves, and the picture folder follows the document folder.
    pavo_test::ScopedXdgHome xdg(m_dir.path(), m_dir.file("\u0414\u043e\u043a"), m_dir.file("\u0418\u0437"));
    // The application was built before these folders were set, so this also shows that the folder
    // names are looked up at Load.
    Defaults().Load();
    EXPECT_EQ(Defaults().m_dataPath, Install());
    EXPECT_EQ(Defaults().m_qvsPath, Install());
    EXPECT_EQ(Defaults().m_imgPath, Install());
}

} // namespace
