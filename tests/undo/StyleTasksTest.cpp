// Style record and extrusion tasks: which fields each attribute group
// takes; records exchanged on the selection, its groups' children and the
// objects sharing a colour mark; shadows built, removed and given back.
#include "undo/CChangeSettingsDrawTask.h"
#include "undo/CChangeSettingsTask.h"
#include "undo/CExtrusionTask.h"

#include "drawing/CLine.h"
#include "tests/undo/UndoHarness.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace undo_test;

namespace {

// A pointer to member lets one loop fill and check the int fields, with the name linking each to
// the sets of the cases below.
struct Field {
    const char* name;
    int CSettings::*member;
};

const std::vector<Field>& Fields()
{
    static const std::vector<Field> fields = {
        {"join", &CSettings::m_lineJoin},         {"cap", &CSettings::m_lineCap},
        {"end", &CSettings::m_endArrow},          {"start", &CSettings::m_startArrow},
        {"dash", &CSettings::m_dashStyle},        {"width", &CSettings::m_lineWidth},
        {"widthPt", &CSettings::m_lineWidthPt},   {"fillOpacity", &CSettings::m_fillOpacity},
        {"secondOpacity", &CSettings::m_secondOpacity}, {"kind", &CSettings::m_fillKind},
        {"style", &CSettings::m_fillStyle},       {"param", &CSettings::m_fillParam},
        {"rop", &CSettings::m_rop},
    };
    return fields;
}

// Colours are COLORREF, not int: handled apart.
struct Colour {
    const char* name;
    COLORREF CSettings::*member;
};

const std::vector<Colour>& Colours()
{
    static const std::vector<Colour> colours = {
        {"fill", &CSettings::m_fillColor},
        {"second", &CSettings::m_secondColor},
        {"line", &CSettings::m_lineColor},
        {"shadow", &CSettings::m_shadowColor},
    };
    return colours;
}

} // namespace

TEST(ChangeSettingsTask, EachGroupTakesExactlyItsFields)
{
    // The fields each group copies. Group 0 takes the listed fields and colours but not the
    // gradient point, which belongs to group 18 alone. Groups 12, 13, 16 and 19, like the
    // out-of-range -1, take nothing.
    const std::vector<std::pair<int, std::set<std::string>>> cases = {
        {0, {"join", "cap", "end", "start", "dash", "width", "widthPt", "fillOpacity",
             "secondOpacity", "kind", "style", "param", "rop", "fill", "second", "line",
             "shadow"}},
        {1, {"join"}},
        {2, {"cap"}},
        {3, {"end"}},
        {4, {"start"}},
        {5, {"dash"}},
        {6, {"width", "widthPt"}},
        {7, {"line", "dash", "width", "widthPt"}},
        {8, {"fill"}},
        {9, {"second"}},
        {10, {"line"}},
        {11, {"fill", "line"}},
        {12, {}},
        {13, {}},
        {14, {"kind", "style", "fillOpacity", "secondOpacity", "param", "rop"}},
        {15, {"shadow"}},
        {16, {}},
        {17, {"rop"}},
        {18, {"point"}},
        {19, {}},
        {-1, {}},
    };
    for (const auto& [group, taken] : cases) {
        SCOPED_TRACE(group);
        CSettings record, given;
        // Numbers the fields so that no two values agree: join is 101 in the record and 201 in the
        // given settings, cap 102 and 202, and the colours go on from 114 and 214. A field copied
        // from the wrong neighbour therefore shows, not just a missing copy.
        int value = 1;
        for (const Field& f : Fields()) {
            record.*f.member = 100 + value;
            given.*f.member = 200 + value++;
        }
        for (const Colour& c : Colours()) {
            record.*c.member = 100 + value;
            given.*c.member = 200 + value++;
        }
        record.m_gradientPoint = CPoint(1, 1);
        given.m_gradientPoint = CPoint(2, 2);
        CChangeSettingsTask::TakeGroup(record, given, group);
        // The count starts over and must walk the lists in the same order as the filling did. For
        // group 1, join is expected at 201 and cap still at 102.
        value = 1;
        for (const Field& f : Fields())
            EXPECT_EQ(record.*f.member, (taken.count(f.name) ? 200 : 100) + value++) << f.name;
        for (const Colour& c : Colours())
            EXPECT_EQ(int(record.*c.member), (taken.count(c.name) ? 200 : 100) + value++)
                << c.name;
        EXPECT_EQ(record.m_gradientPoint, taken.count("point") ? CPoint(2, 2) : CPoint(1, 1));
    }
}

