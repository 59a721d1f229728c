/*
 * Checks CTvxBmp as an object on a page: hit testing, transformations and their recorded list,
 * loading and replacing the picture, archive records, text wrapping, shadows and rendering. An
 * object has a base rectangle, a list of operations and four corners that result from applying the
 * list to the rectangle; many tests change one of these and check that the others still agree. The
 * picture itself lives in m_dib, which needs ApplyEffects after its original is filled. Records
 * are produced through StoreObject or written by hand with Rec, then read back by LoadObject.
 * Sizes are in document units, and pixels become units through kInch and a resolution.
 */
#include "pictures/CForeBmp.h"
#include "pictures/CTvxBmp.h"

#include "data/CMergeDataSource.h"
#include "document/CPageViewLink.h"
#include "drawing/CClone.h"
#include "drawing/CSurface.h"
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
// Document units in an inch. A pixel at 150 dots per inch is 2540000 / 150 = 16933.33 units, which
// is where frames such as 40 * kInch / 150 come from.
constexpr int kInch = 2540000;

// An object showing a w x h picture of one colour in the frame.
template <class T = CTvxBmp> T* FramedPicture(int w, int h, QRgb colour, CRect frame)
{
    // An opaque colour gives an image without alpha, any other an alpha image, and the picture's
    // transparency follows from that. The object is returned as a bare pointer, for the caller to
    // hold in a unique_ptr or to place on a page.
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
    // The resolution is stored in whole dots per metre: 150 / 0.0254 = 5905.5 is rounded to 5906.
    // What a reader gets back is therefore 150.01 and not exactly 150.
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    const QString path = dir.file(QString::fromLatin1(name));
    EXPECT_TRUE(image.save(path));
    return path;
}

void Rotate(CTvxBmp& p, double degrees)
{
    // The turn is made about the centre of the corners' bounds, so the centre stays where it is.
    // The operation also goes on the object's list, where TransformCount finds it.
    const CPoint c = p.GetCornerBounds().CenterPoint();
    p.Transform(COperation(kTransformRotate, degrees * kHalfTurn / 180, c.x, c.y), TRUE, TRUE, FALSE);
}

// A copy, so that the corners of an earlier moment can be compared after the object has changed.
std::vector<CPoint> CornersOf(const CTvxBmp& p) { return {p.m_corners, p.m_corners + 4}; }

int TransformCount(CTvxBmp& p)
{
    int n = 0;
    POSITION pos = nullptr;
    // The walk moves pos forward by itself and ends when it becomes null; an empty list gives 0.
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
    // The list ends with the oldest operation, so the last position is the one to read. An empty
    // list gives null.
    p.GetLastTransformPosition(pos);
    return pos ? p.GetPrevTransform(pos) : nullptr;
}

bool Hits(CTvxBmp& p, int x, int y)
{
    CDraw* found = nullptr;
    POINT origin{0, 0};
    // Both signs of a hit are needed: the answer TRUE and this very object handed back as the one
    // found.
    return p.HitTestSelect(x, y, &found, &origin, TRUE, nullptr, nullptr, 1000.0, 0, 0) == TRUE && found == &p;
}

} // namespace

TEST(PictureObject, HitTestFollowsTheTurnedFrame)
{
    std::unique_ptr<CTvxBmp> p(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 40000, 20000)));
    // A point on the right edge's crossing is outside.
    EXPECT_TRUE(Hits(*p, 20000, 10000));
    // The frame spans 0 to 40000 across, and its right edge no longer belongs to it.
    EXPECT_FALSE(Hits(*p, 40000, 10000));
    Rotate(*p, 30);
    const CRect box = p->Rect();
    EXPECT_EQ(box, p->GetCornerBounds());
    EXPECT_TRUE(Hits(*p, box.CenterPoint().x, box.CenterPoint().y));
    // Turned by 30 degrees, the 40000 x 20000 frame fills a box of about 44641 x 37320 whose
    // corners are empty. A test against the box alone would accept this point.
    EXPECT_FALSE(Hits(*p, box.left + 500, box.top + 500));
    EXPECT_FALSE(Hits(*p, box.right - 500, box.bottom - 500));
    for (int level : {kLockLocked, kLockHidden}) {
        p->SetLockLevel(level);
        // The centre was a hit a moment ago, so the lock level alone makes the difference.
        EXPECT_FALSE(Hits(*p, box.CenterPoint().x, box.CenterPoint().y)) << level;
    }
}

