// A character's geometry as a whole: transformations, the rebuild from its
// list, deformations bending or restoring it, copies, extrusion faces and
// the text-wrap spans along its outline.
#include "drawing/CComplexDraw.h"
#include "drawing/CSurface.h"
#include "drawing/CTransfItem.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpesEnvelopes.h"
#include "platform/afx/CArchive.h"
#include "tests/text/TestAppState.h"
#include "text/CGlyphPool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace ttchar_geometry_test {

LOGFONT Face()
{
    LOGFONT lf{};
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfWeight = 400;
    return lf;
}

std::unique_ptr<CTTChar> Make(BYTE code, double size = 36.0, int lineWidth = 0)
{
    CSettings s;
    s.m_fillKind = kFillSolid;
    s.m_lineWidth = lineWidth;
    auto c = std::make_unique<CTTChar>();
    c->Create(code, Face(), size, s, CTransformator(), 0.1, 0);
    return c;
}

// A deformation that moves every point by a fixed step and remembers what
// it was asked to map.
class Shift : public CTransfoSpes {
public:
    explicit Shift(POINT step) : m_step(step) {}
    void MapPoints(POINT* points, int count, int dx, int dy, BOOL) override
    {
        for (int i = 0; i < count; ++i) {
            m_seen.push_back({points[i].x + dx, points[i].y + dy});
            points[i].x += m_step.x;
            points[i].y += m_step.y;
        }
    }
    DWORD GetTypeCode() const override { return kTransfoSpesLibre; }
    void Serialize(CArchive&, int) override {}
    CTransfoSpes* Clone() const override { return new Shift(m_step); }
    void SetProjected(BOOL on) { m_bProjected = on; }

    POINT m_step;
    std::vector<POINT> m_seen;
};

std::vector<POINT> Points(const CTTChar& c) { return c.Glyph().m_pPoints; }

bool Same(const std::vector<POINT>& a, const std::vector<POINT>& b, int tolerance = 0)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::abs(a[i].x - b[i].x) > tolerance || std::abs(a[i].y - b[i].y) > tolerance)
            return false;
    return true;
}

int DeformElements(CTTChar& c)
{
    int n = 0;
    POSITION pos;
    c.GetFirstTransformPosition(pos);
    while (pos)
        n += c.GetNextTransform(pos)->m_kind == kTransformDeform;
    return n;
}

class TTCharGeometryTest : public ::testing::Test {
protected:
    void SetUp() override { SetGlyphPool(&m_pool); }
    void TearDown() override { SetGlyphPool(nullptr); }
    CGlyphPool m_pool;
};

TEST_F(TTCharGeometryTest, ANullDeformationGivesTheOutlineBack)
{
    auto c = Make('S');
    const std::vector<POINT> before = Points(*c);
    const POINT ink0 = c->Glyph().m_ptInk[0];
    ASSERT_GT(before.size(), 10u);
    CTransfoSpesSphere sphere;
    sphere.SetRect(0, -1300000, 2000000, 200000);
    sphere.SetDefaults();
    c->ApplyDeformation(&sphere, 300000, 0, TRUE);
    EXPECT_EQ(DeformElements(*c), 1);
    // Deformed, the straight pieces became cubics and the points moved.
    EXPECT_FALSE(Same(Points(*c), before, 1000));
    c->ApplyDeformation(nullptr, 300000, 0, FALSE);
    EXPECT_EQ(DeformElements(*c), 0);
    EXPECT_TRUE(Same(Points(*c), before));
    EXPECT_EQ(CPoint(c->Glyph().m_ptInk[0]), CPoint(ink0));
    for (double v : {c->Glyph().m_dScaleX, c->Glyph().m_dScaleY})
        EXPECT_TRUE(std::isfinite(v));
}

