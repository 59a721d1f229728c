// Stories and text frames as HTML, checked against strings written by hand.
#include "document/CPage.h"
#include "drawing/CLine.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/text/FrameChain.h"
#include "text/CTextRect.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pixels per document unit that make a font's points its pixels.
const double kPointScale = 0.028 / 1000.0 / 0.95;
const CRect kTwoLinesHigh(0, 0, 100000, 2500);

// Owns one frame made from a text and reaches the story through it. Once a test has released the
// frame to a page, Story() and Html() must not be called, since both dereference the pointer.
struct HtmlStory {
    explicit HtmlStory(const char* text) : frame(MakeChain(text, 1, kTwoLinesHigh)[0])
    {
        // Every run in 10-point red Arial.
        for (unsigned p = 0; p < Story().m_paragraphCount; ++p)
            for (unsigned k = 0; k < Story().m_paragraphs[p]->m_runCount; ++k)
                Dress(Story().m_paragraphs[p]->m_runs[k]);
    }
    static void Dress(CCharAttr& a)
    {
        std::strcpy(a.m_logFont.lfFaceName, "Arial");
        a.m_logFont.lfHeight = 10;
        a.m_logFont.lfWeight = 400;
        a.m_color = RGB(255, 0, 0);
    }
    CNewBlock& Story() { return *frame->GetBlock(); }
    // Mode 0 writes the line breaks of the layout, mode 1 lets the text flow, and both give the
    // paragraph's style; mode 2 flows and leaves the style out.
    std::string Html(int mode)
    {
        CString out;
        Story().ExportHtml(out, kPointScale, mode);
        return out.GetString();
    }
    std::unique_ptr<CTextRect> frame;
};

// The opening tag expected of a run after Dress: 10 points become 10.0px through kPointScale, and
// RGB(255, 0, 0) becomes #ff0000. The weight is the word for lfWeight, normal for 400 and bold for
// 700. Comparisons are exact, spaces included.
std::string Span(const char* weight = "normal")
{
    return std::string("\n<SPAN style=\"font-family : Arial; font-size :10.0px; font-weight : ") + weight +
           "; font-style : normal; text-decoration : none; font-variant : normal; text-transform : none; "
           "color : #ff0000; vertical-align : baseline;\">";
}

const std::string kStyle = " style=\"text-indent : 0.0px; margin-top : 0.0px; margin-right : 0.0px; margin-bottom : "
                           "0.0px; margin-left : 0.0px; line-height : 0.0px;\"";

} // namespace

TEST(StoryHtml, RunsParagraphsAndLayouts)
{
    HtmlStory two("abcd\r");
    // Run 0 keeps "ab" and the new run 1 starts at offset 2 with "cd". It takes over font and
    // colour, so the weight is the one difference expected between the two spans.
    two.Story().m_paragraphs[0]->SplitRunAt(2);
    two.Story().m_paragraphs[0]->m_runs[1].m_logFont.lfWeight = 700;
    EXPECT_EQ(two.Html(2), "\n<DIV align=\"left\">" + Span() + "ab</SPAN>" + Span("bold") + "cd</SPAN></DIV>");
    EXPECT_EQ(two.Html(1), "\n<DIV align=\"left\"" + kStyle + ">" + Span() + "ab</SPAN>" + Span("bold") +
                               "cd</SPAN></DIV>");

    // Three lines in a frame of two: the fixed layout breaks the lines, the
    // flowing one does not, and the third line is not there.
    HtmlStory lines("aa\vbb\vcc\r");
    EXPECT_EQ(lines.Html(0), "\n<DIV align=\"left\"" + kStyle + ">" + Span() + "aa<br/>\nbb</SPAN></DIV>");
    EXPECT_EQ(lines.Html(1), "\n<DIV align=\"left\"" + kStyle + ">" + Span() + "aabb</SPAN></DIV>");

    HtmlStory empty("\r");
    EXPECT_EQ(empty.Html(0), "");
}

TEST(StoryHtml, AddressesBecomeLinksAndTextIsEscaped)
{
    // The comma and the full stop after an address stay outside its link. The web address gets a
    // scheme in its href, the mail address gets mailto: and no target. The third and fourth rows
    // are not taken for addresses and stay plain text.
    const struct {
        const char* text;
        const char* html;
    } rows[] = {
        {"www.x.fr,\r", "<a href=\"http://www.x.fr\" target=\"_blank\">www.x.fr</a>,"},
        {"a@b.fr.\r", "<a href=\"mailto:a@b.fr\">a@b.fr</a>."},
        {"http://x\r", "http://x"},
        {"www.x\r", "www.x"},
        {"<b>&'\"\r", "&lt;b&gt;&amp;&#39;&quot;"},
    };
    for (const auto& row : rows) {
        HtmlStory story(row.text);
        EXPECT_EQ(story.Html(2), "\n<DIV align=\"left\">" + Span() + row.html + "</SPAN></DIV>") << row.text;
    }
}

