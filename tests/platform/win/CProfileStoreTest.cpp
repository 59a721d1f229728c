/*
 * Checks a profile kept as an INI file: defaults for missing or unreadable values, round trips of
 * numbers, text and bytes, and batched writing. Outside a batch a write reaches the file by
 * itself, so the tests often open a second store on the same path to prove that a value came from
 * disk and not from memory. Each test that touches the store directly works in its own scratch
 * folder. An optional second file supplies machine values, which are looked up separately from the
 * user's.
 */
#include "platform/win/CProfileStore.h"
#include "platform/win/CWinApp.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Replaces whatever the file held. The file closes when f goes out of scope, so the bytes are on
// disk before a store opens it.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(CProfileStore, MissingKeysGiveDefaults)
{
    pavo_test::ScratchDir dir;
    const CProfileStore p(dir.file("none/profile.ini"));
    EXPECT_EQ(p.GetProfileInt("Defaults", "NbPages", 8), 8u);
    // The result is unsigned, so -5 comes back as 4294967291 and the cast restores the sign.
    EXPECT_EQ(int(p.GetProfileInt("Defaults", "Neg", -5)), -5);
    EXPECT_EQ(p.GetProfileString("Defaults", "DataPath", "C:\\"), CString("C:\\"));
    EXPECT_TRUE(p.GetProfileString("Defaults", "DataPath").IsEmpty());
    // The vector starts with one byte to show that a failed read empties it and does not leave old
    // data behind.
    std::vector<BYTE> bytes{1};
    EXPECT_FALSE(p.GetProfileBinary("Defaults", "Placement", bytes));
    EXPECT_TRUE(bytes.empty());
    EXPECT_FALSE(QFile::exists(dir.file("none/profile.ini"))); // reading creates nothing
}

TEST(CProfileStore, RoundTripThroughTheFile)
{
    pavo_test::ScratchDir dir;
    const QString file = dir.file("Tavix/Pavonel.ini");
    // The zero byte comes first, so a blob treated as a C string would come back empty.
    const BYTE blob[] = {0x00, 0xFF, 0x10, 0x7F};
    {
        // This store ends with the block, and the checks below go through a new one that can only
        // know what the file holds.
        CProfileStore p(file);
        EXPECT_TRUE(p.WriteProfileInt("Defaults", "UndoDepth", -5));
        // 0x80000000 is the lowest 32-bit integer, so it tests the sign boundary: written as a
        // negative int, it is read back as 2147483648.
        EXPECT_TRUE(p.WriteProfileInt("Defaults", "PageWidth", int(0x80000000u)));
        // Backslashes, a line feed, leading and trailing blanks and bytes above 0x7F would not
        // survive in a bare key=value line, so the value has to be escaped on its way to the file.
        EXPECT_TRUE(p.WriteProfileString("Defaults", "QVSPath", "C:\\Docs\\\xE9t\xE9\n  \x80 "));
        EXPECT_TRUE(p.WriteProfileString("Defaults\\Boulettes", "FonteBoulette", "Symbol"));
        EXPECT_TRUE(p.WriteProfileBinary("Bars", "State", blob, sizeof blob));
        EXPECT_TRUE(p.WriteProfileString("Defaults", "Gone", "x"));
        // A null value removes the key, and a null key, as used for "Obsolete" below, removes the
        // whole section. Later reads then fall back to the default.
        EXPECT_TRUE(p.WriteProfileString("Defaults", "Gone", nullptr));
        EXPECT_TRUE(p.WriteProfileString("Obsolete", "k", "v"));
        EXPECT_TRUE(p.WriteProfileString("Obsolete", nullptr, nullptr));
    }
    const CProfileStore p(file);
    EXPECT_EQ(int(p.GetProfileInt("defaults", "undodepth", 200)), -5); // names ignore case
    EXPECT_EQ(p.GetProfileInt("Defaults", "PageWidth", 0), 0x80000000u);
    EXPECT_EQ(p.GetProfileString("Defaults", "QVSPath"), CString("C:\\Docs\\\xE9t\xE9\n  \x80 "));
    EXPECT_EQ(p.GetProfileString("Defaults\\Boulettes", "FonteBoulette"), CString("Symbol"));
    std::vector<BYTE> bytes;
    ASSERT_TRUE(p.GetProfileBinary("Bars", "State", bytes));
    EXPECT_EQ(bytes, std::vector<BYTE>(blob, blob + sizeof blob));
    EXPECT_EQ(p.GetProfileString("Defaults", "Gone", "def"), CString("def"));
    EXPECT_EQ(p.GetProfileString("Obsolete", "k", "def"), CString("def"));

    // Only the profile itself is left in the folder: no temporary file.
    EXPECT_EQ(QDir(dir.file("Tavix")).entryList(QDir::Files), QStringList{"Pavonel.ini"});
    // Text is UTF-8 on disk and numbers are never localised.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains(QStringLiteral("été"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("€"))); // 0x80 in code page 1252
}

