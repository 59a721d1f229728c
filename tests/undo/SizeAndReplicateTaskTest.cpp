// Same size and replication as undo steps.
#include "drawing/CClone.h"
#include "graphictext/CTTBlock.h"
#include "tests/undo/LifecycleFixture.h"
#include "text/CTextRect.h"
#include "undo/CAdjustSizeTask.h"
#include "undo/CReplicateTask.h"
#include "graphictext/CTTChar.h"
#include "tests/graphictext/BlockFixture.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace lifecycle_test;

namespace {

} // namespace

// Not in the anonymous namespace: the test classes that derive from it are not.
class SizeAndReplicate : public LifecycleFixture {
public:
    // GetRect gives the rectangle relative to the object's own place, so the offset is added to
    // compare on the page. A shape of 100000 by 50000 put at (1000000, 1000000) yields (1000000,
    // 1000000, 1100000, 1050000).
    CRect PageRect(CDraw* p)
    {
        CRect rc;
        p->GetRect(&rc);
        rc.OffsetRect(Offset(p));
        return rc;
    }
    // The caller takes Children() before the task runs and passes it here. The set serves for the
    // lookup alone; the result keeps the page order, which the series tests index into.
    std::vector<CDraw*> Added(const std::vector<CDraw*>& before)
    {
        const std::set<CDraw*> old(before.begin(), before.end());
        std::vector<CDraw*> out;
        for (CDraw* p : Children())
            if (!old.count(p))
                out.push_back(p);
        return out;
    }
    CTextRect* Frame(int x, int y, const char* text)
    {
        auto* f = new CTextRect;
        f->SetRect(CRect(0, 0, 50000, 20000));
        f->SetText(text);
        return static_cast<CTextRect*>(Put(f, x, y));
    }
    // Whatever is not a text frame is taken for a CTTBlock without a check, so pass no other kind
    // of object here.
    static CString TextOf(CDraw* p)
    {
        CString text;
        if (auto* f = dynamic_cast<CTextRect*>(p)) {
            f->GetText(text, 1);
            return text;
        }
        static_cast<CTTBlock*>(p)->GetText(text, 1);
        return text;
    }
};

TEST_F(SizeAndReplicate, SameWidthScalesAboutTheCentre)
{
    // Sizes expected for an object of 100000 by 50000 beside a reference of 300000 by 80000. With
    // keep, the factor of the asked side goes to the other one too: same width is 3, so the height
    // becomes 150000; same height is 1.6, so the width becomes 160000. Same size gives both sides
    // whatever keep says, and the unknown kind 7 leaves the object alone.
    const struct {
        int kind;
        BOOL keep;
        CSize size;
    } rows[] = {
        {CAdjustSizeTask::kSameWidth, FALSE, {300000, 50000}},
        {CAdjustSizeTask::kSameWidth, TRUE, {300000, 150000}},
        {CAdjustSizeTask::kSameHeight, FALSE, {100000, 80000}},
        {CAdjustSizeTask::kSameHeight, TRUE, {160000, 80000}},
        {CAdjustSizeTask::kSameSize, FALSE, {300000, 80000}},
        {CAdjustSizeTask::kSameSize, TRUE, {300000, 80000}},
        {7, FALSE, {100000, 50000}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::to_string(row.kind) + (row.keep ? " keep" : ""));
        CRectangle* ref = Rect(0, 0, 300000, 80000);
        CRectangle* p = Rect(1000000, 1000000, 100000, 50000);
        const CPoint centre = PageRect(p).CenterPoint();
        // The object named first is the reference. Selected() lists the two in the opposite order,
        // hence {p, ref} in the checks below.
        Select({ref, p});
        DoUndoRedo([&] { return new CAdjustSizeTask(&doc, nullptr, row.kind, row.keep); });
        EXPECT_STREQ("Redimensionnement Objet", m_stack.GetUndoName());
        const CRect rc = PageRect(p);
        // The scaled rectangle may be off by up to 2 units, but the undo further down must bring
        // back the former one exactly.
        EXPECT_NEAR(row.size.cx, rc.Width(), 2);
        EXPECT_NEAR(row.size.cy, rc.Height(), 2);
        EXPECT_NEAR(centre.x, rc.CenterPoint().x, 2);
        EXPECT_NEAR(centre.y, rc.CenterPoint().y, 2);
        EXPECT_EQ(CRect(0, 0, 300000, 80000), PageRect(ref));
        EXPECT_EQ((std::vector<CDraw*>{p, ref}), Selected());
        m_stack.Undo();
        EXPECT_EQ(CRect(1000000, 1000000, 1100000, 1050000), PageRect(p));
        EXPECT_EQ((std::vector<CDraw*>{p, ref}), Selected());
    }
}

