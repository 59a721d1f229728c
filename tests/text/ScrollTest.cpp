// Scrolls: the text area between the rolls, the roll handle, the figure and
// its extrusion pass, copies, records and the roll clamp.
#include "drawing/CExtrusionParams.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "platform/gdi/CDC.h"
#include "platform/win/ZqMenu.h"
#include "text/CParchemin.h"
#include "text/layout/CBlock.h"

#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace scroll_test {

std::unique_ptr<CParchemin> Scroll(CRect rc, int orientation = 0)
{
    auto scroll = std::make_unique<CParchemin>(0, 0, 1.0, 0, 0, rc, orientation);
    // The structure is zeroed first, so that the fields not set below have a definite value.
    LOGFONT lf{};
    lf.lfHeight = 12;
    lf.lfWeight = 400;
    std::strcpy(lf.lfFaceName, "DejaVu Sans");
    scroll->Create(nullptr, 0, 0, 0, 0, 0, 0xFFFFFF, lf, 0, nullptr, 0, 0);
    return scroll;
}

std::string Stored(CParchemin& scroll)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar << static_cast<CObject*>(&scroll);
        // An archive buffers what it is given. Closing it writes the rest to the file, so this
        // must come before the length is read and the buffer detached.
        ar.Close();
    }
    const auto n = size_t(file.GetLength());
    // Detach hands the buffer over to the caller. It is copied into the string and then has to be
    // freed here.
    BYTE* data = file.Detach();
    std::string bytes(reinterpret_cast<char*>(data), n);
    std::free(data);
    return bytes;
}

