// The style libraries in a scratch data folder: the start-up copy, loading,
// and the rewrite after a deletion.
#include "document/AppFolders.h"
#include "app/CTavixApp.h"
#include "platform/win/AfxMessageBox.h"
#include "tests/app/AppFixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A rewritten line: the fields read, then every other field not set.
QByteArray StyleCharacterLine(const char* name, const char* face, int charSet)
{
    // Each record starts with its newline instead of ending with one, so an expected file is these
    // lines simply joined: it opens with an empty line and has no newline at its end.
    return QByteArray("\n1|") + name + "|" + face + "|" + QByteArray::number(charSet) +
           "|-1|-1|-1|-1|-1|ffffffff|ffffffff|ffffffff|0.000000|0.000000|-2";
}
QByteArray StyleHeadLine(const char* name, int spacing)
{
    // The spacing stands right after the name: "\n1|B|2" in an input file comes back as
    // "\n1|B|2|0.000000|0.000000|1.000000|4|-2".
    return QByteArray("\n1|") + name + "|" + QByteArray::number(spacing) + "|0.000000|0.000000|1.000000|4|-2";
}
QByteArray StyleCellLine(const char* lead)
{
    // The lead runs from the cell kind to the character set, as in "7|4|4|Arial|204". The '#' is
    // added here because it marks a cell whose kind is a number.
    return QByteArray("\n#") + lead + "|-1|-1|-1|-1|-1|ffffffff|ffffffff|ffffffff|ffffffff|ffffffff|-1|0|-1|0|-1";
}

// A library is chosen by its kind: 0 to 2 index m_textStyles, with 1 for BlockStyle.ini and 2 for
// ParaStyle.ini. Kind 3 is TableStyle.ini, which is kept apart in m_tableStyles.
class StyleLibraries : public AppFixture {
protected:
    QString DataFile(const char* name) const { return (GetAppDataFolder(FALSE) + name).ToQString(); }
    void WriteLibrary(const char* name, const QByteArray& bytes) { WriteFile(DataFile(name), bytes); }
    // Index 0 is the built-in entry, so names read from the file start at 1. The kind must be 0 to
    // 2, as table styles are not in this array.
    std::vector<CString> Names(int kind) const
    {
        std::vector<CString> names;
        for (const CTextStyle* style : m_app->m_textStyles[size_t(kind)])
            names.push_back(style->m_strName);
        return names;
    }
};

TEST_F(StyleLibraries, FirstStartCopiesTheFourLibrariesAndTheNextNone)
{
    const char* files[] = {"TTStyle.ini", "BlockStyle.ini", "ParaStyle.ini", "TableStyle.ini"};
    for (const char* file : files)
        WriteFile(Install() .ToQString() + file, QByteArray("\n1|Initial ") + file + "|Arial|0");
    m_app->CopyMissingStyleLibraries();
    for (const char* file : files)
        EXPECT_TRUE(QFileInfo(DataFile(file)).isFile()) << file;
    // The user's libraries are never overwritten.
    WriteLibrary("ParaStyle.ini", "\n1|Mien|Arial|0");
    // The installed file changes as well, so a second copy would be seen as "Nouveau" in place of
    // "Mien".
    WriteFile(Install().ToQString() + "ParaStyle.ini", "\n1|Nouveau|Arial|0");
    m_app->CopyMissingStyleLibraries();
    EXPECT_EQ(ReadFile(DataFile("ParaStyle.ini")), QByteArray("\n1|Mien|Arial|0"));

    m_app->LoadStyleLibraries();
    for (int kind = 0; kind < 3; ++kind) {
        const auto& styles = m_app->m_textStyles[size_t(kind)];
        // Each file holds one line, so two entries means the built-in one plus the one read.
        ASSERT_EQ(styles.size(), 2u) << kind;
        EXPECT_EQ(styles[0]->m_nValid, 0);
        EXPECT_EQ(styles[0]->m_strName, CString::FromUtf8("Défaut"));
        // The built-in entry is not the same in every library: kind 0 starts with fill kind 2, the
        // others with 0.
        EXPECT_EQ(styles[0]->m_settings.m_fillKind, kind == 0 ? 2 : 0);
        EXPECT_EQ(styles[0]->m_nJust, m_app->m_defaults.m_just);
    }
    EXPECT_EQ(Names(2)[1], CString("Mien"));
    // Table styles get no built-in entry: the single header line gives a single style.
    ASSERT_EQ(m_app->m_tableStyles.size(), 1u);
}

