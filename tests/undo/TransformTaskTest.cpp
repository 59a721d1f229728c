// Transformations of the selection, copy series and their undo.
#include "drawing/CEllipse.h"
#include "tests/undo/LifecycleFixture.h"
#include "undo/CTransformDrawTask.h"
#include "undo/CTransformObjectTask.h"

#include <memory>
#include <numbers>
#include <vector>

using namespace lifecycle_test;

namespace {

// Fills all six colour components of a request that wants no gradient. It lies far above 255, so
// it cannot be mistaken for a real component.
constexpr int kNoColor = 0x2000000;

} // namespace

// Not in the anonymous namespace: the test classes that derive from it are not.
class TransformTask : public LifecycleFixture {
public:
    // A task over the current selection with no gradient.
    CTransformObjectTask* Make(int kind, double a, int copies, double b = 0.0, int secondKind = 0,
                               CPoint step = CPoint(), CPoint centre = CPoint(50000, 50000))
    {
        TransformRequest r;
        r.value1 = a;
        r.centreX = centre.x;
        r.centreY = centre.y;
        r.copies = copies;
        r.kind = kind;
        r.value2 = b;
        r.secondKind = secondKind;
        for (int i = 0; i < 3; ++i)
            r.firstColor[i] = r.lastColor[i] = kNoColor;
        r.offset[0] = step.x;
        r.offset[1] = step.y;
        // The caller owns the task until it goes to a stack. The selection must be set up before
        // this call, since the task works on what is selected when it is built.
        return new CTransformObjectTask(&doc, r);
    }
    // A rotation by 0.2 whose copies run from red at startRed to blue at 255. A colorMode of 1
    // colours fills and 2 colours lines as well; a negative startRed turns the colouring off.
    CTransformObjectTask* MakeGradient(int copies, int startRed, int colorMode)
    {
        TransformRequest r;
        r.value1 = 0.2;
        r.copies = copies;
        r.kind = kTransformRotate;
        r.firstColor[0] = startRed;
        r.lastColor[2] = 255;
        r.colorFlag = colorMode;
        return new CTransformObjectTask(&doc, r);
    }
    // The task is built inside the round trip: building it marks the
    // objects as transformed, and undo gives the marks back.
    template <class Build> auto RoundTrip(Build build)
    {
        // Kept outside the lambda so that the test can ask the task for its copies afterwards. The
        // undo stack still holds the task, so callers must not delete it.
        decltype(build()) task = nullptr;
        DoUndoRedo([&] { return task = build(); });
        return task;
    }
    // Gives the item at the object's first transform position, or null when it has none. The tests
    // read null as the sign that an object was left untransformed.
    static const CTransfItem* Latest(CDraw* p)
    {
        POSITION pos;
        p->GetFirstTransformPosition(pos);
        return pos ? p->GetNextTransform(pos) : nullptr;
    }
    static COLORREF LineColor(CDraw* p)
    {
        CSettings s;
        p->GetSettings(&s);
        return s.m_lineColor;
    }
    // Reads the current settings first so that the fields other than the two colours go back as
    // they were. No task is involved, so these colours belong to the state an undo must return to.
    static void SetColors(CDraw* p, COLORREF fill, COLORREF line)
    {
        CSettings s;
        p->GetSettings(&s);
        s.m_fillColor = fill;
        s.m_lineColor = line;
        p->ApplySettings(s, 11, TRUE);
    }
};

TEST_F(TransformTask, RotatingAndMovingInOneTaskIsUndoneExactly)
{
    CRectangle* a = Rect(100000, 100000);
    CRectangle* b = Rect(400000, 150000, 50000, 80000);
    Select({a, b});
    // Taken before Make runs, because building the task already marks the objects.
    const Bytes before = PageBytes();
    RoundTrip([&] { return Make(kTransformRotate, 0.3, 0, 0.0, 0, CPoint(20000, -7000)); });
    m_stack.Undo();
    EXPECT_EQ(before, PageBytes()) << Diff(before, PageBytes());
    EXPECT_EQ(nullptr, Latest(a));
    m_stack.Redo();
    // Guards against a redo that does nothing, which the comparison after the undo would not
    // notice.
    EXPECT_NE(before, PageBytes());
    ASSERT_NE(nullptr, Latest(a));
    EXPECT_EQ(kTransformRotate, Latest(a)->m_kind);
}

