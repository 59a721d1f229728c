// A graphic-text block with a deformation: applying, recording and removing
// it, transformations before and after it, copies and embedded blocks, the
// predefined envelopes and the handles of the deformation mode.
#include "drawing/CComplexDraw.h"
#include "drawing/CSurface.h"
#include "drawing/CTransfItem.h"
#include "graphictext/CTTBlock.h"
#include "graphictext/CTTChar.h"
#include "graphictext/deform/CTransfoSpesEnvelopes.h"
#include "graphictext/deform/CTransfoSpesPaths.h"
#include "drawing/DocUnits.h"
#include "platform/gdi/CDC.h"
#include "tests/common/TestOutput.h"
#include "tests/graphictext/BlockFixture.h"
#include "tests/drawing/ArchiveBytes.h"
#include "text/CGlyphPool.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using graphictext_test::SamePoints;

namespace ttblock_deform_test {

const RECT kAll{-100000000, -100000000, 100000000, 100000000};

std::unique_ptr<CTTBlock> Block(const CString& text, double size = 36.0)
{
    return graphictext_test::MakeBlock(text, 1, size);
}

// Every child's offset and outline points, in reading order.
struct Shape {
    std::vector<CPoint> offsets;
    std::vector<std::vector<POINT>> outlines;
};

Shape ShapeOf(CTTBlock& b)
{
    Shape s;
    for (POSITION pos = b.FirstTextPos(); pos; b.NextTextPos(pos)) {
        s.offsets.push_back(b.GetOffsetAt(pos));
        CTTChar* c = CTTChar::AsTTChar(b.GetChildAtPos(pos));
        s.outlines.push_back(c ? c->Glyph().m_pPoints : std::vector<POINT>());
    }
    return s;
}


bool SameOutlines(const Shape& a, const Shape& b)
{
    if (a.outlines.size() != b.outlines.size())
        return false;
    for (size_t i = 0; i < a.outlines.size(); ++i)
        if (!SamePoints(a.outlines[i], b.outlines[i]))
            return false;
    return true;
}

int DeformItems(CDraw& d)
{
    int n = 0;
    POSITION pos;
    d.GetFirstTransformPosition(pos);
    while (pos)
        n += d.GetNextTransform(pos)->m_kind == kTransformDeform;
    return n;
}

QImage Render(CTTBlock& b)
{
    QImage image(900, 500, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    b.Draw(6000000, 6000000, &dc, 0.05, 0, 0, kAll, 0, 0, 0);
    dc.AttachImage(nullptr);
    return image;
}

// One arch over a text box: a curve object of one Bezier segment.
class WideArch : public CComplexDraw {
public:
    explicit WideArch(const CRect& box) : m_box(box) {}
    int GetBezierCount() override { return 1; }
    void GetControlPoints(POINT* out) override
    {
        const int h = m_box.Height();
        out[0] = {m_box.left, m_box.bottom};
        out[1] = {m_box.left + m_box.Width() / 3, m_box.bottom - 2 * h};
        out[2] = {m_box.left + 2 * m_box.Width() / 3, m_box.bottom - 2 * h};
        out[3] = {m_box.right, m_box.bottom};
    }
    CRect m_box;
};

class TTBlockDeformTest : public ::testing::Test {
protected:
    void SetUp() override { SetGlyphPool(&m_pool); }
    void TearDown() override { SetGlyphPool(nullptr); }
    CGlyphPool m_pool;
};

TEST_F(TTBlockDeformTest, ApplyingRecordingAndRemoving)
{
    auto b = Block("Sphere");
    const Shape before = ShapeOf(*b);
    b->SetDeformation(kTransfoSpesSphere, nullptr);
    ASSERT_NE(b->m_pDeformation, nullptr);
    EXPECT_EQ(b->m_pDeformation->GetOwner(), b.get());
    b->ApplyDeformation(TRUE);
    EXPECT_EQ(DeformItems(*b), 1);
    const Shape bent = ShapeOf(*b);
    EXPECT_FALSE(SamePoints(bent.outlines[1], before.outlines[1]));
    EXPECT_NE(bent.offsets[0], before.offsets[0]);

    // A second recorded application leaves two elements; removal takes the
    // newest and puts everything back.
    b->ApplyDeformation(TRUE);
    EXPECT_EQ(DeformItems(*b), 2);
    POSITION head;
    b->GetFirstTransformPosition(head);
    const CTransfItem* newest = b->GetNextTransform(head);
    b->RemoveDeformation();
    EXPECT_EQ(b->m_pDeformation, nullptr);
    EXPECT_EQ(DeformItems(*b), 1);
    POSITION first;
    b->GetFirstTransformPosition(first);
    EXPECT_NE(b->GetNextTransform(first), newest);
    const Shape after = ShapeOf(*b);
    EXPECT_EQ(after.offsets, before.offsets);
    EXPECT_TRUE(SameOutlines(after, before));
    for (POSITION pos = b->FirstTextPos(); pos; b->NextTextPos(pos))
        EXPECT_EQ(DeformItems(*b->GetChildAtPos(pos)), 0);

    // Through the transformation list: the characters come back as well.
    auto c = Block("Cylindre");
    const Shape plain = ShapeOf(*c);
    c->SetDeformation(kTransfoSpesCylindre, nullptr);
    c->ApplyDeformation(TRUE);
    c->RemoveTransformAt(0);
    EXPECT_EQ(c->m_pDeformation, nullptr);
    EXPECT_EQ(DeformItems(*c), 0);
    EXPECT_TRUE(SameOutlines(ShapeOf(*c), plain));
}

TEST_F(TTBlockDeformTest, SettingTheDeformation)
{
    auto b = Block("Texte");
    // An unknown code leaves the block alone.
    b->SetDeformation(32874, nullptr);
    b->SetDeformation(kTransfoSpesNone, nullptr);
    EXPECT_EQ(b->m_pDeformation, nullptr);

    // A path list of its flag and sentinel only: a path of no segment,
    // which holds its start point as its record does, and takes the flags.
    const POINT bare[] = {{3, 0}, {kHandleSentinel, kHandleSentinel}};
    b->SetDeformation(kTransfoSpesCourbe, bare);
    ASSERT_NE(b->m_pDeformation, nullptr);
    EXPECT_EQ(b->m_pDeformation->GetTypeCode(), DWORD(kTransfoSpesCourbe));
    EXPECT_EQ(static_cast<CTransfoSpesCourbe*>(b->m_pDeformation)->Points(), std::vector<CPoint>{CPoint(0, 0)});
    EXPECT_TRUE(b->m_pDeformation->IsProjected());
    EXPECT_TRUE(b->m_pDeformation->IsCurved());
    b->ApplyDeformation(TRUE); // nothing to follow: no crash, finite offsets
    b->RemoveDeformation();

    // Once deformed, the code and the handles are ignored: only a refit.
    b->SetDeformation(kTransfoSpesSphere, nullptr);
    const CTransfoSpes* pSphere = b->m_pDeformation;
    POINT handles[16];
    b->GetPresetShapeHandles(handles, 3);
    b->SetDeformation(kTransfoSpesLibre, handles);
    EXPECT_EQ(b->m_pDeformation, pSphere);
    EXPECT_EQ(b->m_pDeformation->GetTypeCode(), DWORD(kTransfoSpesSphere));
    CRect bounds;
    b->GetTextBounds(&bounds, FALSE);
    EXPECT_EQ(b->m_pDeformation->GetRect(), bounds);

    // The circle and curve forms replace whatever deformation there is.
    b->SetCircleDeformation(2000000, 0, 0, 0.0, 0.0);
    ASSERT_NE(b->m_pDeformation, nullptr);
    EXPECT_EQ(b->m_pDeformation->GetTypeCode(), DWORD(kTransfoSpesCercle));
    EXPECT_EQ(b->m_pDeformation->GetRect(), bounds);
    b->SetCurveDeformation(nullptr, 0, 3); // not a curve: nothing changes
    EXPECT_EQ(b->m_pDeformation->GetTypeCode(), DWORD(kTransfoSpesCercle));
    WideArch curve(bounds);
    b->SetCurveDeformation(&curve, 0, 3);
    ASSERT_EQ(b->m_pDeformation->GetTypeCode(), DWORD(kTransfoSpesCourbe));
    EXPECT_EQ(static_cast<CTransfoSpesCourbe*>(b->m_pDeformation)->Points().size(), 4u);
    const Shape flat = ShapeOf(*b);
    b->ApplyDeformation(TRUE);
    EXPECT_NE(ShapeOf(*b).offsets[2], flat.offsets[2]); // raised on the arch
}

TEST_F(TTBlockDeformTest, TransformationsAroundTheDeformation)
{
    // m_bUpright: moves and uniform scalings keep it, the others clear it.
    struct Case {
        COperation op;
        BOOL upright;
    };
    const Case cases[] = {
        {COperation(kTransformTranslate, 1000.0, 0, 0, 2000.0), TRUE},
        {COperation(kTransformScale, 2.0, 0, 0, 2.0), TRUE},
        {COperation(kTransformScale, 2.0, 0, 0, 1.5), FALSE},
        {COperation(kTransformRotate, 0.3, 0, 0), FALSE},
        {COperation(kTransformSlantX, 0.2, 0, 0), FALSE},
    };
    for (const Case& k : cases) {
        auto b = Block("AB");
        b->Transform(k.op, FALSE, TRUE, FALSE);
        EXPECT_EQ(b->m_bUpright, k.upright) << k.op.m_kind;
        // The rebuild starts upright and replays the list: only taking the
        // operation off makes the block upright again.
        b->TransformGeometry(FALSE, TRUE);
        EXPECT_EQ(b->m_bUpright, k.upright) << k.op.m_kind;
        b->RemoveTransformAt(0);
        b->TransformGeometry(FALSE, TRUE);
        EXPECT_TRUE(b->m_bUpright) << k.op.m_kind;
    }

    // A rotation while deformed goes after the deformation; once the
    // deformation is removed it lays the text out.
    auto b = Block("Rotation");
    b->SetDeformation(kTransfoSpesSphere, nullptr);
    b->ApplyDeformation(TRUE);
    const COperation turn(kTransformRotate, 0.4, 0, 0);
    b->Transform(turn, FALSE, TRUE, FALSE);
    const CTransformator rotation(turn);
    EXPECT_FALSE(b->m_PostTransform != rotation);
    EXPECT_FALSE(b->m_PreTransform != CTransformator());
    b->RemoveDeformation();
    EXPECT_FALSE(b->m_PreTransform != rotation);
    EXPECT_FALSE(b->m_PostTransform != CTransformator());
    // The second character lies along the rotated baseline.
    const CPoint o0 = b->GetOffsetAt(b->GetPositionAt(0)), o1 = b->GetOffsetAt(b->GetPositionAt(1));
    EXPECT_NEAR(std::atan2(double(o1.y - o0.y), double(o1.x - o0.x)), 0.4, 0.01);
}

TEST_F(TTBlockDeformTest, RebuildingKeepsThePicture)
{
    auto plain = Block("Forme");
    auto rotated = Block("Forme");
    rotated->Transform(COperation(kTransformRotate, 0.25, 0, 0), FALSE, TRUE, FALSE);
    auto deformed = Block("Forme");
    deformed->SetDeformation(kTransfoSpesCylindre, nullptr);
    deformed->ApplyDeformation(TRUE);
    deformed->Transform(COperation(kTransformRotate, 0.25, 0, 0), FALSE, TRUE, FALSE);
    int n = 0;
    for (CTTBlock* b : {plain.get(), rotated.get(), deformed.get()}) {
        const QImage before = Render(*b);
        b->TransformGeometry(FALSE, TRUE);
        const QImage after = Render(*b);
        EXPECT_EQ(before, after) << n;
        if (before != after) {
            before.save(pavo_test::OutputFile(("ttblock-rebuild-before-" + std::to_string(n) + ".png").c_str()));
            after.save(pavo_test::OutputFile(("ttblock-rebuild-after-" + std::to_string(n) + ".png").c_str()));
        }
        ++n;
    }
}

TEST_F(TTBlockDeformTest, CopiesAndEmbeddedBlocks)
{
    auto b = Block("Copie");
    b->SetDeformation(kTransfoSpesSphere, nullptr);
    b->ApplyDeformation(TRUE);
    std::unique_ptr<CTTBlock> copy(static_cast<CTTBlock*>(b->Clone()));
    ASSERT_NE(copy->m_pDeformation, nullptr);
    EXPECT_NE(copy->m_pDeformation, b->m_pDeformation);
    EXPECT_EQ(copy->m_pDeformation->GetOwner(), copy.get());
    POINT h[16], hc[16];
    const int n = b->GetDeformationHandles(h);
    ASSERT_EQ(copy->GetDeformationHandles(hc), n);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(CPoint(h[i]), CPoint(hc[i]));
    // Changing the copy leaves the source alone.
    hc[0].x += 50000;
    copy->SetDeformationHandles(hc);
    b->GetDeformationHandles(h);
    EXPECT_NE(h[0].x, hc[0].x);

    // An embedded block follows its parent's deformation at its offset.
    auto host = Block("ab");
    CTTBlock* pField = Block("X").release();
    pField->SetParent(host.get());
    const POINT zero{0, 0};
    host->AddOffsetsHead(&zero);
    host->AddChildHead(0, 0, pField);
    host->RecalcLayout(0);
    host->SetDeformation(kTransfoSpesSphere, nullptr);
    host->ApplyDeformation(TRUE);
    ASSERT_NE(pField->m_pDeformation, nullptr);
    const CPoint at = host->GetLayoutPointAt(host->FirstTextPos());
    EXPECT_EQ(pField->m_pDeformation->GetOffset(), at);
    EXPECT_EQ(DeformItems(*pField), 1);
    host->RemoveDeformation();
    EXPECT_EQ(pField->m_pDeformation, nullptr);
    EXPECT_EQ(DeformItems(*pField), 0);
}

// Printing draws copies: a copy of a deformed block draws as its source, its
// characters still deformed (not upright letters at their moved places).
TEST_F(TTBlockDeformTest, ACopyDrawsAsItsSourceForEveryDeformation)
{
    const struct {
        int kind;
        const char* name;
    } kinds[] = {{kTransfoSpesCourbe, "courbe"},         {kTransfoSpesCercle, "cercle"},
                 {kTransfoSpesCylindre, "cylindre"},     {kTransfoSpesPerspective, "perspective"},
                 {kTransfoSpesSphere, "sphere"},         {kTransfoSpesSpirale, "spirale"}};
    for (const auto& k : kinds) {
        auto b = Block("Gourbe");
        b->SetDeformation(k.kind, nullptr);
        ASSERT_NE(b->m_pDeformation, nullptr) << k.name;
        b->ApplyDeformation(TRUE);
        std::unique_ptr<CTTBlock> copy(static_cast<CTTBlock*>(b->Clone()));
        for (POSITION pos = copy->FirstTextPos(); pos; copy->NextTextPos(pos))
            if (CTTChar* c = CTTChar::AsTTChar(copy->GetChildAtPos(pos)))
                EXPECT_NE(c->FindDeformation(), nullptr) << k.name;
        const QImage source = Render(*b), copied = Render(*copy);
        int differing = 0;
        for (int y = 0; y < source.height(); ++y)
            for (int x = 0; x < source.width(); ++x)
                differing += source.pixel(x, y) != copied.pixel(x, y);
        EXPECT_EQ(differing, 0) << k.name;
    }
}

TEST(TTBlockPresets, TheTwentyShapesInNinths)
{
    // Handles 0, 6 and 15 of every shape, worked out by hand from the
    // shape table for text nine times as wide as high (r = 9: 2r / 3 = 6,
    // 4r / 3 = 12, 2r / 9 = 2, 4r / 9 = 4, 8r / 9 = 8).
    const POINT wide[20][3] = {
        {{0, 0}, {4, 6}, {9, -21}},  {{0, 0}, {4, 6}, {9, 39}},   {{0, 6}, {3, -15}, {9, 9}},
        {{0, 0}, {3, 33}, {9, 9}},   {{0, -18}, {3, 5}, {9, 27}}, {{0, 3}, {3, 13}, {9, 6}},
        {{0, 3}, {3, -20}, {9, 9}},  {{0, 0}, {3, 31}, {9, 6}},   {{0, -18}, {3, 2}, {9, 27}},
        {{0, -18}, {3, 8}, {9, 9}},  {{0, 0}, {6, 6}, {9, 9}},    {{0, 0}, {0, 6}, {9, 9}},
        {{0, -18}, {3, 5}, {9, 6}},  {{0, 3}, {3, 5}, {9, 27}},   {{1, 1}, {2, 7}, {8, 8}},
        {{0, 0}, {4, 6}, {9, 9}},    {{0, 6}, {3, 5}, {9, 9}},    {{0, -21}, {3, 2}, {9, 9}},
        {{0, 0}, {3, 8}, {9, 30}},   {{0, 0}, {3, 14}, {9, 3}},
    };
    // Taller than wide (r = 0): the constant parts.
    const POINT tall[20][3] = {
        {{0, 0}, {4, 6}, {9, -3}}, {{0, 0}, {4, 6}, {9, 21}}, {{0, 6}, {3, 3}, {9, 9}},
        {{0, 0}, {3, 15}, {9, 9}}, {{0, 0}, {3, 5}, {9, 9}},  {{0, 3}, {3, 7}, {9, 6}},
        {{0, 3}, {3, -2}, {9, 9}}, {{0, 0}, {3, 13}, {9, 6}}, {{0, 0}, {3, 2}, {9, 9}},
        {{0, 0}, {3, 8}, {9, 9}},  {{0, 0}, {6, 6}, {9, 9}},  {{0, 0}, {0, 6}, {9, 9}},
        {{0, 0}, {3, 5}, {9, 6}},  {{0, 3}, {3, 5}, {9, 9}},  {{1, 1}, {2, 7}, {8, 8}},
        {{0, 0}, {4, 6}, {9, 9}},  {{0, 6}, {3, 7}, {9, 9}},  {{0, -3}, {3, 6}, {9, 9}},
        {{0, 0}, {3, 4}, {9, 12}}, {{0, 0}, {3, 6}, {9, 3}},
    };
    for (int shape = 0; shape < 20; ++shape) {
        POINT g[16];
        CTTBlock::GetPresetShapeGrid(shape, 9, g);
        const int picked[3] = {0, 6, 15};
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CPoint(g[picked[i]]), CPoint(wide[shape][i])) << shape << " handle " << picked[i];
        CTTBlock::GetPresetShapeGrid(shape, 0, g);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(CPoint(g[picked[i]]), CPoint(tall[shape][i])) << shape << " handle " << picked[i];
    }
}

// The grid of a shape in ninths, as the table gives it (x, y per handle).
TEST_F(TTBlockDeformTest, PresetShapes)
{
    auto wide = Block("Largeur");
    CRect raw;
    wide->GetTextBounds(&raw, TRUE);
    const double ux = raw.Width() / 9.0, uy = raw.Height() / 9.0;
    const int r = int(ux / uy);
    ASSERT_GE(r, 2);
    auto at = [&](double gx, double gy) {
        return CPoint(int(gx * ux + 0.5) + raw.left, int(gy * uy + 0.5) + raw.top);
    };
    POINT h[16];
    // Shape 0: the right half raised by 12 + 2r ninths.
    wide->GetPresetShapeHandles(h, 0);
    EXPECT_EQ(CPoint(h[0]), at(0, 0));
    EXPECT_EQ(CPoint(h[8]), at(5, -12 - 2 * r));
    EXPECT_EQ(CPoint(h[15]), at(9, -3 - 2 * r));
    // Shape 10: handle 1 left of the box, handle 14 right of it, moved off
    // the regular grid by 3 two-thirds of a ninth of the height (the
    // shorter side), not of the width.
    wide->GetPresetShapeHandles(h, 10);
    const double m = uy * 2 / 3;
    EXPECT_EQ(CPoint(h[1]), CPoint(int(-3 * m + 0.5) + raw.left, int(3 * uy + 0.5) + raw.top));
    EXPECT_EQ(CPoint(h[14]), CPoint(int(9 * ux + 3 * m + 0.5) + raw.left, int(6 * uy + 0.5) + raw.top));
    EXPECT_LT(h[1].x, raw.left);
    EXPECT_GT(h[14].x, raw.right);
    // Shape 16's divisions truncate toward zero: -(4r / 3).
    wide->GetPresetShapeHandles(h, 16);
    EXPECT_EQ(CPoint(h[8]), at(6, -(4 * r / 3)));
    EXPECT_EQ(CPoint(h[5]), at(3, 5 - 4 * r / 9));
    // Every shape stays finite and in order: columns left to right.
    for (int i = 0; i < 20; ++i) {
        wide->GetPresetShapeHandles(h, i);
        for (const POINT& p : h) {
            EXPECT_GT(p.x, raw.left - 2 * raw.Width()) << i;
            EXPECT_LT(p.x, raw.right + 2 * raw.Width()) << i;
        }
    }

    // Taller than wide: r is 0 and shape 0 raises by 12 ninths.
    auto tall = Block("l");
    tall->GetTextBounds(&raw, TRUE);
    ASSERT_LT(raw.Width(), raw.Height());
    tall->GetPresetShapeHandles(h, 0);
    EXPECT_EQ(h[12].y, int(-12 * (raw.Height() / 9.0) + 0.5) + raw.top);

    // Without height (line breaks only): finite handles, r taken as 0.
    auto breaks = Block("\r\r");
    breaks->GetPresetShapeHandles(h, 4);
    for (const POINT& p : h) {
        EXPECT_LT(std::abs(p.x), 100000000);
        EXPECT_LT(std::abs(p.y), 100000000);
    }

    // A block rotated before the choice gets a rotated envelope.
    auto turned = Block("Largeur");
    turned->Transform(COperation(kTransformRotate, M_PI / 2, 0, 0), FALSE, TRUE, FALSE);
    POINT straight[16];
    wide->GetPresetShapeHandles(straight, 3);
    turned->GetPresetShapeHandles(h, 3);
    POINT expected[16];
    std::memcpy(expected, straight, sizeof expected);
    turned->m_PreTransform.TransformPoints(expected, 16, TRUE);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(CPoint(h[k]), CPoint(expected[k])) << k;
    EXPECT_NE(CPoint(h[15]), CPoint(straight[15]));
}

bool HasColour(const QImage& image, QRgb colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == colour)
                return true;
    return false;
}

