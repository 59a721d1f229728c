// The per-user local service standing in for DDE: a second start, the
// content pictures' topics, the companion's commands and what is refused.
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "app/DdeChannel.h"
#include "document/CTavixDoc.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/LocalService.h"
#include "platform/win/MountedVolumes.h"
#include "tests/common/TestUtil.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Notes each picture as "path|extension" instead of inserting it, so a test can see what a message
// led to without a real image or a view.
class ServingApp : public CTavixApp {
public:
    void InsertServicePicture(CTavixView*, const CString& path, const char* ext) override
    {
        inserted.push_back(path.ToQString() + u'|' + QString::fromLatin1(ext));
    }
    std::vector<QString> inserted;
};

// Runs a client on another thread while this one serves.
int WhileServing(const std::function<int()>& client)
{
    // The listener answers from this thread's event loop. A client that blocked on the same thread
    // would wait for an answer that could never be sent, hence the second thread.
    std::atomic<bool> done{false};
    int result = 0;
    std::thread t([&] {
        result = client();
        done = true;
    });
    QElapsedTimer clock;
    clock.start();
    // Longer than the 15 seconds Send gives its client, so that a client that times out ends by
    // itself and its result is what the test sees.
    while (!done && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Waits for the client even when the loop ran out of time: result is read only once nothing
    // writes to it any more.
    t.join();
    return result;
}

// A raw message of any bytes, whole or a few bytes at a time with pauses
// between (piece); the listener's answer byte, or -1.
int SendRaw(const QString& socketPath, const QByteArray& bytes, qsizetype piece = 0)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    // Copies one byte less than the array holds; addr was zeroed, so the path always ends in a
    // null.
    std::memcpy(addr.sun_path, path.constData(), std::min<size_t>(path.size(), sizeof addr.sun_path - 1));
    int answer = -1;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
        for (qsizetype sent = 0; sent < bytes.size();) {
            const qsizetype end = piece > 0 ? std::min(bytes.size(), sent + piece) : bytes.size();
            // send may take fewer bytes than it is offered, so the rest of the piece is offered
            // again.
            for (; sent < end;) {
                // MSG_NOSIGNAL turns a connection closed by the listener into an error; SIGPIPE
                // would end the whole test program.
                const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(end - sent), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            // A failed send stops the writing but not the reading below: a listener may refuse a
            // message before it has taken all of it, and its answer still counts.
            if (sent < end)
                break;
            if (piece > 0)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        char c = 0;
        // Blocks until a byte comes or the other side closes; a close without an answer leaves -1.
        if (::recv(fd, &c, 1, 0) == 1)
            answer = c;
    }
    ::close(fd);
    return answer;
}

// An application with its main frame, serving from a scratch installation. The order of the
// members matters: folders, environment and volumes exist before m_app is built and go after it.
class LocalService : public ::testing::Test {
protected:
    LocalService()
    {
        QDir().mkpath(m_dir.file("inst/bin"));
        QDir().mkpath(m_dir.file("inst/share/pavonel/PHOTO"));
        // An empty file is enough, as ServingApp never reads the picture. The checks are EXPECT
        // because a fatal ASSERT cannot be used in a constructor.
        QFile photo(m_dir.file("inst/share/pavonel/PHOTO/plage.jpg"));
        EXPECT_TRUE(photo.open(QIODevice::WriteOnly));
        photo.close();
        // Only the program's path is given, and it need not exist: the pictures are found from it,
        // under ../share/pavonel.
        m_app.m_content.Init(CString::FromQString(m_dir.file("inst/bin/pavonel")));
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        // Creating the frame also starts the service, so each test begins with "QVS" already
        // listening.
        EXPECT_TRUE(m_app.CreateMainFrame());
    }
    ~LocalService() override { m_app.CloseAllDocuments(TRUE); }

    // Counts the documents of the first template only, the one added by the constructor.
    int Documents()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        return m_app.GetNextDocTemplate(pos)->GetDocumentCount();
    }
    // Gives the listener's answer, 1 for taken and 0 for refused; 0 also stands for nobody
    // listening.
    int Send(const char* topic, const QString& text)
    {
        return WhileServing([&] { return SendLocalMessage("QVS", QString::fromLatin1(topic), text, 15000); });
    }

    pavo_test::ScratchDir m_dir;
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CFakeVolumes m_volumes;
    ServingApp m_app;
};