std::unique_ptr<CParchemin> Loaded(const std::string& bytes)
{
    // The file reads straight from the string's memory, so the string must stay alive until
    // loading is done. The const_cast serves only the constructor's signature, since this archive
    // loads and does not write.
    CMemFile file(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CObject* pObject = nullptr;
    ar >> pObject;
    // The result is null if the record holds an object of another class.
    return std::unique_ptr<CParchemin>(dynamic_cast<CParchemin*>(pObject));
}

TEST(Scroll, TextAreaOfANewScroll)
{
    auto scroll = Scroll(CRect(-2000, -1500, 2000, 1500));
    EXPECT_EQ(scroll->GetOrientation(), 0);
    EXPECT_EQ(scroll->GetRollPercent(), 20);
    EXPECT_EQ(scroll->GetCurlPercent(), 10);
    EXPECT_EQ(scroll->GetCurlDivisor(), 4);
    EXPECT_EQ(scroll->GetVerticalJustification(), 0);
    EXPECT_EQ(scroll->GetMargin(), 200000);
    EXPECT_EQ(scroll->GetEditMode(), 0);
    CRect area;
    scroll->GetFrameRect(area);
    // Each roll takes 20 % of the 4000 width, that is 800, which leaves x from -1200 to 1200. The
    // top gives up 150 and the bottom nothing, hence the height of 2850.
    EXPECT_EQ(area, CRect(-1200, -1350, 1200, 1500));
    int width = 0, height = 0;
    scroll->GetFrameSize(&width, &height);
    EXPECT_EQ(CSize(width, height), CSize(2400, 2850));
    // The left value is counted from the rectangle's left edge, not from its centre. With the
    // rolls at the sides the line's y plays no part, and even 5000, beyond the height, gets the
    // full width.
    for (int y : {0, 1000, 5000}) {
        int left = 0, w = 0;
        scroll->GetTextWidth(y, left, w);
        EXPECT_EQ(w, 2400);
        EXPECT_EQ(left, 800);
    }
    // Rolls along the top and bottom: lines past H minus twice the roll
    // get no width.
    auto turned = Scroll(CRect(-1500, -2000, 1500, 2000), 1);
    int left = 0, w = 0;
    turned->GetTextWidth(2400, left, w);
    EXPECT_EQ(w, 3000 - 150);
    turned->GetTextWidth(2401, left, w);
    EXPECT_EQ(w, 0);
}

TEST(Scroll, RollHandleOnTheRollsInnerEdges)
{
    auto scroll = Scroll(CRect(-2000, -1500, 2000, 1500));
    const double zoom = 100.0; // five pixels are 50 units
    // The points straddle the edge on both sides of the middle. A hit at -1320 together with a
    // miss at -1340 fixes where the tolerance of 50 ends.
    for (int x : {-1300, 1300, -1320, 1280})
        EXPECT_EQ(scroll->HitTestHandle(x, 0, zoom, FALSE), CParchemin::kRollHandle) << x;
    for (int x : {-1340, 0, 1400})
        EXPECT_EQ(scroll->HitTestHandle(x, 0, zoom, FALSE), 19) << x;
    EXPECT_EQ(scroll->HitTestHandle(-1300, 1600, zoom, FALSE), 19) << "outside the rectangle";

    // No menu of its own.
    bool shown = false;
    // The hook stands in for the display of a menu and notes whether one was asked for.
    ZqMenu::SetTrackHook([&](const ZqMenu&, CPoint) {
        shown = true;
        return UINT(0);
    });
    scroll->OnContextMenu(nullptr, CPoint(1, 1));
    // The hook refers to a local variable of this test, so it must be removed before that variable
    // goes out of scope.
    ZqMenu::SetTrackHook({});
    EXPECT_FALSE(shown);
}

TEST(Scroll, FigureAndItsExtrusionPass)
{
    auto scroll = Scroll(CRect(-80000, -60000, 80000, 60000));
    // The settings are read first and written back with only the fill changed, so the scroll's
    // other settings stay as they are.
    CSettings style;
    scroll->GetSettings(&style);
    style.m_fillColor = RGB(200, 160, 120);
    scroll->SetSettings(style);
    CExtrusionParams shadow(5000, 5000, 1.0, 0, 1);
    // Draws onto a fresh white image, so the passes don't mix. At zoom 1.0 a pixel is 1000 units,
    // which puts the scroll's centre at pixel (100, 100).
    auto draw = [&](UINT flags) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        scroll->Draw(100000, 100000, &dc, 1.0, 0, 0, RECT{0, 0, 200000, 200000}, flags, 0, 1);
        dc.GetImage();
        return image;
    };
    const QImage plain = draw(0);
    // With the variable set, the image is also saved for a look by eye; the checks don't depend on
    // it.
    if (const char* dir = std::getenv("PAVO_SCROLL_SHOT"))
        plain.save(QString::fromUtf8(dir) + "/scroll.png");
    EXPECT_EQ(plain.pixel(100, 100) & 0xFFFFFF, QRgb(0xC8A078)) << "the body in the fill colour";
    // The rolls' fronts run from half the fill colour at their edges; the
    // edges between the rolls are grey lines.
    bool half = false, grey = false;
    for (int y = 20; y < 180; ++y)
        for (int x = 10; x < 190; ++x) {
            const QRgb c = plain.pixel(x, y) & 0xFFFFFF;
            // Half of (200, 160, 120) is (100, 80, 60). A difference of up to 6 is allowed, as a
            // gradient need not hit the exact shade on a pixel.
            half = half || (std::abs(qRed(c) - 100) <= 6 && std::abs(qGreen(c) - 80) <= 6 && std::abs(qBlue(c) - 60) <= 6);
            grey = grey || c == QRgb(0x7F7F7F);
        }
    EXPECT_TRUE(half) << "the rolls darken to half the fill colour at their edges";
    EXPECT_TRUE(grey) << "the figure's grey lines";
    // The extrusion is built before the pass that is drawn with flag 0x20.
    scroll->BuildExtrusion(&shadow);
    const QImage pass = draw(0x20);
    EXPECT_EQ(pass.pixel(100, 100) & 0xFFFFFF, 0xFFFFFFu) << "an extrusion pass draws no figure";
}

