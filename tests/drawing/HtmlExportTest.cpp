// Page objects written into an HTML page with their pictures.
#include "DrawFixtures.h"
#include "PaintFixtures.h"
#include "tests/common/TestUtil.h"

#include "drawing/CRectangle.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

using namespace drawing_test;

namespace {

constexpr double kScale = 0.0001; // 10 pixels per 100000 units

// A rectangle (left half painted), a linked square, a group of three and a
// straight line, bottom to top, placed relative to the page's sheet.
struct HtmlScene : PageScene {
    // Builds the page below its own folder for pictures. The folder has to exist before an export,
    // as the export into a missing one is expected to fail.
    HtmlScene() : folder(dir.fileUtf8("page_images"))
    {
        QDir().mkpath(QString::fromStdString(folder));
        page->m_pageSize = CSize(1000000, 1000000);
        // The sheet does not start at the origin, so the expected positions come out right only if
        // it is subtracted: the rectangle at x + 100000 must appear at 10 pixels, not 310.
        page->m_ptPosition = CPoint(3000000, 4000000);
        const int x = 3000000, y = 4000000;
        auto* rect = new OutlineShape("rect", CRect(0, 0, 100000, 50000));
        rect->m_outline = CRect(0, 0, 50000, 50000);
        AddHead(page.get(), rect, x + 100000, y + 200000);
        link = new OutlineShape("link", CRect(0, 0, 40000, 40000));
        link->SetInternalName("LINK:http://example.org/a?b=1&c=2");
        AddHead(page.get(), link, x + 300000, y + 100000);
        group = new Group;
        // The children stand 100000 apart in a group placed at 500000, which gives the lefts 50,
        // 60 and 70 pixels. The group gets no DIV of its own.
        for (int i = 0; i < 3; ++i) // the first one at the bottom
            AddHead(group, new OutlineShape("child", CRect(0, 0, 50000, 50000)), i * 100000, 0);
        group->RecalcBounds(0, 0, 0);
        AddHead(page.get(), group, x + 500000, y + 500000);
        auto* line = new CLine;
        const POINT pts[2] = {{0, 0}, {100000, 0}};
        line->Create(pts, 2, 1.0, CSettings(), FALSE, TRUE, FALSE);
        AddHead(page.get(), line, x, y + 800000);
    }
    CString Export(int options, BOOL bForMail = FALSE, CStringArray* pFiles = nullptr)
    {
        CString html;
        // Numbering starts again at 1 with each call. The number is the DIV's id, its z-index and
        // the name of its picture file, so a second export of the same scene reuses the file
        // names.
        int z = 1;
        EXPECT_TRUE(page->ExportHtml(&html, kScale, &z, CString(folder.c_str()), bForMail, pFiles, options, FALSE));
        return html;
    }

    // Must stay declared before folder, whose initialiser calls it: members are initialised in
    // order of declaration.
    pavo_test::ScratchDir dir;
    std::string folder;
    OutlineShape* link = nullptr;
    Group* group = nullptr;
};

// The left comes with its unit, while the top is a number to which px is added.
std::string Div(int z, const char* left, int top, const std::string& img)
{
    return "\n<DIV id=\"d" + std::to_string(z) + "\" style=\"position:absolute; z-index:" + std::to_string(z) +
           "; left: " + left + "; top: " + std::to_string(top) + "px;\">" + img + "</DIV>";
}

// The default ending closes the tag; the linked square passes its own ending with the image map
// behind it.
std::string Img(int z, const std::string& rest = " border=\"0\">")
{
    return "<img src=\"page_images/" + std::to_string(z) + ".png\"" + rest;
}

} // namespace

TEST(HtmlExport, PageOfObjects)
{
    HtmlScene s;
    // The square is 40000 units wide, 4 pixels at this scale, so its corners run from 0 to 4. The
    // map is numbered like its DIV, and the ampersand of the address must come out as an entity.
    const std::string map =
        " usemap=\"#Map2\" border=\"0\">\n<map name=\"Map2\">\n<area shape=\"poly\" coords=\"0,0,4,0,4,4,0,4\" "
        "href=\"http://example.org/a?b=1&amp;c=2\" target=\"_blank\">\n</map>\n";
    const std::string expected = Div(1, "10px", 20, Img(1)) + Div(2, "30px", 10, Img(2, map)) +
                                 Div(3, "50px", 50, Img(3)) + Div(4, "60px", 50, Img(4)) +
                                 Div(5, "70px", 50, Img(5)) + Div(6, "0px", 80, Img(6));
    EXPECT_EQ(std::string(s.Export(0).GetString()), expected);

    // The painted half is opaque, the background transparent.
    const QImage rect(QString::fromStdString(s.folder + "/1.png"));
    // 100000 by 50000 units make 10 by 5 pixels. The test stops here on a wrong size, because the
    // pixel reads below need a picture that large.
    ASSERT_EQ(rect.size(), QSize(10, 5));
    EXPECT_TRUE(rect.hasAlphaChannel());
    EXPECT_EQ(rect.pixel(2, 2), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(rect.pixel(8, 2)), 0);
    // A picture of one colour has nothing to make transparent.
    EXPECT_EQ(qAlpha(QImage(QString::fromStdString(s.folder + "/3.png")).pixel(1, 1)), 255);

    // Relative positions: lefts in per cent of the page width.
    const CString relative = s.Export(1);
    // 100000 of the page's 1000000 units are 10 per cent; the top stays in pixels.
    EXPECT_NE(relative.Find("z-index:1; left: 10%; top: 20px;"), -1);
    EXPECT_NE(relative.Find("z-index:6; left: 0%; top: 80px;"), -1);
}

