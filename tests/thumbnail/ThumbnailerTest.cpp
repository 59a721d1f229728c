// The thumbnailer: which headers give a thumbnail, its size and frame, the
// failures that must write nothing, and its installation for the desktop.
#include "thumbnail/CPavoqvTHExtractor.h"

#include "tests/common/TestUtil.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMimeDatabase>
#include <QProcess>
#include <gtest/gtest.h>
#include <zlib.h>

namespace pavo_test {
// UTF-8 paths: the program under test, the build folder to install from, and the cmake that does
// it.
extern const char kThumbnailer[];
extern const char kBuildDir[];
extern const char kCMakeCommand[];
} // namespace pavo_test

using namespace pavo_test;

namespace {

// Writes a string with its length in front: one byte below 255, otherwise the byte FF and then 16
// bits, low byte first. A text of 300 bytes starts with FF 2C 01. The length must fit in 16 bits.
QByteArray ArchiveString(const QByteArray& text)
{
    QByteArray out;
    if (text.size() < 255)
        return out.append(char(text.size())).append(text);
    const quint16 n = quint16(text.size());
    return out.append(char(0xFF)).append(char(n & 0xFF)).append(char(n >> 8)).append(text);
}

// Four bytes, lowest first: 4000000, which is 3D0900 in hexadecimal, becomes 00 09 3D 00.
QByteArray Dword(quint32 v)
{
    QByteArray out;
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
    return out;
}

// A preview whose corners and centre can be told apart after scaling.
QImage Preview(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    // One flat colour, so scaling leaves the inner pixels at exactly this value and FitsAndFrames
    // can compare them for equality.
    image.fill(qRgb(20, 90, 200));
    return image;
}

QByteArray Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The start of a document: header strings, preview size and preview, then
// what stands for the pages.
QByteArray Document(const QByteArray& id, const QByteArray& version, const QByteArray& preview,
                    const QByteArray& pages = QByteArray(300, '\x7f'))
{
    // The size field is taken from the preview itself and so always agrees with it; the tests that
    // need a false size put the bytes together themselves.
    return ArchiveString(id) + ArchiveString(version) + Dword(quint32(preview.size())) + preview + pages;
}

void WriteGzip(const QString& path, const QByteArray& bytes)
{
    gzFile f = gzopen(QFile::encodeName(path).constData(), "wb");
    // A failed ASSERT leaves only this helper: the failure is recorded, and the calling test goes
    // on.
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(gzwrite(f, bytes.constData(), unsigned(bytes.size())), bytes.size());
    // Closing writes out what zlib still holds; before that the file is incomplete.
    gzclose(f);
}

void WritePlain(const QString& path, const QByteArray& bytes)
{
    // Opening for writing empties an existing file, so a name can be used again in a loop. The
    // file is flushed and closed when f goes out of scope.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QImage Extract(const QString& path, int side)
{
    // A new extractor for each call, used in its fixed order: load the file, give the room
    // available, then extract. A null image means that there is no thumbnail.
    CPavoqvTHExtractor extractor;
    extractor.Load(path);
    extractor.GetLocation(side, side);
    return extractor.Extract();
}

// Runs the program; its exit code, whether it wrote the output, and what it
// said on the error output.
struct RunResult {
    int exitCode;
    bool wrote;
    QByteArray error;
};

RunResult RunThumbnailer(const QString& program, const QStringList& args, const QString& output)
{
    // The old output goes first, so that wrote speaks of this run and not of an earlier one.
    QFile::remove(output);
    QProcess p;
    p.start(program, args);
    p.waitForFinished(30000);
    // A crash gives -1, which no check takes for success.
    return { p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QFile::exists(output),
             p.readAllStandardError() };
}

const QByteArray kId = "Pavonel Brisko Direvizare";

TEST(Thumbnailer, HeaderRule)
{
    struct Case {
        QByteArray id, version;
        bool accepted;
    };
    // The first identifier must match to the letter: a trailing space or lower case is refused.
    // "PavoSmall" is accepted alone or with more text after it. A version needs a number on both
    // sides of the point. 5.11 passes while 5.2 does not, so a plain whole-number limit on the
    // part after the point would not do.
    const Case cases[] = {
        { kId, "Version 4.0", true },
        { kId, "Version 4.2", true },
        { kId, "Version 5.0", true },
        { kId, "Version 5.1", true },
        { kId, "Version 5.11", true },
        { "PavoSmall Etiquettes", "Version 5.1", true },
        { "PavoSmall", "Version 4.0", true },
        { kId, "Version 3.1", false },
        { kId, "Version 5.2", false },
        { kId, "Version 6.0", false },
        { kId, "Version 5", false },
        { kId, "Version .1", false },
        { kId, "Vers", false },
        { kId, "Version 5.x", false },
        { kId, "Version x5.1", false },
        { "PavoSmal", "Version 5.1", false },
        { "pavonel brisko direvizare", "Version 5.1", false },
        { "Pavonel Brisko Direvizare ", "Version 5.1", false },
    };
    ScratchDir dir;
    // The same valid preview goes into all the files, so the header alone decides the result.
    const QByteArray png = Png(Preview(40, 30));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id.toStdString() + " / " + c.version.toStdString());
        EXPECT_EQ(CPavoqvTHExtractor::AcceptHeader(c.id.toStdString(), c.version.toStdString()),
                  c.accepted);
        // Through a real file too, compressed and plain.
        WriteGzip(dir.file("a.qvs"), Document(c.id, c.version, png));
        // The same bytes without compression: the extractor has to read both forms.
        WritePlain(dir.file("b.qvs"), Document(c.id, c.version, png));
        EXPECT_EQ(!Extract(dir.file("a.qvs"), 64).isNull(), c.accepted);
        EXPECT_EQ(!Extract(dir.file("b.qvs"), 64).isNull(), c.accepted);
    }
}

