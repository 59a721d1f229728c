// The geometry of the handle drags: factors, mirrors, angles, steps.
#include "view/input/MouseStates.h"
#include "view/tools/TransformGeometry.h"

#include <gtest/gtest.h>
#include <numbers>

namespace {

constexpr double kDeg = std::numbers::pi / 180;

} // namespace

TEST(TransformGeometry, ScalingFactorsFromTheDraggedHandle)
{
    const CRect frame(0, 0, 1000, 500);
    const struct {
        int state;
        CPoint q;
        bool flag; // Shift up
        double fx, fy;
    } cases[] = {
        // A corner keeps the proportions: the smaller factor, own signs.
        {MS_SIZE_BR_DRAGGING, {2000, 750}, true, 1.5, 1.5},
        {MS_SIZE_BR_DRAGGING, {2000, 750}, false, 2.0, 1.5},
        // Past the opposite corner the image is mirrored.
        {MS_SIZE_BR_DRAGGING, {-500, -1000}, true, -0.5, -0.5},
        {MS_SIZE_TR_DRAGGING, {500, -500}, false, 0.5, 2.0},
        {MS_SIZE_TL_DRAGGING, {1500, 0}, false, -0.5, 1.0},
        {MS_SIZE_BL_DRAGGING, {500, 1000}, false, 0.5, 2.0},
        // An edge near its mirror position snaps to an exact mirror.
        {MS_SIZE_R_DRAGGING, {-1050, 0}, true, -1.0, 1.0},
        {MS_SIZE_R_DRAGGING, {-1050, 0}, false, -1.05, 1.0},
        {MS_SIZE_L_DRAGGING, {1950, 0}, true, -1.0, 1.0},
        {MS_SIZE_B_DRAGGING, {0, -600}, true, 1.0, -1.2},
        {MS_SIZE_T_DRAGGING, {0, 250}, true, 1.0, 0.5},
    };
    for (const auto& c : cases) {
        const ScaleFactors f = ScaleFromHandle(c.state, frame, c.q, c.flag);
        EXPECT_DOUBLE_EQ(f.fx, c.fx) << c.state << " " << c.q.x;
        EXPECT_DOUBLE_EQ(f.fy, c.fy) << c.state << " " << c.q.y;
    }
    // A flat frame keeps factor 1 on its flat axis.
    const ScaleFactors flat = ScaleFromHandle(MS_SIZE_BR_DRAGGING, CRect(0, 0, 0, 500), {300, 1000}, false);
    EXPECT_DOUBLE_EQ(flat.fx, 1.0);
    EXPECT_DOUBLE_EQ(flat.fy, 2.0);
}

TEST(TransformGeometry, RotationAnglesAndFifteenDegreeSteps)
{
    // Clockwise on the screen (y down) from the press direction.
    EXPECT_NEAR(RotationAngle({100, 0}, {0, 100}), 90 * kDeg, 1e-9);
    EXPECT_NEAR(RotationAngle({100, 0}, {0, -100}), 270 * kDeg, 1e-9);
    // The press direction itself is a full turn; a zero vector too.
    EXPECT_DOUBLE_EQ(RotationAngle({100, 0}, {50, 0}), 2 * std::numbers::pi);
    EXPECT_NEAR(RotationAngle({0, 0}, {50, 0}), 270 * kDeg, 1e-9);

    EXPECT_NEAR(SnapToFifteenDegrees(20 * kDeg), 15 * kDeg, 1e-12);
    EXPECT_NEAR(SnapToFifteenDegrees(15 * kDeg), 0.0, 1e-12);
    EXPECT_NEAR(SnapToFifteenDegrees(10 * kDeg), 0.0, 1e-12);
    EXPECT_NEAR(SnapToFifteenDegrees(359 * kDeg), 345 * kDeg, 1e-12);
}

TEST(TransformGeometry, TheRequestOfAFinishedDragTurnsAboutTheAnchor)
{
    const CRect frame(100, 200, 1100, 701);
    const struct {
        int state;
        int kind;
        double v1, v2;
        CPoint centre;
    } cases[] = {
        {MS_SIZE_TR_DRAGGING, 6, 2.0, 3.0, {100, 701}},
        {MS_SIZE_BL_DRAGGING, 6, 2.0, 3.0, {1100, 200}},
        {MS_SIZE_L_DRAGGING, 6, 2.0, 1.0, {1100, 200}},
        {MS_SIZE_B_DRAGGING, 6, 1.0, 3.0, {1100, 200}},
        {MS_SLANT_T_DRAGGING, 2, 2.0, 0.0, {600, 701}},
        {MS_SLANT_L_DRAGGING, 3, 2.0, 0.0, {1100, 450}},
        {MS_ROTATE_DRAGGING, 1, 2.0, 0.0, {7, 9}},
    };
    for (const auto& c : cases) {
        const TransformRequest r = RequestForHandle(c.state, frame, 2.0, 3.0, {7, 9});
        EXPECT_EQ(r.kind, c.kind) << c.state;
        EXPECT_EQ(r.value1, c.v1) << c.state;
        EXPECT_EQ(r.value2, c.v2) << c.state;
        EXPECT_EQ(CPoint(r.centreX, r.centreY), c.centre) << c.state;
        EXPECT_EQ(r.copies, 0);
        EXPECT_EQ(r.secondKind, 0);
    }
}
