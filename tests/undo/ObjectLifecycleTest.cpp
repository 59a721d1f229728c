// Creation, deletion and replacement of page objects as undo steps, with
// the ownership of the objects between page and task.
#include "view/dialogs/color/CColorsBar.h"
#include "drawing/CClone.h"
#include "tests/undo/LifecycleFixture.h"
#include "undo/CCreateObjectTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CReplaceObjectTask.h"

#include <algorithm>

using namespace lifecycle_test;

namespace {

using Lifecycle = LifecycleFixture;

// A new object on its own: not yet in any page.
CRectangle* NewRect(int w, int h)
{
    // The object has no parent yet, so the task that receives it decides where it goes. Building
    // it at 0,0 means that an offset read later comes from the task alone.
    auto* p = new CRectangle;
    BuildRectangleObject(p, 0, 0, w, h, 1.0, CSettings(), FALSE);
    return p;
}

// An object of a given kind that keeps its own gradient point.
class Kinded : public CDraw {
public:
    // The kind passed in makes one of the three queries below answer yes and the others no, so a
    // single class covers the three cases a creation must tell apart.
    enum Kind { kPicture, kTextFrame, kTable };
    explicit Kinded(Kind kind) : m_kind(kind) { m_rect = CRect(0, 0, 2000, 1000); }
    BOOL IsPicture() override { return m_kind == kPicture; }
    BOOL IsTextRect() override { return m_kind == kTextFrame; }
    int GetTableKind() override { return m_kind == kTable ? 1 : 0; }
    // Only the gradient point is recorded and nothing reaches the base class, so m_applied shows
    // whether a task applied any settings at all.
    void ApplySettings(CSettings s, int, BOOL) override { m_applied = s.m_gradientPoint; }
    Kind m_kind;
    // A negative point stands for "never applied". A centred point for the 2000 by 1000 rectangle
    // would be (1000, 500), so the two can't be confused.
    CPoint m_applied{-1, -1};
};

class Fielded : public CRectangle {
public:
    // HasFields returns this number as it stands, which lets a test set how many merge fields the
    // task finds without building real text.
    explicit Fielded(int fields) : m_fields(fields) {}
    int HasFields() override { return m_fields; }
    int m_fields;
};

// A text object that is not a text frame.
class TextLike : public CRectangle {
public:
    int GetTextKind() override { return 1; }
};

CPoint GradientOf(CDraw* p)
{
    // GetSettings fills a local copy, so the result stays as it was when the object's style
    // changes later.
    CSettings s;
    p->GetSettings(&s);
    return s.m_gradientPoint;
}

} // namespace

TEST_F(Lifecycle, CreationLandsAtTheOffsetOrAtTheConvertedViewPoint)
{
    // At this scale the view point (120, 45) is 240000 by 90000 units from the scroll origin,
    // which gives (540000, 490000). Without the device flag the same numbers are taken as page
    // units.
    view.m_zoom = 0.5; // pixels per 1/100 mm: one pixel is 2000 units
    view.m_scrollOrigin = CPoint(300000, 400000);
    struct Case {
        BOOL device;
        CPoint expected;
    } cases[] = {
        {FALSE, CPoint(120, 45)},
        {TRUE, CPoint(300000 + 120 * 2000, 400000 + 45 * 2000)},
    };
    // The object of the first round stays on the page, so in the second round the checks also show
    // that a new object goes in front of an older one and replaces it as the selection.
    for (const Case& c : cases) {
        CRectangle* p = NewRect(100000, 50000);
        DoUndoRedo([&] { return new CCreateObjectTask(&doc, p, 120, 45, 0, c.device, 0); });
        EXPECT_EQ(c.expected, Offset(p)) << c.device;
        EXPECT_EQ(p, Children().front());
        EXPECT_EQ(std::vector<CDraw*>{p}, Selected());
        EXPECT_EQ(c.expected, page->m_ptSelectionOffset);
    }
    // The literal is split because a hex escape takes in every hex digit after it: the "a" of
    // "ation" would otherwise become part of the character code.
    EXPECT_STREQ("Cr\xE9" "ation", doc.m_taskStack.GetUndoName());
}

