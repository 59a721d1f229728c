/*
 * Runs the flood fill on small pictures written as rows of letters and reads the mask back as rows
 * of '#' and '.', so that a failure can be seen as a picture. Each picture becomes a 24-bit source
 * and an 8-bit mask of the same size. The colour comparison is checked by itself first, and a comb
 * too large to write out is checked by counting pixels.
 */
#include "drawing/FloodFill.h"

#include "platform/imaging/LeadBitmap.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Rows = std::vector<std::string>;

// Letters of the pictures: a and b one red step apart, c and d far from both.
COLORREF ColourOf(char c)
{
    // From a to b is a distance of 1, which tolerance 1 leaves out and tolerance 2 takes in. From
    // a to d is about 173 and from a to c about 222. A letter without a case of its own counts as
    // d.
    switch (c) {
    case 'a': return RGB(100, 100, 100);
    case 'b': return RGB(101, 100, 100);
    case 'c': return RGB(228, 228, 228); // a with 0x80 added to each byte
    default: return RGB(0, 0, 200);
    }
}

struct Bitmaps {
    struct_LEAD_Bitmap source, mask;
    explicit Bitmaps(int width, int height)
    {
        // These are EXPECT checks because gtest's fatal ones return from the function, which a
        // constructor does not allow. The mask has to start white, since Filled takes a 0 for a
        // filled pixel.
        EXPECT_EQ(L_CreateBitmap(&source, width, height, 24), SUCCESS);
        EXPECT_EQ(L_CreateBitmap(&mask, width, height, 8), SUCCESS);
        L_FillBitmap(&mask, RGB(255, 255, 255));
    }
    explicit Bitmaps(const Rows& picture) : Bitmaps(int(picture[0].size()), int(picture.size()))
    {
        // The pixel calls take the row before the column, while FloodFillMask takes the column
        // first.
        for (int r = 0; r < int(picture.size()); ++r)
            for (int x = 0; x < int(picture[r].size()); ++x)
                L_PutPixelColor(&source, r, x, ColourOf(picture[r][x]));
    }
    ~Bitmaps()
    {
        L_FreeBitmap(&source);
        L_FreeBitmap(&mask);
    }
    bool Filled(int row, int x) const { return L_GetPixelColor(&mask, row, x) == 0; }
    // The mask as rows of '#' (filled) and '.'.
    Rows Mask() const
    {
        Rows rows(source.Height, std::string(source.Width, '.'));
        for (int r = 0; r < source.Height; ++r)
            for (int x = 0; x < source.Width; ++x)
                if (Filled(r, x))
                    rows[r][x] = '#';
        return rows;
    }
};

TEST(FloodFill, ColorsCloseIsStrictlyBelowTheTolerance)
{
    struct Case { COLORREF a, b; int tolerance; BOOL expected; };
    // The sum of the squared channel differences must be below the squared tolerance. Black to
    // white is 3 * 65025 = 195075, which lies between 441 squared (194481) and 442 squared
    // (195364). Tolerance 0 takes nothing, not even an equal colour.
    const Case cases[] = {
        {RGB(0, 0, 0), RGB(0, 4, 3), 5, FALSE}, // 16 + 9 is not below 25
        {RGB(0, 0, 0), RGB(0, 4, 3), 6, TRUE},
        {RGB(0, 4, 3), RGB(0, 0, 0), 5, FALSE},
        {RGB(7, 7, 7), RGB(7, 7, 7), 1, TRUE},
        {RGB(7, 7, 7), RGB(7, 7, 7), 0, FALSE},
        {RGB(0, 0, 0), RGB(255, 255, 255), 442, TRUE},
        {RGB(0, 0, 0), RGB(255, 255, 255), 441, FALSE},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ColorsClose(c.a, c.b, c.tolerance), c.expected)
            << std::hex << c.a << " " << c.b << std::dec << " tolerance " << c.tolerance;
}

TEST(FloodFill, MarksTheConnectedCloseRegion)
{
    struct Case { const char* what; Rows picture; int column, row, tolerance; Rows expected; };
    // Pixels connect through their four sides. In the first picture the a in row 1, column 2
    // touches the filled region only at a corner and stays out at tolerance 1. A seed outside the
    // picture leaves the mask as it was.
    const Case cases[] = {
        {"tolerance 1 takes the seed colour only", {"aab", "aba", "bba"}, 0, 0, 1, {"##.", "#..", "..."}},
        {"tolerance 2 takes one step more", {"aab", "aba", "bba"}, 0, 0, 2, {"###", "###", "###"}},
        {"a diagonal gap is not crossed", {"aad", "ada", "daa"}, 0, 0, 1, {"##.", "#..", "..."}},
        {"around an island and into a pocket", {"aaaaa", "addda", "adada", "aaaaa"}, 0, 0, 1,
         {"#####", "#...#", "#.#.#", "#####"}},
        {"a seed on the last row fills upwards", {"ada", "ada", "aaa"}, 1, 2, 1, {"#.#", "#.#", "###"}},
        {"a U filled from the top of one arm", {"adada", "adada", "aaada"}, 2, 0, 1,
         {"#.#..", "#.#..", "###.."}},
        {"a tolerance wide enough for every colour", {"acd", "dca", "cad"}, 1, 1, 1000,
         {"###", "###", "###"}},
        {"a seed outside the picture", {"aa", "aa"}, 2, 0, 1, {"..", ".."}},
        {"a seed above the picture", {"aa", "aa"}, 0, -1, 1, {"..", ".."}},
    };
    for (const Case& c : cases) {
        Bitmaps b(c.picture);
        FloodFillMask(&b.source, &b.mask, c.column, c.row, RGB(1, 2, 3), c.tolerance);
        EXPECT_EQ(b.Mask(), c.expected) << c.what;
    }
}

// Seeded at one end of its back, a comb's teeth are all found in one scan of
// the row below and wait together: far more than a list of 10000 holds.
TEST(FloodFill, FillsACombWithMoreThanTenThousandTeethWhole)
{
    // Row 0 is the comb's back, and each even column is a tooth going down the three rows below
    // it.
    const int teeth = 12000, width = 2 * teeth, height = 4;
    Bitmaps b(width, height);
    L_FillBitmap(&b.source, ColourOf('d'));
    for (int x = 0; x < width; ++x)
        L_PutPixelColor(&b.source, 0, x, ColourOf('a'));
    for (int x = 0; x < width; x += 2)
        for (int r = 1; r < height; ++r)
            L_PutPixelColor(&b.source, r, x, ColourOf('a'));

    FloodFillMask(&b.source, &b.mask, 0, 0, 0, 1);

    int filled = 0, strays = 0;
    // The source colour picks the counter, so a mark in a gap counts as a stray. The whole comb is
    // 24000 + 12000 * 3 = 60000 pixels.
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x)
            (ColourOf('a') == L_GetPixelColor(&b.source, r, x) ? filled : strays) += b.Filled(r, x) ? 1 : 0;
    EXPECT_EQ(filled, width + teeth * (height - 1));
    EXPECT_EQ(strays, 0);
}

} // namespace
