#pragma once
#include <QPoint>
#include <QRgb>

#include <vector>

class QImage;
class QRegion;

// Fills a polygon of whole-pixel points with one opaque colour straight into
// a 32-bit image, pixel for pixel as Qt's raster engine fills it without
// antialiasing (rows and columns sampled at pixel centres, edges stepped in
// 16.16 fixed point), without a painter's per-call set-up: a page of
// thousands of small shapes spends most of its time there. Returns false,
// having drawn nothing, where the engine would do more than sample the
// polygon: an edge reaching the left or right side of the clip's bounds,
// coordinates its outline mapper would cut, a clip of many rectangles or
// another image format. The caller then paints through the painter.
class PolygonFill {
public:
    bool Fill(QImage& image, const QPoint* points, int count, bool winding, QRgb color, const QRegion* clip);

private:
    struct Edge {
        long long x;     // 16.16, at the edge's current row
        long long delta; // per row
        int top, bottom; // rows, both included
        int winding;
    };
    std::vector<Edge> m_edges;
    std::vector<Edge*> m_active;
};
