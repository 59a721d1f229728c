// The right button in selection mode: the object under the pointer is
// selected as a left click would select it, then its menu is shown (the
// selection's when the click falls inside a selection of several); empty
// paper empties the selection and shows no object menu; a right click
// leaves the rotation mode first.
#include "app/CTavixApp.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/text/FrameChain.h"
#include "text/CTextRect.h"
#include "platform/win/ZqMenu.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "view/input/MouseStates.h"
#include "view/tools/CReshapeTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

using view_test::kBox;
using view_test::MouseScene;

namespace {

CRectangle* AddRectangle(MouseScene& s, CPoint at)
{
    auto* r = new CRectangle;
    BuildRectangleObject(r, 0, 0, kBox.cx, kBox.cy, 1.0, CSettings(), FALSE);
    const POINT pt{at.x, at.y};
    s.Page()->AddOffsetsHead(&pt);
    s.Page()->InsertObject(at.x, at.y, r, FALSE);
    r->SetParent(s.Page());
    return r;
}

// The items of a menu and of its sub-menus, in order; 0 for a separator, -1 before a sub-menu's items.
std::vector<int> MenuItems(const CMenu& menu)
{
    std::vector<int> ids;
    for (int i = 0; i < menu.GetMenuItemCount(); ++i) {
        const UINT id = menu.GetMenuItemID(i);
        ids.push_back(int(id));
        if (id == UINT(-1))
            for (int sub : MenuItems(menu.GetSubMenu(i)))
                ids.push_back(sub);
    }
    return ids;
}

// Right-clicks through the window; answers how many menus were shown.
int RightClick(MouseScene& s, CPoint at, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    int shown = 0;
    ZqMenu::SetTrackHook([&](const ZqMenu&, CPoint) {
        ++shown;
        return UINT(0);
    });
    QTest::mouseClick(s.Window(), Qt::RightButton, mods, QPoint(at.x, at.y));
    ZqMenu::SetTrackHook({});
    return shown;
}

} // namespace

TEST(RightButton, SelectsWhatLiesUnderThePointerAndShowsItsMenu)
{
    MouseScene s;
    CRectangle* a = AddRectangle(s, s.P(6000000, 8000000));
    CRectangle* b = AddRectangle(s, s.P(10000000, 11000000));
    auto centre = [&](CDraw* o) { return s.Device(s.Offset(o) + CPoint(kBox.cx / 2, kBox.cy / 2)); };
    s.Click(centre(a));
    ASSERT_EQ(s.Selected(), std::vector<CDraw*>{a});

    EXPECT_EQ(RightClick(s, centre(b)), 1);
    EXPECT_EQ(s.Selected(), std::vector<CDraw*>{b});

    // Inside a selection of two: the selection stays and shows its menu.
    s.Click(centre(a), MK_CONTROL);
    ASSERT_EQ(s.Selected().size(), 2u);
    EXPECT_EQ(RightClick(s, centre(a)), 1);
    EXPECT_EQ(s.Selected().size(), 2u);

    // Empty paper: nothing selected, and the page's menu instead of an object's.
    EXPECT_EQ(RightClick(s, s.Device(s.P(1000000, 1000000))), 1);
    EXPECT_TRUE(s.Selected().empty());
    EXPECT_EQ(s.Tasks().GetCount(), 0);
}

TEST(RightButton, LeavesTheRotationModeAndWaitsInOtherModes)
{
    MouseScene s;
    CRectangle* a = AddRectangle(s, s.P(6000000, 8000000));
    const CPoint on = s.Device(s.Offset(a) + CPoint(kBox.cx / 2, kBox.cy / 2));
    s.Click(on);
    s.view.SetMouseState(MS_ROTATE_IDLE);
    EXPECT_EQ(RightClick(s, on), 1);
    EXPECT_EQ(s.view.GetMouseState(), MS_IDLE);

    // During a gesture of another state no menu comes.
    s.view.SetMouseState(MS_SEL_MOVING);
    EXPECT_EQ(RightClick(s, on), 0);
    s.view.SetMouseState(MS_IDLE);

    s.app.m_mode = EditMode::Zoom; // zoom: no menu
    EXPECT_EQ(RightClick(s, on), 0);
    EXPECT_EQ(s.Selected(), std::vector<CDraw*>{a});
}

