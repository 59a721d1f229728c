/*
 * Checks how the program reads its command line, as tables of inputs with expected results and no
 * application running. One test parses a whole command string and compares its kind, the advanced
 * flag and the numbers it carries. The other hands argument arrays to the function that answers
 * --help and --version, where an empty answer means that the program starts normally.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(CommandLine, SwitchesNeedAllTheirNumbersAndAPageCountInRange)
{
    using K = CommandLine::Kind;
    struct Case {
        const char* text;
        K kind;
        bool advanced;
        int pages;
    };
    // /N needs a page count and one more number, /G a page count and ten. Counts of 1 and 999
    // pass; 0, -3, 1000 and 5000 are refused. A refused line still carries the count it read, so
    // "/N 5000 1" gives 5000 and "/N deux 1" gives 0. The path rows hold /A, /N or "/G 2" inside a
    // file name, which must not be taken for a switch.
    const Case cases[] = {
        {"", K::Empty, false, 0},
        {"   ", K::Empty, false, 0},
        {"/A", K::Empty, true, 0},
        {"/N 2 123", K::NewOnPaper, false, 2},
        {"/A /N 1 5", K::NewOnPaper, true, 1},
        {"/N 999 7", K::NewOnPaper, false, 999},
        {"/N 2", K::Refused, false, 2},
        {"/N 5000 1", K::Refused, false, 5000},
        {"/N 0 1", K::Refused, false, 0},
        {"/N -3 1", K::Refused, false, -3},
        {"/N deux 1", K::Refused, false, 0},
        {"/G 3 10 20 30 40 50 60 70 80 4 5", K::NewOnGrid, false, 3},
        {"/G 3 10 20 30 40 50 60 70 80 4", K::Refused, false, 3},
        {"/G 1000 10 20 30 40 50 60 70 80 4 5", K::Refused, false, 1000},
        {"/home/léa/Mes cartes/carte.qvs", K::Document, false, 0},
        {"/Apports/carte.qvs", K::Document, false, 0},
        {"/home/Nathalie/carte.qvs", K::Document, false, 0},
        {"/mnt/G 2/carte.qvs", K::Document, false, 0},
        {"/A /mnt/N 2/carte.qvs", K::Document, true, 0},
    };
    for (const Case& c : cases) {
        const CommandLine line = CommandLine::Parse(CString::FromUtf8(c.text));
        EXPECT_EQ(line.kind, c.kind) << c.text;
        EXPECT_EQ(line.advancedMode, c.advanced) << c.text;
        // The zero in the Empty and Document rows only fills the column and is not compared.
        if (c.kind != K::Empty && c.kind != K::Document) {
            EXPECT_EQ(line.pages, c.pages) << c.text;
        }
    }
    const CommandLine paper = CommandLine::Parse("/N 2 123");
    EXPECT_EQ(paper.paperId, 123);
    const CommandLine grid = CommandLine::Parse("/G 3 10 20 30 40 50 60 70 80 4 5");
    EXPECT_EQ(grid.grid, (std::array<int, 10>{10, 20, 30, 40, 50, 60, 70, 80, 4, 5}));
    // Blanks around the path are dropped, the one inside "Mes cartes" stays.
    const CommandLine doc = CommandLine::Parse(CString::FromUtf8(" /home/léa/Mes cartes/carte.qvs "));
    EXPECT_EQ(doc.path, CString::FromUtf8("/home/léa/Mes cartes/carte.qvs"));
}

TEST(CommandLine, HelpAndVersionAnswerInFrenchWhereverTheyStand)
{
    struct Case {
        std::vector<const char*> argv;
        const char* starts; // nullptr: no answer, the program starts
    };
    // The first of the two switches on the line decides, so --version before --help gives the
    // version. Only a whole argument counts: --helper and a path ending in --help.qvs give no
    // answer.
    const Case cases[] = {
        {{"pavonel", "--help"}, "Utilisation : pavonel"},
        {{"pavonel", "-h"}, "Utilisation : pavonel"},
        {{"pavonel", "-platform", "offscreen", "--version"}, "Pavonel Brisko Direvizare 5 - Version 5.11\n"},
        {{"pavonel", "--version", "--help"}, "Pavonel Brisko Direvizare 5 - Version 5.11\n"},
        {{"pavonel"}, nullptr},
        {{"pavonel", "/home/léa/--help.qvs"}, nullptr},
        {{"pavonel", "/N", "2", "123"}, nullptr},
        {{"pavonel", "--helper"}, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = CommandLineInformation(int(c.argv.size()), c.argv.data());
        if (!c.starts) {
            EXPECT_TRUE(text.empty()) << c.argv.back();
        } else {
            // Searching backwards from position 0 can match only at the very start, so this tests
            // a prefix.
            EXPECT_EQ(text.rfind(c.starts, 0), 0u) << c.argv.back() << ": " << text;
        }
    }
    const std::string help = CommandLineInformation(2, std::vector<const char*>{"pavonel", "--help"}.data());
    for (const char* line : {"/N pages papier", "/G pages valeurs", "--version", "cartes de vœux"})
        EXPECT_NE(help.find(line), std::string::npos) << line;
}
