// The thick outline of a graphic text is stroked on its letters: every side
// of the outline's ink lies within the line width of the fill's edge.
#include "graphictext/CTTBlock.h"
#include "platform/gdi/CDC.h"
#include "text/CGlyphPool.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Far larger than the drawing position of 6000000 used below, so the letters lie well inside it.
const RECT kOutlineAll{-100000000, -100000000, 100000000, 100000000};
constexpr double kOutlineZoom = 0.05;
constexpr int kOutlineWidth = 160; // 8 px at kOutlineZoom

// A width of 0 selects dash style 5 and gives the fill-only block that the outlined one is
// measured against. Black fill and blue line let the colour tests tell them apart.
std::unique_ptr<CTTBlock> OutlineBlock(const char* text, double size, int lineWidth)
{
    LOGFONT lf{};
    // The structure starts zeroed and the last byte is never written, so the name stays
    // terminated.
    std::strncpy(lf.lfFaceName, "Liberation Sans", LF_FACESIZE - 1);
    lf.lfWeight = 400;
    lf.lfHeight = int(size);
    CSettings s;
    s.m_fillColor = RGB(0, 0, 0);
    s.m_lineColor = RGB(0, 0, 220);
    s.m_fillKind = kFillSolid;
    s.m_dashStyle = lineWidth > 0 ? 0 : 5;
    s.m_lineWidth = lineWidth;
    auto block = std::make_unique<CTTBlock>();
    block->BuildFromString(text, &lf, 1.0, s, 1);
    block->SetEditState(0);
    block->RecalcLayout(0);
    return block;
}

QImage RenderAt(CDraw& d, QPoint at)
{
    QImage image(900, 700, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    d.Draw(at.x(), at.y(), &dc, kOutlineZoom, 0, 0, kOutlineAll, 0, 0, 0);
    dc.AttachImage(nullptr);
    return image;
}

// Stays empty when no pixel matches. Each pixel counts as a 1 by 1 rectangle, so right() and
// bottom() are the last inked column and row.
template <class Pred> QRect InkBox(const QImage& image, Pred pred)
{
    QRect r;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (pred(image.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

// The two tests cannot both hold, since blue must be below 100 for one and above 120 for the
// other. Pale rim pixels blended with white match neither.
bool IsFill(QRgb p) { return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100; }
bool IsOutline(QRgb p) { return qBlue(p) > 120 && qRed(p) < 100 && qGreen(p) < 100; }

class TTOutlinePlacement : public ::testing::Test {
protected:
    void SetUp() override { SetGlyphPool(&m_pool); }
    // Runs before the fixture's members are destroyed, so the global pointer never outlives the
    // pool.
    void TearDown() override { SetGlyphPool(nullptr); }
    CGlyphPool m_pool;
};

} // namespace

TEST_F(TTOutlinePlacement, ThickOutlineLiesOnItsLetters)
{
    const char* const texts[] = {"O", "\xEB", "W"};
    const double sizes[] = {48.0, 96.0, 160.0};
    // Half the stroke outside the letter, and the anti-aliased rim.
    const int reach = kOutlineWidth * kOutlineZoom / 2 + 3;
    for (const char* text : texts)
        for (double size : sizes) {
            SCOPED_TRACE(testing::Message() << "text " << text << " size " << size);
            auto plain = OutlineBlock(text, size, 0);
            auto outlined = OutlineBlock(text, size, kOutlineWidth);
            const QPoint at(6000000, 6000000);
            const QImage fillOnly = RenderAt(*plain, at);
            const QImage both = RenderAt(*outlined, at);
            const QRect fill = InkBox(fillOnly, IsFill);
            const QRect line = InkBox(both, IsOutline);
            ASSERT_FALSE(fill.isEmpty());
            ASSERT_FALSE(line.isEmpty()) << "the outline is drawn";
            // Ink touching the border might have been cut off there, and its edge would then say
            // nothing about the outline's real place.
            ASSERT_TRUE(QRect(QPoint(0, 0), both.size()).adjusted(1, 1, -1, -1).contains(line));
            // The reach is 7 pixels: 160 * 0.05 = 8, half of it 4, plus 3.
            EXPECT_LE(std::abs(line.left() - fill.left()), reach);
            EXPECT_LE(std::abs(line.right() - fill.right()), reach);
            EXPECT_LE(std::abs(line.top() - fill.top()), reach);
            EXPECT_LE(std::abs(line.bottom() - fill.bottom()), reach);
            // The fill keeps its place when an outline is added.
            const QRect fillUnder = InkBox(both, [](QRgb p) { return IsFill(p) || IsOutline(p); });
            // The stroke covers the rim of the fill, so both colours are counted together here;
            // black alone would look smaller than the plain letter.
            EXPECT_TRUE(fillUnder.adjusted(-1, -1, 1, 1).contains(fill));
            EXPECT_TRUE(fill.adjusted(-reach, -reach, reach, reach).contains(fillUnder));
        }
}
