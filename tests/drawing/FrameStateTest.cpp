// What the selection puts into the main frame: Edition-menu items and the
// context bar.
#include "DrawFixtures.h"

#include "app/CMainFrame.h"
#include "drawing/CClone.h"
#include "drawing/CEllipse.h"
#include "drawing/CRectangle.h"
#include "drawing/CTmpGroup.h"

#include <gtest/gtest.h>

#include <QMenu>

using namespace drawing_test;

namespace {

using Items = std::vector<int>;

// A page scene with a main frame that has no window.
struct FrameScene : PageScene {
    // The application holds a plain pointer to the frame, which is a member of this struct.
    FrameScene() { app.m_pMainFrame = &frame; }
    // Members are destroyed before the base class, so the pointer is cleared first; otherwise the
    // teardown of PageScene would run with a pointer to a frame that is gone.
    ~FrameScene() { app.m_pMainFrame = nullptr; }

    // UpdateUI(TRUE) then UpdateStyleBar, as the view calls them.
    Items Show(CDraw* p)
    {
        p->UpdateUI(TRUE);
        p->UpdateStyleBar();
        // Returned by value, so a test keeps the list as it stood even when a later call changes
        // the frame.
        return frame.GetObjectMenuItems();
    }
    CTmpGroup* Select(std::initializer_list<CDraw*> objects)
    {
        // The first object replaces whatever was selected and the others are added to it. An empty
        // list leaves the selection alone.
        bool add = false;
        for (CDraw* p : objects) {
            page->SelectObject(p, add);
            add = true;
        }
        return page->GetSelectionGroup();
    }
    CDraw* Put(CDraw* p, int x = 0, int y = 0) { return AddTail(page.get(), p, x, y); }

    CMainFrame frame;
};

Shape* NewPicture(CRect rc)
{
    auto* p = new Shape(rc);
    p->m_bPicture = TRUE;
    return p;
}

} // namespace

TEST(FrameState, RectangleAddsWrapAndTheDrawingBarAndTakesThemAway)
{
    FrameScene s;
    CDraw* rect = s.Put(NewRectangle(0, 0, 1000, 1000));
    // The -1 is a separator and 32829 is the entry "Habillage", as the last test shows in the real
    // menu.
    EXPECT_EQ(s.Show(rect), (Items{-1, 32829}));
    EXPECT_EQ(s.frame.GetCurrentContextBar(), &s.frame.m_wndGraphicsBar);
    rect->UpdateUI(TRUE); // a repeated state is ignored
    EXPECT_EQ(s.frame.GetObjectMenuItems(), (Items{-1, 32829}));
    rect->UpdateUI(FALSE);
    EXPECT_TRUE(s.frame.GetObjectMenuItems().empty());

    // The clone is never put on the page: UpdateUI and UpdateStyleBar reach the frame through the
    // application. The rectangle's items were taken away above, so only the clone's are listed.
    CClone clone;
    EXPECT_EQ(s.Show(&clone), (Items{-1, 139}));
    EXPECT_EQ(s.frame.GetCurrentContextBar(), &s.frame.m_wndCloneBar);
}

TEST(FrameState, MaskedPictureOffersFittingOnlyToASmallerMask)
{
    FrameScene s;
    // The picture is 100000 by 80000 and the mask 40000 high in both rounds, so only the width
    // differs. At 50000 item 164 is offered; at 100000, as wide as the picture, it is not,
    // although the mask is still lower.
    for (const bool smaller : {true, false}) {
        auto* masked = new Group;
        masked->SetComplexType(kComplexMaskedPicture);
        AddTail(masked, NewPicture(CRect(0, 0, 100000, 80000)));
        AddTail(masked, NewRectangle(0, 0, smaller ? 50000 : 100000, 40000), 10000, 10000);
        s.Put(masked);
        const Items fit{-1, 568, 569, 164, 32829, -1, 51302}, noFit{-1, 568, 569, 32829, -1, 51302};
        EXPECT_EQ(s.Show(masked), smaller ? fit : noFit);
        // Both rounds share one frame, so the items must go before the next masked picture adds
        // its own.
        masked->UpdateUI(FALSE);
    }
}

