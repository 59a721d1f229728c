// Metafile files converted into page objects: Windows metafiles written by
// hand record by record, enhanced ones with libuemf's record builders.
#include "document/CPage.h"
#include "document/MetafileConversion.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CEllipse.h"
#include "drawing/CLine.h"
#include "drawing/CRectangle.h"
#include "figures/CFigure.h"
#include "graphictext/CTTChar.h"
#include "pictures/CForeBmp.h"
#include "text/CTextRect.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/imaging/LeadBitmap.h"
#include "tests/common/QuietUserServices.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/platform/gdi/MetafileTestUtil.h"

#include <uemf.h>

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace document_test;
using metafile_test::Wmf;

namespace {

// Function numbers of the Windows metafile records, as passed to Wmf::Rec. Parameters follow in
// the order of the file format, which mostly runs backwards: y before x, and bottom, right, top,
// left for a box.
enum : int {
    kSetRop2 = 0x0104,
    kSetBkColor = 0x0201,
    kSaveDc = 0x001E,
    kRestoreDc = 0x0127,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kCreatePen = 0x02FA,
    kCreateBrush = 0x02FC,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kPolygon = 0x0324,
    kPolyline = 0x0325,
    kRectangle = 0x041B,
    kEllipse = 0x0418,
    kArc = 0x0817,
    kPolyPolygon = 0x0538,
    kStretchDib = 0x0F43,
    kSetTextColor = 0x0209,
    kCreateFont = 0x02FB,
    kTextOut = 0x0521,
    kExtTextOut = 0x0A32,
};

// The larger side of the placeable box (1000 units) becomes 127 mm.
constexpr int kUnit = 12700;

// The messages the readers show.
struct Messages : QuietUserServices {
    // Keeps the ids so that a test can check that the reader complained, and answers IDOK so that
    // no reader waits for a user.
    int ShowMessage(UINT id, UINT) override
    {
        ids.push_back(id);
        return IDOK;
    }
    std::vector<UINT> ids;
};

// Puts back the services that were registered before. The destructor's body runs before the
// members are destroyed, so the registration no longer points to services when that goes.
struct Fixture {
    Fixture() : previous(&UserServices()) { SetUserServices(&services); }
    ~Fixture() { SetUserServices(previous); }

    NoPrinterApp app;
    Messages services;
    CUserServices* previous;
    QTemporaryDir dir;
    CPage page;

    // Opening for writing empties an existing file, so the loops below can reuse one name for
    // hundreds of damaged versions.
    CString Write(const char* name, const std::vector<unsigned char>& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
        return CString::FromQString(path);
    }
    // Wraps the records in a placeable file with a box of 1000 x 1000 units and imports it at the
    // page's origin. Inside this struct the name Wmf means this method, hence the full name for
    // the type.
    CDraw* Wmf(const metafile_test::Wmf& wmf, int mode = 0, int color = 0)
    {
        return page.ImportMetafile(Write("t.wmf", wmf.Placeable(0, 0, 1000, 1000, 1000)), {0, 0}, mode, nullptr,
                                   color);
    }
};

// A colour takes two words, the low one with red and green and the high one with blue: 0x800000
// becomes 0x0000 and 0x0080. The new pen takes the lowest free slot of the object table, and that
// number is what a select record names.
metafile_test::Wmf& Pen(metafile_test::Wmf& w, int style, int width, COLORREF color)
{
    return w.Rec(kCreatePen, {style, width, 0, int(color & 0xFFFF), int(color >> 16)});
}

metafile_test::Wmf& Brush(metafile_test::Wmf& w, int style, COLORREF color, int hatch = 0)
{
    return w.Rec(kCreateBrush, {style, int(color & 0xFFFF), int(color >> 16), hatch});
}

// The point count comes first, then the x and y pairs: (x, 0), (x + 100, 0) and (x, 100).
metafile_test::Wmf& Triangle(metafile_test::Wmf& w, int x = 0)
{
    return w.Rec(kPolygon, {3, x, 0, x + 100, 0, x, 100});
}

CSettings StyleOf(CDraw* p)
{
    CSettings s;
    p->GetSettings(&s);
    return s;
}

CRect Mm(int l, int t, int r, int b) { return CRect(l * kMm, t * kMm, r * kMm, b * kMm); }

// Lists a group's objects from its head. The head is the last object made, so the list runs
// against the order of the records in the file.
std::vector<CDraw*> Children(CDraw* group)
{
    std::vector<CDraw*> out;
    auto* c = CComplexDraw::AsComplex(group);
    POSITION pos;
    c->GetFirstChildPosition(&pos);
    while (pos)
        out.push_back(c->GetNextChild(&pos));
    return out;
}

} // namespace

TEST(MetafileConversionTest, ASinglePolygonIsOneLineShapeOnThePage)
{
    Fixture f;
    metafile_test::Wmf w;
    CDraw* made = f.Wmf(Triangle(w));
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->IsLine());
    EXPECT_EQ(f.page.GetChildCount(), 1);
    const auto* line = static_cast<CLine*>(made);
    ASSERT_GE(line->DrawingPoints().size(), 3u);
    // One unit is 127 mm / 1000 = 12700 page units, so 100 units come to 1270000.
    EXPECT_EQ(line->DrawingPoints()[1], CPoint(100 * kUnit, 0));
    EXPECT_EQ(line->DrawingPoints()[2], CPoint(0, 100 * kUnit));
}

