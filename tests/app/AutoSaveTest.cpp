// The timed auto-save on a fake message clock, the reopening of a crashed
// program's recovery files and the clean-up at exit.
#include "document/AppFolders.h"
#include "app/CMainFrame.h"
#include "app/CTavixApp.h"
#include "document/RecoveryFiles.h"
#include "document/CTavixDoc.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CInstanceLock.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/MessageClock.h"
#include "tests/common/TestUtil.h"
#include "view/CTavixView.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <csignal>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A document whose whole content is one string. It counts its writes, so a test can tell how many
// times auto-save stored it; reading does not count.
class TextDoc : public CTavixDoc {
public:
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ++m_nWrites;
            ar << m_text;
        } else {
            ar >> m_text;
        }
    }
    CString m_text;
    int m_nWrites = 0;
};

// Bare names in name order. The "qvs*.path" records are not included, so a test that cares about
// them must list them itself.
QStringList RecoveryFiles()
{
    return QDir(GetAppDataFolder(FALSE).ToQString()).entryList({"qvs*.tmp", "qvs*.tmq"}, QDir::Files, QDir::Name);
}

// ASSERT_TRUE leaves only this helper: after a failed open the calling test goes on without the
// file. The file is closed on return, so the program under test can read it at once.
void WriteRaw(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A plain archive holding one text, as TextDoc writes it.
QByteArray TextFile(const char* text)
{
    // One length byte, then the characters: "abc" gives 3, 'a', 'b', 'c'. This suits only short
    // texts, whose length fits in that byte.
    return QByteArray(1, char(strlen(text))) + text;
}

// Runs the application with TextDoc as its document type and with m_now as the message clock, so
// minutes of auto-save pass without waiting. The casts to TextDoc in the tests rely on the factory
// set in the constructor.
class AutoSave : public ::testing::Test {
protected:
    AutoSave()
    {
        m_app.SetRegistryKey("Tavix");
        m_app.AddDocumentTemplate();
        Template()->SetDocumentFactory([] { return new TextDoc; });
        EXPECT_TRUE(m_app.CreateMainFrame());
        SetMessageClock([this] { return m_now; });
    }
    // The clock function holds this fixture's address, so it is taken out here; left in place it
    // would read a destroyed object in a later test.
    ~AutoSave() override
    {
        m_app.CloseAllDocuments(TRUE);
        SetMessageClock({});
    }

    CDocTemplate* Template()
    {
        POSITION pos = m_app.GetFirstDocTemplatePosition();
        return m_app.GetNextDocTemplate(pos);
    }
    // Setting m_text directly does not mark the document as modified; a test that wants it
    // auto-saved calls SetModifiedFlag itself.
    TextDoc* NewDoc(const char* text)
    {
        auto* doc = static_cast<TextDoc*>(Template()->OpenDocumentFile(nullptr));
        doc->m_text = text;
        return doc;
    }
    // A key message at time t.
    void Message(DWORD t)
    {
        // The clock and the message carry the same time, so both sources agree.
        m_now = t;
        MSG msg{};
        msg.message = WM_KEYDOWN;
        msg.time = t;
        m_app.PreTranslateMessage(&msg);
    }

    pavo_test::ScratchDir m_dir;
    // Declared before m_app so that the scratch folders are in force before the application is
    // built, and until after it is destroyed.
    pavo_test::ScopedXdgHome m_xdg{m_dir.path(), m_dir.file("Documents"), m_dir.file("Images")};
    CTavixApp m_app;
    DWORD m_now = 0;
};

TEST_F(AutoSave, ModifiedDocumentsAreWrittenEveryDelayOfMessageTime)
{
    m_app.m_defaults.m_delay = 5;
    TextDoc* edited = NewDoc("modifié");
    TextDoc* untouched = NewDoc("intact");
    edited->SetModifiedFlag(TRUE);
    // Taken after the modified flag is set, so the later comparison covers the title as it stands
    // for a modified document.
    const CString title = edited->GetTitle();
    const int tasks = edited->m_taskStack.GetCount();
    const CString file = edited->GetRecoveryFileName("tmp");

    // With a delay of 5 minutes a write is due 300000 ms after the previous one or after the
    // start. The step back to 500 matters because times are unsigned: 500 - 601000 would wrap to
    // 4294366796 and look like a long overdue save. Instead the count restarts at 500 and the next
    // write comes at 300500.
    struct Step {
        DWORD time;
        int writes; // of the edited document so far
    } steps[] = {
        {1000, 0},            // the first message starts the clock
        {1000 + 299999, 0},
        {1000 + 300000, 1},   // five minutes of message time
        {1000 + 450000, 1},
        {1000 + 600000, 2},   // and five more
        {500, 2},             // the clock went back: start again
        {500 + 299999, 2},
        {500 + 300000, 3},
    };
    for (const Step& s : steps) {
        Message(s.time);
        EXPECT_EQ(edited->m_nWrites, s.writes) << s.time;
    }
    EXPECT_TRUE(QFile::exists(file.ToQString()));
    EXPECT_EQ(untouched->m_nWrites, 0);
    // The document is as it was: modified, same title, same undo history.
    EXPECT_TRUE(edited->IsModified());
    EXPECT_EQ(edited->GetTitle(), title);
    EXPECT_EQ(edited->m_taskStack.GetCount(), tasks);
    // Writing the recovery file must not make it the document's own file, or the next Save would
    // go there.
    EXPECT_EQ(edited->GetPathName(), CString());

    // The last write was at 300500 and the message comes at 900500, two full delays later, so only
    // the switched-off option explains the missing write.
    m_app.m_defaults.m_autoBack = 0;
    Message(500 + 900000);
    EXPECT_EQ(edited->m_nWrites, 3);
}

TEST_F(AutoSave, TheClockRunsWithoutMessagesToo)
{
    m_app.m_defaults.m_delay = 1;
    TextDoc* edited = NewDoc("modifié");
    edited->SetModifiedFlag(TRUE);
    Message(1000); // the last key before the user walks away
    // The main window's timer counts the time on its own.
    QTimer* timer = m_app.m_pMainFrame->m_hWnd->findChild<QTimer*>(QStringLiteral("autoSaveClock"));
    ASSERT_TRUE(timer);
    EXPECT_EQ(timer->interval(), CTavixApp::kAutoSaveTick);
    // Checked separately, because the loop below fires the signal by hand and would work on a
    // stopped timer too.
    ASSERT_TRUE(timer->isActive());
    // Six ticks of ten seconds, from 11000 to 61000. Only the last completes the minute counted
    // from the key message at 1000, hence a single write.
    for (DWORD t = 1000 + 10000; t <= 1000 + 60000; t += 10000) {
        m_now = t;
        QMetaObject::invokeMethod(timer, "timeout");
    }
    EXPECT_EQ(edited->m_nWrites, 1);
}

TEST_F(AutoSave, DocumentShownInTwoViewsIsWrittenOnce)
{
    TextDoc* doc = NewDoc("deux vues");
    // This view lives on the stack and dies before the fixture closes the documents, so it must be
    // removed from the document at the end of the test.
    CTavixView second;
    doc->AddView(&second);
    doc->SetModifiedFlag(TRUE);
    // Called directly, without the clock. Two views on one document must still give one write, not
    // one per view.
    m_app.AutoSaveDocuments();
    EXPECT_EQ(doc->m_nWrites, 1);
    doc->RemoveView(&second);
}

TEST_F(AutoSave, ClosingDeletesTheRecoveryFileAndReturnsToSelection)
{
    TextDoc* doc = NewDoc("fermé");
    doc->SetModifiedFlag(TRUE);
    m_app.AutoSaveDocuments();
    // The name is read before the close, after which doc must no longer be used.
    const QString file = doc->GetRecoveryFileName("tmp").ToQString();
    ASSERT_TRUE(QFile::exists(file));
    // Any mode but Selection would do; it makes the return to Selection visible.
    m_app.m_mode = EditMode::Reshape;
    doc->OnCloseDocument();
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(m_app.m_mode, EditMode::Selection);
}

TEST_F(AutoSave, ASignalKeepsModifiedDocumentsInRecoveryFilesWithoutAQuestion)
{
    TextDoc* edited = NewDoc("non enregistré");
    TextDoc* clean = NewDoc("enregistré");
    edited->SetModifiedFlag(TRUE);
    const QString file = edited->GetRecoveryFileName("tmp").ToQString();
    CMessageBoxScript boxes;
    // Stores the modified document only, and changes what follows: the later closing steps must
    // neither ask about it nor remove its file.
    m_app.KeepWorkOnSignal();
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(clean->m_nWrites, 0);
    EXPECT_TRUE(m_app.SaveAllModified());
    EXPECT_EQ(boxes.Count(), 0) << "nobody is asked to save";
    // In an ordinary exit either of these two calls removes the recovery file, as other tests here
    // show. After a signal it has to survive both.
    m_app.CloseAllDocuments(FALSE);
    m_app.DeleteOwnRecoveryFiles();
    EXPECT_TRUE(QFile::exists(file)) << "kept for the next start";
}

// In a child: a modified document auto-saved, then the parent is told and
// the child waits for its end.
[[noreturn]] void CrashAfterAnAutoSave(CTavixApp& app, int tell)
{
    // The fork copied the parent's memory, tag included. A new tag, taken before the first
    // recovery file is named, makes that file look like another program's to the parent.
    RenewRecoveryInstanceTag();
    auto* doc = new TextDoc;
    auto* view = new CTavixView;
    doc->AddView(view);
    // FALSE keeps the path out of the recent files.
    doc->SetPathName(CString::FromQString(QDir::homePath() + "/Carte de visite.qvs"), FALSE);
    doc->m_text = "travail en cours";
    doc->SetModifiedFlag(TRUE);
    // The byte is sent only after this returns, so the parent cannot kill the child before the
    // recovery file is written.
    app.AutoSaveDocuments();
    (void)!::write(tell, "x", 1);
    // pause returns after a handled signal, hence the loop. The child must never return, or it
    // would run the rest of the parent's test and its clean-up.
    for (;;)
        ::pause();
}

TEST_F(AutoSave, CrashedProgramsDocumentComesBackModifiedUnderItsOwnName)
{
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        CrashAfterAnAutoSave(m_app, pipeFds[1]);
    char ready = 0;
    // Blocks until the child has auto-saved. SIGKILL then gives the child no chance to tidy up,
    // and waiting for it makes sure it is gone before its files are claimed.
    ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    // One document, one file, looked at before the restore takes it over.
    const QStringList left = RecoveryFiles();
    ASSERT_EQ(left.size(), 1);
    EXPECT_TRUE(left[0].startsWith("qvsCarte."));

    CMessageBoxScript boxes;
    EXPECT_EQ(m_app.RestoreRecoveryFiles(), 1);
    EXPECT_EQ(boxes.Count(), 0);
    ASSERT_EQ(Template()->GetDocumentCount(), 1);
    POSITION pos = Template()->GetFirstDocPosition();
    auto* doc = static_cast<TextDoc*>(Template()->GetNextDoc(pos));
    EXPECT_EQ(doc->m_text, CString("travail en cours"));
    EXPECT_TRUE(doc->IsModified());
    // Saved where the user worked (a recovery file without its record
    // would take the recovery name).
    EXPECT_EQ(doc->GetPathName().ToQString(), QDir::homePath() + "/Carte de visite.qvs");
    EXPECT_EQ(doc->GetTitle(), CString("Carte de visite.qvs *"));
    // Not a recent file; the file is this program's now, until it exits.
    for (const CString& recent : m_app.GetRecentFileList())
        EXPECT_EQ(recent.Find("qvs"), -1);
    // Exactly one file is left, under the name this program gives the document, so the child's
    // name is gone. The section call keeps the part after the last slash, to match the bare names
    // listed.
    EXPECT_EQ(RecoveryFiles(), QStringList{doc->GetRecoveryFileName("tmp").ToQString().section('/', -1)});
    m_app.DeleteOwnRecoveryFiles();
    EXPECT_TRUE(RecoveryFiles().isEmpty());
    // The name records have to go with the files they describe.
    EXPECT_TRUE(QDir(GetAppDataFolder(FALSE).ToQString()).entryList({"qvs*.path"}).isEmpty());
}

TEST_F(AutoSave, AnUntitledDocumentComesBackUntitled)
{
    // The part between the dot and the dash is the tag of the program that wrote the file. Nobody
    // holds a lock for "mort1234", so the file counts as left behind.
    const CString file = GetAppDataFolder(FALSE) + "qvsPavonel1.mort1234-1.tmp";
    WriteRaw(file.ToQString(), TextFile("sauvé"));
    // The title comes from this record. Without one it would be taken from the file's name, as the
    // last test shows.
    ASSERT_TRUE(WriteRecoveredName(file, {"", "Pavonel1"}));
    EXPECT_EQ(m_app.RestoreRecoveryFiles(), 1);
    ASSERT_EQ(Template()->GetDocumentCount(), 1);
    POSITION pos = Template()->GetFirstDocPosition();
    CDocument* doc = Template()->GetNextDoc(pos);
    EXPECT_TRUE(doc->GetPathName().IsEmpty()); // Save asks for a name
    EXPECT_EQ(doc->GetTitle(), CString("Pavonel1 *"));
}

TEST_F(AutoSave, RunningProgramsFilesAreLeftAlone)
{
    const CString folder = GetAppDataFolder(FALSE);
    // Holding the lock for "vivant12" stands in for a second running program; it must stay in
    // scope until the checks are done.
    CInstanceLock other;
    ASSERT_TRUE(other.Acquire(RecoveryLockPath(folder, "vivant12")));
    WriteRaw(folder.ToQString() + "qvsCarte.vivant12-1.tmp", TextFile("à l'autre"));
    EXPECT_EQ(m_app.RestoreRecoveryFiles(), 0);
    // Deleting goes by tag as well, so the other program's file survives this call too.
    m_app.DeleteOwnRecoveryFiles();
    EXPECT_EQ(RecoveryFiles(), QStringList{"qvsCarte.vivant12-1.tmp"});
    EXPECT_EQ(Template()->GetDocumentCount(), 0);
}

TEST_F(AutoSave, UnreadableRecoveryFileIsKeptAndNamed)
{
    const CString folder = GetAppDataFolder(FALSE);
    const QString damaged = folder.ToQString() + "qvsAbime.mort1234-1.tmp";
    // The length is given because the bytes include a zero, at which a plain string would end. The
    // count is 4 bytes, a space and 7 bytes of UTF-8 text.
    WriteRaw(damaged, QByteArray("\x1f\x8b\x08\x00 abîmé", 12));
    // A good file after the damaged one shows that one failure does not stop the others: the
    // result below counts only this one.
    WriteRaw(folder.ToQString() + "qvsBon.mort1234-2.tmp", TextFile("sauvé"));
    CMessageBoxScript boxes;
    EXPECT_EQ(m_app.RestoreRecoveryFiles(), 1);
    ASSERT_EQ(boxes.Count(), 2); // the open's own report, then which file stays
    EXPECT_NE(boxes.Boxes()[1].text.Find(CString::FromQString(damaged)), -1);
    EXPECT_TRUE(QFile::exists(damaged));
    EXPECT_EQ(Template()->GetDocumentCount(), 1);
}

// Does without the fixture because each start needs its own application going through
// InitInstance, with the ordinary document type.
TEST(AutoSaveStart, EmptyStartReopensAStartWithAPathLeavesTheFiles)
{
    pavo_test::ScratchDir dir;
    pavo_test::ScopedXdgHome xdg{dir.path(), dir.file("Documents"), dir.file("Images")};
    const QString crashed = GetAppDataFolder(FALSE).ToQString() + "qvsCarte.mort5678-1.tmp";
    // Both files are real saved documents. The first has a recovery name but no name record, and
    // its tag belongs to no running program.
    for (const QString& path : {crashed, dir.file("lettre.qvs")}) {
        CTavixDoc doc;
        ASSERT_TRUE(doc.OnNewDocument());
        ASSERT_TRUE(doc.OnSaveDocument(CString::FromQString(path)));
    }
    // The order matters: the start with a path must leave the crashed file in place, so that the
    // empty start after it still finds it and takes it.
    for (const QString& line : {dir.file("lettre.qvs"), QString()}) {
        CTavixApp app;
        // Set before InitInstance, which decides from it what to open.
        app.m_lpCmdLine = CString::FromQString(line);
        CMessageBoxScript boxes;
        ASSERT_TRUE(app.InitInstance());
        POSITION pos = app.GetFirstDocTemplatePosition();
        CDocTemplate* docTemplate = app.GetNextDocTemplate(pos);
        // One document in both runs: the recovered one comes instead of a blank one, not beside
        // it.
        ASSERT_EQ(docTemplate->GetDocumentCount(), 1);
        pos = docTemplate->GetFirstDocPosition();
        CDocument* doc = docTemplate->GetNextDoc(pos);
        if (line.isEmpty()) {
            // With no record, the file's name without its extension serves as the title.
            EXPECT_EQ(doc->GetTitle(), CString("qvsCarte.mort5678-1 *"));
            EXPECT_TRUE(doc->IsModified());
            ASSERT_EQ(boxes.Count(), 1);
            EXPECT_TRUE(boxes.Boxes()[0].text.ToQString().startsWith(QStringLiteral("Le programme a récupéré")));
        } else {
            EXPECT_EQ(doc->GetTitle(), CString("lettre.qvs"));
            EXPECT_EQ(boxes.Count(), 0);
        }
        app.CloseAllDocuments(TRUE);
        app.ExitInstance();
        // The crashed run's file outlives a run that did not take it.
        EXPECT_EQ(QFile::exists(crashed), !line.isEmpty());
    }
    // The second run took the crashed file and removed it at exit, so the folder ends with no
    // recovery file.
    EXPECT_TRUE(RecoveryFiles().isEmpty());
}

} // namespace
