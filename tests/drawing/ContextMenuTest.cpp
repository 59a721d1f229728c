// The context menus of page objects and of the selection, read as the user
// would see them: ids in order, separators, sub-menus in brackets.
#include "DrawFixtures.h"

#include "drawing/CClone.h"
#include "drawing/CEllipse.h"
#include "drawing/CEtoile.h"
#include "drawing/COleClientItemDraw.h"
#include "drawing/COleClientItemEx.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "figures/CFigure.h"
#include "platform/win/ZqMenu.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"

#include "tests/drawing/MenuSummary.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace drawing_test;

namespace {

// Works on the flat list of entries, so the depths are compared: a separator that ends a sub-menu
// and one that follows it in the parent menu are no fault. A list of fewer than two entries gives
// false.
bool TwoSeparatorsInARow(const std::vector<ZqMenu::Item>& items)
{
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i].separator && items[i - 1].separator && items[i].depth == items[i - 1].depth)
            return true;
    return false;
}

// The menu the object shows at a click, with where it opened.
struct Shown {
    std::vector<ZqMenu::Item> items;
    // Stays at (-1, -1) if no menu was tracked, which tells that case from a menu opened at the
    // origin.
    CPoint at{-1, -1};
    std::string Ids() const { return pavo_test::MenuSummary(items); }
    // Finds the first entry with this id, inside sub-menus too, since the list is flat. The result
    // points into this object's items, so it is valid no longer than the Shown itself; null means
    // the menu does not offer the command.
    const ZqMenu::Item* Find(UINT id) const
    {
        for (const auto& item : items)
            if (item.nID == id)
                return &item;
        return nullptr;
    }
};

// Catches the menu through the tracking hook and copies its entries and position while the menu
// still exists. Passing no window leaves the click point unconverted. If the object tracks no
// menu, the result has an empty list.
Shown MenuOf(CDraw* pObject, CPoint click = CPoint(10, 20))
{
    Shown shown;
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint at) {
        shown.items = menu.Items();
        shown.at = at;
        return UINT(0);
    });
    pObject->OnContextMenu(nullptr, click);
    // The hook holds a reference to the local above, so it must be taken off before returning; a
    // later menu would otherwise write to a variable that is gone.
    ZqMenu::SetTrackHook({});
    return shown;
}

// These fragments are shared by most expected strings, so a change to one of these sub-menus is
// made once here. The year calendar, the clone, the OLE item and the table go without the
// transforms.
const std::string kTransforms = "[51222 51223 51224 51228 - 113]";
const std::string kArrange = "[51284 51299 32802 32803]";
const std::string kClone = "[32785 140 165]";

// The fill is solid by default even for an open line. An open line that is not offered 33080
// therefore lacks it because it is open, not for want of a fill.
CLine* NewFilledLine(std::vector<POINT> pts, bool closed, int fillKind = kFillSolid)
{
    auto* p = new CLine;
    CSettings s;
    s.m_fillKind = fillKind;
    p->Create(pts.data(), int(pts.size()) - (closed ? 2 : 0), 1.0, s, closed, TRUE, FALSE);
    return p;
}

// The axes lie along x and y and the angles run from 0 to two pi, which makes a full ellipse.
// Equal radii make a circle, which the tests on circles and tangents depend on.
CEllipse* NewEllipse(int rx, int ry)
{
    auto* p = new CEllipse;
    p->BuildOutline(POINT{rx, 0}, POINT{0, ry}, 1.0, CSettings(), 0.0, 6.2831853, FALSE);
    return p;
}

} // namespace

TEST(ContextMenu, BaseObjectLeavesOutWhatItCannotDo)
{
    Shape shape(CRect(0, 0, 1000, 1000));
    // The click differs from MenuOf's default of (10, 20), so the position checked below can only
    // come from this call.
    const Shown shown = MenuOf(&shape, CPoint(15, 25));
    EXPECT_EQ(shown.Ids(), "57635 57634 32775 32913 - 33313 33314 " + kTransforms + " " + kArrange +
                               " 32916 - 160 - " + kClone + " 51296 - 32805 33264 33251");
    EXPECT_EQ(shown.at, CPoint(15, 25)); // no window: the point as given
    // Asserted first because the next line reads through the pointer; a missing entry then ends
    // the test instead of crashing it.
    ASSERT_NE(shown.Find(57635), nullptr);
    EXPECT_EQ(shown.Find(57635)->text, "Couper\tCtrl+X");
}

