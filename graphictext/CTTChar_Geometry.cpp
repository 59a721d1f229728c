// The character's geometry as a whole: mapping through a transformation,
// rebuilding from the references and the transformation list, following
// the block's deformation, copies, and the extrusion faces.
#include "graphictext/CTTChar.h"
#include "graphictext/GtMath.h"

#include "drawing/CSurface.h"
#include "drawing/CTransfItem.h"
#include "drawing/Extrusion.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "text/CGlyphPool.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

// Named, so that the unity batches keep these apart from other files' helpers.
namespace ttgeom {
namespace {

// BuildExtrusion asks this to decide whether points must go back through the frame before they are
// scaled.
bool IsIdentity(const CTransformator& t) { return !(t != CTransformator()); }

CTransformator Identity() { return CTransformator(); }

void MapBox(const CTransformator& t, POINT (&box)[4], BOOL pointFlag) { t.TransformPoints(box, 4, pointFlag); }

// Held within the int range: a deformation may have sent points to its ends.
void MoveBy(POINT* points, int n, POINT d)
{
    // The sum is formed in double, so a point at INT_MAX moved by 10 does not overflow before
    // GtClampInt brings it back.
    for (int i = 0; i < n; ++i) {
        points[i].x = GtClampInt(double(points[i].x) + d.x);
        points[i].y = GtClampInt(double(points[i].y) + d.y);
    }
}

// The curve's points at one and two thirds, from its ends and controls.
POINT Third(POINT p0, POINT p1, POINT p2, POINT p3)
{
    // The weights 8, 12, 6 and 1 over 27 are the cubic's own at one third. Evenly spaced ends and
    // controls 0, 9, 18, 27 give 243 / 27 = 9. For the point at two thirds the caller passes the
    // same four points in reverse order. The 64-bit sums keep large coordinates from overflowing
    // before the division.
    return POINT{int((8LL * p0.x + 12LL * p1.x + 6LL * p2.x + p3.x) / 27),
                 int((8LL * p0.y + 12LL * p1.y + 6LL * p2.y + p3.y) / 27)};
}

// The controls that pass a cubic through s1 and s2 at one and two thirds.
void SolveControls(POINT p0, POINT s1, POINT s2, POINT p3, POINT& c1, POINT& c2)
{
    // This undoes Third, apart from integer truncation: with ends 0 and 27 and samples 9 and 18,
    // c1 is (162 - 162 + 54) / 6 = 9.
    c1 = POINT{int((-5LL * p0.x + 18LL * s1.x - 9LL * s2.x + 2LL * p3.x) / 6),
               int((-5LL * p0.y + 18LL * s1.y - 9LL * s2.y + 2LL * p3.y) / 6)};
    // The same formula seen from the other end: (-81 + 324 - 135) / 6 = 18 for those numbers.
    c2 = POINT{int((2LL * p0.x - 9LL * s1.x + 18LL * s2.x - 5LL * p3.x) / 6),
               int((2LL * p0.y - 9LL * s1.y + 18LL * s2.y - 5LL * p3.y) / 6)};
}

// The index of each cubic's first control point: two kind-0 points in a row
// whose neighbours are on the outline, within one contour (closing on it).
template <class Fn>
void ForEachCubic(const std::vector<int>& kinds, const std::vector<int>& sizes, Fn fn)
{
    size_t at = 0;
    for (int size : sizes) {
        // A negative size counts as an empty contour, so the running start index cannot go
        // backwards.
        const size_t n = size_t(std::max(size, 0));
        for (size_t i = 0; i + 1 < n; ++i) {
            const size_t a = at + i, b = at + i + 1;
            // The first test keeps sizes that add up to more than the kinds from reading past
            // them.
            if (b >= kinds.size() || kinds[a] != 0 || kinds[b] != 0)
                continue;
            // A contour may begin with a control; the point before it is then the contour's last
            // one.
            const size_t before = i == 0 ? at + n - 1 : a - 1;
            // Likewise a pair at the contour's end is closed by the contour's first point.
            const size_t after = i + 2 < n ? b + 1 : at;
            fn(before, a, b, after);
            // Steps over the second control, so that it is not taken as the first of another pair.
            // With kinds 3 0 0 1 the callback runs once, with indices 0, 1, 2, 3.
            ++i;
        }
        at += n;
    }
}

} // namespace
} // namespace ttgeom

// -- Transformation --

