/*
 * Draws pictures into a window and into a PDF page, then samples pixels of the resulting images to
 * check what was painted. A test puts a drawing lambda in the window's paint hook, and a shot
 * forces a repaint that runs it; printing runs a lambda against a PDF device and rasterises the
 * page. Both routes map 1000 document units to one pixel at zoom 1, so the same sample points
 * serve for screen and paper.
 */
#include "pictures/CTvxBmp.h"

#include "drawing/DocUnits.h"
#include "platform/gdi/CWindowDC.h"
#include "platform/imaging/LeadDisplay.h"
#include "tests/common/RunTool.h"
#include "tests/common/TestUtil.h"
#include "tests/document/DocumentFixtures.h"
#include "tests/pictures/PictureTestState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// A window whose painting is the test's.
class PaintWindow : public COverlayWidget {
public:
    std::function<void(CDC&)> paint;
    QImage Shot()
    {
        // Invalidating the whole client area and updating at once makes the paint run before
        // Compose reads the pixels; otherwise the shot could show the previous drawing.
        RECT all{0, 0, width(), height()};
        InvalidateRect(&all);
        UpdateWindow();
        return Overlay().Compose(QRect(0, 0, width(), height()));
    }

protected:
    void PaintImage(CDC& dc) override
    {
        // Green marks untouched pixels: a sample of 0x00FF00 means the picture painted nothing
        // there.
        dc.FillSolidRect(0, 0, width(), height(), RGB(0, 255, 0));
        if (paint)
            paint(dc);
    }
};

// A picture of w x h pixels, one colour (alpha as given), shown 1:1 at
// zoom 1 at (x0, y0) pixels.
CTvxBmp* NewPicture(int w, int h, QRgb colour, int x0 = 0, int y0 = 0)
{
    auto* p = new CTvxBmp;
    // An opaque colour gets a format without alpha, so only a translucent one yields a picture in
    // alpha mode.
    QImage image(w, h, qAlpha(colour) == 255 ? QImage::Format_RGB32 : QImage::Format_ARGB32);
    image.fill(colour);
    L_BitmapFromImage(&p->m_dib.m_bmpOriginal, image);
    // The effect run works from m_bmpOriginal, so the pixels must be in place first.
    p->m_dib.ApplyEffects();
    p->SetFrameRect(CRect(x0 * 1000, y0 * 1000, (x0 + w) * 1000, (y0 + h) * 1000));
    return p;
}

// Turns the picture and its corners about its centre.
void Turn(CTvxBmp* p, double degrees)
{
    // The centre is taken before any corner moves. With y growing downwards a positive angle turns
    // clockwise: for an 80 x 60 picture at (20, 20), 90 degrees takes the corner (20000, 20000) to
    // (90000, 10000).
    const CRect r = p->Rect();
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    const double a = degrees * 3.14159265358979323846 / 180, c = std::cos(a), s = std::sin(a);
    for (CPoint& pt : p->m_corners) {
        const double x = pt.x - cx, y = pt.y - cy;
        pt = CPoint(int(std::lround(cx + x * c - y * s)), int(std::lround(cy + x * s + y * c)));
    }
    // Corners and bitmap are turned by the same angle, the bitmap's in radians; turning one alone
    // would leave frame and pixels disagreeing.
    p->m_dib.Rotate(a);
}

class BackgroundPicture : public CTvxBmp {
public:
    BOOL IsBackground() const override { return TRUE; }
};

// A red square beneath the picture.
class RedSquare : public CSimpleDraw {
public:
    explicit RedSquare(CRect rc) { m_rect = rc; }
    void Draw(int x, int y, CDC* pDC, double zoom, int xo, int yo, RECT, UINT, COLORREF, INT_PTR) override
    {
        CRect d;
        DocToDeviceRect(d, m_rect.left + x - xo, m_rect.top + y - yo, m_rect.right + x - xo, m_rect.bottom + y - yo, zoom);
        pDC->FillSolidRect(&d, RGB(255, 0, 0));
    }
};

// At zoom 1 this reaches 10000 pixels each way, so the clip never cuts a test picture.
constexpr RECT kAll{-10000000, -10000000, 10000000, 10000000};