TEST(Thumbnailer, ForeignFilesGiveNothing)
{
    ScratchDir dir;
    // A fixed pattern, the same on each run. As 7919 is odd, each block of 256 bytes holds every
    // byte value once. The first byte is 13, which can pass for the length of a short header
    // string.
    QByteArray noise(4096, 0);
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) & 0xFF);
    WritePlain(dir.file("noise.qvs"), noise);
    WritePlain(dir.file("picture.qvs"), Png(Preview(50, 50)));
    WritePlain(dir.file("empty.qvs"), {});
    // "missing.qvs" is never written, so it stands for a file that cannot be opened.
    for (const char* name : { "noise.qvs", "picture.qvs", "empty.qvs", "missing.qvs" })
        EXPECT_TRUE(Extract(dir.file(name), 128).isNull()) << name;
    EXPECT_TRUE(Extract(QString(), 128).isNull());
}

TEST(Thumbnailer, FitsAndFrames)
{
    struct Case {
        QSize picture;
        int side;
        QSize expected;
    };
    // The longer side fills the square and the other is rounded down: 181 * 128 / 256 = 90.5 gives
    // 90. A preview smaller than the square is enlarged, as 181 x 256 becomes 362 x 512.
    const Case cases[] = {
        { { 181, 256 }, 128, { 90, 128 } },
        { { 256, 181 }, 128, { 128, 90 } },
        { { 181, 256 }, 512, { 362, 512 } },
        { { 100, 100 }, 64, { 64, 64 } },
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        EXPECT_EQ(CPavoqvTHExtractor::FitSize(c.picture, QSize(c.side, c.side)), c.expected);
        WriteGzip(dir.file("d.qvs"), Document(kId, "Version 5.11", Png(Preview(c.picture.width(), c.picture.height()))));
        const QImage image = Extract(dir.file("d.qvs"), c.side);
        // This must stop the test on a mismatch, since the pixel checks below rely on the expected
        // size.
        ASSERT_EQ(image.size(), c.expected);
        const int w = image.width(), h = image.height();
        // The frame lies inside the fitted size, on its outermost pixels, and adds nothing to it.
        for (int x = 0; x < w; ++x) {
            EXPECT_EQ(image.pixel(x, 0), CPavoqvTHExtractor::kFrameColour);
            EXPECT_EQ(image.pixel(x, h - 1), CPavoqvTHExtractor::kFrameColour);
        }
        for (int y = 0; y < h; ++y) {
            EXPECT_EQ(image.pixel(0, y), CPavoqvTHExtractor::kFrameColour);
            EXPECT_EQ(image.pixel(w - 1, y), CPavoqvTHExtractor::kFrameColour);
        }
        // The pixels diagonally next to the corners already show the picture, so the frame is one
        // pixel thick.
        EXPECT_EQ(image.pixel(1, 1), qRgb(20, 90, 200));
        EXPECT_EQ(image.pixel(w / 2, h / 2), qRgb(20, 90, 200));
        EXPECT_EQ(image.pixel(w - 2, h - 2), qRgb(20, 90, 200));
    }
}

