/*
 * Tests the file helpers on real files in a scratch folder. One test looks up paths whose spelling
 * differs in case from what is on disk and checks both the result and the rewritten path. The
 * other copies files and creates folders, then checks the disk through Qt rather than through the
 * helpers under test.
 */
#include "platform/win/FileSystem.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns void because a fatal ASSERT needs it. A failed open leaves only this helper, and the
// calling test goes on.
void Touch(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that can't be opened reads as empty, so this can't prove that a file is absent; the copy
// test uses QFile::exists for that.
QByteArray ReadFileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(FindPathNoCase, MatchesEachComponentExactFirst)
{
    pavo_test::ScratchDir dir;
    const QString root = dir.path();
    Touch(root + "/paper/truecol/pic.png");
    Touch(root + "/Paper/TrueCol/PIC.PNG", "exact-ish");
    Touch(root + "/paper/Pal256/Caf\u00e9.png");
    const CString base = CString::FromQString(root);
    // In the PAL256 row "Paper" comes first in name order but has no such folder, so the search
    // must go back and try "paper". The byte C9 is a capital É that has to match "é", so ignoring
    // case must go beyond ASCII.
    const struct {
        const char* given;
        bool found;
        QString expected; // relative to root
    } cases[] = {
        {"/paper/truecol/pic.png", true, "/paper/truecol/pic.png"},     // exact
        {"/Paper/TrueCol/PIC.PNG", true, "/Paper/TrueCol/PIC.PNG"},     // exact, other spelling
        {"/PAPER/TRUECOL/PIC.PNG", true, "/Paper/TrueCol/PIC.PNG"},     // first in name order
        {"/PAPER/PAL256/CAF\xC9.PNG", true, "/paper/Pal256/Caf\u00e9.png"}, // only below the second "paper"
        {"/PAPER/TRUECOL/", true, "/Paper/TrueCol/"},
        {"/PAPER/MISSING/PIC.PNG", false, "/Paper/MISSING/PIC.PNG"},    // rest kept as given
        {"/paper/../paper/truecol/pic.png", true, "/paper/../paper/truecol/pic.png"},
    };
    for (const auto& c : cases) {
        // The function rewrites its argument, so each case starts from a fresh path. Even a failed
        // search changes it: "/PAPER/MISSING" comes back as "/Paper/MISSING".
        CString path = base + c.given;
        EXPECT_EQ(bool(FindPathNoCase(path)), c.found) << c.given;
        EXPECT_EQ(path.ToQString().toStdString(), (root + c.expected).toStdString()) << c.given;
    }
    CString empty;
    EXPECT_FALSE(FindPathNoCase(empty));
}

TEST(FileSystem, CopyFileAndCreateDirectory)
{
    pavo_test::ScratchDir dir;
    const CString base = CString::FromQString(dir.path());
    Touch(dir.file("src.png"), "new");
    Touch(dir.file("dst.png"), "old");

    // TRUE as the last argument refuses to overwrite, and the old content must survive; FALSE
    // replaces it.
    EXPECT_FALSE(CopyFile(base + "/src.png", base + "/dst.png", TRUE));
    EXPECT_EQ(ReadFileBytes(dir.file("dst.png")), "old");
    EXPECT_TRUE(CopyFile(base + "/src.png", base + "/dst.png", FALSE));
    EXPECT_EQ(ReadFileBytes(dir.file("dst.png")), "new");
    EXPECT_FALSE(CopyFile(base + "/none.png", base + "/dst2.png", FALSE));
    EXPECT_FALSE(QFile::exists(dir.file("dst2.png")));

    // None of the three levels exists yet, so one call has to create the parents too.
    EXPECT_TRUE(CreateDirectory(base + "/a/\xE9t\xE9/c"));
    EXPECT_TRUE(QDir(dir.file("a/\u00e9t\u00e9/c")).exists());
    EXPECT_FALSE(CreateDirectory(base + "/a")); // already there
    EXPECT_FALSE(CreateDirectory(""));
}
