#pragma once
#include "platform/afx/AfxTypes.h"

#include <QRgb>

class CDC;

// For callers that set and read many single pixels (a fill's antialiased
// edges): the image's 32-bit rows and the rectangle where a pixel shows,
// without CDC::SetPixelV's checks on every pixel. Valid until the next other
// drawing on the device. No rows (Direct false: Get and Put are not to be
// called) on a printer, a window overlay or a clip of several rectangles:
// the caller uses GetPixel and SetPixelV there.
class PixelAccess {
public:
    bool Direct() const { return m_rows != nullptr; }
    bool Visible(int x, int y) const { return x >= m_left && x < m_right && y >= m_top && y < m_bottom; }
    // Whether a box (right and bottom excluded) shows any visible pixel.
    bool Touches(int left, int top, int right, int bottom) const
    {
        return left < m_right && right > m_left && top < m_bottom && bottom > m_top;
    }
    // Only for visible pixels.
    COLORREF Get(int x, int y) const
    {
        const QRgb v = m_rows[y * m_stride + x];
        return RGB(qRed(v), qGreen(v), qBlue(v));
    }
    void Put(int x, int y, COLORREF color) { m_rows[y * m_stride + x] = 0xFF000000u | QRgbOf(color); }

private:
    friend class CDC;
    static QRgb QRgbOf(COLORREF c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
    QRgb* m_rows = nullptr;
    qsizetype m_stride = 0;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
};
