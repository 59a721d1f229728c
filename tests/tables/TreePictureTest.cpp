// The tree picture of a tree diagram: widths, icon places, connectors,
// hidden extensions and the rendered picture, with recorded icons.
#include "graphictext/CTTCell.h"
#include "platform/gdi/CDC.h"
#include "platform/win/ZqMenu.h"
#include "tables/CArborescence.h"
#include "tables/CArborescenceCpx.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace tree_picture_test {

// Records every icon asked for; files are green squares, folders blue.
class RecordingIcons : public CTreeIconSource {
public:
    void DrawFileIcon(CDC* pDC, int x, int y, const CString& name) override
    {
        // The call is logged as kind, name and place, so one comparison checks the lookup, the
        // position and the drawing order together.
        calls.push_back("file " + std::string(name.GetString()) + " " + std::to_string(x) + "," + std::to_string(y));
        pDC->FillSolidRect(x, y, 32, 32, RGB(0, 160, 0));
    }
    void DrawFolderIcon(CDC* pDC, int x, int y) override
    {
        calls.push_back("folder " + std::to_string(x) + "," + std::to_string(y));
        pDC->FillSolidRect(x, y, 32, 32, RGB(0, 0, 200));
    }
    std::vector<std::string> calls;
};

struct Node {
    int parent;
    int kind;
    const char* name;
};

// Adds the entries one by one, numbered from 1, and never rebuilds. The diagram therefore has no
// labels, and a test that needs cells must add them itself.
std::shared_ptr<CArborescenceCpx> Diagram(std::initializer_list<Node> nodes)
{
    auto d = std::make_shared<CArborescenceCpx>();
    int number = 0;
    for (const Node& n : nodes) {
        SBranche b;
        b.m_nNumber = ++number;
        b.m_nParent = n.parent;
        b.m_nKind = n.kind;
        b.m_strName = n.name;
        d->AddBranch(b);
    }
    return d;
}

// What one drawing leaves behind, copied out so that it outlives the device and the icon source.
struct Drawn {
    int width = 0;
    std::vector<std::string> icons;
    std::vector<std::string> lines; // the device's MoveTo and LineTo calls
};

// Builds a tree from the diagram and draws it from the top left corner into a scratch image. The
// icon calls come from the recording source and the connectors from the device's own record.
Drawn DrawTree(const CArborescenceDraw& diagram, BOOL bHide)
{
    RecordingIcons icons;
    CArborescence tree(bHide, &icons);
    tree.Build(diagram);
    QImage image(400, 400, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    dc.SetRecording(true);
    // Drawing starts at the first row and the first entry, which is the root; the root itself
    // shows no icon.
    int y = 0, index = 0;
    EXPECT_TRUE(tree.DrawBranch(&dc, 0, y, index));
    dc.AttachImage(nullptr);
    Drawn out{tree.m_nWidth, icons.calls, {}};
    // The record holds other calls too, so only lines that begin with one of the two names are
    // kept.
    for (const std::string& line : dc.GetRecord())
        if (line.rfind("MoveTo", 0) == 0 || line.rfind("LineTo", 0) == 0)
            out.lines.push_back(line);
    return out;
}

using Strings = std::vector<std::string>;

} // namespace tree_picture_test

using namespace tree_picture_test;

// Each level adds 40 pixels of width and each entry except the root a row of 40. A connector
// leaves the middle of the folder's icon at x 16, just below it at y 32, goes down to the middle
// of the child's icon, then right to x 40. For f2 in the third row that height is 80 + 16 = 96.
// Entries directly under the root get no connector.
TEST(TreePicture, WidthsIconsAndConnectors)
{
    struct Case {
        const char* name;
        std::shared_ptr<CArborescenceCpx> diagram;
        int width;
        Strings icons;
        Strings lines;
        int maxDepth;
    };
    const Case cases[] = {
        {"three files", Diagram({{0, 1, "root"}, {1, 3, "a.txt"}, {1, 3, "b.png"}, {1, 3, "c"}}), 40,
         {"file a.txt 0,0", "file b.png 0,40", "file c 0,80"}, {}, 1},
        {"a folder with a file", Diagram({{0, 1, "root"}, {1, 2, "A"}, {2, 3, "f"}}), 80,
         {"folder 0,0", "file f 40,40"}, {"MoveTo 16 32", "LineTo 16 56", "LineTo 40 56"}, 2},
        {"two files then a file", Diagram({{0, 1, "root"}, {1, 2, "A"}, {2, 3, "f1"}, {2, 3, "f2"}, {1, 3, "g"}}),
         80, {"folder 0,0", "file f1 40,40", "file f2 40,80", "file g 0,120"},
         {"MoveTo 16 32", "LineTo 16 56", "LineTo 40 56", "MoveTo 16 32", "LineTo 16 96", "LineTo 40 96"}, 2},
        {"a second root is left out", Diagram({{0, 1, "root"}, {1, 3, "f"}, {0, 1, "other"}, {3, 3, "g"}}), 40,
         {"file f 0,0"}, {}, 1},
        {"the root alone", Diagram({{0, 1, "root"}}), 0, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Drawn d = DrawTree(*c.diagram, FALSE);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.icons, c.icons);
        EXPECT_EQ(d.lines, c.lines);
        EXPECT_EQ(c.diagram->GetMaxDepth(), c.maxDepth);
    }
    // With no entries at all the depth is 0, the same as for a lone root.
    EXPECT_EQ(CArborescenceCpx().GetMaxDepth(), 0);
}