// Drawing mode's menu offers "&Fermer la courbe" only while a curve waits for its next point; crop mode's menu
// crops or cancels, free deformation's cancels or keeps.
TEST(RightButton, DrawingAndCropModesShowTheirMenus)
{
    struct Case {
        EditMode mode;
        int state;
        std::vector<UINT> items;
    };
    const Case cases[] = {
        {EditMode::Drawing, MS_IDLE, {51191}},
        {EditMode::Drawing, MS_POLYLINE_WAITING, {32924, 51191}},
        {EditMode::Drawing, MS_BEZIER_WAITING, {32924, 51191}},
        {EditMode::Drawing, MS_SPLINE_WAITING, {32924, 51191}},
        {EditMode::Drawing, MS_POLYLINE_DRAGGING, {51191}},
        {EditMode::Crop, MS_CROP_IDLE, {33114, 33115}},
        {EditMode::FreeDeformation, MS_DEFORM_IDLE, {32845, 32846}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        MouseScene s;
        s.app.m_mode = c.mode;
        s.view.SetMouseState(c.state);
        std::vector<UINT> items;
        int shown = 0;
        ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
            ++shown;
            const CMenu popup = menu.GetPopup();
            for (int i = 0; i < popup.GetMenuItemCount(); ++i)
                items.push_back(popup.GetMenuItemID(i));
            return UINT(0);
        });
        s.view.OnRButtonUp(0, s.Device(s.P(1000000, 1000000)));
        ZqMenu::SetTrackHook({});
        EXPECT_EQ(shown, 1);
        EXPECT_EQ(items, c.items);
    }
}

// The reshape menu of each reshape state, read from the built menu: 0 stands for a separator, one between the
// groups left.
TEST(RightButton, TheReshapeMenuKeepsWhatEachStateAllows)
{
    const std::vector<UINT> head = {33007, 33008, 0}, tail = {0, 33364, 33365};
    const std::vector<UINT> del = {51412}, conv = {51415, 51416}, tang = {51417, 51418}, align = {33355, 33356};
    const auto menuOf = [&](std::initializer_list<std::vector<UINT>> groups) {
        std::vector<UINT> items = head;
        bool first = true;
        for (const std::vector<UINT>& g : groups) {
            if (!first)
                items.push_back(0);
            items.insert(items.end(), g.begin(), g.end());
            first = false;
        }
        if (groups.size() == 0)
            items.pop_back(); // no group between "&Annuler" and the symmetries: one separator
        items.insert(items.end(), tail.begin(), tail.end());
        return items;
    };
    const std::vector<UINT> expected[] = {
        menuOf({}),                             // 0
        menuOf({del, {51414}}),                 // 1: delete, cut
        menuOf({del, tang, {51414}}),           // 2
        menuOf({}),                             // 3
        menuOf({del, conv, tang, align}),       // 4
        menuOf({del, tang, {51413}, align}),    // 5: join
        menuOf({conv, tang, align}),            // 6
        menuOf({del, conv, tang, align}),       // 7
        menuOf({conv, tang, align}),            // 8
        menuOf({{51411}}),                      // 9: add a node
        menuOf({del}),                          // 10
    };
    for (int state = 0; state <= 10; ++state) {
        SCOPED_TRACE(state);
        ZqMenu menu;
        ASSERT_TRUE(menu.LoadMenu(IDR_MENU_RESHAPE));
        CReshapeTool::ReduceReshapeMenu(menu, state);
        const CMenu popup = menu.GetPopup();
        std::vector<UINT> items;
        for (int i = 0; i < popup.GetMenuItemCount(); ++i)
            items.push_back(popup.GetMenuItemID(i));
        EXPECT_EQ(items, expected[state]);
    }
}

