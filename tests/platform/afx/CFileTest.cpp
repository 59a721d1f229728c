/*
 * Exercises disk files and memory files through writing, seeking, reading, resizing and failing.
 * Disk tests work in a scratch folder, with Native turning its UTF-8 paths into the strings CFile
 * takes and WriteText preparing contents. Failures are checked for cause and file name, both
 * through the error object of Open and through exceptions. The memory file tests follow the
 * ownership of the buffer: one grown by the file and detached, or one lent by the caller.
 */
#include "platform/afx/CFile.h"

#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "tests/common/TestUtil.h"

#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <gtest/gtest.h>
#include <string>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

CString Native(const pavo_test::ScratchDir& dir, const char* name)
{
    return CString::FromUtf8(dir.fileUtf8(name));
}

// The length comes from strlen, so no terminating zero reaches the file, and modeCreate drops any
// earlier contents.
void WriteText(const CString& path, const char* text)
{
    CFile f(path, CFile::modeCreate | CFile::modeWrite);
    f.Write(text, UINT(std::strlen(text)));
    f.Close();
}

// Permission checks of an ordinary user while it lives, also when the tests
// run as root (the file-system user id only; the process stays root).
class Unprivileged {
public:
    Unprivileged()
    {
        // On Linux, moving the file-system user id away from 0 also drops the capabilities that
        // bypass permission bits, so a folder with mode 0555 really refuses new files.
        if (geteuid() == 0) {
            setfsgid(65534);
            setfsuid(65534);
        }
    }
    ~Unprivileged()
    {
        // The effective user id was never changed, so this condition still recognises a run that
        // began as root.
        if (geteuid() == 0) {
            setfsuid(0);
            setfsgid(0);
        }
    }
};

} // namespace

TEST(CFile, OpenFailuresGiveTheCauseAndTheFileName)
{
    pavo_test::ScratchDir dir;
    // Other users need access to the scratch folder, because under root the checks below run with
    // an id that does not own it.
    ASSERT_EQ(chmod(dir.fileUtf8("").c_str(), 0755), 0);
    WriteText(Native(dir, "plain"), "x");
    ASSERT_EQ(mkdir(dir.fileUtf8("ro").c_str(), 0555), 0);
    const UINT create = CFile::modeCreate | CFile::modeWrite;
    // A missing file and a missing parent folder both give ENOENT, while a plain file used as a
    // folder gives ENOTDIR. The system lets a folder be opened for reading, so the EISDIR row
    // depends on a further check inside Open.
    const struct {
        const char* name;
        UINT flags;
        int cause;
        LONG osError;
    } cases[] = {
        {"missing.qvs", CFile::modeRead | CFile::shareDenyWrite, CFileException::fileNotFound, ENOENT},
        {"nofolder/new.qvs", create, CFileException::fileNotFound, ENOENT},
        {"plain/child", CFile::modeRead, CFileException::badPath, ENOTDIR},
        {"ro", CFile::modeRead, CFileException::accessDenied, EISDIR}, // a folder is no file
        {"ro/new.qvs", create | CFile::shareExclusive, CFileException::accessDenied, EACCES},
    };
    // Declared after the set-up, which needs the original rights, and destroyed before dir, so the
    // scratch folder is cleaned up with those rights restored.
    Unprivileged user;
    for (const auto& c : cases) {
        const CString path = Native(dir, c.name);
        CFile file;
        CFileException error;
        EXPECT_FALSE(file.Open(path, c.flags, &error)) << c.name;
        EXPECT_EQ(error.m_cause, c.cause) << c.name;
        EXPECT_EQ(error.m_lOsError, c.osError) << c.name;
        EXPECT_EQ(error.m_strFileName, path) << c.name;
        EXPECT_EQ(file.m_hFile, CFile::hFileNull);
        // The opening constructor has no return value and reports by throwing; it must give the
        // same cause and name as Open.
        try {
            CFile thrown(path, c.flags);
            ADD_FAILURE() << c.name << " opened";
        } catch (const CFileException& e) {
            EXPECT_EQ(e.m_cause, c.cause) << c.name;
            EXPECT_EQ(e.m_strFileName, path) << c.name;
        }
    }
}

