#include "platform/afx/CString.h"

#include "platform/afx/CException.h"

#include <gtest/gtest.h>

TEST(CStringTable, LoadsFrameworkTexts)
{
    CString s;
    EXPECT_TRUE(s.LoadString(61697));
    EXPECT_EQ(s, CString::FromUtf8("L'ouverture du document a échoué."));
    EXPECT_FALSE(s.LoadString(1));
    EXPECT_TRUE(s.IsEmpty());
}

TEST(CStringFormat, UsesDecimalPoint)
{
    CString s;
    s.Format("%5.2f|%d|%s", 3.14159, 42, "x");
    EXPECT_EQ(s, " 3.14|42|x");
}
