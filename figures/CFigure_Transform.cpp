// The figure changed as a whole: transformations of the current geometry,
// its recomputation from the base geometry, copies, styling by attribute
// group, and the extrusion as side faces or a shadow copy.
#include "figures/CFigure.h"

#include "document/CAppState.h"
#include "drawing/CLine.h"
#include "drawing/CSurface.h"
#include "drawing/CTransfItem.h"
#include "drawing/Extrusion.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// The reference point is taken only for the types whose low two bits are 0
// or 1 and for the grid's nine points; the scaled shadows of the other
// types use the box centre.
CPoint ReferencePoint(const CRect& box, const CExtrusionParams& p)
{
    // Types 4 and 5 pass as well as 0 and 1, since 4 & 3 is 0 and 5 & 3 is 1. A type of 2 or 3, or
    // an index outside 0 to 8, falls back to index 4, the box centre.
    const bool grid = (p.type & 3) <= 1 && p.fixedPoint >= 0 && p.fixedPoint <= 8;
    return extrusion::FixedPoint(box, grid ? p.fixedPoint : 4);
}

} // namespace

// -- Transformation --

void CFigure::Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRebuild)
{
    const CTransformator t(op);
    // New items go in at the head, so the list runs from newest to oldest; TransformGeometry
    // relies on that order when it undoes and replays.
    if (bRecord)
        m_transforms.AddHead(new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c,
                                             op.m_kind, bAboutCentre));
    t.TransformPoints(&m_trackedBottomPoint, 1, bAboutCentre);
    t.TransformPoints(&m_settings.m_gradientPoint, 1, bAboutCentre);
    // The linear part adds up over successive calls; TransformGeometry resets it to identity
    // before its replay so that nothing is counted twice.
    m_groupTransform = t.LinearProduct(m_groupTransform);
    if (!m_points.empty())
        t.TransformPoints(m_points.data(), int(m_points.size()), bAboutCentre);
    POINT corners[2] = {{m_rect.left, m_rect.top}, {m_rect.right, m_rect.bottom}};
    t.TransformPoints(corners, 2, bAboutCentre);
    // A mirroring swaps the transformed corners, so the rectangle has to be normalised to get left
    // below right and top below bottom again.
    m_rect.SetRect(corners[0].x, corners[0].y, corners[1].x, corners[1].y);
    m_rect.NormalizeRect();
    if (bRebuild) {
        // Zoom 0 marks the outline as due for flattening at the next drawing. Here it is flattened
        // at once, so a real zoom is set first.
        if (m_flatnessZoom == 0.0)
            m_flatnessZoom = 1.0;
        // The surface pointer is nulled as it is deleted, so no stale pointer is left while the
        // parts and the fill are made anew from the moved points.
        delete std::exchange(m_pFillSurface, nullptr);
        DeleteParts();
        FlattenOutline();
        int offset = 0;
        for (int p = 0; p < m_nPartCount; ++p) {
            // Parts lie one after another in the flattened outline, so each starts at the sum of
            // the counts before it: counts 5, 8 and 3 give offsets 0, 5 and 13.
            MakePart(p, offset);
            offset += m_partOutlineCounts[p];
        }
        MakeFill();
    }
    if (m_extrusion.type != -1) {
        // The extrusion is built again from the moved figure instead of being transformed itself;
        // its dx, dy and scale stay as they were.
        const CExtrusionParams params = m_extrusion;
        BuildExtrusion(&params);
    }
    RecalcBounds(0, 0, 0);
}

