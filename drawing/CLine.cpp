// Lines: construction, copies, the rebuilding of the owned pieces and the
// archive record.
#include "drawing/CLine.h"

#include "document/CAppState.h"
#include "drawing/DocUnits.h"
#include "drawing/CArrow.h"
#include "drawing/CSurface.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "resources/StringIds.h"

#include <algorithm>
#include <climits>
#include <utility>

// VERSIONABLE_SCHEMA lets records of an older schema reach Serialize instead of being refused, and
// LoadLinePart then sorts out their layouts.
IMPLEMENT_SERIAL(CLine, CComplexDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// An owned part of the record: a new object of the class (a reference to
// one read before would be owned twice).
template <class T> T* ReadOwned(CArchive& ar, const CRuntimeClass* pClass)
{
    return static_cast<T*>(ar.ReadUnsharedObject(pClass));
}

// The fewest points a line can be built from.
int MinimumPoints(BOOL bClosed) { return bClosed ? 1 : 2; }

// Beyond this the outline size overflows.
constexpr int kMaximumPoints = (INT_MAX - 8) / 6;

} // namespace

CLine::CLine()
{
    // Type -1 means no extrusion, so the zero scale has no effect; Create and CreateTransformed
    // set the whole record again.
    m_extrusion = CExtrusionParams(0.0, 0.0, 0.0, 0, -1);
}

CLine::~CLine()
{
    delete m_pStartArrow;
    delete m_pEndArrow;
    delete m_pFill;
}

// -- Building --

void CLine::ResetDash()
{
    m_nDashIndex = 0;
    m_nDashProgress = 0;
    m_bPenDown = 1;
}

void CLine::Create(const POINT* points, int n, double zoom, CSettings style, BOOL bClosed,
                   BOOL bKeep, BOOL bInDevice)
{
    // Nothing has been touched yet, so refused input leaves the line as it was. The upper limit
    // keeps the closed outline's 6 n + 1 points within an int.
    if (!points || n < MinimumPoints(bClosed) || n > kMaximumPoints)
        return;
    m_bKeep = bKeep;
    m_bClosed = bClosed;
    m_nPoints = n;
    m_settings = std::move(style);
    m_nOutline = OutlineSizeFor();
    const int m = StoredCount();
    m_points.assign(size_t(m), CPoint());
    // Entry 0 stays at (0, 0) and the others become offsets from points[0]. For a closed line m is
    // n + 2, so the caller's array must really hold the two repeated points.
    for (int i = 1; i < m; ++i) {
        const CPoint d = ClampedDiff(points[i], points[0]);
        m_points[i] = bInDevice ? DeviceToDocPoint(m_points[i], d.x, d.y, zoom) : d;
    }
    m_untransformed.clear();
    if (bKeep)
        m_untransformed = m_points;
    m_origin = m_points[0];
    ResetDash();
    CRect box;
    GetBoundRect(&box, FALSE);
    m_anchor = m_untransformedAnchor = CPoint(box.left, box.bottom);
    MakeArrows(points);
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    if (const std::optional<COLORREF> shadow = AppState().GetDefaultShadowColor())
        m_settings.m_shadowColor = *shadow;
    if (m_bClosed)
        MakeFill(m_settings);
    BuildStrokes();
    RecalcBounds(0, 0, 0);
}

