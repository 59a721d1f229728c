/*
 * Runs real programs through StartProgram and judges by what they leave in a scratch directory:
 * the arguments reach the child as given, a program must be named by the full path of a file that
 * exists, and the child does not get the parent's open descriptor.
 */
#include "platform/win/StartProgram.h"
#include "tests/common/TestUtil.h"

#include <QFile>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

QByteArray ReadTrimmed(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

} // namespace

TEST(StartProgram, ArgumentsArriveUnchanged)
{
    pavo_test::ScratchDir dir;
    QFile src(dir.file("src"));
    ASSERT_TRUE(src.open(QIODevice::WriteOnly));
    src.write("x");
    // Closed before cp runs, so that the byte is in the file and not in QFile's buffer.
    src.close();
    // Blanks, quotes and shell characters: any parsing would change them.
    const CString target = CString::FromQString(dir.file("a b \"c\" 'd' $HOME; *.\xE9"));
    ASSERT_TRUE(StartProgram("/bin/cp", {CString::FromQString(src.fileName()), target}, 5000));
    EXPECT_TRUE(QFile::exists(target.ToQString()));
}

TEST(StartProgram, RefusesRelativeOrMissingPrograms)
{
    EXPECT_FALSE(StartProgram("sh", {"-c", "true"}, 1000));
    EXPECT_FALSE(StartProgram("bin/sh", {}, 1000));
    EXPECT_FALSE(StartProgram("/nonexistent/pavo-missing", {}, 1000));
    EXPECT_FALSE(StartProgram("/bin", {}, 1000));
    EXPECT_FALSE(StartProgram(nullptr, {}, 1000));
}

TEST(StartProgram, ChildInheritsNoDescriptor)
{
    pavo_test::ScratchDir dir;
    // A descriptor opened without close-on-exec, as a careless library might.
    const int raw = ::open(dir.fileUtf8("leak").c_str(), O_CREAT | O_RDWR, 0600);
    ASSERT_GE(raw, 0);
    // dup2 leaves close-on-exec off on the copy, so 77 would pass to the child unless StartProgram
    // prevents it.
    const int fd = ::dup2(raw, 77);
    ASSERT_EQ(fd, 77);
    const QString out = dir.file("out");
    const CString script = "if [ -e /proc/self/fd/77 ]; then echo leaked; else echo clean; fi > \"$1\"";
    // The sh after the script becomes $0, which makes the output path $1.
    ASSERT_TRUE(StartProgram("/bin/sh", {"-c", script, "sh", CString::FromQString(out)}, 5000));
    EXPECT_EQ(ReadTrimmed(out), "clean");
    ::close(fd);
    ::close(raw);
}
