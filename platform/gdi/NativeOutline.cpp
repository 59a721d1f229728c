/*
 * Turns contours of on-curve, conic and cubic points into the bytes of GDI's native outline. Each
 * contour is mapped through the transform, turned so that it starts on the curve, and gathered
 * into line and spline records, cubics being split into quadratics on the way. The records then go
 * out in fixed point behind the contour's header, whose byte count is filled in last.
 */
#include "platform/gdi/NativeOutline.h"

#include <cmath>
#include <cstring>

namespace {

struct Record {
    WORD type;
    std::vector<QPointF> points;
};

QPointF Lerp(QPointF a, QPointF b, double t) { return a + (b - a) * t; }

// Point of a cubic's blossom: with all three arguments t it is the curve at
// t; (t0, t0, t1) and (t0, t1, t1) are the inner control points of the piece
// between t0 and t1.
QPointF Blossom(const QPointF p[4], double a, double b, double c)
{
    // Each level of de Casteljau's scheme takes its own argument: (0, 0, 1) gives p0, p1, p2, then
    // p0, p1, then p1, the first inner control point of the whole cubic.
    const QPointF l1[3] = {Lerp(p[0], p[1], a), Lerp(p[1], p[2], a), Lerp(p[2], p[3], a)};
    return Lerp(Lerp(l1[0], l1[1], b), Lerp(l1[1], l1[2], b), c);
}

// Quadratic stand-ins for one cubic: equal parameter pieces, each piece's
// control point the average of the two that its end tangents give.
void AppendCubic(std::vector<Record>& records, QPointF p0, QPointF c1, QPointF c2, QPointF p3, double tolerance)
{
    const QPointF cubic[4] = {p0, c1, c2, p3};
    const QPointF d = p3 - 3 * c2 + 3 * c1 - p0;
    const double error = std::sqrt(3.0) / 36.0 * std::hypot(d.x(), d.y());
    // The error falls with the cube of the piece count, hence the cube root: d of length 100 gives
    // an error of 4.81, at tolerance 0.25 a ratio of 19.2 with root 2.68, so 3 pieces. With d zero
    // the cubic is already a quadratic, and the lower limit still yields one piece.
    const int pieces = std::clamp(int(std::ceil(std::cbrt(error / std::max(tolerance, 1e-6)))), 1, 64);
    for (int i = 0; i < pieces; ++i) {
        const double t0 = double(i) / pieces, t1 = double(i + 1) / pieces;
        const QPointF q0 = Blossom(cubic, t0, t0, t0), q1 = Blossom(cubic, t0, t0, t1);
        // The last piece ends on p3 itself, so no rounding gap opens before the next segment.
        const QPointF q2 = Blossom(cubic, t0, t1, t1), q3 = i + 1 == pieces ? p3 : Blossom(cubic, t1, t1, t1);
        records.push_back({TT_PRIM_QSPLINE, {(3 * (q1 + q2) - q0 - q3) / 4, q3}});
    }
}

void AppendLine(std::vector<Record>& records, QPointF p)
{
    // Consecutive lines share one record; after a spline a new one starts, which keeps the drawing
    // order.
    if (records.empty() || records.back().type != TT_PRIM_LINE)
        records.push_back({TT_PRIM_LINE, {}});
    records.back().points.push_back(p);
}

void Put(std::vector<BYTE>& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const BYTE*>(data);
    out.insert(out.end(), bytes, bytes + size);
}

POINTFX ToPointFx(QPointF p) { return POINTFX{NativeOutline::ToFixed(p.x()), NativeOutline::ToFixed(p.y())}; }

} // namespace

FIXED NativeOutline::ToFixed(double v)
{
    const double limit = 32767.0 + 65535.0 / 65536.0;
    const auto raw = std::int32_t(std::lround(std::clamp(v, -32768.0, limit) * 65536.0));
    // -0.25 is raw -16384, stored as value -1 and fract 49152, which FromFixed adds up to -0.25
    // again.
    return FIXED{WORD(raw & 0xFFFF), short(raw >> 16)};
}

std::vector<BYTE> NativeOutline::Encode(const Input& outline, const QTransform& transform, double tolerance)
{
    std::vector<BYTE> out;
    int first = 0;
    for (int last : outline.contourEnds) {
        const int n = last - first + 1;
        if (n < 2 || last >= int(outline.points.size())) {
            // A skipped contour still moves first on, or the next one would begin at its points.
            first = last + 1;
            continue;
        }
        struct Pt {
            QPointF p;
            PointKind kind;
        };
        // Points are mapped before cubics are split, so the tolerance is in output units.
        std::vector<Pt> pts;
        for (int i = first; i <= last; ++i)
            pts.push_back({transform.map(outline.points[size_t(i)]), outline.kinds[size_t(i)]});
        first = last + 1;
        // Start on an on-curve point, or between two conic control points.
        int startIdx = -1;
        for (int i = 0; i < n && startIdx < 0; ++i)
            if (pts[size_t(i)].kind == OnCurve)
                startIdx = i;
        QPointF start;
        std::vector<Pt> seq;
        if (startIdx < 0) {
            start = (pts.back().p + pts.front().p) / 2;
            seq = pts;
        } else {
            // With points 0 to 3 and the start at 1, seq becomes 2, 3, 0, and the start is added
            // behind them.
            start = pts[size_t(startIdx)].p;
            seq.insert(seq.end(), pts.begin() + startIdx + 1, pts.end());
            seq.insert(seq.end(), pts.begin(), pts.begin() + startIdx);
        }
        seq.push_back({start, OnCurve}); // contours end where they start
        std::vector<Record> records;
        QPointF current = start;
        for (size_t i = 0; i < seq.size();) {
            if (seq[i].kind == OnCurve) {
                AppendLine(records, seq[i].p);
                current = seq[i++].p;
            } else if (seq[i].kind == Conic) {
                Record r{TT_PRIM_QSPLINE, {}};
                while (i < seq.size() && seq[i].kind == Conic)
                    r.points.push_back(seq[i++].p);
                const QPointF end = i < seq.size() ? seq[i++].p : start;
                r.points.push_back(end);
                records.push_back(std::move(r));
                current = end;
            } else {
                const QPointF c1 = seq[i].p;
                // A cubic short of points at the contour's end takes the start for those it lacks.
                const QPointF c2 = i + 1 < seq.size() ? seq[i + 1].p : start;
                const QPointF end = i + 2 < seq.size() ? seq[i + 2].p : start;
                AppendCubic(records, current, c1, c2, end, tolerance);
                current = end;
                i += 3;
            }
        }
        // Kept as an offset, since the appends below may reallocate the buffer.
        const size_t headerAt = out.size();
        TTPOLYGONHEADER header;
        header.dwType = TT_POLYGON_TYPE;
        header.pfxStart = ToPointFx(start);
        Put(out, &header, sizeof header);
        for (const Record& r : records) {
            const WORD head[2] = {r.type, WORD(r.points.size())};
            Put(out, head, sizeof head);
            for (QPointF p : r.points) {
                const POINTFX fx = ToPointFx(p);
                Put(out, &fx, sizeof fx);
            }
        }
        // The count covers the header and its records, and goes into the header's first field.
        const DWORD cb = DWORD(out.size() - headerAt);
        std::memcpy(out.data() + headerAt, &cb, sizeof cb);
    }
    return out;
}
