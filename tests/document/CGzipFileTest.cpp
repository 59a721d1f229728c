/*
 * Checks CGzipFile as a CFile that writes gzip streams and reads both those and plain files. The
 * tests write into a scratch folder, through the class or as raw bytes, then read back through the
 * other way where the format itself matters: Gunzip uses zlib alone, so a mistake shared by the
 * class's reader and writer would still show. Failures come in two forms: Open returns false and
 * fills the exception passed to it, whereas Read raises an archive exception on damaged data.
 */
#include "document/CGzipFile.h"

#include "platform/afx/CException.h"
#include "tests/common/TestUtil.h"
#include "tests/document/RawFiles.h"

#include <QByteArray>
#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

using document_test::Name;
using document_test::ReadRaw;
using document_test::WriteRaw;

namespace {

// The bytes a gzip stream holds, decompressed by zlib alone.
QByteArray Gunzip(const QString& path)
{
    // gzopen gives null on failure, which yields an empty result. gzread returns 0 at the end and
    // a negative number on an error, and both end the loop, so a damaged stream gives just the
    // bytes read before the damage.
    gzFile gz = gzopen(path.toUtf8().constData(), "rb");
    QByteArray out;
    char buf[4096];
    for (int n; gz && (n = gzread(gz, buf, sizeof buf)) > 0;)
        out.append(buf, n);
    if (gz)
        gzclose(gz);
    return out;
}

QByteArray Noise(int size)
{
    // The fixed seed makes the bytes the same on each run, so a failure can be repeated.
    std::mt19937 random(7);
    QByteArray bytes(size, '\0');
    for (char& c : bytes)
        c = char(random());
    return bytes;
}

} // namespace

TEST(CGzipFile, PlainFileIsReadByteForByte)
{
    pavo_test::ScratchDir dir;
    QByteArray plain;
    // The pattern repeats every 251 bytes, not at a power of two, so a read that is off by a whole
    // buffer of such a size does not match by chance.
    for (int i = 0; i < 5000; ++i)
        plain.append(char(i % 251));
    WriteRaw(dir.file("plain.qvs"), plain);

    CGzipFile file;
    ASSERT_TRUE(file.Open(Name(dir.file("plain.qvs")), CFile::modeRead | CFile::shareDenyWrite));
    char buf[3000];
    EXPECT_EQ(file.Read(buf, 0), 0u);
    EXPECT_EQ(file.Read(buf, 10), 10u);
    EXPECT_EQ(file.TellStream(), 10);
    // Goes back from 10 to the absolute position 4. The next read ends at 3004, which leaves the
    // 1996 bytes expected from the one after it.
    EXPECT_EQ(file.SeekStream(4, 0), 4);
    EXPECT_EQ(file.Read(buf, 3000), 3000u);
    EXPECT_EQ(QByteArray(buf, 3000), plain.mid(4, 3000));
    EXPECT_EQ(file.Read(buf, 3000), 1996u); // fewer at the end, then nothing
    EXPECT_EQ(file.Read(buf, 3000), 0u);
    file.Close();
}