TEST(PictureObject, TransformationsAndTheirReplay)
{
    std::unique_ptr<CTvxBmp> p(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 40000, 20000)));
    // Two reflections restore the mirrored flag.
    const COperation mirror(kTransformReflect, kHalfTurn / 2, 20000, 10000);
    // The operation has its centre in the middle of the frame, so the frame comes back to its
    // place and the flag is what changes.
    p->Transform(mirror, TRUE, FALSE, FALSE);
    EXPECT_EQ(p->IsMirrored(), 1);
    p->Transform(mirror, TRUE, FALSE, FALSE);
    EXPECT_EQ(p->IsMirrored(), 0);
    // An axis scale with a negative first value keeps corner 0 at the top
    // left.
    p->Transform(COperation(kTransformAxisScale, -1.0, 20000, 10000, 1.0, 0.0), TRUE, FALSE, FALSE);
    // Mirroring about x = 20000 would carry corner 0 to (40000, 0). The corners are renumbered
    // instead, so that 0 stays top left and 1 top right.
    EXPECT_EQ(p->m_corners[0], CPoint(0, 0));
    EXPECT_EQ(p->m_corners[1], CPoint(40000, 0));
    EXPECT_EQ(p->m_corners[2], CPoint(40000, 20000));

    // Replaying the list gives the corners of the step-by-step
    // application, the axis of an axis scale (its third value) included.
    std::unique_ptr<CTvxBmp> q(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 40000, 20000)));
    // Three operations of different kinds are recorded, the first along an axis tilted by 0.6.
    // They do not commute, so a replay in the wrong order would end at other corners.
    q->Transform(COperation(kTransformAxisScale, 2.0, 20000, 10000, 1.0, 0.6), TRUE, TRUE, FALSE);
    Rotate(*q, 30);
    q->Transform(COperation(kTransformSlantX, 0.2, 10000, 5000), TRUE, TRUE, FALSE);
    const std::vector<CPoint> stepwise = CornersOf(*q);
    const CRect rect = q->Rect();
    // This works the corners out again from the base rectangle and the list. The comparison is
    // exact, so replay and step-by-step work must round alike.
    q->TransformGeometry(FALSE, FALSE);
    EXPECT_EQ(CornersOf(*q), stepwise);
    EXPECT_EQ(q->Rect(), rect);
    // The inverse mapping takes the corners back to the base rectangle.
    POINT back[4] = {q->m_corners[0], q->m_corners[1], q->m_corners[2], q->m_corners[3]};
    // The points are changed in place, which is why copies of the corners are passed. The stored
    // corners are whole numbers, so the way back may miss the base rectangle by up to 3 units.
    q->UntransformPoints(back, 4);
    const POINT base[4] = {{0, 0}, {40000, 0}, {40000, 20000}, {0, 20000}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(back[i].x, base[i].x, 3) << i;
        EXPECT_NEAR(back[i].y, base[i].y, 3) << i;
    }

    // The outline: corners 0, 3, 2, 1 and 0 again, in device points.
    int counts[2];
    q->GetPolyCounts(counts, TRUE);
    // Five points, because the first corner is repeated to close the outline, in a single polygon.
    // The arrays that follow are sized from these counts.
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
        // The expected points pass through the same conversion and zoom as the outline, so they
        // can be compared exactly whatever the zoom is.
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
    // 400 x 300 pixels at 150 dots per inch measure 6773333 x 5080000 units, the base rectangle
    // expected in all three cases.
    const QString file = WritePicture(dir, "photo.png", 400, 300, 150);
    const CString path = CString::FromQString(file);
    const CRect square(0, 0, 100 * document_test::kMm, 100 * document_test::kMm);
    // The frame is 10000000 units square. Fit 0 keeps the picture's own size, fit 1 takes the
    // width's factor 10000000 / 6773333 = 1.476, and fit 2 the height's, 10000000 / 5080000 =
    // 1.969. For this wide picture fit 1 stays inside the square and fit 2 covers it.
    const struct {
        int fit;
        int result;
        double factor;
    } cases[] = {{0, 1, 0}, {1, 2, 10000000.0 / 6773333}, {2, 2, 10000000.0 / 5080000}};
    for (const auto& c : cases) {
        std::unique_ptr<CTvxBmp> p(FramedPicture(10, 10, qRgb(0, 0, 0), square));
        EXPECT_EQ(p->LoadImageFile(path, c.fit), c.result) << c.fit;
        // The base rectangle keeps the natural size even when the picture is fitted; the fitting
        // is an operation on the list.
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
        // The same factor both ways, so the picture is not distorted.
        EXPECT_DOUBLE_EQ(scale->m_b, c.factor);
        if (c.fit == 1) {
            EXPECT_NEAR(p->Rect().Width(), 100 * document_test::kMm, 2);
            // 300 / 400 of the 100 mm width.
            EXPECT_NEAR(p->Rect().Height(), 75 * document_test::kMm, 2);
        }
    }

    // A turned picture stays turned; a file that does not load changes
    // nothing.
    std::unique_ptr<CTvxBmp> p(FramedPicture(10, 10, qRgb(0, 0, 0), square));
    Rotate(*p, 30);
    ASSERT_EQ(p->LoadImageFile(path, 0), 1);
    EXPECT_EQ(TransformCount(*p), 1);
    // The slope of the edge from corner 0 to corner 1 is the angle at which the picture really
    // stands, whatever the list says.
    const double edge = std::atan2(double(p->m_corners[1].y - p->m_corners[0].y),
                                   double(p->m_corners[1].x - p->m_corners[0].x));
    EXPECT_NEAR(edge * 180 / kHalfTurn, 30.0, 0.01);
    const std::vector<CPoint> corners = CornersOf(*p);
    EXPECT_EQ(p->LoadImageFile(CString::FromQString(dir.file("missing.png")), 1), 0);
    EXPECT_EQ(CornersOf(*p), corners);
    EXPECT_EQ(TransformCount(*p), 1);
    // The picture loaded before, 400 pixels wide, is still there after the failed load.
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 400);
}