// Empty paper shows the page's menu; a locked object under the pointer (which the click does not select) puts
// "Déverrouiller l'objet" and a separator before "C&oller"; on the master page "&Insertion" ends with "Zone éditable".
TEST(RightButton, EmptyPaperShowsThePagesMenu)
{
    struct Case {
        const char* name;
        bool locked; // a locked rectangle under the pointer
        bool master; // the page is the document's master page
        std::vector<int> first; // the menu's first items
        bool zone;   // 33400 in the Insertion menu
    };
    const Case cases[] = {
        {"paper", false, false, {57637, 51297, 0}, false},
        {"locked object", true, false, {33011, 0, 57637, 51297}, false},
        {"master page", false, true, {57637, 51297, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseScene s;
        const CPoint at = s.P(6000000, 8000000);
        if (c.locked)
            AddRectangle(s, at)->SetLockLevel(kLockLocked);
        if (c.master)
            s.doc.m_pMasterPage = s.Page();
        std::vector<int> items;
        int shown = 0;
        ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
            ++shown;
            items = MenuItems(menu.GetPopup());
            return UINT(0);
        });
        s.view.OnRButtonUp(0, s.Device(at + CPoint(kBox.cx / 2, kBox.cy / 2)));
        ZqMenu::SetTrackHook({});
        s.doc.m_pMasterPage = nullptr;
        ASSERT_EQ(shown, 1);
        EXPECT_TRUE(s.Selected().empty());
        ASSERT_GE(items.size(), c.first.size());
        EXPECT_EQ(std::vector<int>(items.begin(), items.begin() + long(c.first.size())), c.first);
        EXPECT_EQ(std::count(items.begin(), items.end(), 33400) == 1, c.zone);
        EXPECT_EQ(std::count(items.begin(), items.end(), 183), 0) << "no catalogue paper";
        // The bars' sub-menu, as the main window's.
        const std::vector<int> bars = {-1, 59392, 32812, 33296, 32783, 59393, 0, 32787};
        EXPECT_NE(std::search(items.begin(), items.end(), bars.begin(), bars.end()), items.end());
    }
}