// Shapes drawn by hand have odd sizes, which no inverse transformation
// brings back exactly: every undo of a series of resizes and turns gives
// back the page's bytes before it, and every redo those after it.
TEST_F(TransformTask, SeriesOnOddShapesIsUndoneToTheExactBytes)
{
    // Each with its gradient point at its middle, as drawing gives it.
    CSettings style;
    // Half of 2803733 by 4009501, rounded down: 1401866.5 becomes 1401866 and 2004750.5 becomes
    // 2004750.
    style.m_gradientPoint = CPoint(1401866, 2004750);
    auto* rect = new CRectangle;
    BuildRectangleObject(rect, 0, 0, 2803733, 4009501, 1.0, style, FALSE);
    Put(rect, 1234567, 987653);
    style.m_lineWidth = 35;
    // Derived from the two points passed below: 1800011 - 3100017 = -1300006 and 1700003 - 300007
    // = 1399996.
    style.m_gradientPoint = CPoint(-1300006, 1399996);
    auto* ellipse = new CEllipse;
    ellipse->BuildOutline(POINT{3100017, 1700003}, POINT{1800011, 300007}, 1.0, style, 0.0,
                          2 * std::numbers::pi, FALSE);
    Put(ellipse, 5300021, 1100009);
    Select({rect, ellipse});
    const struct {
        int kind;
        double a, b;
        CPoint centre;
    } steps[] = {{kTransformScale, 1.2137, 0.8713, CPoint(1234567, 987653)},
                 {kTransformRotate, 0.3719, 0.0, CPoint(3300013, 2500007)},
                 {kTransformScale, 0.7771, 1.3331, CPoint(4100003, 3900001)},
                 {kTransformRotate, 1.1003, 0.0, CPoint(2711111, 1333333)},
                 {kTransformRotate, -2.0417, 0.0, CPoint(5000011, 4000013)}};
    // states[0] is the page before any step and states[i] the page after step i, so five steps
    // give six states.
    std::vector<undo_test::Snapshot> states{Snap()};
    for (const auto& s : steps) {
        // Goes straight to the stack instead of through RoundTrip, so that five tasks pile up and
        // rounding errors could add up across the whole series.
        m_stack.AddTask(Make(s.kind, s.a, 0, s.b, 0, CPoint(), s.centre));
        states.push_back(Snap());
    }
    // The test compares before it decrements: i starts at 5 and the first pass runs with 4, the
    // state before the last step. The final pass runs with 0, and the unsigned index is not used
    // after it wraps.
    for (size_t i = states.size() - 1; i-- > 0;) {
        m_stack.Undo();
        // The undo selects the members again where they now lie: the
        // selection and its origin follow them, so the members' offsets
        // are compared from the page's origin.
        undo_test::Snapshot expected = states[i], now = Snap();
        // Adding the origin turns an offset into a place on the page: offset 10 from origin 100
        // and offset 30 from origin 80 both become 110.
        for (undo_test::Snapshot* snap : {&expected, &now})
            for (undo_test::SelectedMember& m : snap->selection)
                m.offset += snap->selectionOrigin;
        // The origins may differ once the offsets are absolute, so they are made equal to drop out
        // of the comparison. Everything else in the snapshot must still match.
        expected.selectionOrigin = now.selectionOrigin;
        EXPECT_EQ(expected, now) << "undo to step " << i << ": " << Diff(states[i].pages[0], PageBytes());
    }
    for (size_t i = 1; i < states.size(); ++i) {
        m_stack.Redo();
        // A redo has to bring back the selection origin and raw offsets too, so here the snapshots
        // are compared unadjusted.
        EXPECT_EQ(states[i], Snap()) << "redo to step " << i << ": " << Diff(states[i].pages[0], PageBytes());
    }
}

TEST_F(TransformTask, SelectionAloneWithSecondOperation)
{
    CRectangle* a = Rect(100000, 100000);
    Select({a});
    // Zero copies means the selected object itself is changed. The undo name follows the first
    // operation, the resize, although a slant is requested too.
    RoundTrip([&] { return Make(kTransformScale, 2.0, 0, 1.5, kTransformSlantX); });
    EXPECT_STREQ("Redimensionnement Objet", m_stack.GetUndoName());
    CRect rc;
    a->GetRect(&rc);
    EXPECT_GT(rc.Width(), 150000);
}

