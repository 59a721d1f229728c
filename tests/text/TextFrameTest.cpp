/*
 * Tests a text frame's dealings with its story, its border and its neighbours in a chain. Key
 * handling is observed through a story that logs requests instead of editing, while geometry,
 * border and format tests use real stories and examine the resulting rectangles, child surfaces
 * and attributes. The copy tests follow chains of frames sharing one story through cloning,
 * removal and restoring. Chains come as raw pointers, so a test either deletes the frames at its
 * end or puts them in a group.
 */
#include "drawing/CSurface.h"
#include "tests/drawing/CompositeChildren.h"
#include "tests/drawing/DrawFixtures.h"
#include "tests/text/FrameChain.h"
#include "text/CTextRect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace text_test;
using namespace drawing_test;

namespace {

const CRect kLinkedFrame(0, 0, 1000, 2500); // two lines of test cells
const char* const kSixLinkedLines = "aaaa\vbbbb\vcccc\vdddd\veeee\vffff\r";

// A story that records what the frame asks of it.
class RecordingStory : public CNewBlock {
public:
    using CNewBlock::CNewBlock;
    // None of the overrides calls the base class, so text and caret stay as they are and only the
    // requests and their order are seen.
    void DeleteKey(int flags) override { calls.push_back("delete " + std::to_string(flags)); }
    void InsertChar(BYTE ch, int, int, int, int, int, double, int) override
    {
        calls.push_back(std::string("insert ") + char(ch));
    }
    void InsertControlChar(BYTE ch) override { calls.push_back("control " + std::to_string(ch)); }
    void MoveCaret(int move, UINT, BOOL bExtend) override
    {
        calls.push_back((bExtend ? "extend " : "move ") + std::to_string(move));
    }
    std::vector<std::string> calls;
};

// Installs a RecordingStory in its constructor, which is what makes the static_cast in Story()
// valid. Showing another story in this frame would break it.
class RecordingFrame : public CTextRect {
public:
    RecordingFrame()
    {
        m_rect = kLinkedFrame;
        ShowStory(std::make_shared<RecordingStory>(this), 0);
        GetBlock()->InitEmptyText();
    }
    RecordingStory& Story() { return *static_cast<RecordingStory*>(GetBlock()); }
    // Sets only the flag, without a selected range. That is enough here because the recording
    // story never deletes anything.
    void Select(BOOL bActive) { GetBlock()->m_bSelectionActive = bActive; }
};

// Answers as a cell, so that ApplyBorder can be tested on its cell branch without building a
// table.
class CellFrame : public CTextRect {
public:
    explicit CellFrame(CRect rc) { m_rect = rc; }
    BOOL IsCell() override { return TRUE; }
};

// A child that is not a CSurface gives a null entry, and the callers use the entries unchecked.
std::vector<CSurface*> Surfaces(CTextRect& frame)
{
    std::vector<CSurface*> out;
    for (CDraw* p : Children(frame))
        out.push_back(dynamic_cast<CSurface*>(p));
    return out;
}

// Needs at least one point, since the first one seeds the rectangle.
CRect Bounds(const CSurface& s)
{
    CRect rc(s.GivenPoints().front(), s.GivenPoints().front());
    for (const CPoint& pt : s.GivenPoints()) {
        rc.left = std::min(rc.left, pt.x);
        rc.top = std::min(rc.top, pt.y);
        rc.right = std::max(rc.right, pt.x);
        rc.bottom = std::max(rc.bottom, pt.y);
    }
    return rc;
}

// Asks about the union of the surfaces, so a test does not depend on which band or corner piece
// covers a point.
bool Covered(std::vector<CSurface*> surfaces, int x, int y)
{
    for (CSurface* s : surfaces)
        if (s->ContainsPoint(x, y))
            return true;
    return false;
}

CSettings FillOf(CDraw& object)
{
    CSettings s;
    object.GetSettings(&s);
    return s;
}

// The record as ApplyBorder takes it.
const CSettings* Style(const CSettings& s) { return &s; }

// In the dash value, the tests use 0x10 to hide the top side and 2 in the low bits for relief; 0
// is a plain closed border.
CSettings Border(int points, int dash, COLORREF color = RGB(100, 50, 200))
{
    CSettings s;
    s.m_lineWidth = points;
    s.m_dashStyle = dash;
    s.m_lineColor = color;
    return s;
}

} // namespace

