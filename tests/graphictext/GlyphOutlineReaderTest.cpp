// The native outline reader and the flattening, fed hand-written records.
#include "graphictext/CTTChar.h"
#include "graphictext/GtMath.h"
#include "platform/gdi/NativeOutline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// A native outline written by hand: polygons of line, quadratic and other
// records, points in whole units.
class NativeWriter {
public:
    // The cb field of the header waits for Close, as the polygon's size is known only once its
    // records are written. Closing the polygon before is therefore the first step.
    void Polygon(POINT start)
    {
        Close();
        m_polygon = m_bytes.size();
        TTPOLYGONHEADER h;
        h.dwType = TT_POLYGON_TYPE;
        h.pfxStart = {FixedFromInt(start.x), FixedFromInt(start.y)};
        Append(&h, sizeof h);
    }
    // Lays down the type and the point count as two WORDs, then one POINTFX a point, which is the
    // form of a TTPOLYCURVE with as many points as needed.
    void Record(WORD type, std::initializer_list<POINT> points)
    {
        const WORD head[2] = {type, WORD(points.size())};
        Append(head, sizeof head);
        for (POINT p : points) {
            const POINTFX fx{FixedFromInt(p.x), FixedFromInt(p.y)};
            Append(&fx, sizeof fx);
        }
    }
    std::vector<BYTE> Bytes()
    {
        Close();
        return m_bytes;
    }

private:
    void Append(const void* p, size_t n)
    {
        const auto* b = static_cast<const BYTE*>(p);
        m_bytes.insert(m_bytes.end(), b, b + n);
    }
    // Patches cb, the first DWORD of the header, with the polygon's length, header included: a
    // line record of two points gives 16 + 4 + 2 x 8 = 36. With no polygon open it does nothing,
    // so Bytes can be asked again.
    void Close()
    {
        if (m_polygon == SIZE_MAX)
            return;
        const DWORD cb = DWORD(m_bytes.size() - m_polygon);
        std::memcpy(m_bytes.data() + m_polygon, &cb, sizeof cb);
        m_polygon = SIZE_MAX;
    }
    std::vector<BYTE> m_bytes;
    // SIZE_MAX stands for no open polygon; 0 could not, being the offset of the first one.
    size_t m_polygon = SIZE_MAX;
};

struct Read {
    std::vector<POINT> points;
    std::vector<int> kinds;
    std::vector<int> sizes;
};

Read ReadAll(const std::vector<BYTE>& bytes, BOOL deformable, size_t size = SIZE_MAX)
{
    Read r;
    CTTChar::ReadGlyphOutline(bytes.data(), DWORD(std::min(size, bytes.size())), deformable, r.points,
                              r.kinds, r.sizes);
    return r;
}

// Each case gives one polygon and the kinds and points expected of it. In the line cases the list
// starts on the end of the first segment, (300,0), passes the polygon's start and comes back to
// (300,0). Kind 0 marks the control points.
TEST(GlyphOutlineReader, RecordsBecomePointsWithKinds)
{
    struct Case {
        const char* name;
        std::function<void(NativeWriter&)> write;
        BOOL deformable;
        std::vector<int> kinds;
        std::vector<POINT> points; // empty: not checked
    };
    const std::vector<Case> cases = {
        {"lines are on-curve points, closed on the start",
         [](NativeWriter& w) { w.Polygon({0, 0}); w.Record(TT_PRIM_LINE, {{300, 0}, {300, 300}}); },
         FALSE, {1, 1, 1, 1}, {{300, 0}, {300, 300}, {0, 0}, {300, 0}}},
        {"deformable lines are straight cubics at one and two thirds",
         [](NativeWriter& w) { w.Polygon({0, 0}); w.Record(TT_PRIM_LINE, {{300, 0}, {300, 600}}); },
         TRUE, {3, 0, 0, 3, 0, 0, 3, 0, 0, 1},
         {{300, 0}, {300, 200}, {300, 400}, {300, 600}, {200, 400}, {100, 200}, {0, 0}, {100, 0}, {200, 0}, {300, 0}}},
        {"a quadratic of three points is two cubics",
         [](NativeWriter& w) { w.Polygon({0, 0}); w.Record(TT_PRIM_QSPLINE, {{0, 300}, {300, 300}, {300, 0}}); },
         FALSE, {1, 0, 0, 1, 0, 0, 1, 1}, {}},
        {"a polygon ending on its start gets no closing segment",
         [](NativeWriter& w) { w.Polygon({0, 0}); w.Record(TT_PRIM_LINE, {{300, 0}, {300, 300}, {0, 0}}); },
         FALSE, {1, 1, 1, 1}, {{300, 0}, {300, 300}, {0, 0}, {300, 0}}},
        {"a one-point polygon is dropped",
         [](NativeWriter& w) { w.Polygon({5, 5}); w.Record(TT_PRIM_LINE, {{5, 5}}); },
         FALSE, {}, {}},
        {"an unknown record is skipped",
         [](NativeWriter& w) { w.Polygon({0, 0}); w.Record(7, {{50, 50}}); w.Record(TT_PRIM_LINE, {{300, 0}, {300, 300}}); },
         FALSE, {1, 1, 1, 1}, {{300, 0}, {300, 300}, {0, 0}, {300, 0}}},
    };
    for (const Case& c : cases) {
        NativeWriter w;
        c.write(w);
        const Read r = ReadAll(w.Bytes(), c.deformable);
        EXPECT_EQ(r.kinds, c.kinds) << c.name;
        if (!c.points.empty()) {
            ASSERT_EQ(r.points.size(), c.points.size()) << c.name;
            for (size_t i = 0; i < c.points.size(); ++i)
                EXPECT_TRUE(r.points[i].x == c.points[i].x && r.points[i].y == c.points[i].y)
                    << c.name << " point " << i << ": " << r.points[i].x << "," << r.points[i].y;
        }
        // One size per contour kept: a dropped polygon must leave no entry behind.
        EXPECT_EQ(r.sizes.size(), c.kinds.empty() ? 0u : 1u) << c.name;
    }
}

