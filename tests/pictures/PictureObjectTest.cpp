#include "pictures/CForeBmp.h"
#include "pictures/CTvxBmp.h"

#include "data/CMergeDataSource.h"
#include "document/CPageViewLink.h"
#include "drawing/CClone.h"
#include "drawing/CTransformator.h"
#include "drawing/DocUnits.h"
#include "platform/imaging/LeadDib.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/pictures/PictureTestState.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>

using pavo_test::Bytes;
using pavo_test::Rec;

namespace {

constexpr double kHalfTurn = 3.14159265358979323846;
constexpr int kInch = 2540000;

// An object showing a w x h picture of one colour in the frame.
template <class T = CTvxBmp> T* FramedPicture(int w, int h, QRgb colour, CRect frame)
{
    auto* p = new T;
    QImage image(w, h, qAlpha(colour) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    image.fill(colour);
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.ApplyEffects();
    p->SetFrameRect(frame);
    return p;
}

// A picture file of w x h pixels at a resolution.
QString WritePicture(const pavo_test::ScratchDir& dir, const char* name, int w, int h, int dpi,
                     QRgb colour = qRgb(200, 30, 30))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    const QString path = dir.file(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

void Rotate(CTvxBmp& p, double degrees)
{
    const CPoint c = p.GetCornerBounds().CenterPoint();
    p.Transform(COperation(kTransformRotate, degrees * kHalfTurn / 180, c.x, c.y), TRUE, TRUE, FALSE);
}

std::vector<CPoint> CornersOf(const CTvxBmp& p) { return {p.m_corners, p.m_corners + 4}; }

int TransformCount(CTvxBmp& p)
{
    int n = 0;
    POSITION pos = nullptr;
    p.GetFirstTransformPosition(pos);
    while (pos) {
        p.GetNextTransform(pos);
        ++n;
    }
    return n;
}

CTransfItem* OldestTransform(CTvxBmp& p)
{
    POSITION pos = nullptr;
    p.GetLastTransformPosition(pos);
    return pos ? p.GetPrevTransform(pos) : nullptr;
}

bool Hits(CTvxBmp& p, int x, int y)
{
    CDraw* found = nullptr;
    POINT origin{0, 0};
    return p.HitTestSelect(x, y, &found, &origin, TRUE, nullptr, nullptr, 1000.0, 0, 0) == TRUE && found == &p;
}

} // namespace

TEST(PictureObject, HitTestFollowsTheTurnedFrame)
{
    std::unique_ptr<CTvxBmp> p(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 40000, 20000)));
    // A point on the right edge's crossing is outside.
    EXPECT_TRUE(Hits(*p, 20000, 10000));
    EXPECT_FALSE(Hits(*p, 40000, 10000));
    Rotate(*p, 30);
    const CRect box = p->Rect();
    EXPECT_EQ(box, p->GetCornerBounds());
    EXPECT_TRUE(Hits(*p, box.CenterPoint().x, box.CenterPoint().y));
    EXPECT_FALSE(Hits(*p, box.left + 500, box.top + 500));
    EXPECT_FALSE(Hits(*p, box.right - 500, box.bottom - 500));
    for (int level : {kLockLocked, kLockHidden}) {
        p->SetLockLevel(level);
        EXPECT_FALSE(Hits(*p, box.CenterPoint().x, box.CenterPoint().y)) << level;
    }
}

TEST(PictureObject, TransformationsAndTheirReplay)
{
    std::unique_ptr<CTvxBmp> p(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 40000, 20000)));
    // Two reflections restore the mirrored flag.
    const COperation mirror(kTransformReflect, kHalfTurn / 2, 20000, 10000);
    p->Transform(mirror, TRUE, FALSE, FALSE);
    EXPECT_EQ(p->IsMirrored(), 1);
    p->Transform(mirror, TRUE, FALSE, FALSE);
    EXPECT_EQ(p->IsMirrored(), 0);
    // An axis scale with a negative first value keeps corner 0 at the top
    // left.
    p->Transform(COperation(kTransformAxisScale, -1.0, 20000, 10000, 1.0, 0.0), TRUE, FALSE, FALSE);
    EXPECT_EQ(p->m_corners[0], CPoint(0, 0));
    EXPECT_EQ(p->m_corners[1], CPoint(40000, 0));
    EXPECT_EQ(p->m_corners[2], CPoint(40000, 20000));

    // Replaying the list gives the corners of the step-by-step
    // application, the axis of an axis scale (its third value) included.
    std::unique_ptr<CTvxBmp> q(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 40000, 20000)));
    q->Transform(COperation(kTransformAxisScale, 2.0, 20000, 10000, 1.0, 0.6), TRUE, TRUE, FALSE);
    Rotate(*q, 30);
    q->Transform(COperation(kTransformSlantX, 0.2, 10000, 5000), TRUE, TRUE, FALSE);
    const std::vector<CPoint> stepwise = CornersOf(*q);
    const CRect rect = q->Rect();
    q->TransformGeometry(FALSE, FALSE);
    EXPECT_EQ(CornersOf(*q), stepwise);
    EXPECT_EQ(q->Rect(), rect);
    // The inverse mapping takes the corners back to the base rectangle.
    POINT back[4] = {q->m_corners[0], q->m_corners[1], q->m_corners[2], q->m_corners[3]};
    q->UntransformPoints(back, 4);
    const POINT base[4] = {{0, 0}, {40000, 0}, {40000, 20000}, {0, 20000}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(back[i].x, base[i].x, 3) << i;
        EXPECT_NEAR(back[i].y, base[i].y, 3) << i;
    }

    // The outline: corners 0, 3, 2, 1 and 0 again, in device points.
    int counts[2];
    q->GetPolyCounts(counts, TRUE);
    EXPECT_EQ(counts[0], 5);
    EXPECT_EQ(counts[1], 1);
    POINT points[5];
    int polys[1];
    int cursors[2] = {0, 0};
    const POINT offset{0, 0};
    q->GetPolyPoints(points, polys, cursors, &offset, TRUE);
    EXPECT_EQ(polys[0], 5);
    const int order[5] = {0, 3, 2, 1, 0};
    for (int i = 0; i < 5; ++i) {
        CPoint device;
        DocToDevicePoint(device, q->m_corners[order[i]].x, q->m_corners[order[i]].y,
                         ActiveViewMapping(nullptr, FALSE).zoom);
        EXPECT_EQ(CPoint(points[i]), device) << i;
    }
}