TEST(MetafileConversionTest, PenWidthsAndColourModes)
{
    // The rows sit on both sides of a limit: a pen of 20 units becomes width 0 while 21 is kept,
    // and in black and white a brush of 0x484848 turns black while 0x494848 turns white. The
    // single colour is written as three decimal digits per part, so 255000128 is 255, 000, 128.
    struct Case {
        const char* what;
        int width;
        COLORREF brush;
        int mode;
        int value;
        int lineWidth;
        COLORREF line, fill;
    } cases[] = {
        {"thin pen", 20, 0x112233, 0, 0, 0, 0x02800000, 0x02112233},
        {"thick pen", 21, 0x112233, 0, 0, 21, 0x02800000, 0x02112233},
        {"black and white, dark brush", 30, 0x484848, 1, 0, 30, 0x02000000, 0x02000000},
        {"black and white, light brush", 30, 0x494848, 1, 0, 30, 0x02000000, 0x02FFFFFF},
        {"single colour", 30, 0x484848, 3, 255000128, 30, 0x02000000 | RGB(255, 0, 128),
         0x02000000 | RGB(255, 0, 128)},
    };
    for (const Case& c : cases) {
        Fixture f;
        metafile_test::Wmf w;
        Pen(w, 0, c.width, 0x800000);
        Brush(w, BS_SOLID, c.brush);
        // The pen was created first and so has number 0, the brush number 1. Creating alone
        // changes nothing; the drawing uses what has been selected.
        w.Rec(kSelectObject, {0}).Rec(kSelectObject, {1});
        Triangle(w);
        CDraw* made = f.Wmf(w, c.mode, c.value);
        ASSERT_NE(made, nullptr) << c.what;
        const CSettings s = StyleOf(made);
        EXPECT_EQ(s.m_lineWidth, c.lineWidth) << c.what;
        EXPECT_EQ(s.m_lineColor, c.line) << c.what;
        EXPECT_EQ(s.m_fillColor, c.fill) << c.what;
        EXPECT_EQ(s.m_fillKind, kFillSolid) << c.what;
    }
    // The single-colour name carries its value, whereas the black and white name leaves out the 7
    // it is given.
    EXPECT_EQ(MetafileGroupName(3, 255000128), CString("MONO255000128"));
    EXPECT_EQ(MetafileGroupName(1, 7), CString("N&B"));
}

TEST(MetafileConversionTest, HatchedBrushesMapToTheHatchFills)
{
    // Indexed by the hatch number in the brush record: hatch 0 gives fill style 4 and hatch 3
    // gives style 0.
    const int expected[] = {4, 5, 3, 0, 1, 2};
    for (int hatch = 0; hatch < 6; ++hatch) {
        Fixture f;
        metafile_test::Wmf w;
        Brush(w, BS_HATCHED, 0x0000FF, hatch);
        w.Rec(kSelectObject, {0});
        CDraw* made = f.Wmf(Triangle(w));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(StyleOf(made).m_fillKind, kFillHatch) << hatch;
        EXPECT_EQ(StyleOf(made).m_fillStyle, expected[hatch]) << hatch;
    }
}

TEST(MetafileConversionTest, ShapesOfTheDrawingRecordsInOneGroup)
{
    Fixture f;
    metafile_test::Wmf w;
    w.Rec(kRectangle, {200, 300, 100, 0});           // 0,100 - 300,200
    w.Rec(kEllipse, {500, 400, 300, 0});             // 0,300 - 400,500
    w.Rec(kArc, {0, 0, 0, 0, 700, 400, 600, 0});     // an ellipse; its ends are not used
    // Two polygons: first the count, then the points of each, 3 and 4, and then the seven points
    // in one run. They stay together as one figure with two parts.
    w.Rec(kPolyPolygon, {2, 3, 4, 0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 30, 30, 20, 30});
    CDraw* made = f.Wmf(w);
    ASSERT_NE(made, nullptr);
    ASSERT_FALSE(made->IsLine());
    const std::vector<CDraw*> children = Children(made);
    ASSERT_EQ(children.size(), 4u);
    // The head is the last record's object.
    ASSERT_TRUE(children[0]->IsFigure());
    EXPECT_EQ(static_cast<CFigure*>(children[0])->GetPartCount(), 2);
    EXPECT_TRUE(children[1]->IsEllipse());
    EXPECT_TRUE(children[2]->IsEllipse());
    // The rectangle record also ends up as a line shape. It was the first record, so it is the
    // last child.
    EXPECT_TRUE(children[3]->IsLine());
    CRect r;
    children[3]->GetRect(&r);
    EXPECT_EQ(r.Width(), 300 * kUnit);
    EXPECT_EQ(r.Height(), 100 * kUnit);
    POINT at;
    CComplexDraw::AsComplex(made)->GetDirectChildOffset(&at, children[3]);
    // The place is kept as the child's offset in the group and the size in its own rectangle, so
    // both are needed to check where the shape is.
    EXPECT_EQ(CPoint(at), CPoint(0, 100 * kUnit));
}

TEST(MetafileConversionTest, NegativeWindowHeightMirrorsY)
{
    Fixture f;
    metafile_test::Wmf w;
    // The height comes before the width, so this is a window 1000 wide and -1000 high. The
    // triangle's point at y = 100 then lands at -100 units.
    w.Rec(kSetWindowExt, {-1000, 1000});
    CDraw* made = f.Wmf(Triangle(w));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<CLine*>(made)->DrawingPoints()[2], CPoint(0, -100 * kUnit));
}

TEST(MetafileConversionTest, ABitmapRecordIsAPictureAtTheConvertedPoint)
{
    Fixture f;
    metafile_test::Wmf w;
    Triangle(w);
    std::string dib;
    const auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) dib.push_back(char(v >> (8 * i))); };
    const auto put16 = [&](int v) { dib.push_back(char(v)); dib.push_back(char(v >> 8)); };
    // A bitmap header of 40 bytes: 2 x 2 pixels, one plane, 24 bits, uncompressed. A row is 2 * 3
    // = 6 bytes, filled up to 8, so two rows make the 16 bytes named here and appended below.
    put32(40), put32(2), put32(2), put16(1), put16(24), put32(0), put32(16), put32(0), put32(0), put32(0), put32(0);
    dib.append(16, '\x7f');
    // The raster operation in two words, the colour usage, then the source's height, width, y and
    // x, then the destination's height, width, y and x. The last two put the picture at (200,
    // 300).
    w.Rec(kStretchDib, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 50, 50, 300, 200}, dib);
    CDraw* made = f.Wmf(w);
    ASSERT_NE(made, nullptr);
    const std::vector<CDraw*> children = Children(made);
    ASSERT_EQ(children.size(), 2u);
    ASSERT_TRUE(children[0]->IsKindOf(RUNTIME_CLASS(CForeBmp)));
    POINT at;
    CComplexDraw::AsComplex(made)->GetDirectChildOffset(&at, children[0]);
    EXPECT_EQ(CPoint(at), CPoint(200 * kUnit, 300 * kUnit));
}