// The text modes' menu without the items that do not apply to the single selected frame; with several frames
// nothing goes.
TEST(RightButton, TheTextMenuLeavesOutWhatDoesNotApply)
{
    enum Target { Frame, FirstCell, OtherCell, TwoFrames };
    struct Case {
        const char* name;
        Target target;
        bool html;     // HTML features on
        bool selected; // text selected in the frame
        int listKind;  // the paragraph's list at the caret
        bool author;   // the application's author mode
        std::set<UINT> removed;
    };
    const std::set<UINT> cellOnly = {ID_INSERT_SUM, ID_CELL_OPERATIONS};
    const std::set<UINT> notInCells = {ID_INSERT_BLOCK_BREAK, ID_INSERT_COUNTER, ID_INSERT_PAGE_NUMBER,
                                       ID_FIT_FRAME_TO_TEXT};
    auto with = [](std::set<UINT> a, std::initializer_list<UINT> b) {
        a.insert(b);
        return a;
    };
    const Case cases[] = {
        {"plain frame", Frame, false, false, 0, false,
         with(cellOnly, {ID_INSERT_MERGE_FIELD, ID_HYPERLINK, ID_TEXT_BULLETS_DIALOG, ID_TYPE_TEXT_HERE})},
        {"html and a selection", Frame, true, true, 0, false,
         with(cellOnly, {ID_INSERT_MERGE_FIELD, ID_TEXT_BULLETS_DIALOG, ID_TYPE_TEXT_HERE})},
        {"html without a selection", Frame, true, false, 0, false,
         with(cellOnly, {ID_INSERT_MERGE_FIELD, ID_HYPERLINK, ID_TEXT_BULLETS_DIALOG, ID_TYPE_TEXT_HERE})},
        {"bullets, author", Frame, false, false, 1, true, with(cellOnly, {ID_INSERT_MERGE_FIELD, ID_HYPERLINK})},
        {"numbers", Frame, false, false, 2, false,
         with(cellOnly, {ID_INSERT_MERGE_FIELD, ID_HYPERLINK, ID_TYPE_TEXT_HERE})},
        {"first cell", FirstCell, false, false, 0, false,
         with(notInCells, {ID_CELL_OPERATIONS, ID_INSERT_MERGE_FIELD, ID_HYPERLINK, ID_TEXT_BULLETS_DIALOG,
                           ID_TYPE_TEXT_HERE})},
        {"another cell", OtherCell, false, false, 0, false,
         with(notInCells, {ID_INSERT_MERGE_FIELD, ID_HYPERLINK, ID_TEXT_BULLETS_DIALOG, ID_TYPE_TEXT_HERE})},
        {"two frames", TwoFrames, false, false, 0, false, {}},
    };
    std::set<UINT> all;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MouseScene s;
        s.app.m_mode = EditMode::TextBlock;
        s.app.m_nHtmlMail = c.html ? 1 : 0;
        s.app.m_content.m_advancedMode = c.author ? TRUE : FALSE;
        s.view.m_curTextAttrs.listKind = c.listKind;
        if (c.target == FirstCell || c.target == OtherCell) {
            auto* table = new CTableau(2, 2, 0);
            LOGFONT font{};
            font.lfHeight = 10;
            font.lfWeight = 400;
            table->InitGrid(CRect(0, 0, 6000000, 2000000), 0, 0x0200FFFF, font, 1, 0, 0);
            view_test::Put(s, table, 1000000, 1000000);
            CDraw* cell = nullptr;
            for (POSITION pos = table->GetFirstChildPosition(nullptr); pos;) {
                CDraw* p = table->GetNextChild(&pos);
                int row = -1, column = -1;
                static_cast<CCell*>(p)->GetRowCol(row, column);
                if ((c.target == FirstCell) == (row == 0 && column == 0))
                    cell = p;
            }
            ASSERT_NE(cell, nullptr);
            s.Page()->SelectObject(cell, FALSE);
        } else {
            std::vector<CTextRect*> frames = MakeChain("ab\r", 1, CRect(0, 0, 6000000, 3000000));
            frames[0]->GetBlock()->ReflowAll();
            view_test::Put(s, frames[0], 2000000, 2000000);
            s.Page()->SelectObject(frames[0], FALSE);
            if (c.selected)
                frames[0]->GetBlock()->SelectAll(FALSE);
            if (c.target == TwoFrames) {
                CTextRect* second = MakeChain("cd\r", 1, CRect(0, 0, 6000000, 3000000))[0];
                view_test::Put(s, second, 2000000, 9000000);
                s.Page()->SelectObject(second, TRUE);
            }
        }
        std::vector<int> items;
        ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
            items = MenuItems(menu.GetPopup());
            return UINT(0);
        });
        s.view.OnRButtonUp(0, s.Device(s.P(15000000, 20000000)));
        ZqMenu::SetTrackHook({});
        ASSERT_FALSE(items.empty());
        if (c.target == TwoFrames) {
            for (int id : items)
                if (id > 0)
                    all.insert(UINT(id));
            continue;
        }
        std::set<UINT> shown;
        for (int id : items)
            if (id > 0)
                shown.insert(UINT(id));
        // Rows and columns are added and removed from the cell typed in, as from a selected cell.
        const bool inCell = c.target == FirstCell || c.target == OtherCell;
        for (UINT id : {ID_INSERT_ROW_BEFORE, ID_INSERT_ROW_AFTER, ID_DELETE_ROW, ID_DELETE_COLUMN})
            EXPECT_EQ(shown.count(id), inCell ? 1u : 0u) << id;
        for (UINT id : c.removed)
            EXPECT_EQ(shown.count(id), 0u) << id;
        for (UINT id : with(with(cellOnly, {}), {ID_INSERT_MERGE_FIELD, ID_HYPERLINK, ID_TEXT_BULLETS_DIALOG,
                                                ID_TYPE_TEXT_HERE, ID_INSERT_BLOCK_BREAK, ID_INSERT_COUNTER,
                                                ID_INSERT_PAGE_NUMBER, ID_FIT_FRAME_TO_TEXT}))
            if (!c.removed.count(id)) {
                EXPECT_EQ(shown.count(id), 1u) << id << " stays";
            }
    }
    for (UINT id : {ID_INSERT_SUM, ID_CELL_OPERATIONS, ID_INSERT_MERGE_FIELD, ID_HYPERLINK, ID_TEXT_BULLETS_DIALOG,
                    ID_TYPE_TEXT_HERE, ID_INSERT_BLOCK_BREAK, ID_FIT_FRAME_TO_TEXT})
        EXPECT_EQ(all.count(id), 1u) << id << ": several frames remove nothing";
}
