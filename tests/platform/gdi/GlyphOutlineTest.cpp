// Native glyph outlines: closed contours on the glyph, the matrix applied,
// sizes and cubic input given as quadratic splines.
#include "platform/gdi/CDC.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/NativeOutline.h"

#include "tests/platform/gdi/GdiTestUtil.h"

#include <QRawFont>
#include <cmath>
#include <cstring>

namespace {

// One closed outline as read back from the buffer. While parsing, last is the end of the piece
// read so far and the start of the next one, so at the end it must equal start. The types keep the
// kind of each curve record in order.
struct Contour {
    std::vector<QPointF> points; // flattened, y upwards
    QPointF start;
    QPointF last;
    std::vector<WORD> types;
};

QPointF Pt(const POINTFX& p) { return QPointF(NativeOutline::FromFixed(p.x), NativeOutline::FromFixed(p.y)); }

// Reads the native form as its readers do: consecutive spline control points
// imply the on-curve midpoint between them.
std::vector<Contour> Parse(const std::vector<BYTE>& buf)
{
    std::vector<Contour> contours;
    size_t at = 0;
    while (at + sizeof(TTPOLYGONHEADER) <= buf.size()) {
        TTPOLYGONHEADER h;
        // Copied out rather than cast, because a position in a byte buffer need not be aligned for
        // the structure.
        std::memcpy(&h, buf.data() + at, sizeof h);
        EXPECT_EQ(h.dwType, TT_POLYGON_TYPE);
        Contour c;
        c.start = c.last = Pt(h.pfxStart);
        c.points.push_back(c.start);
        size_t p = at + sizeof h;
        // The header's cb counts the header itself and all its curve records, so at + cb is both
        // the end of this contour and the place of the next header.
        while (p < at + h.cb) {
            WORD type, count;
            std::memcpy(&type, buf.data() + p, 2);
            std::memcpy(&count, buf.data() + p + 2, 2);
            c.types.push_back(type);
            std::vector<QPointF> pts(count);
            for (WORD i = 0; i < count; ++i) {
                POINTFX fx;
                std::memcpy(&fx, buf.data() + p + 4 + 8 * i, 8);
                pts[i] = Pt(fx);
            }
            // A record is two words, type and count, then 8 bytes for each point: 3 points take 28
            // bytes.
            p += 4 + 8 * size_t(count);
            if (type == TT_PRIM_LINE) {
                for (const QPointF& q : pts)
                    c.points.push_back(c.last = q);
                continue;
            }
            // All points but the last are control points, and the last is on the curve. Points
            // {b0, b1, e} give two curves, one with control b0 ending halfway between b0 and b1,
            // and one with control b1 ending at e.
            for (size_t i = 0; i + 1 < pts.size(); ++i) {
                const QPointF b = pts[i], e = i + 2 < pts.size() ? (pts[i] + pts[i + 1]) / 2 : pts[i + 1];
                for (int k = 1; k <= 8; ++k) {
                    const double t = k / 8.0;
                    c.points.push_back((1 - t) * (1 - t) * c.last + 2 * t * (1 - t) * b + t * t * e);
                }
                // Moved only after the eight samples, as each of them uses the old value as the
                // curve's starting point.
                c.last = e;
            }
        }
        at += h.cb;
        contours.push_back(std::move(c));
    }
    // Trailing bytes too few for another header, or a contour size that runs past the buffer, show
    // up here.
    EXPECT_EQ(at, buf.size());
    return contours;
}

// Shortest distance from p to any segment. The projection is clamped to the segment: for
// (0,0)-(10,0) and p = (12,5), t is 1.2, becomes 1, and the distance is hypot(2, 5), about 5.4. A
// segment of length zero counts as a point. The edge from a polygon's last point to its first is
// not added, so a closed outline has to repeat its first point.
double DistanceToOutline(QPointF p, const QList<QPolygonF>& polys)
{
    double best = 1e9;
    for (const QPolygonF& poly : polys)
        for (qsizetype i = 0; i + 1 < poly.size(); ++i) {
            const QPointF a = poly[i], d = poly[i + 1] - a;
            const double len2 = QPointF::dotProduct(d, d);
            const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, d) / len2, 0.0, 1.0) : 0.0;
            const QPointF q = a + t * d - p;
            best = std::min(best, std::hypot(q.x(), q.y()));
        }
    return best;
}