TEST(ContextMenu, CompositeForms)
{
    PageScene scene;
    // The cases differ by small steps. Two children add 51302 with its separator, and a picture
    // among them puts 32793 before it. The year calendar loses 32913 and the transforms, and has
    // 32811 and 33329 where the group has 32829 and 160. The masked picture lists copy before cut
    // and gathers its picture commands after 32916.
    struct Case {
        const char* name;
        int type;
        int children;
        bool picture;
        std::string ids;
    } cases[] = {
        {"group of two", kComplexGroup, 2, false,
         "57635 57634 32775 32913 - 51302 - 33313 33314 " + kTransforms + " " + kArrange +
             " 32916 - 32829 160 - " + kClone + " 51296 - 32805 33264 33251"},
        {"group of one", kComplexGroup, 1, false,
         "57635 57634 32775 32913 - 33313 33314 " + kTransforms + " " + kArrange + " 32916 - 32829 160 - " + kClone +
             " 51296 - 32805 33264 33251"},
        {"group with a picture", kComplexGroup, 2, true,
         "57635 57634 32775 32913 - 32793 51302 - 33313 33314 " + kTransforms + " " + kArrange +
             " 32916 - 32829 160 - " + kClone + " 51296 - 32805 33264 33251"},
        {"year calendar", kComplexYearCalendar, 12, false,
         "57635 57634 32775 - 51302 - 33313 33314 " + kArrange + " 32916 - 32811 33329 - " + kClone +
             " 51296 - 32805 33264 33251"},
        {"masked picture", kComplexMaskedPicture, 1, true,
         "57634 57635 32775 - 33313 33314 " + kTransforms + " " + kArrange +
             " 32916 - 32793 51302 164 568 33366 569 33372 667 - 32829 160 - " + kClone +
             " 51296 - 32805 33264 33251"},
    };
    for (const Case& c : cases) {
        auto* group = new Group;
        group->SetComplexType(c.type);
        for (int i = 0; i < c.children; ++i) {
            auto* child = new Shape(CRect(0, 0, 1000, 1000));
            // At most the first child is a picture, so the group with a picture is a mixed one.
            child->m_bPicture = c.picture && i == 0;
            AddTail(group, child, i * 2000, 0);
        }
        AddTail(scene.page.get(), group);
        const Shown shown = MenuOf(group);
        EXPECT_EQ(shown.Ids(), c.ids) << c.name;
        // Gives a doubled separator its own failure beside the comparison of ids, so it is still
        // caught if someone updates the expected string carelessly.
        EXPECT_FALSE(TwoSeparatorsInARow(shown.items)) << c.name;
    }
}

TEST(ContextMenu, LinesShapesAndStars)
{
    PageScene scene;
    // Common to the four lines below, whose menus differ just between 32913 and this tail.
    const std::string tail = " - 33313 33314 " + kTransforms + " " + kArrange + " 32916 - 32829 51319 160 - " +
                             kClone + " 51296 - 32805 33264 33251";
    CLine* segment = NewFilledLine({{0, 0}, {100000, 0}}, false);
    CLine* triangle = NewFilledLine({{0, 0}, {100000, 0}, {0, 50000}}, false);
    CLine* solid = NewRectangle(0, 0, 100000, 50000);
    CLine* gradient = NewRectangle(0, 0, 100000, 50000, kFillGradient);
    for (CLine* p : {segment, triangle, solid, gradient})
        AddTail(scene.page.get(), p);
    // Two points bring 2077 and 2075, three points 2076, and a closed solid shape 33080. The
    // gradient rectangle gets none of these, and the separator that would introduce them goes too.
    EXPECT_EQ(MenuOf(segment).Ids(), "57635 57634 32775 32913 - 2077 2075" + tail);
    EXPECT_EQ(MenuOf(triangle).Ids(), "57635 57634 32775 32913 - 2076" + tail);
    EXPECT_EQ(MenuOf(solid).Ids(), "57635 57634 32775 32913 - 33080" + tail);
    EXPECT_EQ(MenuOf(gradient).Ids(), "57635 57634 32775 32913" + tail);
    EXPECT_EQ(MenuOf(solid).Find(33080)->text, "Éclaircir la couleur de remplissage...");

    // The star lists copy before cut, and its fill command comes with 33266 in a block after 160,
    // not near the top as for lines.
    CEtoile star(5, 1, CRect(0, 0, 100000, 100000), CSettings(), 0.0);
    const std::string starIds = "57634 57635 32775 32913 - 33313 33314 " + kTransforms + " " + kArrange +
                                " 32916 - 32829 51319 160 - 33080 33266 - " + kClone + " 51296 - 32805 33264 33251";
    EXPECT_EQ(MenuOf(&star).Ids(), starIds);

    // The HTML setting adds the hyperlink at the end.
    scene.app.m_nHtmlMail = 1;
    // The same objects are asked again: the menu is built anew at each click and follows the
    // setting of that moment.
    EXPECT_EQ(MenuOf(segment).Ids(), "57635 57634 32775 32913 - 2077 2075" + tail + " - 33395");
    EXPECT_EQ(MenuOf(&star).Ids(), starIds + " - 33395");
}