// Puts the base points, kinds, counts and closings back as the current geometry, then replays the
// recorded transformations over them. Changes made to the current points alone are lost. Both
// arguments are ignored.
void CFigure::TransformGeometry(BOOL, BOOL)
{
    if (m_flatnessZoom == 0.0 && !AppState().IsFullScreen())
        m_flatnessZoom = 1.0;
    // With the type taken out, the replayed Transform calls below skip BuildExtrusion, which would
    // otherwise run once per recorded item. The other extrusion parameters stay in m_extrusion for
    // the rebuild at the end. DiscardFaces is called directly because DiscardExtrusionObject does
    // nothing at type -1.
    const int type = std::exchange(m_extrusion.type, -1);
    DiscardFaces();
    m_nPartCount = m_nBasePartCount;
    m_nPointCount = m_nBasePointCount;
    std::copy(std::begin(m_basePartPointCounts), std::end(m_basePartPointCounts),
              m_partPointCounts);
    std::copy(std::begin(m_basePartClosed), std::end(m_basePartClosed), m_partClosed);
    m_points = m_basePoints;
    m_pointKinds = m_baseKinds;
    m_trackedBottomPoint = m_bottomPoint;
    m_groupTransform.SetIdentity();
    m_groupTransform.m_translation = CPoint();
    RebuildParts();
    m_nFigureMode = 0;
    // The gradient point has no base copy to return to, so it is brought back by undoing the items
    // from newest to oldest. The replay then carries it forward again with the points.
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;)
        m_transforms.GetNext(pos)->UndoOnPoint(m_settings.m_gradientPoint);
    // Replay goes from the tail, oldest first, as the operations do not commute. Recording is off,
    // or each replay would add its items to the list a second time. The recorded m_c is not
    // applied again.
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        COperation op = OperationOf(*pItem);
        op.m_c = 0.0;
        Transform(op, pItem->m_bAboutCenter, FALSE, TRUE);
    }
    if (type != -1) {
        // Only now is the geometry final, so the extrusion is built once, from the finished
        // outline.
        m_extrusion.type = type;
        const CExtrusionParams params = m_extrusion;
        BuildExtrusion(&params);
    }
    RecalcBounds(0, 0, 1);
}

// -- Copies --

CDraw* CFigure::Clone()
{
    // The caller owns the new figure. CopyFigureData comes second, so its values stand wherever
    // both calls write the same member.
    auto* pCopy = new CFigure;
    CopyTo(pCopy);
    pCopy->CopyFigureData(*this);
    return pCopy;
}

// Copies points, kinds, counts and the flattened outline by value, so the outline need not be
// flattened again. Objects tied to their owner are cloned or rebuilt for this figure instead.
// Selection and figure mode are not taken over.
void CFigure::CopyFigureData(const CFigure& source)
{
    m_nFigureMode = 0;
    m_nPointCount = source.m_nPointCount;
    m_nOutlinePointCount = source.m_nOutlinePointCount;
    m_nPartCount = source.m_nPartCount;
    m_nBasePartCount = source.m_nBasePartCount;
    m_nBasePointCount = source.m_nBasePointCount;
    m_basePoints = source.m_basePoints;
    m_baseKinds = source.m_baseKinds;
    std::copy(std::begin(source.m_basePartPointCounts), std::end(source.m_basePartPointCounts),
              m_basePartPointCounts);
    std::copy(std::begin(source.m_basePartClosed), std::end(source.m_basePartClosed),
              m_basePartClosed);
    std::copy(std::begin(source.m_partClosed), std::end(source.m_partClosed), m_partClosed);
    // The history goes along with the base geometry, since TransformGeometry needs both to
    // recompute the copy.
    CopyTransforms(source.m_transforms);
    m_trackedBottomPoint = source.m_trackedBottomPoint;
    m_bottomPoint = source.m_bottomPoint;
    m_groupTransform = source.m_groupTransform;
    m_extrusion = source.m_extrusion;
    m_settings = source.m_settings; // the record's own copy holds its texture
    m_flatnessZoom = source.m_flatnessZoom;
    m_auxPoint = source.m_auxPoint;
    delete std::exchange(m_pFillSurface, nullptr);
    if (source.m_pFillSurface && m_nPartCount != 0) {
        m_pFillSurface = static_cast<CSurface*>(source.m_pFillSurface->Clone());
        // The clone has to point at this figure, not at the source it was cloned from.
        m_pFillSurface->SetParent(this);
    }
    std::copy(std::begin(source.m_partPointCounts), std::end(source.m_partPointCounts),
              m_partPointCounts);
    std::copy(std::begin(source.m_partOutlineCounts), std::end(source.m_partOutlineCounts),
              m_partOutlineCounts);
    m_points = source.m_points;
    m_pointKinds = source.m_pointKinds;
    m_pointSelected.assign(m_points.size(), 0);
    m_outlinePoints = source.m_outlinePoints;
    // The parts are made here and not earlier because the loop needs the outline counts copied
    // above.
    DeleteParts();
    int offset = 0;
    for (int p = 0; p < m_nPartCount; ++p) {
        MakePart(p, offset);
        offset += m_partOutlineCounts[p];
    }
    // A source that has a type but no built objects yields a copy in the same state: parameters
    // set, nothing built.
    if (m_extrusion.type != -1 && !source.m_extrusionFaces.IsEmpty()) {
        const CExtrusionParams params = m_extrusion;
        BuildExtrusion(&params);
    }
}

// -- Style --

