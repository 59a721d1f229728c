// How a block drives its deformation: creating and fitting it, bending
// every child through it, recording it, taking it off again, the twenty
// predefined envelopes, and the guides and handles of the deformation mode.
#include "graphictext/CTTBlock.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "drawing/CTransfItem.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTChar.h"
#include "graphictext/GtMath.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "graphictext/deform/CTransfoSpesCircles.h"
#include "graphictext/deform/CTransfoSpesPaths.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CGdiObject.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ttblockdeform {
namespace {

// The most entries a path's handle list is searched for its sentinel: the
// largest path a record may hold, its flag word and the sentinel.
constexpr int kMaxPathEntries = 3 * CTransfoSpesCourbe::kMaxSegments + 3;

// Both coordinates must match, so a handle with just one of them at the sentinel value does not
// end a list.
bool IsSentinel(const POINT& p) { return p.x == kHandleSentinel && p.y == kHandleSentinel; }

CPoint LinearMap(const CTransformator& t, CPoint p)
{
    POINT q = p;
    t.Linear().TransformPoints(&q, 1, FALSE);
    return q;
}

bool IsIdentity(const CTransformator& t) { return !(t != CTransformator()); }

} // namespace

// Accepts null, and gives null for a drawing that is not a text block, so callers can test and
// cast in one step.
CTTBlock* BlockOf(CDraw* p)
{
    return p && p->IsKindOf(RUNTIME_CLASS(CTTBlock)) ? static_cast<CTTBlock*>(p) : nullptr;
}

} // namespace ttblockdeform

// -- Creating, applying and removing --

void CTTBlock::SetDeformation(int typeCode, const POINT* handles)
{
    CRect bounds;
    // A block that already has a deformation keeps its kind and handles: only the rectangle is
    // fitted to the text again, and both arguments are ignored. RefitDeformation relies on this.
    // To change the kind, the old deformation must be taken off first.
    if (m_pDeformation) {
        GetTextBounds(&bounds, FALSE);
        m_pDeformation->SetRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
        return;
    }
    CTransfoSpes* pDef = nullptr;
    if (typeCode == int(kTransfoSpesCourbe)) {
        int entries = 0;
        if (handles) {
            // Up to and including the sentinel; a list without one makes nothing.
            while (entries < ttblockdeform::kMaxPathEntries && !ttblockdeform::IsSentinel(handles[entries]))
                ++entries;
            // The largest legal path has its sentinel in the last entry searched, so reaching the
            // limit means that none was found.
            if (entries == ttblockdeform::kMaxPathEntries)
                return;
            ++entries;
        }
        // The count passed on leaves out the flag word and the sentinel: one segment of four
        // points makes 6 entries and passes 4. Without handles, entries is 0 and the maximum keeps
        // the count from going negative.
        pDef = new CTransfoSpesCourbe(this, std::max(entries - 2, 0));
    } else {
        // A type code that creates nothing leaves the block without a deformation.
        pDef = CTransfoSpes::CreateFromTypeCode(DWORD(typeCode));
        if (!pDef)
            return;
        pDef->SetOwner(this);
    }
    // From here the block owns the object; the methods that replace or remove the deformation
    // delete it.
    m_pDeformation = pDef;
    GetTextBounds(&bounds, FALSE);
    pDef->SetRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
    if (handles)
        pDef->SetHandles(const_cast<POINT*>(handles));
    else
        pDef->SetDefaults();
}

void CTTBlock::ApplyDeformation(BOOL bRecord)
{
    // Bends the children in two parts: each child's outline is deformed at the child's present
    // point, then the point itself is moved through the same deformation. Does nothing without a
    // deformation or with fewer than two children.
    if (GetChildCount() < 2 || !m_pDeformation)
        return;
    CTransfoSpes& def = *m_pDeformation;
    // A path is fitted before the loop because every child is then mapped through it; fitting it
    // later would leave children bent along different shapes.
    if (def.GetTypeCode() == kTransfoSpesCourbe)
        static_cast<CTransfoSpesCourbe&>(def).FitToLength();
    const CPoint d = def.GetOffset();
    const bool post = !ttblockdeform::IsIdentity(m_PostTransform);
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        ChildRecord& r = Record(pos);
        // The pass starts from the position held in the record and writes its result back there,
        // so it builds on whatever position is current when it begins.
        POINT p = r.current;
        if (CTTChar* pChar = CTTChar::AsTTChar(r.pChild)) {
            // A damaged file's offsets may lie at the ends of the int range.
            const POINT at = GtPointSum(p, d);
            pChar->ApplyDeformation(&def, at.x, at.y, bRecord);
        }
        else if (CTTBlock* pBlock = ttblockdeform::BlockOf(r.pChild))
            pBlock->FollowDeformation(&def, p.x, p.y, bRecord);
        // The point is mapped only after the child has been handled, since the child must be given
        // the place it had before the deformation.
        def.MapPoints(&p, 1, d.x, d.y, TRUE);
        if (!bRecord && post)
            p = ttblockdeform::LinearMap(m_PostTransform, p);
        r.current = p;
        r.hasCurrent = true;
    }
    if (bRecord) {
        // New elements go to the head of the list, so the newest deformation is the first one that
        // UndeformChildren meets.
        auto* pItem = new CTransfItem(0, 0, 0.0, 0.0, 0.0, kTransformDeform, TRUE);
        pItem->SetDeformation(&def);
        m_transforms.AddHead(pItem);
    }
    RecalcBounds(0, 0, 1);
    if (HasExtrusion()) {
        // BuildExtrusion gets a local copy, so its argument stays intact even if m_extrusion
        // changes while the extrusion is built.
        const CExtrusionParams params = m_extrusion;
        BuildExtrusion(&params);
    }
}