TEST(TextFrameContract, EditStateAndModifiers)
{
    RecordingFrame frame;
    frame.SetShiftDown(TRUE);
    frame.SetCtrlDown(TRUE);
    // Setting the state the frame already has must change nothing, so the modifiers survive. The
    // last call of this test repeats the check for state 1.
    frame.SetEditState(0); // the current state
    EXPECT_TRUE(frame.IsShiftDown());
    EXPECT_TRUE(frame.IsCtrlDown());
    frame.SetEditState(1);
    EXPECT_FALSE(frame.IsShiftDown()) << "entering editing drops the modifiers";
    EXPECT_FALSE(frame.IsCtrlDown());
    EXPECT_EQ(frame.GetBlock()->GetEditState(), 1) << "the story follows the frame";
    frame.SetShiftDown(TRUE);
    frame.SetEditState(1);
    EXPECT_TRUE(frame.IsShiftDown());
}

TEST(TextFrameContract, ShiftMovesExtendAndPlainMovesClear)
{
    RecordingFrame frame;
    // The flag stays set through three Shift moves, each passed on as "extend" with its own move
    // code. The plain move then has to clear it in the frame, as the recording story does nothing
    // of the kind.
    frame.Select(TRUE);
    frame.SetShiftDown(TRUE);
    frame.CaretRight(1, 0);
    frame.CaretWordLeft(1, 0);
    frame.CaretFrameEnd(1);
    EXPECT_TRUE(frame.HasSelection()) << "a Shift move never clears the selection";
    EXPECT_EQ(frame.Story().calls,
              (std::vector<std::string>{"extend 4", "extend 7", "extend 2"}));
    frame.Story().calls.clear();
    frame.SetShiftDown(FALSE);
    frame.CaretPageDown(1, 0);
    EXPECT_FALSE(frame.HasSelection()) << "a plain move clears it, even one that cannot move";
    EXPECT_EQ(frame.Story().calls, (std::vector<std::string>{"move 13"}));
}

TEST(TextFrameContract, TypingReplacesTheSelection)
{
    RecordingFrame frame;
    // Typed without a selection, so no delete comes first. The two later keys each follow a
    // Select(TRUE) and must ask for the deletion before the insertion, or the new character would
    // be lost with the old text.
    frame.TypeChar('a', 0, 0, 0, 0, 0, 0.0, 0, 0);
    frame.Select(TRUE);
    frame.TypeChar('b', 0, 0, 0, 0, 0, 0.0, 0, 0);
    frame.Select(TRUE);
    frame.TypeControlChar(13, 0, 0);
    EXPECT_EQ(frame.Story().calls,
              (std::vector<std::string>{"insert a", "delete 0", "insert b", "delete 0", "control 13"}));
}

TEST(TextFrameContract, EmptinessCountsTheFrames)
{
    CTextRect alone;
    // The two queries differ even on a new frame: it is empty, yet not without characters.
    EXPECT_TRUE(alone.IsEmpty());
    EXPECT_FALSE(alone.HasNoCharacters());
    // The single letter fits in the first frame, which leaves the second one without text. IsEmpty
    // still says no, because the number of frames counts as well.
    std::vector<CTextRect*> chain = MakeChain("a\r", 2, kLinkedFrame);
    EXPECT_TRUE(chain[0]->GetBlock()->IsFrameEmpty(1));
    EXPECT_FALSE(chain[0]->IsEmpty()) << "a story of two frames is not empty";
    for (CTextRect* f : chain)
        delete f;
}

TEST(TextFrameGeometry, EditModeAndGrownRectangle)
{
    CTextRect drawn(0, 0, 1000.0, 0, 0);
    drawn.Create(nullptr, 1000, 2000, 5000, 4000, 0, 0x02FFFFFF, LOGFONT{}, 1, nullptr, 0, 0);
    EXPECT_EQ(drawn.GetEditMode(), 1) << "a frame drawn by the user is edited at once";
    EXPECT_EQ(drawn.GetEditState(), 1);
    CRect rc;
    drawn.GetRect(&rc);
    // In edit mode GetRect adds 29 on the left and right and 19 above and below, while
    // GetFrameRect keeps to the bare frame.
    EXPECT_EQ(rc, CRect(1000 - 29, 2000 - 19, 5000 + 29, 4000 + 19)) << "zoom 1000 without a view";
    CRect frame;
    drawn.GetFrameRect(frame);
    EXPECT_EQ(frame, CRect(1000, 2000, 5000, 4000));

    std::unique_ptr<CDraw> clone(drawn.Clone());
    EXPECT_EQ(static_cast<CTextRect*>(clone.get())->GetEditMode(), 0) << "a copy is not edited";
    CTextRect read;
    EXPECT_EQ(read.GetEditMode(), 0);

    RECT changed;
    EXPECT_TRUE(drawn.SetEditMode(&changed, 0));
    // The rectangle reported for repainting is the larger one from before the change; the bare
    // frame would leave the edit margin on screen. GetRect returns the bare frame from then on.
    EXPECT_EQ(CRect(changed), rc) << "leaving repaints the edited form";
    drawn.GetRect(&rc);
    EXPECT_EQ(rc, frame);
}