TEST_F(Lifecycle, FirstInteractiveCreationCentresTheGradientPointOnce)
{
    // Odd sizes show the rounding: 100001 / 2 and 50001 / 2 drop their halves and give 50000 and
    // 25000.
    CRectangle* p = NewRect(100001, 50001);
    doc.m_taskStack.AddTask(new CCreateObjectTask(&doc, p, 0, 0, 0, FALSE, 0));
    EXPECT_EQ(CPoint(50000, 25000), GradientOf(p));
    CSettings moved;
    p->GetSettings(&moved);
    // A point far from the centre: if redo centred it again, the check below would read (50000,
    // 25000) instead of (7, 8).
    moved.m_gradientPoint = CPoint(7, 8);
    p->ApplySettings(moved, 18, FALSE);
    doc.m_taskStack.Undo();
    doc.m_taskStack.Redo();
    EXPECT_EQ(CPoint(7, 8), GradientOf(p)) << "a redo keeps the object's style";

    // Pictures, text frames and tables are left out of the centring, so ApplySettings must not
    // reach them and the initial point stays.
    for (auto kind : {Kinded::kPicture, Kinded::kTextFrame, Kinded::kTable}) {
        auto* k = new Kinded(kind);
        doc.m_taskStack.AddTask(new CCreateObjectTask(&doc, k, 0, 0, 0, FALSE, 0));
        EXPECT_EQ(CPoint(-1, -1), k->m_applied) << kind;
    }
}

TEST_F(Lifecycle, CreationShowsTheDefaultStyleInTheColourBar)
{
    // The colours are set in the view's default style and not on the object. The line colour must
    // come out in swatch 0 and the fill colour in swatch 1, so two different values catch a swap.
    view.m_defaultStyles[0][1].m_fillColor = RGB(1, 2, 3);
    view.m_defaultStyles[0][1].m_lineColor = RGB(4, 5, 6);
    doc.m_taskStack.AddTask(new CCreateObjectTask(&doc, NewRect(10, 10), 0, 0, 0, FALSE, 0));
    EXPECT_EQ(RGB(4, 5, 6), GetColorsBar().GetSwatchColor(0));
    EXPECT_EQ(RGB(1, 2, 3), GetColorsBar().GetSwatchColor(1));
    EXPECT_EQ(CColorsBar::kNoColor, GetColorsBar().GetSwatchColor(4));
    EXPECT_EQ(CColorsBar::kNoColor, GetColorsBar().GetSwatchColor(5));
}

TEST_F(Lifecycle, TypingIntoANewTextStartsTheCaretTimer)
{
    // Both conditions are needed: the view must be in its text editing state and the new object
    // must be a text. Each of the last two rows drops one of them.
    struct Case {
        bool typing;
        bool text;
        bool timer;
    } cases[] = {{true, true, true}, {false, true, false}, {true, false, false}};
    for (const Case& c : cases) {
        // The view outlives the round, so the editing state set by an earlier row has to be
        // cleared here or the second row would start the timer too.
        view.ResetMouseStates();
        if (c.typing)
            view.SetMouseState(CTavixView::kMouseEditingText);
        CRectangle* p = c.text ? new TextLike : new CRectangle;
        BuildRectangleObject(p, 0, 0, 10, 10, 1.0, CSettings(), FALSE);
        // Emptying the log here leaves only what the creation itself writes. The count below then
        // ignores other entries and looks for the timer alone.
        Take();
        doc.m_taskStack.AddTask(new CCreateObjectTask(&doc, p, 0, 0, 0, FALSE, 0));
        const undo_test::Log log = Take();
        EXPECT_EQ(std::count(log.begin(), log.end(), "caret timer"), c.timer ? 1 : 0)
            << c.typing << c.text;
    }
}

TEST_F(Lifecycle, MergeFieldCountFollowsCreationWithALinkOnly)
{
    // With a link, an object bearing the field name adds 1 and the other one adds its HasFields
    // value, 3. Without a link nothing is added, whatever the object holds.
    struct Case {
        bool link;
        bool fieldName;
        int raised;
    } cases[] = {{true, true, 1}, {true, false, 3}, {false, true, 0}};
    for (const Case& c : cases) {
        doc.m_strMergePath = c.link ? "/donnees/" : "";
        // Starting above zero shows a count that is raised and lowered, not overwritten: the
        // second row goes 5, 8, 5, 8 and 5 again through creation, undo, redo and deletion.
        doc.m_nMergeFields = 5;
        auto* p = new Fielded(c.fieldName ? 1 : 3);
        BuildRectangleObject(p, 0, 0, 10, 10, 1.0, CSettings(), FALSE);
        if (c.fieldName)
            p->SetInternalName("\xB5@<<2>>");
        doc.m_taskStack.AddTask(new CCreateObjectTask(&doc, p, 0, 0, 0, FALSE, 0));
        EXPECT_EQ(5 + c.raised, doc.m_nMergeFields);
        doc.m_taskStack.Undo();
        EXPECT_EQ(5, doc.m_nMergeFields);
        doc.m_taskStack.Redo();
        // The delete task takes its objects from the selection, so the object is selected
        // explicitly after the redo.
        Select({p});
        doc.m_taskStack.AddTask(new CDeleteObjectTask(&doc, 0));
        EXPECT_EQ(5, doc.m_nMergeFields) << c.fieldName;
    }
}