TEST(StoryHtml, ARunsOwnLinkOnlyToTheWebOrMail)
{
    // A null open expects the run's text without a link. In the second row the quote and angle
    // brackets must come out as %22, %3E and %3C, or they would end the href attribute early.
    const struct {
        const char* link;
        const char* open;
    } rows[] = {
        {"https://ex.fr/a", "<a href=\"https://ex.fr/a\" target=\"_blank\">"},
        {"http://ex.fr/\"><script>", "<a href=\"http://ex.fr/%22%3E%3Cscript%3E\" target=\"_blank\">"},
        {"javascript:alert(1)", nullptr},
        {"\"><script>alert(1)</script>", nullptr},
    };
    for (const auto& row : rows) {
        HtmlStory story("voir\r");
        story.Story().m_paragraphs[0]->m_runs[0].m_link = row.link;
        const std::string body = row.open ? std::string(row.open) + "voir</a>" : std::string("voir");
        EXPECT_EQ(story.Html(2), "\n<DIV align=\"left\">" + Span() + body + "</SPAN></DIV>") << row.link;
    }
}

TEST(StoryHtml, AFrameAsAPlacedTable)
{
    HtmlStory story("ab\r");
    CTextRect& frame = *story.frame;
    frame.SetVerticalJustification(3);
    CSettings border;
    border.m_lineWidth = 2;
    border.m_lineColor = RGB(0, 0, 255);
    frame.ApplyBorder(&border);
    // The frame of 100000 by 2500 units becomes 1000 by 25 pixels. The z value 7 names the DIV d7
    // and sets its z-index, and the export leaves 8 for the next object.
    const double scale = 0.01;
    int z = 7;
    CString html;
    ASSERT_TRUE(frame.ExportHtml(&html, scale, &z, "", FALSE, nullptr, 0, FALSE));
    EXPECT_EQ(z, 8);
    const std::string out = html.GetString();
    EXPECT_EQ(out.substr(0, out.find("<td")),
              "\n<DIV id=\"d7\" style=\"position:absolute; z-index:7; left: 0px; top: 0px; height: 25px; width: "
              "1000px; overflow: hidden;\">\n<Table width=\"1000\" height=\"25\" border=\"2\" cellpadding=\"0\" "
              "cellspacing=\"0\" bordercolor=\"#0000ff\"><tr>");
    EXPECT_NE(out.find("<td valign=\"top\" nowrap>\n<DIV align=\"left\""), std::string::npos) << "justified: top";
    // The expected tail is 39 characters long, so the count must change with the string.
    EXPECT_EQ(out.substr(out.size() - 39), "ab</SPAN></DIV></td></tr></table></DIV>");
}

TEST(StoryHtml, APageWritesItsFramesTextInReadingOrder)
{
    document_test::NoPrinterApp app;
    CPage page;
    const CPoint o = page.m_ptPosition;
    // The lower frame is placed first, then the rule, then the upper frame, so output in the order
    // of placing would fail.
    HtmlStory below("ab\r"), above("cd\r");
    auto* rule = new CLine;
    const POINT ends[2] = {{0, 0}, {100000, 0}};
    rule->Create(ends, 2, 1.0, CSettings(), FALSE, TRUE, FALSE);
    document_test::Place(page, below.frame.release(), o.x, o.y + 300000);
    document_test::Place(page, rule, o.x, o.y + 200000);
    document_test::Place(page, above.frame.release(), o.x, o.y + 100000);
    CString html;
    int z = 1;
    ASSERT_TRUE(page.ExportHtml(&html, kPointScale, &z, "", FALSE, nullptr, 2, FALSE));
    const std::string out = html.GetString();
    const size_t cd = out.find(">cd<"), hr = out.find("<hr>"), ab = out.find(">ab<");
    ASSERT_NE(cd, std::string::npos);
    ASSERT_NE(ab, std::string::npos);
    // A missing rule needs no assertion of its own: find then gives npos, the largest size_t, and
    // the second comparison fails.
    EXPECT_LT(cd, hr);
    EXPECT_LT(hr, ab);
    EXPECT_EQ(out.find("<Table"), std::string::npos) << "the text pass writes no placed table";
}

TEST(StoryHtml, AShadowedFrameGoesAsAPicture)
{
    document_test::NoPrinterApp app;
    HtmlStory story("ab\r");
    const CExtrusionParams shadow(20000.0, 20000.0, 1.0, 4, 0);
    story.frame->BuildExtrusion(&shadow);
    ASSERT_NE(story.frame->GetExtrusionObject(), nullptr);
    // The picture needs a folder to go to, so the path argument is not empty here; the folder is
    // removed with its contents when the test ends.
    QTemporaryDir folder;
    CString html;
    int z = 3;
    ASSERT_TRUE(story.frame->ExportHtml(&html, 0.01, &z, CString(folder.path().toUtf8().constData()), FALSE, nullptr,
                                        0, FALSE));
    const std::string out = html.GetString();
    EXPECT_NE(out.find("<img src="), std::string::npos) << out;
    EXPECT_EQ(out.find("<Table"), std::string::npos);
    EXPECT_EQ(out.find(">ab<"), std::string::npos);
}