// The old BITBLT record: a device bitmap (here 16 x 2 pixels of one bit, black on the left, white on the right) or
// a packed DIB after its places, each a picture at the converted destination; a record whose bitmap does not fit
// adds nothing.
TEST(MetafileConversionTest, AnOldBitBltRecordIsAPictureToo)
{
    std::string mono;
    // Each value is a word with its low byte first. These four words and the two bytes below make
    // a header of 10 bytes in front of the pixels.
    for (int v : {0, 16, 2, 2}) // type, width, height, bytes per row
        mono += std::string{char(v), char(v >> 8)};
    mono += std::string{'\x01', '\x01'}; // planes, bits per pixel
    // Two rows of two bytes. The eight 0 bits are the black left half and the eight 1 bits the
    // white right half.
    mono += std::string{'\x00', '\xFF', '\x00', '\xFF'};
    std::string dib;
    const auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) dib.push_back(char(v >> (8 * i))); };
    const auto put16 = [&](int v) { dib.push_back(char(v)); dib.push_back(char(v >> 8)); };
    put32(40), put32(2), put32(2), put16(1), put16(24), put32(0), put32(16), put32(0), put32(0), put32(0), put32(0);
    dib.append(16, '\x7f');
    // An empty size means that no picture is expected. The cut bitmap keeps 12 of its 14 bytes:
    // the whole header but only one of the two rows it announces.
    struct Case {
        const char* what;
        std::string bitmap;
        QSize pixels;
    } cases[] = {{"device bitmap", mono, QSize(16, 2)}, {"packed DIB", dib, QSize(2, 2)}, {"cut", mono.substr(0, 12), {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fixture f;
        metafile_test::Wmf w;
        Triangle(w);
        // raster operation, source y and x, height, width, destination y and x
        w.Rec(0x0922, {0x0020, 0x00CC, 0, 0, 2, 16, 300, 200}, c.bitmap);
        CDraw* made = f.Wmf(w);
        ASSERT_NE(made, nullptr);
        if (c.pixels.isEmpty()) {
            // With one object left there is no group around it, so the triangle itself comes back.
            EXPECT_NE(dynamic_cast<CLine*>(made), nullptr) << "the triangle alone";
            continue;
        }
        const std::vector<CDraw*> children = Children(made);
        ASSERT_EQ(children.size(), 2u);
        auto* picture = dynamic_cast<CForeBmp*>(children[0]);
        ASSERT_NE(picture, nullptr);
        POINT at;
        CComplexDraw::AsComplex(made)->GetDirectChildOffset(&at, picture);
        EXPECT_EQ(CPoint(at), CPoint(200 * kUnit, 300 * kUnit));
        const QImage image = L_BitmapToImage(&picture->m_dib.m_bmpOriginal);
        ASSERT_EQ(image.size(), c.pixels);
        if (c.pixels.width() == 16) {
            // Pixel 2 lies in the left half and pixel 12 in the right one, each on a different
            // row. The mask drops the alpha byte before comparing.
            EXPECT_EQ(image.pixel(2, 0) & 0xFFFFFF, 0x000000u);
            EXPECT_EQ(image.pixel(12, 1) & 0xFFFFFF, 0xFFFFFFu);
        }
    }
}

TEST(MetafileConversionTest, SavedStatesXorAndDeletedObjects)
{
    Fixture f;
    {
        // A restore without a save changes nothing; a saved state comes back.
        metafile_test::Wmf w;
        // The word 0xFFFF is -1, the most recently saved state. Nothing has been saved yet, so the
        // record must be passed over.
        w.Rec(kRestoreDc, {0xFFFF});
        Pen(w, 0, 50, 0);
        // The state is saved before the pen is selected, so the restore takes the pen away again.
        // Dash style 5 means no outline, and that is what the triangle must show.
        w.Rec(kSaveDc, {}).Rec(kSelectObject, {0}).Rec(kRestoreDc, {0xFFFF});
        CDraw* made = f.Wmf(Triangle(w));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(StyleOf(made).m_dashStyle, 5);
    }
    {
        // Nothing is made while the pen XORs; the next conversion starts afresh.
        metafile_test::Wmf w;
        // The first triangle comes before the XOR mode and the second after it. A single line
        // shape in place of a group shows that the second was left out.
        Triangle(w).Rec(kSetRop2, {R2_XORPEN});
        Triangle(w, 200);
        CDraw* made = f.Wmf(w);
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->IsLine());
        metafile_test::Wmf next;
        EXPECT_NE(f.Wmf(Triangle(next)), nullptr);
    }
    {
        // A deleted pen is no pen; its slot is taken again.
        metafile_test::Wmf w;
        Pen(w, 0, 50, 0);
        // Deleting the pen also ends its use, although it was still selected. The brush then gets
        // the freed number 0; had it been given number 1, the select below would miss it and the
        // fill would not be red.
        w.Rec(kSelectObject, {0}).Rec(kDeleteObject, {0});
        Brush(w, BS_SOLID, 0xFF);
        w.Rec(kSelectObject, {0});
        CDraw* made = f.Wmf(Triangle(w));
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(StyleOf(made).m_dashStyle, 5);
        EXPECT_EQ(StyleOf(made).m_fillColor, COLORREF(0x020000FF));
    }
}