TEST_F(Lifecycle, PastedCloneIsRegisteredWhileOnThePage)
{
    CRectangle* source = Rect(0, 0);
    auto* clone = new CClone;
    // This sets the link from clone to source only. The source doesn't list the clone yet, so the
    // count of 1 below must come from the task.
    clone->SetSource(source);
    DoUndoRedo([&] { return new CCreateObjectTask(&doc, clone, 500000, 0, 1, FALSE, 0); });
    EXPECT_STREQ("Coller", doc.m_taskStack.GetUndoName());
    EXPECT_EQ(1, source->GetCloneCount());
    doc.m_taskStack.Undo();
    EXPECT_EQ(0, source->GetCloneCount());
    // A new task drops the undone one, which deletes the clone it owns.
    Select({source});
    doc.m_taskStack.AddTask(new CDeleteObjectTask(&doc, 0));
    doc.m_taskStack.Undo();
    // The source is back on the page while its clone has been deleted. A count other than 0 would
    // mean that the source still lists a freed object.
    EXPECT_EQ(0, source->GetCloneCount());
}

TEST_F(Lifecycle, DeletingAndCuttingTakeTheClonesAlong)
{
    CRectangle* back = Rect(0, 0);
    CRectangle* a = Rect(200000, 0);
    CRectangle* b = Rect(400000, 0);
    CRectangle* front = Rect(600000, 0);
    auto* clone = static_cast<CClone*>(Put(new CClone, 800000, 0));
    clone->SetSource(a);
    // No creation task runs here, so both directions of the link are set by hand: the clone knows
    // its source and the source lists the clone.
    a->AddClone(clone);
    // Both kinds run on the same objects, which works because each round ends with an undo that
    // restores the page and the clone count.
    for (int kind : {0, 1}) {
        // The clone is not selected. It leaves the page only because its source does.
        Select({a, b});
        DoUndoRedo([&] { return new CDeleteObjectTask(&doc, kind); });
        EXPECT_EQ((std::vector<CDraw*>{front, back}), Children());
        EXPECT_EQ(0, a->GetCloneCount());
        EXPECT_STREQ(kind == 0 ? "Effacement Objet" : "Couper", doc.m_taskStack.GetUndoName());
        doc.m_taskStack.Undo();
        // Children are listed from front to back, so the first object made comes last. Undo has to
        // restore each object's former place, not just put the objects back on top.
        EXPECT_EQ((std::vector<CDraw*>{clone, front, b, a, back}), Children());
        EXPECT_EQ(1, a->GetCloneCount());
    }
}

TEST_F(Lifecycle, DeletingAGroupTakesItsChildrensClonesAlong)
{
    CRectangle* a = Rect(0, 0);
    CRectangle* b = Rect(200000, 0);
    CComplexDraw* group = Group(0, 0, {a, b});
    auto* clone = static_cast<CClone*>(Put(new CClone, 800000, 0));
    // The source is a child of the group, so the task must look inside the selected group to find
    // this clone.
    clone->SetSource(a);
    a->AddClone(clone);
    Select({group});
    DoUndoRedo([&] { return new CDeleteObjectTask(&doc, 0); });
    EXPECT_TRUE(Children().empty()) << "the clone goes with the group";
    doc.m_taskStack.Undo();
    EXPECT_EQ((std::vector<CDraw*>{clone, group}), Children());
    EXPECT_EQ(1, a->GetCloneCount());
    doc.m_taskStack.Redo();
    // The done task deletes the group, its children and the clone together.
    doc.m_taskStack.RemoveAll();
    EXPECT_TRUE(Children().empty());
}

