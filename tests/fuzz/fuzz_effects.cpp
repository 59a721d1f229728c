// Runs every effect the program computes itself with parameters taken from
// the input (from 0 through 2^31 and above) on pictures of 1 x 1 to
// 300 x 200 pixels: no read or write outside a bitmap, no hang.
// Seeds: tests/data/fuzz/effects
// Core
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"
#include "tests/fuzz/FuzzGui.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_gui::StartOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const DWORD shape = fuzz_gui::TakeField(data, size);
    const int w = 1 + int(shape % 300), h = 1 + int((shape >> 9) % 200);
    const bool alpha = shape & 0x80000000u;
    QImage image(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 13, (x ^ y) & 255, alpha ? (x * y) & 255 : 255));
    CDIB dib;
    L_BitmapFromImage(&dib.m_bmpOriginal, image);
    dib.ApplyEffects();
    while (size >= 4) {
        SEffet e;
        static constexpr int kKinds[] = {11, 25, 26, 27, 28, 29, 30, 31, 35, 39, 40, 41, 42};
        e.m_nType = kKinds[fuzz_gui::TakeField(data, size) % (sizeof kKinds / sizeof kKinds[0])];
        DWORD* params[] = {&e.m_nParam1, &e.m_nParam2, &e.m_nParam3, &e.m_nParam4, &e.m_nParam5,
                           &e.m_nParam6, &e.m_nParam7, &e.m_nParam8, &e.m_nParam9, &e.m_nParam10};
        for (DWORD* p : params)
            *p = fuzz_gui::TakeField(data, size);
        dib.ApplyComputedEffect(e);
        if (dib.m_bmpResult.Width != w || dib.m_bmpResult.Height != h)
            std::abort();
    }
    return 0;
}
