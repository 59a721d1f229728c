// The document's file operations: the backup copy and its order, plain and
// gzip saves, Save turning into Save As, recovery names, reports of failed
// opens and saves, and saves killed or cut short in a child process.
#include "document/CTavixDoc.h"

#include "document/AppFolders.h"
#include "app/CTavixApp.h"
#include "document/CPage.h"
#include "document/DocumentFormat.h"
#include "platform/afx/CArchive.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CCmdUI.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/document/RawFiles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QTimer>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using document_test::Entries;
using document_test::Name;
using document_test::ReadRaw;
using document_test::WriteRaw;

namespace {

// A document whose whole content is one text, so that a test knows every
// byte a save writes.
class TextDoc : public CTavixDoc {
public:
    // The same single string goes out and comes back, so a plain file holds the string's archive
    // record and nothing else. The tests rely on this when they compare raw bytes.
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << m_text;
        else
            ar >> m_text;
    }
    CString m_text;
};

// Text that does not compress, so that a save takes its time and its size.
CString Noise(int bytes, unsigned seed)
{
    // A linear congruential generator: each step updates the seed, and its upper 16 bits pick one
    // of 26 letters. Equal seeds give equal texts, and unsigned arithmetic wraps around without
    // undefined behaviour. A random letter carries about 4.7 bits, so gzip can still take roughly
    // 40 percent off.
    std::string text(size_t(bytes), '\0');
    for (char& c : text)
        c = char('a' + ((seed = seed * 1103515245u + 12345u) >> 16) % 26);
    return CString(text.c_str());
}

// The text of a document file, or "?" when it does not open.
std::string Reopen(const QString& path)
{
    // A failed open reports through a message box. The script records it here, so the caller only
    // sees the "?".
    CMessageBoxScript boxes;
    TextDoc doc;
    if (!doc.OnOpenDocument(Name(path)))
        return "?";
    return doc.m_text.str();
}

struct FileCommands : ::testing::Test {
    // Compression starts switched on for each test, as gtest builds a new fixture every time.
    // Tests that look at the plain bytes have to set it to 0 themselves.
    FileCommands() { app.app.m_defaults.m_compressFile = 1; }
    document_test::NoPrinterApp app;
    pavo_test::ScratchDir dir;
};

// The backup's name is the target's with its last three characters replaced, so both a.qvs and
// a.qvt lead to a.bak. The cases share one folder, and each therefore has to clear what an earlier
// one left.
TEST_F(FileCommands, BackupKeepsTheOldDocumentOnlyForQvsFiles)
{
    struct Case {
        const char* what;
        const char* name;
        int backupSetting;
        QByteArray old; // empty: no file before the save
        bool backupExpected;
    } cases[] = {
        {"document", "a.qvs", 1, "ancien contenu", true},
        {"upper-case extension", "B.QVS", 1, "ancien contenu", true},
        {"template", "a.qvt", 1, "ancien modèle", false},
        {"setting off", "c.qvs", 0, "ancien contenu", false},
        {"empty old file", "d.qvs", 1, "", false},
    };
    for (const Case& c : cases) {
        app.app.m_defaults.m_backupFile = c.backupSetting;
        const QString target = dir.file(c.name);
        const QString backup = target.left(target.size() - 3) + "bak";
        // Opening for writing creates the target or truncates it to zero bytes. The row with an
        // empty old content thus saves over an existing empty file, for which no backup is
        // expected.
        QFile(target).open(QIODevice::WriteOnly);
        QFile::remove(backup);
        if (!c.old.isEmpty())
            WriteRaw(target, c.old);
        WriteRaw(backup.left(backup.size() - 3) + "old", "x"); // an unrelated neighbour
        TextDoc doc;
        doc.m_text = "nouveau";
        ASSERT_TRUE(doc.OnSaveDocument(Name(target))) << c.what;
        EXPECT_EQ(Reopen(target), "nouveau") << c.what;
        EXPECT_EQ(QFile::exists(backup), c.backupExpected) << c.what;
        if (c.backupExpected) {
            // The old content is no valid document, so it is compared byte for byte: the backup
            // must hold the former file as it was, not a document read and written again.
            EXPECT_EQ(ReadRaw(backup), c.old) << c.what;
        }
    }
    // Only the documents, their backups and the neighbours: no stray file.
    for (const QString& name : Entries(dir.path()))
        EXPECT_FALSE(name.startsWith('.')) << name.toStdString();
}

