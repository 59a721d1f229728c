// The paper outline file: whole records are kept, the first damaged one
// ends the reading, and nothing a file claims makes the reader allocate
// more than the file holds.
#include "document/PaperOutlineFile.h"
#include "tests/common/TestUtil.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <climits>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

// A file image written as 32-bit little-endian values.
std::string Le(std::initializer_list<int64_t> values)
{
    std::string bytes;
    for (int64_t v : values)
        for (int i = 0; i < 4; ++i)
            bytes += char((uint32_t(v) >> (8 * i)) & 0xFF);
    return bytes;
}

// A triangle record (closing point included) placed at (px, py).
std::string Triangle(int px, int py) { return Le({4, 0, 0, 1000, 0, 0, 1000, 0, 0, px, py}); }

std::vector<PaperOutline> ReadBytes(const std::string& bytes)
{
    QTemporaryDir dir;
    const std::string path = dir.filePath("paper.rma").toStdString();
    std::ofstream(path, std::ios::binary) << bytes;
    return ReadPaperOutlineFile(path.c_str());
}

} // namespace

TEST(PaperOutlineFile, TwoOutlinesAreReadWithoutTheirClosingPoint)
{
    const std::vector<PaperOutline> outlines = ReadBytes(Le({2}) + Triangle(500, 600) + Triangle(7000, 800));
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].vertices, (std::vector<CPoint>{{0, 0}, {1000, 0}, {0, 1000}}));
    EXPECT_EQ(outlines[0].position, CPoint(500, 600));
    EXPECT_EQ(outlines[1].position, CPoint(7000, 800));
}

TEST(PaperOutlineFile, DamagedCountsEndTheReadingCleanly)
{
    struct Row {
        const char* name;
        std::string bytes;
        size_t outlines;
    };
    const std::string good = Triangle(1, 2);
    const Row rows[] = {
        {"negative count", Le({-1}) + good, 0},
        {"no point", Le({2}) + good + Le({0, 5, 5}), 1},
        {"one point", Le({2}) + good + Le({1, 0, 0, 5, 5}), 1},
        {"negative points", Le({2}) + good + Le({-5, 0, 0}), 1},
        {"points beyond the file", Le({2}) + good + Le({INT32_MAX, 0, 0}), 1},
        {"truncated record", Le({2}) + good + Triangle(3, 4).substr(0, 30), 1},
        {"count of 2^31 - 1", Le({INT32_MAX}) + good + good, 2},
        {"empty file", "", 0},
        {"short count", "\x02\x00", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ReadBytes(row.bytes).size(), row.outlines);
    }
    EXPECT_TRUE(ReadPaperOutlineFile("/nonexistent/paper.rma").empty()) << "no file: no outline";
}