TEST_F(SizeAndReplicate, ZeroWidthStaysUnscaled)
{
    // A vertical line with no width at all, which keeps the factors it is
    // given.
    struct Line : CDraw {
        // Records the factors instead of scaling, so the line still measures 0 by 40000 when the
        // second task looks at it. The initial -1 would show that no Transform came.
        void Transform(const COperation& op, BOOL, BOOL, BOOL) override { factors = {op.m_a, op.m_b}; }
        std::pair<double, double> factors{-1, -1};
    };
    CRectangle* ref = Rect(0, 0, 300000, 80000);
    auto* line = new Line;
    line->SetRect(CRect(0, 0, 0, 40000));
    Put(line, 500000, 0);
    Select({ref, line});
    // A width of 0 gives no ratio, so its factor is 1, and keep hands that same 1 to the height.
    m_stack.AddTask(new CAdjustSizeTask(&doc, nullptr, CAdjustSizeTask::kSameWidth, TRUE));
    EXPECT_EQ((std::pair{1.0, 1.0}), line->factors);
    m_stack.AddTask(new CAdjustSizeTask(&doc, nullptr, CAdjustSizeTask::kSameSize, FALSE));
    CRect refBounds;
    ref->GetBoundRect(&refBounds, FALSE);
    // The height does have a ratio under same size, so it scales while the width stays at 1. The
    // reference is measured by its bound rectangle, as the expected factor must match to the last
    // bit.
    EXPECT_EQ((std::pair{1.0, refBounds.Height() / 40000.0}), line->factors);
}

TEST_F(SizeAndReplicate, GridOfCopiesAtTheStepOffsets)
{
    CRectangle* a = Rect(100000, 200000);
    CRectangle* b = Rect(400000, 200000, 50000, 50000);
    Select({a, b});
    const std::vector<CDraw*> before = Children();
    // Three columns by two rows are six cells, one of them held by the originals. The five others
    // take a copy of both objects, which makes ten; the steps are 100 across and 50 down.
    DoUndoRedo([&] { return new CReplicateTask(&doc, CReplicateTask::kCopies, 3, 2, 100, 50); });
    EXPECT_STREQ("R\xE9plication", m_stack.GetUndoName());
    const std::vector<CDraw*> added = Added(before);
    ASSERT_EQ(10u, added.size());
    // A multiset leaves the order of creation out of the comparison, yet still shows two copies
    // landing on the same place.
    std::multiset<std::pair<int, int>> places;
    for (CDraw* p : added)
        places.insert({Offset(p).x, Offset(p).y});
    const std::multiset<std::pair<int, int>> expected = {
        {100100, 200000}, {100200, 200000}, {100000, 200050}, {100100, 200050}, {100200, 200050},
        {400100, 200000}, {400200, 200000}, {400000, 200050}, {400100, 200050}, {400200, 200050}};
    EXPECT_EQ(expected, places);
    EXPECT_EQ(CPoint(100000, 200000), Offset(a));
    EXPECT_EQ((std::vector<CDraw*>{b, a}), Selected());
    m_stack.Undo();
    EXPECT_EQ(before, Children());
    EXPECT_EQ((std::vector<CDraw*>{b, a}), Selected());
}

