/*
 * Joins the parts a test writes out into one run of points and kinds with a count per part, as
 * BuildFromOutline takes them.
 */
#pragma once
// Figures built from outlines written out in the tests.
#include "figures/CFigure.h"

#include <memory>
#include <vector>

namespace figure_test {

// Both vectors need the same length, since only the number of points is passed on for both.
struct Part {
    std::vector<CPoint> points;
    std::vector<int> kinds;
};

// F may be a class derived from CFigure.
template <class F = CFigure>
std::unique_ptr<F> Outline(const std::vector<Part>& parts, double zoom = 1.0, CSettings style = {})
{
    std::vector<CPoint> points;
    std::vector<int> kinds, counts;
    for (const Part& p : parts) {
        points.insert(points.end(), p.points.begin(), p.points.end());
        kinds.insert(kinds.end(), p.kinds.begin(), p.kinds.end());
        counts.push_back(int(p.points.size()));
    }
    auto f = std::make_unique<F>();
    f->BuildFromOutline(points.data(), kinds.data(), counts.data(), int(points.size()),
                        int(counts.size()), std::move(style), 0, 0, 1, 0, -1, {0, 0}, zoom, 0, 0,
                        0);
    return f;
}

} // namespace figure_test