MAT2 Scale(int k)
{
    MAT2 m{};
    m.eM11 = FixedFromInt(k);
    m.eM22 = FixedFromInt(k);
    return m;
}

// Selects a font with an em of 2048 pixels, the size the reference QRawFont is opened at, so
// outlines compare without scaling.
struct OutlineFixture : ::testing::Test {
    CDC dc;
    CFont font;
    void SetUp() override
    {
        dc.CreateCompatibleDC(nullptr);
        LOGFONT lf;
        lf.lfHeight = -2048;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "Arial");
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
    }
    // Asks for the size with no buffer, then fills one of exactly that size and expects the same
    // count back. The metrics go to a local when the caller wants none. The cast to BYTE keeps
    // characters above 0x7F from being sign-extended.
    std::vector<BYTE> Outline(char ch, const MAT2& m, GLYPHMETRICS* gm = nullptr)
    {
        GLYPHMETRICS local;
        const DWORD size = dc.GetGlyphOutline(BYTE(ch), GGO_NATIVE, gm ? gm : &local, 0, nullptr, &m);
        EXPECT_NE(size, GDI_ERROR);
        std::vector<BYTE> buf(size);
        EXPECT_EQ(dc.GetGlyphOutline(BYTE(ch), GGO_NATIVE, gm ? gm : &local, size, buf.data(), &m), size);
        return buf;
    }
};

TEST_F(OutlineFixture, ContoursAreClosedAndLieOnTheGlyph)
{
    // Opened from the very file the font was realized from, so a substituted face cannot make the
    // reference differ from the outline under test.
    const QRawFont raw(QString::fromStdString(CFont::Realize(font.m_hObject)->Face().File()), 2048);
    for (char ch : {'A', 'o'}) {
        const std::vector<Contour> contours = Parse(Outline(ch, Scale(1)));
        ASSERT_EQ(contours.size(), ch == 'A' ? 2u : 2u) << ch;
        const auto glyph = raw.glyphIndexesForString(QString(QChar(ch)));
        // Qt's path has y downwards.
        const QList<QPolygonF> reference = raw.pathForGlyph(glyph.value(0)).toSubpathPolygons(QTransform::fromScale(1, -1));
        for (const Contour& c : contours) {
            EXPECT_EQ(c.last, c.start) << "contour of " << ch << " is not closed";
            // Both sides are flattened curves, which the tolerance of 2 in an em of 2048 allows
            // for. The assertion stops at the first stray point instead of reporting hundreds.
            for (const QPointF& p : c.points)
                ASSERT_LT(DistanceToOutline(p, reference), 2.0) << ch << " at " << p.x() << "," << p.y();
        }
    }
}

TEST_F(OutlineFixture, TheMatrixScalesTheOutlineAndItsMetrics)
{
    GLYPHMETRICS gm1, gm2;
    const std::vector<Contour> once = Parse(Outline('o', Scale(1), &gm1));
    const std::vector<Contour> twice = Parse(Outline('o', Scale(2), &gm2));
    ASSERT_EQ(once.size(), twice.size());
    for (size_t i = 0; i < once.size(); ++i) {
        // The loop indexes both lists together, so equal lengths have to be established first.
        ASSERT_EQ(once[i].points.size(), twice[i].points.size());
        for (size_t k = 0; k < once[i].points.size(); ++k) {
            EXPECT_NEAR(twice[i].points[k].x(), 2 * once[i].points[k].x(), 1e-3);
            EXPECT_NEAR(twice[i].points[k].y(), 2 * once[i].points[k].y(), 1e-3);
        }
    }
    EXPECT_EQ(gm1.gmCellIncX, 1139);
    EXPECT_EQ(gm2.gmCellIncX, 2 * 1139);
    // The black box is in whole pixels, so rounding may keep it from doubling exactly.
    EXPECT_NEAR(double(gm2.gmBlackBoxX), 2.0 * gm1.gmBlackBoxX, 2.0);
    EXPECT_GT(gm1.gmptGlyphOrigin.y, 0);
}

