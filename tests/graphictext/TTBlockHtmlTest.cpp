// Graphic text in an HTML page: the placed paragraph, its runs of one look,
// escaped text in UTF-8, links only to the web and mail, and text that
// cannot stay text written as a picture.
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "tests/graphictext/BlockFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <string>

using graphictext_test::MakeBlock;

namespace {

// The caller's z counter is used when one is passed, otherwise a local one that starts at 7 again
// on each call, so two exports in one test both begin at z-index 7. The folder for pictures does
// not exist, which suits text output as it writes no file.
std::string HtmlOf(CTTBlock& block, int options, double scale = 0.0001, int* pZ = nullptr)
{
    CString html;
    int z = 7;
    EXPECT_TRUE(block.ExportHtml(&html, scale, pZ ? pZ : &z, "/nonexistent", FALSE, nullptr, options, FALSE));
    return html.GetString();
}

// The search resumes one character after each hit, so overlapping matches count too. "<SPAN" does
// not match inside "</SPAN>" because of the slash, so openings and closings can be counted apart.
int Count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

// Compared character for character, so the order and spacing of the style properties matter, as
// does the newline in front. The font size holds for 12 pt text at HtmlOf's default scale; another
// size or scale needs another string.
const std::string kPlainSpan = "\n<SPAN style=\"font-family : Liberation Sans; font-size : 42.9px; font-weight : normal; "
                               "font-style : normal; text-decoration : none; color : #000000;\">";

} // namespace

TEST(TTBlockHtml, PlacesTheParagraphByPositionMode)
{
    auto block = MakeBlock("AB", 1, 12.0);
    // Not placed: the paragraph alone, one run, 12 pt at 0.0001 px a unit is 42.9px.
    EXPECT_EQ(HtmlOf(*block, 2), "<p align=\"left\">" + kPlainSpan + "AB</SPAN></p>");
    CRect r;
    block->GetRect(&r);
    int z = 7;
    // Passing the counter makes its advance visible: the DIV takes 7 for its id and z-index, and
    // the caller gets 8 back for the next object.
    const std::string pixels = HtmlOf(*block, 0, 0.0001, &z);
    EXPECT_EQ(z, 8);
    // Adding 0.5 and cutting toward zero must match the exporter's own rounding: 2.7 gives 3, but
    // -2.7 becomes -2.2 and gives -2.
    const std::string div = "\n<DIV id=\"d7\" style=\"position:absolute; z-index:7; left: " +
                            std::to_string(int(r.left * 0.0001 + 0.5)) + "px; top: " +
                            std::to_string(int(r.top * 0.0001 + 0.5)) + "px;\"><p align=\"left\">";
    EXPECT_EQ(pixels.substr(0, div.size()), div);
    EXPECT_EQ(pixels.substr(pixels.size() - 10), "</p></div>");
    const std::string percent = HtmlOf(*block, 1);
    EXPECT_NE(percent.find("z-index:7; left: 0%; top: "), std::string::npos) << percent;
    // The first entry fixes the element type as a pair of int and const char*; the bare braces
    // after it rely on that.
    for (auto [alignment, word] : {std::pair{0, "right"}, {2, "justify"}, {3, "center"}}) {
        auto aligned = MakeBlock("A", alignment, 12.0);
        const std::string opening = std::string("<p align=\"") + word + "\">";
        EXPECT_EQ(HtmlOf(*aligned, 2).substr(0, opening.size()), opening);
    }
}

TEST(TTBlockHtml, RunsChangeWithTheLookAndTextIsEscapedInUtf8)
{
    auto block = MakeBlock("<&>\"'\xE9\xA1Z", 1, 12.0);
    // Byte E9 becomes the two UTF-8 bytes C3 A9, while A1 comes out as an entity.
    EXPECT_EQ(HtmlOf(*block, 2), "<p align=\"left\">" + kPlainSpan +
                                     "&lt;&amp;&gt;&quot;&#39;\xC3\xA9&nbsp;Z</SPAN></p>");
    // A bold character, then a red one: each change opens a run of its own.
    auto runs = MakeBlock("abcd", 1, 12.0);
    POSITION pos = runs->GetFirstChildPosition(nullptr);
    // This call steps over a, so the next one returns b. Making b bold splits abcd into the runs
    // a, b and cd, hence three spans.
    runs->GetNextChild(&pos);
    CTTChar::AsTTChar(runs->GetNextChild(&pos))->SetCharFormat(TRUE, 0, 0, nullptr, 0.0);
    const std::string html = HtmlOf(*runs, 2);
    EXPECT_EQ(Count(html, "<SPAN"), 3) << html;
    EXPECT_EQ(Count(html, "</SPAN>"), 3) << html;
    EXPECT_NE(html.find("font-weight : bold;"), std::string::npos);
    // Only the end marker: the paragraph and no run.
    auto empty = MakeBlock("", 1, 12.0);
    EXPECT_EQ(HtmlOf(*empty, 2), "<p align=\"left\"></p>");
}

TEST(TTBlockHtml, LinksOnlyToTheWebAndMail)
{
    // The address is read from the block's internal name after "LINK:". Only the first row pins
    // the whole opening tag, including the space written as %20.
    const struct {
        const char* name;
        const char* opening; // empty: no link
    } cases[] = {
        {"LINK:https://exemple.fr/a b", "<a href=\"https://exemple.fr/a%20b\" target=\"_blank\" rel=\"noopener\" "
                                        "style=\"text-decoration : none;\">"},
        {"LINK:mailto:jean@exemple.fr", "<a href=\"mailto:jean@exemple.fr\" target=\"_blank\""},
        {"LINK:javascript:alert(1)", ""},
        {"LINK:\"><script>", ""},
        {"autre", ""},
    };
    for (const auto& c : cases) {
        auto block = MakeBlock("A", 1, 12.0);
        block->SetInternalName(c.name);
        const std::string html = HtmlOf(*block, 2);
        if (*c.opening) {
            EXPECT_NE(html.find(c.opening), std::string::npos) << html;
            // Eight characters are the length of both closing tags: the link must close inside the
            // paragraph.
            EXPECT_EQ(html.substr(html.size() - 8), "</a></p>") << html;
        } else {
            EXPECT_EQ(html.find("<a "), std::string::npos) << html;
            // A refused address must not turn up elsewhere in the page either, not even as escaped
            // text.
            EXPECT_EQ(html.find("script"), std::string::npos) << html;
        }
    }
}

TEST(TTBlockHtml, TurnedOrVerticalTextGoesAsAPicture)
{
    QTemporaryDir dir;
    for (int kind = 0; kind < 2; ++kind) {
        auto block = MakeBlock("AB", 1, 12.0);
        // Either condition alone must force the picture: a block that is not upright, or alignment
        // 4, which is vertical text.
        if (kind == 0)
            block->m_bUpright = FALSE;
        else
            block->m_nAlignment = 4;
        CString html;
        int z = 3;
        EXPECT_TRUE(block->ExportHtml(&html, 0.0005, &z, CString(dir.path().toUtf8().constData()), FALSE, nullptr, 0,
                                      FALSE));
        const std::string out = html.GetString();
        EXPECT_NE(out.find("<img src="), std::string::npos) << out;
        EXPECT_EQ(out.find("<SPAN"), std::string::npos) << out;
        // The picture takes its name from the z counter, here 3.
        EXPECT_TRUE(QDir(dir.path()).exists("3.png"));
        // Both passes use the same name, so the file has to go or the second pass would find the
        // first one's picture.
        QDir(dir.path()).remove("3.png");
    }
}