// Only one generation is kept. The first save finds no file to back up, the second leaves "un" in
// carte.bak, and the third replaces that with "deux".
TEST_F(FileCommands, SecondSaveReplacesTheBackupWithThePreviousVersion)
{
    app.app.m_defaults.m_backupFile = 1;
    const QString target = dir.file("carte.qvs");
    TextDoc doc;
    for (const char* text : {"un", "deux", "trois"}) {
        doc.m_text = text;
        ASSERT_TRUE(doc.OnSaveDocument(Name(target)));
    }
    EXPECT_EQ(Reopen(target), "trois");
    EXPECT_EQ(Reopen(dir.file("carte.bak")), "deux");
}

TEST_F(FileCommands, CompressFileChoosesPlainOrGzipAndBothReopen)
{
    for (int compress : {0, 1}) {
        app.app.m_defaults.m_compressFile = compress;
        const QString target = dir.file(QStringLiteral("doc%1.qvs").arg(compress));
        TextDoc doc;
        doc.m_text = "Carte de voeux";
        ASSERT_TRUE(doc.OnSaveDocument(Name(target)));
        const QByteArray raw = ReadRaw(target);
        // A gzip stream starts with the bytes 1F 8B. The plain file is the string's length, 14 or
        // 0x0E, followed by its 14 characters. The literal is split after \x0e because the C and a
        // of "Carte" are hexadecimal digits and would be taken into the escape.
        if (compress)
            EXPECT_TRUE(raw.startsWith("\x1f\x8b"));
        else
            EXPECT_EQ(raw, QByteArray("\x0e" "Carte de voeux"));
        EXPECT_EQ(Reopen(target), "Carte de voeux");
        EXPECT_FALSE(doc.IsModified());
    }
}

TEST_F(FileCommands, FailedSaveIsReportedAndKeepsTheDocumentsName)
{
    // The folder is not created, so the save has nowhere to put its file.
    const QString target = dir.file("dossier-absent/a.qvs");
    TextDoc doc;
    doc.SetPathName(Name(dir.file("ancien.qvs")), FALSE);
    doc.SetModifiedFlag(TRUE);
    CMessageBoxScript boxes;
    EXPECT_FALSE(doc.OnSaveDocument(Name(target)));
    // A fatal check, since the next line indexes the first box.
    ASSERT_EQ(boxes.Count(), 1);
    EXPECT_FALSE(boxes.Boxes()[0].text.IsEmpty());
    EXPECT_EQ(doc.GetPathName(), Name(dir.file("ancien.qvs")));
    // The " *" comes from the modified flag set above. After the failure the path, the title's
    // mark and the flag must all be as before, so that the document still counts as unsaved under
    // its former name.
    EXPECT_EQ(doc.GetTitle(), CString("ancien.qvs *"));
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(FileCommands, ADocumentCutShortIsReportedWithItsName)
{
    // Without compression the cuts fall in the document's own records. In a gzip file they would
    // test the decompression instead.
    app.app.m_defaults.m_compressFile = 0;
    {
        CTavixDoc doc;
        doc.InsertPage(-2, nullptr);
        ASSERT_TRUE(doc.OnSaveDocument(Name(dir.file("entier.qvs"))));
    }
    const QByteArray whole = ReadRaw(dir.file("entier.qvs"));
    // One cut loses just the last four bytes, the other half of the file, so both a nearly
    // complete and a badly truncated document must be refused.
    for (int cut : {whole.size() - 4, whole.size() / 2}) {
        WriteRaw(dir.file("coupe.qvs"), whole.left(cut));
        CMessageBoxScript boxes;
        CTavixDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(Name(dir.file("coupe.qvs")))) << cut;
        ASSERT_EQ(boxes.Count(), 1) << cut;
        EXPECT_GE(boxes.Boxes()[0].text.Find("coupe.qvs"), 0) << boxes.Boxes()[0].text.str();
    }
}