TEST(PictureObject, ReplacingKeepsTheCentreInItsParent)
{
    document_test::NoPrinterApp app;
    CPage page;
    // 40 x 20 pixels at 150 dots per inch, the resolution later given to ReplaceImage. A
    // replacement of equal size therefore fits this rectangle.
    auto* p = FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 40 * kInch / 150, 20 * kInch / 150));
    document_test::Place(page, p, 500000, 700000);
    auto* clone = new CClone;
    // The link is made from both sides: the clone knows its source, and the source knows the clone
    // it must keep in place.
    clone->SetSource(p);
    p->AddClone(clone);
    document_test::Place(page, clone, 3000000, 100000);
    // A fit scale recorded oldest, then a turn.
    p->Transform(COperation(kTransformScale, 2.0, 0, 0, 2.0), FALSE, TRUE, FALSE);
    Rotate(*p, 90);
    // An object's offset on the page is added to the centre of the picture's rectangle. The
    // picture's rectangle is used for the clone too, since the clone shows the picture's shape at
    // its own place.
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
    // Both the fit scale and the turn remain, because the new picture has the old pixel size.
    EXPECT_EQ(TransformCount(*p), 2);
    // Another size drops the oldest record, the fit scale.
    std::unique_ptr<CTvxBmp> other(FramedPicture(60, 20, qRgb(0, 255, 0), CRect(0, 0, 10, 10)));
    EXPECT_TRUE(p->ReplaceImage(other->m_dib, 1, 150));
    ASSERT_EQ(TransformCount(*p), 1);
    // The turn is the operation left; a scale worked out for the old size would be wrong for the
    // new one.
    EXPECT_EQ(OldestTransform(*p)->m_kind, kTransformRotate);
    // Pixels times the units of a pixel, truncated.
    EXPECT_EQ(p->BaseRect(), CRect(0, 0, 1015999, 338666));
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 60);
    const CPoint after = centreOnPage(p);
    // The new picture is wider and has lost a scale, so its offset on the page must have been
    // adjusted to keep the centre. One unit is allowed for rounding.
    EXPECT_NEAR(after.x, before.x, 1);
    EXPECT_NEAR(after.y, before.y, 1);
    const CPoint cloneAfter = centreOnPage(clone);
    EXPECT_NEAR(cloneAfter.x, cloneBefore.x, 1);
    EXPECT_NEAR(cloneAfter.y, cloneBefore.y, 1);
}

namespace {

// The archive bytes of an object, written with a document when one is
// given.
Bytes StoreObject(CObject* pObject, CDocument* pDoc = nullptr)
{
    // The document is set before the object is written, because what goes into the record can
    // depend on it.
    return pavo_test::Store([&](CArchive& ar) {
        ar.m_pDocument = pDoc;
        ar << pObject;
    });
}

template <class T = CTvxBmp> std::unique_ptr<T> LoadObject(const Bytes& bytes, CDocument* pDoc = nullptr)
{
    // The archive creates the object and the unique_ptr takes it over. The cast is unchecked, so T
    // must match the class in the record.
    CObject* p = nullptr;
    pavo_test::Load(bytes, [&](CArchive& ar) {
        ar.m_pDocument = pDoc;
        ar >> p;
    });
    return std::unique_ptr<T>(static_cast<T*>(p));
}

Bytes PackedDib(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(10, 200, 10));
    struct_LEAD_Bitmap bitmap;
    // The bitmap serves just for the conversion and is released before the bytes are returned. The
    // length goes in front of the DIB, as the old picture record has it.
    L_BitmapFromImage(&bitmap, image);
    QByteArray dib;
    L_ConvertToDIB(&bitmap, &dib);
    L_FreeBitmap(&bitmap);
    return Rec().dw(DWORD(dib.size())).append(Bytes(dib.begin(), dib.end())).bytes;
}

// A linked picture's record: an object named so, its picture linked to
// the path (the linked record alone, as such names have it).
Bytes LinkedRecord(const char* name, const QString& path, CRect frame)
{
    // The object is stored with an empty picture, whose bytes stand at the end of the record.
    std::unique_ptr<CTvxBmp> p(new CTvxBmp);
    p->SetFrameRect(frame);
    p->SetInternalName(name);
    Bytes bytes = StoreObject(p.get());
    CDIB empty, linked;
    // An empty CDIB stored by itself tells how many bytes to cut off the end, and the linked
    // record is put in their place. This holds as long as the picture is the last thing an object
    // writes and both are stored with the same version, 10.
    bytes.resize(bytes.size() - pavo_test::Store([&](CArchive& ar) { empty.Serialize(ar, 10); }).size());
    linked.m_strFileName = CString::FromQString(path);
    return Rec().append(bytes).append(pavo_test::Store([&](CArchive& ar) { linked.SerializeLinked(ar, 10); })).bytes;
}

// A file that refuses every write.
class FullFile : public CMemFile {
public:
    // Nothing is stored; the exception is the one a full disk would give.
    void Write(const void*, UINT) override { AfxThrowFileException(CFileException::diskFull); }
};

} // namespace