void CFigure::ApplySettings(CSettings settings, int group, BOOL bToChildren)
{
    // The merge yields a whole record, so comparing it with the figure's own shows what this call
    // changes.
    CSettings m = std::move(settings);
    m.MergeGroup(m_settings, group);
    CSettings& own = m_settings;
    // The shadow colour touches neither parts nor fill, so this group returns early. The colour is
    // stored even without an extrusion, for the next one built; existing objects take it as both
    // fill and line colour.
    if (group == 15) {
        own.m_shadowColor = m.m_shadowColor;
        if (m_extrusion.type != -1) {
            m.m_fillColor = m.m_lineColor = own.m_shadowColor;
            for (POSITION pos = m_extrusionFaces.GetHeadPosition(); pos;)
                static_cast<CDraw*>(m_extrusionFaces.GetNext(pos))->ApplySettings(m, 11, bToChildren);
        }
        return;
    }
    // Without closed parts and a fill surface, the two fill branches at the end are skipped.
    const bool closedFill = AllPartsClosed() && m_pFillSurface;
    if (m.m_lineJoin != own.m_lineJoin || m.m_dashStyle != own.m_dashStyle ||
        m.m_lineWidth != own.m_lineWidth || m.m_startArrow != own.m_startArrow ||
        m.m_endArrow != own.m_endArrow) {
        // This has to be compared before the assignment below, after which both records hold the
        // same arrows.
        if (m.m_startArrow != own.m_startArrow || m.m_endArrow != own.m_endArrow)
            DeleteAllChildren();
        own = m;
        // Line style does not move the outline, so the parts are made again from the existing
        // points without flattening.
        DeleteParts();
        int offset = 0;
        for (int p = 0; p < m_nPartCount; ++p) {
            MakePart(p, offset);
            offset += m_partOutlineCounts[p];
        }
    }
    if (m.m_fillColor != own.m_fillColor || m.m_lineColor != own.m_lineColor ||
        m.m_secondColor != own.m_secondColor) {
        own = m;
        if (closedFill)
            m_pFillSurface->SetColors(own.m_fillColor, own.m_secondColor);
        for (int p = 0; p < m_nPartCount; ++p)
            if (m_parts[p])
                m_parts[p]->SetColors(own.m_lineColor, own.m_secondColor);
        m_flatnessZoom = 0.0; // the next drawing flattens and rebuilds
    }
    if (closedFill && group == 14) {
        // The merged record differs from the figure's in the fill group
        // only; assigning it copies the texture too.
        own = m;
        MakeFill();
    }
    // The gradient point is not part of the comparison, so group 18 gets it copied even when the
    // fill parameter and m_rop are unchanged.
    if (closedFill &&
        (m.m_fillParam != own.m_fillParam || group == 18 || m.m_rop != own.m_rop)) {
        own.m_fillParam = m.m_fillParam;
        own.m_gradientPoint = m.m_gradientPoint;
        own.m_rop = m.m_rop;
    }
    RecalcBounds(0, 0, 0);
}

// -- Extrusion --

void CFigure::DiscardFaces()
{
    // The list owns its objects. The extrusion type is left alone, so callers decide whether the
    // extrusion is gone or only due for rebuilding.
    for (POSITION pos = m_extrusionFaces.GetHeadPosition(); pos;)
        delete static_cast<CDraw*>(m_extrusionFaces.GetNext(pos));
    m_extrusionFaces.RemoveAll();
}

void CFigure::DiscardExtrusionObject()
{
    // The parameters survive, so a later BuildExtrusion(nullptr) can build the same extrusion
    // again.
    if (m_extrusion.type != -1)
        DiscardFaces();
}

void CFigure::RemoveExtrusion()
{
    if (m_extrusion.type == -1)
        return;
    DiscardFaces();
    // Neutral parameters: no offset, scale 1, centre reference and type -1 for no extrusion.
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    RecalcBounds(0, 0, 0);
}

// A null pointer or a type of -1 means building from the parameters already held. Earlier objects
// are discarded first, so a repeated call replaces the extrusion instead of adding to it.
void CFigure::BuildExtrusion(const CExtrusionParams* pParams)
{
    if (pParams && pParams->type != -1)
        m_extrusion = *pParams;
    DiscardFaces();
    // This must be a copy: BuildShadowCopy overwrites m_extrusion for a while and restores it from
    // the parameters passed in.
    const CExtrusionParams p = m_extrusion;
    // Without offset or scaling the back would coincide with the front, so the extrusion is
    // switched off.
    if (p.dx == 0.0 && p.dy == 0.0 && p.scale == 1.0) {
        m_extrusion.type = -1;
        m_auxPoint = CPoint(0, 0);
        return;
    }
    if (p.type == -1) {
        m_auxPoint = CPoint(0, 0);
        return;
    }
    CRect box;
    GetBoundRect(&box, FALSE);
    const CPoint reference = ReferencePoint(box, p);
    if (extrusion::IsFaces(p.type))
        BuildSideFaces(p, reference);
    else
        BuildShadowCopy(p, reference);
    RecalcBounds(0, 0, 0);
    m_auxPoint = CPoint(0, 0);
}