TEST(ContextMenu, CloneAndOleItem)
{
    PageScene scene;
    Shape* source = new Shape(CRect(0, 0, 1000, 1000));
    AddTail(scene.page.get(), source);
    CClone clone;
    // A clone's menu has neither cut nor copy, and 33313 comes without 33314.
    EXPECT_EQ(MenuOf(&clone).Ids(), "32775 - 33313 " + kArrange + " 32916 - 33350 - 139");

    COleClientItemDraw ole(new COleClientItemEx);
    EXPECT_FALSE(MenuOf(&ole).Find(32946)->checked);
    // Showing the item as an icon is what ticks 32946. The menu was read once before this change
    // to prove that the tick was not there from the start.
    ole.GetItem()->SetDrawAspect(DVASPECT_ICON);
    const Shown shown = MenuOf(&ole);
    EXPECT_EQ(shown.Ids(), "57635 57634 32775 - 32882 32883 32946 - 33313 33314 " + kArrange + " 32916");
    EXPECT_TRUE(shown.Find(32946)->checked);
}

// A table whose kind the test sets (a calendar's cells offer no structure changes).
class KindTable : public CTableau {
public:
    using CTableau::CTableau;
    // Overriding the virtual lets a test change the kind of an existing table, so the same cells
    // can be compared under two kinds.
    int GetTableKind() override { return m_kind; }
    int m_kind = 1;
};

TEST(ContextMenu, TableCells)
{
    PageScene scene;
    auto* table = new KindTable(3, 3, 0);
    table->InitGrid(CRect(0, 0, 300000, 300000), 0, 0xFFFFFF, LOGFONT{}, 0, 0, 0);
    AddTail(scene.page.get(), table);
    // Replaces the selection with the given cells and returns the menu of the selection group, not
    // that of a cell. The page's selection is emptied and the mark on each of the nine cells is
    // cleared as well, so nothing is left from the previous call.
    auto select = [&](std::initializer_list<std::pair<int, int>> cells) {
        scene.page->EmptySelection();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                table->FindCell(r, c)->SetSelected(0);
        // The first cell starts a new selection and the following ones extend it.
        bool first = true;
        for (auto [r, c] : cells) {
            scene.page->SelectObject(table->FindCell(r, c), !first);
            first = false;
        }
        return MenuOf(scene.page->GetSelectionGroup());
    };
    const std::string justify = " - [51216 51219 51217 51218] [33256 33257 33258 33259]";

    // One whole row, not the first one: the row items, no column ones.
    EXPECT_EQ(select({{1, 0}, {1, 1}, {1, 2}}).Ids(),
              "33234 33216 33389 33245 33237 33291 33293 33113 33232 33269 33369" + justify);

    // Cells of two rows in one column: the rows go in the plural.
    Shown shown = select({{0, 0}, {1, 0}});
    // Against the single row, 33216, 33389 and 33245 give way to 33217, 33390 and 33246, and the
    // column command 33238 appears. Deleting rows keeps the id 33237 and changes its text alone,
    // hence the check on the text below.
    EXPECT_EQ(shown.Ids(), "33234 33217 33390 33246 33238 33237 33291 33293 33113 33232 33269 [33376 33377]" + justify);
    EXPECT_EQ(shown.Find(33237)->text, "Supprimer les lignes");

    // Merging: an L of three cells is offered it, a diagonal is not.
    EXPECT_NE(select({{0, 0}, {0, 1}, {1, 0}}).Find(33232), nullptr);
    // The cells (0, 0) and (1, 1) touch at a corner only, while those of the L share edges.
    EXPECT_EQ(select({{0, 0}, {1, 1}}).Find(33232), nullptr);

    // A calendar's cells: no structure changes at all.
    table->m_kind = 3;
    // These are the two cells of the plural case above, so the missing entries, merging included,
    // are due to the kind alone.
    EXPECT_EQ(select({{0, 0}, {1, 0}}).Ids(), "33234 33291 33293 33113 33269" + justify);
}