TEST_F(TransformTask, ScalingCopiesStepTowardsTheFactor)
{
    CRectangle* a = Rect(100000, 100000);
    Select({a});
    CTransformObjectTask* task = RoundTrip([&] { return Make(kTransformScale, 0.5, 4, 0.5); });
    ASSERT_EQ(4u, task->GetCopies().size());
    // Copy n of 4 gets 1 + (0.5 - 1) * n / 4, so the first has 0.875 and the last reaches the full
    // factor. The original stays unscaled and selected.
    const double expected[] = {0.875, 0.75, 0.625, 0.5};
    for (size_t i = 0; i < 4; ++i) {
        const CTransfItem* item = Latest(task->GetCopies()[i]);
        ASSERT_NE(nullptr, item);
        EXPECT_EQ(kTransformScale, item->m_kind);
        EXPECT_DOUBLE_EQ(expected[i], item->m_a);
    }
    EXPECT_EQ(nullptr, Latest(a));
    EXPECT_EQ(5u, Children().size());
    EXPECT_EQ(std::vector<CDraw*>{a}, Selected());
}

TEST_F(TransformTask, EvenReflectionSeriesSkipsTheMiddleStep)
{
    Select({Rect(100000, 100000)});
    CTransformObjectTask* task = RoundTrip([&] { return Make(kTransformReflect, 0.0, 4); });
    // Four steps would give factors 0.75, 0.5, 0.25 and 0. The middle one, 0.5, is left out, so an
    // even request yields one copy fewer than asked for.
    EXPECT_EQ(3u, task->GetCopies().size());
    EXPECT_STREQ("Miroir", m_stack.GetUndoName());
    std::vector<double> factors;
    for (CDraw* p : task->GetCopies())
        factors.push_back(Latest(p)->m_b);
    EXPECT_EQ((std::vector<double>{0.75, 0.25, 0.0}), factors);
}

TEST_F(TransformTask, GradientColoursTheCopiesAndUndoGivesTheOriginalsBack)
{
    CRectangle* a = Rect(100000, 100000);
    SetColors(a, 0x0000FF00, 0x00123456);
    Select({a});
    CTransformObjectTask* task = RoundTrip([&] { return MakeGradient(2, 255, 1); });
    ASSERT_EQ(2u, task->GetCopies().size());
    // Colours are laid out as blue, green, red from the high end down. The first of two copies is
    // halfway: red and blue are both 127.5, cut to 0x7F. The second is full blue, and the original
    // takes the starting red. The copies also carry 0x02 in the top byte, which the original does
    // not.
    EXPECT_EQ(0x027F007Fu, task->GetCopies()[0]->GetFillColor());
    EXPECT_EQ(0x02FF0000u, task->GetCopies()[1]->GetFillColor());
    EXPECT_EQ(0x00123456u, LineColor(task->GetCopies()[1])); // mode 1: fill only
    EXPECT_EQ(0x000000FFu, a->GetFillColor());
    m_stack.Undo();
    EXPECT_EQ(0x0000FF00u, a->GetFillColor());
    EXPECT_EQ(0x00123456u, LineColor(a));
}

TEST_F(TransformTask, GradientModeTwoColoursLinesOfGroupChildrenToo)
{
    CRectangle* a = Rect(0, 0);
    CRectangle* b = Rect(200000, 0);
    // Four different colours, so that an undo which swapped fill with line, or one child with the
    // other, would show in the checks at the end.
    SetColors(a, 0x00000001, 0x00000002);
    SetColors(b, 0x00000003, 0x00000004);
    CComplexDraw* group = Group(100000, 100000, {a, b});
    Select({group});
    CTransformObjectTask* task = RoundTrip([&] { return MakeGradient(2, 255, 2); });
    auto* copy = CComplexDraw::AsComplex(task->GetCopies()[0]);
    ASSERT_NE(nullptr, copy);
    // The copy is a group, so the colour must reach its children; both get the same halfway
    // colour, not a gradient step of their own.
    for (CDraw* child : Children(copy)) {
        EXPECT_EQ(0x027F007Fu, child->GetFillColor());
        EXPECT_EQ(0x027F007Fu, LineColor(child));
    }
    EXPECT_EQ(0x000000FFu, LineColor(a));
    m_stack.Undo();
    EXPECT_EQ(0x00000001u, a->GetFillColor());
    EXPECT_EQ(0x00000004u, LineColor(b));
}

