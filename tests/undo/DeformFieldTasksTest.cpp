// The deformation tasks of graphic text, text on a circle or a curve, and
// the merge-field tasks of whole objects.
#include "data/CMergeDataSource.h"
#include "drawing/CBezier.h"
#include "drawing/CEllipse.h"
#include "drawing/CSettings.h"
#include "drawing/CTransfItem.h"
#include "graphictext/CTTField.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "pictures/CTvxBmp.h"
#include "platform/imaging/LeadBitmap.h"
#include "tables/CBarCode.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/undo/UndoHarness.h"
#include "undo/CInsertFieldTask.h"
#include "undo/CSpesTask.h"
#include "undo/CTexteSurFormeTasks.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using graphictext_test::SamePoints;

namespace undo_test {
namespace deform_field_test {

// Checks the tasks that bend text, set it on a circle or a curve, and tie a bar code, a picture or
// a text object to a merge field. The helpers place objects on page 1 and the scenes select them,
// because the tasks are given the document but no object to work on. A table of scene and task
// makers feeds the harness's round-trip suite, and the tests after it look at records, handles,
// offsets, names and labels. A scene is built and selected first, then the task is made, and
// AddTask carries it out; a task not handed to the stack is deleted by its test.
CTTBlock* AddText(UndoHarness& h, const char* text, int x, int y)
{
    return static_cast<CTTBlock*>(
        document_test::Place(*h.Page(1), graphictext_test::MakeBlock(text).release(), x, y));
}

// Fill and line width are fixed here, so the circle and the curve differ in style only by the
// gradient point each one passes.
CSettings GradientStyle(CPoint point)
{
    CSettings s;
    s.m_fillColor = RGB(0, 0, 255);
    s.m_lineWidth = 35;
    s.m_gradientPoint = point;
    return s;
}

// The two points lie one radius out on the x and y axes and the angles run from 0 to 2 pi, which
// closes a full turn with equal half axes. A radius of 1500000 gives the points (1500000, 0) and
// (0, 1500000).
CEllipse* AddCircle(UndoHarness& h, int x, int y, int radius)
{
    auto* circle = new CEllipse;
    circle->BuildOutline(POINT{radius, 0}, POINT{0, radius}, 1.0, GradientStyle(CPoint(-1300006, 1399996)),
                         0.0, 2 * M_PI, FALSE);
    return static_cast<CEllipse*>(document_test::Place(*h.Page(1), circle, x, y));
}

CBezier* AddCurve(UndoHarness& h, int x, int y)
{
    auto* curve = new CBezier;
    // Symmetrical about x = 2000: both ends lie at y = 3000 and the two inner points at y = 0.
    // CurveDeformation passes these same four points to its task.
    const POINT pts[] = {{0, 3000}, {1000, 0}, {3000, 0}, {4000, 3000}};
    curve->Create(pts, 4, 0.001, GradientStyle(CPoint(100003, 200007)), FALSE, TRUE);
    return static_cast<CBezier*>(document_test::Place(*h.Page(1), curve, x, y));
}

// Goes straight to the object, past the undo stack, so a scene can hold earlier rotations without
// adding steps to undo. The centre is the caller's or a fixed default, not worked out from the
// object.
void Rotate(CDraw* p, double angle, CPoint centre = CPoint(500000, 300000))
{
    p->Transform(COperation(kTransformRotate, angle, centre.x, centre.y), TRUE, TRUE, TRUE);
}

// The geometry rebuilt from the transformation list, as a document read
// from its file has it: an undo rebuilds it so, and a transformation
// applied step by step can lie a unit away.
void Settle(CDraw* p) { p->TransformGeometry(TRUE, TRUE); }

// The call is given no buffer size, so a preset must fit in 16 points. CDeformeTextTask receives
// the same number as its count.
std::vector<POINT> Preset(CTTBlock* b, int index)
{
    std::vector<POINT> h(16);
    b->GetPresetShapeHandles(h.data(), index);
    return h;
}


// The buffer starts at 64 points and is cut to the count the block returns, so two results can be
// compared without zero points at the end. The block is not told the size: a deformation with more
// than 64 handles needs a larger buffer here.
std::vector<POINT> CurrentHandles(CTTBlock* b)
{
    std::vector<POINT> h(64);
    h.resize(size_t(b->GetDeformationHandles(h.data())));
    return h;
}

CTTBlock* SelectedText(UndoHarness& h)
{
    return static_cast<CTTBlock*>(h.m_doc.m_pCurrentPage->GetSelectionGroup()->GetSingleMember());
}

// Prepares a text that is already bent before the tested task exists. SetDeformation stores the
// handles first, then ApplyDeformation works from them; neither passes through the undo stack.
void Deform(CTTBlock* b, int index)
{
    const std::vector<POINT> h = Preset(b, index);
    b->SetDeformation(kTransfoSpesLibre, h.data());
    b->ApplyDeformation(TRUE);
}

// The kinds of the text's records, oldest first.
std::vector<int> RecordKinds(CDraw* p)
{
    std::vector<int> kinds;
    POSITION pos = nullptr;
    // The walk starts at the last position and steps with GetPrevTransform, and it still yields
    // the oldest record first. A text deformed and then rotated gives kTransformDeform,
    // kTransformRotate.
    for (p->GetLastTransformPosition(pos); pos;)
        kinds.push_back(p->GetPrevTransform(pos)->m_kind);
    return kinds;
}

// Gives a picture of known resolution: 508000 units are a fifth of an inch, and 60 pixels over
// that make 300 per inch. The height agrees, with 30 pixels over 254000 units, a tenth of an inch.
// The rotation by 0.4 leaves a transformation record that an undo has to keep.
CTvxBmp* AddPicture300(UndoHarness& h)
{
    auto* p = new CTvxBmp;
    QImage image(60, 30, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 30));
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.m_pOwner = p;
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(0, 0, 508000, 254000)); // 60 pixels over a fifth of an inch
    document_test::Place(*h.Page(1), p, 700000, 400000);
    Rotate(p, 0.4);
    return p;
}