TEST_F(LocalService, TheFrameOffersTheServiceAndTopicsAct)
{
    ASSERT_TRUE(m_app.m_dde.IsServing());
    // A second listener under the same name is refused.
    CLocalService other;
    // The name is held by the frame's own service, whose socket must not be taken for one left
    // behind.
    EXPECT_FALSE(other.Listen("QVS", {}));

    // These two topics are taken with or without a text.
    EXPECT_EQ(Send("NewRef", "tout"), 1);
    EXPECT_EQ(Send("NewModele", ""), 1);
    EXPECT_EQ(Documents(), 0); // only the window came forward

    EXPECT_EQ(Send("NewPhoto", "plage.jpg"), 1);
    EXPECT_EQ(Documents(), 1); // made for the picture
    ASSERT_EQ(m_app.inserted.size(), 1u);
    EXPECT_EQ(m_app.inserted[0], m_dir.file("inst/share/pavonel/PHOTO/plage.jpg") + "|jpg");

    // A picture that is not there: said, nothing inserted.
    CMessageBoxScript script{IDCANCEL, IDOK, IDOK};
    // Still answered 1: the answer says that the message was accepted, and the missing file is
    // reported to the user in a box.
    EXPECT_EQ(Send("NewPhoto", "absente.jpg"), 1);
    EXPECT_GE(script.Count(), 1);
    // Other boxes may come first, so only the last one is compared.
    EXPECT_EQ(script.Boxes().back().text, CString::FromUtf8("Le fichier passé en paramètre n'existe pas."));
    EXPECT_EQ(m_app.inserted.size(), 1u);

    m_app.m_pMainFrame->DestroyWindow();
    delete m_app.m_pMainFrame;
    // Both pointers are cleared because the fixture's destructor still uses the application after
    // the frame is gone.
    m_app.m_pMainFrame = nullptr;
    m_app.m_pMainWnd = nullptr;
    // Called without WhileServing: with nobody listening there is no answer for this thread to
    // give.
    EXPECT_EQ(SendLocalMessage("QVS", "NewRef", "", 1000), 0); // withdrawn with the frame
}