TEST_F(TTBlockDeformTest, HandlesDrawnAndErased)
{
    const DWORD codes[] = {kTransfoSpesBezier,   kTransfoSpesCylindre, kTransfoSpesLibre,
                           kTransfoSpesPerspective, kTransfoSpesSphere, kTransfoSpesSpirale,
                           kTransfoSpesCercle2};
    for (DWORD code : codes) {
        auto b = Block("Poign\xE9" "es");
        b->SetDeformation(int(code), nullptr);
        b->ApplyDeformation(TRUE);
        QImage image(900, 500, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        b->DrawDeformationHandles(&dc, 0.05, 6000000, 6000000);
        const QImage drawn = image.copy();
        b->DrawDeformationHandles(&dc, 0.05, 6000000, 6000000);
        dc.AttachImage(nullptr);
        // Not-xor on white: red guides and blue handles show in their
        // colours, and a second drawing leaves white again.
        EXPECT_TRUE(HasColour(drawn, qRgb(0, 0, 255)) || HasColour(drawn, qRgb(0, 255, 255))) << code;
        if (code != kTransfoSpesPerspective) {
            EXPECT_TRUE(HasColour(drawn, qRgb(255, 0, 0))) << code;
        }
        QImage white(900, 500, QImage::Format_RGB32);
        white.fill(Qt::white);
        EXPECT_EQ(image, white) << code;
        // A handle's cross: four small cyan squares around it (a guide
        // through the handle inverts some of them again). The free patch's
        // handle 5 lies on no guide.
        POINT h[64];
        b->GetDeformationHandles(h);
        const POINT& at = h[code == kTransfoSpesLibre ? 5 : 0];
        CPoint m;
        DocToDevicePoint(m, at.x + 6000000, at.y + 6000000, 0.05);
        if (m.x < 6 || m.y < 6 || m.x >= 894 || m.y >= 494)
            continue;
        int cyan = 0;
        for (const QPoint& q : {QPoint(m.x - 3, m.y), QPoint(m.x + 3, m.y), QPoint(m.x, m.y - 3), QPoint(m.x, m.y + 3)})
            cyan += drawn.pixel(q) == qRgb(0, 255, 255);
        EXPECT_GE(cyan, code == kTransfoSpesLibre ? 4 : 1) << code;
    }
}

TEST_F(TTBlockDeformTest, HandleRectangles)
{
    auto b = Block("Zone");
    b->SetDeformation(kTransfoSpesSphere, nullptr);
    POINT h[16];
    b->GetDeformationHandles(h);
    CRect r;
    b->GetDeformationHandlesRgn(&r);
    // No active view: the margin is 10 device units at zoom 1.
    const int m = 10000;
    const int R = std::abs(h[1].x - h[2].x);
    EXPECT_EQ(r, CRect(h[2].x - R - m, h[2].y - R - m, h[2].x + R + m, h[2].y + R + m));

    b->RemoveDeformation();
    b->SetDeformation(kTransfoSpesCercle2, nullptr);
    b->GetDeformationHandles(h);
    b->GetDeformationHandlesRgn(&r);
    const int R2 = int(std::hypot(double(h[0].x - h[1].x), double(h[0].y - h[1].y)) + 0.5);
    EXPECT_EQ(r, CRect(h[1].x - R2, h[1].y - R2, h[1].x + R2, h[1].y + R2)); // no margin

    // Perspective: from the text's centre to the vanishing point, with the
    // margin, and the block's rectangle.
    b->RemoveDeformation();
    b->SetDeformation(kTransfoSpesPerspective, nullptr);
    b->GetDeformationHandles(h);
    CRect p(b->m_pDeformation->GetRect().CenterPoint(), h[0]);
    p.NormalizeRect();
    p.InflateRect(m, m);
    CRect own;
    b->GetRect(&own);
    p |= own;
    b->GetDeformationHandlesRgn(&r);
    EXPECT_EQ(r, p);

    b->RemoveDeformation();
    b->SetDeformation(kTransfoSpesBezier, nullptr);
    const int n = b->GetDeformationHandles(h);
    ASSERT_EQ(n, 4);
    CRect u(h[0], h[1]);
    u.NormalizeRect();
    for (int i = 1; i + 1 < n; ++i) {
        CRect s(h[i], h[i + 1]);
        s.NormalizeRect();
        u |= s;
    }
    u.InflateRect(m, m);
    b->GetDeformationHandlesRgn(&r);
    EXPECT_EQ(r, u);
}

TEST_F(TTBlockDeformTest, ScalingsMeasureTabsAndCharactersRebuildTheirRelief)
{
    // After a scaling the tabs are measured again: the text after a tab
    // starts on a stop of the scaled step, past the tab's own start.
    auto b = Block("A\tB");
    b->SetSpacing(0, 100, 100, 1500000);
    ASSERT_EQ(b->GetOffsetAt(b->GetPositionAt(2)).x, 1500000);
    b->Transform(COperation(kTransformScale, 1.5, 0, 0, 1.5), FALSE, TRUE, FALSE);
    const int tab = b->GetOffsetAt(b->GetPositionAt(1)).x;
    const int after = b->GetOffsetAt(b->GetPositionAt(2)).x;
    EXPECT_EQ(after % 2250000, 0);
    EXPECT_GT(after, tab);
    EXPECT_LE(after - tab, 2250000);

    // With an extrusion, every character builds its relief again.
    auto e = Block("OK");
    const CExtrusionParams relief(30000.0, -30000.0, 1.0, 4, 0);
    e->BuildExtrusion(&relief);
    CTTChar* pO = CTTChar::AsTTChar(e->GetChildAtPos(e->GetPositionAt(0)));
    ASSERT_FALSE(pO->Glyph().m_Extrusions.empty());
    const CPoint first = static_cast<CSurface*>(pO->Glyph().m_Extrusions[0].get())->Points()[0];
    e->Transform(COperation(kTransformRotate, 0.5, 0, 0), FALSE, TRUE, FALSE);
    ASSERT_EQ(pO->Glyph().m_Extrusions.size(), 1u);
    EXPECT_NE(static_cast<CSurface*>(pO->Glyph().m_Extrusions[0].get())->Points()[0], first);
}

TEST_F(TTBlockDeformTest, TheDeformationElementRoundTrips)
{
    auto b = Block("Archive");
    POINT h[16];
    b->GetPresetShapeHandles(h, 6);
    b->SetDeformation(kTransfoSpesLibre, h);
    b->ApplyDeformation(TRUE);
    POSITION pos;
    b->GetFirstTransformPosition(pos);
    CTransfItem* pItem = b->GetNextTransform(pos);
    ASSERT_EQ(pItem->m_kind, kTransformDeform);
    ASSERT_NE(pItem->m_pDeformation, nullptr);
    CObject* pBack = nullptr;
    const pavo_test::Bytes bytes = pavo_test::Store([&](CArchive& ar) { ar << static_cast<CObject*>(pItem); });
    pavo_test::Load(bytes, [&](CArchive& ar) { ar >> pBack; });
    std::unique_ptr<CTransfItem> back(static_cast<CTransfItem*>(pBack));
    ASSERT_TRUE(back);
    ASSERT_NE(back->m_pDeformation, nullptr);
    EXPECT_EQ(back->m_pDeformation->GetTypeCode(), DWORD(kTransfoSpesLibre));
    POINT hb[16];
    ASSERT_EQ(back->m_pDeformation->GetHandles(hb), 16);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(CPoint(hb[k]), CPoint(h[k])) << k;
}

TEST_F(TTBlockDeformTest, ACopyInADeformedGroupAnchorsAtItsOffset)
{
    CComplexDraw group;
    auto source = Block("Texte");
    source->SetDeformation(kTransfoSpesSphere, nullptr);
    source->ApplyDeformation(TRUE);
    // The group carries a deformation of its own: the copy's element takes
    // the copy's place in it.
    CTransfoSpesSphere groupDef;
    groupDef.SetRect(0, 0, 1000, 1000);
    groupDef.SetDefaults();
    CObList list;
    CTransfItem mark(0, 0, 0.0, 0.0, 0.0, kTransformDeform, TRUE);
    list.AddTail(&mark);
    group.CopyTransforms(list);
    // The copied element holds no deformation object: give it the group's.
    POSITION gpos;
    group.GetFirstTransformPosition(gpos);
    group.GetNextTransform(gpos)->SetDeformation(&groupDef);
    auto* pCopy = new CTTBlock;
    const POINT at{700000, 300000};
    group.AddOffsetsTail(&at);
    group.AddChildTail(at.x, at.y, pCopy);
    source->CopyTo(pCopy); // takes the source's parent: placed in the group after
    pCopy->SetParent(&group);
    pCopy->CopyState(*source);
    POSITION pos;
    pCopy->GetFirstTransformPosition(pos);
    const CTransfItem* pItem = pCopy->GetNextTransform(pos);
    ASSERT_EQ(pItem->m_kind, kTransformDeform);
    ASSERT_NE(pItem->m_pDeformation, nullptr);
    EXPECT_EQ(pItem->m_pDeformation->GetOffset(), CPoint(at));
}

TEST_F(TTBlockDeformTest, SpiralGuide)
{
    // The guide runs at least 6.4 radians outward, whatever the text.
    for (int growth : {100000, 50000, 0, 150000}) {
        auto b = Block("S");
        b->SetDeformation(kTransfoSpesSpirale, nullptr);
        POINT h[16];
        const int n = b->GetDeformationHandles(h);
        ASSERT_GE(n, 2);
        h[1].y = growth;
        b->SetDeformationHandles(h);
        b->GetDeformationHandles(h);
        QImage image(1200, 1200, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        // The centre at the middle of the picture.
        const int dx = 12000000 - h[0].x, dy = 12000000 - h[0].y;
        b->DrawDeformationHandles(&dc, 0.05, dx, dy);
        dc.AttachImage(nullptr);
        // Red is drawn all around the centre: above, below, left and right.
        const CPoint c(600, 600);
        int sides = 0;
        const QRgb red = qRgb(255, 0, 0);
        auto redIn = [&](int x0, int y0, int x1, int y1) {
            for (int y = std::max(y0, 0); y < std::min(y1, 1200); ++y)
                for (int x = std::max(x0, 0); x < std::min(x1, 1200); ++x)
                    if (image.pixel(x, y) == red)
                        return true;
            return false;
        };
        sides += redIn(0, 0, 1200, c.y - 3);
        sides += redIn(0, c.y + 3, 1200, 1200);
        sides += redIn(0, 0, c.x - 3, 1200);
        sides += redIn(c.x + 3, 0, 1200, 1200);
        // A shrinking spiral (growth below 1, or 0 taken as 0.01) winds into
        // its centre; from 1 on it goes at least once around.
        if (growth >= 100000)
            EXPECT_EQ(sides, 4) << growth;
        else
            EXPECT_GE(sides, 1) << growth;
    }
}

// The nine kinds and the twenty predefined envelopes on one sheet, kept with
// the test results for review (and as pictures for the shape palette).
TEST_F(TTBlockDeformTest, ContactSheet)
{
    const int columns = 6, cellW = 320, cellH = 260;
    const double zoom = 0.04; // 25000 document units a pixel
    QImage sheet(columns * cellW, 5 * cellH, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&sheet);
    int cell = 0;
    auto place = [&](CTTBlock& b) {
        const int left = (cell % columns) * cellW, top = (cell / columns) * cellH;
        QImage alone(cellW, cellH, QImage::Format_RGB32);
        alone.fill(Qt::white);
        CDC one;
        one.AttachImage(&alone);
        b.Draw(50 * 25000, 150 * 25000, &one, zoom, 0, 0, kAll, 0, 0, 0);
        one.AttachImage(nullptr);
        bool inked = false;
        for (int y = 0; y < cellH && !inked; ++y)
            for (int x = 0; x < cellW && !inked; ++x)
                inked = alone.pixel(x, y) != qRgb(255, 255, 255);
        EXPECT_TRUE(inked) << "cell " << cell;
        QPainter painter(&sheet);
        painter.drawImage(left, top, alone);
        painter.setPen(QColor(200, 200, 200));
        painter.drawRect(left, top, cellW - 1, cellH - 1);
        ++cell;
    };
    for (DWORD code = kTransfoSpesCourbe; code <= kTransfoSpesCercle2; ++code) {
        auto b = Block("D\xE9" "formation", 24.0);
        if (code == kTransfoSpesCourbe) {
            // One arch under the text.
            CRect raw;
            b->GetTextBounds(&raw, FALSE);
            const POINT path[] = {{raw.left, raw.bottom},
                                  {raw.left + raw.Width() / 3, raw.bottom - 2 * raw.Height()},
                                  {raw.left + 2 * raw.Width() / 3, raw.bottom - 2 * raw.Height()},
                                  {raw.right, raw.bottom},
                                  {3, 0}, // projected and curved
                                  {kHandleSentinel, kHandleSentinel}};
            b->SetDeformation(int(code), path);
        } else {
            b->SetDeformation(int(code), nullptr);
        }
        b->ApplyDeformation(TRUE);
        place(*b);
    }
    for (int shape = 0; shape < 20; ++shape) {
        auto b = Block("D\xE9" "formation", 24.0);
        POINT h[16];
        b->GetPresetShapeHandles(h, shape);
        b->SetDeformation(kTransfoSpesLibre, h);
        b->ApplyDeformation(TRUE);
        place(*b);
    }
    dc.AttachImage(nullptr);
    sheet.save(pavo_test::OutputFile("ttblock-deformations.png"));
}

// Each letter of a block drawn alone: its inked pixels and how many pieces
// they make (8-connected; a speck of a few pixels is no piece).
struct LetterInk {
    int area = 0;
    int pieces = 0;
    QRect box; // of the ink
};

std::vector<LetterInk> LettersOf(CTTBlock& block)
{
    constexpr double zoom = 0.035;
    CRect rc;
    block.GetRect(&rc);
    rc.NormalizeRect();
    const int margin = 10;
    const int w = int(rc.Width() * zoom / 1000) + 2 * margin, h = int(rc.Height() * zoom / 1000) + 2 * margin;
    const int ox = int(margin * 1000 / zoom) - rc.left, oy = int(margin * 1000 / zoom) - rc.top;
    std::vector<LetterInk> out;
    for (POSITION pos = block.FirstTextPos(); pos; block.NextTextPos(pos)) {
        CTTChar* c = CTTChar::AsTTChar(block.GetChildAtPos(pos));
        if (!c || c->IsControlChar() || c->GetCode() <= 0x20)
            continue;
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CDC dc;
            dc.AttachImage(&image);
            const CPoint at = block.GetOffsetAt(pos);
            c->Draw(ox + at.x, oy + at.y, &dc, zoom, 0, 0, kAll, 0, 0, 0);
            dc.AttachImage(nullptr);
        }
        LetterInk ink;
        std::vector<char> seen(size_t(w) * size_t(h), 0);
        auto inked = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!inked(x, y))
                    continue;
                ++ink.area;
                ink.box |= QRect(x, y, 1, 1);
                if (seen[size_t(y) * size_t(w) + size_t(x)])
                    continue;
                int size = 0;
                std::vector<QPoint> todo{QPoint(x, y)};
                seen[size_t(y) * size_t(w) + size_t(x)] = 1;
                while (!todo.empty()) {
                    const QPoint p = todo.back();
                    todo.pop_back();
                    ++size;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            const int nx = p.x() + dx, ny = p.y() + dy;
                            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !inked(nx, ny))
                                continue;
                            char& mark = seen[size_t(ny) * size_t(w) + size_t(nx)];
                            if (!mark) {
                                mark = 1;
                                todo.emplace_back(nx, ny);
                            }
                        }
                }
                ink.pieces += size > 4;
            }
        out.push_back(ink);
    }
    return out;
}

