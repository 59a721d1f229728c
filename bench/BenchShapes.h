#pragma once
// The page the painting benchmarks draw: filled five-sided shapes of about
// 4 x 9 mm over an A4 sheet, 1,000 side by side, or more overlapping.
#include "document/CPage.h"
#include "drawing/CSurface.h"

// The outline every shape shares, in 1/100,000 mm from its position.
inline constexpr POINT kBenchShapeOutline[] = {{0, 0}, {400000, 0}, {450000, 500000}, {200000, 900000}, {-50000, 500000}};

struct BenchShape {
    POINT at; // from the sheet's corner
    COLORREF fill;
};

// Shape I of COUNT: where it is and its fill colour.
inline BenchShape BenchShapeOf(int i, int count)
{
    const int columns = count <= 1000 ? 40 : 125;
    const int rows = (count + columns - 1) / columns;
    const int dx = 20800000 / columns, dy = 28750000 / rows;
    return {{(i % columns) * dx + 50000, (i / columns) * dy + 100000}, RGB(i % 256, (i * 7) % 256, 128)};
}

inline void AddBenchShapes(CPage* page, int count = 1000)
{
    CSettings style;
    style.m_fillKind = kFillSolid;
    for (int i = 0; i < count; ++i) {
        const BenchShape shape = BenchShapeOf(i, count);
        const int points = 5;
        style.m_fillColor = shape.fill;
        auto* surface = new CSurface;
        surface->BuildPolygons(kBenchShapeOutline, &points, 1, &style, CSurface::kLayoutPolygons, -1);
        const POINT at{page->m_ptPosition.x + shape.at.x, page->m_ptPosition.y + shape.at.y};
        page->AddOffsetsTail(&at);
        page->AddChildTail(at.x, at.y, surface);
        surface->SetParent(page);
    }
}
