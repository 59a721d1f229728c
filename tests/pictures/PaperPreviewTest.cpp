// The paper preview control: a picture file fitted with its proportions on
// the face colour, turned by quarters, with its label grid.
#include "view/dialogs/CDIBCtrl.h"
#include "platform/gdi/SysColors.h"
#include "platform/imaging/PackedDibFile.h"
#include "platform/win/CDialog.h"
#include "platform/win/CDialogTemplate.h"
#include "tests/common/RecordingDialog.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

constexpr UINT kPreviewTemplate = 9711;
constexpr int kPreview = 1201;

// Runs during static initialization, so the template is known before a test creates its dialog.
// The fixed 200 x 150 of the label is what the pixel positions in the fitting test rest on.
const bool previewRegistered = CDialogTemplate::Register(kPreviewTemplate, [](CDialogTemplate& t) {
    auto* box = new QVBoxLayout;
    QLabel* picture = t.Static(kPreview, "");
    picture->setFixedSize(200, 150);
    box->addWidget(picture);
    t.SetLayout(box);
});

// COLORREF keeps red in its lowest byte and QRgb keeps blue there, so the value cannot be compared
// directly.
QRgb Face()
{
    const COLORREF c = GetSysColor(COLOR_BTNFACE);
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

struct PreviewScene {
    // The dialog must exist before its label can be subclassed. The control is declared after the
    // dialog and is thus destroyed before it.
    PreviewScene()
    {
        EXPECT_TRUE(dialog.Create(kPreviewTemplate));
        EXPECT_TRUE(control.SubclassDlgItem(kPreview, &dialog));
        dialog.m_hWnd->show();
    }
    QString Write(const QImage& image, const char* name)
    {
        const QString path = dir.filePath(name);
        image.save(path);
        return path;
    }
    QTemporaryDir dir;
    CDialog dialog{kPreviewTemplate};
    CDIBCtrl control;
};

// An info-header DIB of w x h pixels whose pixel (x, y), counted from the
// top, has value(x, y) (a palette index, or the pixel's bytes).
QByteArray MakeDib(int w, int h, int bits, int (*value)(int, int))
{
    const int colors = bits <= 8 ? 1 << bits : 0;
    // Rows are padded to whole 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored in 16.
    // The palette stays zero, as the tests compare indices and not colours.
    const int stride = ((bits * w + 31) / 32) * 4;
    QByteArray dib(40 + colors * 4 + stride * h, '\0');
    char* d = dib.data();
    qToLittleEndian<std::uint32_t>(40, d);
    qToLittleEndian<std::int32_t>(w, d + 4);
    qToLittleEndian<std::int32_t>(h, d + 8);
    qToLittleEndian<std::uint16_t>(1, d + 12);
    qToLittleEndian<std::uint16_t>(std::uint16_t(bits), d + 14);
    auto* rows = reinterpret_cast<unsigned char*>(d + 40 + colors * 4);
    for (int y = 0; y < h; ++y) {
        // The positive height means bottom-up storage, so the top row comes last.
        unsigned char* row = rows + stride * (h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const int v = value(x, y);
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 0 is shifted by 4 and
            // pixel 1 by 0. Combining with "or" works because the buffer starts zeroed.
            if (bits < 8)
                row[x * bits / 8] |= (v & ((1 << bits) - 1)) << (8 - bits - (x * bits) % 8);
            else
                for (int b = 0; b < bits / 8; ++b)
                    row[x * bits / 8 + b] = static_cast<unsigned char>(v >> (8 * b));
        }
    }
    return dib;
}

// Reads what MakeDib writes, but takes the size and depth from the DIB itself, so it also serves
// for a turned picture with its swapped sides and new stride.
int PixelOf(const QByteArray& dib, int x, int y)
{
    const int w = DibWidth(dib), h = DibHeight(dib), bits = DibBitCount(dib);
    const int stride = ((bits * w + 31) / 32) * 4;
    const auto* row = reinterpret_cast<const unsigned char*>(dib.constData() + DibBitsOffset(dib)) + stride * (h - 1 - y);
    if (bits < 8)
        return (row[x * bits / 8] >> (8 - bits - (x * bits) % 8)) & ((1 << bits) - 1);
    int v = 0;
    for (int b = 0; b < bits / 8; ++b)
        v |= row[x * bits / 8 + b] << (8 * b);
    return v;
}

} // namespace

