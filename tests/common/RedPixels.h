#pragma once
// The red of label grids in a control's picture, as the user sees it.
#include <QColor>
#include <QImage>
#include <QWidget>

namespace pavo_test {

inline bool IsGridRed(const QColor& c) { return c.red() > 150 && c.green() < 90 && c.blue() < 90; }

// How many of the control's pixels are grid red.
inline int RedPixels(QWidget* w)
{
    const QImage image = w->grab().toImage();
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += IsGridRed(image.pixelColor(x, y));
    return red;
}

// Red runs along row y of the control's picture: the label edges it crosses.
inline int RedEdgesAcross(QWidget* w, int y)
{
    const QImage image = w->grab().toImage();
    int edges = 0;
    bool inside = false;
    for (int x = 0; x < image.width(); ++x) {
        const bool red = IsGridRed(image.pixelColor(x, y));
        edges += red && !inside;
        inside = red;
    }
    return edges;
}

} // namespace pavo_test