void CTTChar::Transform(const COperation& op, BOOL bPointFlag, BOOL bRecord, BOOL bReplay)
{
    // Both answers are taken before TakePrivate, because the record behind the character may be a
    // shared one and is about to be replaced and edited. The second one decides at the end whether
    // the result goes back to the pool.
    const bool plain = IsPlainChar() != FALSE;
    const bool interned = m_bInterned != 0;
    TakePrivate();
    CChar& g = *m_pGlyph;
    const CTransformator t(op);
    // The newest operation stands at the head, so a replay must run from the tail.
    if (bRecord)
        m_transforms.AddHead(new CTransfItem(op.m_center.x, op.m_center.y, op.m_a, op.m_b, op.m_c,
                                             op.m_kind, bPointFlag));
    const bool deformed = FindDeformation() != nullptr;
    // Judged on the transformation as it was before this operation; the products further down
    // change m_Transform2.
    const bool uniform = !deformed && IsUniform(g.m_Transform2);
    const bool isotropic = op.m_kind == kTransformScale && op.m_a == op.m_b;
    MapPlacement(t, bPointFlag);
    // An equal scale of a uniform, unrotated letter is also kept in the two scale values.
    // BuildOutline asks for the font width from their ratio, which such a scale leaves unchanged.
    // A control character has only its height value scaled.
    if (uniform && isotropic && g.m_LogFont.lfEscapement == 0) {
        if (!IsControlChar())
            g.m_dScaleX *= op.m_a;
        g.m_dScaleY *= op.m_a;
    }
    bool rebuild = false;
    // A deferred record has had its outline freed by TransformGeometry and gets it with the first
    // operation replayed. An underlined uniform letter is read again too.
    if (g.m_bDeferred || (uniform && g.m_LogFont.lfUnderline)) {
        g.m_bDeferred = 0;
        rebuild = true;
    }
    // The size is carried as two points 10000 units per size unit apart, and their distance is
    // measured after mapping. A size of 12 starts as (0, 0) and (0, 120000); doubled, the distance
    // is 240000 and the size 24. A translation moves both points and drops out.
    t.TransformPoints(g.m_ptSize, 2, FALSE);
    g.m_dSize = std::hypot(double(g.m_ptSize[1].x) - g.m_ptSize[0].x,
                           double(g.m_ptSize[1].y) - g.m_ptSize[0].y) / 10000.0;
    // m_Transform1 gathers every operation. The other two split it: under a deformation, recorded
    // and replayed operations go to m_Transform3, and otherwise they go to m_Transform2.
    g.m_Transform1 = t.LinearProduct(g.m_Transform1);
    if ((bRecord || bReplay) && deformed)
        g.m_Transform3 = t.LinearProduct(g.m_Transform3);
    else
        g.m_Transform2 = t.LinearProduct(g.m_Transform2);
    if (!IsControlChar()) {
        bool fresh = false;
        // The outline is read here before the point counts are tested, as the test below would
        // skip a character without points.
        if (plain && !IsBareSpace()) {
            ReadOutline(-1);
            fresh = true;
        }
        if (g.m_nContours > 0 && g.m_nPoints > 0) {
            // A fresh outline is not read a second time.
            if (rebuild && !fresh)
                ReadOutline(-1);
            // Glyph points just read start at the glyph's origin, without the character's offset.
            // It is added after the mapping because MapPlacement has already mapped the offset
            // itself. Points kept from an earlier pass contain it already.
            t.TransformPoints(g.m_pPoints.data(), g.m_nPoints, bPointFlag);
            if (rebuild || fresh)
                ttgeom::MoveBy(g.m_pPoints.data(), g.m_nPoints, g.m_ptOffset);
            // The polygons are derived from the mapped points, and the contour lines and relief
            // come after them.
            Reflatten();
            RebuildLinesAndRelief();
        }
    }
    RecalcOwnBounds();
    if (interned)
        Intern();
}

// Call this once the outline is flattened, since the relief is built from the flat points. The
// null parameter makes BuildExtrusion use the values already kept in the record.
void CTTChar::RebuildLinesAndRelief()
{
    BuildContourLines();
    if (m_pGlyph->m_bExtruded)
        BuildExtrusion(nullptr);
}

