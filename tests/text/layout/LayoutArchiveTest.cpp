// The archive of a frame, its lines and cells, against bytes written out
// by hand, and damaged records.
#include "platform/afx/CArchive.h"
#include "platform/afx/CMemFile.h"
#include "tests/text/StoryFixture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace text_test;

namespace {

using LayoutBytes = std::vector<BYTE>;

// Writes v low byte first, so 0x01020304 goes in as 04 03 02 01, the byte order the archive is
// expected to read and write.
void PutDword(LayoutBytes& b, DWORD v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(BYTE(v >> (8 * i)));
}

// A cell record is 17 bytes: one byte of character code, then four dwords. A negative x passes
// through DWORD as two's complement, so -5 becomes FB FF FF FF.
void PutCell(LayoutBytes& b, BYTE ch, int x, int width, int height, int descent)
{
    b.push_back(ch);
    for (int v : {x, width, height, descent})
        PutDword(b, DWORD(v));
}

// A line head is 20 bytes, with the cell count as its last dword, right before the cells it
// announces.
void PutLineHead(LayoutBytes& b, DWORD paragraph, int bottom, int height, int descent, DWORD cells)
{
    for (DWORD v : {paragraph, DWORD(bottom), DWORD(height), DWORD(descent), cells})
        PutDword(b, v);
}

// Frame 1, 5000 by 3000: "a" and an end mark on a line of paragraph 0,
// then an end mark alone on a line of paragraph 1 whose x is negative.
LayoutBytes TwoLineFrame()
{
    LayoutBytes b;
    // The frame head takes 16 bytes: index, width, height, line count. The line count therefore
    // starts at byte 12 and the first line's cell count at 16 + 16 = 32. The damaged-record test
    // patches those offsets, so a change of this layout must be carried over there.
    for (DWORD v : {1u, 5000u, 3000u, 2u})
        PutDword(b, v);
    PutLineHead(b, 0, 1000, 1000, 200, 2);
    PutCell(b, 'a', 0, 100, 1000, 200);
    PutCell(b, 13, 100, 50, 900, 180);
    PutLineHead(b, 1, 2000, 900, 180, 1);
    PutCell(b, 13, -5, 50, 900, 180);
    return b;
}

// A frame of `lines` lines of `cells` cells each.
LayoutBytes FrameOf(DWORD lines, DWORD cells)
{
    LayoutBytes b;
    for (DWORD v : {0u, 100u, 100u, lines})
        PutDword(b, v);
    for (DWORD l = 0; l < lines; ++l) {
        PutLineHead(b, 0, 1000 * int(l + 1), 1000, 200, cells);
        // The last cell of each line is an end mark, so a line of one cell is a mark alone.
        for (DWORD c = 0; c < cells; ++c)
            PutCell(b, c + 1 == cells ? 13 : 'x', int(c) * 100, 100, 1000, 200);
    }
    return b;
}

// The bytes come by value because CMemFile needs a pointer it may write through, and the copy
// outlives both file and archive. An exception from Load passes on to the caller, which the
// damaged-record test relies on.
void LoadFrame(LayoutBytes bytes, CBlock& frame)
{
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    frame.Load(ar);
}

LayoutBytes StoreFrame(const CBlock& frame)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        frame.Store(ar);
        // Closing flushes what the archive still buffers into the file; without it the length
        // taken below could fall short.
        ar.Close();
    }
    LayoutBytes out(size_t(file.GetLength()));
    // Storing leaves the file position at the end, so reading must first go back to the start.
    file.Seek(0, CFile::begin);
    file.Read(out.data(), UINT(out.size()));
    return out;
}

} // namespace