TEST(CProfileStore, DamagedFileReadsWhatItCan)
{
    pavo_test::ScratchDir dir;
    const QString file = dir.file("p.ini");
    // The unclosed "[Defaults" opens no section, so NbPages=12 is lost, and "=novalue" has no key.
    // The section appears twice and both parts are read: Delay is first 7 and then 9, whose
    // trailing carriage return is ignored.
    WriteFile(file, QByteArray("orphan=1\n[Defaults\nNbPages=12\n\xff\xfe garbage\n[Defaults]\n"
                               "=novalue\nTextSize=abc\nDelay= 7 \nBig=99999999999\nBin=hex:0g\n"
                               "; comment=3\n[Defaults]\nDelay=9\r\n"));
    CProfileStore p(file);
    EXPECT_EQ(p.GetProfileInt("Defaults", "NbPages", 8), 8u);     // in a broken section header
    EXPECT_EQ(p.GetProfileInt("Defaults", "TextSize", 11), 11u);  // not a number
    EXPECT_EQ(p.GetProfileInt("Defaults", "Delay", 5), 9u);       // last one wins
    EXPECT_EQ(p.GetProfileInt("Defaults", "Big", 1), 1u);         // out of 32-bit range
    // A key that stands before any section is not reachable under an empty section name either.
    EXPECT_EQ(p.GetProfileInt("", "orphan", 0), 0u);
    std::vector<BYTE> bytes;
    // "0g" is not a pair of hexadecimal digits, so the whole value is refused.
    EXPECT_FALSE(p.GetProfileBinary("Defaults", "Bin", bytes));
    // Writing still works and keeps what was read.
    EXPECT_TRUE(p.WriteProfileInt("Defaults", "NbPages", 3));
    const CProfileStore again(file);
    EXPECT_EQ(again.GetProfileInt("Defaults", "NbPages", 8), 3u);
    EXPECT_EQ(again.GetProfileInt("Defaults", "Delay", 5), 9u);
}

TEST(CProfileStore, MachineValuesAreReadOnly)
{
    pavo_test::ScratchDir dir;
    const QString machine = dir.file("machine.ini");
    WriteFile(machine, "[Settings]\nPageSize=4\nPapersInstalled=2\nbHtml=x\n");
    // The second path is the machine file; the user file does not exist yet.
    CProfileStore p(dir.file("user.ini"), machine);
    DWORD v = 0;
    EXPECT_TRUE(p.GetMachineInt("Settings", "PageSize", v));
    EXPECT_EQ(v, 4u);
    // Failure shows in the return value, for text that is not a number as well as for an absent
    // key.
    EXPECT_FALSE(p.GetMachineInt("Settings", "bHtml", v));
    EXPECT_FALSE(p.GetMachineInt("Settings", "TemplatesInstalled", v));
    // Machine values are not user values.
    EXPECT_EQ(p.GetProfileInt("Settings", "PageSize", 1), 1u);
}

// The registry key becomes the folder and the application's name the file name, giving
// "/Tavix/Pavonel Brisko Direvizare 5.ini" at the end of the path. A separate store then reads the
// value back from that file.
TEST(CWinApp, RegistryKeyChoosesTheProfileFile)
{
    CWinApp app("Pavonel Brisko Direvizare 5");
    EXPECT_EQ(AfxGetApp(), &app);
    app.SetRegistryKey("Tavix");
    EXPECT_TRUE(app.Profile().UserFile().endsWith("/Tavix/Pavonel Brisko Direvizare 5.ini"));
    EXPECT_TRUE(app.WriteProfileInt("Defaults", "Delay", 10));
    EXPECT_EQ(CProfileStore(app.Profile().UserFile()).GetProfileInt("Defaults", "Delay", 5), 10u);
}

TEST(CProfileStore, BatchWritesTheFileOnceAtTheEnd)
{
    pavo_test::ScratchDir dir;
    const QString file = dir.file("p.ini");
    CProfileStore p(file);
    {
        // Batches nest. The end of the inner one writes nothing, which is why the file is still
        // absent after both writes; the end of the outer one puts both values on disk together.
        const CProfileStore::Batch outer(p);
        {
            const CProfileStore::Batch inner(p);
            EXPECT_TRUE(p.WriteProfileInt("Defaults", "NbPages", 4));
        }
        EXPECT_TRUE(p.WriteProfileString("Defaults", "QVSPath", "/d/"));
        EXPECT_EQ(p.GetProfileInt("Defaults", "NbPages", 8), 4u); // visible at once
        EXPECT_FALSE(QFile::exists(file));
    }
    const CProfileStore reread(file);
    EXPECT_EQ(reread.GetProfileInt("Defaults", "NbPages", 8), 4u);
    EXPECT_EQ(reread.GetProfileString("Defaults", "QVSPath"), CString("/d/"));
}