// Maps what places the character apart from its outline. Transform relies on the offset being
// mapped here before it moves fresh points, and the underline bar is laid from the same offset.
void CTTChar::MapPlacement(const CTransformator& t, BOOL pointFlag)
{
    CChar& g = *m_pGlyph;
    POINT gradient = g.m_Settings.m_gradientPoint;
    t.TransformPoints(&gradient, 1, pointFlag);
    g.m_Settings.m_gradientPoint = gradient;
    // Only the first two caret points move; the other two are the references that
    // ResetToReferences copies back.
    t.TransformPoints(g.m_ptCaret, 2, pointFlag);
    ttgeom::MapBox(t, g.m_ptInk, pointFlag);
    t.TransformPoints(&g.m_ptOffset, 1, pointFlag);
    ttgeom::MapBox(t, g.m_ptCell, pointFlag);
}

// An underlined space is not bare: BuildOutline gives it a contour for the bar, so it has
// something to draw.
bool CTTChar::IsBareSpace() const { return m_code == ' ' && m_pGlyph->m_LogFont.lfUnderline == 0; }

// With curved at -1 the form follows from whether a deformation is found; 0 asks for straight
// segments and 1 for cubics. Building comes first because it resets the unit flag that tells
// FlattenOutline to convert the new points.
void CTTChar::ReadOutline(int curved)
{
    CChar& g = *m_pGlyph;
    g.m_bSurfaceStale = 1;
    BuildOutline(curved);
    FlattenOutline();
}

// Keeps the outline points, which are already in document units, and makes only the polygons and
// surface anew. Use it after mapping points, where ReadOutline would throw the mapping away.
void CTTChar::Reflatten()
{
    CChar& g = *m_pGlyph;
    g.m_bSurfaceStale = 1;
    g.m_pFlatPoints.clear();
    FlattenOutline();
}

// Whether an ancestor's list holds an element equal to this one: the
// character inherited it from the block.
static bool InheritedFromAncestorList(CDraw* pParent, const CTransfItem* pItem)
{
    // The walk goes through the nested parents and ends below the page. Elements are compared by
    // IsEqual, not by address.
    for (CDraw* p = pParent; p && !p->IsPage(); p = p->GetParent()) {
        POSITION pos;
        p->GetFirstTransformPosition(pos);
        while (pos)
            if (p->GetNextTransform(pos)->IsEqual(pItem))
                return true;
    }
    return false;
}

// Puts the boxes and caret back to their untransformed state, the starting point of a replay. The
// gradient comes last because it is computed from the cell just restored.
void CTTChar::ResetToReferences()
{
    CChar& g = *m_pGlyph;
    std::memcpy(g.m_ptInk, g.m_ptInkRef, sizeof g.m_ptInk);
    std::memcpy(g.m_ptCell, g.m_ptCellRef, sizeof g.m_ptCell);
    g.m_ptCaret[0] = g.m_ptCaret[2];
    g.m_ptCaret[1] = g.m_ptCaret[3];
    GradientToCellCentre();
}

void CTTChar::GradientToCellCentre()
{
    CChar& g = *m_pGlyph;
    // Four int coordinates can exceed the int range when added, so the sum is 64-bit. Corners at x
    // 0, 0, 100 and 100 give 200 / 4 = 50.
    long long sx = 0, sy = 0;
    for (const POINT& p : g.m_ptCell) {
        sx += p.x;
        sy += p.y;
    }
    g.m_Settings.m_gradientPoint = CPoint(int(sx / 4), int(sy / 4));
}