TEST(PictureObject, RecordsOfEveryVersion)
{
    // The frame does not begin at 0, so a mix-up of positions and sizes in the record would show.
    std::unique_ptr<CTvxBmp> p(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(1000, 2000, 41000, 22000)));
    Rotate(*p, 30);
    const Bytes bytes = StoreObject(p.get());
    // The base rectangle, then the corners.
    Rec geometry = Rec().l(1000).l(2000).l(41000).l(22000);
    for (const CPoint& c : p->m_corners)
        geometry.l(c.x).l(c.y);
    // The rectangle and corners are looked for anywhere in the record, so the fields in front of
    // them may change without breaking the check.
    EXPECT_NE(std::search(bytes.begin(), bytes.end(), geometry.bytes.begin(), geometry.bytes.end()), bytes.end());
    auto back = LoadObject(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->BaseRect(), p->BaseRect());
    EXPECT_EQ(CornersOf(*back), CornersOf(*p));
    EXPECT_EQ(back->m_dib.m_bmpOriginal.Width, 40);
    EXPECT_EQ(back->GetHandleMask(), 15);

    // Version 4: no corners (the rectangle's), the old picture record;
    // version 1 has no name and no base rectangle either.
    for (WORD version : {WORD(4), WORD(1)}) {
        // The records are built by hand, as the present class writes a newer form. The name, here
        // a zero length byte, is added from version 4 and the base rectangle from version 2.
        Rec r = Rec().newClass("CTvxBmp", version).l(100).l(200).l(30100).l(20200);
        r.dw(0).dw(0).dw(0).dw(0).dw(3).dw(0).dw(0);
        if (version >= 4)
            r.b(0);
        r.w(0).w(0);
        if (version >= 2)
            r.l(100).l(200).l(30100).l(20200);
        r.append(PackedDib(3, 2));
        // Whatever the record lacks is filled in from the first rectangle: the corners clockwise
        // from the top left, and for version 1 the base rectangle as well.
        auto old = LoadObject(r.bytes);
        ASSERT_TRUE(old) << version;
        const std::vector<CPoint> corners = {{100, 200}, {30100, 200}, {30100, 20200}, {100, 20200}};
        EXPECT_EQ(CornersOf(*old), corners) << version;
        EXPECT_EQ(old->BaseRect(), CRect(100, 200, 30100, 20200)) << version;
        EXPECT_EQ(old->m_dib.m_bmpOriginal.Width, 3) << version;
        EXPECT_EQ(old->GetHandleMask(), 15) << version;
    }
}