TEST(HtmlExport, TextOnlyKeepsTheRulesAlone)
{
    HtmlScene s;
    // Option 2 leaves one rule of the six pictures, and adding option 1 for relative positions
    // changes nothing.
    EXPECT_EQ(std::string(s.Export(2).GetString()), "<hr>");
    EXPECT_EQ(std::string(s.Export(3).GetString()), "<hr>");
}

TEST(HtmlExport, LinksComeOutHarmless)
{
    const struct {
        const char* name;
        const char* expectedHref; // null: no map at all
    } cases[] = {
        {"LINK:http://x.org/\"><script>alert(1)</script>", "http://x.org/&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"LINK:javascript:alert(1)", nullptr},
        {"LINK:JavaScript:alert(1)", nullptr},
        {"LINK:file:///etc/passwd", nullptr},
        {"LINK:mailto:a@b.org", "mailto:a@b.org"},
        {"LINK:HTTPS://b.org/'x'", "HTTPS://b.org/&#39;x&#39;"},
    };
    for (const auto& c : cases) {
        HtmlScene s;
        s.link->SetInternalName(c.name);
        const std::string html = s.Export(0).GetString();
        EXPECT_EQ(html.find("<script"), std::string::npos) << c.name;
        if (c.expectedHref) {
            EXPECT_NE(html.find(std::string("href=\"") + c.expectedHref + "\""), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(html.find("<map"), std::string::npos) << c.name;
            // A refused link has to lose both halves: a usemap left behind would name a map that
            // does not exist.
            EXPECT_EQ(html.find("usemap"), std::string::npos) << c.name;
        }
    }
}

TEST(HtmlExport, MailPicturesAreAttachmentsAndFailuresStopTheExport)
{
    HtmlScene s;
    CStringArray files;
    const CString html = s.Export(0, TRUE, &files);
    // One file for each DIV: the rectangle, the square, three children and the line. The list
    // takes full paths, the page just the file name after cid.
    EXPECT_EQ(files.GetSize(), 6);
    EXPECT_EQ(std::string(files[0].GetString()), s.folder + "/1.png");
    EXPECT_NE(html.Find("<img src=\"cid:1.png\""), -1);

    // A folder that cannot be written: FALSE, and nothing after the failure.
    CString failed;
    int z = 1;
    // The scene creates page_images but not this folder below it, so the first picture already
    // fails and the text stays empty.
    EXPECT_FALSE(s.page->ExportHtml(&failed, kScale, &z, CString((s.folder + "/missing").c_str()), FALSE, nullptr, 0,
                                    FALSE));
    EXPECT_TRUE(failed.IsEmpty());

    // An object beyond the picture budget is a failure, not a blank picture.
    CString big;
    // At 1000 pixels a unit each child would be 50000000 pixels wide and high.
    EXPECT_FALSE(s.group->ExportHtml(&big, 1000.0, &z, CString(s.folder.c_str()), FALSE, nullptr, 0, FALSE));
}

TEST(HtmlExport, AreaOfClosedLinesFollowsTheirPoints)
{
    auto* square = new CRectangle;
    BuildRectangleObject(square, 0, 0, 100000, 50000, 1.0, CSettings(), FALSE);
    CString closed;
    square->GetHtmlAreaCoords(&closed, kScale);
    CRect r;
    square->GetRect(&r);
    EXPECT_EQ(r.Width(), 100000);
    EXPECT_EQ(std::string(closed.GetString()).substr(0, 3), "0,0");
    // Seven commas separate eight numbers, the four corners; the points a closed line repeats are
    // not written.
    EXPECT_EQ(std::count(closed.GetString(), closed.GetString() + closed.GetLength(), ','), 7);

    CLine open;
    const POINT pts[3] = {{0, 0}, {100000, 50000}, {0, 50000}};
    open.Create(pts, 3, 1.0, CSettings(), FALSE, TRUE, FALSE);
    CString area;
    open.GetHtmlAreaCoords(&area, kScale);
    // An open line yields its bounding box, 10 by 5 pixels, and not its three points, which would
    // make six numbers.
    EXPECT_EQ(std::string(area.GetString()), "0,0,10,0,10,5,0,5");
    // This object was never given a parent, so the test deletes it itself.
    delete square;
}