// Drops the computed geometry and makes it again from the references and the operation list. With
// bWhole set, a deformation in force takes over the whole replay; without bWhole, operations equal
// to one in an ancestor's list are left out.
void CTTChar::TransformGeometry(BOOL, BOOL bWhole)
{
    const bool interned = m_bInterned != 0;
    TakePrivate();
    CChar& g = *m_pGlyph;
    // The flag is off during the replay, so that each replayed operation does not build the relief
    // anew. It is put back below and the faces are built once, on the final outline.
    const int extruded = std::exchange(g.m_bExtruded, 0);
    ResetToReferences();
    g.m_ptOffset = {0, 0};
    g.m_dScaleX = g.m_dAvgWidth;
    g.m_dScaleY = g.m_dEmHeight;
    g.m_dSize = g.m_dBaseSize;
    g.m_ptSize[0] = {0, 0};
    // The upright vector whose mapped length Transform reads back as the size: 12.5 becomes (0,
    // 125000).
    g.m_ptSize[1] = {0, int(g.m_dSize * 10000)};
    g.m_Transform1 = g.m_Transform2 = g.m_Transform3 = ttgeom::Identity();
    g.FreeOutline();
    g.m_ppContourLines.clear();
    g.m_pFlatSizes.clear();
    g.m_pContourSizes.clear();
    g.m_nPoints = g.m_nContours = g.m_nFlatPoints = 0;
    g.m_bSurfaceStale = 1;
    // Tells the first replayed Transform to read the outline that has just been freed.
    g.m_bDeferred = 1;
    bool replayed = false;
    CTransfoSpes* pDef = bWhole ? FindDeformation() : nullptr;
    if (pDef) {
        const CPoint at = pDef->GetOffset();
        // Not recorded, because the list already holds the deformation. ApplyDeformation walks the
        // list itself, so there is no second replay here.
        ApplyDeformation(pDef, at.x, at.y, FALSE);
        g.m_bDeferred = 0;
        replayed = true;
    } else {
        // From the tail to the head is from the oldest operation to the newest.
        for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
            const CTransfItem* pItem = m_transforms.GetPrev(pos);
            if (pItem->m_kind == kTransformDeform)
                continue;
            if (!bWhole && InheritedFromAncestorList(m_pParent, pItem))
                continue;
            // Replayed without recording, which would add to the list being walked. The last flag
            // still sends the operation to m_Transform3 when a deformation is found.
            Transform(OperationOf(*pItem), FALSE, FALSE, TRUE);
            replayed = true;
        }
    }
    if (!IsControlChar()) {
        if (!IsBareSpace()) {
            g.m_bDeferred = 0;
            // With nothing replayed, no Transform has read the outline, so it is read here.
            if (!replayed)
                ReadOutline(-1);
        } else {
            g.m_nContours = 0;
        }
    }
    RecalcOwnBounds();
    if (extruded) {
        g.m_bExtruded = extruded;
        BuildExtrusion(nullptr);
    }
    if (interned)
        Intern();
}

// -- Deformation --

void CTTChar::ApplyDeformation(CTransfoSpes* pDef, int x, int y, BOOL bRecord)
{
    // Replays the list from the references with the given deformation, or without any when pDef is
    // null. The outline is read once at the start and then carried through each operation in turn.
    const bool interned = m_bInterned != 0;
    // The deform items go first, so that the walk below does not meet them.
    if (!pDef)
        RemoveTransformsOfKind(kTransformDeform);
    TakePrivate();
    CChar& g = *m_pGlyph;
    bool bend = false;
    // Without a deformation there is no part before and after it any more: m_Transform1, which has
    // gathered every operation, becomes the undeformed transformation and m_Transform3 starts
    // over.
    if (!pDef) {
        g.m_dScaleX = g.m_dAvgWidth;
        g.m_dScaleY = g.m_dEmHeight;
        g.m_Transform2 = g.m_Transform1;
        g.m_Transform3 = ttgeom::Identity();
    } else {
        bend = pDef->IsProjected() != FALSE;
    }
    ResetToReferences();
    g.m_ptOffset = {0, 0};
    // Added before the walk, at the head, so the new deformation is the last step applied.
    if (bRecord && pDef) {
        auto* pItem = new CTransfItem(0, 0, 0.0, 0.0, 0.0, kTransformDeform, TRUE);
        pItem->SetDeformation(pDef);
        m_transforms.AddHead(pItem);
    }
    const bool control = IsControlChar() != FALSE;
    if (!control) {
        g.m_bDeferred = 0;
        if (IsBareSpace() && !pDef) {
            g.FreeOutline();
            g.m_nContours = g.m_nPoints = 0;
        } else {
            // The deformation passed in decides between cubics and straight segments; -1 would ask
            // FindDeformation instead.
            ReadOutline(pDef ? int(pDef->IsCurved() != FALSE) : 0);
        }
    }
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        // The item only marks when to bend, since operations older than it must act first. The
        // bending uses pDef, not the deformation held by the item.
        if (pItem->m_kind == kTransformDeform) {
            if (pDef)
                BendThrough(*pDef, x, y, bend);
            continue;
        }
        const COperation op = OperationOf(*pItem);
        const CTransformator t(op);
        const BOOL flag = pItem->m_bAboutCenter;
        MapPlacement(t, flag);
        // The scale values were set back to their base above, so equal scales are multiplied in
        // again as they pass.
        if (!pDef && op.m_kind == kTransformScale && op.m_a == op.m_b) {
            g.m_dScaleX *= op.m_a;
            g.m_dScaleY *= op.m_a;
        }
        if (!control && g.m_nPoints > 0) {
            t.TransformPoints(g.m_pPoints.data(), g.m_nPoints, flag);
            // Flattened after each operation, so the polygons match the points at every step.
            Reflatten();
        }
    }
    RebuildLinesAndRelief();
    RecalcOwnBounds();
    if (interned)
        Intern();
}