// Every preset keeps every letter whole: a letter in one piece stays in one
// piece (no strips), and keeps at least half of its ink at the size the
// shape gives it (the shapes that shrink one end shrink its letters' boxes;
// a letter folded over itself keeps its box and loses its ink).
TEST(TTBlockPresets, EveryPresetKeepsEveryLetterWhole)
{
    for (const char* text : {"Gourbe", "PAVONEL", "Joyeux"})
        for (int shape = 0; shape < 20; ++shape) {
            auto b = Block(text, 48.0);
            const std::vector<LetterInk> plain = LettersOf(*b);
            POINT h[16];
            b->GetPresetShapeHandles(h, shape);
            b->SetDeformation(kTransfoSpesLibre, h);
            b->ApplyDeformation(TRUE);
            const std::vector<LetterInk> deformed = LettersOf(*b);
            ASSERT_EQ(deformed.size(), plain.size());
            for (size_t i = 0; i < plain.size(); ++i) {
                if (plain[i].pieces == 1)
                    EXPECT_EQ(deformed[i].pieces, 1) << text << ", shape " << shape << ", letter " << i;
                const double scale = std::min(1.0, double(deformed[i].box.height()) / plain[i].box.height()) *
                                     std::min(1.0, double(deformed[i].box.width()) / plain[i].box.width());
                EXPECT_GE(deformed[i].area * 2, plain[i].area * scale)
                    << text << ", shape " << shape << ", letter " << i << ": " << deformed[i].area << " of "
                    << plain[i].area << " pixels, box scaled by " << scale;
            }
        }
}

} // namespace ttblock_deform_test
