#pragma once
// Painting fixtures: colours and pixel rectangles, an image with a device
// context on it, a shape that traces its outline as lines do and logs every
// drawing call, and a test picture that paints its rectangle in one colour.
#include "drawing/DocUnits.h"
#include "drawing/CDraw.h"
#include "platform/gdi/CDC.h"

#include <QImage>

#include <ostream>
#include <string>
#include <vector>

namespace drawing_test {

// Colours as the image holds them, without alpha.
inline QRgb Rgb(int r, int g, int b) { return qRgb(r, g, b) & 0xFFFFFFu; }
inline const QRgb kWhite = Rgb(255, 255, 255);
inline const QRgb kRed = Rgb(255, 0, 0);

// Pixel rectangles as document units, unit per pixel (1000 at zoom 1).
inline CRect Px(int l, int t, int r, int b, int unit = 1000)
{
    return CRect(l * unit, t * unit, r * unit, b * unit);
}

struct Canvas {
    explicit Canvas(int w = 200, int h = 200, QRgb fill = 0xFFFFFF) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(fill);
        dc.AttachImage(&image);
    }
    // The colour at (x, y) once everything drawn so far has reached the image.
    QRgb At(int x, int y)
    {
        dc.GetImage();
        return image.pixel(x, y) & 0xFFFFFFu;
    }
    QImage image;
    CDC dc;
};

// One drawing call seen by a logging object.
struct DrawCall {
    std::string who;
    UINT mode;
    COLORREF color;
    INT_PTR flag;
    bool operator==(const DrawCall&) const = default;
    friend void PrintTo(const DrawCall& c, std::ostream* os)
    {
        *os << c.who << " mode " << c.mode << " colour " << c.color << " flag " << c.flag;
    }
};

// A leaf of the given rectangle whose outline (by default the rectangle) is
// traced in mode 8 as lines trace theirs: intersected with the clip when
// the flag asks for it, united otherwise. It fills the outline in
// its colour in modes 1 and 2; a picture fills its rectangle within the
// clip in any mode. Every call is logged.
class OutlineShape : public CSimpleDraw {
public:
    OutlineShape(std::string name, CRect rc, std::vector<DrawCall>* pLog = nullptr,
                 COLORREF color = RGB(0, 0, 255))
        : m_name(std::move(name)), m_outline(rc), m_color(color), m_pLog(pLog)
    {
        m_rect = rc;
    }
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override
    {
        if (m_pLog)
            m_pLog->push_back({m_name, mode, color, flag});
        const CRect o = Device(x - xOrigin, y - yOrigin, zoom);
        if (m_bPicture) { // a picture paints the part of it inside the clip, in any mode
            CRect c;
            DocToDeviceRect(c, clip.left - xOrigin, clip.top - yOrigin, clip.right - xOrigin,
                            clip.bottom - yOrigin, zoom);
            const CRect part = o & c;
            pDC->FillSolidRect(&part, m_color);
            return;
        }
        if (mode == 8) {
            CRect box;
            const bool empty = pDC->GetClipBox(&box) == NULLREGION;
            pDC->BeginPath();
            pDC->Rectangle(o.left, o.top, o.right, o.bottom);
            pDC->EndPath();
            pDC->SelectClipPath(flag ? (empty ? RGN_COPY : RGN_AND) : RGN_OR);
        } else if (mode == 1 || mode == 2) {
            pDC->FillSolidRect(&o, m_color);
        }
    }
    BOOL IsPicture() override { return m_bPicture; }
    CRect Device(int dx, int dy, double zoom) const
    {
        CRect rc;
        return DocToDeviceRect(rc, m_outline.left + dx, m_outline.top + dy, m_outline.right + dx,
                               m_outline.bottom + dy, zoom);
    }
    void SetExtruded() { m_extrusion.type = 0; }
    CSettings& Settings() { return m_settings; }

    std::string m_name;
    CRect m_outline; // traced in mode 8, document units
    COLORREF m_color;
    BOOL m_bPicture = FALSE;
    std::vector<DrawCall>* m_pLog;
};

} // namespace drawing_test