void CLine::CreateTransformed(const POINT* points, int n, CSettings style, BOOL bClosed,
                              const CObList* pTransforms, BOOL bKeep, BOOL, double e1, double e2,
                              double e3, int fixedPoint, int extrusionType, POINT anchor,
                              POINT untransformedAnchor, const POINT* untransformed)
{
    if (!points || n < MinimumPoints(bClosed) || n > kMaximumPoints)
        return;
    // The group transformation starts from identity because it is rebuilt below as the product of
    // the copied operations.
    m_groupTransform.SetIdentity();
    if (pTransforms) {
        const INT_PTR before = m_transforms.GetCount();
        CopyTransforms(*pTransforms);
        // The copies, oldest first, make up the group transformation.
        POSITION pos = m_transforms.GetTailPosition();
        // Covers just as many entries as were copied. Transformations cannot be exchanged freely,
        // so the product is taken in the order in which they were applied.
        for (INT_PTR k = m_transforms.GetCount() - before; k > 0 && pos; --k) {
            const CTransfItem* pItem = m_transforms.GetPrev(pos);
            const CTransformator t(COperation(pItem->m_kind, pItem->m_a, pItem->m_center.x,
                                              pItem->m_center.y, pItem->m_b, 0.0));
            m_groupTransform = t.LinearProduct(m_groupTransform);
        }
    }
    m_bKeep = bKeep;
    m_extrusion = CExtrusionParams(e1, e2, e3, fixedPoint, extrusionType);
    // The count and the closed flag must both be set before OutlineSizeFor and StoredCount, which
    // compute from them.
    m_nPoints = n;
    m_bClosed = bClosed;
    m_anchor = anchor;
    m_untransformedAnchor = untransformedAnchor;
    m_settings = std::move(style);
    m_nOutline = OutlineSizeFor();
    const int m = StoredCount();
    m_points.assign(points, points + m);
    m_untransformed.clear();
    // When no untransformed points are given, the drawing points take their place, so a kept line
    // still has m of them.
    if (bKeep)
        m_untransformed.assign(untransformed ? untransformed : points,
                               (untransformed ? untransformed : points) + m);
    m_origin = m_points[0];
    ResetDash();
    MakeArrows(m_points.data());
    RecalcBounds(0, 0, 0);
    if (m_bClosed)
        MakeFill(m_settings);
    BuildStrokes();
    RecalcBounds(0, 0, 0);
    if (extrusionType != -1)
        BuildExtrusion(&m_extrusion);
}

void CLine::MakeArrows(const POINT* points)
{
    // The pointers below are assigned without freeing what they held, so earlier heads must be
    // deleted before this method runs.
    if (m_bClosed)
        return;
    const CSettings& s = m_settings;
    auto make = [&](int kind) {
        auto* pArrow = new CArrow;
        pArrow->Create(points, m_nPoints, kind, s.m_lineWidth, s.m_lineColor, s.m_secondColor,
                       s.m_rop);
        return pArrow;
    };
    if (s.m_startArrow != 0)
        m_pStartArrow = make(s.m_startArrow);
    if (s.m_endArrow != 0)
        m_pEndArrow = make(s.m_endArrow);
}

void CLine::MakeFill(const CSettings& style)
{
    // The pointer is cleared before the new surface is allocated, so a failure there cannot leave
    // the destructor a freed one. This also makes MakeFill repeatable without DeleteDecorations.
    delete std::exchange(m_pFill, nullptr);
    m_pFill = new CSurface;
    const int count = m_nPoints;
    m_pFill->BuildPolygons(m_points.data(), &count, 1, &style, CSurface::kLayoutPolygons, -1);
    m_pFill->SetParent(this);
}

void CLine::DeleteDecorations()
{
    DeleteAllChildren();
    // The closed flag must still be the one the pieces were built with: if it changed first, the
    // wrong branch would run and the old fill or heads would remain.
    if (m_bClosed) {
        delete std::exchange(m_pFill, nullptr);
    } else {
        delete std::exchange(m_pStartArrow, nullptr);
        delete std::exchange(m_pEndArrow, nullptr);
    }
}

// Pieces are added without the composite's bounds update per child; the
// bounds are taken once at the end.
void CLine::AddPiece(CDraw* pPiece, POINT offset)
{
    ChildRecord& r = Record(NewRecord(true, offset, true, true));
    r.pChild = pPiece;
    ++m_nChildCount;
    pPiece->SetParent(this);
}