TEST(Thumbnailer, ReadsOnlyTheStartAndWideIdentifiers)
{
    ScratchDir dir;
    // Garbage pages behind the preview are never read.
    QByteArray garbage(100000, '\xff');
    WriteGzip(dir.file("g.qvs"), Document(kId, "Version 5.1", Png(Preview(30, 20)), garbage));
    EXPECT_FALSE(Extract(dir.file("g.qvs"), 32).isNull());

    // The wide-string marker: the length is read again, as the program's reader does.
    const QByteArray wide = QByteArray("\xff\xfe\xff", 3) + ArchiveString(kId) + ArchiveString("Version 5.1");
    const QByteArray png = Png(Preview(30, 20));
    // Document() cannot make this header, so it is put together by hand. After the three marker
    // bytes come the identifier's usual length and its text, still one byte per character; the
    // version string has no marker.
    WriteGzip(dir.file("w.qvs"), wide + Dword(quint32(png.size())) + png);
    EXPECT_FALSE(Extract(dir.file("w.qvs"), 32).isNull());

    // A name that no code page would hold.
    const QString odd = dir.file(QString::fromUtf8("文書 ") + QString(200, 'x') + ".qvt");
    WriteGzip(odd, Document(kId, "Version 5.1", png));
    EXPECT_FALSE(Extract(odd, 32).isNull());
}

TEST(Thumbnailer, ProgramFailuresWriteNothing)
{
    ScratchDir dir;
    const QString program = QString::fromUtf8(kThumbnailer);
    const QString out = dir.file("out.png");
    const QByteArray png = Png(Preview(181, 256));
    WriteGzip(dir.file("good.qvs"), Document(kId, "Version 5.1", png));
    // The header is good, but the preview size is 0 and no picture follows.
    WriteGzip(dir.file("zero.qvs"), Document(kId, "Version 5.1", {}));
    // A size far beyond the stream, and one beyond the cap.
    WriteGzip(dir.file("long.qvs"), ArchiveString(kId) + ArchiveString("Version 5.1") + Dword(4000000) + png);
    // Almost 4 GiB announced, while only the small picture is there.
    WriteGzip(dir.file("huge.qvs"), ArchiveString(kId) + ArchiveString("Version 5.1") + Dword(0xFFFFFFF0u) + png);
    WritePlain(dir.file("empty.qvs"), {});
    // A header string longer than any of ours.
    WriteGzip(dir.file("longid.qvs"), Document(QByteArray(300, 'P'), "Version 5.1", png));

    // The good file goes first and proves that the program and its arguments work, so the failures
    // below come from the files. RunThumbnailer removes this output before each later run.
    const RunResult good = RunThumbnailer(program, { "-s", "128", dir.file("good.qvs"), out }, out);
    EXPECT_EQ(good.exitCode, 0);
    EXPECT_TRUE(good.error.isEmpty()) << good.error.toStdString();
    ASSERT_TRUE(good.wrote);
    EXPECT_EQ(QImage(out).size(), QSize(90, 128));

    for (const char* name : { "zero.qvs", "long.qvs", "huge.qvs", "empty.qvs", "longid.qvs", "missing.qvs" }) {
        const RunResult r = RunThumbnailer(program, { "-s", "128", dir.file(name), out }, out);
        EXPECT_NE(r.exitCode, 0) << name;
        EXPECT_FALSE(r.wrote) << name;
        // A failure says so: no file manager shows it, but a user who runs
        // the program by hand sees why.
        EXPECT_TRUE(r.error.contains("holds no preview")) << name;
    }
    // An output folder that cannot be written (its parent is a file: even
    // a run with every right fails).
    const QString badOut = dir.file("good.qvs") + "/out.png";
    // The input is the good file, so only the output can fail, and the message differs from the
    // one for a missing preview.
    const RunResult r = RunThumbnailer(program, { "-s", "128", dir.file("good.qvs"), badOut }, badOut);
    EXPECT_NE(r.exitCode, 0);
    EXPECT_FALSE(r.wrote);
    EXPECT_TRUE(r.error.contains("cannot be written"));
}