TEST(MetafileConversionTest, DamagedOrEmptyMetafilesChangeNothing)
{
    Fixture f;
    metafile_test::Wmf full;
    Pen(full, 0, 50, 0);
    Brush(full, BS_HATCHED, 0xFF, 2);
    full.Rec(kSelectObject, {0}).Rec(kSelectObject, {1});
    Triangle(full).Rec(kRectangle, {200, 300, 100, 0});
    // The third drawing record, after the triangle and the rectangle. The count of three is what
    // the cut files are measured against.
    full.Rec(kPolyPolygon, {2, 3, 3, 0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 30, 30});
    const std::vector<unsigned char> bytes = full.Placeable(0, 0, 1000, 1000, 1000);
    // Tries each length from nothing up to one byte short of the whole. Whether a cut file yields
    // something is left open; if it does, it must hold fewer than the three drawings.
    for (size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<unsigned char> cut(bytes.begin(), bytes.begin() + long(n));
        const CDraw* made = f.page.ImportMetafile(f.Write("cut.wmf", cut), {0, 0}, 0, nullptr, 0);
        if (made) {
            EXPECT_LT(Children(const_cast<CDraw*>(made)).size(), 3u) << n;
        }
    }
    // The reader says what was wrong with the file.
    EXPECT_FALSE(f.services.ids.empty());
    // Some of the cut files may have left objects on the page, so the count is taken here and
    // compared later, not expected to be 0.
    const int before = f.page.GetChildCount();
    // The first three rows announce more than their record holds, such as 1000 points with room
    // for two. The others are well formed but give nothing to draw or no box to scale by.
    struct Case {
        const char* what;
        metafile_test::Wmf wmf;
        int extent;
    } cases[] = {
        {"points beyond the record", metafile_test::Wmf().Rec(kPolygon, {1000, 0, 0, 10, 10}), 1000},
        {"polygons beyond the record", metafile_test::Wmf().Rec(kPolyPolygon, {5000, 3}), 1000},
        {"point counts beyond the record", metafile_test::Wmf().Rec(kPolyPolygon, {2, 3, 9000, 0, 0}), 1000},
        {"no drawing", metafile_test::Wmf().Rec(kSetBkColor, {0, 0}), 1000},
        {"no extent", metafile_test::Wmf().Rec(kPolyline, {2, 0, 0, 5, 5}), 0},
        {"only polyline points", metafile_test::Wmf().Rec(kPolyline, {1, 0, 0}), 1000},
    };
    for (Case& c : cases) {
        const CString path = f.Write("bad.wmf", c.wmf.Placeable(0, 0, c.extent, c.extent, 1000));
        EXPECT_EQ(f.page.ImportMetafile(path, {0, 0}, 0, nullptr, 0), nullptr) << c.what;
    }
    // An empty file has not even a header and must give nullptr as well.
    EXPECT_EQ(f.page.ImportMetafile(f.Write("none.wmf", {}), {0, 0}, 0, nullptr, 0), nullptr);
    EXPECT_EQ(f.page.GetChildCount(), before);
    EXPECT_EQ(MetafileGroupName(0, 0), CString());
}

TEST(MetafileConversionTest, ObjectTableNumbersAsWindowsMetafilesDo)
{
    CGdiObjectTable table;
    // Pens, brushes, fonts and palettes share one run of numbers, each taking the lowest free one.
    // Files refer to objects by these numbers, so a wrong count would make later select records
    // pick the wrong object.
    EXPECT_EQ(table.Add(std::make_unique<CLogPen>()), 0);
    EXPECT_EQ(table.Add(std::make_unique<CLogBrush>()), 1);
    EXPECT_EQ(table.Add(std::make_unique<CLogFont>()), 2);
    table.Delete(0);
    // A freed number and one past the end both answer kTblNone, and a negative index gives
    // nullptr, so numbers read from a damaged file can be looked up.
    EXPECT_EQ(table.KindOf(0), kTblNone);
    EXPECT_EQ(table.KindOf(99), kTblNone);
    EXPECT_EQ(table.Get(-1), nullptr);
    // The palette fills the gap at 0 before the table grows, and the next object gets 3, since 1
    // and 2 were in use all along.
    EXPECT_EQ(table.Add(std::make_unique<CLogPalette>()), 0);
    EXPECT_EQ(table.KindOf(0), kTblPalette);
    EXPECT_EQ(table.Add(std::make_unique<CLogTextColor>()), 3);
    table.Clear();
    EXPECT_EQ(table.KindOf(1), kTblNone);
}

// --- Enhanced metafiles ---------------------------------------------------