void CLine::BuildStrokes()
{
    // A hairline has no stroke pieces; it is painted directly with the device context.
    if (m_settings.m_lineWidth == 0) {
        m_nComplexType = kComplexGroup;
        return;
    }
    m_nComplexType = kComplexDecoratedShape;
    // The size is 6 n + 1 for a closed line and 6 n - 8 for an open one: 19 for a triangle, 4 for
    // a single segment. An open line with fewer than two points would give a negative size, hence
    // the lower bound of 0.
    std::vector<POINT> outline(size_t(std::max(m_nOutline, 0)), POINT{0, 0});
    for (int i = 0; i < SegmentCount(); ++i) {
        CDraw* pJoin = nullptr;
        BuildSegmentOutline(outline.data(), i, &pJoin);
        // On a closed line the last segment reads m_points[n], the repeated first point. A
        // triangle thus places its third join at m_points[3], which equals m_points[0].
        if (pJoin)
            AddPiece(pJoin, m_points[i + 1]);
    }
    const int dash = m_settings.m_dashStyle;
    // Styles 0, 5 and those above 6 are solid: the segments have filled one common polygon, which
    // becomes a single surface in the line colour. For 1 to 4 and 6 BuildSegmentOutline has
    // already added the dashes as children.
    if (dash == 0 || dash == 5 || dash > 6) {
        auto* pOutline = new CSurface;
        CSettings s;
        s.m_fillColor = m_settings.m_lineColor;
        pOutline->BuildPolygons(outline.data(), &m_nOutline, 1, &s, CSurface::kLayoutPolygons,
                                -1);
        AddPiece(pOutline, m_points[0]);
    }
    CComplexDraw::RecalcBounds(0, 0, 2);
}

void CLine::RebuildDecorations()
{
    // The dash pattern has to start from its first element, or the new strokes would go on where
    // the previous build stopped. Heads and stroke pieces are only added here, so the caller must
    // run DeleteDecorations beforehand; the fill replaces itself.
    ResetDash();
    m_nOutline = OutlineSizeFor();
    MakeArrows(m_points.data());
    RecalcBounds(0, 0, 0);
    if (m_bClosed)
        MakeFill(m_settings);
    BuildStrokes();
    if (m_settings.m_lineWidth != 0)
        RecalcBounds(0, 0, 0);
    if (m_pExtrusion)
        BuildExtrusion(&m_extrusion);
}

void CLine::RecomputePoints()
{
    const int n = m_nPoints;
    // Without a full set of untransformed points the drawing points are kept as they are.
    if (n <= 0 || m_untransformed.size() < size_t(n))
        return;
    m_points.assign(m_untransformed.begin(), m_untransformed.begin() + n);
    // The repeats are filled in after the transformation, so they match their originals exactly.
    // An open line also gets one entry beyond its n points, which StoredCount does not include.
    m_points.resize(size_t(m_bClosed ? n + 2 : n + 1));
    m_anchor = m_untransformedAnchor;
    m_groupTransform.TransformPoints(m_points.data(), n, FALSE);
    m_groupTransform.TransformPoints(&m_anchor, 1, FALSE);
    m_points[n] = m_points[0];
    // The remainder covers a closed line of one point: 1 % 1 is 0, so it repeats its only point,
    // while larger counts take point 1.
    if (m_bClosed)
        m_points[n + 1] = m_points[1 % n];
}

// -- Copies and kind --

CDraw* CLine::Clone()
{
    auto* pCopy = new CLine;
    CopyLineTo(pCopy);
    return pCopy;
}

void CLine::CopyLineTo(CLine* pCopy)
{
    // The base attributes come first, then CreateTransformed builds the copy its own heads, fill
    // and strokes, so the two lines share no pieces. If the source has too few points,
    // CreateTransformed returns at once and the copy stays without geometry.
    CopyTo(pCopy);
    pCopy->CreateTransformed(m_points.data(), m_nPoints, m_settings, m_bClosed, &m_transforms,
                             m_bKeep, m_pExtrusion != nullptr, m_extrusion.dx, m_extrusion.dy,
                             m_extrusion.scale, m_extrusion.fixedPoint, m_extrusion.type,
                             m_anchor, m_untransformedAnchor,
                             m_untransformed.empty() ? nullptr : m_untransformed.data());
}

// Passes over CComplexDraw: the children are pieces of the stroke, and the style they were built
// from is the line's own.
BOOL CLine::GetSettings(CSettings* pSettings) { return CDraw::GetSettings(pSettings); }
void CLine::CollectSettings(CObList*) {}
void CLine::GetTypeName(CString& name) { name.LoadString(IDS_LINE); }
BOOL CLine::SupportsOutlineStyle() { return TRUE; }