// Joins each outline edge to its shifted copy by a quad and gathers the quads of all parts in a
// single surface, which the first usable part creates and later ones extend.
void CFigure::BuildSideFaces(const CExtrusionParams& p, CPoint reference)
{
    CSettings style = extrusion::FaceStyle(m_settings.m_shadowColor);
    const CPoint offsets(extrusion::OffsetUnits(p.dx), extrusion::OffsetUnits(p.dy));
    std::unique_ptr<CSurface> pFaces;
    // Part starts in the outline.
    std::vector<int> starts(size_t(m_nPartCount) + 1, 0);
    // The parts are walked from last to first below, so their starts are summed up beforehand.
    for (int q = 0; q < m_nPartCount; ++q)
        starts[size_t(q) + 1] = starts[size_t(q)] + m_partOutlineCounts[q];
    for (int q = m_nPartCount - 1; q >= 0; --q) {
        int n = m_partOutlineCounts[q];
        CComplexDraw* pPart = AsComplex(m_parts[q]);
        const BOOL closed = pPart ? pPart->IsClosed() : BOOL(m_partClosed[q]);
        // A closed outline ends on its first point: that copy starts no face.
        const size_t start = size_t(starts[size_t(q)]);
        // A closed square of 5 points, the last repeating the first, counts as 4 here and so gets
        // 4 faces. An open run of 4 points gets 3.
        if (closed && n > 1 && m_outlinePoints[start] == m_outlinePoints[start + size_t(n) - 1])
            --n;
        if (n < 2)
            continue;
        std::vector<POINT> front(static_cast<size_t>(n));
        // The front points are taken in reverse; GiveFaceFlags turns them round again before it
        // measures the winding.
        for (int i = 0; i < n; ++i)
            front[size_t(i)] = m_outlinePoints[size_t(starts[size_t(q)] + n - 1 - i)];
        std::vector<POINT> back = front;
        // Scaling comes before the offset, or the offset would shrink too: a point 100 from the
        // reference at scale 0.5 and shift 20 lands at 70, not 60.
        if (p.scale != 1.0) {
            const CTransformator scale(
                COperation(kTransformScale, p.scale, reference.x, reference.y, p.scale));
            scale.TransformPoints(back.data(), n, TRUE);
        }
        extrusion::Offset(back.data(), n, p);
        const bool first = !pFaces;
        // The style goes in with the first BuildPolygons call alone, so it has to be complete
        // before that.
        if (first && (p.type == 3 || p.type == 4)) {
            style.m_dashStyle = p.type == 3 ? 6 : 1;
            if (p.type == 4)
                style.m_lineColor = m_settings.m_lineColor;
            style.m_gradientPoint = offsets;
        }
        const int faces = closed ? n : n - 1;
        std::vector<POINT> quads(size_t(4 * faces));
        BuildExtrusionFaces(front.data(), back.data(), quads.data(), n, closed);
        std::vector<int> counts(size_t(faces), 4);
        if (first) {
            pFaces = std::make_unique<CSurface>();
            pFaces->BuildPolygons(quads.data(), counts.data(), faces, &style,
                                  CSurface::kLayoutFaces, 0);
        } else {
            pFaces->AppendPolygons(quads.data(), counts.data(), faces, 0);
        }
    }
    // With no part of two points or more, an empty surface still goes into the list.
    if (!pFaces)
        pFaces = std::make_unique<CSurface>();
    GiveFaceFlags(*pFaces);
    pFaces->SetParent(this);
    m_extrusionFaces.AddTail(pFaces.release());
}

