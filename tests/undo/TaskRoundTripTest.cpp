// The round-trip table: every row's task, once added, is undone and redone
// twice, giving back the states before and after it exactly. The rows are
// instantiated by each task family's test file.
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>

namespace undo_test {

TEST_P(TaskRoundTrip, UndoAndRedoGiveBackBothStatesTwice)
{
    const RoundTripRow& row = GetParam();
    if (row.setUp)
        row.setUp(*this);
    ExpectRoundTrip([&] { return row.make(*this); });
}

} // namespace undo_test