void CTTBlock::RefitDeformation()
{
    if (!m_pDeformation)
        return;
    // With a deformation present this call only renews the rectangle. The bending that follows is
    // not recorded, so a refit adds no element to m_transforms.
    SetDeformation(int(m_pDeformation->GetTypeCode()), nullptr);
    ApplyDeformation(FALSE);
}

void CTTBlock::FollowDeformation(const CTransfoSpes* pDef, int x, int y, BOOL bRecord)
{
    // Makes a nested block take part in its parent's deformation, with x and y the block's point
    // in the parent. A null pDef undoes this, and through UndeformChildren the undoing reaches
    // blocks nested deeper.
    RecalcLayout(0);
    // The member is cleared before the object is destroyed, so it never points to a deleted
    // deformation.
    delete std::exchange(m_pDeformation, nullptr);
    if (!pDef) {
        // Nothing to follow: back to the undeformed text.
        UndeformChildren();
        RecalcLayout(0);
        return;
    }
    // The block works on its own clone, which it owns and deletes; the parent's object is only
    // read.
    m_pDeformation = pDef->Clone();
    // The children's points are relative to this block, so the clone needs the block's place to
    // bend them where they lie in the parent.
    m_pDeformation->SetOffset(x, y);
    CTransfoSpes& def = *m_pDeformation;
    if (bRecord) {
        auto* pItem = new CTransfItem(x, y, 0.0, 0.0, 0.0, kTransformDeform, TRUE);
        pItem->SetDeformation(&def);
        pItem->m_pDeformation->SetOffset(x, y);
        m_transforms.AddHead(pItem);
    }
    // Where the block's own point ends up. The parent moves the block to its mapped point itself,
    // so that movement has to be taken out of the children's points or it would count twice.
    POINT anchor{x, y};
    def.MapPoints(&anchor, 1, 0, 0, TRUE);
    const bool post = !ttblockdeform::IsIdentity(m_PostTransform);
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        ChildRecord& r = Record(pos);
        POINT p = r.current;
        if (CTTChar* pChar = CTTChar::AsTTChar(r.pChild))
            pChar->ApplyDeformation(&def, p.x + x, p.y + y, bRecord);
        def.MapPoints(&p, 1, x, y, TRUE);
        // Makes the mapped point relative to the mapped anchor. With the block at (100, 0), its
        // anchor mapped to (100, 40) and a child mapped to (20, 55), the child ends at (20, 15).
        p = CPoint(p.x + x - anchor.x, p.y + y - anchor.y);
        if (post)
            p = ttblockdeform::LinearMap(m_PostTransform, p);
        r.current = p;
        r.hasCurrent = true;
    }
    RecalcBounds(0, 0, 2);
}

// Every child on its undeformed outline at its layout point, and the
// newest deformation element taken off.
void CTTBlock::UndeformChildren()
{
    // A null deformation tells characters and nested blocks alike to go back to their plain form,
    // at the layout point kept in untransformed rather than at the bent one in current.
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        ChildRecord& r = Record(pos);
        if (CTTChar* pChar = CTTChar::AsTTChar(r.pChild))
            pChar->ApplyDeformation(nullptr, r.untransformed.x, r.untransformed.y, FALSE);
        else if (CTTBlock* pBlock = ttblockdeform::BlockOf(r.pChild))
            pBlock->FollowDeformation(nullptr, r.untransformed.x, r.untransformed.y, FALSE);
    }
    // GetNext has already moved pos on when the element is tested, so the index is counted
    // separately and still names the tested element.
    int index = 0;
    for (POSITION pos = m_transforms.GetHeadPosition(); pos; ++index) {
        if (m_transforms.GetNext(pos)->m_kind == kTransformDeform) {
            // Only one element goes, and the loop ends at once because the list has changed under
            // pos. Older deformation elements stay recorded.
            CDraw::RemoveTransformAt(index);
            break;
        }
    }
}

void CTTBlock::RemoveDeformation()
{
    // Set aside while the children are rebuilt, so that none finds it.
    CTransfoSpes* pOld = std::exchange(m_pDeformation, nullptr);
    // The old object is deleted only after this, when the children have been rebuilt without it.
    UndeformChildren();
    // Every transformation applied to the block, the ones after the
    // deformation included, now lays the text out.
    m_PreTransform = m_groupTransform;
    // The group transformation now holds everything, so a remaining post transformation would be
    // applied a second time.
    m_PostTransform = CTransformator();
    delete pOld;
    // Comes last because the layout has to see the new pre and post transformations.
    RecalcLayout(0);
}