TEST(TextFrameGeometry, LinkButtons)
{
    std::vector<CTextRect*> chain = MakeChain(kSixLinkedLines, 3, CRect(0, 0, 10000, 2500));
    // At zoom 1000 and no scroll a document unit is a pixel: x0 = 7000,
    // y0 = 2503 below; the previous button's box starts at (2974, -17).
    struct Case {
        int frame;
        CPoint pt;
        int button;
    };
    // Expected codes: 1 below a frame that has a successor, 2 above a frame that has a
    // predecessor, 3 just left of x0, and 0 where there is no button. So the last frame answers 0
    // at the place of code 1, and the first answers 0 at the place of code 2.
    const Case cases[] = {
        {0, {6980, 2505}, 3}, {0, {7010, 2505}, 1}, {0, {2980, -10}, 0},   {1, {7010, 2505}, 1},
        {1, {2980, -10}, 2},  {2, {2980, -10}, 2},  {2, {7010, 2505}, 0},  {2, {6980, 2505}, 3},
        {1, {5000, 1000}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chain[size_t(c.frame)]->HitTestLinkButtons(c.pt.x, c.pt.y, 1000.0, 0, 0, 0, 0), c.button)
            << c.frame << " at " << c.pt.x << "," << c.pt.y;
    for (CTextRect* f : chain)
        delete f;
}

TEST(TextFrameBorder, SurfacesFromTheStyle)
{
    const CRect rc(0, 0, 10000000, 5000000); // 10 x 5 cm
    {
        CTextRect frame;
        frame.SetRect(rc);
        // No style at all and a style of width 0 must both leave the frame without children.
        frame.ApplyBorder(nullptr);
        frame.ApplyBorder(Style(Border(0, 0)));
        EXPECT_EQ(frame.GetChildCount(), 0) << "width 0 gives no child";
    }
    {
        CTextRect frame;
        frame.SetRect(rc);
        frame.ApplyBorder(Style(Border(2, 0)));
        const std::vector<CSurface*> s = Surfaces(frame);
        ASSERT_EQ(s.size(), 1u);
        ASSERT_EQ(s[0]->GetPolygonCount(), 1);
        // One point of width is 35710 units here, so 2 points give 71420, all of it outside the
        // frame. The ring therefore spans from -71420 to the frame's size plus 71420.
        EXPECT_EQ(Bounds(*s[0]), CRect(-71420, -71420, 10000000 + 71420, 5000000 + 71420));
        EXPECT_TRUE(s[0]->ContainsPoint(-100, 2500000));
        EXPECT_FALSE(s[0]->ContainsPoint(100, 2500000)) << "the frame itself is the ring's hole";
        EXPECT_EQ(FillOf(*s[0]).m_fillColor, RGB(100, 50, 200));
    }
    {
        // Top hidden: bands left, right, bottom; the bottom corners full,
        // the top ones half covered.
        CTextRect frame;
        frame.SetRect(rc);
        frame.ApplyBorder(Style(Border(2, 0x10)));
        const std::vector<CSurface*> s = Surfaces(frame);
        EXPECT_EQ(s.size(), 5u);
        const int t = 71420, w = rc.Width(), h = rc.Height();
        // Offsets of 17855 and 53565 probe four spots in each bottom corner square, near to and
        // far from the frame. A corner cut along its diagonal would fail at least one of them.
        for (int dx : {t / 4, 3 * t / 4})
            for (int dy : {t / 4, 3 * t / 4}) {
                EXPECT_TRUE(Covered(s, w + dx, h + dy)) << "bottom-right " << dx << "," << dy;
                EXPECT_TRUE(Covered(s, -dx, h + dy)) << "bottom-left " << dx << "," << dy;
            }
        // At half the border's thickness sideways, the top right corner is covered close to the
        // frame's edge but no longer at three quarters of the thickness above it.
        EXPECT_TRUE(Covered(s, w + t / 2, -t / 4));
        EXPECT_FALSE(Covered(s, w + t / 2, -3 * t / 4));
        EXPECT_FALSE(Covered(s, w / 2, -t / 2)) << "no top band";
    }
    {
        // Relief on all four sides, whatever is hidden.
        CTextRect frame;
        frame.SetRect(rc);
        frame.ApplyBorder(Style(Border(2, 0x12)));
        const std::vector<CSurface*> s = Surfaces(frame);
        ASSERT_EQ(s.size(), 9u);
        // The relief pieces are recognised by their seven points, and their colours are collected
        // in child order, so the comparison below also fixes the order of the pieces.
        std::vector<COLORREF> reliefs;
        for (CSurface* p : s)
            if (p->GetTotalPoints() == 7)
                reliefs.push_back(FillOf(*p).m_fillColor);
        // Light goes half way from each channel to 255, with integer division: 100 + 77 = 177, 50
        // + 102 = 152, 200 + 27 = 227. Dark keeps three quarters of each channel, 50 becoming 37.
        const COLORREF light = RGB(100 + 155 / 2, 50 + 205 / 2, 200 + 55 / 2);
        const COLORREF dark = RGB(75, 37, 150);
        EXPECT_EQ(reliefs, (std::vector<COLORREF>{dark, dark, light, light}));
    }
    {
        CellFrame cell(rc);
        cell.ApplyBorder(Style(Border(2, 0)));
        const std::vector<CSurface*> s = Surfaces(cell);
        ASSERT_EQ(s.size(), 1u);
        // The cell's border reaches 35710 outwards, half of the 71420 of an ordinary frame, and
        // also covers a strip inside the edge, where an ordinary frame has its hole.
        EXPECT_EQ(Bounds(*s[0]), CRect(-35710, -35710, 10000000 + 35710, 5000000 + 35710))
            << "a cell's border is halved and centred";
        EXPECT_TRUE(s[0]->ContainsPoint(100, 2500000));
    }
}

TEST(TextFrameBorder, StyleGroups)
{
    CTextRect frame;
    frame.SetRect(CRect(0, 0, 10000, 5000));
    CSettings fill;
    fill.m_fillKind = kFillSolid;
    fill.m_fillColor = RGB(1, 2, 3);
    // Outside editing, group 14 sets the background fill and group 7 the border.
    frame.ApplySettings(fill, 14, 0);
    ASSERT_NE(frame.GetBackground(), nullptr);
    EXPECT_EQ(FillOf(*frame.GetBackground()).m_fillColor, RGB(1, 2, 3));

    CSettings border = Border(3, 0);
    frame.ApplySettings(border, 7, 0);
    // The background is not counted among the children, so the single child is the border.
    EXPECT_EQ(frame.GetChildCount(), 1);

    // From here on the frame is being edited, and settings go to the text: the fill colour of
    // group 11 becomes the typing colour, and a border of width 0 no longer removes the existing
    // one.
    frame.SetEditState(1);
    CSettings red = fill;
    red.m_fillColor = RGB(255, 0, 0);
    frame.ApplySettings(red, 11, 0);
    // The returned attributes belong to the caller, hence the unique_ptr.
    const std::unique_ptr<CCharAttr> pending(frame.GetBlock()->GetPendingCharAttr());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->m_color, RGB(255, 0, 0)) << "the typing colour";
    EXPECT_EQ(FillOf(*frame.GetBackground()).m_fillColor, RGB(1, 2, 3)) << "not the fill";
    frame.ApplySettings(Border(0, 0), 7, 0);
    EXPECT_EQ(frame.GetChildCount(), 1) << "nor the border";
}