// A large scroll: the outer strips reach 63/64 of the fill colour, the
// fronts run from half of it to 127/128; the same in both orientations.
TEST(Scroll, ShadesOfTheRollsInBothOrientations)
{
    const COLORREF fill = RGB(200, 160, 120);
    for (int orientation : {0, 1}) {
        // Adds the orientation to every failure message in the loop, since both rounds run the
        // same checks.
        SCOPED_TRACE(orientation);
        // The rectangle turns with the orientation, so the rolls lie across the 800000 side in
        // both rounds.
        auto scroll = Scroll(orientation == 0 ? CRect(-400000, -300000, 400000, 300000)
                                              : CRect(-300000, -400000, 300000, 400000),
                             orientation);
        CSettings style;
        scroll->GetSettings(&style);
        style.m_fillColor = fill;
        scroll->SetSettings(style);
        QImage image(900, 900, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            CDC dc;
            dc.AttachImage(&image);
            scroll->Draw(450000, 450000, &dc, 1.0, 0, 0, RECT{0, 0, 900000, 900000}, 0, 0, 1);
            dc.GetImage();
        }
        if (const char* dir = std::getenv("PAVO_SCROLL_SHOT"))
            image.save(QString::fromUtf8(dir) + QString("/scroll-%1.png").arg(orientation));
        // Looks for one exact colour anywhere in the image. Both sides are compared without alpha:
        // the mask removes it from the pixel, the subtraction from the qRgb value.
        auto has = [&](int r, int g, int b) {
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if ((image.pixel(x, y) & 0xFFFFFF) == qRgb(r, g, b) - 0xFF000000u)
                        return true;
            return false;
        };
        // The outer strips and the curls show only in slivers under the
        // fronts; the brightest strip is among them.
        EXPECT_TRUE(has(200 * 63 / 64, 160 * 63 / 64, 120 * 63 / 64)) << "the brightest outer strip";
        EXPECT_TRUE(has(100, 80, 60)) << "the fronts' edges";
        // The middle is half the fill plus 63/128 of it: 100 + 98 = 198, 80 + 78 = 158 and 60 + 59
        // = 119.
        EXPECT_TRUE(has(100 + 200 * 63 / 128, 80 + 160 * 63 / 128, 60 + 120 * 63 / 128)) << "the fronts' middle";
        // The rolls lie across the extent the orientation gives: dark strips
        // near the left edge for 0, near the bottom edge for 1.
        const QRgb edge = orientation == 0 ? image.pixel(52, 450) : image.pixel(450, 848);
        EXPECT_LT(qRed(edge), 150) << "a roll along that edge";
    }
}

