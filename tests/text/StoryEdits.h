#pragma once
// Stories in real text frames and the edits that the typing and deletion
// code makes to them, each ending in a re-layout from where that code
// starts it; a copy of a story and a comparison of two layouts.
#include "tests/text/StoryFixture.h"
#include "text/CTextRect.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace text_test {

// Character attributes of a face, size in points, weight and slant.
inline CCharAttr RunLook(const char* face, int points, BOOL bold, BOOL italic)
{
    CCharAttr a;
    std::strcpy(a.m_logFont.lfFaceName, face);
    a.m_logFont.lfHeight = points;
    a.m_logFont.lfWeight = bold ? 700 : 400;
    a.m_logFont.lfItalic = BYTE(italic);
    return a;
}

// Text frames that show the frames of a test's story.
class TestFrame : public CTextRect {
public:
    explicit TestFrame(CRect rc) { m_rect = rc; }
};

struct FrameSet {
    std::vector<std::unique_ptr<TestFrame>> frames;
    TestFrame& operator[](size_t i) { return *frames[i]; }
};

inline FrameSet MakeFrames(const std::vector<CRect>& rects)
{
    FrameSet set;
    for (const CRect& rc : rects)
        set.frames.push_back(std::make_unique<TestFrame>(rc));
    return set;
}

// The text (one line a paragraph, cells of fixed size) in frame 0 of a
// story whose frames the given text frames show; not laid out yet.
inline std::unique_ptr<CNewBlock> MakeFramedStory(const std::string& text, FrameSet& owners)
{
    std::vector<FrameLines> frames(owners.frames.size());
    std::string paragraph;
    for (char ch : text) {
        paragraph += ch;
        if (ch == '\r') {
            frames[0].push_back(paragraph);
            paragraph.clear();
        }
    }
    auto story = MakeStory(frames);
    for (unsigned f = 0; f < story->m_frameCount; ++f) {
        CBlock& frame = *story->m_frames[f];
        frame.m_owner = owners.frames[f].get();
        frame.m_width = owners[f].Rect().Width();
        frame.m_height = owners[f].Rect().Height();
        owners[f].SetChainNumber(int(f));
    }
    return story;
}

// A frame of real text in 12-point DejaVu Sans; paragraphs split at '\r'.
inline std::unique_ptr<CTextRect> TypedFrame(const char* text, CRect rc)
{
    auto frame = std::make_unique<CTextRect>();
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    frame->Create(nullptr, rc.left, rc.top, rc.right, rc.bottom, 0, 0xFFFFFF, lf, 0, nullptr, 0, 0);
    CNewBlock& story = *frame->GetBlock();
    for (const char* p = text; *p; ++p) {
        if (*p == '\r')
            story.SplitParagraph(TRUE);
        else
            story.InsertChar(BYTE(*p), TRUE);
    }
    return frame;
}

// The start of the line of pos, one character back unless that is the
// story's start: where a change at pos can first show.
inline CTextPos LineStartBefore(const CTextPos& pos)
{
    CTextPos r = pos;
    r.MoveBack(r.m_column);
    if (!r.IsAtStart())
        r.Previous();
    return r;
}

// Types a cell at the caret as the typing code does: into the caret's line
// and run, laid out from the caret (from the line before for a break
// character), the caret one on.
inline void TypeCell(CNewBlock& story, BYTE ch, int width, int height = kCellHeight, int descent = kCellDescent,
                     bool relayout = true)
{
    CTextPos& caret = story.m_caret;
    story.m_frames[caret.m_frame]->InsertCellAtPos(ch, width, caret, height, descent);
    CParagraph& par = *story.m_paragraphs[caret.m_paragraph];
    par.FindRun(caret.m_offset > 0 ? caret.m_offset - 1 : 0);
    par.GrowAtCurrentRun();
    if (relayout) {
        const bool breaks = ch == 9 || ch == 32 || ch == 10 || ch == 11 || ch == 31;
        story.Reflow(breaks ? LineStartBefore(caret) : caret);
    }
    caret.m_block = &story;
    caret.Next();
}

// Removes the character before the caret (joining two paragraphs at a
// paragraph's start) and lays the story out from the end of the line before
// the removed character's.
inline void DeleteBefore(CNewBlock& story)
{
    CTextPos& caret = story.m_caret;
    if (caret.IsAtStart())
        return;
    unsigned paragraph = caret.m_paragraph;
    unsigned offset = caret.m_offset;
    CTextPos removed = caret;
    removed.Previous();
    const CTextPos from = LineStartBefore(removed); // before the removed cell: still valid after
    story.m_frames[caret.m_frame]->RemoveCellBeforeCaret();
    if (offset > 0) {
        CParagraph& par = *story.m_paragraphs[paragraph];
        --par.m_length;
        for (unsigned k = par.GetRunIndexAt(offset - 1) + 1; k < par.m_runCount; ++k)
            --par.m_runStarts[k];
        --offset;
    } else {
        // The end mark of the paragraph before goes: the two become one.
        CParagraph& first = *story.m_paragraphs[paragraph - 1];
        CParagraph* second = story.m_paragraphs[paragraph];
        offset = first.m_length - 1;
        first.m_length += second->m_length - 1;
        delete second;
        for (unsigned p = paragraph; p + 1 < story.m_paragraphCount; ++p)
            story.m_paragraphs[p] = story.m_paragraphs[p + 1];
        story.m_paragraphs[--story.m_paragraphCount] = nullptr;
        --paragraph;
    }
    caret.Set(&story, 0, 0, 0, paragraph, offset);
    caret.SyncLayout();
    story.Reflow(from);
}