TEST(TreePicture, HiddenExtensionsAreLookedUpWhole)
{
    auto tree0 = Diagram({{0, 1, "root"}, {1, 3, "photo.2024.jpg"}, {1, 3, "LISEZMOI"}, {1, 2, "d.x"}});
    CArborescenceCpx& diagram = *tree0;
    RecordingIcons icons;
    CArborescence tree(TRUE, &icons);
    // Must succeed before m_pBranches is indexed. The branches keep the order of the entries from
    // 0, so index 1 is the first one after the root.
    ASSERT_TRUE(tree.Build(diagram));
    EXPECT_EQ(tree.m_pBranches[1].m_strName, CString("photo.2024"));
    EXPECT_EQ(tree.m_pBranches[1].m_strExtension, CString("jpg"));
    EXPECT_EQ(tree.m_pBranches[3].m_strName, CString("d.x")) << "folders keep their names";
    // The icon source still gets the name and extension joined again, so hiding does not change
    // the icon. A name without an extension arrives with a bare dot, as in "LISEZMOI.".
    EXPECT_EQ(DrawTree(diagram, TRUE).icons,
              (Strings{"file photo.2024.jpg 0,0", "file LISEZMOI. 0,40", "folder 0,80"}));

    // The diagram's flag, as the extension task toggles it.
    diagram.ToggleHideExtensions();
    EXPECT_TRUE(diagram.HidesExtensions());
    // Takes the flag as the diagram now holds it, where the tree above was given TRUE directly.
    CArborescence fromFlag(diagram.HidesExtensions(), &icons);
    fromFlag.Build(diagram);
    EXPECT_EQ(fromFlag.m_pBranches[1].m_strName, CString("photo.2024"));
}

TEST(TreePicture, RenderedPictureMatchesTheExpectedImage)
{
    RecordingIcons icons;
    CArborescence tree(FALSE, &icons);
    // The diagram is a temporary that is gone after this statement, so the rendering below relies
    // on what Build took from it.
    ASSERT_TRUE(tree.Build(*Diagram({{0, 1, "root"}, {1, 2, "A"}, {2, 3, "f"}})));
    const QImage picture = tree.RenderPicture();
    ASSERT_EQ(picture.size(), QSize(80, 80));
    EXPECT_EQ(picture.format(), QImage::Format_RGB888);

    // Painted by hand: the folder at 0,0 and the file one level and one row further, at 40,40.
    QImage expected(80, 80, QImage::Format_RGB32);
    expected.fill(Qt::white);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            expected.setPixel(x, y, qRgb(0, 0, 200));
            expected.setPixel(x + 40, y + 40, qRgb(0, 160, 0));
        }
    // A line leaves out its end point, so the vertical stops at y 55. The horizontal supplies the
    // corner at 16,56 and stops at x 39, just before the file's column.
    for (int y = 32; y < 56; ++y)
        expected.setPixel(16, y, qRgb(0, 0, 0));
    for (int x = 16; x < 40; ++x)
        expected.setPixel(x, 56, qRgb(0, 0, 0));
    // The picture is RGB888, so it is converted to the expected image's format before the two are
    // compared.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), expected);

    int columns = 3;
    // The column count goes in as 3 and is written back as 1, and the picture comes out unchanged.
    const QImage arranged = ArrangeTreePicture(500, 500, picture, 3, columns);
    EXPECT_EQ(columns, 1);
    EXPECT_EQ(arranged, picture);

    // The desktop's icons: a type the theme may not know still gets one.
    CArborescence desktop(FALSE);
    ASSERT_TRUE(desktop.Build(*Diagram({{0, 1, "root"}, {1, 3, "x.zzunknown"}})));
    const QImage shown = desktop.RenderPicture();
    ASSERT_EQ(shown.size(), QSize(40, 40));
    // The theme decides what the icon looks like, so the test only counts pixels that are not
    // white: more than 50 of the 1024 in the icon's square.
    int ink = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ink += shown.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 50);
}

