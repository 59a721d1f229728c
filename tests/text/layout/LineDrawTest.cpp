// Drawing of laid-out lines into an image, probed by pixels.
#include "platform/afx/CRect.h"
#include "platform/gdi/CDC.h"
#include "tests/text/StoryFixture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cstring>

using namespace text_test;

namespace {

constexpr double kZoom1 = 0.05;

// Frames of lines 1000000 units apart, cells 600000 wide, in Arial 24
// points of the given colour. At zoom 0.05 (kZoom1) a line is 50 pixels
// high and a cell 30 wide.
std::unique_ptr<CNewBlock> DrawnStory(const FrameLines& lines, COLORREF colour)
{
    std::unique_ptr<CNewBlock> story = MakeStory({lines});
    CBlock& frame = *story->m_frames[0];
    frame.m_width = 20000000;
    frame.m_height = 2500000;
    for (unsigned l = 0; l < frame.m_lineCount; ++l) {
        CTextLine& line = *frame.m_lines[l];
        line.m_bottom = int(l + 1) * 1000000;
        line.m_height = 1000000;
        line.m_descent = 250000;
        for (unsigned c = 0; c < line.m_cellCount; ++c) {
            line.m_cells[c].m_x *= 6000;
            line.m_cells[c].m_width *= 6000;
        }
    }
    for (unsigned p = 0; p < story->m_paragraphCount; ++p) {
        CCharAttr& run = story->m_paragraphs[p]->m_runs[0];
        std::strcpy(run.m_logFont.lfFaceName, "Arial");
        run.m_logFont.lfHeight = 24;
        run.m_logFont.lfWeight = 700;
        run.m_color = colour;
    }
    return story;
}

struct Counts {
    int colour = 0, other = 0;
};

Counts CountPixels(const QImage& image, QRgb colour, QRect area)
{
    Counts n;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xFFFFFF;
            if (p == (colour & 0xFFFFFF))
                ++n.colour;
            else if (p != 0xFFFFFF)
                ++n.other;
        }
    return n;
}

QImage Paint(const CNewBlock& story, double zoom, int mode)
{
    QImage image(int(1000 * zoom / kZoom1) + 8, int(160 * zoom / kZoom1) + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    story.m_frames[0]->Draw(0, 0, &dc, zoom, 0, 0, CRect(0, 0, 1000000, 1000000), story.m_paragraphs, mode);
    dc.DeleteDC();
    return image;
}

} // namespace

TEST(LineDraw, ModesColourTheTextAndOverflowingLinesAreNotDrawn)
{
    // Three lines: the third ends below the frame's height.
    const std::unique_ptr<CNewBlock> story = DrawnStory({"HH\r", "HH\r", "HH\r"}, 0x0000FF);
    for (double k : {1.0, 4.0}) {
        const double zoom = kZoom1 * k;
        const QImage normal = Paint(*story, zoom, 1);
        const auto band = [&](int line) { return QRect(0, int(line * 50 * k), int(60 * k), int(50 * k)); };
        EXPECT_GT(CountPixels(normal, qRgb(255, 0, 0), band(0)).colour, 10) << zoom;
        EXPECT_GT(CountPixels(normal, qRgb(255, 0, 0), band(1)).colour, 10) << zoom;
        EXPECT_EQ(CountPixels(normal, qRgb(255, 0, 0), band(2)).colour, 0) << zoom;

        const QImage grey = Paint(*story, zoom, 2);
        const Counts g = CountPixels(grey, qRgb(0xC4, 0xC4, 0xC4), band(0));
        EXPECT_GT(g.colour, 10) << zoom;
        EXPECT_EQ(CountPixels(grey, qRgb(255, 0, 0), band(0)).colour, 0) << zoom;
    }
    // The first line is drawn even when it overflows the frame.
    story->m_frames[0]->m_height = 1000;
    const QImage first = Paint(*story, kZoom1, 1);
    EXPECT_GT(CountPixels(first, qRgb(255, 0, 0), QRect(0, 0, 60, 50)).colour, 10);
    EXPECT_EQ(CountPixels(first, qRgb(255, 0, 0), QRect(0, 50, 60, 50)).colour, 0);
}

TEST(LineDraw, HyphenationMarksAndCapitals)
{
    // "ab" broken with flag2 3 draws a hyphen after b: ink right of the
    // last cell; with flag2 0 nothing is there.
    for (int flag2 : {0, 3, 11}) {
        const std::unique_ptr<CNewBlock> story = DrawnStory({"ab\r"}, 0);
        story->m_paragraphs[0]->m_runs[0].m_flag2 = flag2;
        const QImage image = Paint(*story, kZoom1, 1);
        const Counts right = CountPixels(image, qRgb(0, 0, 0), QRect(61, 0, 28, 50));
        EXPECT_EQ(right.colour + right.other > 5, flag2 != 0) << flag2;
    }
    // Small capitals draw lower-case letters taller than the plain run.
    const std::unique_ptr<CNewBlock> plain = DrawnStory({"xx\r"}, 0);
    const std::unique_ptr<CNewBlock> small = DrawnStory({"xx\r"}, 0);
    small->m_paragraphs[0]->m_runs[0].m_flags = 2;
    const auto topInk = [](const QImage& image) {
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 240; ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                    return y;
        return 200;
    };
    EXPECT_LT(topInk(Paint(*small, 4 * kZoom1, 1)), topInk(Paint(*plain, 4 * kZoom1, 1)));
}
