/*
 * Loads bitmaps, picture files and metafiles into two static controls on a dialog and checks where
 * the picture lies and what is drawn. The first control shows the picture centred or reduced to
 * fit, or a cross when it has none. The second adds a frame of a given ratio that the mouse drags
 * within the picture. Expected rectangles all derive from the fixed 200 by 101 size of the
 * controls, so changing that size changes the numbers throughout.
 */
#include "platform/imaging/LeadBitmap.h"
#include "platform/win/CDialogTemplate.h"
#include "tests/common/TestUtil.h"
#include "tests/platform/gdi/MetafileTestUtil.h"
#include "tests/widgets/UioTestUtil.h"
#include "widgets/CDIBStatic.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using uio_test::Picture;

constexpr UINT kStaticTemplate = 9801;
constexpr int kPlain = 1001, kFramed = 1002;

const bool staticDialogRegistered = CDialogTemplate::Register(kStaticTemplate, [](CDialogTemplate& t) {
    auto* row = new QHBoxLayout;
    for (int id : {kPlain, kFramed}) {
        // SS_NOTIFY lets a static receive mouse events, which the dragged frame needs.
        QLabel* s = t.Static(id, "", SS_NOTIFY);
        // Less the one-pixel margin this leaves a box of 198 by 99, exactly two to one, so a
        // picture of that ratio fills it without rounding.
        s->setFixedSize(200, 101);
        row->addWidget(s);
    }
    t.SetLayout(row);
});

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlue = qRgb(0, 0, 255);

using pavo_test::BluePicture;

// Limits instead of an exact colour, because a metafile is played and then scaled, which can shift
// the shade a little.
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

class PictureStatic : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(staticDialogRegistered);
        dlg.Open();
        ASSERT_TRUE(plain.SubclassDlgItem(kPlain, &dlg));
        ASSERT_TRUE(framed.SubclassDlgItem(kFramed, &dlg));
        // Lays the dialog out now, so that the controls have their final size when the tests
        // compute positions.
        dlg.m_hWnd->adjustSize();
    }
    QString File(const QString& name, const QByteArray& bytes)
    {
        // Writing under a name already used replaces the file, which the loops below rely on.
        const QString path = scratch.file(name);
        uio_test::WriteFile(path, bytes);
        return path;
    }
    int Load(const QString& path) { return plain.LoadDib(CString::FromQString(path)); }

    pavo_test::ScratchDir scratch;
    uio_test::RecordingDialog dlg{kStaticTemplate};
    CDIBStatic plain;
    CDibStaticWithRect framed;
};

TEST_F(PictureStatic, SmallPicturesCentredLargeOnesFitted)
{
    // Centring leaves (198 - 50) / 2 = 74 pixels at the left and (99 - 30) / 2 = 34 at the top,
    // both counted from the box's corner at 1.
    BluePicture small(50, 30);
    plain.SetDib(&small.bitmap);
    // The box is the client less one pixel: (1, 1, 199, 100).
    EXPECT_EQ(plain.GetPictureRect(), CRect(75, 35, 125, 65));
    QImage image = Picture(plain);
    EXPECT_EQ(image.pixel(75, 35), kBlue);
    // The right and bottom of the rectangle are exclusive, so 124 and 64 are the last blue column
    // and row.
    EXPECT_EQ(image.pixel(124, 64), kBlue);
    EXPECT_EQ(image.pixel(74, 35), kWhite);
    EXPECT_EQ(image.pixel(125, 64), kWhite);

    BluePicture large(2000, 1000);
    plain.SetDib(&large.bitmap);
    // The control holds a reduced picture: 198 / 2000 is 0.099, and 0.099 x 1000 gives the height
    // of 99.
    EXPECT_EQ(plain.GetDib().Width, 198);
    EXPECT_EQ(plain.GetDib().Height, 99);
    EXPECT_EQ(plain.GetPictureRect(), CRect(1, 1, 199, 100));
    // The caller's bitmap is left whole.
    EXPECT_TRUE(large.bitmap.Flags.Allocated);
    EXPECT_EQ(large.bitmap.Width, 2000);
    // Row first, then column: this is the last pixel of the large picture.
    EXPECT_EQ(L_GetPixelColor(&large.bitmap, 999, 1999), RGB(0, 0, 255));
    image = Picture(plain);
    EXPECT_EQ(image.pixel(1, 1), kBlue);
    EXPECT_EQ(image.pixel(198, 99), kBlue);
}

TEST_F(PictureStatic, WithoutPictureTheCross)
{
    BluePicture small(50, 30);
    plain.SetDib(&small.bitmap);
    plain.RemoveDib();
    EXPECT_FALSE(plain.IsValidDib());
    const QImage image = Picture(plain);
    EXPECT_NE(image.pixel(1, 1), kWhite); // the two diagonals
    EXPECT_NE(image.pixel(197, 1), kWhite);
    EXPECT_EQ(image.pixel(100, 10), kWhite);
    EXPECT_EQ(image.pixel(10, 50), kWhite);
}

TEST_F(PictureStatic, FilesThatFailShowTheCross)
{
    EXPECT_EQ(Load(""), 0);
    EXPECT_EQ(Load(scratch.file("missing.png")), 0);
    EXPECT_EQ(Load(scratch.path()), 0); // a folder
    EXPECT_EQ(Load(File("text.png", "not a picture at all")), 0);
    EXPECT_FALSE(plain.IsValidDib());
    // A valid file after the failures shows that they leave the control usable. At 40 by 20 it is
    // centred at 1 + 79 and 1 + 39.
    QImage png(40, 20, QImage::Format_RGB32);
    png.fill(Qt::blue);
    png.save(scratch.file("blue.png"));
    EXPECT_EQ(Load(scratch.file("blue.png")), 1);
    EXPECT_EQ(plain.GetPictureRect(), CRect(80, 40, 120, 60));
}