namespace {

// An enhanced metafile of 10 device pixels a millimetre, frame in mm.
class EmfFile {
public:
    EmfFile(const QString& path, int widthMm, int heightMm) : m_path(path.toStdString())
    {
        emf_start(m_path.c_str(), 4096, 4096, &m_track);
        htable_create(64, 64, &m_handles);
        // The bounds count device pixels and the frame hundredths of a millimetre. The device is
        // given as 1000 pixels on 100 mm, which makes the 10 pixels a millimetre: 40 mm is 400 in
        // the bounds and 4000 in the frame.
        const U_RECTL bounds = rectl_set(point32_set(0, 0), point32_set(widthMm * 10, heightMm * 10));
        const U_RECTL frame = rectl_set(point32_set(0, 0), point32_set(widthMm * 100, heightMm * 100));
        // The header has to be the first record, so it is added here before a test can add its
        // own.
        Add(U_EMRHEADER_set(bounds, frame, nullptr, 0, nullptr, sizel_set(1000, 1000), sizel_set(100, 100), 0));
    }
    ~EmfFile()
    {
        emf_free(&m_track);
        htable_free(&m_handles);
    }
    EmfFile& Add(char* record)
    {
        // The last argument makes libuemf free the record once it has been appended, so a record
        // goes in once and must not be used afterwards.
        emf_append(reinterpret_cast<U_ENHMETARECORD*>(record), m_track, 1);
        return *this;
    }
    EmfFile& Pen(U_LOGPEN pen)
    {
        uint32_t index = 0;
        Add(createpen_set(&index, m_handles, pen));
        return Add(selectobject_set(index, m_handles));
    }
    EmfFile& ExtPen(uint32_t style, uint32_t width)
    {
        uint32_t index = 0;
        // The description is copied into the create record, so it is freed here while the record
        // itself is freed by Add. The colour is pure blue, which a COLORREF writes as 0xFF0000.
        PU_EXTLOGPEN elp = extlogpen_set(style, width, U_BS_SOLID, colorref_set(0, 0, 255), 0, 0, nullptr);
        Add(extcreatepen_set(&index, m_handles, nullptr, 0, nullptr, elp));
        free(elp);
        return Add(selectobject_set(index, m_handles));
    }
    // Stock objects need no create record: the flag in the number tells them apart from entries of
    // the handle table.
    EmfFile& Stock(uint32_t stock) { return Add(selectobject_set(U_STOCK_OBJECT | stock, m_handles)); }
    // With path set, the rectangle stands between the path's begin and end and is then stroked.
    // The converter makes objects from paths, so without it the rectangle leaves nothing on the
    // page.
    EmfFile& Rect(int l, int t, int r, int b, bool path = true)
    {
        if (path)
            Add(U_EMRBEGINPATH_set());
        Add(U_EMRRECTANGLE_set(rectl_set(point32_set(l, t), point32_set(r, b))));
        if (path)
            Add(U_EMRENDPATH_set()).Add(U_EMRSTROKEPATH_set(rectl_set(point32_set(0, 0), point32_set(1, 1))));
        return *this;
    }
    QString Finish()
    {
        // The end record must come last, and emf_finish then completes and writes the file.
        // Nothing can be added after this, and the file should not be read before it.
        Add(U_EMREOF_set(0, nullptr, m_track));
        emf_finish(m_track, m_handles);
        return QString::fromStdString(m_path);
    }
    EMFHANDLES* Handles() { return m_handles; }

private:
    std::string m_path;
    EMFTRACK* m_track = nullptr;
    EMFHANDLES* m_handles = nullptr;
};

CDraw* ImportEmf(Fixture& f, EmfFile& emf, int mode = 0, int value = 0)
{
    // Finishes the file as part of the import, so each EmfFile can be passed here once.
    return f.page.ImportEnhMetafile(CString::FromQString(emf.Finish()), {0, 0}, mode, nullptr, value);
}

} // namespace

TEST(MetafileConversionTest, EnhancedPathsBecomeFiguresOfTheFramesProportions)
{
    // The larger side of the frame becomes 50 mm and the other follows in proportion: 40 x 20
    // gives a scale of 1.25 and so 50 x 25 mm.
    struct Case {
        int w, h;
        CSize size;
    } cases[] = {{100, 100, {50 * kMm, 50 * kMm}}, {40, 20, {50 * kMm, 25 * kMm}}, {20, 40, {25 * kMm, 50 * kMm}}};
    for (const Case& c : cases) {
        Fixture f;
        EmfFile emf(f.dir.filePath("r.emf"), c.w, c.h);
        // The rectangle fills the frame exactly, so the size of the figure is the size the frame
        // was given.
        emf.Rect(0, 0, c.w * 10, c.h * 10);
        CDraw* made = ImportEmf(f, emf);
        ASSERT_NE(made, nullptr) << c.w;
        ASSERT_TRUE(made->IsFigure());
        CRect r;
        made->GetRect(&r);
        // A hundredth of a millimetre is allowed for rounding between pixels and page units.
        EXPECT_NEAR(r.Width(), c.size.cx, kMm / 100) << c.w;
        EXPECT_NEAR(r.Height(), c.size.cy, kMm / 100) << c.w;
    }
}

// The figures a conversion makes are ordinary ones, not figures left being
// reshaped: they offer their fill and outline styles like any shape.
TEST(MetafileConversionTest, ConvertedFiguresAreNotLeftBeingReshaped)
{
    Fixture f;
    EmfFile emf(f.dir.filePath("r.emf"), 40, 20);
    emf.Rect(0, 0, 400, 200);
    metafile_test::Wmf w;
    w.Rec(kPolyPolygon, {2, 3, 4, 0, 0, 10, 0, 0, 10, 20, 20, 30, 20, 30, 30, 20, 30});
    CDraw* wmf = f.Wmf(w);
    ASSERT_NE(wmf, nullptr);
    // Both readers build figures, each in its own way, so one result of each is held to the same
    // checks.
    const struct {
        const char* name;
        CDraw* made;
    } cases[] = {{"enhanced", ImportEmf(f, emf)}, {"windows", wmf}};
    for (const auto& c : cases) {
        auto* figure = dynamic_cast<CFigure*>(c.made);
        ASSERT_NE(figure, nullptr) << c.name;
        EXPECT_EQ(figure->GetFigureMode(), 0) << c.name;
        EXPECT_TRUE(figure->SupportsFill(FALSE)) << c.name;
        EXPECT_TRUE(figure->SupportsOutlineStyle()) << c.name;
    }
}