// Run in a child process, with the data folders of the install prefix only.
TEST(ThumbnailerInstall, MimeProbe)
{
    // In an ordinary run the variable is not set and the test is skipped; Installs sets it for the
    // child process it starts.
    if (qEnvironmentVariableIsEmpty("PAVO_MIME_PROBE"))
        GTEST_SKIP() << "run by ThumbnailerInstall.Installs";
    QMimeDatabase db;
    // The type is found from the name alone, so the files need not exist. The capitals in "b.QVT"
    // show that case does not matter. The parent process searches the output for these "name=type"
    // lines.
    for (const char* name : { "a.qvs", "b.QVT", "c.qvx" })
        std::printf("%s=%s\n", name, qPrintable(db.mimeTypeForFile(name, QMimeDatabase::MatchExtension).name()));
}

TEST(ThumbnailerInstall, Installs)
{
    ScratchDir dir;
    const QString prefix = dir.file("prefix");
    QProcess install;
    // The prefix is a folder inside the scratch directory, so the desktop's own folders are left
    // alone.
    install.start(QString::fromUtf8(kCMakeCommand),
                  { "--install", QString::fromUtf8(kBuildDir), "--prefix", prefix });
    ASSERT_TRUE(install.waitForFinished(300000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    ASSERT_TRUE(QFile::exists(prefix + "/share/mime/packages/pavonel.xml"));
    QFile thumbnailer(prefix + "/share/thumbnailers/pavoqv.thumbnailer");
    ASSERT_TRUE(thumbnailer.open(QIODevice::ReadOnly));
    QString exec;
    for (const QString& line : QString::fromUtf8(thumbnailer.readAll()).split('\n'))
        if (line.startsWith("Exec="))
            exec = line.mid(5);
    // The command is taken apart and run at the end of this test, so any other form has to stop it
    // here.
    ASSERT_EQ(exec, "pavoqv-thumbnailer -s %s %i %o");

    QFile desktop(prefix + "/share/applications/pavonel.desktop");
    ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    for (const char* type : { "application/x-pavonel-document", "application/x-pavonel-template",
                              "application/x-pavonel-object" })
        EXPECT_TRUE(entry.contains(type)) << type;

    QProcess update;
    // Builds the database that QMimeDatabase reads from the installed package file. It must run
    // after the installation and before the probe.
    update.start("update-mime-database", { prefix + "/share/mime" });
    ASSERT_TRUE(update.waitForFinished(60000));
    ASSERT_EQ(update.exitCode(), 0) << update.readAllStandardError().toStdString();

    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The prefix becomes the only system data folder, and the user's folder is moved to a place of
    // its own, so types already installed on the machine cannot answer for ours.
    env.insert("XDG_DATA_DIRS", prefix + "/share");
    env.insert("XDG_DATA_HOME", dir.file("home-data"));
    env.insert("PAVO_MIME_PROBE", "1");
    probe.setProcessEnvironment(env);
    // Starts this same test program again, limited to the probe, so that the lookup happens in a
    // process that had these variables from its start.
    probe.start(QCoreApplication::applicationFilePath(), { "--gtest_filter=ThumbnailerInstall.MimeProbe" });
    ASSERT_TRUE(probe.waitForFinished(60000));
    const QString types = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_TRUE(types.contains("a.qvs=application/x-pavonel-document")) << types.toStdString();
    EXPECT_TRUE(types.contains("b.QVT=application/x-pavonel-template")) << types.toStdString();
    EXPECT_TRUE(types.contains("c.qvx=application/x-pavonel-object")) << types.toStdString();

    // The Exec line with its fields filled in, run from the prefix.
    const QString doc = dir.file("doc.qvs");
    const QString out = dir.file("thumb.png");
    WriteGzip(doc, Document(kId, "Version 5.11", Png(Preview(256, 181))));
    // Split before the fields are filled in, so a path with spaces remains one argument. The first
    // word, the program's name, is taken off and looked up in the prefix's bin folder.
    QStringList args = exec.split(' ');
    const QString program = prefix + "/bin/" + args.takeFirst();
    args.replaceInStrings("%s", "128");
    args.replaceInStrings("%i", doc);
    args.replaceInStrings("%o", out);
    const RunResult r = RunThumbnailer(program, args, out);
    EXPECT_EQ(r.exitCode, 0);
    ASSERT_TRUE(r.wrote);
    // 256 x 181 fitted into 128 gives 128 x 90, since 90.5 is rounded down.
    EXPECT_EQ(QImage(out).size(), QSize(128, 90));
}

} // namespace
