// The figure's record in the document archive, after the composite part:
// reference points, counts, zoom, the 100-row part table, the points with
// their kinds, the flattened outline, the fill, the parts and the extrusion
// faces. Files of version 8 and below carry an extrusion block and the group
// transformation again; those below 6 the style record again.
#include "figures/CFigure.h"

#include "drawing/CLine.h"
#include "drawing/CSurface.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace {

void WriteFigurePoint(CArchive& ar, const CPoint& pt) { ar << LONG(pt.x) << LONG(pt.y); }

CPoint ReadFigurePoint(CArchive& ar)
{
    LONG x = 0, y = 0;
    ar >> x >> y;
    return CPoint(x, y);
}

// The part table as read, checked before anything is allocated.
struct PartTable {
    DWORD pointCounts[CFigure::kPartRows];
    DWORD outlineCounts[CFigure::kPartRows];
    DWORD basePointCounts[CFigure::kPartRows];
    BYTE closed[CFigure::kPartRows];
    BYTE baseClosed[CFigure::kPartRows];
};

// The sum of the first `rows` entries, in 64 bits.
int64_t SumOf(const DWORD* column, DWORD rows)
{
    int64_t sum = 0;
    for (DWORD i = 0; i < rows; ++i)
        sum += column[i];
    return sum;
}

// A figure lies within the work area of the largest sheet (two and a half
// times 5 metres): its coordinates, and their spread, stay below that, so
// that differences of two of them fit in an int.
constexpr int64_t kLargest = 1250000000;

bool WithinWorkArea(const std::vector<const std::vector<CPoint>*>& lists)
{
    int64_t left = kLargest, top = kLargest, right = -kLargest, bottom = -kLargest;
    for (const auto* pList : lists) {
        for (const CPoint& p : *pList) {
            left = std::min<int64_t>(left, p.x);
            right = std::max<int64_t>(right, p.x);
            top = std::min<int64_t>(top, p.y);
            bottom = std::max<int64_t>(bottom, p.y);
        }
    }
    return left >= -kLargest && top >= -kLargest && right <= kLargest && bottom <= kLargest &&
           right - left <= kLargest && bottom - top <= kLargest;
}

} // namespace

void CFigure::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CComplexDraw::Serialize(ar);
    if (ar.IsStoring())
        StoreFigure(ar);
    else
        LoadFigure(ar);
}

void CFigure::StoreFigure(CArchive& ar)
{
    const bool old3x = OldFormatLevel(ar) == 3;
    WriteFigurePoint(ar, m_auxPoint);
    WriteFigurePoint(ar, m_trackedBottomPoint);
    WriteFigurePoint(ar, m_bottomPoint);
    ar << DWORD(m_nPointCount) << DWORD(m_nOutlinePointCount) << DWORD(m_nPartCount)
       << DWORD(m_nBasePartCount) << DWORD(m_nBasePointCount);
    ar << float(m_flatnessZoom);
    // The 3.x block carries no extrusion; the figure keeps its own.
    if (old3x)
        ar << 0.0f << 0.0f << DWORD(m_extrusion.fixedPoint) << 1.0f << BYTE(0) << BYTE(0);
    for (int i = 0; i < kPartRows; ++i) {
        ar << DWORD(m_partPointCounts[i]) << DWORD(m_partOutlineCounts[i])
           << DWORD(m_basePartPointCounts[i]);
        ar << BYTE(m_partClosed[i] ? 1 : 0) << BYTE(m_basePartClosed[i] ? 1 : 0);
    }
    for (int i = 0; i < m_nPointCount; ++i) {
        // While reshaping, the base geometry may be behind the current one.
        const bool base = size_t(i) < m_basePoints.size();
        WriteFigurePoint(ar, m_points[size_t(i)]);
        WriteFigurePoint(ar, base ? m_basePoints[size_t(i)] : m_points[size_t(i)]);
        ar << BYTE(m_pointKinds[size_t(i)])
           << BYTE(base ? m_baseKinds[size_t(i)] : m_pointKinds[size_t(i)]);
    }
    for (int i = 0; i < m_nOutlinePointCount; ++i)
        WriteFigurePoint(ar, m_outlinePoints[size_t(i)]);
    if (AllPartsClosed()) {
        if (m_pFillSurface)
            ar.WriteUnsharedObject(m_pFillSurface);
        else
            ar.WriteObject(nullptr);
    }
    int offset = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        if (!m_parts[p])
            MakePart(p, offset);
        offset += m_partOutlineCounts[p];
        ar.WriteUnsharedObject(m_parts[p]);
    }
    ar.WriteCount(DWORD(m_extrusionFaces.GetCount()));
    for (POSITION pos = m_extrusionFaces.GetHeadPosition(); pos;)
        ar.WriteUnsharedObject(m_extrusionFaces.GetNext(pos));
    if (old3x)
        m_groupTransform.Serialize(ar);
}