// Masks off the alpha byte, so samples compare as plain 0xRRGGBB.
QRgb At(const QImage& image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

// The objects printed to a PDF file at 72 dpi, read back by pdftoppm.
QImage Printed(const std::function<void(CDC&)>& draw)
{
    pavo_test::ScratchDir dir;
    const QString pdf = dir.file("print.pdf");
    {
        // The device lives in an inner scope so that it is destroyed before pdftoppm opens the
        // file.
        CDC dc;
        if (!dc.CreatePdf(pdf, 100, 100, 72) || dc.StartDoc("Image") <= 0)
            return {};
        dc.StartPage();
        draw(dc);
        dc.EndPage();
        dc.EndDoc();
    }
    // Rasterising at the 72 dpi of the page keeps one device unit to one pixel; -singlefile gives
    // the output name without a page number.
    pavo_test::RunTool("pdftoppm", {"-r", "72", "-png", "-singlefile", pdf, dir.file("print")});
    return QImage(dir.file("print.png"));
}

} // namespace

TEST(PictureDraw, HiddenOutlinedAndBackgroundPictures)
{
    document_test::NoPrinterApp app;
    PaintWindow window;
    window.resize(200, 150);
    CPage page;
    CTvxBmp* picture = NewPicture(80, 60, qRgb(0, 0, 200), 20, 20);
    document_test::Place(page, picture);
    window.paint = [&](CDC& dc) { picture->Draw(0, 0, &dc, 1.0, 0, 0, kAll, 0, 0, 0); };

    EXPECT_EQ(At(window.Shot(), 50, 50), 0x0000C8u);
    // A cache zoom of -2 hides the picture on screen and on paper alike; -1 below lets it draw
    // again.
    picture->m_dCacheZoom = -2.0;
    EXPECT_EQ(At(window.Shot(), 50, 50), 0x00FF00u);
    QImage paper = Printed([&](CDC& dc) { picture->Draw(0, 0, &dc, 1.0, 0, 0, kAll, 0, 0, 0); });
    ASSERT_FALSE(paper.isNull());
    EXPECT_EQ(At(paper, 50, 50), 0xFFFFFFu);
    picture->m_dCacheZoom = -1.0;

    // Outline quality: a white box with its diagonals, following the turn.
    picture_test::PictureState state;
    state.displayQuality = 2;
    {
        text_test::ScopedState scope(state);
        Turn(picture, 30);
        const QImage shot = window.Shot();
        // This point is 12 pixels below the centre (60, 50). After the turn the diagonals run at
        // about 67 and -7 degrees, so the nearer one passes almost 5 pixels away.
        EXPECT_EQ(At(shot, 60, 62), 0xFFFFFFu) << "inside the box, off the diagonals";
        // Turned back by 30 degrees, this point lies about 48 pixels left of the centre, beyond
        // the half width of 40, though the unturned frame contains it.
        EXPECT_EQ(At(shot, 21, 21), 0x00FF00u) << "outside the turned box";
        int dark = 0;
        // Searches a 7 x 7 patch, so the test doesn't depend on exactly which pixels the lines
        // cover.
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                dark += At(shot, 60 + dx, 50 + dy) == 0 ? 1 : 0;
        EXPECT_GT(dark, 0) << "the diagonals cross at the centre";
        // On paper the picture itself.
        paper = Printed([&](CDC& dc) { picture->Draw(0, 0, &dc, 1.0, 0, 0, kAll, 0, 0, 0); });
        EXPECT_NEAR(qBlue(paper.pixel(60, 50)), 200, 4);
        // A background picture is always drawn.
        BackgroundPicture back;
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(qRgb(200, 0, 200));
        L_BitmapFromImage(&back.m_dib.m_bmpOriginal, image);
        back.m_dib.ApplyEffects();
        back.SetFrameRect(CRect(0, 0, 40000, 40000));
        back.SetParent(&page);
        window.paint = [&](CDC& dc) { back.Draw(0, 0, &dc, 1.0, 0, 0, kAll, 0, 0, 0); };
        EXPECT_EQ(At(window.Shot(), 10, 10), 0xC800C8u);
        // The picture was given the page as parent without being placed in it, so the link is
        // undone by hand before the local goes away.
        back.SetParent(nullptr);
    }
}

