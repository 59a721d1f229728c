/*
 * Checks that a save through CGzipMirrorFile replaces its target completely or not at all.
 * SaveMirrored and LoadMirrored wrap the file in a CArchive. WriteMarked and ReadMarked give the
 * contents a mark that tells old from new, and a mixture of both from either. The target is
 * written to a temporary file beside it and changes at Close; the tests interrupt that path by
 * Abort, by destruction, by killing the writer and by filling the volume. The last two run in
 * forked children, which report through their exit status.
 */
#include "document/CGzipMirrorFile.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "tests/common/ArchiveSample.h"
#include "tests/common/TestUtil.h"
#include "tests/document/RawFiles.h"

#include <QFile>
#include <QRegularExpression>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using document_test::Entries;
using document_test::Name;
using document_test::ReadRaw;

namespace {

constexpr UINT kSave = CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive;
constexpr UINT kLoad = CFile::modeRead | CFile::shareDenyWrite;

// Saves through the mirror file as the document commands do: Close on
// success, Abort after any exception, which then passes on.
void SaveMirrored(const QString& path, const std::function<void(CArchive&)>& write)
{
    // Declared before the archive, so it is destroyed after it, as the archive keeps a pointer to
    // it.
    CGzipMirrorFile file;
    CFileException error;
    if (!file.Open(Name(path), kSave, &error))
        throw error;
    // Without bNoFlushOnDelete, the archive's destructor would write out its buffer while an
    // exception is passing through.
    CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete);
    try {
        write(ar);
        // The archive closes first because that moves its last buffered bytes into the file.
        // Closing the file then puts the new contents in place of the target, so a failure in
        // either step must reach the Abort calls below.
        ar.Close();
        file.Close();
    } catch (...) {
        ar.Abort();
        file.Abort();
        throw;
    }
}

std::string LoadMirrored(const QString& path, const std::function<std::string(CArchive&)>& read)
{
    CGzipMirrorFile file;
    CFileException error;
    if (!file.Open(Name(path), kLoad, &error))
        throw error;
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete);
    try {
        std::string result = read(ar);
        ar.Close();
        file.Close();
        return result;
    } catch (...) {
        ar.Abort();
        file.Abort();
        throw;
    }
}

// An archive of count leaves whose texts carry a mark, so whole old and
// whole new contents can be told apart.
void WriteMarked(CArchive& ar, const char* mark, int count)
{
    pavo_test::SamplePoolGuard guard;
    CObList leaves;
    for (int i = 0; i < count; ++i) {
        auto* leaf = new CSampleLeaf;
        // The largest count used here is 40000, which still fits in a WORD.
        leaf->m_w = WORD(i);
        // The 200 dots make each leaf long enough for a save of many leaves to take time, which
        // the test that kills the writer needs.
        leaf->m_text = CString(mark) + CString('.', 200);
        leaves.AddTail(leaf);
    }
    ar << CString(mark);
    leaves.Serialize(ar);
    ar << CString("fin");
}

// Gives the mark, the count and the closing word, such as "ancien 3 fin", or "mixed" as soon as
// one leaf does not begin with the mark read first.
std::string ReadMarked(CArchive& ar)
{
    pavo_test::SamplePoolGuard guard;
    CString mark, end;
    CObList leaves;
    ar >> mark;
    leaves.Serialize(ar);
    ar >> end;
    for (POSITION pos = leaves.GetHeadPosition(); pos;) {
        if (static_cast<CSampleLeaf*>(leaves.GetNext(pos))->m_text.Left(mark.GetLength()) != mark)
            return "mixed";
    }
    return mark.str() + " " + std::to_string(leaves.GetCount()) + " " + end.str();
}

} // namespace

TEST(CGzipMirrorFile, RoundTripsTheSampleArchive)
{
    pavo_test::ScratchDir dir;
    const QString golden = pavo_test::DataFile("../platform/afx/sample.arc");
    const std::string expected = LoadMirrored(golden, pavo_test::ReadSampleArchive); // plain: transparent
    EXPECT_EQ(LoadMirrored(pavo_test::DataFile("sample.qvs"), pavo_test::ReadSampleArchive), expected);

    const QString gz = dir.file("sample.qvs");
    SaveMirrored(gz, pavo_test::WriteSampleArchive);
    const QByteArray raw = ReadRaw(gz);
    EXPECT_TRUE(raw.startsWith("\x1f\x8b"));
    EXPECT_EQ(LoadMirrored(gz, pavo_test::ReadSampleArchive), expected);

    // The stream holds exactly the plain archive's bytes.
    CGzipFile file;
    ASSERT_TRUE(file.Open(Name(gz), kLoad));
    // The buffer is larger than the archive. Read returns how many bytes it got, and the array is
    // cut to that before the comparison.
    QByteArray inflated(100000, '\0');
    inflated.resize(qsizetype(file.Read(inflated.data(), UINT(inflated.size()))));
    file.Close();
    EXPECT_EQ(inflated, ReadRaw(golden));
}