TEST_F(FileCommands, OpenFailuresAreReportedAndLeaveNoContent)
{
    // The length is passed explicitly because the data contains a zero byte, where a constructor
    // without a length would stop. The two leading bytes mark the file as gzip, and what follows
    // is not a valid stream.
    WriteRaw(dir.file("abime.qvs"), QByteArray("\x1f\x8b\x08\x00 pas vraiment du gzip", 24));
    for (const char* name : {"absent.qvs", "abime.qvs"}) {
        CMessageBoxScript boxes;
        TextDoc doc;
        EXPECT_FALSE(doc.OnOpenDocument(Name(dir.file(name)))) << name;
        EXPECT_EQ(boxes.Count(), 1) << name;
        EXPECT_TRUE(doc.m_text.IsEmpty()) << name;
    }
}

// Each case sends the Save command and watches whether a file dialog opens. Where one does, it is
// cancelled and the existing file must keep its bytes; where none does, the new text must be in
// the file.
TEST_F(FileCommands, SaveTurnsIntoSaveAsForTemplatesReadOnlyAndUnsavedFiles)
{
    WriteRaw(dir.file("modele.qvt"), "modèle");
    WriteRaw(dir.file("protege.qvs"), "protégé");
    QFile::setPermissions(dir.file("protege.qvs"), QFile::ReadOwner | QFile::ReadGroup);
    WriteRaw(dir.file("libre.qvs"), "libre");
    struct Case {
        const char* what;
        QString path; // empty: never saved
        int advanced;
        bool dialogExpected;
    } cases[] = {
        {"template", dir.file("modele.qvt"), 0, true},
        {"template in advanced mode", dir.file("modele.qvt"), 1, false},
        {"read-only file", dir.file("protege.qvs"), 0, true},
        {"never saved", QString(), 0, true},
        {"ordinary file", dir.file("libre.qvs"), 0, false},
    };
    for (const Case& c : cases) {
        app.app.m_content.m_advancedMode = c.advanced;
        const QByteArray before = c.path.isEmpty() ? QByteArray() : ReadRaw(c.path);
        TextDoc doc;
        doc.m_text = "enregistré";
        if (!c.path.isEmpty())
            doc.SetPathName(Name(c.path), FALSE);
        bool dialogShown = false;
        // The timer fires at the next turn of an event loop. If Save opens a dialog, that is the
        // dialog's own modal loop, and the lambda can close it; otherwise the command would wait
        // for a user.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialogShown = true;
                box->reject();
            }
        });
        doc.OnCmdMsg(ID_FILE_SAVE, CN_COMMAND, 0);
        // Without a dialog the timer is still pending at this point. It must fire before the
        // iteration ends, as the lambda refers to this iteration's dialogShown.
        QApplication::processEvents();
        EXPECT_EQ(dialogShown, c.dialogExpected) << c.what;
        if (c.dialogExpected && !c.path.isEmpty()) {
            EXPECT_EQ(ReadRaw(c.path), before) << c.what;
        }
        if (!c.dialogExpected) {
            EXPECT_EQ(Reopen(c.path), "enregistré") << c.what;
        }
    }
    app.app.m_content.m_advancedMode = 0;
}

TEST_F(FileCommands, SaveAsVersion3xWritesThe3xHeader)
{
    app.app.m_content.m_advancedMode = 1;
    app.app.m_defaults.m_compressFile = 0; // plain, so the header can be read as it is
    CMessageBoxScript boxes;
    CTavixDoc doc;
    auto* pPage = new CPage;
    pPage->SetName("Page 1");
    doc.InsertPage(-2, pPage);
    const QString path = dir.file("ancien.qvs");
    QStringList filters;
    // Set up before SaveAs, which blocks in the dialog until the lambda has chosen a filter and a
    // file and accepted.
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            filters = box->nameFilters();
            // The third filter is the 3.x one. With fewer filters value(2) yields an empty string
            // instead of failing, and the size check after SaveAs reports the problem.
            box->selectNameFilter(filters.value(2));
            box->selectFile(path);
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(box, "accept");
        }
    });
    EXPECT_TRUE(doc.SaveAs());
    app.app.m_content.m_advancedMode = 0;
    ASSERT_EQ(filters.size(), 3) << "current, 5.00 & 5.01, 3.x";
    EXPECT_EQ(doc.m_nSaveFormat, 3);
    const QByteArray bytes = ReadRaw(path);
    EXPECT_TRUE(bytes.contains(kFile3xProductName));
    EXPECT_TRUE(bytes.contains(kFile3xProductVersion));
    EXPECT_FALSE(bytes.contains(kFileProductVersion));
}

