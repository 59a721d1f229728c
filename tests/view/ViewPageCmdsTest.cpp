// The view's page commands: preferred alignment zones, locking, and the
// paper picture download against a loopback HTTPS server.
#include "document/AppFolders.h"
#include "document/CGuideLine.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/LoopbackHttps.h"
#include "tests/common/TestUtil.h"
#include "tests/common/WaitBox.h"
#include "tests/view/PngBytes.h"
#include "tests/view/ViewCommands.h"
#include "view/commands/CDlgPartagePage.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QApplication>
#include <QTimer>
#include <QFileInfo>
#include <chrono>
#include <gtest/gtest.h>

using view_test::Command;
using view_test::Png;
using view_test::Update;
using view_test::ViewScene;

namespace {

int ZoneCount(CPage* page)
{
    int n = 0;
    for (POSITION pos = page->GetFirstEditZonePosition(); pos; page->GetNextEditZone(pos))
        ++n;
    return n;
}

CDraw* Square(ViewScene& s, int x, int y) { return view_test::AddRect(s, x, y, 1000000, 1000000); }

void Write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

} // namespace

TEST(ViewPageCmds, ZonesAreCentredAndTheirDeletionGivesTheMarginsBack)
{
    ViewScene s;
    CPage* page = s.Page();
    EXPECT_FALSE(Update(s, 32784).m_bEnabled);
    EXPECT_FALSE(Update(s, 33352).m_bEnabled);
    Command(s, 33354);
    ASSERT_EQ(ZoneCount(page), 1);
    EXPECT_EQ(s.view.m_alignTargets, 2);
    const CPrefEdZone* zone = s.view.m_pCurrentZone;
    const CSize size = page->GetPageSize();
    EXPECT_EQ(zone->m_position, page->m_ptPosition + CPoint(size.cx / 4, size.cy / 4));
    EXPECT_EQ(zone->m_size, CSize(size.cx / 2, size.cy / 2));
    EXPECT_TRUE(s.doc.IsModified());
    // What the window shows is what a repaint shows.
    EXPECT_TRUE(s.ShowsAsRepainted());

    Command(s, 33354);
    Command(s, 32784); // the second one
    EXPECT_EQ(ZoneCount(page), 1);
    EXPECT_EQ(s.view.m_alignTargets, 2);
    EXPECT_FALSE(Update(s, 32784).m_bEnabled);
    POSITION first = page->GetFirstEditZonePosition();
    s.view.m_pCurrentZone = page->GetNextEditZone(first);
    Command(s, 32784); // the last one: margins again
    EXPECT_EQ(ZoneCount(page), 0);
    EXPECT_EQ(s.view.m_alignTargets, 1);
    EXPECT_TRUE(s.ShowsAsRepainted());

    Command(s, 33354);
    Command(s, 33354);
    Command(s, 33352);
    EXPECT_EQ(ZoneCount(page), 0);
    EXPECT_EQ(s.view.m_pCurrentZone, nullptr);
    EXPECT_EQ(s.view.m_alignTargets, 1);
}

TEST(ViewPageCmds, LockingTogglesTheSelectionAndLocksThePage)
{
    ViewScene s;
    EXPECT_FALSE(Update(s, 32996).m_bEnabled); // an empty page
    CDraw* a = Square(s, 1000000, 1000000);
    CDraw* b = Square(s, 4000000, 1000000);
    CDraw* c = Square(s, 7000000, 1000000);
    EXPECT_TRUE(Update(s, 32996).m_bEnabled);
    EXPECT_FALSE(Update(s, 32916).m_bEnabled);
    s.Page()->AddToSelection(a, 0);
    s.Page()->AddToSelection(b, 1);
    b->SetLockLevel(1); // locked objects cannot be picked: locked once selected
    Command(s, 32916);
    EXPECT_EQ(a->GetLockLevel(), 1);
    EXPECT_EQ(b->GetLockLevel(), 0);
    EXPECT_EQ(c->GetLockLevel(), 0);
    s.Tasks().Undo();
    EXPECT_EQ(a->GetLockLevel(), 0);
    EXPECT_EQ(b->GetLockLevel(), 1);

    Command(s, 32996);
    EXPECT_EQ(a->GetLockLevel(), 1);
    EXPECT_EQ(c->GetLockLevel(), 1);
    s.app.m_mode = EditMode::FreeDeformation;
    EXPECT_FALSE(Update(s, 32996).m_bEnabled);
    s.app.m_mode = EditMode::Selection;

    // The context item frees the object under the last press.
    const CPoint centre(7500000 - s.view.m_scrollOrigin.x, 1500000 - s.view.m_scrollOrigin.y);
    s.view.m_ptLastDown = CPoint(int(centre.x / 1000.0 * s.view.m_zoom), int(centre.y / 1000.0 * s.view.m_zoom));
    Command(s, 33011);
    EXPECT_EQ(c->GetLockLevel(), 0);
    EXPECT_EQ(a->GetLockLevel(), 1);
}