// Every count is checked against the part table before the points are
// read; the arrays grow as the points arrive, so a count the record cannot
// fill ends in the bad-format error at its end.
void CFigure::LoadFigure(CArchive& ar)
{
    const int v = m_nFormatVersion;
    m_auxPoint = ReadFigurePoint(ar);
    m_trackedBottomPoint = ReadFigurePoint(ar);
    m_bottomPoint = ReadFigurePoint(ar);
    DWORD pointCount = 0, outlineCount = 0, partCount = 0, basePartCount = 0, basePointCount = 0;
    ar >> pointCount >> outlineCount >> partCount >> basePartCount >> basePointCount;
    float zoom = 0.0f;
    ar >> zoom;
    if (v < 9)
        LoadOldExtrusion(ar);
    PartTable t;
    PartTable* table = &t;
    for (int i = 0; i < kPartRows; ++i) {
        ar >> table->pointCounts[i] >> table->outlineCounts[i] >> table->basePointCounts[i];
        ar >> table->closed[i] >> table->baseClosed[i];
    }
    if (partCount > DWORD(kMaxParts) || basePartCount > DWORD(kMaxParts) ||
        pointCount > DWORD(INT32_MAX) || outlineCount > DWORD(INT32_MAX) ||
        SumOf(table->pointCounts, partCount) != int64_t(pointCount) ||
        SumOf(table->outlineCounts, partCount) != int64_t(outlineCount) ||
        basePointCount > pointCount ||
        SumOf(table->basePointCounts, basePartCount) != int64_t(basePointCount))
        ThrowArchiveBadFormat(ar);

    std::vector<CPoint> points, basePoints, outline;
    std::vector<int> kinds, baseKinds;
    for (DWORD i = 0; i < pointCount; ++i) {
        points.push_back(ReadFigurePoint(ar));
        basePoints.push_back(ReadFigurePoint(ar));
        BYTE kind = 0, baseKind = 0;
        ar >> kind >> baseKind;
        kinds.push_back(kind);
        baseKinds.push_back(baseKind);
    }
    for (DWORD i = 0; i < outlineCount; ++i)
        outline.push_back(ReadFigurePoint(ar));
    if (!WithinWorkArea({&points, &basePoints, &outline}))
        ThrowArchiveBadFormat(ar);
    outline.emplace_back(); // the spare entry

    m_nPointCount = int(pointCount);
    m_nOutlinePointCount = int(outlineCount);
    m_nPartCount = int(partCount);
    m_nBasePartCount = int(basePartCount);
    m_nBasePointCount = int(basePointCount);
    for (int i = 0; i < kPartRows; ++i) {
        const bool used = i < m_nPartCount, baseUsed = i < m_nBasePartCount;
        m_partPointCounts[i] = used ? int(table->pointCounts[i]) : 0;
        m_partOutlineCounts[i] = used ? int(table->outlineCounts[i]) : 0;
        m_partClosed[i] = used && table->closed[i] ? 1 : 0;
        m_basePartPointCounts[i] = baseUsed ? int(table->basePointCounts[i]) : 0;
        m_basePartClosed[i] = baseUsed && table->baseClosed[i] ? 1 : 0;
    }
    basePoints.resize(size_t(basePointCount));
    baseKinds.resize(size_t(basePointCount));
    m_points = std::move(points);
    m_basePoints = std::move(basePoints);
    m_pointKinds = std::move(kinds);
    m_baseKinds = std::move(baseKinds);
    m_outlinePoints = std::move(outline);
    m_pointSelected.assign(size_t(pointCount), 0);
    m_flatnessZoom = std::isfinite(zoom) && zoom > 0.0f ? double(zoom) : 0.0;
    LoadObjects(ar);
    if (v < 6)
        m_settings.Serialize(ar, v);
    const DWORD faces = ar.ReadCount();
    for (DWORD i = 0; i < faces; ++i)
        m_extrusionFaces.AddTail(ar.ReadUnsharedObject(RUNTIME_CLASS(CDraw)));
    RestoreFaceFlags();
    if (v < 9)
        m_groupTransform.Serialize(ar);
}

// The stored fill is read to keep the stream in step, then built afresh
// from the outline; the parts are taken as they stand.
void CFigure::LoadObjects(CArchive& ar)
{
    if (AllPartsClosed()) {
        if (m_nPartCount == 0) {
            DWORD tag = 0;
            if (ar.ReadClass(RUNTIME_CLASS(CSurface), nullptr, &tag) || tag != 0)
                ThrowArchiveBadFormat(ar);
        } else {
            delete ar.ReadUnsharedObject(RUNTIME_CLASS(CSurface));
            MakeFill();
        }
    }
    for (int p = 0; p < m_nPartCount; ++p)
        m_parts[p] = static_cast<CDraw*>(ar.ReadUnsharedObject(RUNTIME_CLASS(CLine)));
}
