// The audio CD list's frame, made as the command makes it with the view's
// text defaults: fitted to its text, every line stays whole.
#include "tables/CCDDB.h"
#include "tests/view/MouseScene.h"
#include "text/CTextRect.h"
#include "text/layout/CBlock.h"

#include <climits>
#include <chrono>
#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QProgressDialog>
#include <QTimer>
#include "platform/win/AfxMessageBox.h"
#include "resources/CommandIds.h"
#include "tests/common/WaitBox.h"
#include "tests/common/TestUtil.h"
#include "tests/view/ViewCommands.h"
#include <gtest/gtest.h>

TEST(AudioList, TheFittedFrameKeepsItsLines)
{
    view_test::MouseScene s;
    CCDDBDiscData disc;
    disc.artist = "Les Essais";
    disc.title = "Trois Pistes";
    disc.trackTitles = {"Aube", "Midi", "Soir"};
    disc.extendedTrackData = {"live", "", ""};
    const std::vector<CCDDBTrackPosition> starts = {{0, 2, 0}, {0, 6, 0}, {0, 9, 30}, {0, 12, 0}};
    std::unique_ptr<CTextRect> frame(new CTextRect(0, 0, s.view.GetZoom(), 0, 0));
    s.view.PrepareTextFrameForList(frame.get(), INT_MAX, INT_MAX);
    frame->InsertCDTrackList(disc, starts, 63);
    const CBlock& laid = *frame->GetBlock()->m_frames[0];
    // Artist, title, a blank line, three tracks and the story's last line.
    EXPECT_EQ(laid.m_lineCount, 7u);
    EXPECT_GE(frame->Rect().Width(), laid.GetContentWidth(FALSE));
    EXPECT_GE(frame->Rect().Height(), laid.GetTextHeight());
}

// "Insertion" > "Liste audio" > "FreeDB...": without a server in the settings
// the message says where to set one; a server that answers slowly is waited
// for under a box whose "Annuler" ends the look-up within a second, with no
// further message and nothing placed.
TEST(AudioList, TheServersLookUpSaysWhereToSetItAndCanBeCancelled)
{
    view_test::MouseScene s;
    pavo_test::ScratchDir dir;
    // A disc image of two audio tracks.
    {
        QFile bin(dir.file("disc.bin"));
        ASSERT_TRUE(bin.open(QIODevice::WriteOnly));
        bin.write(QByteArray(600 * 2352, '\0'));
        QFile cue(dir.file("disc.cue"));
        ASSERT_TRUE(cue.open(QIODevice::WriteOnly));
        cue.write("FILE \"disc.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                  "  TRACK 02 AUDIO\n    INDEX 01 00:04:00\n");
    }
    s.app.SetRegistryKey("Tavix");
    s.app.WriteProfileString("Defaults", "CDDevice", CString::FromQString(dir.file("disc.cue")));
    s.app.WriteProfileString("Defaults", "CDDBServer", "");
    {
        CMessageBoxScript boxes({IDOK, IDOK});
        view_test::Command(s, ID_INSERT_AUDIO_LIST_CDDB);
        ASSERT_EQ(boxes.Count(), 2);
        EXPECT_TRUE(boxes.Boxes()[1].text.ToQString().contains("CDDBServer")) << boxes.Boxes()[1].text.GetString();
        EXPECT_TRUE(boxes.Boxes()[1].text.ToQString().contains(s.app.Profile().UserFile()));
    }

    // A server that sends a byte of its answer every 200 ms.
    QProcess server;
    server.start("python3", {"-c", "import socket, time\n"
                                   "s = socket.socket(); s.bind(('127.0.0.1', 0)); s.listen(4)\n"
                                   "print(s.getsockname()[1], flush=True)\n"
                                   "c, _ = s.accept(); c.recv(4096)\n"
                                   "c.sendall(b'HTTP/1.0 200 OK\\r\\n\\r\\n')\n"
                                   "for _ in range(300):\n"
                                   "    c.sendall(b'2'); time.sleep(0.2)\n"});
    ASSERT_TRUE(server.waitForStarted(10000) && server.waitForReadyRead(10000));
    const QString port = QString::fromUtf8(server.readLine().trimmed());
    s.app.WriteProfileString("Defaults", "CDDBServer",
                             CString::FromQString("http://127.0.0.1:" + port + "/~cddb/cddb.cgi"));
    pavo_test::CancelWaitBox cancel(800);
    CMessageBoxScript boxes({IDOK});
    view_test::Command(s, ID_INSERT_AUDIO_LIST_CDDB);
    const auto endedAt = std::chrono::steady_clock::now();
    server.kill();
    server.waitForFinished(5000);
    EXPECT_NE(cancel.clickedAt, std::chrono::steady_clock::time_point()) << "no wait box with Annuler";
    EXPECT_EQ(boxes.Count(), 1) << "the prompt for the CD only";
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - cancel.clickedAt).count(), 1000);
    EXPECT_EQ(s.view.GetPlacingObject(), nullptr);
    s.app.WriteProfileString("Defaults", "CDDBServer", "");
}