TEST(PictureObject, LinkedPicturesAndTheirNameCodes)
{
    document_test::NoPrinterApp app;
    pavo_test::ScratchDir dir;
    // An all-white picture, so that a white key, a black key and the fade can be told apart by the
    // transparency they set and not by the picture.
    const QString white = WritePicture(dir, "white.png", 30, 20, 150, qRgb(255, 255, 255));
    const CRect frame(0, 0, 30 * kInch / 150, 20 * kInch / 150);
    // A code counts when X follows the mark directly: W makes white the key colour, B black, and
    // 1050 gives an alpha mask. In MONOX and photoX other letters stand between, and X1 and X1x50
    // are not complete codes, so those pictures stay opaque. The mark may stand inside the name,
    // and it alone is removed: "a\xA3XB" becomes "aXB".
    const struct {
        const char* name;
        int transparency;
        COLORREF key;
        const char* nameAfter;
    } cases[] = {
        {"\xA3XW", CDIB::kColorKey, RGB(255, 255, 255), "XW"},
        {"a\xA3XB", CDIB::kColorKey, RGB(0, 0, 0), "aXB"},
        {"\xA3X1050", CDIB::kAlphaMask, 0, "X1050"},
        {"\xA3MONOX", CDIB::kOpaque, 0, "MONOX"},
        {"\xA3MONOXW", CDIB::kOpaque, 0, "MONOXW"},
        {"\xA3photoX", CDIB::kOpaque, 0, "photoX"},
        {"\xA3X1", CDIB::kOpaque, 0, "X1"},
        {"\xA3X1x50", CDIB::kOpaque, 0, "X1x50"},
    };
    for (const auto& c : cases) {
        auto p = LoadObject(LinkedRecord(c.name, white, frame));
        ASSERT_TRUE(p) << c.name;
        EXPECT_EQ(p->m_dib.m_nTransparency, c.transparency) << c.nameAfter;
        // The key colour has a meaning just for pictures that use one.
        if (c.transparency == CDIB::kColorKey) {
            EXPECT_EQ(p->m_dib.m_bmpResult.Transparency, c.key) << c.nameAfter;
        }
        EXPECT_EQ(p->GetInternalName(), c.nameAfter);
    }
    // The elliptical fade: transparent corners, opaque middle.
    auto faded = LoadObject(LinkedRecord("\xA3X1050", white, frame));
    // In the mask white is transparent and black opaque. Row 10, column 15 is the middle of the 30
    // x 20 picture.
    EXPECT_EQ(L_GetPixelColor(&faded->m_dib.m_bmpMask, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(L_GetPixelColor(&faded->m_dib.m_bmpMask, 10, 15) & 0xFFFFFF, 0u);
    // Saving in the older format keeps the mark.
    CTavixDoc doc;
    // The same record that lost its mark above is read with a document set to the older format,
    // and the name then keeps it.
    doc.m_bOldFormat = TRUE;
    doc.m_nSaveFormat = 3;
    auto kept = LoadObject(LinkedRecord("\xA3XW", white, frame), &doc);
    EXPECT_EQ(kept->GetInternalName(), "\xA3XW");

    // Linked pictures finer than 200 dots per inch are resampled to 200.
    const QString fine = WritePicture(dir, "fine.png", 300, 150, 300);
    // One picture above the limit and one exactly on it. Both are an inch wide: 300 pixels at 300
    // dots become 200, while 200 at 200 are left alone.
    const QString plain = WritePicture(dir, "plain.png", 200, 100, 200);
    auto resampled = LoadObject(LinkedRecord("\xA3", fine, CRect(0, 0, kInch, kInch / 2)));
    EXPECT_EQ(resampled->m_dib.m_bmpOriginal.Width, 200);
    EXPECT_EQ(resampled->m_dib.m_bmpOriginal.Height, 100);
    auto left = LoadObject(LinkedRecord("\xA3", plain, CRect(0, 0, kInch, kInch / 2)));
    EXPECT_EQ(left->m_dib.m_bmpOriginal.Width, 200);
}

TEST(PictureObject, SavingAMergeRecordsPictureWritesThePlaceholder)
{
    document_test::NoPrinterApp app;
    pavo_test::ScratchDir dir;
    QImage placeholder(8, 6, QImage::Format_RGB32);
    placeholder.fill(qRgb(0, 0, 0));
    const QString placeholderPath = dir.file("notfound.jpg");
    ASSERT_TRUE(placeholder.save(placeholderPath, "JPG"));
    picture_test::PictureState state;
    // The path of the placeholder comes from the state, which must be in force before the object
    // is stored.
    state.placeholder = CString::FromQString(placeholderPath);
    text_test::ScopedState scope(state);

    CTavixDoc doc;
    doc.m_strMergePath = "adresses.csv";
    doc.m_pMergeSource = new CMergeDataSource;
    // With a merge file, display mode 2 and a name that begins with the merge mark, the record
    // takes the placeholder; mode 1 at the end of the test brings back the picture.
    doc.m_pMergeSource->m_nDisplayMode = 2;
    std::unique_ptr<CTvxBmp> p(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 400000, 200000)));
    p->SetInternalName("\xB5Photo");
    // The turn gives the object corners and a list that a careless exchange of pictures would
    // disturb.
    Rotate(*p, 30);
    const std::vector<CPoint> corners = CornersOf(*p);

    auto written = LoadObject(StoreObject(p.get(), &doc));
    ASSERT_TRUE(written);
    EXPECT_EQ(written->m_dib.m_bmpOriginal.Width, 8);
    EXPECT_EQ(written->m_dib.m_bmpOriginal.Height, 6);
    // The 8 x 6 placeholder is written with the corners of the 40 x 20 picture, so it keeps the
    // place and the turn.
    EXPECT_EQ(CornersOf(*written), corners);
    // The object itself never held the placeholder.
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 40);
    EXPECT_EQ(CornersOf(*p), corners);
    EXPECT_EQ(TransformCount(*p), 1);

    // A write that fails leaves it as it was.
    FullFile full;
    // The archive collects bytes before it writes them, so the refusal may come as late as Close,
    // which is why Close stands inside the checked block.
    EXPECT_THROW(
        {
            CArchive ar(&full, CArchive::store);
            ar.m_pDocument = &doc;
            ar << static_cast<CObject*>(p.get());
            ar.Close();
        },
        CFileException);
    // The exception must not leave the placeholder in the object or alter its corners.
    EXPECT_EQ(p->m_dib.m_bmpOriginal.Width, 40);
    EXPECT_EQ(CornersOf(*p), corners);

    // Markers shown, or no merge field: the picture itself.
    doc.m_pMergeSource->m_nDisplayMode = 1;
    EXPECT_EQ(LoadObject(StoreObject(p.get(), &doc))->m_dib.m_bmpOriginal.Width, 40);
}

namespace {

using SpanList = CArray<CRect, CRect&>;

void SetWrap(CDraw& object, int mode, int distance, int style = 0)
{
    // The mode chooses the side that text keeps clear of, the distance adds a margin, and a style
    // other than 0 makes the wrap follow the frame instead of the picture.
    object.ExchangeWrapMode(mode);
    object.ExchangeWrapDistance(distance);
    object.ExchangeWrapStyle(style);
}

// The answer and the single span of a line.
std::pair<int, CRect> Wrap(CDraw& object, CRect line)
{
    SpanList spans;
    const int result = object.GetWrapSpan(line, &spans);
    // A span of -1 on all sides stands for an empty list, so a missing span never looks like a
    // real one.
    return {result, spans.GetSize() > 0 ? spans[0] : CRect(-1, -1, -1, -1)};
}

} // namespace