TEST(PictureDraw, RepaintsTurnedClipsAndMemoryRenders)
{
    document_test::NoPrinterApp app;
    PaintWindow window;
    window.resize(200, 150);
    std::unique_ptr<CTvxBmp> picture(NewPicture(80, 60, qRgb(0, 0, 200), 20, 20));
    // Captured by reference, so a new value takes effect at the next shot.
    RECT clip = kAll;
    window.paint = [&](CDC& dc) { picture->Draw(0, 0, &dc, 1.0, 0, 0, clip, 0, 0, 0); };
    window.Shot();
    // Taken after the first shot has filled the cache; the smaller clip must then add nothing to
    // either count.
    const int rebuilds = picture->m_nRebuilds, rescales = CDIB::GetRescaleCount();
    clip = RECT{30000, 30000, 60000, 60000}; // inside the first paint's clip
    window.Shot();
    EXPECT_EQ(picture->m_nRebuilds, rebuilds);
    EXPECT_EQ(CDIB::GetRescaleCount(), rescales);
    clip = kAll;

    // Rendering to memory: the cache is neither read nor changed.
    struct_LEAD_Bitmap memory;
    ASSERT_EQ(L_CreateBitmap(&memory, 200, 150, 24), SUCCESS);
    CDC* pMemDC = L_CreateLeadDC(&memory);
    const double zoom = picture->m_dCacheZoom;
    // Zoom 2 differs from the zoom of the cached drawing, so any use of the cache would show in
    // the checks below.
    picture->Draw(0, 0, pMemDC, 2.0, 0, 0, kAll, CTvxBmp::kDrawToMemory, 0, 0);
    L_DeleteLeadDC(pMemDC);
    EXPECT_EQ(picture->m_dCacheZoom, zoom);
    EXPECT_EQ(picture->m_nRebuilds, rebuilds);
    // At zoom 2 this is document pixel (50, 50), inside the picture.
    EXPECT_EQ(L_GetPixelColor(&memory, 100, 100), RGB(0, 0, 200));
    L_FreeBitmap(&memory);

    // 30 degrees: clipped to the turned frame; 90 degrees: not clipped.
    Turn(picture.get(), 30);
    QImage shot = window.Shot();
    EXPECT_EQ(At(shot, 60, 50), 0x0000C8u);
    EXPECT_EQ(At(shot, 22, 22), 0x00FF00u);
    std::unique_ptr<CTvxBmp> right(NewPicture(80, 60, qRgb(0, 0, 200), 20, 20));
    Turn(right.get(), 90);
    EXPECT_EQ(right->m_dib.m_nGeomState, 0);
    window.paint = [&](CDC& dc) { right->Draw(0, 0, &dc, 1.0, 0, 0, kAll, 0, 0, 0); };
    shot = window.Shot();
    EXPECT_EQ(At(shot, 60, 50), 0x0000C8u);
}

// An alpha picture prints blended over what lies beneath it, or over white.
TEST(PictureDraw, AlphaPicturesPrintOverWhatLiesBeneath)
{
    document_test::NoPrinterApp app;
    CPage page;
    // Placed first, so it lies beneath the picture; it covers the whole 100 x 100 page.
    document_test::Place(page, new RedSquare(CRect(0, 0, 100000, 100000)));
    CTvxBmp* picture = NewPicture(60, 60, qRgba(0, 0, 255, 128), 20, 20);
    document_test::Place(page, picture);
    ASSERT_EQ(picture->m_dib.m_nTransparency, CDIB::kAlphaMask);
    // Drawn through the page rather than directly, so the picture is printed together with the
    // square below it.
    const QImage over = Printed([&](CDC& dc) { page.Draw(&dc, 1.0, 0, 0, kAll, nullptr, 1); });
    ASSERT_FALSE(over.isNull());
    const QRgb blend = over.pixel(50, 50);
    // Alpha 128 leaves 127/255 of the red beneath, about 127, and adds about 128 of blue.
    EXPECT_NEAR(qRed(blend), 127, 12);
    EXPECT_NEAR(qBlue(blend), 128, 12);
    EXPECT_NEAR(qGreen(blend), 0, 12);
    EXPECT_EQ(At(over, 10, 10), 0xFF0000u);

    CPage alone;
    CTvxBmp* single = NewPicture(60, 60, qRgba(0, 0, 255, 128), 20, 20);
    document_test::Place(alone, single);
    const QImage white = Printed([&](CDC& dc) { alone.Draw(&dc, 1.0, 0, 0, kAll, nullptr, 1); });
    ASSERT_FALSE(white.isNull());
    // Over white, 127 of each channel remains, and the picture's 128 brings blue back to 255.
    EXPECT_NEAR(qRed(white.pixel(50, 50)), 127, 12);
    EXPECT_NEAR(qGreen(white.pixel(50, 50)), 127, 12);
    EXPECT_NEAR(qBlue(white.pixel(50, 50)), 255, 12);
}
