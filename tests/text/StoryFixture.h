#pragma once
// Stories laid out as a test says, without fonts: frames of lines, each
// line given as its characters ('\r' is a paragraph end), every cell of a
// fixed width and height.
#include "text/CNewBlock.h"

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace text_test {

using FrameLines = std::vector<std::string>;

constexpr int kCellWidth = 100;
constexpr int kCellHeight = 1000;
constexpr int kCellDescent = 200;

inline CCharNewText Cell(char ch, int x, int width = kCellWidth)
{
    CCharNewText cell;
    cell.m_ch = BYTE(ch);
    cell.m_x = x;
    cell.m_width = width;
    cell.m_height = kCellHeight;
    cell.m_descent = kCellDescent;
    return cell;
}

// A line of the given characters in paragraph `paragraph`, its cells side
// by side from x 0.
inline CTextLine* MakeLine(CBlock* pFrame, unsigned paragraph, const std::string& chars, int bottom)
{
    auto* line = new CTextLine(pFrame, paragraph, bottom, kCellHeight, kCellDescent);
    if (chars.size() + 1 > line->m_cells.GetSize())
        line->m_cells.SetSize(unsigned(chars.size()) * 3 / 2 + 1);
    for (size_t i = 0; i < chars.size(); ++i)
        line->m_cells[i] = Cell(chars[i], int(i) * kCellWidth);
    line->m_cellCount = unsigned(chars.size());
    return line;
}

// The story of these frames: paragraphs follow the '\r' cells, each line
// belongs to the paragraph its first character is in. The last character
// must be a '\r'. Frames given no line hold none.
inline std::unique_ptr<CNewBlock> MakeStory(const std::vector<FrameLines>& frames)
{
    auto story = std::make_unique<CNewBlock>();
    std::vector<unsigned> lengths{0};
    if (frames.size() > story->m_frames.GetSize())
        story->m_frames.SetSize(unsigned(frames.size()));
    for (size_t f = 0; f < frames.size(); ++f) {
        auto* frame = new CBlock(unsigned(f), nullptr, story.get());
        frame->m_width = 100000;
        frame->m_height = 100000;
        if (frames[f].size() > frame->m_lines.GetSize())
            frame->m_lines.SetSize(unsigned(frames[f].size()));
        int bottom = 0;
        for (const std::string& chars : frames[f]) {
            bottom += kCellHeight;
            frame->m_lines[frame->m_lineCount++] = MakeLine(frame, unsigned(lengths.size() - 1), chars, bottom);
            for (char ch : chars) {
                ++lengths.back();
                if (ch == '\r')
                    lengths.push_back(0);
            }
        }
        story->m_frames[story->m_frameCount++] = frame;
    }
    lengths.pop_back(); // after the last end mark
    if (lengths.size() > story->m_paragraphs.GetSize())
        story->m_paragraphs.SetSize(unsigned(lengths.size()));
    for (unsigned length : lengths) {
        auto* paragraph = new CParagraph(CParAttr(), CCharAttr());
        paragraph->m_length = length;
        story->m_paragraphs[story->m_paragraphCount++] = paragraph;
    }
    story->m_caret.Set(story.get(), 0, 0, 0, 0, 0);
    return story;
}

// A position of story at a paragraph and offset, its layout synchronised.
inline CTextPos PosAt(CNewBlock& story, unsigned paragraph, unsigned offset)
{
    CTextPos pos;
    pos.Set(&story, 0, 0, 0, paragraph, offset);
    pos.SyncLayout();
    return pos;
}

struct Place {
    unsigned frame, line, column, paragraph, offset;
    bool operator==(const Place&) const = default;
};

inline Place PlaceOf(const CTextPos& p) { return {p.m_frame, p.m_line, p.m_column, p.m_paragraph, p.m_offset}; }

inline std::ostream& operator<<(std::ostream& os, const Place& p)
{
    return os << "{frame " << p.frame << ", line " << p.line << ", column " << p.column << ", paragraph "
              << p.paragraph << ", offset " << p.offset << "}";
}

// Makes a test story drawable: in every frame, lines 1000000 units apart,
// cells 600000 wide and as high as their line, in Arial 24 points bold of
// the given colour. At zoom 0.05 a line is 50 pixels high and a cell 30
// wide.
inline void ScaleForDrawing(CNewBlock& story, COLORREF colour)
{
    for (unsigned f = 0; f < story.m_frameCount; ++f) {
        CBlock& frame = *story.m_frames[f];
        for (unsigned l = 0; l < frame.m_lineCount; ++l) {
            CTextLine& line = *frame.m_lines[l];
            line.m_bottom = int(l + 1) * 1000000;
            line.m_height = 1000000;
            line.m_descent = 250000;
            for (unsigned c = 0; c < line.m_cellCount; ++c) {
                line.m_cells[c].m_x *= 6000;
                line.m_cells[c].m_width *= 6000;
                line.m_cells[c].m_height = line.m_height;
                line.m_cells[c].m_descent = line.m_descent;
            }
        }
    }
    for (unsigned p = 0; p < story.m_paragraphCount; ++p) {
        CCharAttr& run = story.m_paragraphs[p]->m_runs[0];
        std::strcpy(run.m_logFont.lfFaceName, "Arial");
        run.m_logFont.lfHeight = 24;
        run.m_logFont.lfWeight = 700;
        run.m_color = colour;
    }
}

} // namespace text_test