// The name is built from the folder, "qvs", the title without its extension and cut at a blank, #
// or ;, a part that tells documents apart, and the extension asked for. Dots inside the title do
// not cut it: "a.b.c.qvs" keeps "a.b.c".
TEST_F(FileCommands, RecoveryNamesCutTheTitleAndNeverMeet)
{
    const CString folder = GetAppDataFolder(FALSE);
    struct Case {
        const char* title;
        const char* start;
    } cases[] = {
        {"Carte de visite.qvs *", "qvsCarte."},
        {"Fiche#2.qvs", "qvsFiche."},
        {"Menu;du;jour", "qvsMenu."},
        {"a.b.c.qvs", "qvsa.b.c."},
    };
    for (const Case& c : cases) {
        CTavixDoc doc;
        doc.SetTitle(c.title);
        const CString name = doc.GetRecoveryFileName("tmp");
        EXPECT_EQ(name.Left(folder.GetLength()), folder) << c.title;
        EXPECT_EQ(name.Mid(folder.GetLength(), int(strlen(c.start))), CString(c.start)) << c.title;
        EXPECT_EQ(name.Right(4), CString(".tmp")) << c.title;
        EXPECT_EQ(doc.GetRecoveryFileName("tmp"), name) << c.title; // stable for the document
        EXPECT_EQ(doc.GetTitle(), CString(c.title)); // the mark stays
    }
    // Both titles are cut to "Carte", so the two names start alike with "qvsCarte." and only the
    // rest can keep them apart.
    CTavixDoc a, b;
    a.SetTitle("Carte A");
    b.SetTitle("Carte B");
    EXPECT_NE(a.GetRecoveryFileName("tmp"), b.GetRecoveryFileName("tmp"));
}

TEST_F(FileCommands, SuccessfulSaveDeletesTheRecoveryFileUnderBothNames)
{
    TextDoc doc;
    doc.SetTitle("Sans titre1");
    // Taken before the save, because the name follows the title: "Sans titre1" gives a name in
    // "qvsSans.", while after the save the title is "Fiche.qvs". The file under the former name
    // must go as well.
    const CString oldRecovery = doc.GetRecoveryFileName("tmp");
    WriteRaw(oldRecovery.ToQString(), "récupération");
    ASSERT_TRUE(doc.OnSaveDocument(Name(dir.file("Fiche.qvs"))));
    EXPECT_FALSE(QFile::exists(oldRecovery.ToQString()));
    EXPECT_EQ(doc.GetTitle(), CString("Fiche.qvs"));
}

// The child's checks, as exit codes: 0 all well.
int SaveCutByTheFileSizeLimit(const QString& folder)
{
    std::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead
    // The limit holds for the whole process, and an unprivileged process cannot raise a lowered
    // hard limit again, hence the separate child.
    const rlimit limit{64 * 1024, 64 * 1024};
    if (::setrlimit(RLIMIT_FSIZE, &limit) != 0)
        return 10;
    TextDoc doc;
    // The text exceeds the 64 KB limit in both modes: 200 KB plain, and still well over 100 KB
    // after gzip.
    doc.m_text = Noise(200 * 1024, 7);
    CMessageBoxScript boxes;
    if (doc.OnSaveDocument(Name(folder + "/a.qvs")))
        return 11;
    if (boxes.Count() != 1)
        return 12;
    const QString text = boxes.Boxes()[0].text.ToQString();
    if (text != QStringLiteral("Disque plein lors de l'accès à %1.").arg(folder + "/a.qvs"))
        return 13;
    return 0;
}

