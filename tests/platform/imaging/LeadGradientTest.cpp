// Gradient fills: the table of codes, the colours where each shape puts
// them, colour bands, and painting only what the clips let show.
#include "platform/imaging/LeadGradient.h"

#include "platform/gdi/CDC.h"
#include "tests/common/TestOutput.h"

#include <QPainter>
#include <gtest/gtest.h>
#include <set>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGrey = RGB(90, 90, 90);

struct GradientTarget {
    QImage image;
    CDC dc;
    GradientTarget(int w, int h) : image(w, h, QImage::Format_RGB32)
    {
        image.fill(qRgb(90, 90, 90));
        dc.AttachImage(&image);
    }
    COLORREF At(int x, int y)
    {
        const QRgb c = dc.GetImage()->pixel(x, y);
        return RGB(qRed(c), qGreen(c), qBlue(c));
    }
};

// Share of the second colour (0 = red, 1 = blue) at a pixel.
double Blue(GradientTarget& t, int x, int y) { return GetBValue(t.At(x, y)) / 255.0; }

} // namespace

TEST(LeadGradient, EveryOfferedAndOldCodeHasItsRow)
{
    std::set<int> codes;
    for (int c = 1000; c <= 1014; c += 2)
        codes.insert(c);
    for (int c = 1001; c <= 1009; c += 2)
        codes.insert(c);
    codes.insert({2000, 2001, 2002, 2003, 3000, 4000});
    for (int c = 5000; c <= 5007; ++c)
        codes.insert(c);
    int count = 0;
    const GradientStyle* table = GradientTable(&count);
    std::set<int> held;
    for (int i = 0; i < count; ++i)
        held.insert(table[i].code);
    EXPECT_EQ(held, codes);
    for (int c : codes) {
        EXPECT_EQ(GetGradientStyle(c).code, c);
        EXPECT_EQ(GetGradientStyle(-c).code, c);
    }
    for (int other : {0, 7, 999, 1011, 1013, 1016, 2004, 6000, -1})
        EXPECT_EQ(GetGradientStyle(other).code, 1000) << other;
}

TEST(LeadGradient, EachShapePutsItsColoursWhereItsNameSays)
{
    // Probes on a 200 x 100 object: share of the second colour expected at
    // (x, y), within 0.03.
    struct Probe {
        int x, y;
        double blue;
    };
    struct Case {
        int code;
        std::vector<Probe> probes;
    } cases[] = {
        {1000, {{0, 50, 0}, {199, 50, 1}, {100, 0, 0.5}}},
        {1008, {{0, 50, 1}, {199, 50, 0}}},
        {1004, {{100, 0, 0}, {100, 99, 1}, {0, 50, 0.5}}},
        {1012, {{100, 0, 1}, {100, 99, 0}}},
        {1002, {{0, 0, 0}, {199, 99, 1}, {199, 0, 0.667}, {0, 99, 0.333}}},
        {1006, {{199, 0, 0}, {0, 99, 1}}},
        {1010, {{199, 99, 0}, {0, 0, 1}}},
        {1014, {{0, 99, 0}, {199, 0, 1}}},
        // 22.5 degrees: mostly left to right, a little downwards.
        {1001, {{0, 0, 0}, {199, 99, 1}, {199, 0, 0.82}}},
        {2000, {{0, 50, 0}, {199, 50, 0}, {100, 50, 1}, {50, 10, 0.5}}},
        {2001, {{100, 0, 0}, {100, 99, 0}, {100, 50, 1}}},
        {3000, {{100, 50, 1}, {0, 0, 0}, {150, 50, 0.5}, {100, 75, 0.5}}},
        {4000, {{100, 50, 1}, {0, 50, 0}, {150, 50, 0.5}, {150, 74, 0.5}}},
        // Clockwise from the right: below the centre a quarter, left a half.
        {5000, {{190, 51, 0}, {100, 95, 0.25}, {10, 50, 0.5}, {100, 5, 0.75}}},
        {5002, {{95, 95, 0}, {10, 50, 0.25}}},
        // Unknown codes paint from left to right.
        {42, {{0, 50, 0}, {199, 50, 1}}},
    };
    for (const Case& c : cases) {
        GradientTarget t(200, 100);
        ASSERT_TRUE(PaintGradient(t.dc, CRect(0, 0, 200, 100), CRect(0, 0, 200, 100), c.code, kRed, kBlue, 0));
        for (const Probe& p : c.probes) {
            EXPECT_NEAR(Blue(t, p.x, p.y), p.blue, 0.03) << "code " << c.code << " at " << p.x << "," << p.y;
            EXPECT_EQ(GetRValue(t.At(p.x, p.y)) + GetBValue(t.At(p.x, p.y)), 255) << "a mix of the two colours";
        }
    }
}