// Ends the paragraph before the caret's character; the new paragraph keeps
// the attributes, its run those of the caret's character; laid out from the
// end of the line before the caret's.
inline void SplitParagraph(CNewBlock& story)
{
    CTextPos& caret = story.m_caret;
    CParagraph& par = *story.m_paragraphs[caret.m_paragraph];
    const CCharAttr attr = par.GetAttrAt(caret.m_offset);
    const CTextPos from = LineStartBefore(caret);
    story.m_frames[caret.m_frame]->BreakLine(caret, attr);
    auto* next = new CParagraph(par.m_parAttr, attr);
    next->m_length = par.m_length - caret.m_offset;
    par.m_length = caret.m_offset + 1;
    while (par.m_runCount > 1 && par.m_runStarts[par.m_runCount - 1] >= par.m_length)
        --par.m_runCount;
    if (story.m_paragraphs.GetSize() <= story.m_paragraphCount)
        story.m_paragraphs.SetSize(story.m_paragraphCount * 3 / 2 + 1);
    for (unsigned p = story.m_paragraphCount; p > caret.m_paragraph + 1; --p)
        story.m_paragraphs[p] = story.m_paragraphs[p - 1];
    story.m_paragraphs[caret.m_paragraph + 1] = next;
    ++story.m_paragraphCount;
    const unsigned paragraph = caret.m_paragraph + 1;
    caret.Set(&story, 0, 0, 0, paragraph, 0);
    caret.SyncLayout();
    story.Reflow(from);
}

// A copy of the story whose frames the given text frames show.
inline std::unique_ptr<CNewBlock> CopyStory(const CNewBlock& story, FrameSet& owners)
{
    auto copy = std::make_unique<CNewBlock>();
    copy->m_paragraphs.SetSize(std::max(story.m_paragraphCount, 1u));
    for (unsigned p = 0; p < story.m_paragraphCount; ++p)
        copy->m_paragraphs[p] = story.m_paragraphs[p]->Clone();
    copy->m_paragraphCount = story.m_paragraphCount;
    copy->m_frames.SetSize(std::max(story.m_frameCount, 1u));
    for (unsigned f = 0; f < story.m_frameCount; ++f) {
        CBlock* frame = story.m_frames[f]->Clone(TRUE);
        frame->m_story = copy.get();
        frame->m_owner = owners.frames[f].get();
        copy->m_frames[f] = frame;
    }
    copy->m_frameCount = story.m_frameCount;
    copy->m_caret = story.m_caret;
    copy->m_caret.m_block = copy.get();
    return copy;
}

// The lines of a story, one a row: frame, line, paragraph, bottom, height
// and the characters with their x.
inline std::string DumpLayout(const CNewBlock& story)
{
    std::string out;
    for (unsigned f = 0; f < story.m_frameCount; ++f) {
        const CBlock& frame = *story.m_frames[f];
        for (unsigned l = 0; l < frame.m_lineCount; ++l) {
            const CTextLine& line = *frame.m_lines[l];
            out += std::to_string(f) + "/" + std::to_string(l) + " p" + std::to_string(line.m_paragraph) + " b" +
                   std::to_string(line.m_bottom) + " h" + std::to_string(line.m_height) + ":";
            for (unsigned c = 0; c < line.m_cellCount; ++c) {
                const BYTE ch = line.m_cells[c].m_ch;
                out += " ";
                out += ch >= 32 && ch < 127 ? std::string(1, char(ch)) : "#" + std::to_string(ch);
                out += "@" + std::to_string(line.m_cells[c].m_x);
            }
            out += "\n";
        }
    }
    return out;
}

// The first difference of two layouts, or "".
inline std::string LayoutDifference(const CNewBlock& a, const CNewBlock& b)
{
    if (a.m_frameCount != b.m_frameCount)
        return "frame count";
    for (unsigned f = 0; f < a.m_frameCount; ++f) {
        const CBlock& fa = *a.m_frames[f];
        const CBlock& fb = *b.m_frames[f];
        const std::string at = "frame " + std::to_string(f);
        if (fa.m_lineCount != fb.m_lineCount)
            return at + ": line count " + std::to_string(fa.m_lineCount) + " against " +
                   std::to_string(fb.m_lineCount);
        for (unsigned l = 0; l < fa.m_lineCount; ++l) {
            const CTextLine& la = *fa.m_lines[l];
            const CTextLine& lb = *fb.m_lines[l];
            const std::string line = at + " line " + std::to_string(l);
            if (la.m_paragraph != lb.m_paragraph || la.m_bottom != lb.m_bottom || la.m_height != lb.m_height ||
                la.m_descent != lb.m_descent || la.m_cellCount != lb.m_cellCount)
                return line + ": paragraph, bottom, height, descent or cell count";
            for (unsigned c = 0; c < la.m_cellCount; ++c)
                if (!(la.m_cells[c] == lb.m_cells[c]))
                    return line + " cell " + std::to_string(c);
        }
    }
    return "";
}

} // namespace text_test