TEST_F(TTCharGeometryTest, BendingMapsTheThirdsAndSolvesTheControlsBack)
{
    auto plain = Make('O');
    Shift shift({700, -300});
    // Curved: the outline is read with its lines as cubics.
    auto c = Make('O');
    c->ApplyDeformation(&shift, 5000, 6000, TRUE);
    const CChar& g = c->Glyph();
    // The reference outline of the same curved reading, without moving.
    Shift still({0, 0});
    auto ref = Make('O');
    ref->ApplyDeformation(&still, 5000, 6000, TRUE);
    const std::vector<POINT>& r = ref->Glyph().m_pPoints;
    ASSERT_EQ(g.m_pPoints.size(), r.size());
    // Every point moved by the step (then back by the anchor's move, which is
    // the same step), so the outline is unchanged within the error of solving
    // the controls back (integer division: a few units).
    EXPECT_TRUE(Same(g.m_pPoints, r, 4));
    // The deformation saw the samples at one and two thirds, not the controls
    // (the reference's controls were solved back, a few units off).
    int cubics = 0;
    for (size_t i = 1; i + 2 < r.size(); ++i) {
        if (g.m_pKinds[i] != 0 || g.m_pKinds[i + 1] != 0 || g.m_pKinds[i - 1] == 0)
            continue;
        const POINT p0 = r[i - 1], c1 = r[i], c2 = r[i + 1], p3 = r[i + 2];
        const POINT s1{int((8LL * p0.x + 12LL * c1.x + 6LL * c2.x + p3.x) / 27) + 5000,
                       int((8LL * p0.y + 12LL * c1.y + 6LL * c2.y + p3.y) / 27) + 6000};
        bool seen = false;
        for (const POINT& p : shift.m_seen)
            seen = seen || (std::abs(p.x - s1.x) <= 8 && std::abs(p.y - s1.y) <= 8);
        EXPECT_TRUE(seen) << i;
        ++cubics;
        ++i;
    }
    EXPECT_GT(cubics, 4);

    // Placed rigidly (not projected), the anchor is the bottom middle of the
    // cell and the letter keeps its shape.
    Shift rigid({1000, 0});
    rigid.SetProjected(FALSE);
    auto d = Make('O');
    d->ApplyDeformation(&rigid, 0, 0, TRUE);
    ASSERT_FALSE(rigid.m_seen.empty());
    const POINT* cell = d->Glyph().m_ptCellRef;
    EXPECT_EQ(rigid.m_seen[0].x, (cell[0].x + cell[3].x) / 2);
    EXPECT_EQ(rigid.m_seen[0].y, cell[0].y);
    EXPECT_TRUE(Same(d->Glyph().m_pPoints, plain->Glyph().m_pPoints, 0));
}