// A second start hands its document over while the program waits in a
// dialog: it has its answer at once, and the document opens only once the
// dialog is closed, not under it.
TEST_F(LocalService, ASecondStartIsAnsweredAtOnceWhileADialogWaits)
{
    const QString path = m_dir.file("carte.qvs");
    ASSERT_TRUE(QFile::copy(pavo_test::DataFile("../document/empty-a4.qvs"), path));
    QDialog dialog(m_app.m_pMainFrame->m_hWnd);
    int answer = -1, during = -1;
    qint64 took = -1;
    // Fires once exec() runs its event loop, so the message arrives while the dialog is really
    // open.
    QTimer::singleShot(0, &dialog, [&] {
        QElapsedTimer clock;
        clock.start();
        answer = Send("Open", path);
        took = clock.elapsed();
        clock.restart(); // time enough for an opening that would not wait
        while (clock.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // Read before reject(), as the document may open as soon as the dialog is gone.
        during = Documents();
        dialog.reject();
    });
    dialog.exec();
    EXPECT_EQ(answer, 1);
    // Far below the client's 15 seconds, so an answer held back until a timeout would show.
    EXPECT_LT(took, 2000);
    EXPECT_EQ(during, 0);
    QElapsedTimer clock;
    clock.start();
    // The opening was put off, so it needs the event loop to run again after exec() has returned.
    while (Documents() == 0 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    EXPECT_EQ(Documents(), 1);
}

TEST_F(LocalService, WhatIsRefusedChangesNothing)
{
    const QString socket = CLocalService::SocketPath("QVS");
    struct Case {
        const char* topic;
        QString text;
    };
    // In turn: an unknown topic; picture names with a parent folder, an absolute path, a backslash
    // and an embedded null; a relative document path; a folder in place of a document. The
    // absolute picture path names a file that exists, so it is its form that is refused.
    const Case cases[] = {{"Inconnu", "plage.jpg"},
                          {"NewPhoto", "../PHOTO/plage.jpg"},
                          {"NewPhoto", m_dir.file("inst/share/pavonel/PHOTO/plage.jpg")},
                          {"NewClipart", "a\\b.emf"},
                          {"NewPhoto", QString("plage") + QChar(0) + ".jpg"},
                          {"Open", "relatif.qvs"},
                          {"Open", m_dir.path()}};
    for (const Case& c : cases)
        EXPECT_EQ(Send(c.topic, c.text), 0) << c.topic << " " << qPrintable(c.text);
    // A megabyte and a broken UTF-8 text, written raw.
    QByteArray huge(6, '\0');
    // A message opens with its length in four big-endian bytes. This one announces 1048576 and
    // really sends that many, so it is refused for its size and not for being cut short.
    qToBigEndian<quint32>(1 << 20, huge.data());
    huge += QByteArray(1 << 20, 'x');
    EXPECT_EQ(WhileServing([&] { return SendRaw(socket, huge); }), 0);
    QByteArray bad = EncodeLocalMessage("NewPhoto", "plage.jpg");
    // 0xC3 begins a two-byte UTF-8 character whose second byte never comes. The length stays
    // right, so only the text is at fault.
    bad[bad.size() - 1] = char(0xC3);
    EXPECT_EQ(WhileServing([&] { return SendRaw(socket, bad); }), 0);
    EXPECT_EQ(Documents(), 0);
    EXPECT_TRUE(m_app.inserted.empty());
    // A refused message must not stop the service for those that follow.
    EXPECT_EQ(Send("NewRef", ""), 1); // still serving
}

// The socket a crashed program left is taken over, and a message that
// comes in pieces, its length split too, is read whole.
TEST_F(LocalService, ALeftSocketIsReplacedAndAMessageInPiecesIsTaken)
{
    // A name of its own, since the fixture's application already listens on "QVS".
    const QString path = CLocalService::SocketPath("Essai");
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(addr.sun_path, name.constData(), size_t(name.size()));
    const int left = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // bind creates the socket's file, and closing the descriptor does not remove it; without a
    // listen, a connection to it is refused.
    ASSERT_EQ(::bind(left, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(left); // its file stays, nobody listening
    ASSERT_TRUE(QFile::exists(path));

    CLocalService service;
    std::vector<QString> got;
    ASSERT_TRUE(service.Listen("Essai", [&](const QString& topic, const QString& text) {
        got.push_back(topic + u':' + text);
        // What the handler returns becomes the client's answer: true gives the 1 expected below.
        return true;
    }));
    const QByteArray message = EncodeLocalMessage("NewPhoto", QStringLiteral("été.jpg"));
    // One byte at a time splits the length, the topic and also each é, which takes two bytes in
    // UTF-8.
    for (int piece : {1, 3, 7})
        EXPECT_EQ(WhileServing([&] { return SendRaw(path, message, piece); }), 1) << piece;
    EXPECT_EQ(got, std::vector<QString>(3, QStringLiteral("NewPhoto:été.jpg")));
    service.Close();
    EXPECT_FALSE(QFile::exists(path)); // withdrawn
}

TEST_F(LocalService, AProgramOfAnotherUserIsRefused)
{
    // Only root may change to another user id.
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to start a child under another uid";
    // Path and message are made before the fork, so the child has them ready.
    const QString socket = CLocalService::SocketPath("QVS");
    const QByteArray message = EncodeLocalMessage("NewPhoto", "plage.jpg");
    const pid_t child = fork();
    // The group is changed before the user: once the root user id is given up, the group can no
    // longer be changed.
    if (child == 0) {
        // Only system calls here: the child of a threaded program.
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
        // Exit code 1 means the message was accepted, 0 that it was not, and 3 above that the user
        // could not be changed. _exit leaves out the exit handlers, which belong to the parent.
        _exit(SendRaw(socket, message) == 1 ? 1 : 0);
    }
    int status = 0;
    QElapsedTimer clock;
    clock.start();
    // WNOHANG keeps this thread free to run the event loop, from which the service deals with the
    // child's connection.
    while (waitpid(child, &status, WNOHANG) == 0 && clock.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(m_app.inserted.empty());
    EXPECT_EQ(Documents(), 0);
}

TEST_F(LocalService, TheCompanionGetsItsCommandsAndAnAbsentOneCostsNothing)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DdeChannel::SendExecute("Q", 2), 0);
    EXPECT_EQ(DdeChannel::SendExecute("Q", 3), 0);
    // With no companion listening, both calls must give up at once, as nothing here could answer
    // them.
    EXPECT_LT(clock.elapsed(), 1000);

    CLocalService companion;
    std::vector<QString> got;
    ASSERT_TRUE(companion.Listen("Vistarium", [&](const QString& topic, const QString& text) {
        got.push_back(topic + u':' + text);
        return true;
    }));
    EXPECT_EQ(WhileServing([] { return DdeChannel::SendExecute("C", 0); }), 1);
    EXPECT_EQ(WhileServing([] { return DdeChannel::SendExecute("Q", 3); }), 1);
    // Both commands go to the one listener, "Vistarium". The number selects the topic, 0 for
    // VistariumSwitch and 3 for QuorvaneSwitch, and the string is the text.
    EXPECT_EQ(got, (std::vector<QString>{"VistariumSwitch:C", "QuorvaneSwitch:Q"}));
}

TEST_F(LocalService, ASecondStartOpensItsFileInTheFirst)
{
    const QByteArray program = qgetenv("PAVO_PROGRAM");
    if (program.isEmpty())
        GTEST_SKIP() << "PAVO_PROGRAM names the program";
    POSITION pos = m_app.GetFirstDocTemplatePosition();
    // Made and saved through the application itself, to have a valid file to hand over.
    auto* made = dynamic_cast<CTavixDoc*>(m_app.GetNextDocTemplate(pos)->OpenDocumentFile(nullptr));
    ASSERT_NE(made, nullptr);
    const QString path = m_dir.file("été.qvs");
    ASSERT_TRUE(made->OnSaveDocument(CString::FromQString(path)));
    // Closed again, so that the single document counted at the end can only come from the second
    // start.
    made->OnCloseDocument();

    QProcess second;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Lets the second program start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    second.setProcessEnvironment(env);
    second.start(QString::fromLocal8Bit(program), {path});
    QElapsedTimer clock;
    clock.start();
    // This thread has to keep serving while the second program runs, or that program would get no
    // answer.
    while (second.state() != QProcess::NotRunning && clock.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(second.state(), QProcess::NotRunning) << second.readAllStandardError().constData();
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    ASSERT_EQ(Documents(), 1);
    // GetNextDocTemplate moved pos on, so it is fetched afresh.
    pos = m_app.GetFirstDocTemplatePosition();
    CDocTemplate* tmpl = m_app.GetNextDocTemplate(pos);
    POSITION d = tmpl->GetFirstDocPosition();
    // The path has an accent, so this also shows that the name came through the command line and
    // the message unchanged.
    EXPECT_EQ(tmpl->GetNextDoc(d)->GetPathName().ToQString(), path);
}

} // namespace
