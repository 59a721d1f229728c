/*
 * Checks wildcard search in a folder and a lock file that admits one holder at a time. Find runs a
 * whole search and collects the names in the order they are delivered. The lock is tried first
 * between two objects in one process, then against a forked child that is killed while holding it.
 */
#include "platform/afx/CFileFind.h"

#include "platform/afx/CInstanceLock.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::vector<std::string> Find(const QString& pattern, bool readOnly = false)
{
    std::vector<std::string> names;
    CFileFind find;
    for (BOOL more = find.FindFile(CString::FromQString(pattern)); more;) {
        // FindNextFile loads the current match and tells whether another follows. The name is
        // therefore read even when more has just become false; stopping at once would lose the
        // last match.
        more = find.FindNextFile();
        if (!readOnly || find.IsReadOnly())
            names.push_back(find.GetFileName().str());
    }
    return names;
}

} // namespace

TEST(CFileFind, MatchesNamesOfOneFolderAndSkipsFolders)
{
    pavo_test::ScratchDir dir;
    for (const char* name : {"qvsCarte.tmp", "qvsFiche.tmq", "qvs.tmp", "Qvsx.tmp", "aqvs.tmp", ".qvsCache.tmp"})
        QFile(dir.file(name)).open(QIODevice::WriteOnly);
    QDir().mkpath(dir.file("qvsDossier.tmp"));
    // Without write permission this file becomes the one match that passes the read-only filter
    // below.
    QFile::setPermissions(dir.file("qvs.tmp"), QFile::ReadOwner);
    // The star also matches nothing, so qvs.tmp qualifies. Qvsx.tmp differs in case, aqvs.tmp and
    // .qvsCache.tmp do not start with qvs, and the folder is skipped. The vectors compare in
    // order, with the dot sorting before C.
    EXPECT_EQ(Find(dir.file("qvs*.tmp")), (std::vector<std::string>{"qvs.tmp", "qvsCarte.tmp"}));
    EXPECT_EQ(Find(dir.file("qvs*.tm?")), (std::vector<std::string>{"qvs.tmp", "qvsCarte.tmp", "qvsFiche.tmq"}));
    EXPECT_EQ(Find(dir.file("qvs*.tmp"), true), std::vector<std::string>{"qvs.tmp"});
    EXPECT_TRUE(Find(dir.file("absent/*")).empty());
    CFileFind none;
    EXPECT_FALSE(none.FindFile(CString::FromQString(dir.file("*.qvs"))));
}

TEST(CInstanceLock, HeldUntilReleasedOrTheHolderDies)
{
    pavo_test::ScratchDir dir;
    const CString path = CString::FromQString(dir.file("instance-a.lock"));
    {
        CInstanceLock first, second;
        ASSERT_TRUE(first.Acquire(path));
        EXPECT_FALSE(second.Acquire(path));
        first.Release(TRUE); // the file goes, and with it the lock
        EXPECT_FALSE(QFile::exists(dir.file("instance-a.lock")));
        EXPECT_TRUE(second.Acquire(path));
    }
    // The child writes a byte once it has the lock, so the parent cannot probe too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        CInstanceLock held;
        if (held.Acquire(path))
            (void)!::write(ready[1], "x", 1);
        // The child must not return from here, or it would go on running the test program
        // alongside its parent.
        for (;;)
            ::pause();
    }
    char c = 0;
    ASSERT_EQ(::read(ready[0], &c, 1), 1);
    CInstanceLock probe;
    EXPECT_FALSE(probe.Acquire(path)); // a live holder keeps it
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(probe.Acquire(path)); // a killed one does not
    ::close(ready[0]);
    ::close(ready[1]);
}