namespace {

// A composite on page 1 with its own style record; with children it is a
// group whose children have their own.
CComplexDraw* AddGroup(UndoHarness& h, int x, COLORREF line, int children = 0)
{
    auto* pGroup = new CComplexDraw;
    pGroup->SetRect(CRect(0, 0, 1000, 1000));
    for (int i = 0; i < children; ++i) {
        auto* pChild = new CComplexDraw;
        pChild->SetRect(CRect(0, 0, 400, 400));
        // Children are 400 wide and 500 apart, so two of them fit the group's width of 1000.
        const POINT at{i * 500, 0};
        pGroup->AddOffsetsTail(&at);
        pGroup->AddChildTail(at.x, at.y, pChild);
        pChild->SetParent(pGroup);
        CSettings s;
        // Red is the low byte of a COLORREF, so adding to the colour raises the red: a group of
        // RGB(10, 0, 0) has children of RGB(11, 0, 0) and RGB(12, 0, 0).
        s.m_lineColor = line + 1 + i;
        pChild->ApplySettings(s, 10, FALSE);
    }
    CSettings s;
    s.m_lineColor = line;
    s.m_fillColor = line;
    // Group 11 sets fill and line of the composite's own record; the children keep the line
    // colours given above, which the undo checks rely on.
    pGroup->ApplySettings(s, 11, FALSE);
    return static_cast<CComplexDraw*>(document_test::Place(*h.Page(1), pGroup, x, 0));
}

// Returns a copy of the record. Changing it does nothing to the object until it goes back through
// ApplySettings.
CSettings Style(CDraw* p)
{
    CSettings s;
    p->GetSettings(&s);
    return s;
}

// The other fields stay at their defaults, which is harmless with group 8, as that takes the fill
// colour alone.
CSettings WithFill(COLORREF fill)
{
    CSettings s;
    s.m_fillColor = fill;
    return s;
}

CLine* AddLine(UndoHarness& h, int x)
{
    const POINT pts[] = {{0, 0}, {1000, 0}, {1000, 1000}};
    auto* pLine = new CLine;
    pLine->Create(pts, 3, 1.0, CSettings(), FALSE, TRUE, FALSE);
    return static_cast<CLine*>(document_test::Place(*h.Page(1), pLine, x, 0));
}

using StyleTask = UndoHarness;

} // namespace

TEST_F(StyleTask, LockedMembersKeepTheirStyle)
{
    CComplexDraw* a = AddGroup(*this, 0, RGB(1, 0, 0));
    CComplexDraw* b = AddGroup(*this, 2000, RGB(2, 0, 0));
    // The locked object stays in the selection, so it is the task that must pass over it.
    b->SetLockLevel(1);
    Select({a, b});
    ExpectRoundTrip([&] { return new CChangeSettingsTask(&m_doc, WithFill(RGB(9, 9, 9)), 8); });
    EXPECT_EQ(Style(a).m_fillColor, RGB(9, 9, 9));
    EXPECT_EQ(Style(b).m_fillColor, RGB(2, 0, 0));
    m_stack.Undo();
    EXPECT_EQ(Style(a).m_fillColor, RGB(1, 0, 0));
    EXPECT_EQ(Style(b).m_fillColor, RGB(2, 0, 0));
}

TEST_F(StyleTask, GroupChildrenGetRecordsOfTheirOwn)
{
    CComplexDraw* pGroup = AddGroup(*this, 0, RGB(10, 0, 0), 2);
    Select({pGroup});
    CSettings line;
    line.m_lineColor = RGB(0, 0, 99);
    // Group 10 reaches the children of a selected group too. Undo must then give back three
    // different colours, so one former record for the whole group would not do.
    ExpectRoundTrip([&] { return new CChangeSettingsTask(&m_doc, line, 10); });
    std::vector<CDraw*> children;
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;)
        children.push_back(pGroup->GetNextChild(&pos));
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(Style(pGroup).m_lineColor, RGB(0, 0, 99));
    for (CDraw* p : children)
        EXPECT_EQ(Style(p).m_lineColor, RGB(0, 0, 99));
    m_stack.Undo();
    EXPECT_EQ(Style(pGroup).m_lineColor, RGB(10, 0, 0));
    EXPECT_EQ(Style(children[0]).m_lineColor, RGB(11, 0, 0));
    EXPECT_EQ(Style(children[1]).m_lineColor, RGB(12, 0, 0));
}