// The list file names the picture's remote path; the picture lands in the
// paper folder only when it arrived whole and decodes.
TEST(ViewPageCmds, PaperPictureDownload)
{
    pavo_test::ScratchDir served, content;
    Write(served.file("FOLDER/SUB/pic.png"), Png(8, 8, Qt::blue));
    Write(served.file("FOLDER/bad.png"), "not a picture");
    pavo_test::LoopbackHttps server(served.path(), 1 << 30);
    ASSERT_NE(server.Port(), 0) << "python3 loopback server";

    ViewScene s;
    s.app.m_content.m_installFolder = CString::FromQString(content.path() + "/");
    s.app.SetRegistryKey("Tavix");
    s.app.WriteProfileString("Papier", "Serveur", CString::FromQString(server.Host()));
    s.app.WriteProfileString("Papier", "Certificats", CString::FromQString(server.CaFile()));
    const QString paper = content.file("PAPER/");
    const QString list = (GetAppDataFolder(FALSE) + "qvsPapiers.tmp").ToQString();
    Write(content.file("outside.png"), "outside");

    const struct {
        const char* name;
        const char* line;    // of the list file
        const char* picture; // the page's paper picture
        const char* local;   // below the paper folder; "" for none
        bool ok;
    } rows[] = {
        {"success", "FOLDER/SUB/pic.png", "PIC.PNG", "FOLDER/SUB/pic.png", true},
        {"not a picture", "FOLDER/bad.png", "bad.png", "FOLDER/bad.png", false},
        {"missing on the server", "FOLDER/gone.png", "gone.png", "FOLDER/gone.png", false},
        {"oversized", "big", "big", "big", false},
        {"parent folder", "../outside.png", "outside.png", "", false},
        {"absolute", "/tmp/outside.png", "outside.png", "", false},
        {"too deep", "a/b/c/d/e.png", "e.png", "", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Write(list, QByteArray("OTHER/x.png\n") + row.line + "\n");
        s.Page()->m_strPaperPicture = row.picture;
        const QString local = paper + row.local;
        if (*row.local) {
            Write(local, "old");
            QFile::setPermissions(local, QFileDevice::ReadOwner); // read-only
        }
        CMessageBoxScript boxes;
        Command(s, 32788);
        ASSERT_EQ(boxes.Count(), row.ok ? 0 : 1);
        if (!row.ok) {
            EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Le téléchargement a échoué"));
        }
        if (*row.local) {
            EXPECT_EQ(Read(local), row.ok ? Png(8, 8, Qt::blue) : QByteArray("old"));
            EXPECT_FALSE(QFile::exists(local + "old"));
        }
        EXPECT_EQ(Read(content.file("outside.png")), QByteArray("outside"));
    }
    // A link inside the paper folder that leads outside: refused before
    // anything is made through it.
    QDir().mkpath(content.file("elsewhere"));
    ASSERT_TRUE(QFile::link(content.file("elsewhere"), paper + "LINK"));
    Write(list, "LINK/NEW/pic.png\n");
    s.Page()->m_strPaperPicture = "pic.png";
    {
        CMessageBoxScript boxes;
        Command(s, 32788);
        EXPECT_EQ(boxes.Count(), 1);
        EXPECT_FALSE(QFileInfo::exists(content.file("elsewhere/NEW")));
    }

    // A slow answer: the wait box's "Annuler" ends it within a second, with
    // no failure message and the old picture kept.
    Write(list, "slow\n");
    s.Page()->m_strPaperPicture = "slow";
    Write(paper + "slow", "old");
    pavo_test::CancelWaitBox cancel(800);
    {
        CMessageBoxScript boxes;
        Command(s, 32788);
        const auto endedAt = std::chrono::steady_clock::now();
        EXPECT_EQ(boxes.Count(), 0);
        EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - cancel.clickedAt).count(), 1000);
        EXPECT_EQ(Read(paper + "slow"), QByteArray("old"));
    }

    // A picture the list does not name: nothing happens, silently.
    s.Page()->m_strPaperPicture = "absent.png";
    CMessageBoxScript boxes;
    Command(s, 32788);
    EXPECT_EQ(boxes.Count(), 0);
}

