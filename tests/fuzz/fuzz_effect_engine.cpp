// Runs effect lists read from the input (kinds 0 to 44, every field from 0
// through 2^31 and above, a combine picture of its own size) through the
// effect engine on pictures of 1 x 1 to 64 x 48 pixels, opaque, keyed or
// with alpha: no read or write outside a bitmap, no hang, no large
// allocation, and the picture keeps its size.
// Seeds: tests/data/fuzz/effect-engine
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
    const int w = 1 + int(shape % 64), h = 1 + int((shape >> 6) % 48);
    const int mode = int((shape >> 12) % 3);
    QImage image(w, h, mode == CDIB::kAlphaMask ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 13, (x ^ y) & 255, (x * y) & 255));
    CDIB dib;
    L_BitmapFromImage(&dib.m_bmpOriginal, image);
    if (mode == CDIB::kColorKey) {
        dib.m_bmpOriginal.Flags.Transparency = true;
        dib.m_bmpOriginal.Transparency = RGB(7, 13, 1);
    }
    dib.ApplyEffects();
    for (int records = 0; records < 4 && size >= 4; ++records) {
        SEffet e;
        e.m_nType = int(fuzz_gui::TakeField(data, size) % 45);
        for (DWORD* p : {&e.m_nParam1, &e.m_nParam2, &e.m_nParam3, &e.m_nParam4, &e.m_nParam5, &e.m_nParam6,
                         &e.m_nParam7, &e.m_nParam8, &e.m_nParam9, &e.m_nParam10})
            *p = fuzz_gui::TakeField(data, size);
        if (e.m_nType == SEffet::kCombine) {
            e.m_pBitmap = new struct_LEAD_Bitmap;
            L_BitmapFromImage(e.m_pBitmap, image.mirrored(true, false));
        }
        dib.AddEffect(e, FALSE);
    }
    dib.ApplyEffects();
    if (dib.m_bmpResult.Width != w || dib.m_bmpResult.Height != h)
        std::abort();
    return 0;
}