TEST(PictureObject, LoadingKeepsOrFitsTheFrame)
{
    document_test::NoPrinterApp app;
    pavo_test::ScratchDir dir;
    const QString file = WritePicture(dir, "photo.png", 400, 300, 150);
    const CString path = CString::FromQString(file);
    const CRect square(0, 0, 100 * document_test::kMm, 100 * document_test::kMm);
    const struct {
        int fit;
        int result;
        double factor;
    } cases[] = {{0, 1, 0}, {1, 2, 10000000.0 / 6773333}, {2, 2, 10000000.0 / 5080000}};
    for (const auto& c : cases) {
        std::unique_ptr<CTvxBmp> p(FramedPicture(10, 10, qRgb(0, 0, 0), square));
        EXPECT_EQ(p->LoadImageFile(path, c.fit), c.result) << c.fit;
        EXPECT_EQ(p->BaseRect(), CRect(0, 0, 6773333, 5080000)) << c.fit;
        if (c.fit == 0) {
            EXPECT_EQ(TransformCount(*p), 0);
            EXPECT_EQ(p->Rect(), p->BaseRect());
            continue;
        }
        ASSERT_EQ(TransformCount(*p), 1);
        const CTransfItem* scale = OldestTransform(*p);
        EXPECT_EQ(scale->m_kind, kTransformScale);
        EXPECT_DOUBLE_EQ(scale->m_a, c.factor);
        EXPECT_DOUBLE_EQ(scale->m_b, c.factor);
        if (c.fit == 1) {
            EXPECT_NEAR(p->Rect().Width(), 100 * document_test::kMm, 2);
            EXPECT_NEAR(p->Rect().Height(), 75 * document_test::kMm, 2);
        }
    }

    // A turned picture stays turned; a file that does not load changes
    // nothing.
    std::unique_ptr<CTvxBmp> p(FramedPicture(10, 10, qRgb(0, 0, 0), square));
    Rotate(*p, 30);
    ASSERT_EQ(p->LoadImageFile(path, 0), 1);
    EXPECT_EQ(TransformCount(*p), 1);
    const double edge = std::atan2(double(p->m_corners[1].y - p->m_corners[0].y),
                                   double(p->m_corners[1].x - p->m_corners[0].x));
    EXPECT_NEAR(edge * 180 / kHalfTurn, 30.0, 0.01);
    const std::vector<CPoint> corners = CornersOf(*p);
    EXPECT_EQ(p->LoadImageFile(CString::FromQString(dir.file("missing.png")), 1), 0);
    EXPECT_EQ(CornersOf(*p), corners);
    EXPECT_EQ(TransformCount(*p), 1);
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 400);
}

TEST(PictureObject, ReplacingKeepsTheCentreInItsParent)
{
    document_test::NoPrinterApp app;
    CPage page;
    auto* p = FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 40 * kInch / 150, 20 * kInch / 150));
    document_test::Place(page, p, 500000, 700000);
    auto* clone = new CClone;
    clone->SetSource(p);
    p->AddClone(clone);
    document_test::Place(page, clone, 3000000, 100000);
    // A fit scale recorded oldest, then a turn.
    p->Transform(COperation(kTransformScale, 2.0, 0, 0, 2.0), FALSE, TRUE, FALSE);
    Rotate(*p, 90);
    auto centreOnPage = [&](CDraw* object) {
        POINT at{};
        page.GetDirectChildOffset(&at, object);
        return p->Rect().CenterPoint() + CSize(at.x, at.y);
    };
    const CPoint before = centreOnPage(p);
    const CPoint cloneBefore = centreOnPage(clone);

    // The same size drops nothing.
    std::unique_ptr<CTvxBmp> same(FramedPicture(40, 20, qRgb(255, 0, 0), CRect(0, 0, 10, 10)));
    EXPECT_TRUE(p->ReplaceImage(same->m_dib, 1, 150));
    EXPECT_EQ(TransformCount(*p), 2);
    // Another size drops the oldest record, the fit scale.
    std::unique_ptr<CTvxBmp> other(FramedPicture(60, 20, qRgb(0, 255, 0), CRect(0, 0, 10, 10)));
    EXPECT_TRUE(p->ReplaceImage(other->m_dib, 1, 150));
    ASSERT_EQ(TransformCount(*p), 1);
    EXPECT_EQ(OldestTransform(*p)->m_kind, kTransformRotate);
    // Pixels times the units of a pixel, truncated.
    EXPECT_EQ(p->BaseRect(), CRect(0, 0, 1015999, 338666));
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 60);
    const CPoint after = centreOnPage(p);
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
    const CPoint cloneAfter = centreOnPage(clone);
    EXPECT_NEAR(cloneAfter.x, cloneBefore.x, 1);
    EXPECT_NEAR(cloneAfter.y, cloneBefore.y, 1);
}