TEST(ContextMenu, TableAsAWhole)
{
    PageScene scene;
    auto* table = new CTableau(2, 2, 0);
    table->InitGrid(CRect(0, 0, 200000, 200000), 0, 0xFFFFFF, LOGFONT{}, 0, 0, 0);
    AddTail(scene.page.get(), table);
    const Shown shown = MenuOf(table);
    // Here the commands on rows and columns are gathered in sub-menus, with singular and plural
    // ids side by side, because no cells are selected to choose between them. The closing block
    // stops at 33264, without 33251.
    EXPECT_EQ(shown.Ids(), "57634 57635 32775 - 33314 33313 [51284 51299 32802 32803] 32916 - [33215 33213 33214 33234] "
                           "[33216 33217 33242] [33245 33246] [33237 33238] - 33113 33291 33293 33338 33219 "
                           "[33329 33330] 33347 - [51216 51219 51217 51218] [33256 33257 33258 33259] - "
                           "[32785 140 165] 51296 - 32805 33264");
    // This entry sits inside a sub-menu. The ampersand marks the mnemonic letter, and the shortcut
    // follows the tab.
    EXPECT_EQ(shown.Find(33213)->text, "Sélectionner la &ligne\tAlt+r");
}

TEST(ContextMenu, SelectionPairsAndGroups)
{
    struct Case {
        const char* name;
        // A function rather than ready objects, so that they are created inside the case's own
        // scene.
        std::function<std::vector<CDraw*>()> objects;
        // One offset for each object, in the same order; the loop below indexes both lists
        // together.
        std::vector<CPoint> at;
        UINT offered; // inserted before "&Grouper", 0 for nothing
    };
    // Geometry counts as well as type. Two rectangles shifted by half their side overlap and get
    // 2079; a small square spanning 40000 to 60000 inside one of 100000 gets 33290. Three objects
    // get no special command.
    const Case cases[] = {
        {"frame and ellipse", [] { return std::vector<CDraw*>{new Text(CRect(0, 0, 5000, 5000), TRUE), NewEllipse(50000, 30000)}; },
         {{0, 0}, {0, 0}}, 51300},
        {"circle and graphic text", [] { return std::vector<CDraw*>{NewEllipse(50000, 50000), new Text(CRect(0, 0, 5000, 5000))}; },
         {{0, 0}, {0, 0}}, 32834},
        {"rectangle and picture",
         [] {
             auto* picture = new Shape(CRect(0, 0, 5000, 5000));
             picture->m_bPicture = TRUE;
             return std::vector<CDraw*>{NewRectangle(0, 0, 5000, 5000), picture};
         },
         {{0, 0}, {200000, 0}}, 565},
        {"two pictures",
         [] {
             auto* a = new Shape(CRect(0, 0, 5000, 5000));
             auto* b = new Shape(CRect(0, 0, 5000, 5000));
             a->m_bPicture = b->m_bPicture = TRUE;
             return std::vector<CDraw*>{a, b};
         },
         {{0, 0}, {10000, 0}}, 567},
        {"two segments", [] { return std::vector<CDraw*>{NewFilledLine({{0, 0}, {100000, 0}}, false), NewFilledLine({{0, 0}, {0, 100000}}, false)}; },
         {{0, 0}, {300000, 0}}, 2073},
        {"two overlapping rectangles", [] { return std::vector<CDraw*>{NewRectangle(0, 0, 100000, 100000), NewRectangle(0, 0, 100000, 100000)}; },
         {{0, 0}, {50000, 50000}}, 2079},
        {"square inside a square", [] { return std::vector<CDraw*>{NewRectangle(0, 0, 100000, 100000), NewRectangle(0, 0, 20000, 20000)}; },
         {{0, 0}, {40000, 40000}}, 33290},
        {"three objects", [] { return std::vector<CDraw*>{new Shape(CRect(0, 0, 10, 10)), new Shape(CRect(0, 0, 10, 10)), new Shape(CRect(0, 0, 10, 10))}; },
         {{0, 0}, {100, 0}, {200, 0}}, 0},
    };
    for (const Case& c : cases) {
        // A new page for each case keeps the objects and the selection of the previous one out of
        // the menu.
        PageScene scene;
        const std::vector<CDraw*> objects = c.objects();
        for (size_t i = 0; i < objects.size(); ++i)
            AddTail(scene.page.get(), objects[i], c.at[i].x, c.at[i].y);
        // Selecting waits until the objects are all on the page. The first call replaces the
        // selection and the others add to it.
        for (size_t i = 0; i < objects.size(); ++i)
            scene.page->SelectObject(objects[i], i > 0);
        const Shown shown = MenuOf(scene.page->GetSelectionGroup());
        // The trailing space belongs to the id, so a case that offers nothing leaves no double
        // space. For two segments the middle reads "32916 2073 51301", and for three objects
        // "32916 51301".
        const std::string offered = c.offered ? std::to_string(c.offered) + " " : "";
        EXPECT_EQ(shown.Ids(), "57635 57634 32775 32785 - " + kArrange + " 32916 " + offered + "51301 - 32805 33251")
            << c.name;
    }
}