BOOL CLine::SupportsFill(BOOL bNoTexture)
{
    if (!m_bClosed)
        return FALSE;
    return !(bNoTexture && m_settings.m_fillKind == kFillTexture);
}

BOOL CLine::CanReshape() { return TRUE; }
void CLine::CollectExtrusionParams(CObList*) {}
BOOL CLine::IsFigure() { return FALSE; }
BOOL CLine::HasSeveralChildren() { return FALSE; }
BOOL CLine::IsLine() { return TRUE; }
BOOL CLine::CanWrapText() { return TRUE; }
int CLine::GetOutlinePartCount() { return 1; }

void CLine::GetPoints(POINT** ppPoints, int* pCounts)
{
    // Hands out the line's own storage, so the pointer holds only until m_points is reassigned or
    // resized. The count leaves out the repeated points of a closed line.
    ppPoints[0] = m_points.data();
    pCounts[0] = m_nPoints;
}

int CLine::GetPointCount() { return m_nPoints; }
BOOL CLine::IsClosed() { return m_bClosed; }

// -- Archive --

void CLine::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CComplexDraw::Serialize(ar);
    if (ar.IsStoring())
        StoreLinePart(ar);
    else
        LoadLinePart(ar);
}

void CLine::StoreLinePart(CArchive& ar)
{
    // LoadLinePart reads these fields in the same order, so a change here needs its counterpart
    // there. The 3.x layout has two additions, the extrusion block and the group transformation at
    // the end, which the loader expects below version 9.
    const bool old3x = OldFormatLevel(ar) == 3;
    ar << LONG(m_origin.x) << LONG(m_origin.y) << LONG(m_anchor.x) << LONG(m_anchor.y);
    ar << LONG(m_untransformedAnchor.x) << LONG(m_untransformedAnchor.y);
    ar << DWORD(m_nPoints) << BYTE(m_bClosed ? 1 : 0);
    // The 3.x block carries no extrusion; the line keeps its own.
    if (old3x)
        ar << 0.0f << 0.0f << 1.0f << DWORD(m_extrusion.fixedPoint) << BYTE(0);
    ar << BYTE(m_bKeep ? 1 : 0) << DWORD(m_nOutline);
    if (m_bClosed)
        ar.WriteUnsharedObject(m_pFill);
    ar << BYTE(m_pExtrusion ? 1 : 0);
    if (m_pExtrusion)
        ar.WriteUnsharedObject(m_pExtrusion);
    if (!m_bClosed) {
        // The style decides whether a head is written, and the loader asks the same fields, so the
        // heads must agree with the style when the line is stored.
        if (m_settings.m_startArrow != 0)
            ar.WriteUnsharedObject(m_pStartArrow);
        if (m_settings.m_endArrow != 0)
            ar.WriteUnsharedObject(m_pEndArrow);
    }
    const bool withUntransformed = m_bKeep && !IsBezier();
    for (int i = 0; i < StoredCount(); ++i) {
        ar << LONG(m_points[i].x) << LONG(m_points[i].y);
        if (withUntransformed) {
            // A missing untransformed point is replaced by the drawing point, which keeps the
            // number of values in the record equal to what the loader will read.
            const CPoint& u = size_t(i) < m_untransformed.size() ? m_untransformed[i] : m_points[i];
            ar << LONG(u.x) << LONG(u.y);
        }
    }
    if (old3x)
        m_groupTransform.Serialize(ar);
}

void CLine::ReadPointPairs(CArchive& ar, int count, bool withSecond, std::vector<CPoint>& first,
                           std::vector<CPoint>& second)
{
    try {
        for (int i = 0; i < count; ++i) {
            LONG x, y;
            ar >> x >> y;
            first.emplace_back(x, y);
            if (withSecond) {
                ar >> x >> y;
                second.emplace_back(x, y);
            }
        }
    } catch (const CArchiveException& e) {
        // Running out of data here means the count promised more points than the record holds, so
        // it is reported as a bad format; other archive errors pass through unchanged.
        if (e.m_cause != CArchiveException::endOfFile)
            throw;
        ThrowArchiveBadFormat(ar);
    }
}