// Passes the character through the deformation at its place in the list. With bend set the curve
// is reshaped; otherwise the cell's middle serves as anchor or shift for a letter kept rigid.
void CTTChar::BendThrough(CTransfoSpes& def, int x, int y, bool bend)
{
    CChar& g = *m_pGlyph;
    POINT anchor{0, 0};
    POINT shift{0, 0}; // of the outline, for an upright rigid letter
    if (!bend) {
        // The middle between cell corners 0 and 3, summed in 64 bits before halving.
        const POINT mid{int((static_cast<long long>(g.m_ptCell[0].x) + g.m_ptCell[3].x) / 2),
                        int((static_cast<long long>(g.m_ptCell[0].y) + g.m_ptCell[3].y) / 2)};
        // Vertical: the outline itself is moved by the opposite of the middle before mapping, and
        // the anchor stays at 0, 0.
        if (def.IsVertical())
            shift = POINT{-mid.x, -mid.y};
        else
            anchor = mid;
    }
    const POINT at{GtClampInt(double(x) + anchor.x), GtClampInt(double(y) + anchor.y)};
    POINT mapped = at;
    def.MapPoints(&mapped, 1, 0, 0, TRUE);
    def.MapPoints(g.m_ptCaret, 2, x, y, TRUE);
    // The way back from the mapped anchor to where it stood. An anchor at (100, 50) mapped to
    // (130, 40) gives (-30, 10). The boxes, the gradient point and later the outline move by this;
    // the caret points are mapped directly and do not.
    const POINT move{GtClampInt(double(at.x) - mapped.x), GtClampInt(double(at.y) - mapped.y)};
    ttgeom::MoveBy(g.m_ptInk, 4, move);
    ttgeom::MoveBy(g.m_ptCell, 4, move);
    POINT gradient = g.m_Settings.m_gradientPoint;
    ttgeom::MoveBy(&gradient, 1, move);
    g.m_Settings.m_gradientPoint = gradient;
    // The caret and boxes are finished at this point, so a character without an outline may leave.
    if (IsControlChar() || g.m_nPoints <= 0)
        return;
    std::vector<POINT>& pts = g.m_pPoints;
    if (bend) {
        // Samples at one and two thirds stand in for the controls, so that
        // the curve goes through the mapped samples afterwards.
        ttgeom::ForEachCubic(g.m_pKinds, g.m_pContourSizes, [&](size_t p0, size_t c1, size_t c2, size_t p3) {
            // Both samples are computed before either is stored, because each needs both old
            // controls. The second call runs the curve backwards, which turns one third into two
            // thirds.
            const POINT s1 = ttgeom::Third(pts[p0], pts[c1], pts[c2], pts[p3]);
            const POINT s2 = ttgeom::Third(pts[p3], pts[c2], pts[c1], pts[p0]);
            pts[c1] = s1;
            pts[c2] = s2;
        });
    }
    // The shift has to come before the mapping, which works on the shifted positions.
    if (shift.x != 0 || shift.y != 0)
        ttgeom::MoveBy(pts.data(), g.m_nPoints, shift);
    def.MapPoints(pts.data(), g.m_nPoints, x, y, def.IsProjected());
    ttgeom::MoveBy(pts.data(), g.m_nPoints, move);
    // Finds the same cubics again, as kinds and sizes have not changed, and turns the mapped
    // samples back into controls. The ends are already mapped and moved here, as the solution
    // needs.
    if (bend)
        ttgeom::ForEachCubic(g.m_pKinds, g.m_pContourSizes, [&](size_t p0, size_t c1, size_t c2, size_t p3) {
            POINT a, b;
            ttgeom::SolveControls(pts[p0], pts[c1], pts[c2], pts[p3], a, b);
            pts[c1] = a;
            pts[c2] = b;
        });
    Reflatten();
}

// -- Bounds --