TEST_F(PictureStatic, MetafilesWithAndWithoutPlaceableHeaderShown)
{
    const QByteArray bits = uio_test::RedMetafile();
    for (const QByteArray& file : {bits, uio_test::Placeable(bits)}) {
        // The height decides the fit: 99 / 200 is 0.495, and 398 x 0.495 is about 197, one pixel
        // less than the box's width.
        ASSERT_EQ(Load(File("red.wmf", file)), 1);
        // Played over (0, 0, 2 x box.right, 2 x box.bottom), 398 by 200, then fitted.
        EXPECT_EQ(plain.GetPictureRect(), CRect(1, 1, 198, 100));
        EXPECT_TRUE(IsRed(Picture(plain).pixel(100, 50)));
    }
}

TEST_F(PictureStatic, EnhancedMetafileShownAtItsFrame)
{
    metafile_test::Emf emf;
    // Slot 0 of an enhanced metafile's handle table is reserved, so the single brush takes handle
    // 1 and the table needs two.
    emf.handles = 2;
    emf.Rec(39, {1, 0, 0x0000FF, 0}).Rec(37, {1}).Rec(43, {0, 0, 378, 189}); // red, the whole frame
    // The frame is in hundredths of a millimetre: 100 by 50 mm, which at 96 dots per inch is the
    // 378 by 189 of the rectangle.
    const std::vector<unsigned char> bytes = emf.Bytes(0, 0, 10000, 5000);
    ASSERT_EQ(Load(File("red.emf", QByteArray(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size())))), 1);
    EXPECT_TRUE(IsRed(Picture(plain).pixel(100, 50)));
}

TEST_F(PictureStatic, RefusedMetafileHeadersShowTheCross)
{
    const QByteArray good = uio_test::Placeable(uio_test::RedMetafile());
    // Changes one field of a copy of a file that loads, so a refusal can only come from that
    // field. The 22 bytes skipped are the placeable header, which makes the offset count from the
    // metafile's own header.
    auto patched = [&](int at, quint32 value, int size) {
        QByteArray b = good;
        if (size == 2)
            qToLittleEndian<quint16>(quint16(value), b.data() + 22 + at);
        else
            qToLittleEndian<quint32>(value, b.data() + 22 + at);
        return b;
    };
    // The size field counts 16-bit words, so the file's length in bytes, put there, claims twice
    // what exists. The huge value would turn negative if doubled in a signed 32-bit integer.
    // Thirty bytes leave 8 of the 18 that the second header needs.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"type 3", patched(0, 3, 2)},
        {"version 0x0200", patched(4, 0x0200, 2)},
        {"size past the end", patched(6, quint32(good.size()), 4)},
        {"huge size", patched(6, 0x7FFFFFFF, 4)},
        {"truncated header", good.left(30)},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Load(File("bad.wmf", c.bytes)), 0) << c.what;
        EXPECT_FALSE(plain.IsValidDib()) << c.what;
    }
}

TEST_F(PictureStatic, FrameCentredAtItsRatioAndDraggedWithinThePicture)
{
    BluePicture picture(150, 80); // shown at its own size: (25, 10, 175, 90)
    framed.SetDib(&picture.bitmap);
    framed.SetRect(0);
    // A ratio of 0 means no frame.
    EXPECT_TRUE(framed.GetFrame().IsRectEmpty());
    framed.SetRect(1.0); // narrower than the picture: full height, centred
    framed.UpdateDib();
    // At ratio 1 the frame is as wide as the picture is high, 80, and leaves (150 - 80) / 2 = 35
    // pixels on each side: 25 + 35 = 60.
    EXPECT_EQ(framed.GetFrame(), CRect(60, 10, 140, 90));
    // The position is a percentage of the picture's size, not the control's: 35 / 150 is 23.3, cut
    // to 23.
    EXPECT_EQ(framed.GetPercentLeft(), 23);
    EXPECT_EQ(framed.GetPercentTop(), 0);
    const QImage image = Picture(framed);
    EXPECT_NE(image.pixel(60, 50), kBlue); // the frame's left edge, inverted over the picture
    EXPECT_EQ(image.pixel(61, 50), kBlue);

    QWidget* w = framed.m_hWnd;
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(100, 50));
    QTest::mouseMove(w, QPoint(300, 80)); // far past the right edge
    // The frame keeps its size and stops with its right edge on the picture's: 175 - 80 = 95. It
    // already fills the height, so the vertical movement has no effect.
    EXPECT_EQ(framed.GetFrame(), CRect(95, 10, 175, 90));
    QTest::mouseMove(w, QPoint(-300, -80)); // past the top-left corner
    EXPECT_EQ(framed.GetFrame(), CRect(25, 10, 105, 90));
    EXPECT_EQ(framed.GetPercentLeft(), 0);
    EXPECT_EQ(framed.GetPercentTop(), 0);
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(-300, -80));
    QTest::mouseMove(w, QPoint(150, 50)); // released: no longer follows
    EXPECT_EQ(framed.GetFrame(), CRect(25, 10, 105, 90));

    // A press outside the frame does not take it.
    QTest::mousePress(w, Qt::LeftButton, {}, QPoint(150, 50));
    // The frame now ends at 105, so the press at 150 was on the picture but beside the frame.
    QTest::mouseMove(w, QPoint(160, 50));
    QTest::mouseRelease(w, Qt::LeftButton, {}, QPoint(160, 50));
    EXPECT_EQ(framed.GetFrame(), CRect(25, 10, 105, 90));
}

} // namespace
