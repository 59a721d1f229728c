/*
 * Checks saving through a temporary file that takes the target's place only on commit. Each test
 * works in its own scratch folder and follows the same order: construct for a path, optionally
 * name a backup, call CreateTemp for a descriptor, write and close it, then Commit. The outcome is
 * judged from outside, by the folder's entries, the contents and the permission bits. Temporaries
 * are hidden files beside the target, which is how a later save can find and remove those left by
 * a killed writer.
 */
#include "platform/afx/SafeSave.h"

#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Takes over the descriptor and closes it. ASSERT_EQ needs a void function and ends only this
// helper, so after a failed write, or a descriptor of -1, the calling test is marked failed but
// goes on.
void WriteAll(int fd, const std::string& bytes)
{
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), ssize_t(bytes.size()));
    ::close(fd);
}

// A file that cannot be opened reads as "<missing>", so its absence can be compared like any
// content.
std::string ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string("<missing>");
}

// QDir::Hidden is needed to see the temporaries, whose names start with a dot. Folders are not
// listed.
QStringList Entries(const pavo_test::ScratchDir& dir)
{
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

// The mask drops the file type and keeps the permission bits. A failed stat leaves the zeroed
// struct, so the mode reads as 0.
mode_t ModeOf(const std::string& path)
{
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

} // namespace

TEST(SafeSave, CommitReplacesTheTargetAndKeepsItsPermissionBits)
{
    pavo_test::ScratchDir dir;
    const std::string target = dir.fileUtf8("doc.qvs");
    // The umask may cut the mode given to open, so the chmod after it sets exactly the 0640
    // expected at the end.
    WriteAll(::open(target.c_str(), O_CREAT | O_WRONLY, 0600), "old");
    ::chmod(target.c_str(), 0640);

    SafeSave save(target);
    const int fd = save.CreateTemp();
    ASSERT_GE(fd, 0);
    // This is the shape that the cleanup tests below rely on: a dot, the target's name, a varying
    // part and ".tmp".
    const QString tempName = QString::fromStdString(save.TempPath()).section('/', -1);
    EXPECT_TRUE(tempName.startsWith(".doc.qvs.") && tempName.endsWith(".tmp")) << tempName.toStdString();
    EXPECT_EQ(ReadAll(dir.file("doc.qvs")), "old"); // untouched while the new one is written
    WriteAll(fd, "new content");
    ASSERT_TRUE(save.Commit());

    EXPECT_EQ(ReadAll(dir.file("doc.qvs")), "new content");
    // The new content came through another file, so these bits had to be carried over from the old
    // target.
    EXPECT_EQ(ModeOf(target), mode_t(0640));
    EXPECT_EQ(Entries(dir), QStringList{"doc.qvs"});

    // A file its owner may write but not read is synced all the same.
    ::chmod(target.c_str(), 0200);
    // Without root rights this file cannot be opened for reading, so a commit that reopened it
    // that way would fail here.
    SafeSave writeOnly(target);
    WriteAll(writeOnly.CreateTemp(), "write-only");
    ASSERT_TRUE(writeOnly.Commit());
    EXPECT_EQ(ModeOf(target), mode_t(0200));
}

// What a writer killed in the middle of a save left beside the document goes
// at its next save; another document's, other names and a temporary file a
// writer is still filling stay.
TEST(SafeSave, TheNextSaveRemovesStaleTemporaryFilesOfItsTarget)
{
    pavo_test::ScratchDir dir;
    const std::string target = dir.fileUtf8("doc.qvs");
    WriteAll(::open(target.c_str(), O_CREAT | O_WRONLY, 0600), "old");
    // The varying part is eight lower-case letters or digits.
    const QStringList stale = {".doc.qvs.k3x9a0q2.tmp", ".doc.qvs.00000000.tmp"};
    // Each name misses the pattern in one way: upper case, seven characters, another document, no
    // leading dot, something after ".tmp", or no dot after the document's name.
    const QStringList kept = {".doc.qvs.K3X9A0Q2.tmp", ".doc.qvs.k3x9a0q.tmp", ".other.qvs.k3x9a0q2.tmp",
                              "doc.qvs.k3x9a0q2.tmp", ".doc.qvs.k3x9a0q2.tmp~", ".doc.qvsk3x9a0q2a.tmp"};
    for (const QString& name : stale + kept)
        WriteAll(::open(dir.fileUtf8(name).c_str(), O_CREAT | O_WRONLY, 0600), "left by a crash");

    // The name of its temporary fits the pattern, so the cleanup cannot spare it by name; it must
    // notice that the file is in use.
    SafeSave busy(target); // another writer, still at work
    const int busyFd = busy.CreateTemp();
    ASSERT_GE(busyFd, 0);
    const QString busyName = QString::fromStdString(busy.TempPath()).section('/', -1);

    SafeSave save(target);
    WriteAll(save.CreateTemp(), "new");
    ASSERT_TRUE(save.Commit());
    for (const QString& name : stale)
        EXPECT_FALSE(Entries(dir).contains(name)) << name.toStdString();
    for (const QString& name : kept + QStringList{busyName})
        EXPECT_TRUE(Entries(dir).contains(name)) << name.toStdString();

    // The first writer's descriptor and temporary are still good, and the later commit wins:
    // "newer" replaces "new".
    WriteAll(busyFd, "newer");
    ASSERT_TRUE(busy.Commit());
    EXPECT_EQ(ReadAll(dir.file("doc.qvs")), "newer");
    // The six kept names and the target; the busy temporary has become the target.
    EXPECT_EQ(Entries(dir).size(), kept.size() + 1);
}

// A save killed while it made the backup leaves a temporary of the backup:
// the next save with a backup removes it as it removes its target's, and
// leaves those of other names and the one a living writer holds.
TEST(SafeSave, TheNextSaveRemovesStaleTemporaryFilesOfItsBackup)
{
    pavo_test::ScratchDir dir;
    const std::string target = dir.fileUtf8("doc.qvs");
    const std::string backup = dir.fileUtf8("doc.bak");
    WriteAll(::open(target.c_str(), O_CREAT | O_WRONLY, 0600), "old");
    const QStringList stale = {".doc.bak.k3x9a0q2.tmp", ".doc.bak.00000000.tmp"};
    // "held0000" has eight valid characters, so only the lock taken below saves it from removal.
    const QStringList kept = {".doc.bak.K3X9A0Q2.tmp", ".doc.bak.k3x9a0q.tmp", "doc.bak.k3x9a0q2.tmp",
                              ".doc.bak.held0000.tmp"};
    for (const QString& name : stale + kept)
        WriteAll(::open(dir.fileUtf8(name).c_str(), O_CREAT | O_WRONLY, 0600), "left by a crash");
    // The lock belongs to this open file and ends when it is closed, so the descriptor must stay
    // open until after Commit.
    const int held = ::open(dir.fileUtf8(".doc.bak.held0000.tmp").c_str(), O_RDONLY);
    // LOCK_NB makes a conflict fail at once instead of hanging the test.
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);

    SafeSave save(target);
    save.SetBackup(backup);
    WriteAll(save.CreateTemp(), "new");
    ASSERT_TRUE(save.Commit());
    ::close(held);
    for (const QString& name : stale)
        EXPECT_FALSE(Entries(dir).contains(name)) << name.toStdString();
    for (const QString& name : kept)
        EXPECT_TRUE(Entries(dir).contains(name)) << name.toStdString();
    EXPECT_EQ(ReadAll(dir.file("doc.qvs")), "new");
    EXPECT_EQ(ReadAll(dir.file("doc.bak")), "old");
    // The four kept names, the target and its backup.
    EXPECT_EQ(Entries(dir).size(), kept.size() + 2);
}