TEST(CGzipMirrorFile, EveryTruncationOfTheGzipStreamFailsCleanly)
{
    pavo_test::ScratchDir dir;
    const QString whole = dir.file("whole.qvs");
    SaveMirrored(whole, pavo_test::WriteSampleArchive);
    const std::string expected = LoadMirrored(whole, pavo_test::ReadSampleArchive);
    const QByteArray raw = ReadRaw(whole);
    const QString cut = dir.file("cut.qvs");
    // Runs from the empty file up to and including the full length. That last round is the
    // control: it must load, while each shorter one must raise.
    for (qsizetype n = 0; n <= raw.size(); ++n) {
        QFile f(cut);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(raw.left(n));
        f.close();
        std::string outcome;
        // Only the archive exception is caught. Another type would escape and fail the test, and
        // so would a load that returns normally from a cut file.
        try {
            outcome = LoadMirrored(cut, pavo_test::ReadSampleArchive);
        } catch (CArchiveException& e) {
            outcome = "archive exception";
            EXPECT_EQ(e.m_strFileName.str(), Name(cut).str());
        }
        EXPECT_EQ(outcome, n == raw.size() ? expected : "archive exception") << "cut at " << n;
        // Objects created before the stream broke off must have been released too.
        EXPECT_TRUE(pavo_test::SamplePool().empty());
    }
}

TEST(CGzipMirrorFile, SaveGoesThroughATemporaryFileBesideTheTarget)
{
    pavo_test::ScratchDir dir;
    const QString target = dir.file("carte.qvs");
    SaveMirrored(target, [](CArchive& ar) { WriteMarked(ar, "ancien", 3); }); // a new file too
    EXPECT_EQ(Entries(dir.path()), QStringList{"carte.qvs"});
    ::chmod(target.toUtf8().constData(), 0604);

    // The mode 0604 set above is one that a new file would hardly get by default, so finding it
    // again after the save shows that it was carried over from the old file.
    CGzipMirrorFile file;
    ASSERT_TRUE(file.Open(Name(target), kSave));
    EXPECT_EQ(file.GetFilePath().str(), Name(target).str()); // messages name the target
    {
        CArchive ar(&file, CArchive::store);
        WriteMarked(ar, "nouveau", 5);
        ar.Close();
    }
    // The hidden temporary file sorts before the target, hence during[0].
    const QStringList during = Entries(dir.path());
    ASSERT_EQ(during.size(), 2);
    EXPECT_TRUE(QRegularExpression(R"(^\.carte\.qvs\.\w+\.tmp$)").match(during[0]).hasMatch())
        << during[0].toStdString();
    EXPECT_EQ(LoadMirrored(target, ReadMarked), "ancien 3 fin"); // untouched until Close
    file.Close();

    EXPECT_EQ(Entries(dir.path()), QStringList{"carte.qvs"});
    EXPECT_EQ(LoadMirrored(target, ReadMarked), "nouveau 5 fin");
    struct stat st {};
    ::stat(target.toUtf8().constData(), &st);
    EXPECT_EQ(st.st_mode & 07777, mode_t(0604));

    // Abort, or destruction while open, leaves the old file alone.
    for (bool abort : {true, false}) {
        // In the second round nothing is called after Write, so the destructor alone has to
        // discard the save.
        CGzipMirrorFile again;
        ASSERT_TRUE(again.Open(Name(target), kSave));
        again.Write("partial", 7);
        if (abort)
            again.Abort();
    }
    EXPECT_EQ(Entries(dir.path()), QStringList{"carte.qvs"});
    EXPECT_EQ(LoadMirrored(target, ReadMarked), "nouveau 5 fin");
}