TEST_F(TTCharGeometryTest, TransformationsAndTheRebuildFromTheList)
{
    // An isotropic scaling keeps the character text-like; a rotation ends it.
    auto c = Make('A', 24.0);
    const double sx = c->Glyph().m_dScaleX;
    c->Transform(COperation(kTransformScale, 2.0, 0, 0, 2.0), FALSE, TRUE, FALSE);
    EXPECT_DOUBLE_EQ(c->Glyph().m_dScaleX, 2 * sx);
    EXPECT_TRUE(c->IsSimple(nullptr));
    EXPECT_NEAR(c->Glyph().m_dSize, 48.0, 0.01);
    c->Transform(COperation(kTransformRotate, 0.5, 0, 0), FALSE, TRUE, FALSE);
    EXPECT_FALSE(c->IsSimple(nullptr));
    EXPECT_GT(c->Glyph().m_nContours, 0);
    const std::vector<POINT> rotated = Points(*c);
    // The outline read for the rotation keeps the earlier scaling.
    auto ref = Make('A', 24.0);
    ref->Transform(COperation(kTransformRotate, 0.5, 0, 0), FALSE, TRUE, FALSE);
    ASSERT_EQ(Points(*ref).size(), rotated.size());
    for (size_t i = 0; i < rotated.size(); i += 5) {
        EXPECT_NEAR(rotated[i].x, 2.0 * Points(*ref)[i].x, 4.0) << i;
        EXPECT_NEAR(rotated[i].y, 2.0 * Points(*ref)[i].y, 4.0) << i;
    }

    // Its untransformed box is the box of the letter as the font gives it
    // (read here through a scaling by 1, not recorded).
    auto upright = Make('A', 24.0);
    upright->Transform(COperation(kTransformScale, 1.0, 0, 0, 1.0), FALSE, FALSE, FALSE);
    CRect box, uprightBox;
    c->GetBoundRect(&box, TRUE);
    uprightBox = CRect(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const POINT& p : upright->Glyph().m_pFlatPoints) {
        uprightBox.left = std::min(uprightBox.left, int(p.x));
        uprightBox.top = std::min(uprightBox.top, int(p.y));
        uprightBox.right = std::max(uprightBox.right, int(p.x));
        uprightBox.bottom = std::max(uprightBox.bottom, int(p.y));
    }
    EXPECT_NEAR(box.left, uprightBox.left, 3000);
    EXPECT_NEAR(box.right, uprightBox.right, 3000);
    EXPECT_NEAR(box.top, uprightBox.top, 3000);
    EXPECT_NEAR(box.bottom, uprightBox.bottom, 3000);

    // The rebuild replays the list oldest first and comes back to the same
    // outline.
    c->TransformGeometry(FALSE, TRUE);
    EXPECT_TRUE(Same(Points(*c), rotated, 2));

    // Without "whole", an element that the parent holds too is left out.
    CComplexDraw parent;
    CObList shared;
    CTransfItem rotation(0, 0, 0.5, 0.0, 0.0, kTransformRotate, FALSE);
    shared.AddTail(&rotation);
    parent.CopyTransforms(shared);
    c->SetParent(&parent);
    c->TransformGeometry(FALSE, FALSE);
    const CTransformator& t1 = c->Glyph().m_Transform1;
    EXPECT_DOUBLE_EQ(t1.m_m11, 2.0);
    EXPECT_DOUBLE_EQ(t1.m_m12, 0.0);
    c->TransformGeometry(FALSE, TRUE);
    EXPECT_NE(c->Glyph().m_Transform1.m_m12, 0.0);
    c->SetParent(nullptr);
}

TEST_F(TTCharGeometryTest, ACloneSharesItsRecordAndOwnsItsElements)
{
    auto c = Make('B');
    c->Transform(COperation(kTransformRotate, 0.3, 0, 0), FALSE, TRUE, FALSE);
    CTransfoSpesSphere sphere;
    sphere.SetRect(0, -1000000, 1000000, 0);
    sphere.SetDefaults();
    c->ApplyDeformation(&sphere, 0, 0, TRUE);
    std::unique_ptr<CTTChar> copy(static_cast<CTTChar*>(c->Clone()));
    EXPECT_EQ(&copy->Glyph(), &c->Glyph());
    EXPECT_EQ(c->Glyph().m_nRefCount, 2);
    POSITION a, b;
    c->GetFirstTransformPosition(a);
    copy->GetFirstTransformPosition(b);
    int n = 0;
    while (a && b) {
        const CTransfItem* x = c->GetNextTransform(a);
        const CTransfItem* y = copy->GetNextTransform(b);
        EXPECT_NE(x, y);
        EXPECT_TRUE(x->IsEqual(y));
        if (x->m_kind == kTransformDeform) {
            ASSERT_NE(y->m_pDeformation, nullptr);
            EXPECT_NE(y->m_pDeformation, x->m_pDeformation);
            EXPECT_EQ(y->m_pDeformation->GetTypeCode(), DWORD(kTransfoSpesSphere));
        }
        ++n;
    }
    EXPECT_EQ(n, 2);
    EXPECT_EQ(a, b);
    copy.reset();
    EXPECT_EQ(c->Glyph().m_nRefCount, 1);
}

