#pragma once
// The page the painting benchmarks draw: filled five-sided shapes of about
// 4 x 9 mm over an A4 sheet, 1,000 side by side, or more overlapping.
#include "document/CPage.h"
#include "drawing/CSurface.h"

inline void AddBenchShapes(CPage* page, int count = 1000)
{
    CSettings style;
    style.m_fillKind = kFillSolid;
    const int columns = count <= 1000 ? 40 : 125;
    const int rows = (count + columns - 1) / columns;
    const int dx = 20800000 / columns, dy = 28750000 / rows;
    for (int i = 0; i < count; ++i) {
        const int x = (i % columns) * dx + 50000, y = (i / columns) * dy + 100000;
        const POINT pts[] = {{0, 0}, {400000, 0}, {450000, 500000}, {200000, 900000}, {-50000, 500000}};
        const int count = 5;
        style.m_fillColor = RGB(i % 256, (i * 7) % 256, 128);
        auto* surface = new CSurface;
        surface->BuildPolygons(pts, &count, 1, &style, CSurface::kLayoutPolygons, -1);
        const POINT at{page->m_ptPosition.x + x, page->m_ptPosition.y + y};
        page->AddOffsetsTail(&at);
        page->AddChildTail(at.x, at.y, surface);
        surface->SetParent(page);
    }
}