TEST(CFile, WriteSeekReadAndLength)
{
    pavo_test::ScratchDir dir;
    const CString path = Native(dir, "data.bin");
    CFile f(path, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive | CFile::typeBinary);
    EXPECT_EQ(f.GetFileName(), "data.bin");
    EXPECT_EQ(f.GetFilePath(), path);
    f.Write("hello world", 11);
    EXPECT_EQ(f.GetLength(), 11u);
    // Offsets from the end are negative to go back: 11 - 5 = 6, the start of "world".
    EXPECT_EQ(f.Seek(-5, CFile::end), 6u);
    char buffer[16] = {};
    // Sixteen bytes are requested and five remain. A short count is not an error, and the next
    // read returns 0 to mark the end. The zeroed buffer supplies the terminator for the string
    // comparison.
    EXPECT_EQ(f.Read(buffer, sizeof buffer), 5u);
    EXPECT_STREQ(buffer, "world");
    EXPECT_EQ(f.Read(buffer, sizeof buffer), 0u);
    f.SetLength(5);
    EXPECT_EQ(f.SeekToEnd(), 5u);
    // A target before the start raises an exception and is not clamped to 0.
    EXPECT_THROW(f.Seek(-1, CFile::begin), CFileException);
    f.Flush();
    f.Close();
    EXPECT_TRUE(f.GetFilePath().IsEmpty());
    try {
        // Close also forgets the path, and later use is reported as invalidFile.
        f.Read(buffer, 1);
        ADD_FAILURE() << "read from a closed file";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::invalidFile);
    }

    // modeNoTruncate keeps the five bytes left by SetLength, whereas modeCreate alone, as used
    // below, empties the file.
    CFile kept(path, CFile::modeCreate | CFile::modeNoTruncate | CFile::modeWrite);
    EXPECT_EQ(kept.GetLength(), 5u);
    kept.Abort();
    CFile truncated(path, CFile::modeCreate | CFile::modeWrite);
    EXPECT_EQ(truncated.GetLength(), 0u);
}

TEST(CFile, FullDiskIsReportedWithTheFileName)
{
    CFile f;
    // This Linux device opens normally but fails writes with ENOSPC, which simulates a full disk
    // without filling one.
    if (!f.Open("/dev/full", CFile::modeWrite))
        GTEST_SKIP() << "no /dev/full";
    try {
        f.Write("x", 1);
        ADD_FAILURE() << "write succeeded";
    } catch (const CFileException& e) {
        EXPECT_EQ(e.m_cause, CFileException::diskFull);
        EXPECT_EQ(e.m_strFileName, "/dev/full");
    }
}

TEST(CFile, CodePageNamesAreUtf8OnDisk)
{
    pavo_test::ScratchDir dir;
    const CString name = Native(dir, "") + "/caf\xE9.qvs";
    WriteText(name, "abc");
    EXPECT_TRUE(QFile::exists(dir.file(QString::fromUtf8("café.qvs"))));
    // In the code page of these strings the euro sign is the byte 80; the check through QFile
    // expects its UTF-8 form on disk.
    const CString renamed = Native(dir, "") + "/\x80uro.qvs";
    CFile::Rename(name, renamed);
    EXPECT_TRUE(QFile::exists(dir.file(QString::fromUtf8("€uro.qvs"))));
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(renamed, status));
    EXPECT_EQ(status.m_size, 3u);
    // The full name comes back in the code page, so it equals the string passed in.
    EXPECT_STREQ(status.m_szFullName, renamed.GetString());
    CFile::Remove(renamed);
    EXPECT_FALSE(CFile::GetStatus(renamed, status));
}

TEST(CFile, StatusRemoveAndRename)
{
    pavo_test::ScratchDir dir;
    const CString path = Native(dir, "a.txt");
    WriteText(path, "12345");
    ASSERT_EQ(chmod(dir.fileUtf8("a.txt").c_str(), 0444), 0);
    CFileStatus status;
    ASSERT_TRUE(CFile::GetStatus(path, status));
    EXPECT_EQ(status.m_size, 5u);
    // Compared for equality, so a plain file with mode 0444 must have no other attribute bit set.
    EXPECT_EQ(status.m_attribute, CFile::readOnly);
    EXPECT_LE(std::abs(status.m_mtime.GetTime() - std::time(nullptr)), 5);
    ASSERT_TRUE(CFile::GetStatus(Native(dir, ""), status));
    // Only the directory bit is tested, which leaves room for other attributes on the folder.
    EXPECT_EQ(status.m_attribute & CFile::directory, CFile::directory);

    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    ASSERT_EQ(chdir(dir.fileUtf8("").c_str()), 0);
    // The result is kept and checked only after the working folder is restored, since a failing
    // ASSERT leaves the function and would strand later tests in the scratch folder.
    const BOOL found = CFile::GetStatus("a.txt", status);
    ASSERT_EQ(chdir(cwd), 0);
    ASSERT_TRUE(found);
    EXPECT_EQ(CString(status.m_szFullName), path);

    const struct {
        std::function<void()> call;
        const char* expectedName;
    } failures[] = {
        {[&] { CFile::Remove(Native(dir, "gone")); }, "gone"},
        {[&] { CFile::Rename(Native(dir, "gone"), Native(dir, "b.txt")); }, "gone"},
        {[&] { CFile::Remove(Native(dir, "")); }, ""},
    };
    for (const auto& f : failures) {
        try {
            f.call();
            ADD_FAILURE() << f.expectedName << " succeeded";
        } catch (const CFileException& e) {
            // An empty expected name marks the row that removes a folder, which is refused as
            // accessDenied; the others are missing files. A failed rename names the source, not
            // the destination.
            EXPECT_EQ(e.m_cause, *f.expectedName ? CFileException::fileNotFound : CFileException::accessDenied);
            EXPECT_EQ(e.m_strFileName, Native(dir, f.expectedName));
        }
    }
    CFile::Rename(path, Native(dir, "b.txt"));
    EXPECT_FALSE(CFile::GetStatus(path, status));
    EXPECT_TRUE(CFile::GetStatus(Native(dir, "b.txt"), status));
}