// The faces' flags come from the faces themselves, which the file keeps, so
// that faces read back paint as built: the outline they were built from is
// not kept (a drawing at another zoom flattens the outline anew and leaves
// the faces as they are). Consecutive faces of one part share a front
// point; a closed part's last face ends where its first starts, and its
// faces turn as its outline does (the winding of the front points in the
// outline's order). Type 4 draws the side edges only where the outline
// passes a corner: the faces that start on a control point of kind 1.
void CFigure::GiveFaceFlags(CSurface& faces) const
{
    const std::vector<CPoint>& pts = faces.GivenPoints();
    const std::vector<int>& counts = faces.Counts();
    const size_t n = counts.size();
    // The indexing below needs exactly four points per face; any other layout leaves the flags
    // untouched.
    if (size_t(faces.GetPolygonCount()) != n || pts.size() != 4 * n ||
        std::any_of(counts.begin(), counts.end(), [](int c) { return c != 4; }))
        return;
    std::vector<int> orientations(n, 0);
    for (size_t first = 0; first < n;) {
        size_t end = first + 1;
        // In each quad, point 0 starts the front edge and point 1 ends it. A run grows while the
        // next face starts where the last one ended; for a square, faces 0 to 3 form one run,
        // closed because point 13 equals point 0.
        while (end < n && pts[4 * end] == pts[4 * (end - 1) + 1])
            ++end;
        // Open runs keep orientation 0.
        if (end - first >= 2 && pts[4 * (end - 1) + 1] == pts[4 * first]) {
            std::vector<POINT> outline;
            for (size_t k = end; k-- > first;)
                outline.push_back(pts[4 * k]);
            const int turn = CSurface::Winding(outline.data(), int(outline.size()));
            std::fill(orientations.begin() + std::ptrdiff_t(first), orientations.begin() + std::ptrdiff_t(end),
                      turn);
        }
        first = end;
    }
    if (!faces.RestoreFlags(orientations) || m_extrusion.type != 4)
        return;
    const auto before = [](const CPoint& a, const CPoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::vector<CPoint> corners;
    // A negative count is raised to 0 before the conversion, which would otherwise turn it into a
    // huge size. The smallest of the three sizes keeps the index inside both arrays.
    const size_t points = std::min({size_t(std::max(m_nPointCount, 0)), m_points.size(), m_pointKinds.size()});
    for (size_t c = 0; c < points; ++c)
        if (m_pointKinds[c] == 1)
            corners.push_back(m_points[c]);
    // The search below needs the corners sorted by this same ordering. Matches are exact, so a
    // face starting one unit beside a corner gets no seam.
    std::sort(corners.begin(), corners.end(), before);
    std::vector<int> seams(n, 0);
    for (size_t k = 0; k < n; ++k)
        seams[k] = std::binary_search(corners.begin(), corners.end(), pts[4 * k], before) ? 1 : 0;
    faces.SetSeamFlags(seams);
}

// Read faces get their flags again (see GiveFaceFlags).
void CFigure::RestoreFaceFlags()
{
    // A shadow copy is a figure and has no face flags, so only a single object of a faces type is
    // handled.
    if (m_extrusionFaces.GetCount() != 1 || !extrusion::IsFaces(m_extrusion.type))
        return;
    if (auto* pFaces = dynamic_cast<CSurface*>(static_cast<CDraw*>(m_extrusionFaces.GetHead())))
        GiveFaceFlags(*pFaces);
}

void CFigure::BuildShadowCopy(const CExtrusionParams& p, CPoint reference)
{
    // The copy gets no extrusion of its own.
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    std::unique_ptr<CFigure> pCopy(static_cast<CFigure*>(Clone()));
    m_extrusion = p;
    CSettings s = m_settings;
    s.m_fillColor = s.m_lineColor = s.m_shadowColor;
    pCopy->SetSettings(s);
    // The base class version is called by name because CFigure's own handling of group 15 stores
    // the shadow colour and returns without recolouring the figure.
    pCopy->CComplexDraw::ApplySettings(s, 15, TRUE);
    pCopy->RemoveExtrusion();
    const CPoint bottom = m_trackedBottomPoint;
    if (p.scale != 1.0) {
        // Type 2 scales about the tracked bottom point and slants about it afterwards. Both leave
        // that point in place, so the shadow stays attached to the figure there.
        const CPoint c = p.type == 2 ? bottom : reference;
        pCopy->Transform(COperation(kTransformScale, p.type == 2 ? 1.0 : p.scale, c.x, c.y, p.scale),
                         TRUE, FALSE, TRUE);
    }
    if (p.type == 2)
        pCopy->Transform(COperation(kTransformSlantX, p.dx, bottom.x, bottom.y, p.scale), TRUE,
                         FALSE, TRUE);
    else
        pCopy->Transform(COperation(kTransformTranslate, p.dx, 0, 0, p.dy), TRUE, FALSE, TRUE);
    pCopy->RecalcBounds(0, 0, 0);
    pCopy->SetParent(this);
    // Ownership passes to the list, and DiscardFaces deletes the copy.
    m_extrusionFaces.AddTail(pCopy.release());
}