TEST(SafeSave, DiscardAndDestructionLeaveTheOldFileAlone)
{
    pavo_test::ScratchDir dir;
    const std::string target = dir.fileUtf8("doc.qvs");
    WriteAll(::open(target.c_str(), O_CREAT | O_WRONLY, 0644), "old");
    {
        SafeSave save(target);
        WriteAll(save.CreateTemp(), "half");
        EXPECT_EQ(Entries(dir).size(), 2);
        // Discard removes the temporary at once and leaves the object usable for another
        // CreateTemp.
        save.Discard();
        EXPECT_EQ(Entries(dir), QStringList{"doc.qvs"});
        // This second temporary is left for the destructor to remove.
        WriteAll(save.CreateTemp(), "half again");
    } // destroyed without Commit
    EXPECT_EQ(Entries(dir), QStringList{"doc.qvs"});
    EXPECT_EQ(ReadAll(dir.file("doc.qvs")), "old");
}

TEST(SafeSave, NewTargetGetsTheBitsOfANewFile)
{
    pavo_test::ScratchDir dir;
    const std::string target = dir.fileUtf8("new.qvs");
    // A fixed umask makes the result predictable: 0666 without 022 is 0644. It holds for the whole
    // process, so the old value is put back after the commit.
    const mode_t mask = ::umask(022);
    SafeSave save(target);
    WriteAll(save.CreateTemp(), "x");
    ASSERT_TRUE(save.Commit());
    ::umask(mask);
    EXPECT_EQ(ModeOf(target), mode_t(0644));
}