TEST(LeadGradient, StepsMakeBandsAndNegativeCodesUseASquare)
{
    for (int steps : {1, 2, 4, 100}) {
        GradientTarget t(200, 10);
        PaintGradient(t.dc, CRect(0, 0, 200, 10), CRect(0, 0, 200, 10), 1000, kRed, kBlue, steps);
        std::set<COLORREF> colours;
        for (int x = 0; x < 200; ++x)
            colours.insert(t.At(x, 5));
        EXPECT_EQ(int(colours.size()), steps) << steps;
        EXPECT_EQ(t.At(0, 5), kRed);
        EXPECT_EQ(t.At(199, 5), steps == 1 ? kRed : kBlue);
    }
    // Two bands of four: the first quarter is red, the second a third blue.
    GradientTarget t(200, 10);
    PaintGradient(t.dc, CRect(0, 0, 200, 10), CRect(0, 0, 200, 10), 1000, kRed, kBlue, 4);
    EXPECT_EQ(t.At(49, 5), kRed);
    EXPECT_EQ(t.At(50, 5), RGB(170, 0, 85));

    // -3000 on a wide object: the circle of its width, so the top edge's
    // middle lies halfway out instead of on the ellipse.
    GradientTarget wide(200, 100), square(200, 100);
    PaintGradient(wide.dc, CRect(0, 0, 200, 100), CRect(0, 0, 200, 100), 3000, kRed, kBlue, 0);
    PaintGradient(square.dc, CRect(0, 0, 200, 100), CRect(0, 0, 200, 100), -3000, kRed, kBlue, 0);
    EXPECT_NEAR(Blue(wide, 100, 0), 0, 0.03);
    EXPECT_NEAR(Blue(square, 100, 0), 0.5, 0.03);
    EXPECT_NEAR(Blue(square, 0, 50), 0, 0.03);
}

TEST(LeadGradient, PaintsOnlyWhereTheClipsMeetTheObject)
{
    // The clipped paint is the same picture as the whole one, inside the clip.
    GradientTarget whole(120, 80), part(120, 80);
    const CRect object(10, 10, 110, 70), clip(40, 0, 70, 50);
    PaintGradient(whole.dc, object, CRect(0, 0, 120, 80), 3000, kRed, kBlue, 50);
    ASSERT_TRUE(PaintGradient(part.dc, object, clip, 3000, kRed, kBlue, 50));
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            const bool inside = x >= 40 && x < 70 && y >= 10 && y < 50;
            ASSERT_EQ(part.At(x, y), inside ? whole.At(x, y) : kGrey) << x << "," << y;
        }
    // The context's clip region cuts further; a clip beside the object paints nothing.
    GradientTarget round(120, 80);
    CRgn ellipse;
    ellipse.CreateEllipticRgn(10, 10, 110, 70);
    round.dc.SelectClipRgn(&ellipse);
    EXPECT_TRUE(PaintGradient(round.dc, object, CRect(0, 0, 120, 80), 1000, kRed, kBlue, 0));
    EXPECT_EQ(round.At(12, 12), kGrey);
    EXPECT_NE(round.At(60, 40), kGrey);
    EXPECT_FALSE(PaintGradient(round.dc, object, CRect(110, 0, 120, 80), 1000, kRed, kBlue, 0));
}

TEST(LeadGradient, AHugeObjectPaintsItsVisiblePart)
{
    // An object 50 times the 100 x 80 device, seen at its middle: a linear
    // gradient shows its middle colours there.
    GradientTarget t(100, 80);
    const CRect huge(-2450, -1960, 2550, 2040);
    ASSERT_TRUE(PaintGradient(t.dc, huge, CRect(0, 0, 100, 80), 1000, kRed, kBlue, 0));
    EXPECT_NEAR(Blue(t, 0, 40), 0.49, 0.02);
    EXPECT_NEAR(Blue(t, 99, 40), 0.51, 0.02);
    // A side of two billion pixels is laid out without overflow.
    GradientTarget far(10, 10);
    EXPECT_TRUE(PaintGradient(far.dc, CRect(-1000000000, 0, 1000000000, 10), CRect(0, 0, 10, 10), 1000, kRed,
                              kBlue, 0));
    EXPECT_NEAR(Blue(far, 5, 5), 0.5, 0.02);
}

TEST(LeadGradient, GalleryOfEveryCode)
{
    int count = 0;
    const GradientStyle* table = GradientTable(&count);
    std::vector<int> codes;
    for (int i = 0; i < count; ++i)
        codes.push_back(table[i].code);
    codes.insert(codes.end(), {-3000, -4000, 7});
    const int columns = 8, w = 96, h = 64;
    QImage gallery(columns * (w + 8), int((codes.size() + columns - 1) / columns) * (h + 22),
                   QImage::Format_RGB32);
    gallery.fill(Qt::white);
    CDC dc;
    ASSERT_TRUE(dc.AttachImage(&gallery));
    for (size_t i = 0; i < codes.size(); ++i) {
        const int x = int(i % columns) * (w + 8) + 4, y = int(i / columns) * (h + 22) + 4;
        const CRect r(x, y, x + w, y + h);
        EXPECT_TRUE(PaintGradient(dc, r, r, codes[i], RGB(250, 220, 40), RGB(30, 60, 160), 100));
    }
    QPainter label(dc.GetImage());
    for (size_t i = 0; i < codes.size(); ++i)
        label.drawText(QRect(int(i % columns) * (w + 8) + 4, int(i / columns) * (h + 22) + h + 6, w, 14),
                       Qt::AlignCenter, QString::number(codes[i]));
    label.end();
    EXPECT_TRUE(gallery.save(pavo_test::OutputFile("gradient-codes.png")));
}
