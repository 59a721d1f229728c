/*
 * Checks splitting, joining and sorting of the string and number arrays. The Elements overloads
 * copy an array into a std::vector, so one comparison covers size, order and content and a
 * mismatch prints readably. The split cases run both ways: the parts of each text must join back
 * to that same text.
 */
#include "app/CStringsArray.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<std::string> Elements(const CStringArray& a)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.emplace_back(a[i].GetString());
    return out;
}
std::vector<std::string> Elements(const CStringsArray& a)
{
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        out.emplace_back(a[i].GetString());
    return out;
}

} // namespace

TEST(CStringsArray, SplitAndJoin)
{
    struct Case {
        const char* text;
        std::vector<std::string> parts;
    };
    const Case cases[] = {
        {"a,b", {"a", "b"}},
        {"a,,b", {"a", "", "b"}},
        {"a,", {"a", ""}},
        {",", {"", ""}},
        {"mot", {"mot"}},
        {"\xE9t\xE9,\xB5@<<1>>", {"\xE9t\xE9", "\xB5@<<1>>"}},
    };
    for (const Case& c : cases) {
        CStringsArray a;
        // The count is one more than the separators: "a,,b" gives 3 and "," gives 2 empty parts.
        // The cast matches the signed return type.
        EXPECT_EQ(a.Split(c.text, ','), INT_PTR(c.parts.size())) << c.text;
        EXPECT_EQ(Elements(a), c.parts) << c.text;
        EXPECT_EQ(a.Join(','), CString(c.text)) << c.text;
    }
}

TEST(CStringsArray, EmptyTextKeepsElements)
{
    CStringsArray a;
    a.Split("x,y", ',');
    EXPECT_EQ(a.Split("", ','), 0);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ(Elements(a), (std::vector<std::string>{"x", "y"}));
    EXPECT_TRUE(CStringsArray().Join(',').IsEmpty());
}

TEST(CSortArrays, SortIsCaseInsensitiveAndStable)
{
    CSortStringArray s;
    // "b" is added before "B" but "A" before "a", so neither case can win ties by rule.
    for (const char* t : {"b", "A", "a", "\xC9t\xE9", "\xE9t\xE9", "B"})
        s.Add(t);
    s.Sort();
    // É sorts after the ASCII letters in code page 1252; case ties keep order.
    EXPECT_EQ(Elements(s), (std::vector<std::string>{"A", "a", "b", "B", "\xC9t\xE9", "\xE9t\xE9"}));

    CSortUIntArray n;
    // 0xFFFFFFFF must come last; compared as signed it would be -1 and come first.
    for (UINT v : {3u, 0xFFFFFFFFu, 0u, 3u, 1u})
        n.Add(v);
    n.Sort();
    std::vector<UINT> got;
    for (INT_PTR i = 0; i < n.GetSize(); ++i)
        got.push_back(n[i]);
    EXPECT_EQ(got, (std::vector<UINT>{0u, 1u, 3u, 3u, 0xFFFFFFFFu}));
}