TEST_F(OutlineFixture, SizesSpacesAndErrors)
{
    const MAT2 id = Scale(1);
    GLYPHMETRICS gm;
    // A glyph without contours is a success with size 0, not an error, and its advance is still
    // reported.
    EXPECT_EQ(dc.GetGlyphOutline(' ', GGO_NATIVE, &gm, 0, nullptr, &id), 0u);
    EXPECT_EQ(gm.gmCellIncX, 569);
    const DWORD size = dc.GetGlyphOutline('A', GGO_NATIVE, &gm, 0, nullptr, &id);
    // One byte short of the needed size has to be refused, not filled in part.
    std::vector<BYTE> small(size - 1);
    EXPECT_EQ(dc.GetGlyphOutline('A', GGO_NATIVE, &gm, size - 1, small.data(), &id), GDI_ERROR);
    EXPECT_EQ(dc.GetGlyphOutline('A', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_NE(dc.GetGlyphOutline('A', GGO_METRICS, &gm, 0, nullptr, &id), GDI_ERROR);
    EXPECT_EQ(gm.gmCellIncX, 1366);
}

// TrueType and PostScript faces alike give the outer contour of "O" the
// TrueType direction (clockwise, y upwards) and its counter the other one:
// word-art offsets and strokes go outward whatever the face.
TEST(GlyphOutline, EveryFaceRunsItsContoursTheTrueTypeWay)
{
    for (const char* face : {"Liberation Sans", "Nimbus Sans", "URW Bookman", "P052"}) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        LOGFONT lf{};
        lf.lfHeight = -2048;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, face);
        CFont font;
        font.CreateFontIndirect(&lf);
        dc.SelectObject(&font);
        const MAT2 m = Scale(1);
        GLYPHMETRICS gm;
        const DWORD size = dc.GetGlyphOutline(BYTE('O'), GGO_NATIVE, &gm, 0, nullptr, &m);
        ASSERT_NE(size, GDI_ERROR) << face;
        std::vector<BYTE> buf(size);
        dc.GetGlyphOutline(BYTE('O'), GGO_NATIVE, &gm, size, buf.data(), &m);
        const std::vector<Contour> contours = Parse(buf);
        ASSERT_EQ(contours.size(), 2u) << face;
        std::vector<double> areas;
        for (const Contour& c : contours) {
            double a = 0;
            // Twice the signed area by the shoelace formula; it works without a closing term
            // because the first point is repeated at the end. With y upwards, clockwise is
            // negative: (0,0), (0,1), (1,1), (1,0), (0,0) sums to -2, an area of -1.
            for (size_t i = 0; i + 1 < c.points.size(); ++i)
                a += c.points[i].x() * c.points[i + 1].y() - c.points[i + 1].x() * c.points[i].y();
            areas.push_back(a / 2);
        }
        // The outer contour is picked by its larger area, so the order in which a face stores the
        // two does not matter.
        const size_t outer = std::abs(areas[0]) > std::abs(areas[1]) ? 0 : 1;
        EXPECT_LT(areas[outer], 0) << face << ": the outer contour runs clockwise";
        EXPECT_GT(areas[1 - outer], 0) << face << ": the counter runs the other way";
    }
}

TEST(NativeOutline, CubicSegmentsBecomeQuadraticSplinesOnTheCurve)
{
    // A closed contour: a line, then a cubic back to the start.
    NativeOutline::Input in;
    const QPointF p0(0, 0), p1(100, 0), c1(150, 80), c2(-50, 120);
    in.points = {p0, p1, c1, c2};
    // The two cubic points are controls only; their curve ends at the contour's first point, p0.
    // The entry in contourEnds is the index of the last point, 3, not the count of 4.
    in.kinds = {NativeOutline::OnCurve, NativeOutline::OnCurve, NativeOutline::Cubic, NativeOutline::Cubic};
    in.contourEnds = {3};
    const std::vector<Contour> contours = Parse(NativeOutline::Encode(in, QTransform(), 0.1));
    ASSERT_EQ(contours.size(), 1u);
    const Contour& c = contours[0];
    EXPECT_EQ(c.last, c.start);
    for (WORD t : c.types)
        EXPECT_TRUE(t == TT_PRIM_LINE || t == TT_PRIM_QSPLINE);
    QPolygonF cubic;
    for (int k = 0; k <= 400; ++k) {
        const double t = k / 400.0, u = 1 - t;
        // The exact curve from p1 at k = 0 to p0 at k = 400, sampled finely enough to serve as a
        // polyline.
        cubic << u * u * u * p1 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p0;
    }
    // The straight side is a polygon of its own, since the distance function does not join the
    // cubic's end back to its start.
    const QList<QPolygonF> reference{cubic, QPolygonF({p0, p1})};
    for (const QPointF& p : c.points)
        EXPECT_LT(DistanceToOutline(p, reference), 0.3) << p.x() << "," << p.y();
}

} // namespace