TEST(GlyphOutlineReader, QuadraticControlsAreRaisedToCubic)
{
    NativeWriter w;
    w.Polygon({0, 0});
    w.Record(TT_PRIM_QSPLINE, {{0, 300}, {300, 300}, {300, 0}});
    const Read r = ReadAll(w.Bytes(), FALSE);
    // S (0,0), B (0,300), E the midpoint (150,300): (S + 2B)/3, (E + 2B)/3.
    ASSERT_GE(r.points.size(), 4u);
    // With these numbers the first control is (0, 600/3) = (0,200) and the second ((150 + 0)/3,
    // 300) = (50,300).
    EXPECT_EQ(r.points[1].y, 200);
    EXPECT_EQ(r.points[2].x, 50);
    EXPECT_EQ(r.points[3].x, 150);
    EXPECT_EQ(r.points[3].y, 300);
}

TEST(GlyphOutlineReader, DamagedBuffersReadNothingPastTheEnd)
{
    NativeWriter w;
    w.Polygon({0, 0});
    w.Record(TT_PRIM_LINE, {{300, 0}, {300, 300}, {0, 300}});
    std::vector<BYTE> bytes = w.Bytes();
    // Every truncation stays inside the buffer (ASan watches the copies).
    for (size_t n = 0; n < bytes.size(); ++n) {
        // A vector of its own, n bytes long, makes a read past the cut leave the allocation rather
        // than land in the rest of the outline.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + long(n));
        const Read r = ReadAll(cut, FALSE);
        // The whole outline has five points: the three of the record, the start and the first
        // again.
        EXPECT_LE(r.points.size(), 5u);
    }
    // An absurd record count and an absurd polygon size.
    std::vector<BYTE> countHuge = bytes;
    const WORD big = 0xFFFF;
    // The count is the second WORD of the record that follows the header.
    std::memcpy(countHuge.data() + sizeof(TTPOLYGONHEADER) + sizeof(WORD), &big, sizeof big);
    EXPECT_TRUE(ReadAll(countHuge, FALSE).points.empty());
    std::vector<BYTE> sizeHuge = bytes;
    const DWORD cb = 0x7FFFFFFF;
    std::memcpy(sizeHuge.data(), &cb, sizeof cb);
    EXPECT_TRUE(ReadAll(sizeHuge, FALSE).points.empty());
    EXPECT_TRUE(ReadAll({}, FALSE).points.empty());
}

// A half goes towards plus infinity, not away from zero: 1.5 gives 2 but -1.5 gives -1, and
// GtRound follows the same rule.
TEST(GlyphOutlineReader, FixedPointRoundsHalvesUp)
{
    EXPECT_EQ(FixedToInt(DoubleToFixed(1.5)), 2);
    EXPECT_EQ(FixedToInt(DoubleToFixed(1.4999)), 1);
    EXPECT_EQ(FixedToInt(DoubleToFixed(-1.5)), -1);
    EXPECT_EQ(FixedMidpoint(DoubleToFixed(-1.0), 0), DoubleToFixed(-0.5));
    EXPECT_EQ(GtRound(2.5), 3);
    EXPECT_EQ(GtRound(-2.5), -2);
}

TEST(GlyphOutlineReader, FlatteningToleranceFollowsTheZoom)
{
    std::vector<POINT> out;
    CTTChar::SubdivideBezier({0, 0}, {0, 416}, {1000, 416}, {1000, 0}, 0.5, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 1000);
    out.clear();
    CTTChar::SubdivideBezier({0, 0}, {0, 420}, {1000, 420}, {1000, 0}, 0.5, out);
    EXPECT_GT(out.size(), 1u);
    EXPECT_EQ(out.back().x, 1000);
}

} // namespace
