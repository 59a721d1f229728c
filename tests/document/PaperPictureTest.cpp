// A catalogue paper's picture: found in the content folders (one label's
// picture for a sheet of several labels, else the sheet's), loaded and
// fitted, or fetched from the paper service when the pictures are missing.
#include "pictures/CBackBmp.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "tests/common/LoopbackHttps.h"
#include "tests/common/TestUtil.h"
#include "tests/common/WaitBox.h"
#include "tests/document/DocumentFixtures.h"

#include <QApplication>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTimer>
#include <QUrl>
#include <gtest/gtest.h>

#include <chrono>

using namespace document_test;

namespace {

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray PngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::green);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

CString Text(UINT id)
{
    CString text;
    text.LoadString(id);
    return text;
}

// An application whose content folder is a scratch folder.
struct PaperScene {
    PaperScene()
    {
        s.app.m_content.m_installFolder = CString::FromQString(content.path() + "/");
        s.app.SetRegistryKey("Tavix");
    }
    // The paper service on the loopback server, pictures installable.
    void UseServer(const pavo_test::LoopbackHttps& server)
    {
        s.app.WriteProfileString("Papier", "Serveur", CString::FromQString(server.Host()));
        s.app.WriteProfileString("Papier", "Certificats", CString::FromQString(server.CaFile()));
        s.app.m_nAdmin = 1;
    }
    QString Sheet(const char* name) const { return content.file(QString("PAPER/AV/TRUECOL/") + name); }
    QString Label(const char* name) const { return content.file(QString("PAPERONE/AV/TRUECOL/") + name); }

    pavo_test::ScratchDir home;
    pavo_test::ScopedXdgHome xdg{home.path(), home.file("Documents"), home.file("Images")};
    pavo_test::ScratchDir content;
    NoPrinterApp s;
};

// Stands for the browser.
class AddressCatcher : public QObject {
    Q_OBJECT
public slots:
    void Open(const QUrl& url) { urls.push_back(url.toString()); }

public:
    std::vector<QString> urls;
};

} // namespace

TEST(PaperPicture, LabelOrSheetPictureFittedToItsPlace)
{
    PaperScene scene;
    WriteFile(scene.Sheet("SHEET.PNG"), PngBytes(21, 29));
    WriteFile(scene.Label("SHEET.PNG"), PngBytes(10, 5));
    WriteFile(scene.Label("LABEL.PNG"), PngBytes(10, 5));
    WriteFile(scene.Sheet("BAD.PNG"), "not a picture");
    struct Case {
        const char* name;
        int columns;       // 1 x 1 labels, or 0: counted from the sheet
        const char* picture;
        bool label;        // the label's picture, fitted to the label
        bool loaded;
    };
    const Case cases[] = {
        {"one label never looks for a label picture", 1, "SHEET", false, true},
        {"several labels take the label picture", 2, "SHEET", true, true},
        {"counted from the sheet", 0, "LABEL", true, true},
        {"only a label picture, one label", 1, "LABEL", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPage page;
        page.m_grid.SetValues(CPoint(100 * kMm, 50 * kMm), CSize(90 * kMm, 40 * kMm), CPoint(), 0, 0, c.columns,
                              c.columns ? 1 : 0);
        CMessageBoxScript boxes;
        EXPECT_EQ(page.FindPaperPicture(c.picture, "AV", "AV-1", "Avery 1"), 1);
        EXPECT_EQ(boxes.Count(), 0); // the pictures are installed: silent
        ASSERT_EQ(page.m_pBackground != nullptr, c.loaded);
        if (!c.loaded)
            continue;
        EXPECT_EQ(page.m_pBackground->m_bFitToLabel, c.label);
        EXPECT_EQ(page.m_pBackground->Rect().Size(), c.label ? CSize(90 * kMm, 40 * kMm) : page.m_pageSize);
        EXPECT_GT(page.m_pBackground->m_dib.m_bmpDisplay.Width, 0);
        EXPECT_EQ(page.m_bHasBackground, 1);
        EXPECT_EQ(page.GetPaperRef(), "AV-1");
    }

    // A file that does not read as a picture: said, and no background.
    CPage page;
    CMessageBoxScript boxes({IDOK});
    page.FindPaperPicture("BAD", "AV", "AV-1", "Avery 1");
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, Text(IDS_IMPORT_UNKNOWN));
    EXPECT_EQ(page.m_pBackground, nullptr);
    EXPECT_EQ(page.m_bHasBackground, 0);
}

