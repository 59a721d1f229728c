// Runs every effect the program computes itself with parameters taken from
// the input (from 0 through 2^31 and above) on pictures of 1 x 1 to
// 300 x 200 pixels: no read or write outside a bitmap, no hang.
// Seeds: tests/data/fuzz/effects
// Core
#include "pictures/CDIB.h"
#include "pictures/SEffet.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

DWORD Take(const std::uint8_t*& data, std::size_t& size)
{
    DWORD v = 0;
    const std::size_t n = std::min<std::size_t>(size, 4);
    std::memcpy(&v, data, n);
    data += n;
    size -= n;
    return v;
}

} // namespace

extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt6Gui.so\nleak:libfreetype.so\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    const DWORD shape = Take(data, size);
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
        e.m_nType = kKinds[Take(data, size) % (sizeof kKinds / sizeof kKinds[0])];
        DWORD* params[] = {&e.m_nParam1, &e.m_nParam2, &e.m_nParam3, &e.m_nParam4, &e.m_nParam5,
                           &e.m_nParam6, &e.m_nParam7, &e.m_nParam8, &e.m_nParam9, &e.m_nParam10};
        for (DWORD* p : params)
            *p = Take(data, size);
        dib.ApplyComputedEffect(e);
        if (dib.m_bmpResult.Width != w || dib.m_bmpResult.Height != h)
            std::abort();
    }
    return 0;
}
