/*
 * Checks the linked list template and the object and pointer lists built on it. Positions act as
 * cursors: a walk starts at one end, GetNext or GetPrev returns an element and moves the cursor,
 * and null ends the walk. Walk reads a list in both directions and compares the results, so the
 * tests that use it also verify the links after insertions and removals. The typed lists are
 * checked for correct pointer conversion.
 */
#include "platform/afx/CList.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using IntList = CList<int, int>;

// The list read head to tail, checked against the tail-to-head walk so that
// a broken back link shows.
std::string Walk(const IntList& list)
{
    std::string forward, backward;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        forward += std::to_string(list.GetNext(pos)) + ' ';
    // Each value is put in front of the earlier ones, so a sound list gives the same text as the
    // forward walk.
    for (POSITION pos = list.GetTailPosition(); pos;)
        backward.insert(0, std::to_string(list.GetPrev(pos)) + ' ');
    EXPECT_EQ(forward, backward);
    // Every element adds exactly one space, so counting spaces gives the number of nodes reached.
    EXPECT_EQ(list.GetCount(), INT_PTR(std::count(forward.begin(), forward.end(), ' ')));
    return forward;
}

IntList& Fill(IntList& list, int n)
{
    for (int i = 1; i <= n; ++i)
        list.AddTail(i);
    return list;
}

class CTestItem : public CObject {
public:
    explicit CTestItem(int v) : value(v) {}
    int value;
};

// CObject is not the first base: a pointer cast that skips the adjustment
// reads the wrong bytes.
struct CTestOtherBase {
    virtual ~CTestOtherBase() = default;
    int other = 0;
};
class CTestMulti : public CTestOtherBase, public CObject {
public:
    explicit CTestMulti(int v) : value(v) {}
    int value;
};

} // namespace

TEST(CList, InsertionsInBothDirections)
{
    IntList list;
    // Positions must stay valid while neighbours are added, since three and five serve as anchors
    // for the later insertions. The list goes from 3 to 1 3, 1 2 3, 1 2 3 5 and then 1 2 3 4 5.
    POSITION three = list.AddTail(3);
    list.AddHead(1);
    list.InsertBefore(three, 2);
    POSITION five = list.InsertAfter(three, 5);
    list.InsertBefore(five, 4);
    list.InsertAfter(five, 6);
    list.InsertBefore(nullptr, 0); // null: before the head
    list.InsertAfter(nullptr, 7);  // null: after the tail
    EXPECT_EQ(Walk(list), "0 1 2 3 4 5 6 7 ");
    EXPECT_EQ(list.GetHead(), 0);
    EXPECT_EQ(list.GetTail(), 7);
}

TEST(CList, RemoveAtDuringWalksInBothDirections)
{
    IntList list;
    Fill(list, 8);
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION current = pos;
        // GetNext moves pos to the following node before current is removed, so the walk never
        // steps through a deleted node.
        if (list.GetNext(pos) % 2 == 0)
            list.RemoveAt(current);
    }
    EXPECT_EQ(Walk(list), "1 3 5 7 ");
    // The walk reads 7, 5, 3, 1: the 7 goes, 50 and 30 are placed after 5 and 3, and the 1 goes.
    for (POSITION pos = list.GetTailPosition(); pos;) {
        POSITION current = pos;
        const int value = list.GetPrev(pos);
        if (value == 7 || value == 1) // tail, then head
            list.RemoveAt(current);
        else
            list.InsertAfter(current, value * 10); // behind the walk: not revisited
    }
    EXPECT_EQ(Walk(list), "3 30 5 50 ");
    EXPECT_EQ(list.RemoveHead(), 3);
    EXPECT_EQ(list.RemoveTail(), 50);
    EXPECT_EQ(Walk(list), "30 5 ");
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(CList, NullPositionAndEmptyListRaise)
{
    IntList list;
    // A variable is needed because GetNext and GetPrev update the position they are given.
    POSITION none = nullptr;
    const std::function<void()> cases[] = {
        [&] { list.GetNext(none); },      [&] { list.GetPrev(none); },
        [&] { list.GetAt(none); },        [&] { list.SetAt(none, 1); },
        [&] { list.RemoveAt(none); },     [&] { list.RemoveHead(); },
        [&] { list.RemoveTail(); },       [&] { list.GetHead(); },
        [&] { list.GetTail(); },          [&] { list.AddTail(static_cast<IntList*>(nullptr)); },
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_THROW(cases[i](), CInvalidArgException) << "case " << i;
    EXPECT_TRUE(list.IsEmpty());
}

TEST(CList, FindAndFindIndex)
{
    IntList list;
    for (int v : {4, 7, 4, 9})
        list.AddTail(v);
    POSITION first = list.Find(4);
    ASSERT_EQ(first, list.GetHeadPosition());
    // The search starts after the given position, not at it; otherwise it would find the same 4
    // again.
    POSITION second = list.Find(4, first);
    EXPECT_EQ(second, list.FindIndex(2));
    EXPECT_EQ(list.Find(4, second), nullptr);
    EXPECT_EQ(list.Find(8), nullptr);
    EXPECT_EQ(list.GetAt(list.FindIndex(3)), 9);
    // An index outside the list gives a null position and no exception, so callers must test the
    // result before using it.
    EXPECT_EQ(list.FindIndex(4), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    list.SetAt(second, 5);
    EXPECT_EQ(Walk(list), "4 7 5 9 ");
}

TEST(CList, AddsWholeListsAtEitherEnd)
{
    IntList list, other;
    Fill(list, 2);
    other.AddTail(8);
    other.AddTail(9);
    // The added list keeps its own order at the head: 8 9, not 9 8.
    list.AddHead(&other);
    list.AddTail(&other);
    EXPECT_EQ(Walk(list), "8 9 1 2 8 9 ");
    IntList self;
    Fill(self, 3);
    // Only the elements present at the start may be copied, or the walk would chase its own
    // additions without end. Three elements become six, and the next call makes twelve.
    self.AddTail(&self);
    self.AddHead(&self);
    EXPECT_EQ(Walk(self), "1 2 3 1 2 3 1 2 3 1 2 3 ");
}

TEST(CObList, AddTailOfAListAddsItsElements)
{
    CTestItem a(1), b(2);
    CObList list, other;
    other.AddTail(&a);
    other.AddTail(&b);
    list.AddTail(&other); // the elements, not the list object
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetHead(), &a);
    EXPECT_EQ(list.GetTail(), &b);
    // A list is itself a CObject, so the static type of the argument picks the overload. The cast
    // stores the list as one element and the count goes from 2 to 3.
    list.AddTail(static_cast<CObject*>(&other)); // the list object itself
    EXPECT_EQ(list.GetCount(), 3);
}

TEST(CTypedPtrList, HandsOutAdjustedTypedPointers)
{
    CTestMulti a(1), b(2), c(3);
    CTypedPtrList<CObList, CTestMulti*> list;
    list.AddTail(&b);
    list.AddHead(&a);
    list.InsertAfter(list.GetTailPosition(), &c);
    int sum = 0;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        sum = sum * 10 + list.GetNext(pos)->value;
    EXPECT_EQ(sum, 123);
    EXPECT_EQ(list.GetTail(), &c);
    EXPECT_EQ(list.Find(&b), list.FindIndex(1));
    EXPECT_EQ(list.RemoveHead(), &a);

    CTypedPtrList<CPtrList, int*> pointers;
    int x = 5;
    pointers.AddTail(&x);
    EXPECT_EQ(*pointers.GetHead(), 5);
}
