// Picture-filled graphic text: the picture seen through the characters,
// its storage and copies.
#include "document/CTavixDoc.h"
#include "document/DocumentFormat.h"
#include "graphictext/CTTBmp.h"
#include "pictures/CDIB.h"
#include "platform/gdi/CDC.h"
#include "platform/imaging/LeadBitmap.h"
#include "tests/common/QuietUserServices.h"
#include "tests/drawing/ArchiveBytes.h"
#include "tests/graphictext/BlockFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QTemporaryDir>
#include <cstring>
#include <memory>
#include <sstream>

using namespace pavo_test;

namespace ttbmp_test {

// In drawing units this reaches far beyond the text position below, so a Render with the default
// clip cuts nothing off the short texts used here.
const RECT kTtbAll{-100000000, -100000000, 100000000, 100000000};
// Drawing units become pixels as units * zoom / 1000, the scale the high-zoom test computes its
// clip with. At the default zoom of 0.05 this point is 500000 * 0.05 / 1000 = 25 pixels from the
// image's left and top edges.
constexpr int kTtbX = 500000, kTtbY = 500000; // where the text is drawn
const QRgb kPictureColour = qRgb(220, 30, 30);

// Fill, outline and picture colours are kept far apart so that a pixel's colour tells which of
// them painted it. A zero width goes together with dash style 5, and the first test expects no
// outline pixels from that pair.
CSettings TextStyle(int lineWidth)
{
    CSettings s;
    s.m_fillColor = RGB(0, 0, 0);
    s.m_lineColor = RGB(0, 0, 200);
    s.m_fillKind = kFillSolid;
    s.m_dashStyle = lineWidth > 0 ? 0 : 5;
    s.m_lineWidth = lineWidth;
    return s;
}

std::unique_ptr<CTTBlock> Block(const char* text, int lineWidth = 0)
{
    LOGFONT lf{};
    // The copy stops one short of the array size and the structure starts zeroed, so the face name
    // stays terminated.
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfWeight = 700;
    lf.lfHeight = 72;
    auto block = std::make_unique<CTTBlock>();
    block->BuildFromString(text, &lf, 1.0, TextStyle(lineWidth), 1);
    block->SetEditState(0);
    block->RecalcLayout(0);
    return block;
}

// A picture of one colour, or with distinct quarters when bQuarters.
QString WritePicture(const QTemporaryDir& dir, const char* name, int w, int h, QRgb colour, bool bQuarters = false)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    // The quarters overwrite the fill, so callers that ask for them pass 0 as colour. Red tells
    // left from right and green tells top from bottom: in a 20 by 10 picture, x < 10 gives red 250
    // and y < 5 gives green 200. None of the four colours is white, so IsInk recognises them all.
    if (bQuarters)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixel(x, y, qRgb(x < w / 2 ? 250 : 10, y < h / 2 ? 200 : 20, 90));
    const QString path = dir.filePath(name);
    // Qt takes the format from the file name's suffix. The tests use PNG, which is lossless, so
    // the colours come back exact.
    image.save(path);
    return path;
}

// The source block is destroyed on return, so the tests that draw the result also depend on it
// standing on its own. The check is an EXPECT because gtest's ASSERT macros cannot be used in a
// function that returns a value.
std::unique_ptr<CTTBmp> PictureText(const char* text, const QString& picture, int lineWidth = 0)
{
    auto source = Block(text, lineWidth);
    auto result = std::make_unique<CTTBmp>();
    EXPECT_TRUE(result->CreateFromBlock(source.get(), CString::FromQString(picture)));
    return result;
}

// Draws at the fixed position on a fresh white image. Two results can therefore be compared whole
// with ==, and whatever is not white was painted by the object.
QImage Render(CDraw& d, RECT clip = kTtbAll, double zoom = 0.05, QSize size = QSize(600, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    d.Draw(kTtbX, kTtbY, &dc, zoom, 0, 0, clip, 0, 0, 0);
    // The image is detached before it is returned, so the device context no longer refers to it
    // when it goes out of scope.
    dc.AttachImage(nullptr);
    return image;
}

// Passes the picture colour (220, 30, 30) but not white, black or the blue outline. An edge pixel
// blended half with white, about (237, 142, 142), fails too, so soft edges do not count as
// picture.
bool IsPicture(QRgb p) { return qRed(p) > 180 && qGreen(p) < 80 && qBlue(p) < 80; }
// Even the faintest anti-aliased grey counts as ink, which makes a plain rendering a generous mask
// of the letters.
bool IsInk(QRgb p) { return p != qRgb(255, 255, 255); }

// Declare it first in a test: objects created later are then destroyed while the document and the
// picture directory still exist. The constructor body runs after the members are built, so the
// format generation is set once the document is there.
struct TtbScope {
    TtbScope() { SetFormatGeneration(4); }
    QuietUserServices services;
    CTavixDoc doc;
    QTemporaryDir dir;
};

} // namespace ttbmp_test

