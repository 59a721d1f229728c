/*
 * Checks lookup, replacement, removal and iteration in the map template and in its named variants
 * for strings, pointers and objects. A walk passes a position to GetNextAssoc until it becomes
 * null, and the entries are expected in key order.
 */
#include "platform/afx/CMap.h"

#include "platform/afx/CList.h"

#include <gtest/gtest.h>
#include <string>

TEST(CMap, LookupSetRemove)
{
    CMap<int, int, CString, const CString&> map;
    EXPECT_TRUE(map.IsEmpty());
    map.SetAt(3, "trois");
    map[1] = "un";
    // Setting an existing key replaces its value, so the count of 3 below comes from the keys 3, 1
    // and 2.
    map.SetAt(3, "three");
    CString value;
    EXPECT_TRUE(map.Lookup(3, value));
    EXPECT_EQ(value, "three");
    EXPECT_FALSE(map.Lookup(2, value));
    EXPECT_EQ(value, "three"); // untouched on a miss
    EXPECT_TRUE(map[2].IsEmpty()); // operator[] adds the missing key
    EXPECT_EQ(map.GetCount(), 3);
    EXPECT_TRUE(map.RemoveKey(2));
    EXPECT_FALSE(map.RemoveKey(2));
    map.RemoveAll();
    EXPECT_EQ(map.GetStartPosition(), nullptr);
}

TEST(CMap, WalkRunsInKeyOrderAndAllowsRemovingTheEntryJustRead)
{
    CMapStringToString map;
    for (const char* k : {"pomme", "abricot", "noix", "figue"})
        map[k] = CString(k).Left(2);
    std::string walk;
    for (POSITION pos = map.GetStartPosition(); pos;) {
        CString key, value;
        // The position moves on before the call returns, so the entry just read may be removed.
        // Removing figue tests this in the middle of the walk, and pomme at its end, where pos is
        // already null.
        map.GetNextAssoc(pos, key, value);
        walk += key.str() + '=' + value.str() + ' ';
        if (key == "figue" || key == "pomme")
            map.RemoveKey(key);
    }
    EXPECT_EQ(walk, "abricot=ab figue=fi noix=no pomme=po ");
    EXPECT_EQ(map.GetCount(), 2);

    POSITION none = nullptr;
    CString k, v;
    EXPECT_THROW(map.GetNextAssoc(none, k, v), CInvalidArgException);
}

TEST(CMap, NamedMaps)
{
    int a = 1, b = 2;
    CMapPtrToPtr pointers;
    pointers[&a] = &b;
    void* found = nullptr;
    EXPECT_TRUE(pointers.Lookup(&a, found));
    EXPECT_EQ(found, &b);

    CMapStringToPtr byName;
    byName.SetAt("b", &b);
    EXPECT_TRUE(byName.Lookup(CString("b"), found));
    EXPECT_EQ(found, &b);

    CMapWordToOb objects;
    CObList list;
    objects.SetAt(7, &list);
    // The output variable has the exact value type of the map, because Lookup writes the result
    // into it.
    CObject* object = nullptr;
    EXPECT_TRUE(objects.Lookup(7, object));
    EXPECT_EQ(object, &list);
}
