// A gallery of strokes: every dash style against every join and cap, at
// three zooms, painted as the view paints. With PAVO_TEST_PICTURES set to a
// folder the pictures are saved there (line_gallery_<zoom>.png) for a
// reviewer; the probes check what must be painted and what must not.
#include "drawing/CLine.h"
#include "platform/gdi/CDC.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <cstdlib>

namespace {

// Each cell holds a stroke of 1 mm width running 12 mm to the right and
// then back down and to the left, so the corner's mitre reaches 1.2 mm
// beyond it; cells are 20 mm by 12 mm (units of 1/100 mm here).
constexpr int kCellWidth = 2000, kCellHeight = 1200, kMargin = 300;
constexpr COLORREF kInk = RGB(20, 40, 160);

CSettings GalleryStyle(int dash, int join, int cap)
{
    CSettings s;
    s.m_lineWidth = 100;
    s.m_dashStyle = dash;
    s.m_lineJoin = join;
    s.m_lineCap = cap;
    s.m_lineColor = kInk;
    return s;
}

struct Gallery {
    explicit Gallery(double zoom_)
        : zoom(zoom_), image(int(9 * kCellWidth * zoom_), int(7 * kCellHeight * zoom_),
                             QImage::Format_RGB32)
    {
        image.fill(Qt::white);
        dc.AttachImage(&image);
        for (int dash = 0; dash <= 6; ++dash)
            for (int join = 0; join < 3; ++join)
                for (int cap = 0; cap < 3; ++cap)
                    Paint(dash, join, cap);
    }

    // The cell's origin in document units.
    static CPoint Origin(int dash, int join, int cap)
    {
        return CPoint(((join * 3 + cap) * kCellWidth + kMargin) * 1000,
                      (dash * kCellHeight + kMargin) * 1000);
    }

    void Paint(int dash, int join, int cap)
    {
        const POINT pts[3] = {{0, 0}, {1200000, 0}, {600000, 600000}};
        CLine line;
        line.Create(pts, 3, 1.0, GalleryStyle(dash, join, cap), FALSE, TRUE, FALSE);
        const CPoint o = Origin(dash, join, cap);
        const RECT page{0, 0, 9 * kCellWidth * 1000, 7 * kCellHeight * 1000}; // document units
        line.Draw(o.x, o.y, &dc, zoom, 0, 0, page, 1, 0, 0);
    }

    // Whether the pixel at a point of the cell (1/100 mm from the stroke's
    // start) is inked.
    bool Inked(int dash, int join, int cap, double x, double y)
    {
        const CPoint o = Origin(dash, join, cap);
        const int px = int((o.x / 1000 + x) * zoom), py = int((o.y / 1000 + y) * zoom);
        return dc.GetPixel(px, py) == kInk;
    }

    void Save()
    {
        const char* folder = std::getenv("PAVO_TEST_PICTURES");
        if (!folder || !*folder)
            return;
        QDir().mkpath(folder);
        dc.GetImage()->save(QDir(folder).filePath(QString("line_gallery_%1.png").arg(zoom)));
    }

    double zoom;
    QImage image;
    CDC dc;
};

} // namespace

TEST(LineGallery, DashStylesJoinsAndCapsAtThreeZooms)
{
    for (double zoom : {0.05, 0.1, 0.2}) {
        SCOPED_TRACE(zoom);
        Gallery g(zoom);
        g.Save();
        struct Probe {
            const char* what;
            int dash, join, cap;
            double x, y;
            bool inked;
        } probes[] = {
            {"solid", 0, 0, 0, 600, 0, true},
            {"dash", 1, 1, 0, 250, 0, true},
            {"gap after a dash", 1, 1, 0, 750, 0, false},
            {"dot", 2, 1, 0, 100, 0, true},
            {"gap after a dot", 2, 1, 0, 300, 0, false},
            {"no outline", 5, 1, 0, 600, 0, true},
            {"relief", 6, 1, 0, 600, 0, false}, // lighter than the ink
            {"flat cap", 0, 1, 0, -30, 0, false},
            {"square cap", 0, 1, 1, -30, 0, true},
            {"round cap", 0, 1, 2, -30, 0, true},
            {"round cap, off its disc", 0, 1, 2, -45, -45, false},
            {"square cap, corner", 0, 1, 1, -30, -35, true},
            {"mitre corner", 0, 0, 0, 1260, -30, true},
            {"bevel corner", 0, 2, 0, 1260, -30, false},
        };
        for (const Probe& p : probes) {
            SCOPED_TRACE(p.what);
            EXPECT_EQ(g.Inked(p.dash, p.join, p.cap, p.x, p.y), p.inked);
        }
    }
}