TEST(MetafileConversionTest, EnhancedBeziersGiveNodeMarks)
{
    Fixture f;
    EmfFile emf(f.dir.filePath("b.emf"), 50, 50);
    // Two control points and the end of one curve; the start is the move to (0, 0) before it.
    const U_POINTL points[3] = {point32_set(100, 0), point32_set(400, 500), point32_set(500, 500)};
    emf.Add(U_EMRBEGINPATH_set()).Add(U_EMRMOVETOEX_set(point32_set(0, 0)));
    emf.Add(U_EMRPOLYBEZIERTO_set(rectl_set(point32_set(0, 0), point32_set(500, 500)), 3, points));
    emf.Add(U_EMRENDPATH_set()).Add(U_EMRSTROKEPATH_set(rectl_set(point32_set(0, 0), point32_set(1, 1))));
    CDraw* made = ImportEmf(f, emf);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsFigure());
    // One mark per point: 1 for the nodes at both ends and 0 for the two control points between
    // them.
    EXPECT_EQ(static_cast<CFigure*>(made)->BaseKinds(), (std::vector<int>{1, 0, 0, 1}));
}

TEST(MetafileConversionTest, EnhancedDrawingWithoutPathsLeavesThePageAlone)
{
    Fixture f;
    EmfFile emf(f.dir.filePath("n.emf"), 50, 50);
    emf.Rect(0, 0, 100, 100, false);
    EXPECT_EQ(ImportEmf(f, emf), nullptr);
    EXPECT_EQ(f.page.GetChildCount(), 0);
}

TEST(MetafileConversionTest, EnhancedStockObjectsPensCapsAndJoins)
{
    Fixture f;
    {
        EmfFile emf(f.dir.filePath("s.emf"), 50, 50);
        // The fill keeps the stock brush's light grey. The black stock pen gives dash style 0, a
        // solid outline, unlike the null pen below with its 5.
        emf.Stock(U_LTGRAY_BRUSH).Stock(U_BLACK_PEN).Rect(0, 0, 100, 100);
        CDraw* made = ImportEmf(f, emf);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(StyleOf(made).m_fillKind, kFillSolid);
        EXPECT_EQ(StyleOf(made).m_fillColor, COLORREF(0x02C0C0C0));
        EXPECT_EQ(StyleOf(made).m_dashStyle, 0);
        EXPECT_EQ(StyleOf(made).m_lineColor, COLORREF(0x02000000));
    }
    {
        EmfFile emf(f.dir.filePath("m.emf"), 50, 50);
        emf.Stock(U_WHITE_BRUSH).Stock(U_NULL_PEN).Rect(0, 0, 100, 100);
        // In single-colour mode even the white brush takes the given colour, but the null pen
        // stays without an outline.
        CDraw* made = ImportEmf(f, emf, 3, 255000128);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(StyleOf(made).m_fillColor, 0x02000000 | RGB(255, 0, 128));
        EXPECT_EQ(StyleOf(made).m_dashStyle, 5);
    }
    // The codes are the program's own and not those of the file: round, square and flat caps give
    // 2, 1 and 0, while round, bevel and mitre joins give 1, 2 and 0.
    struct Case {
        uint32_t style;
        int cap, join;
    } cases[] = {{U_PS_GEOMETRIC | U_PS_ENDCAP_ROUND | U_PS_JOIN_ROUND, 2, 1},
                 {U_PS_GEOMETRIC | U_PS_ENDCAP_SQUARE | U_PS_JOIN_BEVEL, 1, 2},
                 {U_PS_GEOMETRIC | U_PS_ENDCAP_FLAT | U_PS_JOIN_MITER, 0, 0}};
    for (const Case& c : cases) {
        EmfFile emf(f.dir.filePath("p.emf"), 50, 50);
        emf.ExtPen(c.style, 72).Rect(0, 0, 100, 100);
        CDraw* made = ImportEmf(f, emf);
        ASSERT_NE(made, nullptr);
        const CSettings s = StyleOf(made);
        EXPECT_EQ(s.m_lineCap, c.cap) << c.style;
        EXPECT_EQ(s.m_lineJoin, c.join) << c.style;
        EXPECT_EQ(s.m_lineWidth, 72);
        EXPECT_EQ(s.m_lineWidthPt, 2);
        EXPECT_EQ(s.m_lineColor, COLORREF(0x02FF0000));
    }
}

TEST(MetafileConversionTest, DamagedEnhancedMetafilesChangeNothing)
{
    Fixture f;
    EmfFile emf(f.dir.filePath("d.emf"), 50, 50);
    emf.ExtPen(U_PS_GEOMETRIC, 30).Stock(U_GRAY_BRUSH).Rect(0, 0, 100, 100).Rect(10, 10, 200, 300);
    QFile file(emf.Finish());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    const std::vector<unsigned char> bytes(whole.begin(), whole.end());
    // The undamaged file must convert, or the failures expected below would prove nothing.
    ASSERT_NE(f.page.ImportEnhMetafile(f.Write("whole.emf", bytes), {0, 0}, 0, nullptr, 0), nullptr);
    // Only survival is tested: a result is not compared, because a cut file may still hold a
    // complete path.
    for (size_t n = 0; n < bytes.size(); ++n)
        f.page.ImportEnhMetafile(f.Write("cut.emf", {bytes.begin(), bytes.begin() + long(n)}), {0, 0}, 0, nullptr, 0);
    // A record size past the end, and one of zero.
    for (uint32_t size : {0x7FFFFFF0u, 0u}) {
        std::vector<unsigned char> bad = bytes;
        // The first record after the header: its size field.
        const size_t record = size_t(bytes[4] | (bytes[5] << 8) | (bytes[6] << 16)) + 4;
        // Bytes 4 to 6 of the file give the header's length, which is where the next record
        // starts. Its type takes four bytes, so the size lies 4 further on and is overwritten low
        // byte first.
        for (int i = 0; i < 4; ++i)
            bad[record + i] = uint8_t(size >> (8 * i));
        EXPECT_EQ(f.page.ImportEnhMetafile(f.Write("bad.emf", bad), {0, 0}, 0, nullptr, 0), nullptr);
    }
}