// A save killed at any of these moments must leave either the old or the new contents. The growing
// delays try to hit different stages of the save; which stage each one meets depends on the
// machine, so the loop accepts both outcomes and counts them.
TEST(CGzipMirrorFile, AWriterKilledMidSaveLeavesAWholeFile)
{
    pavo_test::ScratchDir dir;
    const QString target = dir.file("agenda.qvs");
    SaveMirrored(target, [](CArchive& ar) { WriteMarked(ar, "ancien", 2000); });
    const std::string oldContent = "ancien 2000 fin", newContent = "nouveau 40000 fin";

    int sawOld = 0, sawNew = 0;
    // Kill after these delays; -1 lets the writer finish.
    for (int delayUs : {0, 500, 2000, 5000, 10000, 20000, 40000, 80000, 160000, -1}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            try {
                SaveMirrored(target, [](CArchive& ar) { WriteMarked(ar, "nouveau", 40000); });
            } catch (...) {
                // _exit skips the destructors and exit handlers inherited from the parent. A
                // normal return would carry on with the test in the child and delete the scratch
                // folder that the parent still uses.
                _exit(1);
            }
            _exit(0);
        }
        if (delayUs >= 0) {
            usleep(useconds_t(delayUs));
            ::kill(child, SIGKILL);
        }
        // Waiting comes before the load, so the writer is certainly gone when the target is read.
        // The status counts only for the run that was allowed to finish.
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(delayUs >= 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0));

        const std::string content = LoadMirrored(target, ReadMarked);
        EXPECT_TRUE(content == oldContent || content == newContent) << content;
        (content == oldContent ? sawOld : sawNew)++;
        // A file left by the killed writer is hidden and is no document.
        for (const QString& name : Entries(dir.path())) {
            if (name == "agenda.qvs")
                continue;
            EXPECT_TRUE(name.startsWith('.') && name.endsWith(".tmp")) << name.toStdString();
            QFile::remove(dir.file(name));
        }
        // Without this, the later rounds would find the new contents whether or not their own save
        // had succeeded.
        if (content == newContent) // start again from the old file
            SaveMirrored(target, [](CArchive& ar) { WriteMarked(ar, "ancien", 2000); });
    }
    EXPECT_GT(sawOld, 0);
    EXPECT_GT(sawNew, 0); // the last writer had the time to finish
}

namespace {

// In a child process, mounts a small tmpfs over folder (in private mount and,
// without root, user namespaces). Returns false where the system forbids it.
bool MountSmallVolume(const std::string& folder)
{
    // Read before unshare: inside a new user namespace the process has no mapped ids until the
    // maps below are written.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (uid == 0) {
        if (::unshare(CLONE_NEWNS) != 0)
            return false;
    } else {
        if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
            return false;
        // The kernel refuses gid_map from an unprivileged process until setgroups is denied, so
        // this line must come first. The maps then make the caller's own ids appear as 0 inside,
        // one id each.
        std::ofstream("/proc/self/setgroups") << "deny";
        std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
        std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // The mounts are made private first, so that the tmpfs does not spread to the parent's
    // namespace. It goes away with the child.
    return ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
        && ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=256k") == 0;
}

// The child's checks, as exit codes: 0 all well, 77 no small volume here.
int SaveOnAFullVolume(const QString& folder)
{
    if (!MountSmallVolume(folder.toStdString()))
        return 77;
    const QString target = folder + "/plein.qvs";
    // The text must not shrink under gzip, or the sizes below would say nothing about the room
    // used. The fixed seed gives the same bytes at each call, and the unsigned arithmetic wraps
    // around by definition.
    auto bigText = [](CArchive& ar, const char* mark, int kilobytes) {
        std::string text(size_t(kilobytes) * 1024, '\0');
        unsigned seed = 1;
        for (char& c : text)
            c = char((seed = seed * 1103515245u + 12345u) >> 16); // incompressible
        ar << CString(mark) << CString(text);
    };
    auto readMark = [](CArchive& ar) {
        CString mark, text;
        ar >> mark >> text;
        return mark.str() + " " + std::to_string(text.GetLength());
    };
    try {
        // About 100 KB fits in the 256 KB volume. The 300 KB of the second save exceed it even
        // without the old file, so that save has to fail.
        SaveMirrored(target, [&](CArchive& ar) { bigText(ar, "ancien", 100); });
    } catch (...) {
        return 10;
    }
    int cause = -1;
    CString message;
    try {
        SaveMirrored(target, [&](CArchive& ar) { bigText(ar, "nouveau", 300); });
    } catch (CFileException& e) {
        cause = e.m_cause;
        e.GetErrorMessage(message);
    } catch (...) {
        return 11;
    }
    if (cause != CFileException::diskFull)
        return 12;
    // The message must name the target, not the temporary file on which the write failed.
    if (message.ToQString() != QStringLiteral("Disque plein lors de l'accès à %1.").arg(target))
        return 13;
    // 100 * 1024 = 102400 characters: the old file is still complete. The next check makes sure
    // that the failed save removed its temporary file.
    if (LoadMirrored(target, readMark) != "ancien 102400")
        return 14;
    if (Entries(folder) != QStringList{"plein.qvs"})
        return 15;
    return 0;
}

} // namespace

TEST(CGzipMirrorFile, FullVolumeFailsTheSaveAndKeepsTheOldFile)
{
    pavo_test::ScratchDir dir;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The mount namespace is changed in the child alone, so the parent and the other tests keep
    // their view of the folder.
    if (child == 0)
        _exit(SaveOnAFullVolume(dir.path()));
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal has no exit code, so this must hold before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "no small volume can be mounted here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check number " << WEXITSTATUS(status);
}