TEST(FrameState, SelectionItems)
{
    // The objects come from a function so that they are made while the scene of their own case
    // exists, and every case starts with an empty menu list.
    struct Case {
        const char* name;
        std::function<std::vector<CDraw*>()> objects;
        Items items;
    };
    const Case cases[] = {
        {"circle and graphic text",
         [] {
             auto* circle = new CEllipse;
             circle->BuildOutline(POINT{50000, 0}, POINT{0, 50000}, 1.0, CSettings(), 0.0, 6.2831853, FALSE);
             return std::vector<CDraw*>{circle, new Text(CRect(0, 0, 5000, 5000))};
         },
         {-1, 32834, -1, 51301}},
        {"two pictures", [] { return std::vector<CDraw*>{NewPicture(CRect(0, 0, 10, 10)), NewPicture(CRect(0, 0, 10, 10))}; },
         {-1, 567, -1, 51301}},
        {"rectangle and picture", [] { return std::vector<CDraw*>{NewRectangle(0, 0, 1000, 1000), NewPicture(CRect(0, 0, 10, 10))}; },
         {-1, 565, -1, 51301}},
        {"frame and closed shape",
         [] { return std::vector<CDraw*>{new Text(CRect(0, 0, 10, 10), TRUE), NewRectangle(0, 0, 1000, 1000)}; },
         {-1, 51300}},
        {"three objects",
         [] { return std::vector<CDraw*>{new Shape(CRect(0, 0, 10, 10)), new Shape(CRect(0, 0, 10, 10)), new Shape(CRect(0, 0, 10, 10))}; },
         {-1, 51301}},
    };
    for (const Case& c : cases) {
        FrameScene s;
        const std::vector<CDraw*> objects = c.objects();
        // Each object is placed 200000 further right than the one before, so that they stand apart
        // on the page.
        int x = 0;
        for (CDraw* p : objects)
            s.Put(p, x += 200000, 0);
        CTmpGroup* selection = s.page->GetSelectionGroup();
        for (size_t i = 0; i < objects.size(); ++i)
            s.page->SelectObject(objects[i], i > 0);
        EXPECT_EQ(s.Show(selection), c.items) << c.name;
        selection->UpdateUI(FALSE);
        EXPECT_TRUE(s.frame.GetObjectMenuItems().empty()) << c.name;
    }
}

TEST(FrameState, CloneAtTheHeadOfAPairChangesNothing)
{
    FrameScene s;
    CDraw* picture = s.Put(NewPicture(CRect(0, 0, 10, 10)));
    auto* clone = new CClone;
    s.Put(clone, 1000, 0);
    // Shown alone, a clone adds items -1 and 139. At the head of a pair it adds none, and the
    // picture behind it brings none in either.
    CTmpGroup* selection = s.Select({picture, clone}); // the last one selected heads the list
    EXPECT_TRUE(s.Show(selection).empty());
}

TEST(FrameState, ContextBarOfGroups)
{
    FrameScene s;
    struct Case {
        const char* name;
        // The cases hold pointers to bars of this one frame, so they share a scene, unlike the
        // selection cases above. Two children of one kind give the bar of that kind, a mixed pair
        // the object bar, a single child its own bar and an empty group the insert bar.
        std::vector<CDraw*> children;
        CNouvelleBar* bar;
    } cases[] = {
        {"text frames", {new Text(CRect(0, 0, 10, 10), TRUE), new Text(CRect(0, 0, 10, 10), TRUE)},
         &s.frame.m_wndTextBar},
        {"graphic texts", {new Text(CRect(0, 0, 10, 10)), new Text(CRect(0, 0, 10, 10))}, &s.frame.m_wndGraphicTextBar},
        {"rectangle and picture", {NewRectangle(0, 0, 10, 10), NewPicture(CRect(0, 0, 10, 10))},
         &s.frame.m_wndObjectBar},
        {"one rectangle", {NewRectangle(0, 0, 10, 10)}, &s.frame.m_wndGraphicsBar},
        {"empty", {}, &s.frame.m_wndInsertBar},
    };
    for (const Case& c : cases) {
        auto* group = new Group;
        for (CDraw* child : c.children)
            AddTail(group, child);
        s.Put(group);
        // Called without UpdateUI, since the context bar does not depend on the menu items. Each
        // call replaces the bar chosen by the case before, so nothing is reset in between.
        group->UpdateStyleBar();
        EXPECT_EQ(s.frame.GetCurrentContextBar(), c.bar) << c.name;
    }
}

TEST(FrameState, ItemsReachTheEditionMenu)
{
    FrameScene s;
    CMenu menu = s.frame.CreateDocumentMenu();
    CDraw* rect = s.Put(NewRectangle(0, 0, 1000, 1000));
    auto* edit = qobject_cast<QMenu*>(menu.GetSubMenu(1).GetSafeHmenu());
    ASSERT_NE(edit, nullptr);
    // Counted after the menu is made and before any item is added, so it is also the index at
    // which the separator must appear.
    const int before = int(edit->actions().size());
    rect->UpdateUI(TRUE);
    // A fatal check, because the lines below index the two new actions and would run past the end
    // of the list if they were not there.
    ASSERT_EQ(int(edit->actions().size()), before + 2);
    EXPECT_TRUE(edit->actions()[before]->isSeparator());
    EXPECT_EQ(edit->actions()[before + 1]->text(), QString::fromUtf8("Habillage"));
    rect->UpdateUI(FALSE);
    EXPECT_EQ(int(edit->actions().size()), before);
}