TEST(PictureObject, WrapSpansFollowTheOutline)
{
    std::unique_ptr<CTvxBmp> p(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(1000, 1000, 5000, 3000)));
    const CRect line(0, 1500, 10000, 1700);
    // The picture covers 1000 to 5000 across. Mode 3 takes just that, mode 1 on to the line's end,
    // modes 2 and 4 from the line's start; a distance of 200 widens 1000..5001 to 800..5201. Mode
    // 6 answers with the room inside, 1000 + 200 + 1 = 1201 to 5000 - 200 = 4800. With a distance
    // of 3000 no room is left inside, so the whole line is taken and the answer is 3.
    const struct {
        int mode, distance, result;
        CRect span;
    } cases[] = {
        {3, 0, 3, CRect(1000, 1500, 5001, 1700)},  {1, 0, 3, CRect(1000, 1500, 10000, 1700)},
        {2, 0, 3, CRect(0, 1500, 5001, 1700)},     {4, 0, 3, CRect(0, 1500, 5001, 1700)},
        {3, 200, 3, CRect(800, 1500, 5201, 1700)}, {6, 200, 6, CRect(1201, 1500, 4800, 1700)},
        {6, 3000, 3, CRect(0, 1500, 10000, 1700)},
    };
    for (const auto& c : cases) {
        SetWrap(*p, c.mode, c.distance);
        const auto [result, span] = Wrap(*p, line);
        EXPECT_EQ(result, c.result) << c.mode << " " << c.distance;
        EXPECT_EQ(span, c.span) << c.mode << " " << c.distance;
    }
    // Nothing taken: the list is left alone.
    for (const CRect& away : {CRect(0, 3500, 10000, 3700), CRect(5300, 1500, 9000, 1700)}) {
        // With a margin of 200 the picture reaches down to 3200 and right to 5201. The first line
        // starts at 3500 below it, the second at 5300 beside it.
        SetWrap(*p, 3, 200);
        SpanList spans;
        CRect marker(1, 2, 3, 4);
        spans.Add(marker);
        EXPECT_EQ(p->GetWrapSpan(away, &spans), 0);
        ASSERT_EQ(spans.GetSize(), 1);
        // The marker is still alone in the list: no span was added and the list was not emptied.
        EXPECT_EQ(spans[0], marker);
    }
    SetWrap(*p, 0, 0);
    EXPECT_EQ(Wrap(*p, line).first, 0);

    // Framed style and mode 5 answer as any object with that rectangle.
    document_test::Shape shape(CRect(1000, 1000, 5000, 3000));
    // A plain shape with the same rectangle supplies the expected answer, so these cases follow
    // the common rule whatever numbers it gives.
    for (const auto& [mode, style] : {std::pair{5, 0}, std::pair{3, 1}}) {
        SetWrap(*p, mode, 200, style);
        SetWrap(shape, mode, 200, style);
        EXPECT_EQ(Wrap(*p, line), Wrap(shape, line)) << mode;
    }

    // Turned by 45 degrees: a line near the top corner is taken around it.
    std::unique_ptr<CTvxBmp> turned(FramedPicture(40, 40, qRgb(0, 0, 255), CRect(1000, 1000, 5000, 5000)));
    Rotate(*turned, 45);
    SetWrap(*turned, 3, 0);
    // The square's half diagonal is 2828 units about its centre at 3000, so the top corner is near
    // y = 172. At 300 units below it the outline is about 600 wide, roughly 2700 to 3300, whereas
    // the bounding box would take 172 to 5828.
    const int top = turned->Rect().top;
    const auto [result, span] = Wrap(*turned, CRect(0, top + 200, 10000, top + 300));
    EXPECT_EQ(result, 3);
    EXPECT_GT(span.left, 2500);
    EXPECT_LT(span.right, 3500);

    // A nearly flat edge (under 100 units high) gives its box in the line.
    std::unique_ptr<CTvxBmp> tilted(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(1000, 1000, 5000, 3000)));
    Rotate(*tilted, 1);
    SetWrap(*tilted, 3, 0);
    // An edge 4000 units long rises about 70 units at 1 degree, which keeps it under the 100. The
    // line is laid 10 units beyond both ends, so the span has to take in both corners.
    const CPoint c0 = tilted->m_corners[0], c1 = tilted->m_corners[1];
    ASSERT_LT(std::abs(c1.y - c0.y), 100);
    const auto [flat, flatSpan] =
        Wrap(*tilted, CRect(0, std::min(c0.y, c1.y) - 10, 10000, std::max(c0.y, c1.y) + 10));
    EXPECT_EQ(flat, 3);
    EXPECT_LE(flatSpan.left, std::min(c0.x, c1.x));
    EXPECT_GE(flatSpan.right, std::max(c0.x, c1.x));
}

TEST(PictureObject, WrapSpansFollowTheOpaquePixels)
{
    // Left half transparent.
    QImage image(40, 20, QImage::Format_ARGB32);
    // Columns 0 to 19 become transparent. In a frame 4000 units wide a column takes 100 units, so
    // the first opaque one starts at 1000 + 20 x 100 = 3000.
    image.fill(qRgba(0, 0, 255, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 0));
    std::unique_ptr<CTvxBmp> p(new CTvxBmp);
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(1000, 1000, 5000, 3000));
    ASSERT_EQ(p->m_dib.m_nTransparency, CDIB::kAlphaMask);
    // The span starts at the first opaque column less the distance (once
    // in the span, once in the mode's limit).
    SetWrap(*p, 3, 100);
    const CRect line(0, 1500, 10000, 1700);
    // The left end is 3000 - 100 - 100 = 2800, the right end 5000 + 100 = 5100.
    EXPECT_EQ(Wrap(*p, line), std::make_pair(3, CRect(2800, 1500, 5100, 1700)));
    SetWrap(*p, 2, 0);
    // The opaque right edge gives 5000 here, where the outline of a plain picture gave 5001.
    EXPECT_EQ(Wrap(*p, line), std::make_pair(3, CRect(0, 1500, 5000, 1700)));
    SetWrap(*p, 1, 0);
    EXPECT_EQ(Wrap(*p, line), std::make_pair(3, CRect(3000, 1500, 10000, 1700)));
    // Entirely transparent rows take nothing; a frame without width neither.
    SetWrap(*p, 3, 0);
    // The line ends at 2500, before the first opaque column at 3000. The frame overlaps it, but
    // the visible pixels do not.
    EXPECT_EQ(Wrap(*p, CRect(0, 1500, 2500, 1700)).first, 0);
    // With left and right equal there is no width to spread the columns over, and the answer has
    // to be 0.
    p->SetFrameRect(CRect(1000, 1000, 1000, 3000));
    EXPECT_EQ(Wrap(*p, line).first, 0);
}

