/*
 * Checks messages looked up by number, the insertion of arguments at %1, %2 and so on, and the
 * parsing of the text format that holds such messages. Results are in code page 1252, while parsed
 * entries keep their UTF-8 bytes.
 */
#include "platform/afx/StringTable.h"

#include "platform/afx/CString.h"

#include <gtest/gtest.h>

TEST(StringTable, LoadString)
{
    CString s;
    EXPECT_TRUE(s.LoadString(AFX_IDP_FAILED_TO_OPEN_DOC));
    EXPECT_EQ(s, CString::FromUtf8("L'ouverture du document a échoué.")); // held in code page 1252
    EXPECT_TRUE(s.LoadString(AFX_IDS_PREVIEWPAGEDESC));
    EXPECT_EQ(s, "Page %u\nPages %u-%u\n");
    // An unknown number also empties the string, which still held the previous message.
    EXPECT_FALSE(s.LoadString(4242));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(StringTable, FormatStrings)
{
    CString s;
    AfxFormatString1(s, AFX_IDP_ASK_TO_SAVE, "Carte \xE9t\xE9");
    EXPECT_EQ(s, CString::FromUtf8("Enregistrer les modifications apportées à Carte été ?"));

    // "%2" as a value shows whether inserted text is scanned again.
    const char* args[] = {"A", "%2", nullptr};
    // `count` limits the arguments, not the array: with 1, "%3|%2" stays as it is although three
    // entries exist.
    const struct {
        const char* format;
        int count;
        const char* want;
    } cases[] = {
        {"%2 et %1", 2, "%2 et A"}, // an inserted text is not scanned again
        {"%1%1", 1, "AA"},
        {"%3|%2", 1, "%3|%2"},      // missing arguments stay visible
        {"%3.", 3, "."},            // a null argument inserts nothing
        {"100% %0 %", 3, "100% %0 %"},
    };
    for (const auto& c : cases) {
        AfxFormatStrings(s, c.format, args, c.count);
        EXPECT_EQ(s, c.want) << c.format;
    }
    AfxFormatString2(s, 4242, "x", "y");
    EXPECT_EQ(s, "");
}

TEST(StringTable, FileFormat)
{
    // Blanks after the number are skipped but trailing ones are kept, and "3" alone gives an empty
    // text. An unknown escape such as \x keeps its backslash, and the last line needs no line
    // break.
    const auto lines = StringTable::Parse("# comment\n"
                                          "\n"
                                          "1 a\\nb\\tc\\\\d\\x\r\n"
                                          "2\ttab-separated  \n"
                                          "3\n"
                                          "x4 no id\n"
                                          "5no blank\n"
                                          "6   été");
    const std::vector<std::pair<UINT, std::string>> want = {
        {1, "a\nb\tc\\d\\x"}, {2, "tab-separated  "}, {3, ""}, {6, "été"}};
    EXPECT_EQ(lines, want);
}
