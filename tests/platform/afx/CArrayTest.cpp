/*
 * Checks bounds errors, insertion, removal, growth and copying in the array templates, mostly by
 * comparing a printed form of the contents. Fill loads 1 to n and Dump prints the elements in
 * order, so a single string comparison covers values and count together. The later tests turn to
 * string elements, strings holding arbitrary bytes and a typed pointer array built over CObArray.
 */
#include "platform/afx/CArray.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using IntArray = CArray<int, int>;

std::string Dump(const IntArray& a)
{
    std::string s;
    for (INT_PTR i = 0; i < a.GetSize(); ++i)
        s += std::to_string(a[i]) + ' ';
    return s;
}

void Fill(IntArray& a, int n)
{
    for (int i = 1; i <= n; ++i)
        a.Add(i);
}

} // namespace

TEST(CArray, OutOfRangeAccessRaises)
{
    IntArray a;
    Fill(a, 3);
    const IntArray& ca = a;
    // The closures share one array by reference, so a call that altered it before throwing would
    // show in the dump after the loop. With three elements, index 3 is the first invalid one, and
    // RemoveAt(1, 3) fails because 1 + 3 runs past the end. Inserting zero copies is refused,
    // although removing zero elements is allowed.
    const std::function<void()> cases[] = {
        [&] { a.GetAt(-1); },           [&] { a.GetAt(3); },
        [&] { ca.GetAt(3); },           [&] { a[3] = 1; },
        [&] { ca[-1]; },                [&] { a.ElementAt(3); },
        [&] { a.SetAt(3, 0); },         [&] { a.SetAtGrow(-1, 0); },
        [&] { a.SetSize(-1); },         [&] { a.InsertAt(-1, 0); },
        [&] { a.InsertAt(0, 9, 0); },   [&] { a.InsertAt(0, static_cast<IntArray*>(nullptr)); },
        [&] { a.RemoveAt(3); },         [&] { a.RemoveAt(-1); },
        [&] { a.RemoveAt(1, 3); },      [&] { a.RemoveAt(0, -1); },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THROW(cases[i](), CInvalidArgException) << "case " << i;
    EXPECT_EQ(Dump(a), "1 2 3 ");
}

TEST(CArray, InsertAtAndRemoveAt)
{
    IntArray a;
    Fill(a, 3);
    a.InsertAt(1, 7, 2);
    EXPECT_EQ(Dump(a), "1 7 7 2 3 ");
    // Five elements are present, so index 7 leaves slots 5 and 6 to fill and the size becomes 8.
    a.InsertAt(7, 9); // past the end: the gap is zero-filled
    EXPECT_EQ(Dump(a), "1 7 7 2 3 0 0 9 ");
    a.RemoveAt(5, 2);
    a.RemoveAt(0);
    EXPECT_EQ(Dump(a), "7 7 2 3 9 ");
    a.RemoveAt(4, 1);
    a.RemoveAt(0, 0);
    EXPECT_EQ(Dump(a), "7 7 2 3 ");

    IntArray other;
    Fill(other, 2);
    a.InsertAt(2, &other);
    EXPECT_EQ(Dump(a), "7 7 1 2 2 3 ");
    // Source and target are the same array: the old contents 1 2 go in between 1 and 2, so they
    // must be read as they were before the shift.
    other.InsertAt(1, &other);
    EXPECT_EQ(Dump(other), "1 1 2 2 ");
}

TEST(CArray, GrowsCopiesAndKeepsAliasedArguments)
{
    IntArray a;
    a.SetAtGrow(3, 4);
    EXPECT_EQ(Dump(a), "0 0 0 4 ");
    a.SetSize(6);
    EXPECT_EQ(a.GetUpperBound(), 5);
    a.SetSize(2);
    a.FreeExtra();
    EXPECT_EQ(Dump(a), "0 0 ");

    CArray<std::string> strings; // elements that move when the array grows
    strings.Add("first");
    // The argument refers to an element of the array being grown, so its value must survive a move
    // of the storage.
    for (int i = 0; i < 100; ++i)
        strings.Add(strings[0]);
    strings.InsertAt(0, strings[50], 3);
    // The size is 1 + 100 + 3 = 104 here, so writing index 200 makes it 201 and leaves 104 to 199
    // empty.
    strings.SetAtGrow(200, strings[0]);
    EXPECT_EQ(strings.GetSize(), 201);
    EXPECT_EQ(strings[200], "first");
    EXPECT_EQ(strings[199], "");

    IntArray b, c;
    Fill(b, 2);
    // Append returns the index of the first element added, which is the old size.
    EXPECT_EQ(b.Append(b), 2);
    EXPECT_EQ(Dump(b), "1 2 1 2 ");
    c.Copy(b);
    c.Copy(c);
    EXPECT_EQ(Dump(c), "1 2 1 2 ");
    EXPECT_EQ(c.GetData()[3], 2);
    c.RemoveAll();
    EXPECT_TRUE(c.IsEmpty());
}

TEST(CStringArray, KeepsEveryByte)
{
    CStringArray a;
    a.Add("caf\xE9");
    // The explicit length keeps the embedded zero byte, where a plain literal would end after the
    // first letter.
    a.Add(CString("a\0b", 3));
    a.InsertAt(0, "x");
    ASSERT_EQ(a.GetCount(), 3);
    EXPECT_EQ(a[1], CString("caf\xE9"));
    EXPECT_EQ(a[2].GetLength(), 3);
}

TEST(CTypedPtrArray, HandsOutTypedPointers)
{
    struct CItem : CObject {
        int value = 0;
    };
    CItem x, y;
    y.value = 2;
    CTypedPtrArray<CObArray, CItem*> a;
    a.Add(&x);
    // Only slot 0 is in use, so growing to index 2 leaves a null pointer in slot 1.
    a.SetAtGrow(2, &y);
    EXPECT_EQ(a[2]->value, 2);
    EXPECT_EQ(a.GetAt(1), nullptr);
    a.SetAt(1, &x);
    EXPECT_EQ(a.GetAt(1), &x);
    EXPECT_TRUE(a.IsKindOf(RUNTIME_CLASS(CObArray)));
}
