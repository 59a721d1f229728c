// Lines laid out around the spans a test parent answers for their bands.
#include "drawing/CComplexDraw.h"
#include "tests/text/StoryEdits.h"

#include <gtest/gtest.h>

#include <functional>

using namespace text_test;

namespace {

using SpanArray = CArray<CRect, CRect&>;
using Answer = std::function<int(const CRect& band, SpanArray& spans)>;

constexpr int kFar = 1000000000;

// A parent whose objects answer every band with the test's spans; its
// frame sits at its origin.
class SpanParent : public CComplexDraw {
public:
    explicit SpanParent(Answer answer) : m_answer(std::move(answer)) {}
    int GetWrapSpan(RECT band, SpanArray* pSpans) override
    {
        ++m_queries;
        return m_answer(CRect(band), *pSpans);
    }
    void GetDirectChildOffset(POINT* pPoint, const CDraw*) override { *pPoint = POINT{0, 0}; }
    int m_queries = 0;

private:
    Answer m_answer;
};

// Kind k with fixed spans: cut to the band where they meet it, as objects
// answer; the parts inside a shape (kind 6) whole, whatever the band.
Answer Spans(int kind, std::vector<CRect> spans)
{
    return [kind, spans](const CRect& band, SpanArray& out) {
        for (CRect r : spans) {
            if (kind != 6) {
                if (r.bottom <= band.top || r.top >= band.bottom)
                    continue;
                r.top = band.top;
                r.bottom = band.bottom;
            }
            out.Add(r);
        }
        return kind;
    };
}

struct WrappedLine {
    std::string chars;
    int firstX, bottom;
    bool operator==(const WrappedLine&) const = default;
};

std::ostream& operator<<(std::ostream& os, const WrappedLine& l)
{
    return os << "{\"" << l.chars << "\", " << l.firstX << ", " << l.bottom << "}";
}

std::vector<WrappedLine> WrappedLines(const CNewBlock& story)
{
    std::vector<WrappedLine> lines;
    const CBlock& frame = *story.m_frames[0];
    for (unsigned l = 0; l < frame.m_lineCount; ++l) {
        const CTextLine& line = *frame.m_lines[l];
        WrappedLine w{"", line.m_cellCount ? line.m_cells[0].m_x : 0, line.m_bottom};
        for (unsigned c = 0; c < line.m_cellCount; ++c)
            w.chars += line.m_cells[c].m_ch == '\r' ? '|' : char(line.m_cells[c].m_ch);
        lines.push_back(w);
    }
    return lines;
}

std::vector<int> SegmentXs(const CNewBlock& story, unsigned line)
{
    std::vector<int> xs;
    const CTextLine& l = *story.m_frames[0]->m_lines[line];
    for (unsigned c = 0; c < l.m_cellCount; ++c)
        xs.push_back(l.m_cells[c].m_x);
    return xs;
}

// The text in a frame 1000 wide (cells 100 x 1000), on a parent answering
// `answer`; laid out.
struct Wrapped {
    FrameSet owners;
    SpanParent parent;
    std::unique_ptr<CNewBlock> story;
    Wrapped(const std::string& text, Answer answer, int alignment = CParAttr::kLeft,
            const std::function<void(CNewBlock&)>& setUp = nullptr, int width = 1000)
        : owners(MakeFrames({CRect(0, 0, width, 20000)})), parent(std::move(answer))
    {
        story = MakeFramedStory(text, owners);
        story->m_paragraphs[0]->m_parAttr.m_alignment = alignment;
        if (setUp)
            setUp(*story);
        owners[0].SetParent(&parent);
        story->ReflowAll();
    }
    ~Wrapped() { owners[0].SetParent(nullptr); }
};

} // namespace