// The type goes to both Create and SetValue, and the two must agree for the value to be encoded in
// the symbology the object was created with.
CBarCode* AddBarCode(UndoHarness& h, int type, const char* value)
{
    auto* b = new CBarCode;
    b->Create(CRect(0, 0, 3000000, 1500000), type);
    b->SetValue(value, type);
    return static_cast<CBarCode*>(document_test::Place(*h.Page(1), b, 200000, 200000));
}

// A row holds a name, a function that builds and selects the scene, and a function that makes the
// task. They are separate because the second relies on the selection left by the first, and some
// rows read handles from the selected text before making their task.
const RoundTripRow kRows[] = {
    {"DeformText",
     [](UndoHarness& h) { h.Select({AddText(h, "Courbe", 100000, 200000)}); },
     [](UndoHarness& h) -> CTask* {
         auto* b = static_cast<CTTBlock*>(h.m_doc.m_pCurrentPage->GetSelectionGroup()->GetSingleMember());
         const std::vector<POINT> p = Preset(b, 4);
         return new CDeformeTextTask(&h.m_doc, kTransfoSpesLibre, p.data(), 16);
     }},
    {"ModifyDeformation",
     [](UndoHarness& h) {
         CTTBlock* b = AddText(h, "Courbe", 100000, 200000);
         Deform(b, 4);
         h.Select({b});
     },
     [](UndoHarness& h) -> CTask* {
         auto* b = static_cast<CTTBlock*>(h.m_doc.m_pCurrentPage->GetSelectionGroup()->GetSingleMember());
         // Sixteen points are enough because the scene bent this text with a preset of that size.
         // The task gets these as the state to return to, next to the handles of preset 9 as the
         // new state.
         std::vector<POINT> previous(16);
         b->GetDeformationHandles(previous.data());
         return new CDeformeTextTaskModifie(&h.m_doc, kTransfoSpesLibre, Preset(b, 9), previous);
     }},
    {"CircleDeformation",
     [](UndoHarness& h) { h.Select({AddText(h, "Cercle", 100000, 200000)}); },
     [](UndoHarness& h) -> CTask* {
         CircleRecord r;
         r.radius = 1500000;
         // Angles are stored as whole numbers, in radians times 100000 with the fraction cut off:
         // pi becomes 314159.
         r.firstAngle = int(M_PI * 100000);
         r.secondAngle = int(M_PI * 100000);
         return new CSpesTaskCercle(&h.m_doc, r);
     }},
    {"CurveDeformation",
     [](UndoHarness& h) {
         CTTBlock* b = AddText(h, "Courbe", 100000, 200000);
         h.Select({b, AddCurve(h, 100000, 200000)});
     },
     [](UndoHarness& h) -> CTask* {
         // The fifth point is not on the curve: its x carries flags. (1 << 8) | 2 is 258, with 2
         // in the low byte and 1 in the next one.
         const POINT p[] = {{0, 3000}, {1000, 0}, {3000, 0}, {4000, 3000}, {(1 << 8) | 2, 0}};
         return new CSpesTaskCourbe(&h.m_doc, p, 5);
     }},
    // Rotated text: straightened, moved and brought to the front, whose
    // undo must give back the text's reference offset in the page too.
    {"TextOnCircle",
     [](UndoHarness& h) {
         CTTBlock* b = AddText(h, "Cercle", 100000, 200000);
         Rotate(b, 0.35);
         Settle(b);
         h.Select({b, AddCircle(h, 3000000, 2500000, 1500000)});
     },
     [](UndoHarness& h) -> CTask* { return new CTexteSurCercleTask(&h.m_doc, 8, 0, 30.0, 50.0, FALSE); }},
    {"TextOnCurve",
     [](UndoHarness& h) {
         CTTBlock* b = AddText(h, "Courbe", 100000, 200000);
         Rotate(b, 0.25);
         // The second rotation turns about another centre, so the two do not merge into one turn
         // about a single point, and straightening has to deal with each record.
         Rotate(b, -0.6, CPoint(20000, 70000));
         Settle(b);
         h.Select({AddCurve(h, 2000000, 2500000), b});
     },
     [](UndoHarness& h) -> CTask* { return new CTexteSurCourbeTask(&h.m_doc, 3, 2); }},
    {"BarCodeField",
     [](UndoHarness& h) { h.Select({AddBarCode(h, CBarCode::kEan13, "978020137962")}); },
     [](UndoHarness& h) -> CTask* { return new CInsertFieldBarCodeTask(&h.m_doc, 2); }},
    {"PictureField",
     [](UndoHarness& h) { h.Select({AddPicture300(h)}); },
     [](UndoHarness& h) -> CTask* { return new CInsertFieldBmpTask(&h.m_doc, 1); }},
    {"ModifyField",
     [](UndoHarness& h) { h.Select({document_test::Place(*h.Page(1), new CTTField(0), 100000, 100000)}); },
     [](UndoHarness& h) -> CTask* { return new CModifyFieldTask(&h.m_doc, 2); }},
};