TEST(LayoutArchive, ATwoLineFrameReadsFieldByFieldAndWritesTheSameBytes)
{
    const LayoutBytes bytes = TwoLineFrame();
    // 107 bytes in all: the frame head, a line of two cells, and a line of one. This checks the
    // hand-written record itself before the loader is blamed for a difference.
    ASSERT_EQ(bytes.size(), 16u + 20 + 2 * 17 + 20 + 17);
    CBlock frame(0, nullptr, nullptr);
    LoadFrame(bytes, frame);
    EXPECT_EQ(frame.m_frameIndex, 1u);
    EXPECT_EQ(frame.m_width, 5000);
    EXPECT_EQ(frame.m_height, 3000);
    ASSERT_EQ(frame.m_lineCount, 2u);
    const CTextLine& first = *frame.GetLine(0);
    EXPECT_EQ(first.m_owner, &frame);
    EXPECT_EQ(first.m_paragraph, 0u);
    EXPECT_EQ(first.m_bottom, 1000);
    EXPECT_EQ(first.m_height, 1000);
    EXPECT_EQ(first.m_descent, 200);
    ASSERT_EQ(first.m_cellCount, 2u);
    EXPECT_EQ(first.GetCell(0), Cell('a', 0));
    // The second cell differs from the fixture's usual height and descent, so both are set by hand
    // to the 900 and 180 in the bytes.
    CCharNewText mark = Cell('\r', 100, 50);
    mark.m_height = 900;
    mark.m_descent = 180;
    EXPECT_EQ(first.GetCell(1), mark);
    const CTextLine& second = *frame.GetLine(1);
    EXPECT_EQ(second.m_paragraph, 1u);
    EXPECT_EQ(second.m_bottom, 2000);
    EXPECT_EQ(second.m_height, 900);
    ASSERT_EQ(second.m_cellCount, 1u);
    EXPECT_EQ(second.GetCell(0).m_x, -5);
    EXPECT_EQ(StoreFrame(frame), bytes);
}

TEST(LayoutArchive, LoadedCapacitiesLeaveRoom)
{
    // The expected capacities are the larger of the line count and 30, and the larger of the cell
    // count plus one and 80. So 79 cells still fit in 80, while 80 cells need 81: a loaded line
    // keeps room for at least one more cell.
    struct Case {
        DWORD lines, cells;
        unsigned lineCapacity, cellCapacity;
    } cases[] = {{35, 1, 35, 80}, {1, 100, 30, 101}, {1, 10, 30, 80}, {30, 79, 30, 80}, {2, 80, 30, 81}};
    for (const Case& c : cases) {
        CBlock frame(0, nullptr, nullptr);
        LoadFrame(FrameOf(c.lines, c.cells), frame);
        EXPECT_EQ(frame.m_lines.GetSize(), c.lineCapacity) << c.lines << " lines";
        EXPECT_EQ(frame.GetLine(0)->m_cells.GetSize(), c.cellCapacity) << c.cells << " cells";
        EXPECT_EQ(frame.m_lineCount, c.lines);
    }
}

TEST(LayoutArchive, DamagedRecordsRaiseTheArchiveException)
{
    // Overwrites bytes 12 to 15, the frame's line count, and leaves the two lines behind it as
    // they were.
    auto withLineCount = [](DWORD lines) {
        LayoutBytes b = TwoLineFrame();
        b[12] = BYTE(lines), b[13] = BYTE(lines >> 8), b[14] = BYTE(lines >> 16), b[15] = BYTE(lines >> 24);
        return b;
    };
    auto withFirstCellCount = [](DWORD cells) {
        LayoutBytes b = TwoLineFrame();
        for (int i = 0; i < 4; ++i)
            b[32 + i] = BYTE(cells >> (8 * i));
        return b;
    };
    // The counts go wrong in different ways: slightly too large, so that reading runs off the end
    // of the bytes, huge, with the top bit set, or zero, which is refused because a line must hold
    // a cell.
    struct Case {
        const char* name;
        LayoutBytes bytes;
    } cases[] = {
        {"a line count beyond the bytes", withLineCount(3)},
        {"a line count of 2^32 - 1", withLineCount(0xFFFFFFFF)},
        {"a cell count of 2^31", withFirstCellCount(0x80000000)},
        {"a cell count beyond the bytes", withFirstCellCount(5000)},
        {"a line of no cell", withFirstCellCount(0)},
    };
    for (const Case& c : cases) {
        CBlock frame(0, nullptr, nullptr);
        EXPECT_THROW(LoadFrame(c.bytes, frame), CArchiveException) << c.name;
    }
    const LayoutBytes whole = TwoLineFrame();
    // Each proper prefix, from no byte up to 106, must throw, whether the cut falls between two
    // records or inside a dword.
    for (size_t n = 0; n < whole.size(); ++n) {
        CBlock frame(0, nullptr, nullptr);
        EXPECT_THROW(LoadFrame(LayoutBytes(whole.begin(), whole.begin() + long(n)), frame), CArchiveException)
            << "truncated at " << n;
    }
}