using namespace ttbmp_test;

TEST(TTBmp, PictureShowsOnlyThroughTheCharacters)
{
    TtbScope scope;
    const QString red = WritePicture(scope.dir, "red.png", 40, 30, kPictureColour);
    auto plain = Block("HO");
    auto text = PictureText("HO", red);
    // The plain black text serves as the mask against which the picture's pixels are judged.
    const QImage ink = Render(*plain);
    const QImage shown = Render(*text);
    int inside = 0, outside = 0, inkPixels = 0;
    for (int y = 0; y < ink.height(); ++y)
        for (int x = 0; x < ink.width(); ++x) {
            const bool isInk = IsInk(ink.pixel(x, y));
            inkPixels += isInk;
            if (!IsPicture(shown.pixel(x, y)))
                continue;
            // The glyph edges may differ by the anti-aliasing of plain text.
            bool nearInk = false;
            // Looks for ink in the 3 by 3 square around the pixel, which allows one pixel of
            // difference at the edges.
            for (int dy = -1; dy <= 1 && !nearInk; ++dy)
                for (int dx = -1; dx <= 1 && !nearInk; ++dx)
                    nearInk = ink.valid(x + dx, y + dy) && IsInk(ink.pixel(x + dx, y + dy));
            (nearInk ? inside : outside)++;
        }
    EXPECT_EQ(outside, 0);
    // Integer arithmetic: with 1000 ink pixels, more than 800 picture pixels are needed.
    EXPECT_GT(inside, inkPixels * 8 / 10) << "the picture fills the characters";
    // The counter of the O stays white: the picture is cut to the outlines.
    const QRect box = [&] {
        // A default QRect is null, and uniting it with a pixel yields that pixel, so the first ink
        // pixel starts the box.
        QRect r;
        for (int y = 0; y < ink.height(); ++y)
            for (int x = 0; x < ink.width(); ++x)
                if (IsInk(ink.pixel(x, y)))
                    r |= QRect(x, y, 1, 1);
        return r;
    }();
    int whiteInBox = 0;
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            whiteInBox += shown.pixel(x, y) == qRgb(255, 255, 255);
    EXPECT_GT(whiteInBox, 0);

    // No outline width: no outline colour; with one, outlines over the picture.
    auto isOutline = [](QRgb p) { return qBlue(p) > 150 && qRed(p) < 80; };
    auto count = [](const QImage& im, auto pred) {
        int n = 0;
        for (int y = 0; y < im.height(); ++y)
            for (int x = 0; x < im.width(); ++x)
                n += pred(im.pixel(x, y));
        return n;
    };
    EXPECT_EQ(count(shown, isOutline), 0);
    // A width of 40 gives 40 * 0.05 = 2 pixels at the default zoom.
    auto outlined = PictureText("HO", red, 40);
    const QImage stroked = Render(*outlined);
    EXPECT_GT(count(stroked, isOutline), 50);
    EXPECT_GT(count(stroked, IsPicture), 50);
    // The outlines lie on the characters' edges: each of their pixels within
    // the line width (2 pixels here) and a pixel of rounding of the letters.
    int astray = 0;
    for (int y = 0; y < stroked.height(); ++y)
        for (int x = 0; x < stroked.width(); ++x) {
            if (!isOutline(stroked.pixel(x, y)))
                continue;
            bool near = false;
            // The reach of 3 is the 2 pixels of line width plus 1 of rounding.
            for (int dy = -3; dy <= 3 && !near; ++dy)
                for (int dx = -3; dx <= 3 && !near; ++dx)
                    near = ink.valid(x + dx, y + dy) && IsInk(ink.pixel(x + dx, y + dy));
            astray += !near;
        }
    EXPECT_EQ(astray, 0) << "outline pixels away from the letters";
}

