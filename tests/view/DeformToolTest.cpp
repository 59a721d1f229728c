// The free deformation mode of graphic text: handles grabbed and dragged,
// kept or cancelled, and the deformation commands that end in one step.
#include "document/CAppState.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "platform/win/WinTypes.h"
#include "resources/CommandIds.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/graphictext/HandleDrag.h"
#include "tests/view/MouseScene.h"
#include "tests/view/ViewCommands.h"
#include "platform/win/UiNumbers.h"
#include "view/input/MouseStates.h"
#include "document/CPage.h"
#include "view/tools/CDeformTool.h"

#include <QApplication>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using graphictext_test::SamePoints;

namespace view_test {
namespace deform_tool_test {

TEST(DeformHandles, GrabbedStrictlyWithinTenPixels)
{
    const std::vector<CPoint> handles{{100, 100}, {200, 100}};
    const struct {
        CPoint p;
        int found;
    } rows[] = {
        {{100, 100}, 0}, {{109, 100}, 0}, {{110, 100}, -1}, {{106, 107}, 0}, {{107, 108}, -1}, {{195, 103}, 1},
    };
    for (const auto& r : rows)
        EXPECT_EQ(FindDeformHandle(handles, r.p), r.found) << r.p.x << "," << r.p.y;
}

TEST(DeformHandles, ThreePixelsStartTheDrag)
{
    EXPECT_FALSE(IsDeformDrag({50, 50}, {52, 52}));
    EXPECT_FALSE(IsDeformDrag({50, 50}, {48, 48}));
    EXPECT_TRUE(IsDeformDrag({50, 50}, {53, 50}));
    EXPECT_TRUE(IsDeformDrag({50, 50}, {50, 47}));
}

TEST(DeformHandles, FreeGridRowsAndColumns)
{
    const struct {
        bool ctrl, alt;
        std::vector<int> moved; // besides handle 6
    } rows[] = {
        {false, false, {}},
        {false, true, {2, 10, 14}}, // its row: 4 apart
        {true, false, {4, 5, 7}},   // its column: the group of four
        {true, true, {4, 5, 7}},    // both: the column
    };
    for (const auto& r : rows) {
        std::vector<POINT> h(16, POINT{0, 0});
        MoveGridNeighbours(h, 6, CPoint(5, -3), r.ctrl, r.alt);
        std::vector<int> moved;
        for (int i = 0; i < 16; ++i)
            if (h[size_t(i)].x == 5 && h[size_t(i)].y == -3)
                moved.push_back(i);
        EXPECT_EQ(moved, r.moved) << r.ctrl << r.alt;
    }
}

struct DeformScene : MouseScene {
    DeformScene()
    {
        block = Put(*this, graphictext_test::MakeBlock("Onde", 1, 72.0).release(), 2000000, 3000000);
        Page()->SelectObject(block, FALSE);
    }
    CDeformTool& Tool() { return view.Tool<CDeformTool>(); }
    std::vector<POINT> HandlesOf() const
    {
        std::vector<POINT> h(64);
        h.resize(size_t(block->GetDeformationHandles(h.data())));
        return h;
    }
    // The device point of handle i of the running deformation.
    CPoint HandleOnScreen(int i)
    {
        const POINT h = Tool().Handles()[size_t(i)];
        return Device(CPoint(h.x, h.y) + Offset(block));
    }
    void Key(UINT key) { view.OnKeyDown(key, 1, 0); }
    int Tasks() { return doc.m_taskStack.GetDoneCount(); }
    CTTBlock* block = nullptr;
};


TEST(DeformTool, ANewDeformationCancelledLeavesTheTextUndeformed)
{
    DeformScene s;
    const int tasks = s.Tasks();
    Command(s, ID_DEFORMATION_FREE);
    ASSERT_TRUE(s.Tool().IsRunning());
    EXPECT_EQ(AppEditMode(), EditMode::FreeDeformation);
    EXPECT_TRUE(Update(s, ID_END_DEFORMATION_KEEP).m_bEnabled);
    EXPECT_NE(s.block->FindDeformation(), nullptr) << "the preview";
    s.Key(VK_ESCAPE);
    EXPECT_FALSE(s.Tool().IsRunning());
    EXPECT_EQ(AppEditMode(), EditMode::Selection);
    EXPECT_EQ(s.block->FindDeformation(), nullptr);
    EXPECT_EQ(s.Tasks(), tasks);
}

TEST(DeformTool, TheSphereRadiusTypedInItsDialogMovesTheHandlesAndValiderKeepsIt)
{
    DeformScene s;
    Command(s, ID_DEFORMATION_SPHERE);
    ASSERT_TRUE(s.Tool().IsRunning());
    auto* dialog = dynamic_cast<CDlgSpesParamSphere*>(s.Tool().ParamDialog());
    ASSERT_NE(dialog, nullptr);
    const double f = CDlgSpesParam::UnitFactor();
    dialog->SetDlgItemText(CDlgSpesParamSphere::IDC_RADIUS, FormatUiNumber("%g", 1500 * f));
    const std::vector<POINT> h = s.Tool().Handles();
    ASSERT_GE(h.size(), 3u);
    EXPECT_EQ(h[1].x - h[2].x, 1500000);
    EXPECT_TRUE(SamePoints(s.HandlesOf(), h)) << "the deformation follows at once";

    // Dragging the pole in the view: the dialog's numbers follow.
    const CPoint pole = s.HandleOnScreen(0);
    s.Drag(pole, {pole + CPoint(0, 10), pole + CPoint(0, 20)});
    double radius = 0;
    int latitude = 0, longitude = 0;
    CDlgSpesParamSphere::Measure(s.Tool().Handles(), radius, latitude, longitude);
    EXPECT_NE(latitude, 0) << "the pole moved";
    EXPECT_EQ(dialog->m_nLatitude, latitude);

    dialog->SendMessage(WM_COMMAND, IDOK, 0);
    EXPECT_FALSE(s.Tool().IsRunning());
    EXPECT_EQ(s.Tool().ParamDialog(), nullptr);
    EXPECT_EQ(s.Tasks(), 1);
    QApplication::processEvents();
}

TEST(DeformTool, DraggedAndKeptIsOneStepThatUndoes)
{
    DeformScene s;
    Command(s, ID_DEFORMATION_FREE);
    const CPoint corner = s.HandleOnScreen(0);
    s.Drag(corner + CPoint(2, 2), {corner + CPoint(-10, -20), corner + CPoint(-20, -40)});
    const std::vector<POINT> dragged = s.Tool().Handles();
    s.Key(VK_RETURN);
    EXPECT_FALSE(s.Tool().IsRunning());
    ASSERT_NE(s.block->FindDeformation(), nullptr);
    EXPECT_TRUE(SamePoints(s.HandlesOf(), dragged));
    EXPECT_EQ(s.Tasks(), 1);
    s.doc.m_taskStack.Undo();
    EXPECT_EQ(s.block->FindDeformation(), nullptr);
}

TEST(DeformTool, ModifyingThenCancellingGivesTheHandlesBack)
{
    DeformScene s;
    Command(s, ID_DEFORMATION_FREE);
    const CPoint corner = s.HandleOnScreen(15);
    s.Drag(corner, {corner + CPoint(30, 30)});
    s.Key(VK_RETURN);
    const std::vector<POINT> earlier = s.HandlesOf();
    ASSERT_EQ(s.Tasks(), 1);

    Command(s, ID_DEFORMATION_EDIT);
    ASSERT_TRUE(s.Tool().IsRunning());
    const CPoint h = s.HandleOnScreen(5);
    s.Drag(h, {h + CPoint(0, 25)});
    s.Key(VK_ESCAPE);
    EXPECT_TRUE(SamePoints(s.HandlesOf(), earlier));
    EXPECT_EQ(s.Tasks(), 1) << "no task";

    Command(s, ID_DEFORMATION_EDIT);
    s.Drag(s.HandleOnScreen(5), {s.HandleOnScreen(5) + CPoint(0, 25)});
    view_test::Command(s, ID_END_DEFORMATION_KEEP);
    EXPECT_EQ(s.Tasks(), 2);
    EXPECT_FALSE(SamePoints(s.HandlesOf(), earlier));
    s.doc.m_taskStack.Undo();
    EXPECT_TRUE(SamePoints(s.HandlesOf(), earlier));
}

TEST(DeformTool, APressStaysAPressUnderThreePixels)
{
    DeformScene s;
    Command(s, ID_DEFORMATION_FREE);
    const std::vector<POINT> before = s.Tool().Handles();
    const CPoint h = s.HandleOnScreen(3);
    s.Drag(h, {h + CPoint(2, 2)});
    EXPECT_TRUE(SamePoints(s.Tool().Handles(), before));
    s.Drag(h, {h + CPoint(3, 0)});
    EXPECT_FALSE(SamePoints(s.Tool().Handles(), before));
    s.Key(VK_ESCAPE);
}

TEST(DeformTool, TheHandlesSurviveAZoom)
{
    DeformScene s;
    Command(s, ID_DEFORMATION_FREE);
    const std::vector<POINT> before = s.Tool().Handles();
    s.view.m_zoom *= 1.5;
    s.Paint();
    EXPECT_TRUE(s.Tool().IsRunning());
    EXPECT_TRUE(SamePoints(s.Tool().Handles(), before));
    const CPoint h = s.HandleOnScreen(3);
    s.Drag(h, {h + CPoint(12, 0)});
    EXPECT_FALSE(SamePoints(s.Tool().Handles(), before)) << "grabbed at the new zoom";
    s.Key(VK_RETURN);
}

TEST(DeformTool, APresetShapeOnADeformedTextIsOneStep)
{
    DeformScene s;
    Command(s, 32886 + 4);
    ASSERT_NE(s.block->FindDeformation(), nullptr);
    const std::vector<POINT> first = s.HandlesOf();
    Command(s, 32886 + 9);
    EXPECT_EQ(s.Tasks(), 2);
    EXPECT_FALSE(SamePoints(s.HandlesOf(), first));
    s.doc.m_taskStack.Undo();
    EXPECT_TRUE(SamePoints(s.HandlesOf(), first));
    Command(s, ID_DEFORMATION_CANCEL);
    EXPECT_EQ(s.block->FindDeformation(), nullptr);
    Command(s, ID_DEFORMATION_CANCEL);
    EXPECT_EQ(s.Tasks(), 2) << "nothing to cancel: no task";
}

// Away from every handle, a press where the deformation allows its first
// handle puts that handle there and drags it; elsewhere nothing moves.
TEST(DeformTool, APressOffTheHandlesMovesTheFirstWhereAllowed)
{
    for (UINT command : {UINT(ID_DEFORMATION_PERSPECTIVE), UINT(ID_DEFORMATION_FREE)}) {
        SCOPED_TRACE(command);
        DeformScene s;
        Command(s, command);
        ASSERT_TRUE(s.Tool().IsRunning());
        const std::vector<POINT> before = s.Tool().Handles();
        CRect text;
        s.block->GetTextBounds(&text, FALSE);
        // Beside the text, half way down: the perspective's place for it;
        // the free grid is tried far from its handles.
        const bool perspective = command == ID_DEFORMATION_PERSPECTIVE;
        const CPoint target = perspective ? CPoint(text.left - 600000, text.CenterPoint().y)
                                          : CPoint(text.left - 3000000, text.bottom + 3000000);
        const CPoint press = s.Device(target + s.Offset(s.block));
        std::vector<CPoint> device;
        for (size_t i = 0; i < before.size(); ++i)
            device.push_back(s.HandleOnScreen(int(i)));
        ASSERT_EQ(FindDeformHandle(device, press), -1);
        s.view.OnLButtonDown(MK_LBUTTON, press);
        if (perspective) {
            EXPECT_EQ(s.view.GetMouseState(), MS_DEFORM_DRAGGING);
            EXPECT_EQ(s.Tool().DraggedHandle(), 0);
            const POINT h0 = s.Tool().Handles()[0];
            // Within a pixel at the view's zoom.
            EXPECT_NEAR(h0.x, target.x, 60000);
            EXPECT_NEAR(h0.y, target.y, 60000);
        } else {
            EXPECT_EQ(s.view.GetMouseState(), MS_DEFORM_IDLE);
            EXPECT_TRUE(SamePoints(s.Tool().Handles(), before));
        }
        s.view.OnLButtonUp(0, press);
        s.Key(VK_ESCAPE);
    }
}

// Dragged with the mouse toward what the deformation's rule refuses, the
// perspective's vanishing point stops short of the text and of a corner
// zone, the spiral's centre half a text height from the text's band: each
// where the rule, walked over the same places, stops it.
TEST(DeformTool, DraggedHandlesStopAtTheDeformationsRule)
{
    const struct {
        UINT command;
        CPoint step; // pixels
    } drags[] = {
        {ID_DEFORMATION_PERSPECTIVE, {3, 0}},  // right, into the text
        {ID_DEFORMATION_PERSPECTIVE, {0, -3}}, // up, into the upper-left corner
        {ID_DEFORMATION_SPIRAL, {0, -3}},      // up, into the text's band
    };
    for (const auto& d : drags) {
        SCOPED_TRACE(testing::Message() << d.command << " by " << d.step.x << "," << d.step.y);
        DeformScene s;
        s.view.m_zoom *= 2;
        s.Paint();
        Command(s, d.command);
        ASSERT_TRUE(s.Tool().IsRunning());
        CRect text;
        s.block->GetTextBounds(&text, FALSE);
        const POINT start = s.Tool().Handles()[0];
        const CPoint press = s.HandleOnScreen(0);
        // Across the text, above it in the corner zone, to the band's middle.
        const int distance = d.step.x ? text.right - start.x
                             : d.command == ID_DEFORMATION_SPIRAL ? start.y - text.CenterPoint().y
                                                                  : start.y - text.top + text.Height() / 2;
        const int steps = DocToDevice(distance, s.view.m_zoom) / 3;
        ASSERT_GT(steps, 10);

        std::unique_ptr<CTransfoSpes> model(s.block->FindDeformation()->Clone());
        std::vector<POINT> places;
        s.view.OnMouseMove(0, press);
        s.view.OnLButtonDown(MK_LBUTTON, press);
        for (int i = 1; i <= steps; ++i) {
            const CPoint p = press + CPoint(d.step.x * i, d.step.y * i);
            s.view.OnMouseMove(MK_LBUTTON, p);
            CPoint doc;
            DeviceToDocPoint(doc, p.x, p.y, s.view.m_zoom);
            const CPoint place = s.Offset(s.block);
            places.push_back(POINT{doc.x + s.view.m_scrollOrigin.x - place.x, doc.y + s.view.m_scrollOrigin.y - place.y});
        }
        const POINT stop = s.Tool().Handles()[0];
        s.view.OnLButtonUp(0, press + CPoint(d.step.x * steps, d.step.y * steps));

        EXPECT_EQ(CPoint(stop), CPoint(graphictext_test::DragByRule(*model, start, places, 0)));
        EXPECT_TRUE(model->CanPlaceHandle(stop.x, stop.y, TRUE, 0));
        // Within a step of the limit, on the allowed side.
        const int step = DeviceToDoc(3, s.view.m_zoom);
        if (d.command == ID_DEFORMATION_SPIRAL) {
            const int limit = text.bottom + text.Height() / 2;
            EXPECT_GT(stop.y, limit);
            EXPECT_LE(stop.y - step, limit + 1);
        } else if (d.step.x) {
            EXPECT_LT(stop.x, text.left);
            EXPECT_GE(stop.x + step, text.left - 1);
        } else {
            EXPECT_GT(stop.y, text.top);
            EXPECT_LE(stop.y - step, text.top + 1);
        }
        // The deformation has the handle where the tool shows it.
        EXPECT_EQ(CPoint(s.HandlesOf()[0]), CPoint(stop));
        s.Key(VK_ESCAPE);
    }
}

// The sphere's pole stays inside its outline while dragged; with Ctrl it
// carries the whole sphere, however far the pointer jumps.
TEST(DeformTool, TheSpheresPoleStaysInsideUnlessItCarriesTheSphere)
{
    DeformScene s;
    Command(s, ID_DEFORMATION_SPHERE);
    ASSERT_TRUE(s.Tool().IsRunning());
    const std::vector<POINT> before = s.Tool().Handles();
    const int radius = DocToDevice(before[1].x - before[2].x, s.view.m_zoom);
    const CPoint pole = s.HandleOnScreen(0);
    s.Drag(pole, {pole + CPoint(3 * radius, 0)});
    EXPECT_TRUE(SamePoints(s.Tool().Handles(), before)) << "outside the outline: refused";
    s.Drag(pole, {pole + CPoint(3 * radius, 0)}, MK_CONTROL);
    // All three by the same offset: the pointer's, within the pixel the
    // pole was taken at.
    const std::vector<POINT> moved = s.Tool().Handles();
    const CPoint offset(moved[0].x - before[0].x, moved[0].y - before[0].y);
    const int pixel = DeviceToDoc(1, s.view.m_zoom);
    EXPECT_NEAR(offset.x, DeviceToDoc(3 * radius, s.view.m_zoom), pixel);
    EXPECT_NEAR(offset.y, 0, pixel);
    for (size_t i = 1; i < 3; ++i)
        EXPECT_EQ(CPoint(moved[i].x - before[i].x, moved[i].y - before[i].y), offset) << i;
    s.Key(VK_ESCAPE);
}

// A new circle and "Centrer" put the circle's centre on the middle of what
// the user sees of the sheet: the current label of a shared A4 sheet of
// 2 x 2 labels, the panel of a folded card that holds the text (the text
// wider than the card, so that the circle does not hang below it).
TEST(DeformTool, TheCircleIsCentredOnTheVisiblePartOfTheSheet)
{
    const struct {
        const char* name;
        int part, folds;
        CPoint at;     // the block's place from the sheet's corner
        CPoint centre; // the expected middle, from the sheet's corner
    } rows[] = {
        // Labels 10 x 14 cm from (2.5, 4 mm), 10.5 x 14.85 cm apart: label 4
        // starts at (107.5, 152.5 mm).
        {"label 4 of 2 x 2", 4, 0, {11000000, 16000000}, {15750000, 22250000}},
        {"label 1 of 2 x 2", 1, 0, {500000, 600000}, {5250000, 7400000}},
        // A4 folded once down the middle, then once across.
        {"right panel of a card", 0, 1, {11000000, 2000000}, {15750000, 14850000}},
        {"left panel of a card", 0, 1, {-3000000, 2000000}, {5250000, 14850000}},
        {"lower panel of a card", 0, -1, {-3000000, 16000000}, {10500000, 22275000}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        DeformScene s;
        CPage& page = *s.Page();
        page.m_ptPosition = CPoint(3000000, 2500000);
        page.m_pageSize = CSize(21000000, 29700000);
        page.m_grid.SetValues(r.part ? CPoint(10500000, 14850000) : CPoint(), r.part ? CSize(10000000, 14000000) : CSize(),
                              r.part ? CPoint(250000, 400000) : CPoint(), 0, r.folds, r.part ? 2 : 0, r.part ? 2 : 0);
        page.SetPartIndex(r.part);
        // A text wider than the card on the folded ones.
        auto* block = Put(s, graphictext_test::MakeBlock(r.part ? "Onde" : "Joyeux anniversaire", 1, 72.0).release(),
                          r.at.x, r.at.y);
        page.SelectObject(block, FALSE);
        s.block = block;
        CRect text;
        block->GetTextBounds(&text, FALSE);
        if (!r.part)
            ASSERT_GT(text.Width(), page.m_pageSize.cx);
        const CPoint expected = page.m_ptPosition + r.centre;

        Command(s, ID_DEFORMATION_CIRCLE);
        ASSERT_TRUE(s.Tool().IsRunning());
        EXPECT_EQ(CPoint(s.Tool().Handles()[1]) + s.Offset(block), expected) << "a new circle";
        auto* dialog = dynamic_cast<CDlgSpesParamCercle*>(s.Tool().ParamDialog());
        ASSERT_NE(dialog, nullptr);
        // Moved away by a drag of its centre, then centred.
        const CPoint centre = s.HandleOnScreen(1);
        s.Drag(centre, {centre + CPoint(-40, 30)});
        ASSERT_NE(CPoint(s.Tool().Handles()[1]) + s.Offset(block), expected);
        dialog->SendMessage(WM_COMMAND, MAKEWPARAM(CDlgSpesParamCercle::IDC_CENTRE, BN_CLICKED), 0);
        EXPECT_EQ(CPoint(s.Tool().Handles()[1]) + s.Offset(block), expected) << "Centrer";
        EXPECT_EQ(CPoint(s.HandlesOf()[1]) + s.Offset(block), expected) << "the deformation follows";
        s.Key(VK_ESCAPE);
    }
}

// The wheel and "+"/"-" change the control value: the spiral's opening
// grows by a tenth a step down or on "+", shrinks on the way back; the
// free grid has none.
TEST(DeformTool, TheWheelAndPlusMinusChangeTheControlValue)
{
    DeformScene s;
    auto wheelDown = [&] {
        const QPointF at(100, 100);
        QWheelEvent event(at, s.Window()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(s.Window(), &event);
    };
    Command(s, ID_DEFORMATION_SPIRAL);
    ASSERT_TRUE(s.Tool().IsRunning());
    const int start = int(s.Tool().Handles()[1].y);
    ASSERT_GT(start, 0);
    wheelDown();
    const int grown = int(s.Tool().Handles()[1].y);
    EXPECT_EQ(grown, int(start * 1.1 + 0.5));
    EXPECT_EQ(int(s.HandlesOf()[1].y), grown) << "the deformation follows";
    auto* spiral = dynamic_cast<CDlgSpesParamSpirale*>(s.Tool().ParamDialog());
    ASSERT_NE(spiral, nullptr);
    EXPECT_NEAR(spiral->m_dGrowth, grown / 1000.0, 1e-9) << "so does its dialog";
    EXPECT_EQ(s.view.GetMouseState(), MS_DEFORM_IDLE);
    s.view.OnChar('-', 1, 0);
    EXPECT_EQ(int(s.Tool().Handles()[1].y), int(grown / 1.1 + 0.5));
    s.view.OnChar('+', 1, 0);
    EXPECT_GT(int(s.Tool().Handles()[1].y), int(grown / 1.1 + 0.5));
    s.Key(VK_ESCAPE);

    Command(s, ID_DEFORMATION_FREE);
    const std::vector<POINT> grid = s.Tool().Handles();
    const CPoint origin = s.view.m_scrollOrigin;
    wheelDown();
    EXPECT_TRUE(SamePoints(s.Tool().Handles(), grid));
    EXPECT_EQ(s.view.m_scrollOrigin, origin) << "the wheel does not scroll meanwhile";
    s.Key(VK_ESCAPE);
}

} // namespace deform_tool_test
} // namespace view_test