// Each row becomes a test of its own in the TaskRoundTrip suite. GoogleTest needs the names from
// RowName to be distinct, so a new row needs a name not yet in the table.
INSTANTIATE_TEST_SUITE_P(DeformAndField, TaskRoundTrip, ::testing::ValuesIn(kRows), RowName);

class DeformTasks : public UndoHarness {
public:
    // GetChildOffset works on the point passed in, so it starts at zero to leave just the object's
    // offset in the page.
    CPoint PlaceOf(CDraw* p)
    {
        POINT at{0, 0};
        Page(1)->GetChildOffset(&at, p);
        return at;
    }
    CTTBlock* Text() { return m_text; }
    // Must run before Text() is used. It also selects the text, which the tasks made afterwards
    // depend on.
    void SetUpText(const char* text = "Courbe")
    {
        m_text = AddText(*this, text, 100000, 200000);
        Select({m_text});
    }
    // Null until SetUpText has run. The block itself is placed on the page; this is just a way to
    // reach it.
    CTTBlock* m_text = nullptr;
};

// Undo has to take away the record itself, not merely flatten the outline: the transformation list
// must be empty again, as it was for the plain text.
TEST_F(DeformTasks, APresetOnPlainTextUndoneLeavesNoDeformation)
{
    SetUpText();
    const std::vector<POINT> p = Preset(Text(), 2);
    m_stack.AddTask(new CDeformeTextTask(&m_doc, kTransfoSpesLibre, p.data(), 16));
    EXPECT_NE(Text()->FindDeformation(), nullptr);
    m_stack.Undo();
    EXPECT_EQ(Text()->FindDeformation(), nullptr);
    EXPECT_TRUE(RecordKinds(Text()).empty());
}

