#pragma once
// A memory device context over a white bitmap, with pixel helpers.
#include "platform/gdi/CDC.h"

#include <QRegion>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace gdi_test {

// " clip x,y wxh" for each rectangle of a test's clip; empty without one.
inline std::string ClipText(const std::optional<QRegion>& clip)
{
    std::string s;
    if (clip)
        for (const QRect& r : *clip)
            s += " clip " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
                 "x" + std::to_string(r.height());
    return s;
}

// The first eight pixels where two pictures differ, each said "drawn" or
// "missing" in `got` as `drawn(x, y)` tells.
template <class Drawn> std::string Differences(const QImage& got, const QImage& expected, Drawn drawn)
{
    std::string s;
    int shown = 0;
    for (int y = 0; y < got.height(); ++y)
        for (int x = 0; x < got.width(); ++x)
            if (got.pixel(x, y) != expected.pixel(x, y) && shown++ < 8)
                s += " " + std::to_string(x) + "," + std::to_string(y) + (drawn(x, y) ? " drawn" : " missing");
    return s;
}

struct Canvas {
    CDC dc;
    CBitmap bitmap;
    CBitmap* old = nullptr;

    Canvas(int w, int h, COLORREF background = RGB(255, 255, 255))
    {
        dc.CreateCompatibleDC(nullptr);
        bitmap.CreateBitmap(w, h, 1, 32, nullptr);
        old = dc.SelectObject(&bitmap);
        dc.FillSolidRect(0, 0, w, h, background);
    }
    // The pixel whatever the clip (GetPixel answers CLR_INVALID outside it).
    COLORREF At(int x, int y) { return ColorRefFromQRgb(dc.GetImage()->pixel(x, y)); }
    QImage Image() { return dc.GetImage()->copy(); }
    // Pixels that differ from `colour`, as their bounding box (right/bottom excluded).
    CRect InkBox(COLORREF background = RGB(255, 255, 255))
    {
        const QImage img = Image();
        CRect box(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (ColorRefFromQRgb(img.pixel(x, y)) != background) {
                    box.left = std::min<int>(box.left, x);
                    box.top = std::min<int>(box.top, y);
                    box.right = std::max<int>(box.right, x + 1);
                    box.bottom = std::max<int>(box.bottom, y + 1);
                }
        return box.left == INT_MAX ? CRect() : box;
    }
    int Count(COLORREF colour)
    {
        const QImage img = Image();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                n += ColorRefFromQRgb(img.pixel(x, y)) == colour;
        return n;
    }
};

// The same drawing on any context: a red rectangle, a blue ellipse, a
// green triangle with a black outline, a dotted line, text.
inline void DrawScene(CDC& dc)
{
    CBrush red(RGB(255, 0, 0)), blue(RGB(0, 0, 255)), green(RGB(0, 160, 0));
    CPen none(PS_NULL, 0, 0), black(PS_SOLID, 1, RGB(0, 0, 0)), dots(PS_DOT, 0, RGB(0, 0, 255));
    CPen* oldPen = dc.SelectObject(&none);
    CBrush* oldBrush = dc.SelectObject(&red);
    dc.Rectangle(10, 10, 90, 60);
    dc.SelectObject(&blue);
    dc.Ellipse(100, 10, 190, 90);
    dc.SelectObject(&black);
    dc.SelectObject(&green);
    const POINT triangle[] = {{20, 70}, {80, 70}, {50, 95}};
    dc.Polygon(triangle, 3);
    dc.SelectObject(&dots);
    dc.MoveTo(0, 5);
    dc.LineTo(200, 5);
    dc.SelectObject(oldPen);
    dc.SelectObject(oldBrush);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(120, 92, "Abc", 3);
}

// The clip of one round of a randomized comparison with the painter on a
// 160 x 120 image, by turns: none, one rectangle (partly outside at times),
// several, and now and then an empty region. `uniform(low, high)` draws an
// int in the closed range.
template <class Uniform>
std::optional<QRegion> RandomClip(int round, Uniform&& uniform)
{
    switch (round % 4) {
    case 1: return QRegion(uniform(-10, 80), uniform(-10, 60), uniform(1, 120), uniform(1, 90));
    case 2: {
        QRegion region;
        for (int k = uniform(2, 6); k > 0; --k)
            region += QRect(uniform(0, 140), uniform(0, 100), uniform(1, 60), uniform(1, 60));
        return region;
    }
    case 3:
        if (round % 8 == 3)
            return QRegion();
        return std::nullopt;
    default: return std::nullopt;
    }
}

} // namespace gdi_test