TEST(TreePicture, HideExtensionsIsCheckedExactlyWhenHidden)
{
    auto tree0 = Diagram({{0, 1, "root"}, {1, 3, "a.txt"}});
    CArborescenceCpx& diagram = *tree0;
    // Opens the menu through a hook and returns the item's check mark. Finding the item is checked
    // apart, since a missing item would otherwise pass for an unchecked one.
    auto checked = [&] {
        bool found = false, isChecked = false;
        ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
            for (const ZqMenu::Item& item : menu.Items())
                if (item.nID == 33370) {
                    found = true;
                    isChecked = item.checked;
                }
            return UINT(0);
        });
        diagram.OnContextMenu(nullptr, CPoint(3, 3));
        // The hook refers to locals of this lambda and must not outlive the call.
        ZqMenu::SetTrackHook({});
        EXPECT_TRUE(found);
        return isChecked;
    };
    EXPECT_FALSE(checked());
    diagram.ToggleHideExtensions();
    EXPECT_TRUE(checked());
    diagram.ToggleHideExtensions();
    EXPECT_FALSE(checked());
}

TEST(TreePicture, NodeCellsTakeTheFormatTogether)
{
    auto diagram = Diagram({{0, 1, "root"}, {1, 3, "a.txt"}, {1, 3, "b.txt"}});
    LOGFONT lf{};
    // The structure was zeroed and the last character is never written, so the face name stays
    // terminated.
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfWeight = 400;
    lf.lfHeight = 13;
    std::vector<CTTCell*> cells;
    // Cells are added at the head, so they go in backwards: "b" first, then "a" in front of it.
    // Inserting at the front of cells keeps that list in label order.
    for (const char* name : {"b", "a"}) {
        auto* cell = new CTTCell;
        cell->BuildFromString(name, &lf, 1.0, CSettings(), 1);
        cell->RecalcLayout(0);
        cell->SetParent(diagram.get());
        const POINT zero{0, 0};
        // Every child added at the head is paired with an offset added at the head, which keeps
        // the two in step.
        diagram->AddOffsetsHead(&zero);
        diagram->AddChildHead(0, 0, cell);
        cells.insert(cells.begin(), cell);
    }
    ASSERT_EQ(diagram->GetNodeCell(0), cells[0]);
    ASSERT_EQ(diagram->GetNodeCell(1), cells[1]);
    // There are two labels for three entries, so index 2 has no cell and gives null.
    EXPECT_EQ(diagram->GetNodeCell(2), nullptr);
    // Returns the bold flag; the other values are fetched only because GetCharFormat fills them
    // together.
    auto weight = [](CTTCell* cell) {
        CString face;
        int height = 0, alignment = 0, charSet = 0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        cell->GetCharFormat(face, height, bold, italic, underline, alignment, charSet);
        return bold;
    };
    // One call has to reach both cells, not just the first.
    diagram->SetNodesCharFormat(nullptr, 0.0, TRUE, 0, 0, 1);
    EXPECT_TRUE(weight(cells[0]));
    EXPECT_TRUE(weight(cells[1]));

    // With the root alone nothing changes.
    auto alone = Diagram({{0, 1, "root"}});
    // The cell is a child of the diagram, but no entry below the root stands for it, so the format
    // passes it by.
    auto* cell = new CTTCell;
    cell->BuildFromString("x", &lf, 1.0, CSettings(), 1);
    cell->SetParent(alone.get());
    const POINT zero{0, 0};
    alone->AddOffsetsHead(&zero);
    alone->AddChildHead(0, 0, cell);
    alone->SetNodesCharFormat(nullptr, 0.0, TRUE, 0, 0, 1);
    EXPECT_FALSE(weight(cell));
}