// The new and the previous handles are lists of their own, of any length:
// nothing is read past either.
TEST_F(DeformTasks, ModifyingWithSixHundredHandlesReadsNoFurther)
{
    SetUpText();
    Deform(Text(), 4);
    // The points start as zeros. Sixteen real handles go to the front of each list, and the other
    // 584 stay (0, 0), so the lists are far longer than the deformation needs.
    std::vector<POINT> previous(600), fresh(600);
    Text()->GetDeformationHandles(previous.data());
    const std::vector<POINT> preset = Preset(Text(), 9);
    std::copy(preset.begin(), preset.end(), fresh.begin());
    const Snapshot before = Snap();
    m_stack.AddTask(new CDeformeTextTaskModifie(&m_doc, kTransfoSpesLibre, fresh, previous));
    EXPECT_NE(Snap(), before);
    m_stack.Undo();
    EXPECT_EQ(Snap(), before);
}

// The deformation is the older of two records, so removing it leaves the rotation alone in the
// list, and undo must put it back in front of the rotation. Appending it at the end would give the
// order rotate, deform, and another outline.
TEST_F(DeformTasks, RemovingFromTextRotatedAfterwardsComesBackInOrder)
{
    SetUpText();
    Deform(Text(), 4);
    Rotate(Text(), 0.3);
    Settle(Text());
    const std::vector<int> kinds = RecordKinds(Text());
    ASSERT_EQ(kinds, (std::vector<int>{kTransformDeform, kTransformRotate}));
    ASSERT_TRUE(CDeformeTextTaskSupprime::HasDeformation(&m_doc));
    // Read before the removal, since the task is given these handles to restore from and the
    // undone text is compared with them.
    const std::vector<POINT> handles = CurrentHandles(Text());
    const auto before = Snap().pages;
    {
        // A copy keeps the deformation as recorded, not as the rotation left it.
        std::unique_ptr<CDraw> copy(Text()->Clone());
        // The text object stays and only its content is replaced, so the pointer held by the
        // fixture and the selection remain valid for the task that follows.
        Text()->DeleteAllChildren();
        copy->CopyTo(Text());
        ASSERT_TRUE(Snap().pages == before) << "a copy of the text is the same text";
    }
    m_stack.AddTask(new CDeformeTextTaskSupprime(&m_doc, kTransfoSpesLibre, handles.data(), int(handles.size())));
    EXPECT_EQ(Text()->FindDeformation(), nullptr);
    EXPECT_EQ(RecordKinds(Text()), std::vector<int>{kTransformRotate});
    const auto removed = Snap().pages;
    // Later rounds start from what the previous redo left, so a difference that builds up over
    // repeated undo and redo is caught too.
    for (int round = 0; round < 3; ++round) {
        m_stack.Undo();
        EXPECT_EQ(RecordKinds(Text()), kinds);
        EXPECT_TRUE(SamePoints(CurrentHandles(Text()), handles)) << "the same deformation";
        EXPECT_TRUE(Snap().pages == before) << "the outline as before, round " << round;
        m_stack.Redo();
        EXPECT_TRUE(Snap().pages == removed) << "redo, round " << round;
    }
}

// A rotation alone does not count as a deformation. The task accepts a null handle pointer with a
// count of 0, and both doing and undoing it must leave the pages as they were.
TEST_F(DeformTasks, RemovingWithoutDeformationChangesNothing)
{
    SetUpText();
    Rotate(Text(), 0.3);
    EXPECT_FALSE(CDeformeTextTaskSupprime::HasDeformation(&m_doc));
    const Snapshot before = Snap();
    m_stack.AddTask(new CDeformeTextTaskSupprime(&m_doc, kTransfoSpesLibre, nullptr, 0));
    EXPECT_EQ(Snap().pages, before.pages);
    m_stack.Undo();
    EXPECT_EQ(Snap().pages, before.pages);
}

