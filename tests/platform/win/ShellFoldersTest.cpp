/*
 * Points the XDG folders at a scratch directory and checks which path SHGetSpecialFolderPath gives
 * for several identifiers, when it creates the folder and when it refuses.
 */
#include "platform/win/ShellFolders.h"
#include "tests/common/TestUtil.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(ShellFolders, XdgFoldersCreatedOnRequest)
{
    pavo_test::ScratchDir dir;
    const QString documents = dir.file("Mes documents \u00e9t\u00e9");
    const QString pictures = dir.file("Images \u0416"); // not in code page 1252
    pavo_test::ScopedXdgHome xdg(dir.path(), documents, pictures);

    CString path("x");
    EXPECT_FALSE(SHGetSpecialFolderPath(path, CSIDL_PERSONAL, FALSE)); // missing, not created
    EXPECT_TRUE(path.IsEmpty());
    // The same folder as in the call above, now with creation asked for, so this call must come
    // second.
    ASSERT_TRUE(SHGetSpecialFolderPath(path, CSIDL_PERSONAL, TRUE));
    EXPECT_EQ(path.ToQString(), documents);
    EXPECT_TRUE(QDir(documents).exists());

    ASSERT_TRUE(SHGetSpecialFolderPath(path, CSIDL_APPDATA, TRUE));
    EXPECT_EQ(path.ToQString(), dir.file("data"));
    CString common;
    // Both application data identifiers lead to the one data folder.
    ASSERT_TRUE(SHGetSpecialFolderPath(common, CSIDL_COMMON_APPDATA, TRUE));
    EXPECT_EQ(common, path);

    EXPECT_FALSE(SHGetSpecialFolderPath(path, CSIDL_MYPICTURES, TRUE)); // a name 1252 cannot hold
    EXPECT_FALSE(SHGetSpecialFolderPath(path, 0x7777, TRUE));
}
