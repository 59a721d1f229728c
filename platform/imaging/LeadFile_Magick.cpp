// The picture formats Qt cannot handle, through GraphicsMagick.
#include "platform/imaging/LeadFile.h"

#include "platform/imaging/LeadPixels.h"

#include <Magick++.h>
#include <mutex>

using namespace lead_detail;

namespace {

void initialise()
{
    static std::once_flag once;
    std::call_once(once, [] { Magick::InitializeMagick(nullptr); });
    // The decoder refuses on its own what our limits would refuse anyway.
    const LeadLimits limits = L_GetLimits();
    MagickLib::SetMagickResourceLimit(MagickLib::PixelsResource, limits.maxPixels);
    MagickLib::SetMagickResourceLimit(MagickLib::MemoryResource, limits.maxBytes);
}

// Reads the header only (ping) or the whole picture.
void decode(Magick::Image* image, const QByteArray& data, const char* magick, bool ping)
{
    Magick::Blob blob(data.constData(), size_t(data.size()));
    image->quiet(true); // warnings are not failures
    image->magick(magick);
    if (ping)
        image->ping(blob);
    else
        image->read(blob);
}

} // namespace

namespace lead_detail {

int magickPing(const QByteArray& data, const char* magick, int* width, int* height, int* bitsPerPixel)
{
    initialise();
    try {
        Magick::Image image;
        decode(&image, data, magick, true);
        *width = int(image.columns());
        *height = int(image.rows());
        *bitsPerPixel = image.matte() ? 32 : image.classType() == Magick::PseudoClass ? 8 : 24;
        return checkSize(std::int64_t(image.columns()), std::int64_t(image.rows()), 32);
    } catch (const std::exception&) {
        return ERROR_FILE_FORMAT;
    }
}

int magickRead(const QByteArray& data, const char* magick, struct_LEAD_Bitmap* bitmap)
{
    int width = 0, height = 0, depth = 0;
    int result = magickPing(data, magick, &width, &height, &depth);
    if (result != SUCCESS)
        return result;
    QImage pixels = allocate(width, height, QImage::Format_ARGB32, &result);
    if (pixels.isNull())
        return result;
    try {
        Magick::Image image;
        decode(&image, data, magick, false);
        if (int(image.columns()) != width || int(image.rows()) != height)
            return ERROR_FILE_FORMAT;
        // ARGB32 rows are exactly 4 x width bytes: one block for the whole picture.
        image.write(0, 0, size_t(width), size_t(height), "BGRA", Magick::CharPixel, pixels.bits());
    } catch (const std::exception&) {
        return ERROR_FILE_FORMAT;
    }
    L_FreeBitmap(bitmap);
    result = L_BitmapFromImage(bitmap, depth == 32 ? pixels : pixels.convertToFormat(QImage::Format_RGB32));
    if (result == SUCCESS && depth == 8) // a palette picture: exact, at most 256 colours
        result = L_ColorResBitmap(bitmap, bitmap, 8, CRF_OPTIMIZEDPALETTE);
    return result;
}

int magickWrite(const struct_LEAD_Bitmap* bitmap, const char* magick, QByteArray* out)
{
    initialise();
    const QImage argb = shownImage(bitmap).convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return ERROR_NO_MEMORY;
    try {
        const bool alpha = bitmap->BitsPerPixel == 32;
        Magick::Image image(size_t(argb.width()), size_t(argb.height()), alpha ? "BGRA" : "BGRP",
                            Magick::CharPixel, argb.constBits());
        image.matte(alpha);
        if (bitmap->BitsPerPixel <= 8)
            image.type(Magick::PaletteType); // exact for at most 256 colours
        if (bitmap->XResolution > 0 && bitmap->YResolution > 0) {
            image.resolutionUnits(Magick::PixelsPerInchResolution);
            image.density(Magick::Geometry(size_t(bitmap->XResolution), size_t(bitmap->YResolution)));
        }
        image.magick(magick);
        Magick::Blob blob;
        image.write(&blob);
        *out = QByteArray(static_cast<const char*>(blob.data()), qsizetype(blob.length()));
    } catch (const std::exception&) {
        return ERROR_FILE_WRITE;
    }
    return out->isEmpty() ? ERROR_FILE_WRITE : SUCCESS;
}

} // namespace lead_detail