// dy is the shape's edge minus the text's edge, minus ty, plus sy. Bit 8 takes the shape's top
// instead of its bottom, and the text's top is used when exactly one of bits 4 and 8 is set. Flags
// 0 on the first shape give 4000 - 100 - 7000 + 2000 = -1100. The radius is half the shape's
// width, plus the text height for 4 and minus it for 8. The fourth row has radius 400 against
// height 500, where subtracting would go below zero.
TEST(TextOnCircle, PlacementByFlagBits)
{
    const RECT text{0, -400, 3000, 100}; // h = 500
    const int ty = 7000, sy = 2000;
    const struct {
        int flags;
        RECT shape;
        int dy, radius;
    } rows[] = {
        {0, {0, 0, 4000, 4000}, 4000 - 100 - ty + sy, 2000},        // text bottom on the bottom
        {4, {0, 0, 4000, 4000}, 4000 + 400 - ty + sy, 2500},        // text top on the bottom, r + h
        {8, {0, 0, 4000, 4000}, 0 + 400 - ty + sy, 1500},           // text top on the top, r - h
        {8, {0, 0, 800, 800}, 0 + 400 - ty + sy, 400},              // r <= h keeps r
        {12, {0, 0, 4000, 4000}, 0 - 100 - ty + sy, 2000},          // text bottom on the top
        {0, {1000, 500, 5000, 4500}, 4500 - 100 - ty + sy, 2000},   // L != 0: half the width
    };
    for (const auto& r : rows) {
        const CirclePlacement p = PlaceTextOnCircle(r.flags, text, ty, r.shape, sy);
        EXPECT_EQ(p.dy, r.dy) << "flags " << r.flags;
        EXPECT_EQ(p.radius, r.radius) << "flags " << r.flags << " left " << r.shape.left;
    }
}

// Degrees go in and radians come out through the same two references. With bit 8 set, 30 and 50
// become -60 and 40 degrees; without it, 240 and -220. When equal is TRUE the second input is
// ignored and both results are the first angle.
TEST(TextOnCircle, AnglesByFlagBitEight)
{
    const struct {
        int flags;
        BOOL equal;
        double first, second;
    } rows[] = {
        {8, FALSE, 30 - 90, 90 - 50},
        {0, FALSE, 270 - 30, 50 - 270},
        {8, TRUE, 30 - 90, 30 - 90},
        {0, TRUE, 270 - 30, 270 - 30},
    };
    for (const auto& r : rows) {
        double first = 30, second = 50;
        CircleAngles(r.flags, r.equal, first, second);
        EXPECT_DOUBLE_EQ(first, r.first * M_PI / 180) << r.flags << r.equal;
        EXPECT_DOUBLE_EQ(second, r.second * M_PI / 180) << r.flags << r.equal;
    }
}

TEST_F(DeformTasks, TextOnCircleIsMovedDeformedAndLabelled)
{
    SetUpText("Cercle");
    CEllipse* circle = AddCircle(*this, 3000000, 2500000, 1500000);
    Select({Text(), circle});
    const CPoint before = PlaceOf(Text());
    // The pointer is kept to ask for the label after AddTask, which works because the stack still
    // holds the task.
    auto* task = new CTexteSurCercleTask(&m_doc, 0, 0, 30.0, 30.0, TRUE);
    m_stack.AddTask(task);
    ASSERT_NE(Text()->FindDeformation(), nullptr);
    EXPECT_EQ(Text()->FindDeformation()->GetTypeCode(), DWORD(kTransfoSpesCercle));
    EXPECT_EQ(std::string(task->GetName()), "Placer le texte sur le cercle");
    EXPECT_NE(PlaceOf(Text()), before) << "moved onto the shape";
}

