/*
 * Tests which entries a text frame's context menu offers for showing its limits and for dressing
 * its page. The menu is captured through the ZqMenu track hook, and rebuilt after each change to
 * the page, to the content file in the installed TestState or to the frame's border. The steps
 * build on one another, so their order matters.
 */
#include "document/CPage.h"
#include "platform/win/ZqMenu.h"
#include "resources/CommandIds.h"
#include "tests/text/TestAppState.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace text_test;

namespace {

// The hook copies the items while the menu is open and returns 0 as the answer. It is replaced by
// an empty one before returning because it refers to the local vector.
std::vector<ZqMenu::Item> MenuItems(CTextRect& frame)
{
    std::vector<ZqMenu::Item> items;
    ZqMenu::SetTrackHook([&](const ZqMenu& menu, CPoint) {
        items = menu.Items();
        return UINT(0);
    });
    frame.OnContextMenu(nullptr, CPoint(10, 20));
    ZqMenu::SetTrackHook({});
    return items;
}

// The result points into the caller's vector, so it must be looked up again once that vector is
// reassigned; null means the id is absent.
const ZqMenu::Item* Find(const std::vector<ZqMenu::Item>& items, UINT id)
{
    for (const ZqMenu::Item& item : items)
        if (item.nID == id)
            return &item;
    return nullptr;
}

} // namespace

TEST(TextFrameMenu, BoundsItemAndPageDressing)
{
    TestState state(AppState());
    ScopedState installed(state);
    CPage page;
    page.m_strPaperRef = "A-1234";
    page.m_strPaperPicture = "Carte.PNG";
    auto* frame = new CTextRect;
    frame->SetRect(CRect(0, 0, 1000, 1000));
    const POINT at{0, 0};
    page.AddOffsetsHead(&at);
    page.InsertObject(0, 0, frame, FALSE);
    frame->SetParent(&page);

    std::vector<ZqMenu::Item> items = MenuItems(*frame);
    ASSERT_NE(Find(items, ID_DISPLAY_BB), nullptr);
    EXPECT_TRUE(Find(items, ID_DISPLAY_BB)->checked);
    EXPECT_EQ(Find(items, ID_DRESS_PAGE), nullptr) << "no dressing file";
    EXPECT_EQ(Find(items, ID_PAGE_DRESSED), nullptr);

    state.contentFile = "carte.rma";
    items = MenuItems(*frame);
    const ZqMenu::Item* dress = Find(items, ID_DRESS_PAGE);
    ASSERT_NE(dress, nullptr);
    EXPECT_EQ(dress->text, "Habille le fond de la page");
    EXPECT_EQ(Find(items, ID_PAGE_DRESSED), nullptr);
    // Both pointers lie in the same vector, so adjacency in memory is adjacency in the menu.
    EXPECT_EQ(dress + 1, Find(items, ID_DISPLAY_BB)) << "just before \"Afficher les limites\"";

    page.SetComplexType(kComplexDressedPage);
    items = MenuItems(*frame);
    ASSERT_NE(Find(items, ID_PAGE_DRESSED), nullptr);
    EXPECT_TRUE(Find(items, ID_PAGE_DRESSED)->checked) << "the page is dressed already";
    EXPECT_EQ(Find(items, ID_DRESS_PAGE), nullptr);
    page.SetComplexType(kComplexPage);

    // A picture name that is not a plain file name never reaches the
    // content folders.
    page.m_strPaperPicture = "../carte.png";
    state.contentFile = "../carte.rma";
    EXPECT_EQ(Find(MenuItems(*frame), ID_DRESS_PAGE), nullptr);

    CSettings border;
    border.m_lineWidth = 1;
    frame->ApplyBorder(&border);
    page.m_strPaperPicture = "Carte.PNG";
    state.contentFile = "carte.rma";
    items = MenuItems(*frame);
    EXPECT_EQ(Find(items, ID_DISPLAY_BB), nullptr) << "a bordered frame shows its limits anyway";
}