CRect CTTChar::UntransformedBox()
{
    const CChar& g = *m_pGlyph;
    std::vector<POINT> pts(g.m_pFlatPoints);
    // The origin is taken through the same inverses, and the box is measured from where it lands,
    // so a displacement common to both cancels out.
    POINT origin{0, 0};
    // Undone newest first: the inverse of the whole list.
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetNext(pos);
        // Deformations are not undone; the box keeps their effect.
        if (pItem->m_kind == kTransformDeform)
            continue;
        CTransformator back(OperationOf(*pItem));
        back.Invert();
        if (!pts.empty())
            back.TransformPoints(pts.data(), int(pts.size()), pItem->m_bAboutCenter);
        back.TransformPoints(&origin, 1, pItem->m_bAboutCenter);
    }
    if (pts.empty())
        return CRect(0, 0, 1, 1);
    // Limits the wrong way round, so the first point sets all four sides.
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const POINT& p : pts) {
        r.left = std::min(r.left, int(p.x - origin.x));
        r.top = std::min(r.top, int(p.y - origin.y));
        r.right = std::max(r.right, int(p.x - origin.x));
        r.bottom = std::max(r.bottom, int(p.y - origin.y));
    }
    // At least one unit wide and high: a vertical stroke with left and right at 40 gets right =
    // 41.
    r.right = std::max(r.right, r.left + 1);
    r.bottom = std::max(r.bottom, r.top + 1);
    return r;
}

// -- Copies --

CDraw* CTTChar::Clone()
{
    // A symbol's copy is a symbol.
    auto* pCopy = static_cast<CTTChar*>(GetRuntimeClass()->CreateObject());
    // The runtime class creates the copy, so the code has to be set by hand.
    pCopy->m_code = m_code;
    CDraw::CopyTo(pCopy);
    // The copy shares the record: the pool counts one more user.
    delete std::exchange(pCopy->m_pGlyph, nullptr);
    // Only a record in the current pool can be shared. Otherwise the copy gets its own record,
    // which it then tries to place in the pool.
    if (m_bInterned && m_pPool == &GlyphPool()) {
        pCopy->m_pGlyph = m_pGlyph;
        ++m_pGlyph->m_nRefCount;
        pCopy->m_pPool = m_pPool;
        pCopy->m_bInterned = 1;
    } else {
        pCopy->m_pGlyph = new CChar;
        *pCopy->m_pGlyph = *m_pGlyph;
        // The assignment has also copied the source's user count, but this record has one user.
        pCopy->m_pGlyph->m_nRefCount = 1;
        pCopy->Intern();
    }
    // Walking from the tail and adding at the head keeps the order of the operations.
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        auto* pNew = new CTransfItem(pItem->m_center.x, pItem->m_center.y, pItem->m_a, pItem->m_b,
                                     pItem->m_c, pItem->m_kind, pItem->m_bAboutCenter);
        if (pItem->m_kind == kTransformDeform) {
            // An item without a deformation of its own borrows the one found through the parent,
            // unless the parent is the page.
            const CTransfoSpes* pSource = pItem->m_pDeformation;
            if (!pSource && m_pParent && !m_pParent->IsPage())
                pSource = m_pParent->FindDeformation();
            if (pSource) {
                const CPoint at = pSource->GetOffset();
                pNew->SetDeformation(pSource);
                pNew->m_pDeformation->SetOffset(at.x, at.y);
            }
        }
        pCopy->m_transforms.AddHead(pNew);
    }
    pCopy->m_nFlattenCount = m_nFlattenCount;
    pCopy->m_extrusion = m_extrusion; // the faces come with the shared record
    return pCopy;
}

// -- Extrusion --