TEST_F(FileCommands, SaveCutShortByTheFileSizeLimitChangesNothing)
{
    app.app.m_defaults.m_backupFile = 1;
    for (int compress : {0, 1}) {
        app.app.m_defaults.m_compressFile = compress;
        WriteRaw(dir.file("a.qvs"), "version en place");
        WriteRaw(dir.file("a.bak"), "version d'avant");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // _exit ends the child at once, so the copied fixture's destructors and gtest's reporting
        // do not run a second time there.
        if (child == 0)
            _exit(SaveCutByTheFileSizeLimit(dir.path()));
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal has no exit code and is caught here.
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check " << WEXITSTATUS(status) << ", compress " << compress;
        EXPECT_EQ(ReadRaw(dir.file("a.qvs")), QByteArray("version en place"));
        EXPECT_EQ(ReadRaw(dir.file("a.bak")), QByteArray("version d'avant"));
        // The listing must show just the two files, so the aborted save has also removed whatever
        // it had begun to write.
        EXPECT_EQ(Entries(dir.path()), (QStringList{"a.bak", "a.qvs"}));
    }
}

TEST_F(FileCommands, SaveKilledAtRandomMomentsLeavesTheOldOrTheNewDocument)
{
    app.app.m_defaults.m_backupFile = 1;
    const QString target = dir.file("agenda.qvs");
    const CString texts[2] = {Noise(120 * 1024, 1), Noise(120 * 1024, 2)};
    // The fixed seed repeats the same draws in each run, though the exact step a kill hits still
    // depends on the machine.
    std::mt19937 random(20261214);
    int sawOld = 0, sawNew = 0;
    {
        TextDoc first; // so that every round has a backup to keep
        first.m_text = texts[1];
        ASSERT_TRUE(first.OnSaveDocument(Name(target)));
    }
    for (int round = 0; round < 50; ++round) {
        app.app.m_defaults.m_compressFile = round % 2;
        // The two texts swap roles each round: round 0 starts from text 0 and the child writes
        // text 1, round 1 the reverse.
        const int from = round % 2, to = 1 - from;
        // Nanoseconds divided by 1000 give microseconds, the unit usleep takes. A save of 10 ms
        // makes a window of 80000 + 30000, so the kill comes within 110 ms.
        QElapsedTimer saving;
        saving.start();
        {
            TextDoc doc;
            doc.m_text = texts[from];
            ASSERT_TRUE(doc.OnSaveDocument(Name(target)));
        }
        // The kill's moment spans a few saves as long as this one, so that
        // a slow machine (sanitizers, load) still sees some saves finish.
        const int window = 80000 + 3 * int(saving.nsecsElapsed() / 1000);
        const QByteArray oldBytes = ReadRaw(target);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        // The child never leaves its loop; only the SIGKILL ends it.
        if (child == 0) {
            TextDoc doc;
            doc.m_text = texts[to];
            for (;;) // each save replaces the last: the kill lands at any step
                doc.OnSaveDocument(Name(target));
        }
        usleep(useconds_t(std::uniform_int_distribution<int>(0, window)(random)));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        const std::string text = Reopen(target);
        ASSERT_TRUE(text == texts[from].str() || text == texts[to].str()) << "round " << round;
        // The child writes nothing but the other text, so finding the old one means that no save
        // of the child took effect, and the file must be untouched to the byte.
        if (text == texts[from].str()) {
            EXPECT_EQ(ReadRaw(target), oldBytes) << "round " << round;
            ++sawOld;
        } else {
            ++sawNew;
        }
        // The backup is always a whole document too.
        const std::string backup = Reopen(dir.file("agenda.bak"));
        // Either text is right: the backup holds text "from" after one finished save of the child
        // and text "to" after several.
        EXPECT_TRUE(backup == texts[0].str() || backup == texts[1].str()) << "round " << round;
        for (const QString& name : Entries(dir.path()))
            if (name.startsWith('.'))
                QFile::remove(dir.file(name)); // a killed writer's hidden temporary file
    }
    // Only finished saves are required. How often the old document survives is a matter of timing,
    // so that count is just recorded.
    EXPECT_GT(sawNew, 0);
    RecordProperty("old", sawOld);
}

} // namespace
