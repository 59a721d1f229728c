// A text frame's story poured into outlines: the selected shapes, or the
// outlines of the paper's dressing file; one undo takes all of it back.
#include "drawing/CLine.h"
#include "platform/afx/CFile.h"
#include "tests/undo/LifecycleFixture.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"
#include "undo/CHabitTasks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <unistd.h>

using namespace lifecycle_test;

namespace {

// Helpers that look at the result from the page's side: the story lists its frames, an object's
// parent tells whether it was grouped, and offsets taken from the page make nested and loose
// objects comparable.
class Pouring : public LifecycleFixture {
public:
    // A 4 x 2 cm frame at (x, y) holding text that needs several outlines.
    CTextRect* Frame(int x, int y)
    {
        auto* frame = new CTextRect;
        LOGFONT lf{};
        lf.lfHeight = 12;
        lf.lfWeight = 400;
        std::strcpy(lf.lfFaceName, "DejaVu Sans");
        // Lengths run at 100000 units to the centimetre, so 400000 by 200000 is the 4 x 2 cm
        // frame.
        frame->Create(nullptr, 0, 0, 400000, 200000, 0, 0xFFFFFF, lf, 1, nullptr, 0, 0);
        RECT rc{};
        frame->SetEditMode(&rc, 0);
        for (const char* p = "Le texte coule d'un contour au suivant."; *p; ++p)
            frame->GetBlock()->InsertChar(BYTE(*p), TRUE);
        return static_cast<CTextRect*>(document_test::Place(*page, frame, x, y));
    }
    // The frames of a story, in chain order.
    static std::vector<CTextRect*> Chain(CTextRect* frame)
    {
        // The list is read from the story, which linked frames share, so any frame of a chain
        // gives the same answer. A frame that is not linked gives a list holding just itself.
        std::vector<CTextRect*> frames;
        const CNewBlock& story = *frame->GetBlock();
        for (unsigned i = 0; i < story.m_frameCount; ++i)
            frames.push_back(story.GetFrameOwner(i));
        return frames;
    }
    // The frame a group holds, besides its outline.
    CTextRect* FrameIn(CDraw* group)
    {
        // The cast is unchecked, so the caller must pass a group. The first text frame found is
        // returned, and null when the group holds none.
        for (CDraw* child : Children(static_cast<CComplexDraw*>(group)))
            if (CTextRect* f = AsTextFrame(child))
                return f;
        return nullptr;
    }
    CRect Bounds(CDraw* object)
    {
        // GetBoundRect answers relative to the object, so the object's offset in the page is
        // added. This also holds for a shape inside a group, whose own coordinates start at the
        // group.
        POINT at{0, 0};
        page->GetChildOffset(&at, object);
        CRect rc;
        object->GetBoundRect(&rc, FALSE);
        rc.OffsetRect(at.x, at.y);
        return rc;
    }
    // The pages, their stories and the selected objects: a composite puts
    // the selection back with its members' offsets taken again from the page.
    static void ExpectSameDocument(const undo_test::Snapshot& a, const undo_test::Snapshot& b)
    {
        EXPECT_EQ(a.pages, b.pages);
        EXPECT_EQ(a.stories, b.stories);
        // Members are compared by path alone, leaving out the offsets that may differ. The order
        // counts: the same members selected in another order are a mismatch.
        std::vector<std::vector<int>> pa, pb;
        for (const auto& m : a.selection)
            pa.push_back(m.path);
        for (const auto& m : b.selection)
            pb.push_back(m.path);
        EXPECT_EQ(pa, pb);
    }
    static int WrapMode(CDraw* object)
    {
        TextWrap wrap;
        object->GetWrap(&wrap);
        return wrap.mode;
    }
    static CComplexDraw* ParentGroup(CDraw* object)
    {
        // A page is a CComplexDraw too, so it has to be ruled out; otherwise a shape lying
        // directly on the page would seem to be grouped.
        CComplexDraw* parent = CComplexDraw::AsComplex(object->GetParent());
        return parent && !parent->IsPage() ? parent : nullptr;
    }
};

TEST_F(Pouring, ThreeShapesTakeTheTextFrontMostFirst)
{
    CTextRect* frame = Frame(0, 0);
    // The three shapes differ in size and place, so a frame fitted to the wrong one fails the
    // position or size check below.
    CRectangle* back = Rect(1000000, 0, 500000, 300000);
    CRectangle* middle = Rect(2000000, 0, 600000, 300000);
    CRectangle* front = Rect(3000000, 500000, 800000, 400000);
    Select({front, middle, back, frame}); // as a rubber band takes them
    const undo_test::Snapshot before = Snap();
    auto* task = new CHabitInterieurTask(&doc);
    // The constructor already builds the sub-tasks, so a count of zero here would mean that a
    // precondition refused the selection. From AddTask on, the stack owns the task.
    ASSERT_GT(task->GetCount(), 0);
    m_stack.AddTask(task);
    EXPECT_STREQ(m_stack.GetUndoName(), "Habillage...");

    // The frame sits on the front-most shape; two new frames follow it.
    const std::vector<CTextRect*> chain = Chain(frame);
    ASSERT_EQ(chain.size(), 3u);
    EXPECT_EQ(chain[0], frame);
    // Front to back, the order in which the chain runs, so that shapes[k] pairs with chain[k].
    const CRectangle* shapes[] = {front, middle, back};
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        CComplexDraw* group = ParentGroup(const_cast<CRectangle*>(shapes[k]));
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetComplexType(), kComplexTextInFigure);
        EXPECT_EQ(FrameIn(group), chain[k]);
        EXPECT_EQ(WrapMode(const_cast<CRectangle*>(shapes[k])), 6);
        const CRect shape = Bounds(const_cast<CRectangle*>(shapes[k]));
        POINT at{0, 0};
        page->GetChildOffset(&at, chain[k]);
        EXPECT_EQ(CPoint(at), shape.TopLeft());
    }
    // The second frame is one the task made. It takes the width and height of the middle shape,
    // 600000 by 300000, not the size of the first frame.
    CRect second;
    chain[1]->GetFrameRect(second);
    EXPECT_EQ(second.Size(), CSize(600000, 300000));

    // One undo: no new frame, link or group is left.
    const undo_test::Snapshot after = Snap();
    // The second undo, after the redo, shows that a redone task can still take back the frames,
    // links and groups.
    m_stack.Undo();
    ExpectSameDocument(Snap(), before);
    EXPECT_EQ(Chain(frame).size(), 1u);
    m_stack.Redo();
    ExpectSameDocument(Snap(), after);
    m_stack.Undo();
    ExpectSameDocument(Snap(), before);
}