TEST_F(StyleLibraries, TheShippedLibrariesLoad)
{
    // File names are appended straight to the install folder, so the path must end with a slash.
    m_app->m_content.m_installFolder = CString::FromQString(pavo_test::DataFile("../../../resources") + '/');
    m_app->CopyMissingStyleLibraries();
    m_app->LoadStyleLibraries();
    for (int kind = 0; kind < 3; ++kind)
        EXPECT_GE(m_app->m_textStyles[size_t(kind)].size(), 3u) << kind;
    EXPECT_EQ(Names(1)[1], CString::FromUtf8("Encadré"));
    EXPECT_EQ(m_app->m_textStyles[1][1]->m_font.m_strFace, CString("Arial"));
    ASSERT_EQ(m_app->m_tableStyles.size(), 2u);
    // The header counts as an element, so three means a header and two cells.
    EXPECT_EQ(m_app->m_tableStyles[1]->size(), 3u);
}

TEST_F(StyleLibraries, TableHeadersCellsAndOddLines)
{
    // A cell before any header is dropped; the line after a header is a cell
    // whatever it holds; a header on the last line is an empty table style;
    // a line longer than 511 characters is read whole.
    const QByteArray longName(600, 'x');
    // Traced by line: "Perdu" is dropped, "Premier" takes three cells, the empty line adds
    // nothing, "Second" takes "Collé", the long header takes the long '#' line, and "Dernier"
    // stands alone. That makes four tables of 4, 2, 2 and 1 elements.
    WriteLibrary("TableStyle.ini", "#-1|-1|-1|Perdu|0\n"
                                   "1|Premier|5|0.0|0.0|0.0|0|-2\n"
                                   "#-1|-1|-1|Arial|0\n"
                                   "$|0|-1|700\n"
                                   "\xA3|-1|1|900\r\n"
                                   "\n"
                                   "1|Second|0\n"
                                   "1|Collé|0\n"
                                   "1|" + longName + "|0\n"
                                   "#1|2|3|" + longName + "|0\n"
                                   "1|Dernier|7");
    m_app->LoadStyleLibraries();
    const auto& tables = m_app->m_tableStyles;
    ASSERT_EQ(tables.size(), 4u);
    ASSERT_EQ(tables[0]->size(), 4u);
    EXPECT_EQ((*tables[0])[0]->m_strName, CString("Premier"));
    EXPECT_EQ((*tables[0])[0]->m_nSpacing, 5);
    EXPECT_EQ((*tables[0])[1]->m_nCellKind, -1);
    EXPECT_EQ((*tables[0])[1]->m_font.m_strFace, CString("Arial"));
    EXPECT_EQ((*tables[0])[2]->m_nCellKind, '$');
    EXPECT_EQ((*tables[0])[2]->m_nSpacing, 700);
    // The \xA3 byte is compared through its constant, not as a character literal as '$' is. Its
    // line puts the column third, after a row of -1.
    EXPECT_EQ((*tables[0])[3]->m_nCellKind, kStyleColumnLine);
    EXPECT_EQ((*tables[0])[3]->m_nColumn, 1);
    // "Second" took the header line after it as its cell.
    EXPECT_EQ(tables[1]->size(), 2u);
    // The long header's name is too long for its field and stays empty; its
    // cell is read as one line, not as several.
    EXPECT_EQ(tables[2]->size(), 2u);
    EXPECT_TRUE((*tables[2])[0]->m_strName.IsEmpty());
    EXPECT_EQ((*tables[2])[1]->m_nRow, 2);
    EXPECT_EQ(tables[3]->size(), 1u);
    EXPECT_EQ((*tables[3])[0]->m_strName, CString("Dernier"));
}

TEST_F(StyleLibraries, AFileWithoutItsLeadingEmptyLineReadsEveryField)
{
    // Colours are hexadecimal without a prefix while the other numbers are decimal: "ff" must give
    // 0xFF, but "500" an inset of 500.
    const QByteArray line = "1|Titre|Arial|0|2|1|14|1|0|1|0|ff|ffff|0|ffffff|808080|2|0|35|500|"
                            "0.000000|0.000000|100.000000|4|-1";
    // The first copy starts at the very first byte and the second follows an empty line, so both
    // layouts are read from one file.
    WriteLibrary("BlockStyle.ini", line + "\n\n" + line);
    m_app->LoadStyleLibraries();
    const auto& styles = m_app->m_textStyles[1];
    ASSERT_EQ(styles.size(), 3u);
    EXPECT_EQ(styles[1]->m_strName, CString("Titre"));
    EXPECT_EQ(styles[1]->m_nVJust, 1);
    EXPECT_EQ(styles[1]->m_nSize, 14);
    EXPECT_EQ(styles[1]->m_textColor, 0xFFu);
    EXPECT_EQ(styles[1]->m_settings.m_shadowColor, 0x808080u);
    EXPECT_EQ(styles[1]->m_nInset, 500);
    EXPECT_DOUBLE_EQ(styles[1]->m_extrusion.scale, 100.0);
    EXPECT_EQ(styles[2]->m_nSize, 14);
}

