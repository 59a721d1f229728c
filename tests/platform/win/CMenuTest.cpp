/*
 * Builds a small menu bar from a nested table, then queries and edits it by position and by
 * command id. A position counts within one menu, whereas a command id is looked up through the
 * nested drop-downs too. Both tests start from a fresh sample and end with DestroyMenu on the bar.
 */
#include "platform/win/CMenu.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <gtest/gtest.h>

namespace {

// An entry with id 0 and children becomes a drop-down, and an empty entry becomes a separator.
CMenu Sample()
{
    return CMenu::Build({
        {0, "&Fichier", {{57600, "&Nouveau"}, {}, {57665, "&Quitter"}}},
        {0, "&Edition", {{57643, "&Annuler"}, {0, "&Options", {{32773, "&Préférences..."}}}}},
    });
}

} // namespace

TEST(CMenu, TablesBuildDropDownsItemsAndSeparators)
{
    CMenu bar = Sample();
    ASSERT_EQ(bar.GetMenuItemCount(), 2);
    // A drop-down has no command of its own and answers -1, unlike a separator, which answers 0.
    EXPECT_EQ(bar.GetMenuItemID(0), UINT(-1));
    CMenu file = bar.GetSubMenu(0);
    ASSERT_EQ(file.GetMenuItemCount(), 3);
    EXPECT_EQ(file.GetMenuItemID(0), 57600u);
    EXPECT_EQ(file.GetMenuItemID(1), 0u);
    EXPECT_EQ(file.GetMenuState(1, MF_BYPOSITION), MF_SEPARATOR);
    // By command the nested drop-downs are searched; an absent id gives -1.
    EXPECT_EQ(bar.GetMenuState(32773, MF_BYCOMMAND), 0u);
    EXPECT_EQ(bar.GetMenuState(99, MF_BYCOMMAND), UINT(-1));
    CString text;
    bar.GetMenuString(32773, text, MF_BYCOMMAND);
    EXPECT_EQ(text, CString::FromUtf8("&Préférences..."));
    bar.DestroyMenu();
}

TEST(CMenu, DeletingByCommandOrPositionAndAppending)
{
    CMenu bar = Sample();
    EXPECT_TRUE(bar.DeleteMenu(32773, MF_BYCOMMAND));
    EXPECT_EQ(bar.GetMenuState(32773, MF_BYCOMMAND), UINT(-1));
    EXPECT_FALSE(bar.DeleteMenu(32773, MF_BYCOMMAND));
    EXPECT_TRUE(bar.DeleteMenu(0, MF_BYPOSITION)); // the whole File drop-down
    // Delivers the pending deferred deletions now, as no event loop is running to do so.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(bar.GetMenuItemCount(), 1);
    CMenu edit = bar.GetSubMenu(0);
    EXPECT_TRUE(edit.AppendMenu(MF_STRING | MF_GRAYED, 33002, "Fermer &tout"));
    // The appended item follows "&Annuler" at 0 and "&Options" at 1, which stays in place although
    // its only item is gone.
    EXPECT_EQ(edit.GetMenuItemID(2), 33002u);
    EXPECT_EQ(bar.GetMenuState(33002, MF_BYCOMMAND), MF_GRAYED);
    // The answer is the earlier check state, 0 for unchecked; the grey flag survives the change.
    EXPECT_EQ(bar.CheckMenuItem(33002, MF_CHECKED), 0u);
    EXPECT_EQ(bar.GetMenuState(33002, MF_BYCOMMAND), MF_GRAYED | MF_CHECKED);
    bar.DestroyMenu();
}