TEST_F(TTCharGeometryTest, ExtrusionFaces)
{
    auto c = Make('O', 36.0);
    const CChar& g = c->Glyph();
    // Type 2 at scale 1 without slant: a copy of the outline in place.
    const CExtrusionParams inPlace(0.0, 500.0, 1.0, 4, 2);
    c->BuildExtrusion(&inPlace);
    ASSERT_EQ(c->Glyph().m_Extrusions.size(), 1u);
    auto* face = static_cast<CSurface*>(c->Glyph().m_Extrusions[0].get());
    ASSERT_EQ(size_t(face->GetTotalPoints()), c->Glyph().m_pFlatPoints.size());
    for (size_t i = 0; i < face->Points().size(); ++i)
        ASSERT_EQ(face->Points()[i], CPoint(c->Glyph().m_pFlatPoints[i])) << i;

    // Side faces: one four-point face per segment of every contour.
    const CExtrusionParams sides(20000.0, -20000.0, 1.0, 4, 0);
    c->BuildExtrusion(&sides);
    ASSERT_EQ(c->Glyph().m_Extrusions.size(), 1u);
    int segments = 0;
    for (int n : c->Glyph().m_pFlatSizes)
        segments += n - 1;
    face = static_cast<CSurface*>(c->Glyph().m_Extrusions[0].get());
    EXPECT_EQ(face->GetPolygonCount(), segments);
    EXPECT_EQ(face->GetTotalPoints(), 4 * segments);
    EXPECT_EQ(c->Glyph().m_bExtruded, 1);

    double depth = 0, height = 0;
    int percent = 0, direction = 0, type = -1;
    COLORREF shadow = 1;
    c->GetExtrusionValues(&depth, &height, &percent, &direction, &shadow, &type);
    EXPECT_NEAR(depth, 20000.0 * 0.028 / 1000.0, 1e-9);
    EXPECT_NEAR(height, 20000.0 * 0.028 / 1000.0, 1e-9);
    EXPECT_EQ(percent, 100);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(shadow, c->Glyph().m_Settings.m_shadowColor);

    // A rotation rebuilds the faces; removing them keeps the values.
    c->Transform(COperation(kTransformRotate, 0.2, 0, 0), FALSE, TRUE, FALSE);
    EXPECT_EQ(c->Glyph().m_Extrusions.size(), 1u);
    c->DiscardExtrusionObject();
    EXPECT_EQ(c->Glyph().m_bExtruded, 0);
    EXPECT_TRUE(c->Glyph().m_Extrusions.empty());
    EXPECT_DOUBLE_EQ(c->Glyph().m_dExtrudeX, 20000.0);
    c->BuildExtrusion(&sides);
    c->RemoveExtrusion();
    EXPECT_EQ(c->Glyph().m_bExtruded, 0);
    EXPECT_FALSE(c->HasExtrusion());
    (void)g;
    // Spaces and control characters get nothing.
    auto space = Make(' ');
    space->BuildExtrusion(&sides);
    EXPECT_TRUE(space->Glyph().m_Extrusions.empty());
}

// The bounding box of the flattened outline.
CRect Box(const CTTChar& c)
{
    CRect r(INT_MAX, INT_MAX, INT_MIN, INT_MIN);
    for (const POINT& p : c.Glyph().m_pFlatPoints) {
        r.left = std::min(r.left, int(p.x));
        r.top = std::min(r.top, int(p.y));
        r.right = std::max(r.right, int(p.x));
        r.bottom = std::max(r.bottom, int(p.y));
    }
    return r;
}