// Reading, for every format version. What the record owns is handed to the
// line as soon as it is read, so a failure half way frees it with the line.
void CLine::LoadLinePart(CArchive& ar)
{
    // The version selects the layout: before 6 the style is stored in this part, and before 9 an
    // extrusion block and a closing group transformation are too. The style has to be in place
    // early, because it decides which objects follow.
    const int v = m_nFormatVersion;
    if (v < 6)
        m_settings.Serialize(ar, v);
    LONG ox, oy, ax, ay, ux, uy, n;
    BYTE closed, keep;
    DWORD outline;
    ar >> ox >> oy >> ax >> ay >> ux >> uy >> n >> closed;
    if (v < 9) {
        float e1, e2, e3;
        DWORD fixedPoint;
        BYTE type;
        ar >> e1 >> e2 >> e3 >> fixedPoint >> type;
        m_extrusion = CExtrusionParams(e1, e2, e3, int(fixedPoint), int(type));
    }
    ar >> keep >> outline;
    m_bClosed = closed != 0;
    // The count is checked before StoredCount and OutlineSizeFor compute with it. The closed flag
    // has to be set first, since it lowers the minimum from 2 to 1.
    if (n < MinimumPoints(m_bClosed) || n > kMaximumPoints)
        ThrowArchiveBadFormat(ar);
    m_origin = CPoint(ox, oy);
    m_anchor = CPoint(ax, ay);
    m_untransformedAnchor = CPoint(ux, uy);
    m_nPoints = n;
    m_bKeep = keep != 0;
    m_nOutline = OutlineSizeFor(); // the stored count is not trusted

    // The surface must be read to bring the archive to the next field, although MakeFill replaces
    // it once the points are known.
    if (m_bClosed && (m_settings.m_fillKind != 0 || v >= 6))
        m_pFill = ReadOwned<CSurface>(ar, RUNTIME_CLASS(CSurface));
    if (m_settings.m_lineWidth > 0)
        m_nComplexType = kComplexDecoratedShape;
    BYTE hasExtrusion;
    ar >> hasExtrusion;
    if (hasExtrusion == 1) {
        // The new object is read before the old pointer is exchanged, so a failed read leaves the
        // old one in place. With type -1 the object is read all the same and then dropped.
        delete std::exchange(m_pExtrusion, ReadOwned<CDraw>(ar, RUNTIME_CLASS(CDraw)));
        if (m_extrusion.type == -1)
            delete std::exchange(m_pExtrusion, nullptr);
    }
    if (!m_bClosed || v < 6) {
        // Files before version 6 carry heads on closed shapes too.
        if (m_settings.m_startArrow != 0)
            m_pStartArrow = ReadOwned<CArrow>(ar, RUNTIME_CLASS(CArrow));
        if (m_settings.m_endArrow != 0)
            m_pEndArrow = ReadOwned<CArrow>(ar, RUNTIME_CLASS(CArrow));
        if (m_bClosed) {
            delete std::exchange(m_pStartArrow, nullptr);
            delete std::exchange(m_pEndArrow, nullptr);
        }
    }

    // Up to version 4 a kept Bezier curve stores second points as well; later versions leave them
    // out, as StoreLinePart does.
    const bool withUntransformed = v > 4 ? m_bKeep && !IsBezier() : m_bKeep;
    // The points grow as they arrive: a count the record cannot fill ends
    // at its end.
    std::vector<CPoint> points, untransformed;
    // Reading goes into local lists, so an error part way leaves the line's own lists untouched.
    ReadPointPairs(ar, StoredCount(), withUntransformed, points, untransformed);
    m_points = std::move(points);
    m_untransformed = std::move(untransformed);
    // Without its untransformed points a line could not replay its list:
    // it keeps its drawing points in their place.
    if (!withUntransformed && !IsBezier()) {
        m_untransformed = m_points;
        m_bKeep = TRUE;
    }
    if (m_bClosed)
        MakeFill(m_settings);
    RestoreExtrusionFlags();
    // This is the last item of the older records, so it can be read only after all the points.
    if (v < 9)
        m_groupTransform.Serialize(ar);
}