namespace {

CForeBmp* SoftShadow(CTvxBmp& p, int n)
{
    // The last argument, 6, selects the soft shadow, and n sets the width of its blur.
    const CExtrusionParams params(300.0, 300.0, 1.0, n, 6);
    p.BuildExtrusion(&params);
    // The shadow remains with the picture and is not deleted by the tests. They fetch the pointer
    // again after a rebuild instead of keeping the old one. It is null when there is nothing to
    // cast a shadow.
    return static_cast<CForeBmp*>(p.GetExtrusionObject());
}

// The shadow's opacity (255 opaque) at a point of its display, in
// fractions of its size.
int ShadowAlpha(CForeBmp* s, double fx, double fy)
{
    const CDIB& d = s->m_dib;
    // The smaller of the two keeps a fraction of 1.0 on the last column instead of one past it.
    const int x = std::min(d.m_bmpMask.Width - 1, int(fx * d.m_bmpMask.Width));
    const int y = std::min(d.m_bmpMask.Height - 1, int(fy * d.m_bmpMask.Height));
    // The mask holds 255 where the shadow is transparent, so the value is turned round to read as
    // opacity.
    return 255 - GetRValue(L_GetPixelColor(&d.m_bmpMask, y, x));
}

} // namespace

TEST(PictureObject, SoftShadowsFollowTheVisiblePixels)
{
    const CRect frame(0, 0, 40 * kInch / 150, 40 * kInch / 150);
    // A plain picture: a soft rectangle, larger by the blur.
    std::unique_ptr<CTvxBmp> plain(FramedPicture(40, 40, qRgb(0, 0, 255), frame));
    CForeBmp* s = SoftShadow(*plain, 5); // 150 dpi x 5 / 250: 3 pixels
    ASSERT_NE(s, nullptr);
    // The blur of 3 pixels is added to the picture's 40. With n = 0 the one pixel that remains
    // gives 41.
    EXPECT_EQ(s->m_dib.m_bmpOriginal.Width, 43);
    EXPECT_EQ(ShadowAlpha(s, 0.5, 0.5), 255);
    // The middle is fully opaque while the corner has faded, which tells a soft edge from a merely
    // enlarged rectangle.
    EXPECT_LT(ShadowAlpha(s, 0, 0), 255);
    EXPECT_GT(s->GetCornerBounds().Width(), frame.Width());
    EXPECT_EQ(GetRValue(L_GetPixelColor(&s->m_dib.m_bmpOriginal, 20, 20)), 0); // black
    // n = 0 still blurs by one pixel.
    EXPECT_EQ(SoftShadow(*plain, 0)->m_dib.m_bmpOriginal.Width, 41);
    // A new shadow colour rebuilds it tinted.
    CSettings style;
    style.m_shadowColor = RGB(255, 0, 0);
    // The settings alone change the shadow; BuildExtrusion is not called again by the test. The
    // shadow object is then fetched anew.
    plain->ApplySettings(style, 15, FALSE);
    s = static_cast<CForeBmp*>(plain->GetExtrusionObject());
    EXPECT_EQ(L_GetPixelColor(&s->m_dib.m_bmpOriginal, 20, 20) & 0xFFFFFF, RGB(255, 0, 0));

    // An alpha picture: its left half casts nothing.
    QImage half(40, 40, QImage::Format_ARGB32);
    half.fill(qRgba(0, 0, 255, 255));
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 20; ++x)
            half.setPixel(x, y, qRgba(0, 0, 0, 0));
    std::unique_ptr<CTvxBmp> alpha(new CTvxBmp);
    L_BitmapFromImage(&alpha->m_dib.m_bmpOriginal, half);
    alpha->m_dib.ApplyEffects();
    alpha->SetFrameRect(frame);
    s = SoftShadow(*alpha, 5);
    // A fifth of the way across the 43 pixels is column 8, well inside the empty half and out of
    // reach of the 3-pixel blur. Column 32, at 0.75, is well inside the opaque half.
    EXPECT_EQ(ShadowAlpha(s, 0.2, 0.5), 0);
    EXPECT_EQ(ShadowAlpha(s, 0.75, 0.5), 255);

    // Turned by 30 degrees: the corners added by the turn cast nothing.
    std::unique_ptr<CTvxBmp> turned(FramedPicture(40, 40, qRgb(0, 0, 255), frame));
    Rotate(*turned, 30);
    s = SoftShadow(*turned, 5);
    // The turned picture sits in a larger upright box whose corners hold no picture. They have to
    // stay fully transparent, or the shadow would show the box.
    EXPECT_EQ(ShadowAlpha(s, 0.02, 0.02), 0);
    EXPECT_EQ(ShadowAlpha(s, 0.5, 0.5), 255);
    // A picture without pixels casts no shadow.
    CTvxBmp empty;
    // The object has a frame but no picture, so the null result comes from the lack of pixels.
    empty.SetFrameRect(frame);
    EXPECT_EQ(SoftShadow(empty, 5), nullptr);
}