TEST_F(TTCharGeometryTest, WrapSpansOfAnOAt72Points)
{
    auto c = Make('O', 72.0);
    const CRect box = Box(*c);
    ASSERT_GT(box.Width(), 1000000);
    const int d = 20000;
    const int L = box.left - 500000, R = box.right + 500000;
    const int mid = box.CenterPoint().y;
    const CRect above(L, box.top - 300000, R, box.top - 200000);
    const CRect through(L, mid - 50000, R, mid + 50000);
    const CRect below(L, box.bottom + 200000, R, box.bottom + 300000);
    // Starting within d under the lowest point, still within the rectangle.
    const CRect foot(L, box.bottom + 50, R, box.bottom + 100050);
    struct Case {
        int mode, style;
        CRect line;
        int result;
        int count;
    };
    const Case cases[] = {
        // Nothing above or below, in every mode and style.
        {1, 0, above, 0, 0}, {2, 0, above, 0, 0}, {3, 0, above, 0, 0}, {4, 0, above, 0, 0},
        {5, 0, above, 0, 0}, {6, 0, above, 0, 0}, {3, 1, above, 0, 0}, {6, 1, below, 0, 0},
        {1, 0, below, 0, 0}, {3, 0, below, 0, 0}, {6, 0, below, 0, 0},
        // Through the middle: the sides leave one span, around leaves the hole
        // free, inside gives the two stretches of ink.
        {1, 0, through, 3, 1}, {2, 0, through, 3, 1}, {4, 0, through, 4, 1},
        {3, 0, through, 3, 2}, {5, 0, through, 3, 1}, {6, 0, through, 6, 2},
        // Framed: the outline's box cut to the line.
        {1, 1, through, 3, 1}, {2, 1, through, 3, 1}, {3, 1, through, 3, 1},
        {4, 1, through, 4, 1}, {6, 1, through, 6, 1},
        // Just under the foot of the O: a piece at its lowest point.
        {3, 0, foot, 3, 1}, {6, 0, foot, 0, 0},
    };
    for (const Case& k : cases) {
        TextWrap old;
        c->ExchangeTextWrap(&old, TextWrap{k.mode, k.style, d});
        CArray<CRect, CRect&> spans;
        const int result = c->GetWrapSpan(k.line, &spans);
        EXPECT_EQ(result, k.result) << k.mode << "/" << k.style << " " << k.line.top;
        EXPECT_EQ(spans.GetSize(), k.count) << k.mode << "/" << k.style << " " << k.line.top;
        for (INT_PTR i = 0; i < spans.GetSize(); ++i) {
            EXPECT_LE(spans[i].left, spans[i].right);
            EXPECT_LE(spans[i].top, spans[i].bottom);
        }
        if (result == 0 || k.line != through)
            continue;
        // The spans follow the outline, not the wider rectangle.
        switch (k.mode * 2 + k.style) {
        case 2: // left
            EXPECT_EQ(spans[0].left, box.left - d);
            EXPECT_EQ(spans[0].right, R);
            break;
        case 4: // right
            EXPECT_EQ(spans[0].left, L);
            EXPECT_EQ(spans[0].right, box.right + d);
            break;
        case 8: // largest side
            EXPECT_EQ(spans[0].left, box.left - d);
            EXPECT_EQ(spans[0].right, box.right + d);
            break;
        case 6: // around: the two rings, the hole between them free
            EXPECT_EQ(spans[0].left, box.left - d);
            EXPECT_EQ(spans[1].right, box.right + d);
            EXPECT_LT(spans[0].right, box.CenterPoint().x);
            EXPECT_GT(spans[1].left, box.CenterPoint().x);
            break;
        case 3: // framed left: from the widened box to the line's end
            EXPECT_EQ(spans[0].left, box.left - d);
            EXPECT_EQ(spans[0].right, R);
            break;
        case 13: // framed inside: the box less the distance
            EXPECT_EQ(spans[0].left, box.left + d);
            EXPECT_EQ(spans[0].right, box.right - d);
            break;
        default:
            break;
        }
    }

    // A line wholly inside the ring (text in the ink) and one in the hole.
    TextWrap old;
    c->ExchangeTextWrap(&old, TextWrap{6, 0, 0});
    CArray<CRect, CRect&> spans;
    const CRect hole(box.CenterPoint().x - 1000, mid - 1000, box.CenterPoint().x + 1000, mid + 1000);
    EXPECT_EQ(c->GetWrapSpan(hole, &spans), 0);
    c->ExchangeTextWrap(&old, TextWrap{0, 0, 0});
    EXPECT_EQ(c->GetWrapSpan(through, &spans), 0);
}

} // namespace ttchar_geometry_test