TEST(TextFrameBorder, FormatFromAnotherText)
{
    CTextRect source;
    source.SetRect(CRect(0, 0, 10000, 5000));
    // The source has no text of its own, so its look comes from the typing attributes of character
    // and paragraph.
    CCharAttr& look = source.GetBlock()->m_typingCharAttr;
    std::strcpy(look.m_logFont.lfFaceName, "DejaVu Sans");
    look.m_logFont.lfHeight = 20;
    look.m_logFont.lfWeight = 700;
    look.m_color = RGB(200, 0, 0);
    source.GetBlock()->m_typingParAttr.m_alignment = CParAttr::kCentred;
    const CSettings border = Border(2, 0);
    source.ApplyBorder(&border);

    CTextRect target;
    target.SetRect(CRect(0, 0, 10000, 5000));
    // Two paragraphs, so that a format applied only to the first one would be noticed. The story
    // adds the closing \r itself, as the text check below shows.
    target.SetText("ab\rcd");
    target.ApplyFormatFrom(&source);
    CNewBlock& story = *target.GetBlock();
    EXPECT_EQ(story.GetText(), CString("ab\rcd\r"));
    ASSERT_EQ(story.m_paragraphCount, 2u);
    for (unsigned p = 0; p < 2; ++p) {
        const CParagraph& par = *story.m_paragraphs[p];
        EXPECT_EQ(par.m_parAttr.m_alignment, CParAttr::kCentred) << p;
        for (unsigned k = 0; k < par.m_runCount; ++k) {
            EXPECT_EQ(par.m_runs[k].m_color, RGB(200, 0, 0)) << p;
            EXPECT_STREQ(par.m_runs[k].m_logFont.lfFaceName, "DejaVu Sans");
            EXPECT_EQ(par.m_runs[k].m_logFont.lfWeight, 700);
        }
    }
    // The format reaches the whole text, but no selection may stay behind.
    EXPECT_FALSE(story.m_bSelectionActive);
    EXPECT_EQ(target.GetChildCount(), 1) << "the source's border";
}