TEST_F(Pouring, AShapeInAGroupIsWrappedButNotGrouped)
{
    CTextRect* frame = Frame(0, 0);
    CRectangle* loose = Rect(1000000, 0, 500000, 300000);
    CRectangle* inner = Rect(0, 0, 500000, 300000);
    CRectangle* other = Rect(600000, 0, 200000, 200000);
    CComplexDraw* group = Group(2000000, 1000000, {inner, other});
    Select({loose, frame});
    // The inner shape joins the selection beside the loose shape and the frame, while its group
    // stays unselected. Two outlines are then available, hence the chain of two frames below.
    page->SelectObject(inner, TRUE);
    const undo_test::Snapshot before = Snap();
    m_stack.AddTask(new CHabitInterieurTask(&doc));
    EXPECT_EQ(WrapMode(inner), 6);
    EXPECT_EQ(ParentGroup(inner), group) << "left in its own group";
    EXPECT_EQ(Chain(frame).size(), 2u);
    m_stack.Undo();
    ExpectSameDocument(Snap(), before);
}

TEST_F(Pouring, PreconditionsBuildNothing)
{
    CTextRect* frame = Frame(0, 0);
    CTextRect* second = Frame(0, 500000);
    CRectangle* shape = Rect(1000000, 0);
    // A frame without a shape, a shape without a frame, and two frames with a shape: each
    // selection must leave the composite empty.
    for (auto selection : {std::vector<CDraw*>{frame}, std::vector<CDraw*>{shape},
                           std::vector<CDraw*>{frame, second, shape}}) {
        DeselectAllOnCurrentPage(&doc);
        for (CDraw* o : selection)
            page->SelectObject(o, TRUE);
        // The task is local and is not given to the stack; the constructor alone settles the
        // count, and the task dies merely built.
        CHabitInterieurTask task(&doc);
        EXPECT_EQ(task.GetCount(), 0);
    }
    page->SelectObject(shape, FALSE);
    // The outline is a proper triangle, so the zero count can come only from the selected shape.
    EXPECT_EQ(CHabitFondTask(&doc, {PaperOutline{{{0, 0}, {1000, 0}, {1000, 1000}}, {0, 0}}}).GetCount(), 0)
        << "the first selected object is no text frame";
    page->SelectObject(frame, FALSE);
    EXPECT_EQ(CHabitFondTask(&doc).GetCount(), 0) << "a paper without a dressing file";
    EXPECT_EQ(CHabitFondTask(&doc, {PaperOutline{{{0, 0}, {1000, 0}, {2000, 0}}, {0, 0}}, PaperOutline{}}).GetCount(),
              0)
        << "an outline without height or without points holds no text";
}