TEST_F(StyleTask, GradientPointStaysOnTheSelectedObjectsAndOffColourLinks)
{
    CComplexDraw* pGroup = AddGroup(*this, 0, RGB(10, 0, 0), 1);
    CComplexDraw* pLinked = AddGroup(*this, 3000, RGB(20, 0, 0));
    // The shared mark would carry a colour change to the second object, though it is not selected.
    // The gradient point must not take that way, nor go down to the child.
    pGroup->SetColorMark(3);
    pLinked->SetColorMark(3);
    POSITION pos = pGroup->GetFirstChildPosition(nullptr);
    CDraw* pChild = pGroup->GetNextChild(&pos);
    Select({pGroup});
    CSettings point;
    point.m_gradientPoint = CPoint(77, 88);
    ExpectRoundTrip([&] { return new CChangeSettingsTask(&m_doc, point, 18); });
    EXPECT_EQ(Style(pGroup).m_gradientPoint, CPoint(77, 88));
    // Compared for difference only, as the default gradient point is of no interest here.
    EXPECT_NE(Style(pChild).m_gradientPoint, CPoint(77, 88));
    EXPECT_NE(Style(pLinked).m_gradientPoint, CPoint(77, 88));
}

TEST_F(StyleTask, ColourMarkCarriesTheChangeBothWays)
{
    CComplexDraw* a = AddGroup(*this, 0, RGB(1, 0, 0));
    // Both start with the same fill on purpose. Undo passes the old colour of a along the mark, so
    // b returns to its own former colour only because the two were equal.
    CComplexDraw* b = AddGroup(*this, 3000, RGB(1, 0, 0));
    a->SetColorMark(5);
    b->SetColorMark(5);
    Select({a});
    ExpectRoundTrip([&] { return new CChangeSettingsTask(&m_doc, WithFill(RGB(7, 7, 7)), 8); });
    EXPECT_EQ(Style(b).m_fillColor, RGB(7, 7, 7));
    m_stack.Undo();
    EXPECT_EQ(Style(a).m_fillColor, RGB(1, 0, 0));
    EXPECT_EQ(Style(b).m_fillColor, RGB(1, 0, 0)); // the restored colour, passed along
}

TEST_F(StyleTask, NewFillKindRecentresTheGradientPoint)
{
    CLine* pLine = AddLine(*this, 0);
    CSettings own = Style(pLine);
    own.m_gradientPoint = CPoint(5, 5);
    // Group 18 plants a point away from the centre, directly on the object and outside the
    // history, so it is part of the state that undo must restore.
    pLine->ApplySettings(own, 18, FALSE);
    CRect rc;
    pLine->GetRect(&rc);
    // Were the centre at (5, 5) already, the check for recentring would prove nothing.
    ASSERT_NE(rc.CenterPoint(), CPoint(5, 5));
    Select({pLine});
    CSettings fill;
    fill.m_fillKind = kFillHatch;
    // Group 14 does not copy the gradient point, as the table of groups shows, so the new centre
    // comes from the task itself and undo has to restore the point separately.
    ExpectRoundTrip([&] { return new CChangeSettingsTask(&m_doc, fill, 14); });
    EXPECT_EQ(Style(pLine).m_fillKind, kFillHatch);
    EXPECT_EQ(Style(pLine).m_gradientPoint, rc.CenterPoint());
    m_stack.Undo();
    EXPECT_EQ(Style(pLine).m_fillKind, kFillSolid);
    EXPECT_EQ(Style(pLine).m_gradientPoint, CPoint(5, 5)); // its own again
}

TEST_F(StyleTask, DrawTaskChangesAnUnselectedObject)
{
    CComplexDraw* a = AddGroup(*this, 0, RGB(1, 0, 0));
    CComplexDraw* b = AddGroup(*this, 3000, RGB(2, 0, 0));
    a->SetColorMark(1);
    b->SetColorMark(1);
    // The selection holds a while the task is aimed at b, which shows that the object passed in
    // counts and not the selection.
    Select({a});
    // Without the immediate flag only the object repaints; the selection
    // stays as it was.
    ExpectRoundTrip([&] { return new CChangeSettingsDrawTask(&m_doc, b, WithFill(RGB(3, 3, 3)), 8, 0); });
    EXPECT_EQ(Style(b).m_fillColor, RGB(3, 3, 3));
    EXPECT_EQ(Style(a).m_fillColor, RGB(1, 0, 0)); // colour marks are not followed
    m_stack.Undo();
    EXPECT_EQ(Style(b).m_fillColor, RGB(2, 0, 0));
    EXPECT_STREQ(CChangeSettingsDrawTask(&m_doc, b, CSettings(), 8, 0).GetName(),
                 "Changement Attribut");
}