TEST(TextFrameCopy, AWholeChainGetsOneNewStory)
{
    std::vector<CTextRect*> chain = MakeChain(kSixLinkedLines, 3, kLinkedFrame);
    Group group;
    // The group takes the frames over, so this test has no loop deleting them at its end.
    for (CTextRect* f : chain)
        AddTail(&group, f);
    std::unique_ptr<CDraw> copy(group.Clone());
    const std::vector<CDraw*> kids = Children(*CComplexDraw::AsComplex(copy.get()));
    ASSERT_EQ(kids.size(), 3u);
    auto* first = AsTextFrame(kids[0]);
    ASSERT_NE(first, nullptr);
    // The copies must leave the original story alone and share a new one, in the same order. The
    // story's owner entries must point to the copies as well, or the new story would work on the
    // original frames.
    EXPECT_FALSE(first->SharesStoryWith(*chain[0]));
    EXPECT_EQ(first->GetChainFrameCount(), 3);
    for (int i = 0; i < 3; ++i) {
        CTextRect* f = AsTextFrame(kids[size_t(i)]);
        EXPECT_TRUE(f->SharesStoryWith(*first));
        EXPECT_EQ(f->GetChainNumber(), i);
        EXPECT_EQ(f->GetBlock()->GetFrameOwner(unsigned(i)), f);
        // Cloning may leave no half-finished story on the originals, or a later copy could pick it
        // up.
        EXPECT_FALSE(chain[size_t(i)]->HasPendingStory()) << i;
    }
    EXPECT_EQ(first->GetBlock()->GetText(), chain[0]->GetBlock()->GetText());
}

TEST(TextFrameCopy, CloneRemoveAndRestore)
{
    std::vector<CTextRect*> chain = MakeChain(kSixLinkedLines, 3, kLinkedFrame);
    {
        // Each frame shows two lines, so the second starts at "cccc". A frame copied alone gets a
        // story of its own with everything from there to the end, including the text the third
        // frame shows.
        std::unique_ptr<CDraw> copy(chain[1]->Clone());
        auto* second = AsTextFrame(copy.get());
        EXPECT_EQ(second->GetChainNumber(), 0);
        EXPECT_EQ(second->GetChainFrameCount(), 1);
        EXPECT_EQ(second->GetBlock()->GetText(), CString("cccc\vdddd\veeee\vffff\r"))
            << "the text from the second frame on";
    }
    const CString whole = chain[0]->GetBlock()->GetText();
    // The removed frame loses its story, and the others move up: the second becomes number 0 in a
    // chain of two. Restoring must put the frame back at number 0, not at the end, with the text
    // unchanged.
    chain[0]->OnRemovedFromPage();
    EXPECT_EQ(chain[0]->GetBlock(), nullptr);
    EXPECT_EQ(chain[1]->GetChainNumber(), 0);
    EXPECT_EQ(chain[1]->GetChainFrameCount(), 2);
    chain[0]->OnRestoredToPage();
    ASSERT_NE(chain[0]->GetBlock(), nullptr);
    EXPECT_EQ(chain[0]->GetChainNumber(), 0);
    EXPECT_EQ(chain[2]->GetChainNumber(), 2);
    EXPECT_EQ(chain[0]->GetChainFrameCount(), 3);
    EXPECT_EQ(chain[0]->GetBlock()->GetText(), whole);

    // The only frame of a story keeps it.
    CTextRect alone;
    alone.OnRemovedFromPage();
    EXPECT_NE(alone.GetBlock(), nullptr);
    for (CTextRect* f : chain)
        delete f;
}