TEST_F(StyleLibraries, DeletingAnEntryRewritesTheRestInOrderWithABackup)
{
    WriteLibrary("ParaStyle.ini", "\n1|Un|Arial|0\n1|Deux|Arial|204\n1|Trois|Liberation Serif|0\n1|Quatre|Arial|238");
    m_app->LoadStyleLibraries();
    // The second argument is an index into the list in memory, built-in entry included: 0 is
    // "Défaut", 1 "Un", 2 "Deux".
    ASSERT_TRUE(m_app->SaveStyleLibrary(2, 2)); // "Deux"
    const std::vector<CString> expected = {CString::FromUtf8("Défaut"), "Un", "Trois", "Quatre"};
    EXPECT_EQ(Names(2), expected);
    // The input lines stop after the character set, but the rewrite puts out every field, so the
    // untouched entries grow too.
    EXPECT_EQ(ReadFile(DataFile("ParaStyle.ini")), StyleCharacterLine("Un", "Arial", 0) +
                                                       StyleCharacterLine("Trois", "Liberation Serif", 0) +
                                                       StyleCharacterLine("Quatre", "Arial", 238));
    // Four newlines mean four entries, so the backup holds the file from before the deletion; the
    // rewritten one has three.
    EXPECT_EQ(ReadFile(DataFile("ParaStyle.bak")).count('\n'), 4);

    // Load, delete, load: one "Défaut", the built-in entry is never written.
    m_app->LoadStyleLibraries();
    // Index 1 is "Un" only if the reload gave a single "Défaut"; a second one read from the file
    // would be deleted in its place.
    ASSERT_TRUE(m_app->SaveStyleLibrary(2, 1));
    m_app->LoadStyleLibraries();
    const std::vector<CString> after = {CString::FromUtf8("Défaut"), "Trois", "Quatre"};
    EXPECT_EQ(Names(2), after);
}

TEST_F(StyleLibraries, DeletingATableStyleKeepsTheOthersAndWritesNumericCellsAsHash)
{
    WriteLibrary("TableStyle.ini", "\n1|A|1\n#-1|-1|-1|Arial|0\n$|0|-1|500"
                                   "\n1|B|2\n#1|0|65280|Arial|0\n\xA3|-1|0|300"
                                   "\n1|C|3\n#2|4|4|Arial|204");
    m_app->LoadStyleLibraries();
    (*m_app->m_tableStyles[2])[1]->m_nCellKind = 7; // a number, as read from a '#' line
    // With no built-in entry in front, index 0 is the first table of the file, "A", and its cells
    // go with it.
    ASSERT_TRUE(m_app->SaveStyleLibrary(3, 0));
    // The \xA3 line comes back with just its four fields, while '#' lines are filled up. The kind
    // set to 7 above is written as a number behind the '#'.
    EXPECT_EQ(ReadFile(DataFile("TableStyle.ini")), StyleHeadLine("B", 2) + StyleCellLine("1|0|65280|Arial|0") +
                                                        "\n\xA3|-1|0|300" + StyleHeadLine("C", 3) +
                                                        StyleCellLine("7|4|4|Arial|204"));
    EXPECT_TRUE(QFileInfo(DataFile("TableStyle.bak")).isFile());
    EXPECT_EQ(m_app->m_tableStyles.size(), 2u);
    // Two tables are left, at 0 and 1, so index 2 is one past the end and the call must report
    // failure.
    EXPECT_FALSE(m_app->SaveStyleLibrary(3, 2)); // no such table style
}

TEST_F(StyleLibraries, AFolderThatCannotBeWrittenKeepsTheFileAndTheEntry)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root writes in read-only folders";
    const QByteArray before = "\n1|Un|Arial|0\n1|Deux|Arial|0";
    WriteLibrary("BlockStyle.ini", before);
    m_app->LoadStyleLibraries();
    const QString folder = GetAppDataFolder(FALSE).ToQString();
    // Without write permission on the folder, no file can be created or renamed in it, so neither
    // the backup nor the new library can appear.
    ASSERT_EQ(chmod(folder.toLocal8Bit().constData(), 0555), 0);
    CMessageBoxScript script;
    EXPECT_FALSE(m_app->SaveStyleLibrary(1, 1));
    // Write access comes back before the next ASSERT, which would leave the test at once and the
    // folder read-only.
    chmod(folder.toLocal8Bit().constData(), 0755);
    ASSERT_EQ(script.Count(), 1);
    EXPECT_NE(script.Boxes()[0].text.Find("BlockStyle.ini"), -1);
    EXPECT_EQ(ReadFile(DataFile("BlockStyle.ini")), before);
    EXPECT_FALSE(QFileInfo(DataFile("BlockStyle.bak")).exists());
    // The entry must survive in memory as well: "Défaut", "Un" and "Deux".
    EXPECT_EQ(m_app->m_textStyles[1].size(), 3u);
}

} // namespace