namespace {

int GuideCount(CPage* page, bool horizontal)
{
    int n = 0;
    POSITION pos = horizontal ? page->GetFirstHorzGuidePosition() : page->GetFirstVertGuidePosition();
    while (pos) {
        horizontal ? page->GetNextHorzGuide(pos) : page->GetNextVertGuide(pos);
        ++n;
    }
    return n;
}

// Fills the split dialog and ends it with a button.
void AnswerSplit(const char* down, const char* across, int button)
{
    pavo_test::WhenModal([=] {
        qobject_cast<QLineEdit*>(pavo_test::ModalControl(CDlgPartagePage::IDC_HORIZONTAL))->setText(down);
        qobject_cast<QLineEdit*>(pavo_test::ModalControl(CDlgPartagePage::IDC_VERTICAL))->setText(across);
        pavo_test::ClickModal(button);
    });
}

} // namespace

TEST(ViewPageCmds, SplitThePageIntoEqualParts)
{
    ViewScene s;
    CPage* page = s.Page();
    s.view.m_alignTargets = 1;
    AnswerSplit("2", "3", IDCANCEL);
    Command(s, 32906);
    EXPECT_EQ(s.Tasks().GetDoneCount(), 0);

    AnswerSplit("2", "3", IDOK);
    Command(s, 32906);
    ASSERT_EQ(GuideCount(page, true), 1);
    ASSERT_EQ(GuideCount(page, false), 2);
    POSITION pos = page->GetFirstVertGuidePosition();
    page->GetNextVertGuide(pos);
    EXPECT_EQ(page->GetNextVertGuide(pos)->m_nPosition,
              page->m_ptPosition.x + int((long long)page->GetPageSize().cx * 2 / 3));
    EXPECT_EQ(s.view.m_alignTargets, 5); // the guides are shown
    EXPECT_EQ(s.Tasks().GetDoneCount(), 1);

    // 1 x 1 on a page with guides: the question, and no new guide.
    CMessageBoxScript boxes({IDNO});
    AnswerSplit("1", "1", IDOK);
    Command(s, 32906);
    EXPECT_EQ(boxes.Count(), 1);
    EXPECT_EQ(boxes.Boxes()[0].text, CString::FromUtf8("Supprimer les repères existants ?"));
    EXPECT_EQ(GuideCount(page, true) + GuideCount(page, false), 3);
    boxes.Queue(IDYES);
    AnswerSplit("1", "1", IDOK);
    Command(s, 32906);
    EXPECT_EQ(GuideCount(page, true) + GuideCount(page, false), 0);
    s.Tasks().Undo();
    EXPECT_EQ(GuideCount(page, true) + GuideCount(page, false), 3);
}

// The arrows run from 1 to 50; a typed count up to 999 is taken, a larger
// one or a text that is no count keeps the dialog open with the framework's
// message.
TEST(ViewPageCmds, SplitCountsOfTheArrowsAndTyped)
{
    ViewScene s;
    auto edit = [](int id) { return qobject_cast<QLineEdit*>(pavo_test::ModalControl(id)); };
    CMessageBoxScript boxes({IDOK, IDOK});
    QString low, high;
    pavo_test::WhenModal([&] {
        QLineEdit* down = edit(CDlgPartagePage::IDC_HORIZONTAL);
        QWidget* arrows = pavo_test::ModalControl(CDlgPartagePage::IDC_SPIN_HORIZONTAL);
        const QPoint up(arrows->width() / 2, 1), below(arrows->width() / 2, arrows->height() - 2);
        QTest::mouseClick(arrows, Qt::LeftButton, {}, below);
        low = down->text();
        for (int i = 0; i < 60; ++i)
            QTest::mouseClick(arrows, Qt::LeftButton, {}, up);
        high = down->text();
        for (const char* refused : {"1000", "a"}) {
            down->setText(refused);
            pavo_test::ClickModal(IDOK); // refused: the dialog stays
        }
        down->setText("99");
        edit(CDlgPartagePage::IDC_VERTICAL)->setText("0");
        pavo_test::ClickModal(IDOK);
    });
    Command(s, 32906);
    EXPECT_EQ(low, "1");
    EXPECT_EQ(high, "50");
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_NE(boxes.Boxes()[0].text.Find("0"), -1);   // the range message names its bounds
    EXPECT_NE(boxes.Boxes()[0].text.Find("999"), -1);
    EXPECT_NE(boxes.Boxes()[0].text, boxes.Boxes()[1].text); // "a" is no number at all
    EXPECT_EQ(GuideCount(s.Page(), true), 98);
    EXPECT_EQ(GuideCount(s.Page(), false), 0);
}
