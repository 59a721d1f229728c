/*
 * Runs pairs of span lists through CPage::MergeWrapSpans and compares the whole result, order
 * included. SpanArray turns each list into the array type the function takes, and FromArray turns
 * the result back into a list.
 */
#include "document/CPage.h"

#include "tests/document/SpanLists.h"

#include <gtest/gtest.h>

using document_test::FromArray;
using document_test::SpanArray;
using document_test::Spans;

TEST(WrapSpans, MergeCombinesOverlapsInLeftOrder)
{
    // In "three pieces" the spans overlap from 5 to 10. That stretch gets the height of both, 0 to
    // 20, while the ends keep their own heights.
    struct Case {
        const char* name;
        Spans a, b, expected;
    } cases[] = {
        {"overlap of equal height", {{0, 0, 10, 10}}, {{5, 0, 20, 10}}, {{0, 0, 20, 10}}},
        {"apart", {{0, 0, 10, 10}}, {{20, 0, 30, 10}}, {{0, 0, 10, 10}, {20, 0, 30, 10}}},
        {"touching stay apart", {{0, 0, 10, 10}}, {{10, 0, 20, 10}},
         {{0, 0, 10, 10}, {10, 0, 20, 10}}},
        {"different heights: joined left and middle, right last", {{0, 0, 10, 10}},
         {{5, 5, 20, 10}}, {{0, 0, 10, 10}, {10, 5, 20, 10}}},
        {"middle and right of equal height joined", {{0, 5, 10, 10}}, {{5, 0, 20, 10}},
         {{0, 5, 5, 10}, {5, 0, 20, 10}}},
        {"three pieces", {{0, 0, 10, 10}}, {{5, 5, 20, 20}},
         {{0, 0, 5, 10}, {5, 0, 10, 20}, {10, 5, 20, 20}}},
        {"one inside the other", {{0, 0, 20, 10}}, {{5, 2, 10, 8}}, {{0, 0, 20, 10}}},
        {"a chain joins through the current span", {{0, 0, 10, 10}, {15, 0, 25, 10}},
         {{8, 0, 18, 10}}, {{0, 0, 25, 10}}},
        {"order by left edge from both lists", {{30, 0, 40, 10}}, {{0, 0, 10, 10}},
         {{0, 0, 10, 10}, {30, 0, 40, 10}}},
        {"empty spans carry nothing", {{5, 5, 5, 10}, {0, 0, 10, 10}}, {{3, 3, 8, 3}},
         {{0, 0, 10, 10}}},
        {"both empty", {}, {}, {}},
    };
    for (const Case& c : cases) {
        // The merge changes both arrays, so each case builds its own: a receives the result and b
        // is left empty.
        SpanArray a(c.a), b(c.b);
        CPage::MergeWrapSpans(a, b);
        EXPECT_EQ(FromArray(a), c.expected) << c.name;
        EXPECT_TRUE(b.IsEmpty()) << c.name;
    }
}