// A dressing file written as a paper product's is: little-endian records.
void WriteInts(std::ofstream& out, std::initializer_list<int32_t> values)
{
    // Bytes are written low one first by shifting, so the file does not depend on the host's byte
    // order. For example 500000, which is 0x0007A120, becomes 20 A1 07 00.
    for (int32_t v : values) {
        const uint32_t u = uint32_t(v);
        const char bytes[4] = {char(u & 0xFF), char((u >> 8) & 0xFF), char((u >> 16) & 0xFF), char(u >> 24)};
        out.write(bytes, 4);
    }
}

TEST_F(Pouring, DressingFileWithTwoOutlines)
{
    char path[] = "/tmp/pouring-XXXXXX.rma";
    // mkstemps fills in the six X's in place, which is why the path is a writable array. The 4 is
    // the length of the suffix ".rma", which stays as it is.
    const int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    {
        // The inner block closes the stream, and so flushes it, before the file is read back.
        std::ofstream out(path, std::ios::binary);
        // The first number counts the outlines. Each record then holds its point count, that many
        // x, y pairs, and one last pair that is no point: the square has 1 + 5 x 2 + 2 = 13
        // numbers.
        WriteInts(out, {2});
        // A square closed by its first point again, and a triangle.
        WriteInts(out, {5, 0, 0, 500000, 0, 500000, 400000, 0, 400000, 0, 0, 1000000, 1000000});
        WriteInts(out, {4, 0, 0, 600000, 0, 300000, 500000, 0, 0, 2000000, 1000000});
    }
    const std::vector<PaperOutline> outlines = ReadPaperOutlineFile(path);
    // Removed before the assertions, so that a failing one leaves no file behind.
    unlink(path);
    ASSERT_EQ(outlines.size(), 2u);
    EXPECT_EQ(outlines[0].vertices.size(), 4u) << "the closing point is no vertex";

    CTextRect* frame = Frame(0, 0);
    page->SelectObject(frame, FALSE);
    const undo_test::Snapshot before = Snap();
    // The outlines are handed over directly, so the page's paper needs no dressing file.
    auto* task = new CHabitFondTask(&doc, outlines);
    m_stack.AddTask(task);
    EXPECT_EQ(page->GetComplexType(), kComplexDressedPage);
    const std::vector<CTextRect*> chain = Chain(frame);
    ASSERT_EQ(chain.size(), 2u);
    // No shape was on the page, so the task has to make the outlines itself: each group must hold
    // exactly one line object, locked, undrawn and wrapped, beside its frame.
    for (CTextRect* f : chain) {
        CComplexDraw* group = ParentGroup(f);
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetComplexType(), kComplexDressedPage);
        int outlinesIn = 0;
        for (CDraw* child : Children(group))
            if (auto* line = dynamic_cast<CLine*>(child)) {
                ++outlinesIn;
                EXPECT_EQ(line->GetLockLevel(), kLockLocked);
                CSettings style;
                line->GetSettings(&style);
                EXPECT_EQ(style.m_dashStyle, 5) << "no line drawn";
                EXPECT_EQ(WrapMode(line), 6);
            }
        EXPECT_EQ(outlinesIn, 1);
    }
    const undo_test::Snapshot after = Snap();
    m_stack.Undo();
    ExpectSameDocument(Snap(), before);
    // The page's own type is changed by the task as well, and the undo has to put it back along
    // with the objects.
    EXPECT_NE(page->GetComplexType(), kComplexDressedPage);
    m_stack.Redo();
    ExpectSameDocument(Snap(), after);
}

} // namespace