TEST(MetafileConversionTest, TheFuzzSeedsConvert)
{
    struct Case {
        const char* file;
        size_t objects; // 1: the object alone, else the group's children
    } cases[] = {
        {"wmf-conversion/shapes.wmf", 5}, {"wmf-conversion/picture.wmf", 3}, {"wmf-conversion/states.wmf", 1},
        {"emf-conversion/rect-path.emf", 1}, {"emf-conversion/bezier-path.emf", 1}, {"emf-conversion/no-path.emf", 1},
    };
    for (const Case& c : cases) {
        Fixture f;
        const CString path = CString::FromQString(pavo_test::DataFile(QString("../fuzz/") + c.file));
        // The extension picks the reader, since the two formats have separate import methods.
        CDraw* made = path.Right(4) == ".emf" ? f.page.ImportEnhMetafile(path, {0, 0}, 0, nullptr, 0)
                                              : f.page.ImportMetafile(path, {0, 0}, 0, nullptr, 0);
        ASSERT_NE(made, nullptr) << c.file;
        // For an expected 1 the comparison is true by itself, and the check that something was
        // made does the work. Above 1, the result must be a group with that many children.
        EXPECT_EQ(c.objects == 1 ? 1u : Children(made).size(), c.objects) << c.file;
    }
}

TEST(MetafileConversionTest, AnotherProgramsMetafileIsPastedAsObjects)
{
    Fixture f;
    // Offers the bytes as another program would. The clipboard takes over the QMimeData, so it is
    // not deleted here.
    const auto offer = [](const std::vector<unsigned char>& bytes) {
        auto* data = new QMimeData;
        data->setData("image/x-wmf", QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size())));
        QGuiApplication::clipboard()->setMimeData(data);
    };
    metafile_test::Wmf w;
    Triangle(w).Rec(kRectangle, {200, 300, 100, 0});
    offer(w.Placeable(0, 0, 1000, 1000, 1000));
    ASSERT_TRUE(f.page.Paste(1, TRUE, 0, 0));
    // Two drawing records but one new object on the page: the shapes arrive as a group.
    ASSERT_EQ(f.page.GetChildCount(), 1);
    offer(metafile_test::Wmf().Rec(kPolygon, {1000, 0, 0}).Placeable(0, 0, 1000, 1000, 1000));
    EXPECT_FALSE(f.page.Paste(1, TRUE, 0, 0));
    EXPECT_EQ(f.page.GetChildCount(), 1);
    // The clipboard is shared by the whole test program, so the damaged metafile is not left on
    // it.
    QGuiApplication::clipboard()->clear();
}