TEST(CGzipFile, OpenFailureIsReportedNotRaised)
{
    pavo_test::ScratchDir dir;
    CGzipFile file;
    CFileException error;
    EXPECT_FALSE(file.Open(Name(dir.file("absent.qvs")), CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

TEST(CGzipFile, ReadStringTakesLinesOfAnyLength)
{
    pavo_test::ScratchDir dir;
    const std::string line128(128, 'a'), line300(300, 'b'), line256(256, 'c');
    struct Case {
        const char* name;
        bool compressed;
        std::string content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"gzip", true, line128 + "\n" + line300, {line128, line300}},
        {"plain", false, line128 + "\n" + line300, {line128, line300}},
        {"empty line", true, "x\n\ny\n", {"x", "", "y"}},
        // The last step of this line reads nothing, yet the line was read.
        {"multiple of the chunk at the end", true, line256, {line256}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = dir.file("lines.txt");
        if (c.compressed) {
            CGzipFile out;
            ASSERT_TRUE(out.Open(Name(path), CFile::modeCreate | CFile::modeReadWrite));
            out.WriteString(c.content.c_str());
            out.Close();
        } else {
            WriteRaw(path, QByteArray::fromStdString(c.content));
        }
        CGzipFile in;
        ASSERT_TRUE(in.Open(Name(path), CFile::modeRead));
        CString line;
        for (const std::string& expected : c.lines) {
            EXPECT_TRUE(in.ReadString(line));
            EXPECT_EQ(line.str(), expected);
        }
        // Past the last line, ReadString must return false and also empty the string, so a caller
        // does not see the previous line again.
        EXPECT_FALSE(in.ReadString(line));
        EXPECT_TRUE(line.IsEmpty());
        in.Close();
    }

    // Reads what the last case of the table left in lines.txt, 256 times 'c'. A new case added at
    // the end would change what is expected here.
    CGzipFile in;
    ASSERT_TRUE(in.Open(Name(dir.file("lines.txt")), CFile::modeRead));
    char buf[100];
    ASSERT_NE(in.ReadString(buf, sizeof buf), nullptr);
    EXPECT_EQ(std::string(buf), std::string(99, 'c')); // nMax - 1 characters
}

TEST(CGzipFile, SetParamsStoresAlreadyCompressedBytesInTheSameStream)
{
    pavo_test::ScratchDir dir;
    const QString path = dir.file("pictures.qvs");
    // Compressible on purpose: only level 0 leaves these bytes as they are.
    const QByteArray picture = QByteArray("\x89PNG picture bytes ").repeated(1000);
    const QByteArray text(50000, 't');
    CGzipFile file;
    ASSERT_TRUE(file.Open(Name(path), CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive));
    file.Write(text.constData(), UINT(text.size()));
    // An empty write must not raise or disturb the stream. zlib's gzwrite returns 0 for it, the
    // same value it returns for an error.
    file.Write("", 0);
    file.Flush();
    // Level 0 stores bytes without compressing them, and -1 below returns to zlib's default level.
    // The data before each change is flushed first, so it is written at the level it was meant
    // for.
    EXPECT_EQ(file.SetParams(0, 0), Z_OK);
    file.Write(picture.constData(), UINT(picture.size()));
    file.Flush();
    EXPECT_EQ(file.SetParams(-1, 0), Z_OK);
    file.Write(text.constData(), UINT(text.size()));
    file.Close();

    const QByteArray raw = ReadRaw(path);
    EXPECT_TRUE(raw.startsWith("\x1f\x8b"));
    // Stored blocks hold the picture as it was, in pieces of at most 64 KB.
    EXPECT_TRUE(raw.contains(picture.left(10000)));
    // The picture is 19 * 1000 = 19000 bytes, so the file must lie between 19000 and 21000
    // although the two texts add 100000. A text written at level 0 would break the upper bound.
    EXPECT_GT(raw.size(), picture.size());
    EXPECT_LT(raw.size(), picture.size() + 2000); // the text around it is compressed
    EXPECT_EQ(Gunzip(path), text + picture + text);
}

TEST(CGzipFile, DamagedStreamRaisesTheArchiveExceptionWithTheFileName)
{
    pavo_test::ScratchDir dir;
    const QString path = dir.file("damaged.qvs");
    {
        CGzipFile file;
        ASSERT_TRUE(file.Open(Name(path), CFile::modeCreate | CFile::modeReadWrite));
        // Hex digits carry 4 bits in 8, so deflate encodes them instead of storing them as they
        // are. The 40 bytes changed below then fall in compressed data, well past the gzip header.
        const QByteArray noise = Noise(30000).toHex();
        file.Write(noise.constData(), UINT(noise.size()));
        file.Close();
    }
    QByteArray raw = ReadRaw(path);
    for (int i = 100; i < 140; ++i)
        raw[i] = char(raw[i] ^ 0x5A);
    WriteRaw(path, raw);

    CGzipFile file;
    ASSERT_TRUE(file.Open(Name(path), CFile::modeRead));
    // Larger than the 60000 characters written, so one Read has to go through the whole stream and
    // meet the damage.
    char buf[70000];
    try {
        file.Read(buf, sizeof buf);
        FAIL() << "no exception";
    } catch (CArchiveException& e) {
        EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        EXPECT_EQ(e.m_strFileName.str(), Name(path).str());
        CString message;
        e.GetErrorMessage(message);
        EXPECT_EQ(message.ToQString(), QStringLiteral("Format de fichier inattendu."));
    }
    file.Abort();
}