TEST_F(DeformTasks, TextOnCurveStraightensOldestFirstAndUndoesInOneStep)
{
    SetUpText();
    Rotate(Text(), 0.25);
    Rotate(Text(), -0.6, CPoint(20000, 70000));
    Settle(Text());
    CBezier* curve = AddCurve(*this, 2000000, 2500000);
    Select({curve, Text()});
    const Snapshot before = Snap();
    // Straightening, moving and bending are several changes, yet the stack may grow by just one
    // entry, so a single Undo takes them all back.
    const int depth = m_stack.GetDoneCount();
    m_stack.AddTask(new CTexteSurCourbeTask(&m_doc, 3, 2));
    EXPECT_EQ(m_stack.GetDoneCount(), depth + 1);

    POSITION pos = nullptr;
    std::vector<double> angles; // oldest first
    for (Text()->GetLastTransformPosition(pos); pos;)
        if (const CTransfItem* p = Text()->GetPrevTransform(pos); p->m_kind == kTransformRotate)
            angles.push_back(p->m_a);
    // Straightening deletes no rotation: it appends the opposite of each, in the order they were
    // made. 0.25 and -0.6 are followed by -0.25 and 0.6, which add up to zero.
    EXPECT_EQ(angles, (std::vector<double>{0.25, -0.6, -0.25, 0.6}));
    ASSERT_NE(Text()->FindDeformation(), nullptr);
    std::vector<POINT> handles(64);
    const int n = Text()->GetDeformationHandles(handles.data());
    // Guards the index below: with fewer than two handles, n - 2 would wrap round to a huge
    // size_t.
    ASSERT_GE(n, 2);
    // The task's first number fills the low byte and its second the next one: (2 << 8) | 3 is 515.
    EXPECT_EQ(handles[size_t(n) - 2].x, (2 << 8) | 3) << "the flag word";

    m_stack.Undo();
    EXPECT_EQ(RecordKinds(Text()), (std::vector<int>{kTransformRotate, kTransformRotate}));
    EXPECT_EQ(Text()->FindDeformation(), nullptr);
    const Snapshot after = Snap();
    EXPECT_EQ(after.selection, before.selection) << "stacking order and place";
    EXPECT_EQ(after.pages[0].size(), before.pages[0].size());
}

