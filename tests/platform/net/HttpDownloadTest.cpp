// The HTTPS download to a file, against a loopback server: the target is
// replaced only by a whole, accepted body; every failure leaves it as it was
// and no temporary file behind.
#include "platform/net/HttpDownload.h"

#include "tests/common/LoopbackHttps.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <atomic>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

namespace {

// A file that is missing or cannot be opened reads as empty, so a lost target fails the comparison
// with its old text instead of stopping the test.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Opening write-only truncates, so old bytes do not survive. ASSERT_TRUE needs a void function and
// returns from this one alone: the caller goes on after a failed open.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(HttpDownload, OnlyAWholeAcceptedBodyReplacesTheTarget)
{
    pavo_test::ScratchDir served, local;
    Write(served.file("pic.png"), "new picture");
    pavo_test::LoopbackHttps server(served.path(), 3 << 20);
    ASSERT_NE(server.Port(), 0) << "python3 loopback server";
    const CString base = CString::FromQString("https://" + server.Host() + "/share/x?Paper=");
    const CString target = CString::FromQString(local.file("target.png"));
    DownloadOptions trusted;
    trusted.caFile = CString::FromQString(server.CaFile());
    // 1 << 20 is 1,048,576 bytes, below the 3 << 20 (3,145,728) handed to the server, hence
    // TooLarge for "big".
    trusted.maxBytes = 1 << 20;

    // A failing row departs from the success row in its URL, its options or the check's verdict,
    // so the expected error has one cause.
    const struct {
        const char* name;
        CString url;
        DownloadOptions options;
        bool accept;
        DownloadError error;
    } rows[] = {
        {"missing file", base + "none.png", trusted, true, DownloadError::Transfer},
        {"oversized body", base + "big", trusted, true, DownloadError::TooLarge},
        {"certificate not trusted", base + "pic.png", DownloadOptions(), true, DownloadError::Transfer},
        {"plain http", CString::FromQString("http://" + server.Host() + "/x?Paper=pic.png"), trusted, true,
         DownloadError::BadUrl},
        {"body rejected", base + "pic.png", trusted, false, DownloadError::Rejected},
        {"success", base + "pic.png", trusted, true, DownloadError::None},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Put back for every row, so that a row cannot pass on what an earlier one left in the
        // target.
        Write(local.file("target.png"), "old picture");
        CString seen;
        // The callback's answer decides whether the received file may replace the target. Where it
        // does not run, seen stays empty.
        const DownloadError error = DownloadToFile(row.url, target, row.options, [&](const CString& path) {
            seen = path;
            return row.accept;
        });
        EXPECT_EQ(error, row.error);
        const bool done = row.error == DownloadError::None;
        EXPECT_EQ(Read(local.file("target.png")), done ? QByteArray("new picture") : QByteArray("old picture"));
        // The check saw the received file, beside the target, before it moved.
        if (row.error == DownloadError::None || row.error == DownloadError::Rejected) {
            EXPECT_TRUE(seen.Find("/.download-") >= 0) << seen;
        }
        // The temporary name starts with a dot, so without QDir::Hidden a leftover would not be
        // listed.
        EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.png"});
    }
}

TEST(HttpDownload, QueryValuesAreEscaped)
{
    // Bytes are escaped one by one as they stand: the code page's \xE9 becomes %E9, not the UTF-8
    // pair %C3%A9. The marks . ~ _ - stay as they are.
    EXPECT_EQ(UrlEscape("a b/c&d=\xE9.png~_-"), CString("a%20b%2Fc%26d%3D%E9.png~_-"));
}

// A transfer that trickles ends within a second of the cancel flag, whoever
// sets it; the target is untouched and nothing is left beside it.
TEST(HttpDownload, ACancelledTransferEndsAtOnce)
{
    pavo_test::ScratchDir served, local;
    pavo_test::LoopbackHttps server(served.path());
    ASSERT_NE(server.Port(), 0) << "python3 loopback server";
    Write(local.file("target.png"), "old picture");
    DownloadOptions options;
    options.caFile = CString::FromQString(server.CaFile());
    std::atomic<bool> cancel{false};
    options.cancel = &cancel;
    // Not atomic: the canceller writes it, and this thread may read it only after join().
    std::chrono::steady_clock::time_point cancelledAt;
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(700));
        // Taken before the flag is set, so the measured delay covers the whole reaction to it.
        cancelledAt = std::chrono::steady_clock::now();
        cancel = true;
    });
    const DownloadError error = DownloadToFile(CString::FromQString("https://" + server.Host() + "/x?Paper=slow"),
                                               CString::FromQString(local.file("target.png")), options);
    const auto endedAt = std::chrono::steady_clock::now();
    canceller.join();
    EXPECT_EQ(error, DownloadError::Cancelled);
    // A transfer that failed before the flag was set would give a negative delay and pass here;
    // the check for Cancelled rules that case out.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(endedAt - cancelledAt).count(), 1000);
    EXPECT_EQ(Read(local.file("target.png")), QByteArray("old picture"));
    EXPECT_EQ(QDir(local.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"target.png"});
}