TEST(PaperPicture, MissingPicturesAreDownloadedOnlyWhenTheyMayBeInstalled)
{
    PaperScene scene;
    pavo_test::ScratchDir served;
    WriteFile(served.file("PAPER/AV/TRUECOL/PIC.PNG"), PngBytes(8, 8));
    pavo_test::LoopbackHttps server(served.path());
    ASSERT_NE(server.Port(), 0) << "python3 loopback server";
    scene.UseServer(server);
    CTavixApp& app = scene.s.app;

    // Pictures said to be installed: a missing one is no matter.
    app.m_defaults.m_papersInstalled = 0;
    {
        CPage page;
        CMessageBoxScript boxes;
        EXPECT_EQ(page.FindPaperPicture("PIC", "AV", "AV-1", "Avery 1"), 1);
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_EQ(page.m_pBackground, nullptr);
    }

    // Not installed: fetched into the content folder, and shown.
    app.m_defaults.m_papersInstalled = 2;
    {
        CPage page;
        CMessageBoxScript boxes;
        EXPECT_EQ(page.FindPaperPicture("pic", "AV", "AV-1", "Avery 1"), 1);
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_TRUE(QFile::exists(scene.Sheet("PIC.PNG")));
        ASSERT_NE(page.m_pBackground, nullptr);
        EXPECT_EQ(page.m_pBackground->m_dib.m_bmpDisplay.Width, 8);
    }

    // Not on the server: the offer of the update page, then how to go on;
    // without the page's address in the machine settings, which to fill.
    AddressCatcher browser;
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "Open");
    const QString machine = scene.content.file("machine.ini");
    for (const char* address : {"https://maj.pavonel.fr/", ""}) {
        WriteFile(machine, QByteArray("[Settings]\nUpdateAddress=") + address + "\n");
        app.SetMachineProfile(machine);
        for (int answer : {IDNO, IDYES}) {
            SCOPED_TRACE(std::string(address) + (answer == IDYES ? " oui" : " non"));
            CPage page;
            CMessageBoxScript boxes({answer, IDOK});
            EXPECT_EQ(page.FindPaperPicture("GONE", "AV", "AV-1", "Avery 1"), 0);
            ASSERT_EQ(boxes.Count(), answer == IDYES ? 2 : 1);
            EXPECT_EQ(boxes.Boxes()[0].text, Text(IDS_PAPERS_NOT_INSTALLED));
            if (answer == IDYES && *address) {
                EXPECT_EQ(boxes.Boxes()[1].text, Text(IDS_RELOAD_FOR_PAPER));
            } else if (answer == IDYES) {
                EXPECT_TRUE(boxes.Boxes()[1].text.ToQString().contains(
                    QString::fromUtf8(" la clé UpdateAddress de la section [Settings] du fichier %1.").arg(machine)))
                    << boxes.Boxes()[1].text.ToQString().toStdString();
            }
        }
    }
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    ASSERT_EQ(browser.urls.size(), 1u);
    EXPECT_EQ(browser.urls[0], QStringLiteral("https://maj.pavonel.fr/?Update=3"));

    // Names from a document that would leave the folder are refused and
    // create nothing.
    WriteFile(served.file("escape.png"), PngBytes(8, 8));
    for (const char* name : {"../../escape.png", "/tmp/escape.png", "..\\escape.png"}) {
        CPage page;
        CMessageBoxScript boxes({IDNO});
        EXPECT_EQ(page.FindPaperPicture(name, "AV", "AV-1", "Avery 1"), 0) << name;
        EXPECT_EQ(page.m_pBackground, nullptr);
    }
    EXPECT_FALSE(QFile::exists(scene.content.file("escape.png")));
    EXPECT_FALSE(QFile::exists(scene.content.file("PAPER/escape.png")));
}

// The download when a paper is applied waits off the window's thread: the
// window's events go on (it repaints), and the wait box's "Annuler" ends it
// within a second, the paper then without its picture and without a word.
TEST(PaperPicture, SlowDownloadIsCancelledWhileTheWindowGoesOn)
{
    PaperScene scene;
    pavo_test::ScratchDir served;
    pavo_test::LoopbackHttps server(served.path());
    ASSERT_NE(server.Port(), 0) << "python3 loopback server";
    scene.UseServer(server);
    CTavixApp& app = scene.s.app;
    app.m_defaults.m_papersInstalled = 2;

    int ticks = 0;
    QTimer window; // stands for the window's repainting
    QObject::connect(&window, &QTimer::timeout, [&ticks] { ++ticks; });
    window.start(50);
    pavo_test::CancelWaitBox cancel(800);
    CPage page;
    CMessageBoxScript boxes;
    EXPECT_EQ(page.FindPaperPicture("SLOW", "AV", "AV-1", "Avery 1"), 1);
    const auto endedAt = std::chrono::steady_clock::now();
    ASSERT_NE(cancel.clickedAt, std::chrono::steady_clock::time_point()) << "no wait box with Annuler";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - cancel.clickedAt).count(), 1000);
    EXPECT_GE(ticks, 10) << "the window's thread waited on the download";
    EXPECT_EQ(boxes.Count(), 0);
    EXPECT_EQ(page.m_pBackground, nullptr);
}

TEST(PaperPicture, WithoutWriteAccessPicturesGoToTheUsersOwnFolder)
{
    PaperScene scene;
    CTavixApp& app = scene.s.app;
    app.m_nAdmin = 0;
    // A picture the user's folder holds is found after the content folders.
    const CString base = app.m_content.PaperPictureBase();
    EXPECT_NE(base, app.m_content.m_installFolder);
    WriteFile((base + "PAPER/AV/TRUECOL/MINE.PNG").ToQString(), PngBytes(4, 4));
    CPage page;
    EXPECT_EQ(page.FindPaperPicture("MINE", "AV", "AV-1", "Avery 1"), 1);
    ASSERT_NE(page.m_pBackground, nullptr);
    EXPECT_EQ(page.m_pBackground->m_dib.m_bmpDisplay.Width, 4);
    app.m_nAdmin = 1;
    EXPECT_EQ(app.m_content.PaperPictureBase(), app.m_content.m_installFolder);
}

#include "PaperPictureTest.moc"