TEST(CMemFile, GrowsSeeksAndDetaches)
{
    // The growth step of 16 is smaller than each chunk of 100 bytes, so one write has to grow the
    // buffer by more than a single step.
    CMemFile f(16);
    std::string expected;
    for (int i = 0; i < 1000; ++i) {
        const std::string chunk(100, char('a' + i % 26));
        f.Write(chunk.data(), UINT(chunk.size()));
        expected += chunk;
    }
    EXPECT_EQ(f.GetLength(), expected.size());
    f.SeekToBegin();
    // Ten bytes more than the file holds are requested, so the returned count shows that reading
    // stops at the end.
    std::string back(expected.size() + 10, '\0');
    EXPECT_EQ(f.Read(back.data(), UINT(back.size())), expected.size());
    back.resize(expected.size());
    EXPECT_EQ(back, expected);

    f.SetLength(4);
    // The position stood at 100000 after the read, and shrinking the file pulls it back to the new
    // end.
    EXPECT_EQ(f.GetPosition(), 4u);
    // Seeking past the end is allowed: 4 + 2 = 6, and the write there makes the length 7. From
    // position 7 a move of -8 would reach -1, so it throws and leaves the length alone.
    f.Seek(2, CFile::end);
    f.Write("z", 1); // the gap reads as zeros
    EXPECT_THROW(f.Seek(-8, CFile::current), CFileException);
    EXPECT_EQ(f.GetLength(), 7u);
    // Detach passes the block to the caller, who must release it with free, and leaves the file
    // empty.
    BYTE* data = f.Detach();
    EXPECT_EQ(std::string(reinterpret_cast<char*>(data), 7), std::string("aaaa\0\0z", 7));
    std::free(data);
    EXPECT_EQ(f.GetLength(), 0u);
}

TEST(CMemFile, AttachedBuffersStayTheCallers)
{
    BYTE fixed[4] = {'a', 'b', 'c', 'd'};
    CMemFile reader(fixed, sizeof fixed); // no growth: the file is the buffer
    char text[8] = {};
    EXPECT_EQ(reader.Read(text, 8), 4u);
    EXPECT_STREQ(text, "abcd");
    reader.SeekToBegin();
    reader.Write("X", 1);
    EXPECT_EQ(fixed[0], 'X');
    reader.SeekToEnd();
    EXPECT_THROW(reader.Write("y", 1), CMemoryException);
    EXPECT_EQ(reader.GetLength(), 4u);

    BYTE scratch[4] = {};
    CMemFile grower;
    // With a growth step the attached memory is only room to write in, so the length starts at 0.
    // The reader above has no step and takes its buffer's four bytes as contents.
    grower.Attach(scratch, sizeof scratch, 4);
    EXPECT_EQ(grower.GetLength(), 0u);
    grower.Write("12", 2);
    EXPECT_EQ(scratch[1], '2');
    grower.Write("3456789", 7); // outgrows the buffer: copied, never freed
    grower.SeekToBegin();
    EXPECT_EQ(grower.Read(text, 8), 8u);
    EXPECT_EQ(std::string(text, 8), "12345678");
    // The second write needs 2 + 7 = 9 bytes. The untouched last byte shows that it went wholly to
    // the new block, with nothing put in the old one first.
    EXPECT_EQ(scratch[3], 0);
}