void CTTChar::BuildExtrusion(const CExtrusionParams* pParams)
{
    using namespace extrusion;
    // Stored before the early return, so that a space or control character remembers the
    // parameters too.
    if (pParams)
        m_extrusion.Set(*pParams);
    if (IsControlChar() || IsBareSpace())
        return;
    const bool interned = m_bInterned != 0;
    // With parameters this makes the record private itself and returns it to the pool at the end.
    // With null it writes into the record as it stands, so the caller must already hold a private
    // one, as the callers here do.
    if (pParams) {
        TakePrivate();
        CChar& g = *m_pGlyph;
        g.m_dExtrudeX = pParams->dx;
        g.m_dExtrudeY = pParams->dy;
        g.m_dExtrudeFactor = pParams->scale;
        g.m_nExtrudeSteps = pParams->fixedPoint;
        g.m_nExtrudeType = pParams->type;
    }
    CChar& g = *m_pGlyph;
    // Without a deformation the block's text transformation is the frame,
    // and the character stands at its place in the block.
    CTTBlock* pBlock = m_pParent && m_pParent->IsKindOf(RUNTIME_CLASS(CTTBlock))
                           ? static_cast<CTTBlock*>(m_pParent)
                           : nullptr;
    // Under a deformation the block's transformation no longer serves as the frame, and the
    // character's own m_Transform1 is used.
    if (pBlock && pBlock->FindDeformation())
        pBlock = nullptr;
    const CTransformator frame = pBlock ? *pBlock->GetTransformator(0) : g.m_Transform1;
    g.m_Extrusions.clear();
    g.m_bExtruded = 1;
    CRect ref = m_rect;
    if (pBlock) {
        // Brings the character's rectangle to its place within the block, since the anchor and
        // corner below are taken from it.
        POINT at{0, 0};
        pBlock->GetDirectChildOffset(&at, this);
        ref.OffsetRect(at.x, at.y);
    }
    CExtrusionParams p(g.m_dExtrudeX, g.m_dExtrudeY, g.m_dExtrudeFactor, g.m_nExtrudeSteps,
                       g.m_nExtrudeType);
    CPoint anchor(0, 0);
    // The fixed point matters only when the copy is scaled. Type 2 scales about a corner instead.
    if (p.scale != 1.0 && p.type != 2)
        anchor = FixedPoint(ref, std::clamp(p.fixedPoint, 0, 8));
    const bool framed = !ttgeom::IsIdentity(frame);
    CTransformator back = frame;
    back.Invert();
    const CTransformator linearFrame = frame.Linear();
    // The depth is a displacement, so only the linear part of the frame turns it; the translation
    // would be added wrongly.
    POINT depth{OffsetUnits(p.dx), OffsetUnits(p.dy)};
    linearFrame.TransformPoints(&depth, 1, FALSE);
    CSettings style = g.m_Settings;
    style.m_fillColor = g.m_Settings.m_shadowColor;
    const int total = int(g.m_pFlatPoints.size());
    std::unique_ptr<CSurface> face = std::make_unique<CSurface>();
    if (p.type == 1 || p.type == 2) {
        std::vector<POINT> copy(g.m_pFlatPoints);
        // A type 1 copy at scale 1.0 is merely displaced, so the way into the frame and back is
        // skipped, which also spares a rounding.
        const bool throughFrame = framed && (p.scale != 1.0 || p.type == 2);
        if (throughFrame && total > 0)
            back.TransformPoints(copy.data(), total, FALSE);
        if (p.type == 1) {
            if (p.scale != 1.0 && total > 0) {
                const CTransformator s(COperation(kTransformScale, p.scale, anchor.x, anchor.y, p.scale));
                s.TransformPoints(copy.data(), total, TRUE);
            }
        } else {
            // Type 2 scales along one axis only, with the other factor at 1.0, and slants about
            // the same corner, which therefore stays put.
            const CPoint corner(ref.right, ref.bottom);
            if (p.scale != 1.0 && total > 0) {
                const CTransformator s(COperation(kTransformScale, 1.0, corner.x, corner.y, p.scale));
                s.TransformPoints(copy.data(), total, TRUE);
            }
            if (p.dx != 0.0 && total > 0)
                Slant(copy.data(), total, p, corner, TRUE);
        }
        // Back through the frame before the depth is added, because the depth has already been
        // turned by it.
        if (throughFrame && total > 0)
            frame.TransformPoints(copy.data(), total, FALSE);
        if (p.type == 1)
            ttgeom::MoveBy(copy.data(), total, depth);
        if (total > 0)
            face->BuildPolygons(copy.data(), g.m_pFlatSizes.data(), int(g.m_pFlatSizes.size()),
                                &style, CSurface::kLayoutPolygons, -1);
    } else {
        if (p.type == 3) {
            style.m_fillKind = 6;
            style.m_gradientPoint = CPoint(depth);
        } else if (p.type == 4) {
            style.m_fillKind = 1;
            style.m_secondColor = g.m_Settings.m_lineColor;
            style.m_gradientPoint = CPoint(depth);
        }
        // A negative determinant means the letter is mirrored: m11 = -1 and m22 = 1 without shear
        // give -1. The flag goes along with the faces of each contour.
        const double det = g.m_Transform1.m_m11 * g.m_Transform1.m_m22 -
                           g.m_Transform1.m_m12 * g.m_Transform1.m_m21;
        const int mirrored = det < 0.0 ? 1 : 0;
        // The contours are visited from last to first, so their starts are worked out beforehand.
        // Sizes 5 and 4 give starts 0 and 5.
        std::vector<size_t> starts;
        size_t at = 0;
        for (int size : g.m_pFlatSizes) {
            starts.push_back(at);
            at += size_t(std::max(size, 0));
        }
        bool first = true;
        for (size_t c = g.m_pFlatSizes.size(); c-- > 0;) {
            const int n = g.m_pFlatSizes[c];
            // Empty contours and those reaching past the flat points have no faces.
            if (n <= 0 || starts[c] + size_t(n) > g.m_pFlatPoints.size())
                continue;
            std::vector<POINT> front(static_cast<size_t>(n));
            // The contour is taken in reverse order: point 0 of the front is the contour's last
            // point.
            for (int i = 0; i < n; ++i)
                front[size_t(i)] = g.m_pFlatPoints[starts[c] + size_t(n - 1 - i)];
            std::vector<POINT> moved = front;
            // Scaling happens in the untransformed frame, about the anchor taken there; the depth
            // follows once the points are back.
            if (p.scale != 1.0) {
                if (framed)
                    back.TransformPoints(moved.data(), n, FALSE);
                const CTransformator s(COperation(kTransformScale, p.scale, anchor.x, anchor.y, p.scale));
                s.TransformPoints(moved.data(), n, TRUE);
                if (framed)
                    frame.TransformPoints(moved.data(), n, FALSE);
            }
            ttgeom::MoveBy(moved.data(), n, depth);
            // A flattened contour repeats its first point: one face a segment.
            const int segments = n - 1;
            if (segments <= 0)
                continue;
            // Four corners to a face: a closed square has 5 points, 4 segments and 16 corners.
            std::vector<POINT> faces(static_cast<size_t>(4 * segments));
            BuildExtrusionFaces(front.data(), moved.data(), faces.data(), n, FALSE);
            const std::vector<int> counts(static_cast<size_t>(segments), 4);
            // The first contour that yields faces starts the surface and later ones are appended.
            // The flag changes only here, so a skipped contour does not use it up.
            if (first)
                face->BuildPolygons(faces.data(), counts.data(), segments, &style,
                                    CSurface::kLayoutFaces, mirrored);
            else
                face->AppendPolygons(faces.data(), counts.data(), segments, mirrored);
            first = false;
        }
    }
    face->SetParent(this);
    g.m_Extrusions.push_back(std::move(face));
    RecalcOwnBounds();
    g.m_ptOffset = {0, 0};
    // Rebuilds with null parameters leave the pool to the caller, which may still be changing the
    // record.
    if (pParams && interned)
        Intern();
}