TEST(PaperPreview, PictureFitsOnTheFaceColour)
{
    // The wide picture is halved to 200 x 100, leaving 25 rows above and below. The tall one is
    // scaled by 0.375 to 75 x 150, and its margin of 62.5 is cut to 62. Right and bottom are
    // exclusive, so row 124 still shows the picture and row 125 the face colour.
    EXPECT_EQ(CDIBCtrl::FitPicture(400, 200, 200, 150), CRect(0, 25, 200, 125));
    EXPECT_EQ(CDIBCtrl::FitPicture(200, 400, 200, 150), CRect(62, 0, 137, 150));

    PreviewScene scene;
    QImage wide(400, 200, QImage::Format_RGB32);
    wide.fill(qRgb(200, 30, 30));
    ASSERT_TRUE(scene.control.LoadImage(CString::FromQString(scene.Write(wide, "wide.png"))));
    QImage shown = pavo_test::Picture(scene.control, "paper-wide");
    for (int y : {0, 24, 125, 149})
        EXPECT_EQ(shown.pixel(100, y), Face()) << y;
    for (int y : {25, 75, 124})
        EXPECT_EQ(shown.pixel(100, y), qRgb(200, 30, 30)) << y;

    QImage tall(200, 400, QImage::Format_RGB32);
    tall.fill(qRgb(30, 30, 200));
    ASSERT_TRUE(scene.control.LoadImage(CString::FromQString(scene.Write(tall, "tall.png"))));
    shown = pavo_test::Picture(scene.control, "paper-tall");
    for (int x : {0, 61, 137, 199})
        EXPECT_EQ(shown.pixel(x, 75), Face()) << x;
    for (int x : {62, 100, 136})
        EXPECT_EQ(shown.pixel(x, 75), qRgb(30, 30, 200)) << x;

    // A file that is no picture leaves the control empty, face-coloured.
    QFile text(scene.dir.filePath("notes.png"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("not a picture");
    text.close();
    // The tall picture is still loaded at this point, so a failed load must also drop the previous
    // picture.
    EXPECT_FALSE(scene.control.LoadImage(CString::FromQString(text.fileName())));
    EXPECT_FALSE(scene.control.HasImage());
    EXPECT_FALSE(scene.control.LoadImage(CString::FromQString(scene.dir.filePath("missing.jpg"))));
    shown = pavo_test::Picture(scene.control);
    EXPECT_EQ(shown.pixel(100, 75), Face());
}

TEST(PaperPreview, QuarterTurnAtEveryDepth)
{
    for (int bits : {1, 4, 8, 16, 24, 32}) {
        // MakeDib takes a plain function pointer, so the lambda cannot capture bits and reads the
        // depth from a static instead.
        static int depth;
        depth = bits;
        const QByteArray dib = MakeDib(5, 3, bits, [](int x, int y) {
            const int v = x * 7 + y * 3 + 1;
            // At 32 bits the value is repeated in all four bytes, up to 0x23232323 for 35, so a
            // lost fourth byte would show. Lower depths keep what fits.
            return depth < 32 ? v % (1 << std::min(depth, 24)) : v * 0x01010101;
        });
        const QByteArray turned = RotateDibQuarter(dib);
        ASSERT_EQ(DibWidth(turned), 3) << bits;
        ASSERT_EQ(DibHeight(turned), 5) << bits;
        // A quarter turn to the left: pixel (x, y) moves to (y, 4 - x), so 5 x 3 becomes 3 x 5.
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(PixelOf(turned, y, 4 - x), PixelOf(dib, x, y)) << bits << " bits at " << x << "," << y;
        // The old top-right corner is the new top-left one.
        EXPECT_EQ(PixelOf(turned, 0, 0), PixelOf(dib, 4, 0)) << bits;
    }
    EXPECT_TRUE(RotateDibQuarter(QByteArray("short")).isEmpty());
    QByteArray damaged = MakeDib(5, 3, 24, [](int, int) { return 0; });
    // The header still promises three rows of 16 bytes, but the last one is half gone. The answer
    // must be empty, not a picture read past the end.
    damaged.chop(8);
    EXPECT_TRUE(RotateDibQuarter(damaged).isEmpty());
}

TEST(PaperPreview, TurnFlagAndOverlayLifetime)
{
    PreviewScene scene;
    QImage picture(300, 100, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    // The single red pixel at the top right must arrive at the top left after the turn, while the
    // white around it would give a wrong direction away.
    picture.setPixel(299, 0, qRgb(255, 0, 0));
    ASSERT_TRUE(scene.control.LoadImage(CString::FromQString(scene.Write(picture, "turn.png")), TRUE));
    const QByteArray& dib = scene.control.Picture().Bits();
    EXPECT_EQ(DibWidth(dib), 100);
    EXPECT_EQ(DibHeight(dib), 300);
    EXPECT_EQ(PixelOf(dib, 0, 0) & 0xffffff, 0xff0000); // blue-green-red bytes: red in the third

    scene.control.SetGridOverlay(21000, 29700, 1000, 1000, 6000, 4000, 5000, 3500, 0, 0, 3, 7);
    const CGridLayout* first = scene.control.OverlayObject();
    // A second call changes the existing overlay in place, so a pointer taken earlier stays valid
    // until DeleteOverlay.
    scene.control.SetGridOverlay(21000, 29700, 1000, 1000, 6000, 4000, 5000, 3500, 0, 0, 2, 5);
    EXPECT_EQ(scene.control.OverlayObject(), first);
    EXPECT_EQ(scene.control.Overlay().m_nCountX, 2);
    scene.control.DeleteOverlay();
    EXPECT_FALSE(scene.control.HasOverlay());
    EXPECT_EQ(scene.control.OverlayObject(), nullptr);
    scene.control.SetGridOverlay(21000, 29700, 1000, 1000, 6000, 4000, 5000, 3500, 0, 0, 3, 7);
    EXPECT_TRUE(scene.control.HasOverlay());
    // Not compared with the first pointer, since a new object may well get the address of the
    // deleted one.
    EXPECT_NE(scene.control.OverlayObject(), nullptr);
}