TEST(WrapLayout, LinesGoAroundTheSpans)
{
    // Lines' bands: top + 200 to top + 800.
    struct Case {
        const char* name;
        Answer answer;
        std::vector<WrappedLine> lines;
    } cases[] = {
        {"no span", Spans(3, {}), {{"aaaa bbbb ", 0, 1000}, {"cc|", 0, 2000}}},
        {"wrapped on the left: shorter on the left", Spans(3, {{-kFar, 0, 300, 1000}}),
         {{"aaaa ", 300, 1000}, {"bbbb cc|", 0, 2000}}},
        {"wrapped on the right: shorter on the right", Spans(3, {{600, 0, kFar, 1000}}),
         {{"aaaa ", 0, 1000}, {"bbbb cc|", 0, 2000}}},
        // Band by band (tops 200, 1000, 1800, 2600) until one is clear.
        {"full width: pushed below", Spans(3, {{-kFar, 0, kFar, 2500}}),
         {{"aaaa bbbb ", 0, 3400}, {"cc|", 0, 4400}}},
        {"largest side: the wider right", Spans(4, {{200, 0, 500, 1000}}),
         {{"aaaa ", 500, 1000}, {"bbbb cc|", 0, 2000}}},
        {"largest side: the wider left", Spans(4, {{500, 0, 800, 1000}}),
         {{"aaaa ", 0, 1000}, {"bbbb cc|", 0, 2000}}},
        {"largest side: equal rooms go right", Spans(4, {{400, 0, 600, 1000}}),
         {{"aaa", 600, 1000}, {"a bbbb cc|", 0, 2000}}},
        {"an obstacle inside: the word jumps behind it", Spans(3, {{200, 0, 300, 1000}}),
         {{"aaaa ", 300, 1000}, {"bbbb cc|", 0, 2000}}},
    };
    for (const Case& c : cases) {
        Wrapped w("aaaa bbbb cc\r", c.answer);
        EXPECT_EQ(WrappedLines(*w.story), c.lines) << c.name;
    }
}

TEST(WrapLayout, ObstaclesSplitALineIntoSegments)
{
    // A word reaching the obstacle at 500 jumps behind it.
    Wrapped jump("aa bbb\r", Spans(3, {{500, 0, 600, 1000}}));
    EXPECT_EQ(SegmentXs(*jump.story, 0), (std::vector<int>{0, 100, 200, 600, 700, 800, 900}));
    // A centred line is aligned segment by segment: "ab " in 0-400, "cd|" in
    // 600-1000.
    Wrapped centred("ab cd\r", Spans(3, {{400, 0, 600, 1000}}), CParAttr::kCentred);
    ASSERT_EQ(WrappedLines(*centred.story).size(), 1u);
    EXPECT_EQ(SegmentXs(*centred.story, 0), (std::vector<int>{100, 200, 300, 700, 800, 900}));
}

TEST(WrapLayout, AWordReachingAnObstacleIsHyphenatedBeforeIt)
{
    // French, cells wider than a hyphen; the obstacle begins after ten.
    const int w = 2 * CCharAttr().GetCharWidth('-') + 100;
    const auto french = [w](CNewBlock& story) {
        CTextLine& line = *story.m_frames[0]->m_lines[0];
        for (unsigned c = 0; c < line.m_cellCount; ++c)
            line.m_cells[c].m_width = w;
        story.m_paragraphs[0]->m_runs[0].m_flag2 = 1;
        story.m_paragraphs[0]->m_runs[0].m_language = 3;
    };
    Wrapped w1("anticonstitutionnellement\r", Spans(3, {{10 * w, 0, 11 * w, 1000}}), CParAttr::kLeft, french, 30 * w);
    const CTextLine& line = *w1.story->m_frames[0]->m_lines[0];
    // "anticons-" before the obstacle, the rest behind it.
    ASSERT_GE(line.m_cellCount, 9u);
    EXPECT_EQ(line.m_cells[7].m_ch, 's');
    EXPECT_EQ(line.m_cells[8].m_ch, 't');
    EXPECT_EQ(line.m_cells[8].m_x, 11 * w);
    EXPECT_EQ(w1.story->m_paragraphs[0]->GetAttrAt(7).m_flag2, 3);
}

TEST(WrapLayout, InsideAShapeTheLineMovesDownThenFillsTheSpans)
{
    // The shape's inside: 500 to 6000 high, in two spans side by side.
    Wrapped inside("aa bb cc dd\r", Spans(6, {{100, 500, 500, 6000}, {600, 500, 1000, 6000}}));
    EXPECT_EQ(WrappedLines(*inside.story),
              (std::vector<WrappedLine>{{"aa bb ", 100, 1500}, {"cc dd|", 100, 2500}}));
    EXPECT_EQ(SegmentXs(*inside.story, 0), (std::vector<int>{100, 200, 300, 600, 700, 800}));

    // An answer that cannot move the line down leaves it unwrapped.
    Wrapped stuck("aa\r", Spans(6, {{200, -500, 800, 0}}));
    EXPECT_EQ(WrappedLines(*stuck.story), (std::vector<WrappedLine>{{"aa|", 0, 1000}}));
    EXPECT_LT(stuck.parent.m_queries, 5);
}