TEST_F(TransformTask, NegativeStartRedColoursNothing)
{
    CRectangle* a = Rect(100000, 100000);
    SetColors(a, 0x00000011, 0x00000022);
    Select({a});
    // Mode 2 and the blue end colour are still set, so the negative start alone has to switch off
    // the colouring of fills and lines, for copies and original alike.
    CTransformObjectTask* task = RoundTrip([&] { return MakeGradient(2, -1, 2); });
    for (CDraw* p : task->GetCopies())
        EXPECT_EQ(0x00000011u, p->GetFillColor());
    EXPECT_EQ(0x00000011u, a->GetFillColor());
    EXPECT_EQ(0x00000022u, LineColor(a));
}

// Run under the sanitizer build, a lost or doubly freed copy shows there.
TEST_F(TransformTask, DeletingTheTaskFreesCopiesOnlyWhenUndone)
{
    CRectangle* a = Rect(100000, 100000);
    Select({a});
    auto done = std::unique_ptr<CTransformObjectTask>(Make(kTransformRotate, 0.1, 2));
    // Called directly, not through the stack, so that the unique_ptr decides when the task dies.
    done->Do(&doc);
    const std::vector<CDraw*> kept = done->GetCopies();
    // Once done, the copies belong to the page and must outlive the task: the original and two
    // copies make three children, the first copy directly after the original.
    done.reset();
    EXPECT_EQ(3u, Children().size());
    EXPECT_EQ(kept[0], Children()[1]);

    Select({a});
    auto undone = std::unique_ptr<CTransformObjectTask>(Make(kTransformRotate, 0.1, 2));
    undone->Do(&doc);
    undone->Undo(&doc);
    // After an undo the copies are off the page and the task has to free them. The count stays at
    // three: the original and the two copies left by the first task.
    undone.reset();
    EXPECT_EQ(3u, Children().size());

    Select({a});
    delete Make(kTransformRotate, 0.1, 3); // never done
}

TEST_F(TransformTask, LabelsFollowTheKind)
{
    Select({Rect(0, 0)});
    // \xE9 is the single-byte e with acute accent. The escape ends there because the p after it is
    // not a hexadecimal digit; a following letter from a to f would be read as part of it.
    const struct {
        int kind;
        const char* label;
    } rows[] = {{1, "Rotation Objet"},          {2, "Inclinaison Objet"},
                {3, "Inclinaison Objet"},       {4, "Redimensionnement Objet"},
                {5, "Redimensionnement Objet"}, {6, "Redimensionnement Objet"},
                {9, "Redimensionnement Objet"}, {7, "Miroir"},
                {8, "D\xE9placement Objet"},    {0, "Transformation Inconnue"},
                {11, "Transformation Inconnue"}};
    for (const auto& row : rows) {
        // Naming needs no Do: the task is built, asked and deleted before the next row.
        std::unique_ptr<CTransformObjectTask> task(Make(row.kind, 1.0, 0));
        EXPECT_STREQ(row.label, task->GetName()) << row.kind;
    }
}

TEST_F(TransformTask, DrawTaskTransformsOneObjectSelectedOrNot)
{
    CRectangle* a = Rect(100000, 100000);
    CRectangle* b = Rect(300000, 100000);
    Select({a});
    // This task is handed its object instead of reading the selection: b is scaled while a is
    // selected, and a must stay untouched. The second round trip then moves the selected a the
    // same way.
    RoundTrip([&] {
        return new CTransformDrawTask(&doc, b, kTransformScale, 2.0, 0.5, 50000, 50000);
    });
    ASSERT_NE(nullptr, Latest(b));
    EXPECT_EQ(2.0, Latest(b)->m_a);
    EXPECT_EQ(nullptr, Latest(a));
    EXPECT_STREQ("Redimensionnement Objet", m_stack.GetUndoName());
    RoundTrip([&] { return new CTransformDrawTask(&doc, a, kTransformTranslate, 5000, 7000, 0, 0); });
    EXPECT_STREQ("D\xE9placement Objet", m_stack.GetUndoName());
}