TEST_F(Lifecycle, DeletingOneOfTwoChildrenDissolvesTheGroupAndUndoRebuildsIt)
{
    CRectangle* behind = Rect(0, 0);
    CRectangle* kept = Rect(30000, 40000);
    CRectangle* gone = Rect(0, 0);
    // The children's offsets are relative to the group, which matters once one of them moves out
    // to the page.
    CComplexDraw* group = Group(1000000, 2000000, {gone, kept});
    CRectangle* front = Rect(0, 0);
    Select({gone});
    DoUndoRedo([&] { return new CDeleteObjectTask(&doc, 0); });
    // A group left with one child is dissolved. The remaining child goes to the front of the page
    // and not to the group's former place between the other two.
    EXPECT_EQ((std::vector<CDraw*>{kept, front, behind}), Children());
    // The group's offset is added on the way out, so the object doesn't move visibly: 1000000 +
    // 30000 and 2000000 + 40000.
    EXPECT_EQ(CPoint(1030000, 2040000), Offset(kept));
    EXPECT_EQ(page, kept->GetParent());
    doc.m_taskStack.Undo();
    EXPECT_EQ((std::vector<CDraw*>{front, group, behind}), Children());
    EXPECT_EQ((std::vector<CDraw*>{gone, kept}), Children(group));
    EXPECT_EQ(group, kept->GetParent());
}

TEST_F(Lifecycle, DeletingEveryChildDeletesTheGroup)
{
    CRectangle* a = Rect(0, 0);
    CRectangle* b = Rect(50000, 0);
    CComplexDraw* group = Group(100000, 100000, {a, b});
    CRectangle* other = Rect(0, 0);
    // The children are selected, not the group. With none left over, nothing moves out to the page
    // and the empty group goes as well.
    Select({a, b});
    DoUndoRedo([&] { return new CDeleteObjectTask(&doc, 0); });
    EXPECT_EQ(std::vector<CDraw*>{other}, Children());
    doc.m_taskStack.Undo();
    EXPECT_EQ((std::vector<CDraw*>{other, group}), Children());
    EXPECT_EQ((std::vector<CDraw*>{a, b}), Children(group));
}

TEST_F(Lifecycle, ReplacementPlacesTheNewObjectByKind)
{
    // Kinds 0, 2 and 3 centre the new object on the old one: (100000 - 50000) / 2 adds 25000
    // across and (100000 - 30000) / 2 adds 35000 down. Kinds 4 and 5 keep the old corner, and kind
    // 5 alone brings the object to the front.
    struct Case {
        int kind;
        CPoint at;
        bool front;
        const char* label;
    } cases[] = {
        {0, CPoint(1025000, 1035000), false, "Clone en Original"},
        {2, CPoint(1025000, 1035000), false, "Remodelage"},
        {3, CPoint(1025000, 1035000), false, "Modifier objet"},
        {4, CPoint(1000000, 1000000), false, "Modifier objet"},
        {5, CPoint(1000000, 1000000), true, "Modifier objet"},
    };
    for (const Case& c : cases) {
        // The selection is emptied before the children are deleted, so that it never refers to
        // freed objects.
        page->GetSelectionGroup()->EmptyLists();
        page->DeleteAllChildren();
        CRectangle* back = Rect(0, 0);
        CRectangle* old = Rect(1000000, 1000000, 100000, 100000);
        CRectangle* front = Rect(0, 0);
        Select({old});
        CRectangle* fresh = NewRect(50000, 30000);
        DoUndoRedo([&] { return new CReplaceObjectTask(&doc, old, fresh, c.kind); });
        EXPECT_EQ(c.at, Offset(fresh)) << c.kind;
        const std::vector<CDraw*> order = c.front ? std::vector<CDraw*>{fresh, front, back}
                                                  : std::vector<CDraw*>{front, fresh, back};
        EXPECT_EQ(order, Children()) << c.kind;
        EXPECT_STREQ(c.label, doc.m_taskStack.GetUndoName());
        // The history is cleared before the next round deletes the page's objects, so no task is
        // left referring to them.
        doc.m_taskStack.RemoveAll();
    }
}

TEST_F(Lifecycle, CloneToOriginalSelectsTheSourceAfterwards)
{
    CRectangle* source = Rect(0, 0);
    auto* clone = static_cast<CClone*>(Put(new CClone, 300000, 0));
    clone->SetSource(source);
    source->AddClone(clone);
    CRectangle* copy = NewRect(100000, 100000);
    // Kind 1 has its own test because it selects the source that stays on the page, not the new
    // object. The replaced clone also leaves the source's list until undo.
    DoUndoRedo([&] { return new CReplaceObjectTask(&doc, clone, copy, 1); });
    EXPECT_EQ(std::vector<CDraw*>{source}, Selected());
    EXPECT_EQ(0, source->GetCloneCount());
    EXPECT_EQ(CPoint(300000, 0), Offset(copy));
    doc.m_taskStack.Undo();
    EXPECT_EQ(1, source->GetCloneCount());
}