TEST_F(SizeAndReplicate, EmptyGridsMakeNothing)
{
    CRectangle* a = Rect(0, 0);
    // One cell by one is the source's own, and a grid without columns or rows has no cell. The
    // task still enters the history each time, so the count grows while the page keeps its single
    // object.
    for (const auto& [columns, rows] : {std::pair{1, 1}, {0, 3}, {3, 0}}) {
        Select({a});
        const int tasks = m_stack.GetCount();
        m_stack.AddTask(new CReplicateTask(&doc, 0, columns, rows, 10, 10));
        EXPECT_EQ(tasks + 1, m_stack.GetCount());
        EXPECT_EQ(1u, Children().size());
        EXPECT_EQ(std::vector<CDraw*>{a}, Selected());
    }
}

TEST_F(SizeAndReplicate, NumberAndLetterSeriesInRowOrder)
{
    CTextRect* seven = Frame(0, 0, "7");
    Select({seven});
    std::vector<CDraw*> before = Children();
    // A negative kind asks for numbers, here from 7 on; the source keeps 7 and the three other
    // cells get 8, 9 and 10, the last one gaining a digit.
    DoUndoRedo([&] { return new CReplicateTask(&doc, -7, 2, 2, 100000, 100000); });
    std::vector<CDraw*> added = Added(before);
    ASSERT_EQ(3u, added.size());
    // Each new object goes to the front: the page lists them last first.
    EXPECT_EQ("10", std::string(TextOf(added[0])));
    EXPECT_EQ("9", std::string(TextOf(added[1])));
    EXPECT_EQ("8", std::string(TextOf(added[2])));
    // The series runs along a row before going down: 8 stands to the right of the source and 9
    // begins the second row.
    EXPECT_EQ(CPoint(100000, 0), Offset(added[2]));
    EXPECT_EQ(CPoint(0, 100000), Offset(added[1]));

    CTTBlock* letter = graphictext_test::MakeBlock("A", 1, 24.0).release();
    Put(letter, 0, 900000);
    Select({letter});
    // Listed again after the letter is placed, so that neither the numbers above nor the letter
    // itself count as added.
    before = Children();
    // A letter as kind starts a letter series: the source is A, and the three cells after it get
    // B, C and D. Read from the front of the page they spell DCB.
    m_stack.AddTask(new CReplicateTask(&doc, 'A', 4, 1, 5000, 0));
    added = Added(before);
    ASSERT_EQ(3u, added.size());
    EXPECT_EQ("DCB", std::string(TextOf(added[0])) + TextOf(added[1]).GetString() + TextOf(added[2]).GetString());
    // Characters of the block's typing format.
    auto* copy = static_cast<CTTBlock*>(added[0]);
    ASSERT_EQ(copy->GetChildCount(), 2);
    const char* face = nullptr;
    double size = 0;
    // Face and size are asked for, the other outputs are null. The size must be the 24.0 that
    // MakeBlock was given, since the copy's text is new but its format is not.
    CTTChar::AsTTChar(copy->GetChildAtPos(copy->FirstTextPos()))
        ->GetCharFormat(&face, &size, nullptr, nullptr, nullptr, nullptr);
    EXPECT_STREQ(face, "Liberation Sans");
    EXPECT_EQ(size, 24.0);
}