TEST(ContextMenu, SeparateCirclesGetCommonTangents)
{
    PageScene scene;
    CEllipse* a = NewEllipse(50000, 50000);
    CEllipse* b = NewEllipse(50000, 50000);
    AddTail(scene.page.get(), a, 0, 0);
    // Both circles have radius 50000 and are set 500000 apart, which leaves a gap of 400000
    // between them.
    AddTail(scene.page.get(), b, 500000, 0);
    scene.page->SelectObject(a, FALSE);
    scene.page->SelectObject(b, TRUE);
    const Shown shown = MenuOf(scene.page->GetSelectionGroup());
    EXPECT_EQ(shown.Ids(), "57635 57634 32775 32785 - " + kArrange + " 32916 2078 51301 - 32805 33251");
    EXPECT_EQ(shown.Find(2078)->text, "Tangentes communes");
}

TEST(ContextMenu, FiguresOfferWhatTheirPointsAndFillAllow)
{
    PageScene scene;
    // Builds a figure from the points, sets its mode once it is built, and puts it on the page
    // before its menu is asked for.
    auto figure = [&](std::vector<CPoint> points, BOOL closed, int fillKind) {
        auto* f = new CFigure;
        CSettings s;
        s.m_fillKind = fillKind;
        f->BuildFromPolyline(points.data(), int(points.size()), s, 0, 0, 1, 0, -1, {0, 0},
                             closed, 1.0, 0, 0, 0);
        f->SetFigureMode(0);
        AddTail(scene.page.get(), f);
        return f;
    };
    // Three points bring 2076, as for a line of three points; five points bring no such command.
    CFigure* three = figure({{0, 0}, {100000, 0}, {0, 50000}}, FALSE, 0);
    CFigure* five = figure({{0, 0}, {1000, 0}, {2000, 500}, {3000, 0}, {4000, 500}}, FALSE, 0);
    CFigure* solid = figure({{0, 0}, {100000, 0}, {100000, 50000}, {0, 50000}}, TRUE, kFillSolid);
    const std::string head = "57635 57634 32775 32913";
    const Shown ofThree = MenuOf(three);
    // Searching backwards from position 0 can match at the start alone, so this is a test of the
    // prefix. The rest of the menu is left unchecked, and the full string is printed on failure.
    EXPECT_EQ(ofThree.Ids().rfind(head + " - 2076 - ", 0), 0u) << ofThree.Ids();
    EXPECT_EQ(ofThree.Find(2076)->text, "Éléments caractéristiques");
    EXPECT_EQ(MenuOf(five).Ids().rfind(head + " - 33313", 0), 0u) << "the separator goes";
    EXPECT_EQ(MenuOf(solid).Find(33080)->text, "Éclaircir la couleur de remplissage...");
    EXPECT_EQ(MenuOf(five).Find(33395), nullptr);
    EXPECT_FALSE(TwoSeparatorsInARow(MenuOf(five).items));

    // The five-point figure had no 33395 just above, so its presence now comes from the setting.
    scene.app.m_nHtmlMail = 1;
    const Shown html = MenuOf(five);
    ASSERT_NE(html.Find(33395), nullptr);
    EXPECT_EQ(html.Find(33395)->text, "Hyperlien");
}