TEST(PictureObject, PolygonShadowsFromTheCorners)
{
    std::unique_ptr<CTvxBmp> p(FramedPicture(40, 20, qRgb(0, 0, 255), CRect(0, 0, 4000, 2000)));
    // Type 0: four side faces joining each corner to itself moved.
    const CExtrusionParams faces(300.0, 500.0, 1.0, 4, 0);
    p->BuildExtrusion(&faces);
    auto* surface = static_cast<CSurface*>(p->GetExtrusionObject());
    ASSERT_NE(surface, nullptr);
    // Both counts are asserted as fatal, because the loop below indexes 4 faces of 4 points, 16 in
    // all.
    ASSERT_EQ(surface->GetPolygonCount(), 4);
    const std::vector<CPoint>& pts = surface->GivenPoints();
    ASSERT_GE(pts.size(), 16u);
    for (int f = 0; f < 4; ++f) {
        // In a face, points 0 and 1 are two corners of the picture and points 2 and 3 the same
        // corners moved by (300, 500), in reverse order, so that the four points run round the
        // face.
        EXPECT_EQ(pts[size_t(4 * f + 3)], pts[size_t(4 * f)] + CSize(300, 500)) << f;
        EXPECT_EQ(pts[size_t(4 * f + 2)], pts[size_t(4 * f + 1)] + CSize(300, 500)) << f;
    }
    // The bounds take in the faces (and their outline's width).
    EXPECT_NEAR(p->Rect().right, 4300, 4);
    // 2000 + 500, and 4000 + 300 to the right, with 4 units allowed for the outline.
    EXPECT_NEAR(p->Rect().bottom, 2500, 4);
    // Type 2, no slant, half height: the lowest corner stays.
    const CExtrusionParams oblique(0.0, 0.0, 0.5, 4, 2);
    p->BuildExtrusion(&oblique);
    // The surface is fetched again, since the second build may have replaced the first one.
    surface = static_cast<CSurface*>(p->GetExtrusionObject());
    ASSERT_EQ(surface->GetPolygonCount(), 1);
    int top = INT_MAX, bottom = INT_MIN;
    for (int i = 0; i < 4; ++i) {
        top = std::min<int>(top, surface->GivenPoints()[size_t(i)].y);
        bottom = std::max<int>(bottom, surface->GivenPoints()[size_t(i)].y);
    }
    // The picture stands on its lower edge at 2000, and a height of 0.5 x 2000 puts the top at
    // 1000. Scaling about the centre would have given 500 and 1500.
    EXPECT_EQ(bottom, 2000);
    EXPECT_EQ(top, 1000);
}

TEST(PictureObject, RenderedSelectionTakesThePicturesMask)
{
    document_test::NoPrinterApp app;
    // Both rounds use the same blue picture and the same selection, so the circular alpha is the
    // one difference between them.
    for (bool masked : {true, false}) {
        CPage page;
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(qRgba(0, 0, 255, 255));
        if (masked) {
            for (int y = 0; y < 40; ++y)
                for (int x = 0; x < 40; ++x) {
                    // Pixel centres are mapped to the range from -1 to 1. The first pixel lies at
                    // (0.5 - 20) / 20 = -0.975 both ways, and 0.95 + 0.95 is more than 1, so the
                    // corner is cut off.
                    const double u = (x + 0.5 - 20) / 20, v = (y + 0.5 - 20) / 20;
                    if (u * u + v * v > 1)
                        image.setPixel(x, y, qRgba(0, 0, 0, 0));
                }
        }
        auto* p = new CTvxBmp;
        L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
        p->m_dib.ApplyEffects();
        p->SetFrameRect(CRect(0, 0, 40 * kInch / 150, 40 * kInch / 150));
        document_test::Place(page, p, 1000000, 1000000);
        page.SelectObject(p, FALSE);
        struct_LEAD_Bitmap rendered;
        page.RenderToBitmap(&rendered, 80, 80, 0, 0, 0, 1, 0);
        const QImage out = L_BitmapToImage(&rendered);
        // The image is read after the bitmap is released, so it must not share the bitmap's
        // pixels.
        L_FreeBitmap(&rendered);
        ASSERT_EQ(out.width(), 80);
        EXPECT_EQ(qAlpha(out.pixel(40, 40)), 255) << masked;
        // The picture fills the 80 x 80 output at two pixels for one, so a point one pixel in from
        // an edge still shows the picture's corner pixel: transparent under the circle, opaque
        // without it.
        for (const QPoint& corner : {QPoint(1, 1), QPoint(78, 1), QPoint(1, 78), QPoint(78, 78)})
            EXPECT_EQ(qAlpha(out.pixel(corner)), masked ? 0 : 255) << masked;
    }
}