TEST_F(SizeAndReplicate, LettersOfAFrameKeepItsLook)
{
    CTextRect* a = Frame(0, 0, "A");
    CNewBlock& story = *a->GetBlock();
    story.SelectAll(FALSE);
    // Bold and red go on the selected text itself, so the copies can only show them if the look is
    // carried over when A is replaced by another letter.
    story.ApplyCharFormat(CCharAttr::kBold | CCharAttr::kColor, nullptr, 1, 0, 0, 0, RGB(255, 0, 0), 0, FALSE, 0, 0,
                          0, "");
    story.ClearSelection();
    Select({a});
    const std::vector<CDraw*> before = Children();
    m_stack.AddTask(new CReplicateTask(&doc, 'A', 4, 1, 100000, 0));
    const std::vector<CDraw*> added = Added(before);
    ASSERT_EQ(3u, added.size());
    std::string letters;
    for (CDraw* p : added) {
        letters += TextOf(p).GetString();
        CNewBlock& copy = *static_cast<CTextRect*>(p)->GetBlock();
        const CCharAttr& look = copy.GetCharAttrAt(copy.MakeTextPos(0));
        // 700 is the bold weight of a LOGFONT.
        EXPECT_EQ(look.m_logFont.lfWeight, 700);
        EXPECT_EQ(look.m_color, RGB(255, 0, 0));
    }
    EXPECT_EQ(letters, "DCB");
}

TEST_F(SizeAndReplicate, ClonesFollowTheirSourceAndKeepItsLockLevel)
{
    CRectangle* a = Rect(0, 0);
    // Locked before the task runs: a locked source can still be cloned, and each clone must report
    // the same level.
    a->SetLockLevel(1);
    Select({a});
    const std::vector<CDraw*> before = Children();
    DoUndoRedo([&] { return new CReplicateTask(&doc, CReplicateTask::kClones, 2, 2, 200000, 200000); });
    const std::vector<CDraw*> added = Added(before);
    ASSERT_EQ(3u, added.size());
    for (CDraw* p : added) {
        auto* clone = dynamic_cast<CClone*>(p);
        ASSERT_NE(nullptr, clone);
        EXPECT_EQ(a, clone->GetSource());
        EXPECT_EQ(1, clone->GetLockLevel());
    }
    // Counted after a do, an undo and a redo: a clone that stayed registered through the undo
    // would push this above 3.
    EXPECT_EQ(3, a->GetCloneCount());
    // Undo has to detach the clones from their source as well as take them off the page, or the
    // count would not return to 0.
    m_stack.Undo();
    EXPECT_EQ(0, a->GetCloneCount());
}

TEST_F(SizeAndReplicate, CountersOfCopiedFramesAdvanceCellByCell)
{
    CTextRect* f1 = Frame(0, 0, "\x1E");
    CTextRect* f2 = Frame(0, 30000, "\x1E");
    // The text 0x1E is the character 30 that GetFieldText is asked for below; m_extra holds the
    // number it shows, 10 in both frames.
    for (CTextRect* f : {f1, f2})
        f->GetBlock()->m_paragraphs[0]->m_runs[0].m_extra = 10;
    Select({f1, f2});
    const std::vector<CDraw*> before = Children();
    m_stack.AddTask(new CReplicateTask(&doc, CReplicateTask::kCopies, 4, 1, 100000, 0));
    const auto counter = [](CDraw* p) {
        CNewBlock& story = *static_cast<CTextRect*>(p)->GetBlock();
        CString text;
        story.GetFieldText(30, story.m_paragraphs[0]->GetAttrAt(0), text);
        return std::string(text);
    };
    std::vector<std::pair<int, std::string>> got; // (column place, counter)
    // The key is ten times the column plus the row of the frame: the copy of f2 in column 2 stands
    // at (200000, 30000) and gets 21. Sorting by it undoes the page order.
    for (CDraw* p : Added(before))
        got.push_back({Offset(p).x / 100000 * 10 + Offset(p).y / 30000, counter(p)});
    std::sort(got.begin(), got.end());
    // Numbers advance through both frames of a cell before the next column: 11 and 12, then 13 and
    // 14, then 15 and 16.
    EXPECT_EQ((std::vector<std::pair<int, std::string>>{
                  {10, "11"}, {11, "12"}, {20, "13"}, {21, "14"}, {30, "15"}, {31, "16"}}),
              got);
    EXPECT_EQ(counter(f1), "10");
    EXPECT_EQ(counter(f2), "10");
}