TEST(MetafileConversionTest, ShapesExportedAsAMetafileConvertBackToTheirPlaces)
{
    Fixture f;
    CSettings style;
    style.m_dashStyle = 5; // filled only: each shape one polygon
    style.m_fillColor = 0x020080FF;
    auto* rect = new CRectangle;
    BuildRectangleObject(rect, 0, 0, 127 * kMm, 50 * kMm, 1.0, style, FALSE);
    auto* triangle = new CLine;
    // Three corners followed by the first two again, while the count passed below is 3: the closed
    // shape reads past its last corner to come back round.
    const POINT corners[5] = {{0, 0}, {40 * kMm, 0}, {20 * kMm, 30 * kMm}, {0, 0}, {40 * kMm, 0}};
    triangle->Create(corners, 3, 1.0, style, TRUE, TRUE, FALSE);
    Place(f.page, rect, 10 * kMm, 10 * kMm);
    Place(f.page, triangle, 50 * kMm, 20 * kMm);
    f.page.SelectObject(rect, FALSE);
    f.page.SelectObject(triangle, TRUE);
    const QString path = f.dir.filePath("round.wmf");
    ASSERT_TRUE(f.page.ExportSelectionMetafile(CString::FromQString(path)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray head = file.read(16);
    // The placeable header has its units per inch at byte 14, after the key, a handle and the four
    // words of the box.
    const int inch = uint8_t(head[14]) | (uint8_t(head[15]) << 8);
    ASSERT_GT(inch, 0);
    // An inch is 25.4 mm or 2540000 page units, so this is one unit of the file, plus 1 for
    // rounding. With 1000 units per inch it is 2541.
    const int pixel = 2540000 / inch + 1;

    CPage back;
    CDraw* made = back.ImportMetafile(CString::FromQString(path), {0, 0}, 0, nullptr, 0);
    ASSERT_NE(made, nullptr);
    const std::vector<CDraw*> children = Children(made);
    ASSERT_EQ(children.size(), 2u);
    // Front to back: the triangle, then the rectangle, each where it was
    // relative to the rectangle's corner (the larger side stays 127 mm).
    const CRect want[2] = {Mm(40, 10, 80, 40), Mm(0, 0, 127, 50)};
    CRect got[2];
    for (int i = 0; i < 2; ++i) {
        POINT at;
        CComplexDraw::AsComplex(made)->GetDirectChildOffset(&at, children[size_t(i)]);
        children[size_t(i)]->GetRect(&got[i]);
        got[i].OffsetRect(at.x, at.y);
    }
    const CPoint corner = got[1].TopLeft();
    for (int i = 0; i < 2; ++i) {
        // Measuring from the rectangle's own corner leaves out wherever the group's origin has
        // come to lie.
        const CRect r = got[i] - corner;
        EXPECT_NEAR(r.left, want[i].left, pixel) << i;
        EXPECT_NEAR(r.top, want[i].top, pixel) << i;
        EXPECT_NEAR(r.right, want[i].right, pixel) << i;
        EXPECT_NEAR(r.bottom, want[i].bottom, pixel) << i;
    }
}

TEST(MetafileConversionTest, TextRecordsBecomeSymbolCharactersOfTheFont)
{
    Fixture f;
    metafile_test::Wmf w;
    // 56 units of 1/1000 inch: 20 points; "Liberation Sans" packed in words.
    w.Rec(kCreateFont, {56, 0, 0, 0, 400, 0, 0, 0, 0x0200, 'L' | 'i' << 8, 'b' | 'e' << 8, 'r' | 'a' << 8,
                        't' | 'i' << 8, 'o' | 'n' << 8, ' ' | 'S' << 8, 'a' | 'n' << 8, 's'});
    w.Rec(kSelectObject, {0});
    w.Rec(kSetTextColor, {0x00FF, 0});
    // The characters are packed two to a word, low byte first, and the odd third one fills a word
    // alone. After them come y and then x.
    w.Rec(kTextOut, {3, 'A' | ' ' << 8, 'B', 200, 100}); // "A B" at (100, 200)
    // Here y and x come first, then the count and the options. ETO_OPAQUE calls for the four words
    // of a rectangle, so the text begins only after those.
    w.Rec(kExtTextOut, {400, 100, 2, ETO_OPAQUE, 0, 0, 10, 10, 'C' | 'D' << 8});
    CDraw* made = f.Wmf(w);
    ASSERT_NE(made, nullptr);
    const std::vector<CDraw*> children = Children(made);
    // Five characters were written but the space makes no object; it only moves the next one on.
    ASSERT_EQ(children.size(), 4u);
    const char codes[] = {'D', 'C', 'B', 'A'}; // the head is the last made
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(children[i]->IsTTSymbol()) << i;
        const CTTChar* ch = CTTChar::AsTTChar(children[i]);
        EXPECT_EQ(ch->GetCode(), codes[i]);
        // The box of 1000 units is stretched from one inch to 127 mm, five times as large. The 56
        // units are thus 0.28 inch or 20.16 points, which is taken as 20.
        EXPECT_DOUBLE_EQ(ch->Glyph().m_dFontSize, 20.0);
        EXPECT_STREQ(ch->Glyph().m_LogFont.lfFaceName, "Liberation Sans");
        EXPECT_EQ(StyleOf(children[i]).m_fillColor & 0xFFFFFF, 0x0000FFu);
        EXPECT_GT(ch->Glyph().m_nFlatPoints, 0);
    }
    POINT a, b, c;
    auto* group = CComplexDraw::AsComplex(made);
    group->GetDirectChildOffset(&a, children[3]);
    group->GetDirectChildOffset(&b, children[2]);
    group->GetDirectChildOffset(&c, children[1]);
    // B follows A by the advances of A and of the space; both on one baseline,
    // below the record's point by the font's ascent.
    auto advance = [](const CDraw* p) {
        const POINT* cell = CTTChar::AsTTChar(const_cast<CDraw*>(p))->Glyph().m_ptCellRef;
        return cell[3].x - cell[0].x;
    };
    // The distance from A to B must be more than A's own cell width, since the space between them
    // adds its advance.
    EXPECT_GT(b.x - a.x, advance(children[3]));
    EXPECT_EQ(a.y, b.y);
    EXPECT_GT(a.y, 0);
    // The second line was written at y = 400 and the first at 200, both from x = 100, so C stands
    // below A and starts at the same place.
    EXPECT_GT(c.y, a.y);
    EXPECT_EQ(c.x, a.x);
}

// A text frame exported as a metafile keeps its text as text records, which another program can edit; the
// conversion reads them back as characters.
TEST(MetafileConversionTest, ExportedTextStaysTextAndConvertsBackToCharacters)
{
    Fixture f;
    auto* frame = new CTextRect;
    frame->SetRect(CRect(0, 0, 60 * kMm, 20 * kMm));
    // Bytes above 0x7F are accented letters and a ligature in the Windows Western code page. They
    // must come through the export as single bytes.
    frame->SetText("\xC9t\xE9 \x9Cuvre");
    Place(f.page, frame, 10 * kMm, 10 * kMm);
    frame->GetBlock()->AddToFontSizes(20); // a size the reader keeps at the export's thousandth of an inch
    f.page.SelectObject(frame, FALSE);
    const QString path = f.dir.filePath("text.wmf");
    ASSERT_TRUE(f.page.ExportSelectionMetafile(CString::FromQString(path)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    std::string written;
    int outlines = 0;
    // The records begin after the 22 bytes of the placeable header and the 18 of the metafile
    // header. Six bytes must remain for a record's size and function number.
    for (qsizetype at = 22 + 18; at + 6 <= bytes.size();) {
        const auto word = [&](qsizetype i) { return int(uint8_t(bytes[i]) | (uint8_t(bytes[i + 1]) << 8)); };
        // A record gives its length in words, size field included, hence the doubling to step in
        // bytes.
        const qsizetype size = qsizetype(word(at) | (word(at + 2) << 16)) * 2;
        const int function = word(at + 4);
        if (function == kExtTextOut) {
            const int n = word(at + 10), options = word(at + 12);
            // The text starts 14 bytes into the record, or 22 when option 2 or 4 is set, as a
            // rectangle of four words then stands before it.
            written += bytes.mid(at + 14 + (options & 6 ? 8 : 0), n).toStdString();
        } else if (function == kPolygon || function == kPolyPolygon) {
            ++outlines;
        }
        // A size too small for its own header would keep the walk in place, so it ends here.
        if (size < 6)
            break;
        at += size;
    }
    // The two words are looked for separately, so the test does not depend on how the export
    // splits the line or writes the space.
    EXPECT_NE(written.find("\xC9t\xE9"), std::string::npos) << written;
    EXPECT_NE(written.find("\x9Cuvre"), std::string::npos) << written;
    EXPECT_EQ(outlines, 0) << "no glyph outlines";

    CPage back;
    CDraw* made = back.ImportMetafile(CString::FromQString(path), {0, 0}, 0, nullptr, 0);
    ASSERT_NE(made, nullptr);
    int characters = 0;
    for (CDraw* child : Children(made))
        characters += dynamic_cast<CTTChar*>(child) ? 1 : 0;
    // Three letters in the first word and five in the second, the ligature counting as one.
    EXPECT_EQ(characters, 8) << "one per letter, spaces only advance";
}
