/*
 * Probes, decodes and encodes pictures in memory through Magick++, behind C functions that turn a
 * std::exception into the result 1. The ping gives the size a caller needs to allocate its pixel
 * buffer; the read decodes again and accepts only that size. Both go through decode(), and the
 * write runs the other way, from BGRA bytes to an encoded blob. pavo_magick_limits also
 * initialises the library, so it has to be called before the others.
 */
#include "platform/imaging/magick/PavoMagick.h"

#include <Magick++.h>
#include <mutex>

namespace {

// Reads the header only (ping) or the whole picture.
void decode(Magick::Image* image, const void* data, size_t size, const char* magick, bool ping)
{
    Magick::Blob blob(data, size);
    image->quiet(true); // warnings are not failures
    // Set before the blob is parsed, since the format name guides the choice of decoder.
    image->magick(magick);
    if (ping)
        image->ping(blob);
    else
        image->read(blob);
}

} // namespace

extern "C" void pavo_magick_limits(long long maxPixels, long long maxBytes)
{
    static std::once_flag once;
    // Later calls skip the initialisation and only renew the two limits, which hold for the whole
    // library, not for one picture.
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
    // The decoder refuses on its own what the caller's limits would refuse anyway.
    MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, MagickLib::magick_int64_t(maxPixels));
    MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, MagickLib::magick_int64_t(maxBytes));
}

extern "C" int pavo_magick_ping(const void* data, size_t size, const char* magick, long long* width,
                                long long* height, int* matte, int* palette)
{
    try {
        Magick::Image image;
        decode(&image, data, size, magick, true);
        *width = (long long)image.columns();
        *height = (long long)image.rows();
        *matte = image.matte() ? 1 : 0;
        *palette = image.classType() == Magick::PseudoClass ? 1 : 0;
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

extern "C" int pavo_magick_read(const void* data, size_t size, const char* magick, int width, int height,
                                unsigned char* bgra)
{
    try {
        Magick::Image image;
        decode(&image, data, size, magick, false);
        // The write below fills 4 x width x height bytes of the caller's buffer, 20000 for 100 x
        // 50, so a picture of another size must stop here.
        if (int(image.columns()) != width || int(image.rows()) != height)
            return 1;
        image.write(0, 0, size_t(width), size_t(height), "BGRA", Magick::CharPixel, bgra);
        return 0;
    } catch (const std::exception&) {
        return 1;
    }
}

extern "C" int pavo_magick_write(const unsigned char* bgra, int width, int height, int alpha, int palette, int xDpi,
                                 int yDpi, const char* magick, void* out,
                                 void (*append)(void* out, const void* data, size_t size))
{
    try {
        // Both maps take four bytes a pixel; P is padding, so the fourth byte of an opaque picture
        // is ignored.
        Magick::Image image(size_t(width), size_t(height), alpha ? "BGRA" : "BGRP", Magick::CharPixel, bgra);
        image.matte(alpha != 0);
        if (palette)
            image.type(Magick::PaletteType); // exact for at most 256 colours
        if (xDpi > 0 && yDpi > 0) {
            image.resolutionUnits(Magick::PixelsPerInchResolution);
            image.density(Magick::Geometry(size_t(xDpi), size_t(yDpi)));
        }
        image.magick(magick);
        Magick::Blob blob;
        image.write(&blob);
        // The blob dies with this block, so append must copy what it wants to keep. An empty
        // result still reaches it, with length 0, and is then reported as 1.
        append(out, blob.data(), blob.length());
        return blob.length() ? 0 : 1;
    } catch (const std::exception&) {
        return 1;
    }
}