void CTTChar::GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent, int* pFixedPoint,
                                 COLORREF* pShadowColor, int* pType)
{
    const CChar& g = *m_pGlyph;
    const CExtrusionParams p(g.m_dExtrudeX, g.m_dExtrudeY, g.m_dExtrudeFactor, g.m_nExtrudeSteps,
                             g.m_nExtrudeType);
    ExtrusionDialogValues(p, g.m_Settings.m_shadowColor, pDepth, pHeight, pPercent, pFixedPoint,
                          pShadowColor, pType);
}

// Resets the stored parameters even when there is no relief, then takes the faces out of the
// record and measures the bounds again.
void CTTChar::RemoveExtrusion()
{
    m_extrusion = CExtrusionParams(0.0, 0.0, 1.0, 4, -1);
    const bool interned = m_bInterned != 0;
    TakePrivate();
    CChar& g = *m_pGlyph;
    if (g.m_bExtruded) {
        g.m_bExtruded = 0;
        g.m_Extrusions.clear();
        RecalcOwnBounds();
    }
    if (interned)
        Intern();
}

// Drops the faces but, unlike RemoveExtrusion, keeps m_extrusion and leaves the bounds as they
// are.
void CTTChar::DiscardExtrusionObject()
{
    CChar& g = *m_pGlyph;
    if (!g.m_bExtruded)
        return;
    const bool interned = m_bInterned != 0;
    TakePrivate();
    // Read through m_pGlyph anew, since TakePrivate may have put another record there and g would
    // still mean the old one.
    m_pGlyph->m_bExtruded = 0;
    m_pGlyph->m_Extrusions.clear();
    if (interned)
        Intern();
}
