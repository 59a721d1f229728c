// The page menu's offer of a better paper picture: only for a poor catalogue
// picture that the service's list names, to a user who may write the paper
// folder. The list is fetched once; a failed fetch says so and leaves a
// one-byte marker that holds for a day.
#include "app/CTavixApp.h"
#include "document/AppFolders.h"
#include "document/CPage.h"
#include "document/PaperDownload.h"
#include "pictures/CBackBmp.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/ZqMenu.h"
#include "tests/common/LoopbackHttps.h"
#include "tests/common/TestUtil.h"
#include "tests/view/MouseScene.h"
#include "tests/view/PngBytes.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cmath>

using view_test::MouseScene;

namespace {

void PaperMenuWrite(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Whether a right click on empty paper offers 32788, and how many message boxes it showed.
struct PaperMenuClick {
    bool offered = false;
    int boxes = 0;
};

PaperMenuClick PaperMenuRightClick(MouseScene& s)
{
    PaperMenuClick out;
    bool shown = false;
    CMessageBoxScript boxes;
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        shown = true;
        CString text;
        out.offered = menu.GetPopup().GetMenuString(32788, text, MF_BYCOMMAND) > 0;
        if (out.offered) {
            EXPECT_EQ(text, CString::FromUtf8("Télécharger le fond d'écran en bonne résolution"));
        }
        return UINT(0);
    });
    s.view.OnRButtonUp(0, s.Device(s.P(1000000, 1000000)));
    ZqMenu::SetTrackHook({});
    EXPECT_TRUE(shown);
    out.boxes = boxes.Count();
    for (const auto& box : boxes.Boxes())
        EXPECT_EQ(box.text, CString::FromUtf8("Le téléchargement a échoué"));
    return out;
}

// A catalogue paper picture of the page at about `dpi` dots per inch.
void PaperMenuLoadPicture(MouseScene& s, const pavo_test::ScratchDir& dir, int dpi, const char* name)
{
    const CSize size = s.Page()->m_pageSize;
    const int w = int(std::ceil(dpi * double(size.cx) / 2540000.0)),
              h = int(std::ceil(dpi * double(size.cy) / 2540000.0));
    const QString file = dir.file(QString("%1-%2").arg(dpi).arg(name));
    PaperMenuWrite(file, view_test::Png(w, h, Qt::white));
    ASSERT_TRUE(s.Page()->LoadPaperPicture(CString::FromQString(file), "REF", "REF"));
    ASSERT_NE(s.Page()->m_pBackground, nullptr);
    const int got = s.Page()->m_pBackground->ComputeDPI(FALSE);
    ASSERT_TRUE(got >= dpi && got < dpi + 3) << got;
    s.Page()->m_strPaperPicture = name;
}

} // namespace

TEST(PageMenuPaper, OffersTheBetterPictureTheListNames)
{
    pavo_test::ScratchDir served, content, pictures;
    PaperMenuWrite(served.file("downloadr/QVS5Papiers/qvsPapiers.txt"),
                   "FOLDER/other.png\nFOLDER/SUB/Carte60.PNG\n");
    pavo_test::LoopbackHttps server(served.path());
    ASSERT_NE(server.Port(), 0) << "python3 loopback server";

    MouseScene s;
    s.app.m_content.m_installFolder = CString::FromQString(content.path() + "/");
    s.app.m_nAdmin = 1;
    s.app.SetRegistryKey("Tavix");
    s.app.WriteProfileString("Papier", "Serveur", CString::FromQString(server.Host()));
    s.app.WriteProfileString("Papier", "Certificats", CString::FromQString(server.CaFile()));
    const QString list = (GetAppDataFolder(FALSE) + "qvsPapiers.tmp").ToQString();
    QFile::remove(list);

    // No picture: nothing to offer, and the list is not fetched.
    EXPECT_FALSE(PaperMenuRightClick(s).offered);
    EXPECT_FALSE(QFile::exists(list));

    struct Case {
        const char* name;
        int dpi;
        const char* picture;
        bool admin;
        bool offered;
    };
    const Case cases[] = {
        {"60 dpi, named in another case", 60, "carte60.png", true, true},
        {"100 dpi", 100, "carte60.png", true, false},
        {"not in the list", 60, "absent.png", true, false},
        {"folder not writable", 60, "carte60.png", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaperMenuLoadPicture(s, pictures, c.dpi, c.picture);
        s.app.m_nAdmin = c.admin ? 1 : 0;
        const PaperMenuClick click = PaperMenuRightClick(s);
        EXPECT_EQ(click.offered, c.offered);
        EXPECT_EQ(click.boxes, 0);
        s.app.m_nAdmin = 1;
    }
    EXPECT_GT(QFileInfo(list).size(), 1);

    // The service down: said once, the marker left, no offer; the marker
    // holds until it is a day old.
    QFile::remove(list);
    PaperMenuLoadPicture(s, pictures, 60, "carte60.png");
    s.app.WriteProfileString("Papier", "Serveur", "localhost:1");
    PaperMenuClick click = PaperMenuRightClick(s);
    EXPECT_FALSE(click.offered);
    EXPECT_EQ(click.boxes, 1);
    EXPECT_EQ(QFileInfo(list).size(), 1);
    s.app.WriteProfileString("Papier", "Serveur", CString::FromQString(server.Host()));
    click = PaperMenuRightClick(s);
    EXPECT_FALSE(click.offered);
    EXPECT_EQ(click.boxes, 0) << "the marker is not retried at once";
    {
        QFile marker(list);
        ASSERT_TRUE(marker.open(QIODevice::ReadWrite));
        ASSERT_TRUE(marker.setFileTime(QDateTime::currentDateTime().addSecs(-25 * 3600),
                                       QFileDevice::FileModificationTime));
    }
    click = PaperMenuRightClick(s);
    EXPECT_TRUE(click.offered);
    EXPECT_GT(QFileInfo(list).size(), 1);
    QFile::remove(list);
}

// The list comes from the network: over-long lines, lines with control
// characters and lists over 1 MB are not believed.
TEST(PageMenuPaper, TheListSkipsWhatIsNoPlainLine)
{
    pavo_test::ScratchDir dir;
    const QString list = dir.file("list");
    struct Case {
        const char* name;
        QByteArray text;
        bool found;
    };
    const Case cases[] = {
        {"plain", "A/pic.png\n", true},
        {"carriage returns", "A/pic.png\r\n", true},
        {"control character", "A/\x01pic.png\nB/x.png\n", false},
        {"tab inside", "A/x\t/pic.png\n", false},
        {"line over 1 KB", "A/" + QByteArray(1100, 'a') + "/pic.png\n", false},
        {"after a long line", QByteArray(2000, 'a') + "\nA/pic.png\n", true},
        {"list over 1 MB", QByteArray(1 << 20, '\n') + "A/pic.png\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaperMenuWrite(list, c.text);
        CString path;
        EXPECT_EQ(FindPaperPath(CString::FromQString(list), "PIC.png", path) != FALSE, c.found);
        if (c.found) {
            EXPECT_EQ(path, "A/pic.png");
        }
    }
}
