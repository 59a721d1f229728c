/*
 * Checks how the program finds its content files: in the installation folder, below a remembered
 * disc root, or on a mounted volume whose label fits. The tests build these places as folders
 * below a scratch root, give the application a made-up list of volumes, and ask for a file by
 * kind, subfolder and name. The mode decides whether a failed search stays silent, returns a
 * relative path or asks the user for the disc, and a message box script supplies the answers and
 * counts the boxes. The last tests check that names, prefixes and links cannot reach outside the
 * content folder.
 */
#include "document/AppFolders.h"
#include "view/ContentLocator.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/FileSystem.h"
#include "tests/app/AppFixture.h"

#include <QDirIterator>
#include <QImage>

namespace {

// Program texts are in code page 1252, one byte for each accented letter, so \xE9 is é and \x92
// the curved apostrophe. This longer request is expected for a paper picture, the shorter one
// below for a template.
const char* const kAskPicture = "Ins\xE9rez le CD 'Pavonel Brisko Direvizare 5'\ndans le lecteur de CD-ROM.\n"
                                "Cliquez sur Annuler si vous ne voulez pas\nins\xE9rer le CD-ROM (mais vous ne "
                                "verrez pas l\x92image).";
const char* const kAsk = "Ins\xE9rez le CD 'Pavonel Brisko Direvizare 5'\ndans le lecteur de CD-ROM.";

class ContentLocatorTest : public AppFixture {
protected:
    // A content file below the installation folder, the cached root or a volume.
    void Put(const QString& folder, const QString& relative) { WriteFile(folder + relative, relative.toUtf8()); }
    QString InstallDir() const { return Install().ToQString(); }
    // Only a name: the folder need not exist on disk for the volume to count as mounted, and it
    // ends in a slash so that relative paths can be appended.
    QString VolumeDir() const { return m_dir.file("vol/"); }
    // The default label is the one the locator expects in m_discLabel[1], so the volume is
    // accepted unless a test passes another.
    MountedVolume Volume(const char* label = "QVS5") const
    {
        return {CString::FromQString(VolumeDir()), label, DRIVE_CDROM, false};
    }
    // Every file and folder below the scratch root.
    QStringList Tree() const
    {
        // Hidden entries are included, and the list is sorted because the iterator promises no
        // order. Two snapshots are then equal exactly when the same paths exist; file contents are
        // not compared.
        QStringList all;
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        all.sort();
        return all;
    }
    // Returns 1 when found and 0 otherwise. Several tests set path to "x" beforehand, to see that
    // a failed search empties it instead of leaving the old value.
    int Resolve(CString& path, const char* sub, const char* name, int kind, int mode)
    {
        return ResolveResourcePath(path, sub, name, kind, mode);
    }
};

TEST_F(ContentLocatorTest, InitFromTheProgramPath)
{
    const ContentLocator& c = m_app->m_content;
    EXPECT_EQ(c.m_installFolder.ToQString(), m_dir.file("inst/share/pavonel/"));
    EXPECT_EQ(c.m_programFolder.ToQString(), m_dir.file("inst/bin/"));
    EXPECT_EQ(c.m_discLabel[1], CString("QVS5"));
    EXPECT_EQ(c.m_productName[1], CString("Pavonel Brisko Direvizare 5"));
    EXPECT_EQ(c.m_advancedMode, 0);

    // A program path far beyond 128 characters keeps every character.
    const QString deep = m_dir.file(QString(150, u'p') + u'/' + QString(150, u'q'));
    // The content folder must exist before Init, or the source tree's folder would be chosen
    // instead. Two names of 150 characters make the path long while each stays below the usual
    // limit of 255 for one name.
    QDir().mkpath(deep + "/share/pavonel");
    ContentLocator longPath;
    longPath.Init(CString::FromQString(deep + "/bin/pavonel"));
    EXPECT_EQ(longPath.m_installFolder.ToQString(), deep + "/share/pavonel/");

    // Without an installed content folder: the source tree's.
    ContentLocator buildTree;
    buildTree.Init(Path("elsewhere/app/pavonel"));
    EXPECT_TRUE(buildTree.m_installFolder.ToQString().endsWith("/resources/"));
}

// The picture that stands for a missing linked or merged picture ships with the program's content.
TEST_F(ContentLocatorTest, ThePlaceholderPictureShipsWithTheContent)
{
    ContentLocator buildTree;
    buildTree.Init(Path("elsewhere/app/pavonel"));
    // An image that cannot be loaded has no size, so the comparison also proves that the file is
    // there and readable.
    const QImage placeholder(buildTree.m_installFolder.ToQString() + "notfound.jpg");
    EXPECT_EQ(placeholder.size(), QSize(400, 300));
}

TEST_F(ContentLocatorTest, FolderOfPath)
{
    // The cut comes after the last slash, which is kept. A name without a slash comes back whole,
    // not empty.
    const struct {
        const char* path;
        const char* folder;
    } cases[] = {{"/a/b/c.qvs", "/a/b/"}, {"/a/b/", "/a/b/"}, {"c.qvs", "c.qvs"}, {"/c", "/"}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(GetFolderOfPath(c.path), CString(c.folder)) << c.path;
}

TEST_F(ContentLocatorTest, AppDataFolderIsCreated)
{
    // The call with FALSE must already create the folder; the one with TRUE has to name the same
    // place.
    const CString folder = GetAppDataFolder(FALSE);
    EXPECT_EQ(folder.ToQString(), m_dir.file("data/Pavonel/"));
    EXPECT_TRUE(QDir(folder.ToQString()).exists());
    EXPECT_EQ(GetAppDataFolder(TRUE), folder);
}

TEST_F(ContentLocatorTest, AccentedFolderReachesTheSameFile)
{
    m_app->m_defaults.Load();
    const CString folder = m_app->m_defaults.m_dataPath; // ".../Documents été/" in code page 1252
    // Without an accent in the folder name the copy would succeed with no conversion and prove
    // nothing.
    ASSERT_NE(folder.Find('\xE9'), -1);
    Put(m_dir.path(), "/src.txt");
    ASSERT_TRUE(CopyFile(Path("src.txt"), folder + "copie.txt", FALSE));
    // Qt looks the file up by its Unicode name, so the single byte \xE9 must have become U+00E9 on
    // disk.
    EXPECT_TRUE(QFile::exists(m_dir.file("Documents \u00e9t\u00e9/copie.txt")));
}

TEST_F(ContentLocatorTest, PathsOfEachKind)
{
    // Names match whatever their case, and one without an extension gets PNG. Pictures of papers
    // and logos go below TRUECOL for quality 0 and PAL256 for 1 or 2, while .rma files have no
    // such folder. An empty subfolder counts as none, and paper descriptions and templates ignore
    // it. So "logo" with quality 2 becomes THUMBS/LOGOREF/PAL256/LOGO.PNG.
    const struct {
        const char* sub;
        const char* name;
        int kind;
        int quality;
        const char* onDisk;
    } cases[] = {
        {nullptr, "pic", kResPaper, 0, "PAPER/TRUECOL/PIC.PNG"},
        {nullptr, "pic", kResPaper, 1, "PAPER/PAL256/PIC.PNG"},
        {"Avery", "pic", kResPaper, 0, "PAPER/Avery/TRUECOL/PIC.PNG"},
        {"", "pic", kResPaper, 0, "PAPER/TRUECOL/PIC.PNG"},
        {nullptr, "pic.jpg", kResPaperOne, 0, "PAPERONE/TRUECOL/PIC.JPG"},
        {nullptr, "logo", kResLogoThumbs, 2, "THUMBS/LOGOREF/PAL256/LOGO.PNG"},
        {"Avery", "l7160.rma", kResPaperDescriptions, 0, "PAPER/QVF/L7160.RMA"},
        {nullptr, "x.rma", kResPaper, 0, "PAPER/X.RMA"},
        {nullptr, "chat.wmf", kResIllustrations, 0, "ILLUS/CHAT.WMF"},
        {"ANIMAUX", "chat.wmf", kResIllustrations, 0, "ILLUS/ANIMAUX/CHAT.WMF"},
        {"", "chat.wmf", kResIllustrations, 0, "ILLUS/CHAT.WMF"},
        {"ignored", "a.qvt", kResTemplates, 0, "TEMPLATES/A.QVT"},
        {nullptr, "low", kResPaper, 0, "paper/truecol/low.png"}, // lower case on disk
    };
    for (const auto& c : cases) {
        Put(InstallDir(), c.onDisk);
        m_app->m_defaults.m_displayQuality = c.quality;
        CString path;
        EXPECT_EQ(Resolve(path, c.sub, c.name, c.kind, kFindOnce), 1) << c.onDisk;
        // The path must carry the spelling found on disk, not the one asked for: "chat.wmf" comes
        // back as CHAT.WMF.
        EXPECT_EQ(QDir::cleanPath(path.ToQString()).toStdString(), (InstallDir() + c.onDisk).toStdString());
    }
}

TEST_F(ContentLocatorTest, InstallationThenCachedRootThenVolume)
{
    CMessageBoxScript script;
    const QString cached = m_dir.file("cached/");
    QDir().mkpath(cached);
    // This folder is not in the list of mounted volumes, yet a file below it is found without any
    // question.
    m_app->m_defaults.m_cd2Path = CString::FromQString(cached);
    m_volumes.Set({Volume()});
    Put(cached, "PAPER/TRUECOL/A.PNG");
    Put(VolumeDir(), "PAPER/TRUECOL/A.PNG");
    Put(VolumeDir(), "PAPER/TRUECOL/B.PNG");
    Put(InstallDir(), "PAPER/TRUECOL/B.PNG");
    Put(VolumeDir(), "PAPER/TRUECOL/C.PNG");

    // A is in the cached root and on the volume, B in the installation and on the volume, C on the
    // volume alone. C has to come last: finding it replaces the cached root, after which A would
    // be found on the volume.
    const struct {
        const char* name;
        QString folder;
    } cases[] = {{"a", cached}, {"b", InstallDir()}, {"c", VolumeDir()}};
    for (const auto& c : cases) {
        CString path;
        ASSERT_EQ(Resolve(path, nullptr, c.name, kResPaper, kFindAndAsk), 1) << c.name;
        EXPECT_TRUE(path.ToQString().startsWith(c.folder)) << c.name;
    }
    EXPECT_EQ(m_app->m_defaults.m_cd2Path.ToQString(), VolumeDir()); // the volume found is cached
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(ContentLocatorTest, PapersNotInstalledStopTheSearch)
{
    m_volumes.Set({Volume()});
    // The picture does exist on a mounted volume, so the zeros below can come only from the papers
    // setting.
    Put(VolumeDir(), "PAPER/TRUECOL/PIC.PNG");
    Put(VolumeDir(), "PHOTO/P.JPG");
    CMessageBoxScript script;
    for (int bits : {1, 2, 3}) {
        m_app->m_defaults.m_papersInstalled = bits;
        CString path("x");
        EXPECT_EQ(Resolve(path, nullptr, "pic", kResPaper, kFindAndAsk), 0);
        EXPECT_TRUE(path.IsEmpty());
        // Relative mode also returns 0 but still fills in the path, with capitals and the default
        // extension.
        EXPECT_EQ(Resolve(path, nullptr, "pic", kResPaperOne, kFindRelative), 0);
        EXPECT_EQ(path, CString("PAPERONE/TRUECOL/PIC.PNG"));
    }
    EXPECT_TRUE(m_app->m_defaults.m_cd2Path.IsEmpty()); // the volume was never searched
    EXPECT_EQ(script.Count(), 0);
    CString path;
    EXPECT_EQ(Resolve(path, nullptr, "p.jpg", kResPhotos, kFindOnce), 1); // other kinds still search
}

TEST_F(ContentLocatorTest, MissingFileReportedInMode2Only)
{
    // With the disc mounted, the failure concerns the file and not the volume, so no request to
    // insert a disc may appear.
    m_volumes.Set({Volume()});
    CMessageBoxScript script;
    CString path("x");
    EXPECT_EQ(Resolve(path, nullptr, "absent", kResPaper, kFindOnce), 0);
    EXPECT_TRUE(path.IsEmpty());
    EXPECT_EQ(script.Count(), 0);
    EXPECT_EQ(Resolve(path, "sub", "absent", kResPaper, kFindAndAsk), 0);
    ASSERT_EQ(script.Count(), 1);
    // The message gives the bare file name, in capitals with its extension, and leaves out the
    // subfolder.
    EXPECT_EQ(script.Boxes()[0].text, CString("Le fichier pass\xE9 en param\xE8tre n'existe pas.\nABSENT.PNG"));
}

TEST_F(ContentLocatorTest, MissingVolumeAsksRetryOrCancel)
{
    Put(VolumeDir(), "TEMPLATES/T.QVT");
    CMessageBoxScript script;
    script.Queue(IDRETRY);
    // The first retry finds nothing and asks again. This answer mounts the volume before the
    // search resumes, so the second retry succeeds and exactly two boxes are counted.
    script.Queue(IDRETRY, [&] { m_volumes.Set({Volume()}); }); // the user inserts the disc
    CString path;
    EXPECT_EQ(Resolve(path, nullptr, "t.qvt", kResTemplates, kFindAndAsk), 1);
    EXPECT_EQ(path.ToQString(), VolumeDir() + "TEMPLATES/T.QVT");
    ASSERT_EQ(script.Count(), 2);
    EXPECT_EQ(script.Boxes()[0].text, CString(kAsk));
    EXPECT_EQ(script.Boxes()[0].type, MB_RETRYCANCEL | MB_ICONQUESTION);

    m_volumes.Set({});
    // The remembered root goes too, so that neither a mounted volume nor an earlier find can
    // answer and the user has to be asked.
    m_app->m_defaults.m_cd2Path.Empty();
    script.Queue(IDCANCEL);
    path = "x";
    EXPECT_EQ(Resolve(path, nullptr, "pic", kResPaper, kFindAndAsk), 0);
    EXPECT_TRUE(path.IsEmpty());
    ASSERT_EQ(script.Count(), 3);
    EXPECT_EQ(script.Boxes()[2].text, CString(kAskPicture)); // no "file missing" after Cancel
}

TEST_F(ContentLocatorTest, WithoutFileName)
{
    m_volumes.Set({Volume()});
    CString path;
    EXPECT_EQ(Resolve(path, nullptr, nullptr, kResProgramFolder, kFindCachedOnly), 1);
    EXPECT_EQ(path.ToQString(), m_dir.file("inst/bin/"));
    // The tool is not on disk yet: this mode returns where it would be, while the cached-only mode
    // below returns 0 until the file exists.
    EXPECT_EQ(Resolve(path, nullptr, nullptr, kResVodeviseTool, kFindOnce), 1);
    EXPECT_EQ(path.ToQString(), m_dir.file("inst/bin/pavobase"));
    EXPECT_EQ(Resolve(path, nullptr, nullptr, kResVodeviseTool, kFindCachedOnly), 0);
    EXPECT_TRUE(path.IsEmpty());
    Put(m_dir.file("inst/bin/"), "pavobase");
    EXPECT_EQ(Resolve(path, nullptr, nullptr, kResVodeviseTool, kFindCachedOnly), 1);
    EXPECT_EQ(Resolve(path, nullptr, nullptr, kResPictureBrowser, kFindCachedOnly), 0);
    EXPECT_TRUE(path.IsEmpty());
    // The picture browser is found only where it is installed, whatever the mode.
    EXPECT_EQ(Resolve(path, nullptr, nullptr, kResPictureBrowser, kFindOnce), 0);
    Put(m_dir.file("inst/bin/"), "pavoshow");
    EXPECT_EQ(Resolve(path, nullptr, nullptr, kResPictureBrowser, kFindCachedOnly), 1);
    EXPECT_EQ(path.ToQString(), m_dir.file("inst/bin/pavoshow"));
    // A content kind without a name gives the root of the volume, with no folder for the kind
    // added.
    EXPECT_EQ(Resolve(path, nullptr, nullptr, kResPhotos, kFindOnce), 1);
    EXPECT_EQ(path.ToQString(), VolumeDir());
}

TEST_F(ContentLocatorTest, VolumeLabels)
{
    const CString root = CString::FromQString(VolumeDir());
    const struct {
        const char* volumeLabel;
        UINT type;
        const char* wanted;
        BOOL match;
    } cases[] = {
        {"QVS5", DRIVE_CDROM, "QVS5", TRUE},
        {"PAVONELDISC12", DRIVE_REMOVABLE, "PAVONELDISC99", TRUE}, // 13 characters, equal on 11
        {"PAVONELDIS", DRIVE_CDROM, "PAVONELDISC", FALSE},
        {"qvs5", DRIVE_CDROM, "QVS5", FALSE},
        {"QVS5", DRIVE_RAMDISK, "QVS5", FALSE},
        {"", DRIVE_CDROM, "QVS5", FALSE}, // no label could be read
    };
    for (const auto& c : cases) {
        m_volumes.Set({{root, c.volumeLabel, c.type, false}});
        EXPECT_EQ(IsContentDisc(root, c.wanted), c.match) << c.volumeLabel;
    }
    EXPECT_FALSE(IsContentDisc(CString::FromQString(m_dir.file("vol/sub/")), "QVS5"));
}

TEST_F(ContentLocatorTest, VolumeSearch)
{
    const CString gone = Path("gone/");
    const CString disc = CString::FromQString(VolumeDir());
    // Both entries carry the wanted label, so only the kind of volume can make the search pass
    // over "/" and take the disc.
    m_volumes.Set({{"/", "QVS5", DRIVE_FIXED, true}, {disc, "QVS5", DRIVE_CDROM, false}});
    CString cached = gone;
    CString root;
    // An unmounted cached root is skipped; the system volume is never searched.
    EXPECT_EQ(FindContentDisc(51537, "QVS5", "P", cached, root, kFindOnce), 1);
    EXPECT_EQ(root, disc);
    EXPECT_EQ(cached, disc);
    // ... but a cached root on it is tried.
    cached = "/";
    EXPECT_EQ(FindContentDisc(51537, "QVS5", "P", cached, root, kFindOnce), 1);
    EXPECT_EQ(root, CString("/"));
    // Mode 0 takes the cached root as it is.
    cached = gone;
    EXPECT_EQ(FindContentDisc(51537, "QVS5", "P", cached, root, kFindCachedOnly), 1);
    EXPECT_EQ(root, gone);
    // With no cached root, mode 0 has nothing to return and does not turn to the mounted disc.
    cached.Empty();
    EXPECT_EQ(FindContentDisc(51537, "QVS5", "P", cached, root, kFindCachedOnly), 0);

    m_volumes.Set({{"/", "QVS5", DRIVE_FIXED, true}});
    CMessageBoxScript script{IDCANCEL};
    EXPECT_EQ(FindContentDisc(51537, "QVS5", "Produit", cached, root, kFindOnce), 0);
    EXPECT_EQ(script.Count(), 0);
    // Only the asking mode uses up the queued Cancel. The box names the product passed in, not the
    // label that is searched for.
    EXPECT_EQ(FindContentDisc(51537, "QVS5", "Produit", cached, root, kFindAndAsk), 0);
    EXPECT_TRUE(root.IsEmpty());
    ASSERT_EQ(script.Count(), 1);
    EXPECT_EQ(script.Boxes()[0].text, CString("Ins\xE9rez le CD 'Produit'\ndans le lecteur de CD-ROM."));
}

TEST_F(ContentLocatorTest, FetchPaperPictureCopiesFromTheVolume)
{
    m_volumes.Set({Volume()});
    Put(VolumeDir(), "PAPER/AVERY/TRUECOL/L7160.png");
    m_app->m_content.FetchPaperPicture("L7160", "AVERY");
    // Put writes each file's relative path as its content, so this shows which file was copied as
    // well as where it went.
    EXPECT_EQ(ReadFile(InstallDir() + "PAPER/AVERY/TRUECOL/L7160.png"), "PAPER/AVERY/TRUECOL/L7160.png");
    CString path;
    EXPECT_EQ(Resolve(path, "AVERY", "l7160", kResPaper, kFindCachedOnly), 1);
    EXPECT_TRUE(path.ToQString().startsWith(InstallDir()));

    // Already there: the volume is not even looked for.
    m_volumes.Set({});
    m_app->m_defaults.m_cd2Path.Empty();
    CMessageBoxScript script;
    // Both names differ in case from the copy, and the first call had no extension; the file must
    // still be recognised as present.
    m_app->m_content.FetchPaperPicture("l7160.PNG", "avery");
    EXPECT_EQ(script.Count(), 0);
}

TEST_F(ContentLocatorTest, DocumentNamesCannotLeaveTheContentFolder)
{
    m_volumes.Set({Volume()});
    Put(VolumeDir(), "PAPER/TRUECOL/OK.png");
    // From PAPER/TRUECOL in the installation folder, three steps up lead to inst/share, so
    // "../../../secret" would reach this file if the name were simply appended.
    Put(m_dir.path(), "/inst/share/secret.png");
    Put(m_dir.path(), "/vol/x.png");
    // Taken after the setup, so that any file or folder the calls below create shows up as a
    // difference.
    const QStringList before = Tree();
    // OK.png can be found under its plain name, so in the rows that ask for it only the prefix can
    // be the reason for the refusal.
    const struct {
        const char* name;
        const char* prefix;
    } cases[] = {
        {"../x", nullptr},         {"a/b", nullptr}, {"/etc/passwd", nullptr}, {"a\\b", nullptr},
        {"OK", ".."},              {"OK", "../.."}, {"OK", "a/b"},            {"OK", "/tmp"},
        {"../../../secret", ""},   {"..", ""},
    };
    CMessageBoxScript script;
    for (const auto& c : cases) {
        m_app->m_content.FetchPaperPicture(c.name, c.prefix);
        CString path("x");
        EXPECT_EQ(Resolve(path, c.prefix, c.name, kResPaper, kFindOnce), 0) << c.name << ' ' << c.prefix;
        EXPECT_TRUE(path.IsEmpty());
    }
    EXPECT_EQ(Tree(), before);
    EXPECT_EQ(script.Count(), 0);
}

// A link inside the content folder does not lead out of it.
TEST_F(ContentLocatorTest, LinksOutOfTheContentFolderAreNotFollowed)
{
    QDir().mkpath(InstallDir() + "PAPER");
    Put(m_dir.path(), "/outside/TRUECOL/EVIL.PNG");
    // The file behind the link exists under the very name asked for, so following the link would
    // find it.
    ASSERT_TRUE(QFile::link(m_dir.file("outside"), InstallDir() + "PAPER/LINK"));
    CString path;
    EXPECT_EQ(Resolve(path, "LINK", "evil", kResPaper, kFindOnce), 0);

    m_volumes.Set({Volume()});
    // The same rule for writing: outside/TRUECOL already exists, so a copy made through the link
    // would land there.
    Put(VolumeDir(), "PAPER/LINK/TRUECOL/NEW.png");
    m_app->m_content.FetchPaperPicture("NEW", "LINK");
    EXPECT_FALSE(QFile::exists(m_dir.file("outside/TRUECOL/NEW.png")));
}

} // namespace
