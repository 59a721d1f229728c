/*
 * Turns a handle drag into numbers and then into a transform request. ScaleFromHandle and
 * RotationAngle measure the pointer, SnapToFifteenDegrees steps an angle, and RequestForHandle
 * packs the result with the point that stays fixed. The functions keep no state, so a scaling drag
 * must pass the same state and frame to both measuring and packing for the anchors to agree.
 */
#include "view/tools/TransformGeometry.h"

#include "view/input/MouseStates.h"

#include <cmath>
#include <numbers>

namespace {

// Signed distance past the anchor side, over the extent; 1 when flat.
double Factor(double distance, double extent) { return extent == 0 ? 1.0 : distance / extent; }

double ExactMirror(double f) { return f > -1.1 && f < -0.9 ? -1.0 : f; }

} // namespace

ScaleFactors ScaleFromHandle(int state, const CRect& frame, CPoint q, bool bFlag)
{
    const double w = double(frame.right) - frame.left, h = double(frame.bottom) - frame.top;
    // With a frame from 100 to 300 and the pointer at 400, fromLeft is 300 / 200 = 1.5 and
    // fromRight is -100 / 200 = -0.5: a left handle pulled past the right edge mirrors at half
    // width.
    const double fromLeft = Factor(double(q.x) - frame.left, w), fromRight = Factor(double(frame.right) - q.x, w);
    const double fromTop = Factor(double(q.y) - frame.top, h), fromBottom = Factor(double(frame.bottom) - q.y, h);
    ScaleFactors f;
    switch (state) {
    case MS_SIZE_TR_DRAGGING: f = {fromLeft, fromBottom}; break;
    case MS_SIZE_TL_DRAGGING: f = {fromRight, fromBottom}; break;
    case MS_SIZE_BR_DRAGGING: f = {fromLeft, fromTop}; break;
    case MS_SIZE_BL_DRAGGING: f = {fromRight, fromTop}; break;
    case MS_SIZE_L_DRAGGING: f.fx = fromRight; break;
    case MS_SIZE_R_DRAGGING: f.fx = fromLeft; break;
    case MS_SIZE_T_DRAGGING: f.fy = fromBottom; break;
    case MS_SIZE_B_DRAGGING: f.fy = fromTop; break;
    default: return f;
    }
    if (!bFlag)
        return f;
    // The test relies on the corner states coming before the edge states. Corner factors 1.5 and
    // -0.8 become 0.8 and -0.8.
    if (state <= MS_SIZE_BL_DRAGGING) {
        const double m = std::min(std::abs(f.fx), std::abs(f.fy));
        f.fx = std::copysign(m, f.fx);
        f.fy = std::copysign(m, f.fy);
    } else {
        f.fx = ExactMirror(f.fx);
        f.fy = ExactMirror(f.fy);
    }
    return f;
}

double RotationAngle(CPoint s, CPoint m)
{
    const double ls = std::hypot(double(s.x), double(s.y)), lm = std::hypot(double(m.x), double(m.y));
    // Rounding can push the quotient just past 1, where acos gives NaN, hence the clamp.
    const double cosine = ls == 0 || lm == 0 ? 0.0 : std::clamp((double(s.x) * m.x + double(s.y) * m.y) / (ls * lm), -1.0, 1.0);
    const double a = std::acos(cosine);
    // acos covers half a turn, and the sign of the cross product picks the side. From (1, 0) to
    // (0, 1), which is down on the screen, it is -1 and the angle is pi / 2; equal directions give
    // 2 pi.
    return double(s.y) * m.x - double(s.x) * m.y < 0 ? a : 2 * std::numbers::pi - a;
}

double SnapToFifteenDegrees(double angle)
{
    const double step = std::numbers::pi / 12;
    int k = 1;
    // The tolerance keeps a rounding error above a multiple from counting as past it. 50 degrees
    // stops at k = 4 and gives 45; a full turn gives 345.
    while (k < 25 && k * step < angle - 1e-12)
        ++k;
    return (k - 1) * step;
}

TransformRequest RequestForHandle(int state, const CRect& frame, double fx, double fy, CPoint centre)
{
    TransformRequest r;
    for (int i = 0; i < 3; ++i)
        r.firstColor[i] = r.lastColor[i] = 0x02000000;
    const CPoint midH((frame.left + frame.right) / 2, 0), midV(0, (frame.top + frame.bottom) / 2);
    auto set = [&r](int kind, double a, double b, int x, int y) {
        r.kind = kind;
        r.value1 = a;
        r.value2 = b;
        r.centreX = x;
        r.centreY = y;
    };
    switch (state) {
    case MS_SIZE_TR_DRAGGING: set(6, fx, fy, frame.left, frame.bottom); break;
    case MS_SIZE_TL_DRAGGING: set(6, fx, fy, frame.right, frame.bottom); break;
    case MS_SIZE_BR_DRAGGING: set(6, fx, fy, frame.left, frame.top); break;
    case MS_SIZE_BL_DRAGGING: set(6, fx, fy, frame.right, frame.top); break;
    case MS_SIZE_L_DRAGGING: set(6, fx, 1.0, frame.right, frame.top); break;
    case MS_SIZE_R_DRAGGING: set(6, fx, 1.0, frame.left, frame.top); break;
    case MS_SIZE_T_DRAGGING: set(6, 1.0, fy, frame.right, frame.bottom); break;
    case MS_SIZE_B_DRAGGING: set(6, 1.0, fy, frame.right, frame.top); break;
    // For slants and rotation fx is the angle and value2 stays 0; a slant is anchored at the
    // middle of the opposite edge.
    case MS_SLANT_T_DRAGGING: set(2, fx, 0.0, midH.x, frame.bottom); break;
    case MS_SLANT_B_DRAGGING: set(2, fx, 0.0, midH.x, frame.top); break;
    case MS_SLANT_L_DRAGGING: set(3, fx, 0.0, frame.right, midV.y); break;
    case MS_SLANT_R_DRAGGING: set(3, fx, 0.0, frame.left, midV.y); break;
    case MS_ROTATE_DRAGGING: set(1, fx, 0.0, centre.x, centre.y); break;
    default: break;
    }
    return r;
}