// In an extrusion pass the text alone is drawn, displaced by the offsets.
TEST(Scroll, ExtrusionPassDisplacesTheText)
{
    // At zoom 0.1 a pixel is a tenth of a millimetre: 12-point text fits.
    auto scroll = Scroll(CRect(-800000, -600000, 800000, 600000));
    for (const char* p = "Texte"; *p; ++p)
        scroll->GetBlock()->InsertChar(BYTE(*p), TRUE);
    scroll->GetBlock()->ReflowAll();
    CSettings style;
    scroll->GetSettings(&style);
    // A white fill keeps the body from counting as dark, so the box found below is that of the
    // text.
    style.m_fillColor = RGB(255, 255, 255);
    scroll->SetSettings(style);
    CExtrusionParams shadow(60000, 40000, 1.0, 0, 1);
    scroll->BuildExtrusion(&shadow);
    // Returns the smallest rectangle round the dark pixels. It starts empty and grows by one pixel
    // at a time, so it stays empty if no text is drawn.
    auto textBox = [&](UINT flags) {
        QImage image(200, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        CDC dc;
        dc.AttachImage(&image);
        // At zoom 0.1 a pixel stands for 10000 units, so the 1600000 wide scroll covers 160
        // pixels, and its rolls about 32 of them on either side.
        scroll->Draw(1000000, 1000000, &dc, 0.1, 0, 0, RECT{0, 0, 2000000, 2000000}, flags, 0, 1);
        dc.GetImage();
        if (const char* dir = std::getenv("PAVO_SCROLL_SHOT"))
            image.save(QString::fromUtf8(dir) + QString("/scroll-text-%1.png").arg(flags));
        QRect box;
        // The text's dark pixels, inside the body between the rolls.
        for (int y = 50; y < 150; ++y)
            for (int x = 50; x < 151; ++x)
                if (qGray(image.pixel(x, y)) < 230)
                    box |= QRect(x, y, 1, 1);
        return box;
    };
    const QRect plain = textBox(0), shifted = textBox(0x20);
    // Two empty boxes would compare without telling anything about the text, so the plain one must
    // hold something first.
    ASSERT_FALSE(plain.isEmpty());
    // The offsets 60000 and 40000 divided by 10000 units a pixel give 6 and 4.
    EXPECT_EQ(shifted.topLeft() - plain.topLeft(), QPoint(6, 4));
}

TEST(Scroll, CopiesRecordsAndTheRollClamp)
{
    auto scroll = Scroll(CRect(-2000, -1500, 2000, 1500), 1);
    scroll->SetRollPercent(30);
    // Clone returns a plain pointer that the caller has to delete, so it is wrapped at once.
    std::unique_ptr<CDraw> copy(scroll->Clone());
    auto* c = dynamic_cast<CParchemin*>(copy.get());
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetOrientation(), 1);
    EXPECT_EQ(c->GetRollPercent(), 30);
    EXPECT_EQ(c->GetCurlPercent(), 10);
    EXPECT_EQ(c->GetCurlDivisor(), 4);
    // Orientation and percentages are copied, but the copy stands at the start of a chain and has
    // a margin of 0, not the 200000 of a newly created scroll.
    EXPECT_EQ(c->GetChainNumber(), 0);
    EXPECT_EQ(c->GetMargin(), 0);

    // Beyond 45 % the text area would turn negative.
    scroll->SetRollPercent(60);
    // Two rolls of 45 % take up 90 % of the extent, so some room for text remains.
    EXPECT_EQ(scroll->GetRollPercent(), CParchemin::kMaxRollPercent);

    const std::string bytes = Stored(*scroll);
    // The record ends in four 32-bit numbers, low byte first: orientation 1, roll 45, curl 10 and
    // divisor 4. The byte edits below count back from the end and depend on this order.
    const std::string tail = bytes.substr(bytes.size() - 16);
    // The length is given because the literal contains zero bytes, at which the string would
    // otherwise end.
    EXPECT_EQ(tail, std::string("\x01\0\0\0\x2D\0\0\0\x0A\0\0\0\x04\0\0\0", 16));
    EXPECT_EQ(Loaded(bytes)->GetRollPercent(), 45);
    std::string zeroDivisor = bytes;
    // This is the low byte of the divisor, the last number. A stored 0 is replaced by 4 on
    // loading.
    zeroDivisor[bytes.size() - 4] = 0;
    EXPECT_EQ(Loaded(zeroDivisor)->GetCurlDivisor(), 4);
    std::string bigRoll = bytes;
    // The low byte of the roll percentage. A value that is too large is brought down to the limit,
    // as in SetRollPercent.
    bigRoll[bytes.size() - 12] = 90;
    EXPECT_EQ(Loaded(bigRoll)->GetRollPercent(), 45);
    std::string negative = bytes;
    // The high byte of the same number, which makes it negative. Such a record is refused with an
    // exception and not clamped.
    negative[bytes.size() - 9] = char(0xFF);
    EXPECT_THROW(Loaded(negative), CArchiveException);
}

} // namespace scroll_test