TEST(TTBmp, ClipMissingTheTextAndMissingPictureDrawings)
{
    TtbScope scope;
    const QString red = WritePicture(scope.dir, "red.png", 40, 30, kPictureColour);
    auto text = PictureText("HO", red);
    // The rectangle is relative to the drawing position, so kTtbX and kTtbY are added wherever it
    // is used for a clip.
    CRect r;
    text->GetRect(&r);
    // A clip beside the text: nothing of the picture.
    const RECT beside{kTtbX + r.right + 100000, kTtbY + r.top, kTtbX + r.right + 2000000, kTtbY + r.bottom};
    // The clip starts 100000 units right of the text, 5 pixels at this zoom, and ends 100 pixels
    // right of it. It lies beside the letters, yet near enough for a picture drawn too wide to
    // show up in it.
    const QImage clipped = Render(*text, beside);
    for (int y = 0; y < clipped.height(); ++y)
        for (int x = 0; x < clipped.width(); ++x)
            ASSERT_FALSE(IsPicture(clipped.pixel(x, y))) << x << "," << y;

    // Without a picture it draws as the plain block.
    auto plain = Block("HO");
    CTTBmp empty;
    // The plain block is rendered again below, so taking it over has to leave it drawable.
    empty.TakeOverBlock(plain.get());
    EXPECT_FALSE(empty.HasPicture());
    EXPECT_EQ(Render(empty), Render(*plain));
}

TEST(TTBmp, HighZoomStretchesOnlyWhatTheClipShows)
{
    TtbScope scope;
    const QString big = WritePicture(scope.dir, "big.png", 4000, 3000, kPictureColour, true);
    auto text = PictureText("HO", big);
    QImage window(800, 600, QImage::Format_RGB32);
    window.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&window);
    // Recording keeps the drawing calls as text lines, so the test can check the sizes asked for,
    // which the pixels in the window would not reveal.
    dc.SetRecording(true);
    // Zoom 16: the text is some 50000 pixels wide; the window shows a part.
    CRect r;
    text->GetRect(&r);
    // The window's corner lies 20000 units inside the text's rectangle, 20000 * 16 / 1000 = 320
    // pixels, so the text begins outside the window.
    const int xOrigin = kTtbX + r.left + 20000, yOrigin = kTtbY + r.top + 20000;
    // The window converted back to drawing units: 800 * 1000 / 16 = 50000 wide and 600 * 1000 / 16
    // = 37500 high.
    const RECT clip{xOrigin, yOrigin, xOrigin + 800 * 1000 / 16, yOrigin + 600 * 1000 / 16};
    text->Draw(kTtbX, kTtbY, &dc, 16.0, xOrigin, yOrigin, clip, 0, 0, 0);
    dc.AttachImage(nullptr);
    int stretches = 0;
    for (const std::string& line : dc.GetRecord()) {
        // A line holds the call's name, then x, y, width and height. Lines of other calls may not
        // fit this pattern, but they are dropped by name before the numbers are used.
        std::istringstream in(line);
        std::string name;
        int x = 0, y = 0, w = 0, h = 0;
        in >> name >> x >> y >> w >> h;
        if (name != "StretchBlt" && name != "DrawImage")
            continue;
        ++stretches;
        // Stretch sizes can be negative, for mirrored drawing, hence the absolute value. The 2
        // extra pixels leave room for rounding at both edges.
        EXPECT_LE(std::abs(w), 800 + 2) << line;
        EXPECT_LE(std::abs(h), 600 + 2) << line;
    }
    // Without this the test would pass if no stretch had been recorded at all.
    EXPECT_GT(stretches, 0);
}

TEST(TTBmp, SavesAndReloadsWithItsPictureOrAnEmptyOne)
{
    TtbScope scope;
    const QString quarters = WritePicture(scope.dir, "q.png", 20, 10, 0, true);
    auto text = PictureText("Ab", quarters);
    CTTBmp empty;
    auto plain = Block("Ab");
    empty.TakeOverBlock(plain.get());
    // Both states go through the same round trip, since a text without a picture must also be read
    // back as one without.
    for (CTTBmp* original : {text.get(), &empty}) {
        const Bytes bytes = Store([&](CArchive& ar) {
            ar.m_pDocument = &scope.doc;
            // Storing through the pointer writes the object's class along with its data, so the
            // load below can create the right type from a plain CObject pointer.
            ar << original;
        });
        // Emptied so that nothing the store left in the cache can help the load.
        scope.doc.m_versionCache.clear();
        CObject* loaded = nullptr;
        Load(bytes, [&](CArchive& ar) {
            ar.m_pDocument = &scope.doc;
            ar >> loaded;
        });
        std::unique_ptr<CTTBmp> back(dynamic_cast<CTTBmp*>(loaded));
        ASSERT_TRUE(back);
        EXPECT_EQ(back->HasPicture(), original->HasPicture());
        CString a, b;
        back->GetText(a, 1);
        original->GetText(b, 1);
        EXPECT_EQ(a, b);
        EXPECT_EQ(Render(*back), Render(*original));
        // The picture record read back is the one written.
        const auto pictureBytes = [](CTTBmp& t) { return Store([&](CArchive& ar) { t.Picture().Serialize(ar, 10); }); };
        // Comparing the stored bytes also catches differences in the picture that the small
        // rendering would not show.
        EXPECT_EQ(pictureBytes(*back), pictureBytes(*original));
    }
}