// -- Extrusion --

TEST(ExtrusionRule, ShadowOrRemoval)
{
    // The last parameter is the kind. Kind -1 removes whatever the offsets are. Kinds 0 and 1
    // remove when both offsets are 0 and the scale is 1, so a scale of 0.9 is enough to keep kind
    // 0. Kind 2 removes when dx is 0, even with dy at 5. Kinds 3 and 4 stay without any offset.
    struct Case {
        CExtrusionParams params;
        bool removes;
    } cases[] = {
        {{0, 0, 1.0, 4, -1}, true},  {{3, 4, 0.5, 4, -1}, true}, {{0, 5, 1.0, 4, 2}, true},
        {{0, 5, 1.0, 4, 1}, false},  {{0, 0, 1.0, 4, 1}, true},  {{0, 0, 1.0, 4, 0}, true},
        {{0, 0, 1.0, 4, 4}, false},  {{0, 0, 1.0, 4, 3}, false}, {{1, 0, 1.0, 4, 2}, false},
        {{0, 0, 0.9, 4, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CExtrusionTask::AsksRemoval(c.params), c.removes)
            << c.params.dx << "," << c.params.dy << "," << c.params.scale << " kind "
            << c.params.type;
}

using ExtrusionTask = UndoHarness;

TEST_F(ExtrusionTask, RemovingShadowsOfTwoWhenOneHasNone)
{
    CLine* a = AddLine(*this, 0);
    CLine* b = AddLine(*this, 3000);
    const CExtrusionParams shadow(200, 300, 1.0, 4, 1);
    // Built directly on the object, so the shadow belongs to the starting state and the history
    // holds nothing of it.
    a->BuildExtrusion(&shadow);
    Select({a, b});
    ExpectRoundTrip([&] { return new CExtrusionTask(&m_doc, -1); });
    EXPECT_FALSE(a->HasExtrusion());
    m_stack.Undo();
    EXPECT_EQ(a->GetExtrusionType(), 1);
    // Undo restores object by object: a gets its kind 1 back, and b, which had no shadow, must not
    // receive one.
    EXPECT_FALSE(b->HasExtrusion());
}

TEST_F(ExtrusionTask, FormerStillExtrusionComesBack)
{
    CLine* a = AddLine(*this, 0);
    // No offset and a scale of 1 would mean removal for kinds 0 and 1, but kind 3 is a real
    // extrusion. Undo has to rebuild it in spite of its zero offsets.
    const CExtrusionParams still(0, 0, 1.0, 4, 3);
    a->BuildExtrusion(&still);
    ASSERT_EQ(a->GetExtrusionType(), 3);
    Select({a});
    m_stack.AddTask(new CExtrusionTask(&m_doc, -1));
    EXPECT_FALSE(a->HasExtrusion());
    m_stack.Undo();
    EXPECT_EQ(a->GetExtrusionType(), 3);
}

TEST_F(ExtrusionTask, OneObjectExchangesItsParameters)
{
    CLine* a = AddLine(*this, 0);
    // The object is handed to the task, so nothing needs to be selected.
    auto* pTask = new CExtrusionTask(&m_doc, a, CExtrusionParams(100, 100, 1.0, 4, 0));
    EXPECT_STREQ(pTask->GetName(), "Extrusion");
    const Snapshot before = Snap();
    m_stack.AddTask(pTask);
    // Once done, the task holds the object's former parameters in exchange for its own. They stand
    // for no shadow, which is why the label changes from here on.
    EXPECT_EQ(a->GetExtrusionType(), 0);
    EXPECT_STREQ(pTask->GetName(), "Suppression Ombre"); // names the former shadow
    m_stack.Undo();
    EXPECT_FALSE(a->HasExtrusion());
    EXPECT_EQ(Snap(), before);
    m_stack.Redo();
    EXPECT_EQ(a->GetExtrusionType(), 0);
}

TEST_F(ExtrusionTask, Labels)
{
    // These tasks are never run; the label follows from the parameters alone. Kind 3 reads as an
    // extrusion, kind 2 as a shadow.
    EXPECT_STREQ(CExtrusionTask(&m_doc, -1).GetName(), "Suppression Ombre");
    EXPECT_STREQ(CExtrusionTask(&m_doc, CExtrusionParams(1, 1, 1.0, 4, 3)).GetName(), "Extrusion");
    EXPECT_STREQ(CExtrusionTask(&m_doc, CExtrusionParams(1, 1, 1.0, 4, 2)).GetName(), "Ombre");
}
