/*
 * Checks how a language id leads to the strings of the version block, and how Windows version
 * numbers lead to a name and a code. An id gives an index, the index gives the key of a string
 * table, and the getters read from that table. Load has to come first: an object that was not
 * loaded answers with empty strings.
 */
#include "app/VersionInfo.h"

#include "document/DocumentFormat.h"

#include <gtest/gtest.h>
#include <string>

TEST(VersionInfo, LanguageOfTheBlockAndItsStrings)
{
    // The whole id counts, not just the language in its low bits: 0xC0C shares these with 0x40C
    // but falls back to index 0, as the unlisted 0x419 does.
    const std::pair<WORD, int> languages[] = {{0x409, 0}, {0x40C, 1}, {0x407, 2}, {0x40A, 3},
                                              {0x410, 4}, {0xC0C, 0}, {0x419, 0}};
    for (const auto& [id, index] : languages)
        EXPECT_EQ(VersionInfo::LanguageIndexOf(id), index) << std::hex << id;

    VersionInfo info;
    info.Load();
    EXPECT_EQ(info.m_languageIndex, 1);
    EXPECT_EQ(info.GetBlockKey(), CString("040C04B0\\"));
    EXPECT_EQ(info.GetFileDescription(), CString("Pavonel Brisko Direvizare 5"));
    EXPECT_EQ(info.GetProductName(), CString("Pavonel Brisko Direvizare"));
    // Documents and clipboard data carry the version: readers must take it
    // for the newest format.
    EXPECT_EQ(info.GetProductVersion(), CString("Version 5.11"));
    EXPECT_EQ(ParseFileVersion(info.GetProductName(), info.GetProductVersion()), kVersionKnown);
    EXPECT_EQ(GetFormatGeneration(), 4);
    EXPECT_FALSE(info.GetLegalCopyright().IsEmpty());
    EXPECT_EQ(info.GetCompanyName(), CString("Tavix"));
    // The key follows the index at once, without another Load.
    info.m_languageIndex = 0; // another language's table is not in the block
    EXPECT_EQ(info.GetBlockKey(), CString("040904B0\\"));
    EXPECT_TRUE(info.GetProductName().IsEmpty());
    EXPECT_TRUE(VersionInfo().GetCompanyName().IsEmpty()); // not loaded
}

TEST(VersionInfo, WindowsVersionNames)
{
    struct Case {
        DWORD platform, major, minor, build;
        const char* name;
        int code;
    };
    // For platform 1 the build decides too: 4.0 with 950 is known, with 900 it is not.
    const Case cases[] = {
        {1, 4, 0, 950, "Windows 95", 1},          {1, 4, 0, 1000, "Windows 95 SP1", 2},
        {1, 4, 0, 1111, "Windows 95 OSR2", 3},    {1, 4, 0, 900, "unknown Windows version", 0},
        {1, 4, 10, 1998, "Windows 98", 4},        {1, 4, 10, 2182, "Windows 98 SP1", 5},
        {1, 4, 10, 2222, "Windows 98 SE", 6},     {1, 4, 10, 1500, "unknown Windows version", 0},
        {1, 4, 90, 3000, "Windows ME", 7},        {2, 3, 51, 1057, "Windows NT 3.51", 101},
        {2, 4, 0, 1381, "Windows NT 4", 102},     {2, 5, 0, 2195, "Windows 2000", 103},
        {2, 5, 1, 2600, "Windows XP", 104},       {2, 6, 1, 7601, "unknown Windows version", 0},
        {3, 4, 2, 0, "Windows CE", 201},          {0, 3, 11, 0, "unknown Windows version", 0},
        {1, 4, 0, 0x0400'03B6, "Windows 95", 1}, // only the build's low word counts
    };
    for (const Case& c : cases) {
        // In the last row 0x040003B6 has the low word 0x03B6, which is 950.
        const WindowsVersion v = WindowsVersionOf(c.platform, c.major, c.minor, c.build);
        EXPECT_EQ(std::string(v.name), c.name) << c.platform << ' ' << c.major << '.' << c.minor << ' ' << c.build;
        EXPECT_EQ(v.code, c.code) << c.name;
    }
    char buffer[40];
    // Where the test runs, the version is not recognised, so the code is 0.
    EXPECT_EQ(GetWindowsVersionName(buffer, sizeof buffer), 0);
    EXPECT_EQ(std::string(buffer), "unknown Windows version");
    EXPECT_EQ(GetWindowsVersionCode(), 0);
    char small[8];
    // Eight bytes hold seven characters and the terminator, so the name is cut after "unknown".
    GetWindowsVersionName(small, sizeof small);
    EXPECT_EQ(std::string(small), "unknown");
}