// Replaces any deformation the block has with a circle fitted to the text bounds. The children are
// not bent here; that takes a call to ApplyDeformation.
void CTTBlock::SetCircleDeformation(int radius, int flags, int mode, double start, double end)
{
    delete std::exchange(m_pDeformation, nullptr);
    auto* pCircle = new CTransfoSpesCercle(this);
    pCircle->SetParameters(radius, flags, mode, start, end);
    m_pDeformation = pCircle;
    CRect bounds;
    GetTextBounds(&bounds, FALSE);
    pCircle->SetRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

void CTTBlock::SetCurveDeformation(CDraw* pCurve, int value, int flags)
{
    CComplexDraw* pComplex = AsComplex(pCurve);
    // Tested before the old deformation is deleted, so a drawing that is not a complex one leaves
    // the block as it was.
    if (!pComplex)
        return;
    delete std::exchange(m_pDeformation, nullptr);
    m_pDeformation = new CTransfoSpesCourbe(pComplex, this, value, flags);
    CRect bounds;
    GetTextBounds(&bounds, FALSE);
    m_pDeformation->SetRect(bounds.left, bounds.top, bounds.right, bounds.bottom);
}

// Returns the number of entries written, 0 without a deformation. The caller must provide enough
// room, which for a path depends on its number of points.
int CTTBlock::GetDeformationHandles(POINT* out) const
{
    return m_pDeformation ? m_pDeformation->GetHandles(out) : 0;
}

void CTTBlock::SetDeformationHandles(POINT* handles)
{
    // Changes the handles only: the children keep their shape until the deformation is applied
    // again.
    if (m_pDeformation)
        m_pDeformation->SetHandles(handles);
}

CPoint CTTBlock::GetVisibleCentre(POINT near)
{
    // The page works in its own coordinates, so the point is shifted by the block's place and the
    // answer shifted back. With the block at (200, 300), near (10, 10) is asked as (210, 310), and
    // an answer of (250, 320) returns (50, 20). A block on no page gives (0, 0).
    CPage* pPage = GetPage();
    if (!pPage)
        return CPoint();
    POINT place{0, 0};
    pPage->GetChildOffset(&place, this);
    return ClampedDiff(pPage->GetVisibleCentre(ClampedSum(near, place)), place);
}

BOOL CTTBlock::HitTestDeformationHandle(int x, int y, double zoom, int ox, int oy, BOOL dragging, int index)
{
    if (!m_pDeformation)
        return FALSE;
    // The device point becomes a document point and then one relative to the origin (ox, oy), the
    // system the handles are kept in: document point (130, 80) with origin (100, 50) is tested as
    // (30, 30).
    CPoint doc;
    DeviceToDocPoint(doc, x, y, zoom);
    const CPoint at = ClampedDiff(doc, POINT{ox, oy});
    return m_pDeformation->CanPlaceHandle(at.x, at.y, dragging, index);
}

// -- The twenty predefined envelopes --

namespace ttblockdeform {
namespace {

// Sixteen control points stored column by column: entry 4 * c + k is row k of column c, columns
// from left to right and rows from the top. Entries 0, 3, 12 and 15 are the corners.
struct Grid {
    int x[16];
    int y[16];
};

// Column c (0-3) of four points sharing x.
void Column(Grid& g, int c, int x, int y0, int y1, int y2, int y3)
{
    const int ys[4] = {y0, y1, y2, y3};
    for (int k = 0; k < 4; ++k) {
        g.x[4 * c + k] = x;
        g.y[4 * c + k] = ys[k];
    }
}

// Column c of four free points.
void Points(Grid& g, int c, std::initializer_list<std::pair<int, int>> pts)
{
    // The list must hold exactly four pairs, from the top row down, because nothing here stops a
    // longer one from running on into the next column.
    int k = 0;
    for (const auto& p : pts) {
        g.x[4 * c + k] = p.first;
        g.y[4 * c + k] = p.second;
        ++k;
    }
}

// The shape in ninths of the text box; r the width-to-height ratio.
Grid PresetGrid(int index, int r)
{
    // x counts ninths of the width and y ninths of the height. As r is width over height, r ninths
    // of the height are about one ninth of the width, so terms in r make the bend grow with the
    // width. For a box of 1800 by 900, r is 2, and r2 = 4 ninths of the height are 400, two ninths
    // of the width.
    Grid g{};
    const int r2 = 2 * r;
    switch (index) {
    case 0:
        // A step: the left half stays in place and the right half moves up at full height. The
        // inner columns at 4 and 5 keep the change between the halves short. Case 1 steps down
        // instead.
        Column(g, 0, 0, 0, 3, 6, 9);
        Column(g, 1, 4, 0, 3, 6, 9);
        Column(g, 2, 5, -12 - r2, -9 - r2, -6 - r2, -3 - r2);
        Column(g, 3, 9, -12 - r2, -9 - r2, -6 - r2, -3 - r2);
        break;
    case 1:
        Column(g, 0, 0, 0, 3, 6, 9);
        Column(g, 1, 4, 0, 3, 6, 9);
        Column(g, 2, 5, 12 + r2, 15 + r2, 18 + r2, 21 + r2);
        Column(g, 3, 9, 12 + r2, 15 + r2, 18 + r2, 21 + r2);
        break;
    case 2:
        Column(g, 0, 0, 6, 9, 15, 18);
        Column(g, 1, 3, -3 - r2, -r2, 3 - r2, 6 - r2);
        Column(g, 2, 6, 9 + r2, 12 + r2, 15 + r2, 18 + r2);
        Column(g, 3, 9, 0, 3, 6, 9);
        break;
    case 3:
        // A wave: the ends stay in place while the inner columns are shifted down and up, each
        // keeping the full height of nine.
        Column(g, 0, 0, 0, 3, 6, 9);
        Column(g, 1, 3, 9 + r2, 12 + r2, 15 + r2, 18 + r2);
        Column(g, 2, 6, -9 - r2, -6 - r2, -3 - r2, -r2);
        Column(g, 3, 9, 0, 3, 6, 9);
        break;
    case 4:
        // A waist: the ends spread and the middle is squeezed to the rows 3 to 6. With r = 3 the
        // end rows are -6, 1, 8 and 15, evenly spaced. Case 5 is the opposite, a bulge.
        Column(g, 0, 0, -r2, 3 - r2 / 3, 6 + r2 / 3, 9 + r2);
        Column(g, 1, 3, 3, 4, 5, 6);
        Column(g, 2, 6, 3, 4, 5, 6);
        Column(g, 3, 9, -r2, 3 - r2 / 3, 6 + r2 / 3, 9 + r2);
        break;
    case 5:
        Column(g, 0, 0, 3, 4, 5, 6);
        Column(g, 1, 3, -3 - r2, 2 - r2 / 3, 7 + r2 / 3, 12 + r2);
        Column(g, 2, 6, -3 - r2, 2 - r2 / 3, 7 + r2 / 3, 12 + r2);
        Column(g, 3, 9, 3, 4, 5, 6);
        break;
    case 6:
        // An arch: every column keeps a height of six ninths, and the inner ones are raised by 9 +
        // r2. Case 7 hangs down in the same way.
        Column(g, 0, 0, 3, 5, 7, 9);
        Column(g, 1, 3, -6 - r2, -4 - r2, -2 - r2, -r2);
        Column(g, 2, 6, -6 - r2, -4 - r2, -2 - r2, -r2);
        Column(g, 3, 9, 3, 5, 7, 9);
        break;
    case 7:
        Column(g, 0, 0, 0, 2, 4, 6);
        Column(g, 1, 3, 9 + r2, 11 + r2, 13 + r2, 15 + r2);
        Column(g, 2, 6, 9 + r2, 11 + r2, 13 + r2, 15 + r2);
        Column(g, 3, 9, 0, 2, 4, 6);
        break;
    case 8:
        Column(g, 0, 0, -r2, 3, 6, 9 + r2);
        Column(g, 1, 3, 0, 1, 2, 3);
        Column(g, 2, 6, 0, 1, 2, 3);
        Column(g, 3, 9, -r2, 3, 6, 9 + r2);
        break;
    case 9:
        Column(g, 0, 0, -r2, 3, 6, 9);
        Column(g, 1, 3, 6, 7, 8, 9);
        Column(g, 2, 6, 6, 7, 8, 9);
        Column(g, 3, 9, -r2, 3, 6, 9);
        break;
    case 10:
        // Every column gets the same sideways shifts, -3 in the second row and 3 in the third, so
        // the letters lean in an S without changing width. Case 11 mirrors it.
        Points(g, 0, {{0, 0}, {-3, 3}, {3, 6}, {0, 9}});
        Points(g, 1, {{3, 0}, {0, 3}, {6, 6}, {3, 9}});
        Points(g, 2, {{6, 0}, {3, 3}, {9, 6}, {6, 9}});
        Points(g, 3, {{9, 0}, {6, 3}, {12, 6}, {9, 9}});
        break;
    case 11:
        Points(g, 0, {{0, 0}, {3, 3}, {-3, 6}, {0, 9}});
        Points(g, 1, {{3, 0}, {6, 3}, {0, 6}, {3, 9}});
        Points(g, 2, {{6, 0}, {9, 3}, {3, 6}, {6, 9}});
        Points(g, 3, {{9, 0}, {12, 3}, {6, 6}, {9, 9}});
        break;
    case 12:
        // Only the left end is flared, the rest keeps the rows 3 to 6; case 13 flares the right
        // end.
        Column(g, 0, 0, -r2, 3 - r2 / 3, 6 + r2 / 3, 9 + r2);
        Column(g, 1, 3, 3, 4, 5, 6);
        Column(g, 2, 6, 3, 4, 5, 6);
        Column(g, 3, 9, 3, 4, 5, 6);
        break;
    case 13:
        Column(g, 0, 0, 3, 4, 5, 6);
        Column(g, 1, 3, 3, 4, 5, 6);
        Column(g, 2, 6, 3, 4, 5, 6);
        Column(g, 3, 9, -r2, 3 - r2 / 3, 6 + r2 / 3, 9 + r2);
        break;
    case 14:
        Points(g, 0, {{1, 1}, {-1, 3}, {-1, 6}, {1, 8}});
        Points(g, 1, {{3, -1}, {2, 2}, {2, 7}, {3, 10}});
        Points(g, 2, {{6, -1}, {7, 2}, {7, 7}, {6, 10}});
        Points(g, 3, {{8, 1}, {10, 3}, {10, 6}, {8, 8}});
        break;
    case 15:
        // The middle rows are drawn in towards the centre line: the outer columns move by three
        // ninths, the inner ones by one.
        Points(g, 0, {{0, 0}, {3, 3}, {3, 6}, {0, 9}});
        Points(g, 1, {{3, 0}, {4, 3}, {4, 6}, {3, 9}});
        Points(g, 2, {{6, 0}, {5, 3}, {5, 6}, {6, 9}});
        Points(g, 3, {{9, 0}, {6, 3}, {6, 6}, {9, 9}});
        break;
    case 16:
        // A wedge on a level bottom edge at 9, its top rising in a straight line to the right.
        // With r = 9 the tops are 6, -3, -12 and -21, nine apart, and each column's rows are
        // evenly spaced. Case 17 is its mirror image.
        Column(g, 0, 0, 6, 7, 8, 9);
        Column(g, 1, 3, 3 - r2 / 3, 5 - 4 * r / 9, 7 - r2 / 9, 9);
        Column(g, 2, 6, -(4 * r / 3), 3 - 8 * r / 9, 6 - 4 * r / 9, 9);
        Column(g, 3, 9, -3 - r2, 1 - 4 * r / 3, 5 - r2 / 3, 9);
        break;
    case 17:
        Column(g, 0, 0, -3 - r2, 1 - 4 * r / 3, 5 - r2 / 3, 9);
        Column(g, 1, 3, -(4 * r / 3), 3 - 8 * r / 9, 6 - 4 * r / 9, 9);
        Column(g, 2, 6, 3 - r2 / 3, 5 - 4 * r / 9, 7 - r2 / 9, 9);
        Column(g, 3, 9, 6, 7, 8, 9);
        break;
    case 18:
        // The same wedge turned over: the top edge stays level at 0 and the bottom falls away.
        // With r = 9 the bottoms are 3, 12, 21 and 30.
        Column(g, 0, 0, 0, 1, 2, 3);
        Column(g, 1, 3, 0, 2 + r2 / 9, 4 + 4 * r / 9, 6 + r2 / 3);
        Column(g, 2, 6, 0, 3 + 4 * r / 9, 6 + 8 * r / 9, 9 + 4 * r / 3);
        Column(g, 3, 9, 0, 4 + r2 / 3, 8 + 4 * r / 3, 12 + r2);
        break;
    default: // 19
        Column(g, 0, 0, 0, 4 + r2 / 3, 8 + 4 * r / 3, 12 + r2);
        Column(g, 1, 3, 0, 3 + 4 * r / 9, 6 + 8 * r / 9, 9 + 4 * r / 3);
        Column(g, 2, 6, 0, 2 + r2 / 9, 4 + 4 * r / 9, 6 + r2 / 3);
        Column(g, 3, 9, 0, 1, 2, 3);
        break;
    }
    return g;
}

} // namespace
} // namespace ttblockdeform

void CTTBlock::GetPresetShapeHandles(POINT* out, int index)
{
    // Writes sixteen handles, which out must have room for. They are first laid out in ninths,
    // then scaled to the raw text box, and last carried through the pre transformation.
    index = std::clamp(index, 0, 19);
    CRect raw;
    GetTextBounds(&raw, TRUE);
    const double ux = raw.Width() / 9.0, uy = raw.Height() / 9.0;
    // Text without height (line breaks only) has no aspect: take 0.
    const int r = uy != 0.0 ? CTransfoSpes::Trunc(ux / uy) : 0;
    // The array first receives the shape in ninths; the loop below replaces each entry with its
    // position in the text box.
    GetPresetShapeGrid(index, r, out);
    // The S bends (10, 11) and the bowed edges (14, 15) move their handles
    // off the regular grid in ninths of the width: on wide text that cut the
    // letters into slanted strips or folded the end letters over. Their
    // moves are taken in two thirds of a ninth of the shorter side, so the
    // patch stays one piece and every letter whole.
    const bool bounded = index == 10 || index == 11 || index == 14 || index == 15;
    // For a box of 1800 by 450 the ninths are 200 and 50, so m is about 33.3. The second handle of
    // shape 10, at (-3, 3), then moves 100 to the left instead of 600.
    const double m = std::min(std::fabs(ux), std::fabs(uy)) * 2.0 / 3.0;
    for (int k = 0; k < 16; ++k) {
        if (bounded) {
            const int gx = 3 * (k / 4), gy = 3 * (k % 4); // the regular grid
            out[k] = POINT{CTransfoSpes::Round(gx * ux + (out[k].x - gx) * m) + raw.left,
                           CTransfoSpes::Round(gy * uy + (out[k].y - gy) * m) + raw.top};
            continue;
        }
        // The other shapes scale each axis by its own ninth, so they fill the box whatever its
        // proportions.
        out[k] = POINT{CTransfoSpes::Round(out[k].x * ux) + raw.left,
                       CTransfoSpes::Round(out[k].y * uy) + raw.top};
    }
    m_PreTransform.TransformPoints(out, 16, TRUE);
}

void CTTBlock::GetPresetShapeGrid(int index, int r, POINT* ninths)
{
    const ttblockdeform::Grid g = ttblockdeform::PresetGrid(std::clamp(index, 0, 19), r);
    for (int k = 0; k < 16; ++k)
        ninths[k] = POINT{g.x[k], g.y[k]};
}

// -- Guides and handles of the deformation mode --

namespace ttblockdeform {
namespace {

constexpr COLORREF kGuideRed = RGB(255, 0, 0);
constexpr COLORREF kHandleBlue = RGB(0, 0, 255);
constexpr COLORREF kHandleCyan = RGB(0, 255, 255);
constexpr int kMaxHandles = 3 * CTransfoSpesCourbe::kMaxSegments + 3;

// The handle list of a deformation (a path's flag word and sentinel kept).
std::vector<POINT> HandlesOf(const CTransfoSpes& def)
{
    // Sized for the largest kind; a path says how many it writes.
    size_t size = 64;
    if (def.GetTypeCode() == kTransfoSpesCourbe)
        size = static_cast<const CTransfoSpesCourbe&>(def).Points().size() + 3;
    std::vector<POINT> h(std::min<size_t>(size, size_t(kMaxHandles)));
    const int n = def.GetHandles(h.data());
    // The reported count is forced into the size of the buffer, so a negative or too large one
    // cannot spoil the resize.
    h.resize(size_t(std::clamp(n, 0, int(h.size()))));
    return h;
}

// A cross of four small rectangles.
void Marker(CDC* pDC, CPoint p)
{
    pDC->Rectangle(p.x - 5, p.y - 2, p.x - 1, p.y + 2);
    pDC->Rectangle(p.x + 1, p.y - 2, p.x + 5, p.y + 2);
    pDC->Rectangle(p.x - 2, p.y - 5, p.x + 2, p.y - 1);
    pDC->Rectangle(p.x - 2, p.y + 1, p.x + 2, p.y + 5);
}

void Line(CDC* pDC, CPoint a, CPoint b)
{
    const POINT pts[2] = {a, b};
    pDC->Polyline(pts, 2);
}

CRect Span(POINT a, POINT b)
{
    // The points may come in either order, while the rectangle needs its left and top sides to be
    // the smaller values.
    CRect r(a, b);
    r.NormalizeRect();
    return r;
}

// Growth per turn of a spiral, never at or below zero (ln would fail).
double SpiralGrowth(const POINT& h1) { return std::max(h1.y / 100000.0, 0.01); }

} // namespace
} // namespace ttblockdeform

CPoint CTTBlock::FirstLayoutPointMapped() const
{
    // The circle and the spiral measure their radius from this point, the start of the text after
    // the pre transformation. Empty text gives (0, 0).
    const POSITION first = FirstTextPos();
    if (!first)
        return CPoint();
    return ttblockdeform::LinearMap(m_PreTransform, GetLayoutPointAt(first));
}

void CTTBlock::DrawDeformationHandles(CDC* pDC, double zoom, int dx, int dy)
{
    using namespace ttblockdeform;
    if (!m_pDeformation || !pDC)
        return;
    // With this mode, drawing the same figure twice restores the pixels beneath, so a second call
    // with the same arguments takes the guides off again.
    const int oldRop = pDC->SetROP2(R2_NOTXORPEN);
    CPen red(PS_SOLID, 0, kGuideRed);
    CPen blue(PS_SOLID, 0, kHandleBlue);
    CBrush cyan(kHandleCyan);
    CPen* pOldPen = pDC->SelectObject(&red);
    CBrush* pOldBrush = pDC->SelectObject(&cyan);
    std::vector<POINT> h = HandlesOf(*m_pDeformation);
    const DWORD code = m_pDeformation->GetTypeCode();
    // The offset is in document units, so it is added before the zoom is applied.
    auto dev = [&](POINT p) {
        CPoint q;
        return DocToDevicePoint(q, p.x + dx, p.y + dy, zoom);
    };
    std::vector<POINT> d(h.size());
    for (size_t i = 0; i < h.size(); ++i)
        d[i] = dev(h[i]);
    // By default every entry gets a marker; the kinds whose lists hold entries that are not
    // handles cut this list down or build their own.
    std::vector<POINT> markers = d;
    auto noBrush = [&] { pDC->SelectStockObject(NULL_BRUSH); };
    switch (code) {
    case kTransfoSpesCourbe: {
        const size_t n = d.size() >= 2 ? d.size() - 2 : 0;
        markers.assign(d.begin(), d.begin() + ptrdiff_t(n));
        // PolyBezier takes 3k + 1 points, so an incomplete last segment is left off: 9 points draw
        // as 7.
        if (n >= 4)
            pDC->PolyBezier(d.data(), int(n - (n - 1) % 3));
        pDC->SelectObject(&blue);
        for (size_t i = 0; i + 3 < n; i += 3) {
            Line(pDC, d[i], d[i + 1]);
            Line(pDC, d[i + 2], d[i + 3]);
        }
        break;
    }
    case kTransfoSpesBezier:
        if (d.size() >= 4) {
            Line(pDC, d[0], d[1]);
            Line(pDC, d[3], d[2]);
            pDC->PolyBezier(d.data(), 4);
        }
        break;
    case kTransfoSpesLibre:
        if (d.size() >= 16) {
            // The handles lie column by column, so the side edges are runs of four and the top and
            // bottom edges take every fourth entry.
            const POINT left[4] = {d[0], d[1], d[2], d[3]};
            const POINT right[4] = {d[12], d[13], d[14], d[15]};
            const POINT top[4] = {d[0], d[4], d[8], d[12]};
            const POINT bottom[4] = {d[3], d[7], d[11], d[15]};
            for (const POINT* curve : {left, right, top, bottom})
                pDC->PolyBezier(curve, 4);
            pDC->SelectObject(&blue);
            // Each line runs from one neighbour through the corner to the other, showing both
            // tangents there.
            const int corners[4][3] = {{1, 0, 4}, {2, 3, 7}, {8, 12, 13}, {11, 15, 14}};
            for (const auto& c : corners) {
                const POINT pts[3] = {d[size_t(c[0])], d[size_t(c[1])], d[size_t(c[2])]};
                pDC->Polyline(pts, 3);
            }
        }
        break;
    case kTransfoSpesCylindre:
        if (h.size() >= 2) {
            const CPoint c = m_pDeformation->GetRect().CenterPoint();
            // The far end of the axis is not in the handle list: it is the first handle mirrored
            // in the centre. With the centre at (50, 40), a handle at (50, 0) gives (50, 80).
            const POINT reflected{2 * c.x - h[0].x, 2 * c.y - h[0].y};
            const CPoint cd = dev(c), rd = dev(reflected);
            Line(pDC, d[0], rd);
            Line(pDC, cd, d[1]);
            markers = {d[0], d[1], rd};
        }
        break;
    case kTransfoSpesPerspective:
        if (!h.empty()) {
            const CRect r = m_pDeformation->GetRect();
            // The handle is joined to both ends of one side of the rectangle; the right side
            // serves for any value other than 1, 2 and 3.
            POINT a{r.right, r.top}, b{r.right, r.bottom};
            switch (m_pDeformation->GetPerspectiveSide()) {
            case 1:
                a = {r.left, r.top};
                b = {r.left, r.bottom};
                break;
            case 2:
                a = {r.left, r.bottom};
                b = {r.right, r.bottom};
                break;
            case 3:
                a = {r.left, r.top};
                b = {r.right, r.top};
                break;
            default:
                break;
            }
            Line(pDC, d[0], dev(a));
            Line(pDC, d[0], dev(b));
            markers.resize(1);
        }
        break;
    case kTransfoSpesSphere:
        if (d.size() >= 3) {
            const int R = std::abs(d[1].x - d[2].x);
            // Without this the brush would fill the circle and hide the text under it in colour.
            noBrush();
            pDC->Ellipse(d[2].x - R, d[2].y - R, d[2].x + R, d[2].y + R);
            pDC->Ellipse(d[2].x - 3, d[2].y - 3, d[2].x + 3, d[2].y + 3);
            pDC->SelectObject(&cyan);
            Line(pDC, d[2], d[0]);
            Line(pDC, d[2], d[1]);
            markers = {d[0], d[1]};
        }
        break;
    case kTransfoSpesCercle2:
        if (d.size() >= 2) {
            const int R = GtRound(std::hypot(double(d[0].x - d[1].x), double(d[0].y - d[1].y)));
            noBrush();
            pDC->Ellipse(d[1].x - R, d[1].y - R, d[1].x + R, d[1].y + R);
            pDC->SelectObject(&cyan);
            markers.resize(2);
        }
        break;
    case kTransfoSpesSpirale:
        if (d.size() >= 2) {
            const double k = SpiralGrowth(h[1]);
            // Chosen so that the radius is multiplied by k in one full turn: with h[1].y at
            // 150000, k is 1.5 and a radius of 100 becomes 150 after an angle of 6.2832.
            const double a = std::log(k) / 6.2832;
            const CPoint c = d[0];
            const CPoint p = dev(FirstLayoutPointMapped());
            const double R0 = double(c.y - p.y);
            // The distance from the centre to the start of the text in radii, used as an angle. A
            // radius near zero gives 0 instead of a division by zero, and the limit below then
            // still allows for just over one turn.
            const double end = std::fabs(R0) > 0.001 ? (p.x - c.x) / std::fabs(R0) : 0.0;
            const double limit = std::max(6.4, end);
            auto at = [&](double t) {
                const double e = R0 * std::exp(a * t);
                // Saturated: a long guide of a fast-growing spiral leaves the int range.
                return POINT{CTransfoSpes::Round(c.x + std::sin(t) * e),
                             CTransfoSpes::Round(c.y - std::cos(t) * e)};
            };
            std::vector<POINT> out{POINT{c.x, p.y}};
            // Each step is a twentieth of a turn; the count is capped so that a far end cannot
            // make the list grow without bound.
            for (int i = 1; i * 0.314159 < limit && i < 100000; ++i)
                out.push_back(at(i * 0.314159));
            pDC->Polyline(out.data(), int(out.size()));
            // Only a growing spiral shrinks when followed backwards, so only then can the inner
            // part get within five pixels of the centre and stop.
            if (a > 0) {
                std::vector<POINT> in{POINT{c.x, p.y}};
                for (int i = 1; i < 100000; ++i) {
                    const POINT& last = in.back();
                    if (std::abs(last.x - c.x) + std::abs(last.y - c.y) <= 5)
                        break;
                    in.push_back(at(-i * 0.314159));
                }
                pDC->Polyline(in.data(), int(in.size()));
            }
            markers.resize(1);
        }
        break;
    case kTransfoSpesCercle:
        if (!d.empty()) {
            const CPoint p = dev(FirstLayoutPointMapped());
            const int R = std::abs(d[0].y - p.y);
            noBrush();
            pDC->Ellipse(p.x - R, d[0].y - R, p.x + R, d[0].y + R);
            pDC->SelectObject(&cyan);
            // The list holds a flag word after the centre.
            markers.resize(1);
        }
        break;
    default:
        break;
    }
    pDC->SelectObject(&blue);
    pDC->SelectObject(&cyan);
    for (const POINT& m : markers)
        Marker(pDC, m);
    // The old pen and brush must be back in the device context before the local ones are destroyed
    // at the end of the method.
    pDC->SelectObject(pOldPen);
    pDC->SelectObject(pOldBrush);
    pDC->SetROP2(oldRop);
}

RECT* CTTBlock::GetDeformationHandlesRgn(RECT* pOut)
{
    using namespace ttblockdeform;
    // The area taken up by the guides, in document units relative to the block. It must follow the
    // shapes drawn by DrawDeformationHandles, so a change to a guide there needs one here. Without
    // a deformation the rectangle is empty.
    CRect out(0, 0, 0, 0);
    if (!m_pDeformation) {
        *pOut = out;
        return pOut;
    }
    double zoom = 1.0;
    if (CPageViewLink* pView = AppState().GetActiveView())
        zoom = pView->GetZoom();
    // Ten device pixels in document units, enough to hold a marker, whose arms reach five pixels
    // from its point at every zoom.
    const int m = zoom > 0.0 ? DeviceToDoc(10, zoom) : 0;
    std::vector<POINT> h = HandlesOf(*m_pDeformation);
    const DWORD code = m_pDeformation->GetTypeCode();
    auto pairs = [&](const std::vector<POINT>& pts) {
        CRect u(0, 0, 0, 0);
        bool any = false;
        for (size_t i = 0; i + 1 < pts.size(); ++i) {
            const CRect s = Span(pts[i], pts[i + 1]);
            u = any ? (u | s) : s;
            any = true;
        }
        if (!any && !pts.empty())
            u = CRect(pts[0], pts[0]);
        return u;
    };
    switch (code) {
    case kTransfoSpesCercle2:
        if (h.size() >= 2) {
            const int R = GtRound(std::hypot(double(h[0].x - h[1].x), double(h[0].y - h[1].y)));
            out.SetRect(h[1].x - R, h[1].y - R, h[1].x + R, h[1].y + R);
        }
        break;
    case kTransfoSpesCercle:
    case kTransfoSpesSpirale:
        if (!h.empty()) {
            const CPoint p = FirstLayoutPointMapped();
            int R = std::abs(h[0].y - p.y);
            // A spiral that grows reaches further out than its starting radius: with h[1].y at
            // 150000, a radius of 200 becomes 300.
            if (h.size() >= 2 && h[1].y > 100000)
                R = CTransfoSpes::Trunc(double(h[1].y) * R / 100000.0);
            out.SetRect(h[0].x - R, h[0].y - R, h[0].x + R, h[0].y + R);
        }
        break;
    case kTransfoSpesSphere:
        if (h.size() >= 3) {
            // The radius keeps its sign here, so a handle to the left of the centre gives a
            // reversed rectangle, which NormalizeRect puts right before it is inflated.
            const int R = h[1].x - h[2].x;
            out.SetRect(h[2].x - R, h[2].y - R, h[2].x + R, h[2].y + R);
            out.NormalizeRect();
            out.InflateRect(m, m);
        }
        break;
    case kTransfoSpesPerspective:
        if (!h.empty()) {
            out = Span(m_pDeformation->GetRect().CenterPoint(), h[0]);
            out.InflateRect(m, m);
            out |= m_rect;
        }
        break;
    case kTransfoSpesCylindre:
        if (h.size() >= 2) {
            const CPoint c = m_pDeformation->GetRect().CenterPoint();
            // Only the two real handles are kept before the mirrored end of the axis is added,
            // matching the line that is drawn.
            h.resize(2);
            h.push_back(POINT{2 * c.x - h[0].x, 2 * c.y - h[0].y});
        }
        out = pairs(h);
        out.InflateRect(m, m);
        break;
    case kTransfoSpesCourbe:
        if (!h.empty())
            h.pop_back();
        out = pairs(h);
        out.InflateRect(m, m);
        break;
    default:
        out = pairs(h);
        out.InflateRect(m, m);
        break;
    }
    *pOut = out;
    return pOut;
}