TEST(TTBmp, CopiesDrawTheSamePixels)
{
    TtbScope scope;
    const QString quarters = WritePicture(scope.dir, "q.png", 20, 10, 0, true);
    // A deformed block taken over draws as the block filled with the picture.
    auto arch = Block("Arc");
    arch->SetDeformation(32866, nullptr); // a circle
    arch->RecalcLayout(0);
    // The deformation is set, the layout recalculated and the deformation applied before the block
    // is rendered and handed over, so both renderings start from the same bent letters.
    arch->ApplyDeformation(TRUE);
    const QImage deformedInk = Render(*arch);
    auto text = std::make_unique<CTTBmp>();
    ASSERT_TRUE(text->CreateFromBlock(arch.get(), CString::FromQString(quarters)));
    ASSERT_TRUE(text->m_pDeformation);
    EXPECT_TRUE(arch->m_pDeformation) << "the source keeps its deformation";
    const QImage shown = Render(*text);
    int covered = 0, stray = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const bool ink = IsInk(shown.pixel(x, y));
            // Covered pixels are inked in both renderings, stray ones only in the picture text.
            covered += ink && IsInk(deformedInk.pixel(x, y));
            stray += ink && !IsInk(deformedInk.pixel(x, y));
        }
    EXPECT_GT(covered, 100);
    // Fewer than one stray pixel in twenty is tolerated, for edges that are smoothed differently:
    // 1000 covered pixels allow at most 49.
    EXPECT_LT(stray, covered / 20);

    // A clone is drawn the same and owns its picture.
    std::unique_ptr<CDraw> clone(text->Clone());
    // The clone comes back as a CDraw, and the cast proves that it kept its full type.
    auto* copy = dynamic_cast<CTTBmp*>(clone.get());
    ASSERT_TRUE(copy);
    EXPECT_EQ(Render(*copy), shown);
    EXPECT_NE(&copy->Picture(), &text->Picture());

    // A file that cannot be read makes nothing.
    CTTBmp failed;
    // This name was never written to the temporary directory.
    EXPECT_FALSE(failed.CreateFromBlock(arch.get(), CString::FromQString(scope.dir.filePath("none.png"))));
    // No children means that the failed call did not leave the source's characters behind without
    // a picture.
    EXPECT_EQ(failed.GetChildCount(), 0);
    EXPECT_FALSE(failed.HasPicture());
}

TEST(TTBmp, MarkedTextsReloadTheirPictureTogether)
{
    TtbScope scope;
    const QString red = WritePicture(scope.dir, "red.png", 10, 10, kPictureColour);
    const QString green = WritePicture(scope.dir, "green.png", 12, 12, qRgb(10, 200, 10));
    auto a = PictureText("A", red), b = PictureText("B", red), c = PictureText("C", red);
    // Two texts share mark 3 and the third has mark 4, so a reload for mark 3 must change a and b
    // and leave c alone.
    a->SetColorMark(3);
    b->SetColorMark(3);
    c->SetColorMark(4);
    const CString path = CString::FromQString(green);
    for (CTTBmp* t : {a.get(), b.get(), c.get()})
        t->RecolorIfMarked(3, COLORREF(-1), 0, path, COLORREF(-1));
    // The width tells the pictures apart: the red file is 10 pixels wide, the green one 12.
    EXPECT_EQ(a->Picture().m_bmpOriginal.Width, 12);
    EXPECT_EQ(b->Picture().m_bmpOriginal.Width, 12);
    EXPECT_EQ(c->Picture().m_bmpOriginal.Width, 10);
    // The flag is asked of the class, not of one text, so it is read right after the good reloads
    // and again after the bad one.
    EXPECT_FALSE(CTTBmp::LastReloadFailed());
    a->RecolorIfMarked(3, COLORREF(-1), 0, CString::FromQString(scope.dir.filePath("none.png")), COLORREF(-1));
    EXPECT_TRUE(CTTBmp::LastReloadFailed());
    EXPECT_EQ(a->Picture().m_bmpOriginal.Width, 12) << "a failed reload keeps the picture";
}