TEST(SafeSave, SymbolicLinkStaysALinkToTheNewContent)
{
    pavo_test::ScratchDir dir;
    const std::string real = dir.fileUtf8("real.qvs");
    const std::string link = dir.fileUtf8("link.qvs");
    WriteAll(::open(real.c_str(), O_CREAT | O_WRONLY, 0644), "old");
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);

    SafeSave save(link);
    WriteAll(save.CreateTemp(), "new");
    ASSERT_TRUE(save.Commit());
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and report a regular file. A rename
    // onto the link's own path would have replaced the link and left "old" in real.qvs.
    ASSERT_EQ(::lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(ReadAll(dir.file("real.qvs")), "new");
}

TEST(SafeSave, FailuresReportErrno)
{
    pavo_test::ScratchDir dir;
    SafeSave missingFolder(dir.fileUtf8("no/such/doc.qvs"));
    // Cleared first, so that the value checked comes from this call.
    errno = 0;
    EXPECT_EQ(missingFolder.CreateTemp(), -1);
    EXPECT_EQ(errno, ENOENT);

    SafeSave nothingWritten(dir.fileUtf8("doc.qvs"));
    // Without a CreateTemp there is nothing to put in place, so Commit must fail.
    EXPECT_FALSE(nothingWritten.Commit());

    if (::geteuid() != 0) { // root may write any file
        const std::string readOnly = dir.fileUtf8("ro.qvs");
        // The mode 0444 binds later opens only; the descriptor that creates the file can still
        // write "keep".
        WriteAll(::open(readOnly.c_str(), O_CREAT | O_WRONLY, 0444), "keep");
        SafeSave save(readOnly);
        errno = 0;
        // The folder is writable, so a rename over the file would succeed. The refusal must come
        // from checking the target itself, before anything is written.
        EXPECT_EQ(save.CreateTemp(), -1);
        EXPECT_EQ(errno, EACCES);
        EXPECT_EQ(ReadAll(dir.file("ro.qvs")), "keep");
    }
}

TEST(SafeSave, BackupIsTheOldFileMadeBeforeTheRenameAndOnlyFromContent)
{
    pavo_test::ScratchDir dir;
    // A null `old` leaves the target absent, while "" creates an empty one, which must not replace
    // the backup "plus ancien".
    struct Case {
        const char* what;
        const char* old; // null: no target yet
        const char* oldBackup;
        std::string backupAfter;
    } cases[] = {
        {"old content kept", "ancien", "plus ancien", "ancien"},
        {"empty target keeps the old backup", "", "plus ancien", "plus ancien"},
        {"no target", nullptr, nullptr, "<missing>"},
    };
    for (const Case& c : cases) {
        const std::string target = dir.fileUtf8("a.qvs"), backup = dir.fileUtf8("a.bak");
        // All rows share one folder, so the files of the previous row are cleared first.
        QFile::remove(dir.file("a.qvs"));
        QFile::remove(dir.file("a.bak"));
        if (c.old)
            WriteAll(::open(target.c_str(), O_WRONLY | O_CREAT, 0640), c.old);
        if (c.oldBackup)
            WriteAll(::open(backup.c_str(), O_WRONLY | O_CREAT, 0640), c.oldBackup);
        SafeSave save(target);
        save.SetBackup(backup);
        WriteAll(save.CreateTemp(), "nouveau");
        ASSERT_TRUE(save.Commit()) << c.what;
        EXPECT_EQ(ReadAll(dir.file("a.qvs")), "nouveau") << c.what;
        EXPECT_EQ(ReadAll(dir.file("a.bak")), c.backupAfter) << c.what;
        // A name with a leading dot would be a leftover temporary, of the target or of the backup.
        for (const QString& name : Entries(dir))
            EXPECT_FALSE(name.startsWith('.')) << c.what << ": " << name.toStdString();
    }
}

TEST(SafeSave, BackupThatCannotBeMadeFailsTheCommitAndKeepsTheTarget)
{
    pavo_test::ScratchDir dir;
    const std::string target = dir.fileUtf8("a.qvs");
    WriteAll(::open(target.c_str(), O_WRONLY | O_CREAT, 0640), "ancien");
    QDir().mkpath(dir.file("a.bak")); // a folder where the backup should go
    // With a file inside, the folder cannot simply be removed to make room for the backup.
    QFile(dir.file("a.bak/x")).open(QIODevice::WriteOnly);
    SafeSave save(target);
    save.SetBackup(dir.fileUtf8("a.bak"));
    WriteAll(save.CreateTemp(), "nouveau");
    EXPECT_FALSE(save.Commit());
    EXPECT_EQ(ReadAll(dir.file("a.qvs")), "ancien");
    // `save` is still alive, so the failed Commit itself must have removed the temporary. The
    // folder a.bak is not listed.
    EXPECT_EQ(Entries(dir), QStringList{"a.qvs"});
}