// The literals are split after \xE9 because a hex escape takes in as many hex digits as follow,
// and the f of "formation" or the e of "es" would become part of it. These tasks are never carried
// out, so the test deletes them itself.
TEST_F(DeformTasks, Labels)
{
    SetUpText();
    CEllipse* circle = AddCircle(*this, 3000000, 2500000, 1500000);
    const struct {
        CTask* task;
        const char* label;
    } rows[] = {
        {new CDeformeTextTask(&m_doc, kTransfoSpesLibre, nullptr, 0), "D\xE9" "formation du texte"},
        {new CDeformeTextTaskSupprime(&m_doc, kTransfoSpesLibre, nullptr, 0), "D\xE9" "formation du texte"},
        {new CSpesTaskCercle(&m_doc, CircleRecord{}), "D\xE9" "formation du texte"},
        {new CInsertFieldBmpTask(&m_doc, 0), "Insertion champ"},
        {new CModifyFieldTask(&m_doc, 0), "Associer \xE0 un champ de la base de donn\xE9" "es"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(std::string(r.task->GetName()), r.label);
        delete r.task;
    }
    Select({Text(), circle});
    auto* courbe = new CTexteSurCourbeTask(&m_doc, 0, 0);
    EXPECT_EQ(std::string(courbe->GetName()), "Placer le texte sur la courbe");
    delete courbe;
}

// Gives the document a merge source of three fields whose texts stand in slots 20 to 22, hence an
// array of 20 + 3 = 23 entries. Field 1 holds 13 digits, a complete EAN-13 number.
class FieldTasks : public UndoHarness {
public:
    FieldTasks()
    {
        m_doc.m_strMergePath = "/donnees/adresses.csv";
        m_doc.m_pMergeSource = new CMergeDataSource;
        CMergeDataSource& s = *m_doc.m_pMergeSource;
        s.m_nFields = 3;
        s.m_arrDisplay.SetSize(23);
        s.m_arrDisplay[20] = "Nom";
        s.m_arrDisplay[21] = "4006381333931";
        s.m_arrDisplay[22] = "Ville";
        s.m_nDisplayMode = 2;
    }
};

// The EAN-13 value is given with 12 digits and must come back as 12, while its bars include the
// computed check digit: the weighted sum is 96, so the digit is 4. Both rows share one document,
// and the field count is therefore compared with its value at the start of each row.
TEST_F(FieldTasks, BarCodeUndoneShowsItsFormerValue)
{
    const struct {
        int type;
        const char* value;
        const char* shown;
    } rows[] = {
        {CBarCode::kEan13, "978020137962", "978020137962"},
        {CBarCode::kCode128, "Lot 42-B", "Lot 42-B"},
    };
    for (const auto& r : rows) {
        CBarCode* b = AddBarCode(*this, r.type, r.value);
        Select({b});
        const std::vector<BYTE> elements = b->GetElements();
        const int fields = m_doc.m_nMergeFields;
        m_stack.AddTask(new CInsertFieldBarCodeTask(&m_doc, 1));
        EXPECT_EQ(b->GetInternalName(), CString("\xB5@<<1>>"));
        EXPECT_EQ(m_doc.m_nMergeFields, fields + 1);
        m_stack.Undo();
        EXPECT_EQ(m_doc.m_nMergeFields, fields);
        EXPECT_EQ(b->GetText(), CString(r.shown));
        EXPECT_EQ(b->GetElements(), elements) << "check digit computed again";
        EXPECT_TRUE(b->GetInternalName().IsEmpty());
    }
}

TEST_F(FieldTasks, PictureAt300DpiComesBackAsItWas)
{
    CTvxBmp* p = AddPicture300(*this);
    Select({p});
    ASSERT_EQ(p->ComputeDPI(FALSE), 300);
    const CRect base = p->BaseRect();
    // Copied out because Corners() gives a pointer into the picture, which would show the later
    // state when compared after the undo.
    const std::vector<CPoint> corners(p->Corners(), p->Corners() + 4);
    const std::vector<int> kinds = RecordKinds(p);
    m_stack.AddTask(new CInsertFieldBmpTask(&m_doc, 0));
    m_stack.Undo();
    EXPECT_EQ(p->BaseRect(), base);
    EXPECT_EQ(std::vector<CPoint>(p->Corners(), p->Corners() + 4), corners);
    EXPECT_EQ(RecordKinds(p), kinds);
    EXPECT_EQ(p->ComputeDPI(FALSE), 300);
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 60);
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Height, 30);
    EXPECT_EQ(p->GetInternalName(), CString());
}

// Linking an object that already carries a field name replaces the name and leaves the count
// alone. Undo must return the whole former string, including the part after the closing brackets,
// which a name rebuilt from the index would lose.
TEST_F(FieldTasks, AnObjectAlreadyAFieldKeepsTheCount)
{
    CBarCode* b = AddBarCode(*this, CBarCode::kEan13, "400638133393");
    const CString old("\xB5@<<0>>\xAB" "x");
    b->SetInternalName(old);
    Select({b});
    const int fields = m_doc.m_nMergeFields;
    m_stack.AddTask(new CInsertFieldBarCodeTask(&m_doc, 2));
    EXPECT_EQ(b->GetInternalName(), CString("\xB5@<<2>>"));
    EXPECT_EQ(m_doc.m_nMergeFields, fields);
    m_stack.Undo();
    EXPECT_EQ(m_doc.m_nMergeFields, fields);
    EXPECT_EQ(b->GetInternalName(), old);
}

// Each round ends undone at index 0, so the second one starts from the same state as the first and
// must not return to the 2 tried before it.
TEST_F(FieldTasks, GraphicTextFieldChangedTwiceReturnsToTheFirst)
{
    auto* field = new CTTField(0);
    document_test::Place(*Page(1), field, 100000, 100000);
    Select({field});
    for (int next : {2, 1}) {
        m_stack.AddTask(new CModifyFieldTask(&m_doc, next));
        EXPECT_EQ(field->m_nFieldIndex, next);
        m_stack.Undo();
        EXPECT_EQ(field->m_nFieldIndex, 0);
        m_stack.Redo();
        EXPECT_EQ(field->m_nFieldIndex, next);
        m_stack.Undo();
        EXPECT_EQ(field->m_nFieldIndex, 0);
    }
}

} // namespace deform_field_test
} // namespace undo_test
