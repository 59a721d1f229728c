// The picture formats Qt cannot handle, through GraphicsMagick in its own
// module, opened at the first such picture.
#include "platform/imaging/LeadFile.h"

#include "platform/imaging/LeadPixels.h"

#include "platform/imaging/magick/PavoMagick.h"
#include "platform/win/LateLibrary.h"

using namespace lead_detail;

namespace {

#define PAVO_MAGICK_FUNCTIONS(F) \
    F(pavo_magick_limits) F(pavo_magick_ping) F(pavo_magick_read) F(pavo_magick_write)

struct MagickApi {
    PAVO_MAGICK_FUNCTIONS(PAVO_LATE_MEMBER)
};

// The module, opened at the first picture it reads or writes, with the
// limits of the moment; null when it cannot be (the user is told once).
const MagickApi* initialise()
{
    static LateLibrary library("pavo_magick.so", AFX_IDS_LATE_PICTURE, true);
    const MagickApi* api = library.Table<MagickApi>(
        [](LateLibrary& lib, MagickApi& api) { return PAVO_MAGICK_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true; });
    if (api) {
        const LeadLimits limits = L_GetLimits();
        api->pavo_magick_limits(limits.maxPixels, limits.maxBytes);
    }
    return api;
}

} // namespace

namespace lead_detail {

int magickPing(const QByteArray& data, const char* magick, int* width, int* height, int* bitsPerPixel)
{
    const MagickApi* api = initialise();
    if (!api)
        return ERROR_FEATURE_NOT_SUPPORTED;
    long long columns = 0, rows = 0;
    int matte = 0, palette = 0;
    if (api->pavo_magick_ping(data.constData(), size_t(data.size()), magick, &columns, &rows, &matte, &palette))
        return ERROR_FILE_FORMAT;
    *width = int(columns);
    *height = int(rows);
    *bitsPerPixel = matte ? 32 : palette ? 8 : 24;
    return checkSize(std::int64_t(columns), std::int64_t(rows), 32);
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
    // ARGB32 rows are exactly 4 x width bytes: one block for the whole picture.
    if (initialise()->pavo_magick_read(data.constData(), size_t(data.size()), magick, width, height, pixels.bits()))
        return ERROR_FILE_FORMAT;
    L_FreeBitmap(bitmap);
    result = L_BitmapFromImage(bitmap, depth == 32 ? pixels : pixels.convertToFormat(QImage::Format_RGB32));
    if (result == SUCCESS && depth == 8) // a palette picture: exact, at most 256 colours
        result = L_ColorResBitmap(bitmap, bitmap, 8, CRF_OPTIMIZEDPALETTE);
    return result;
}

int magickWrite(const struct_LEAD_Bitmap* bitmap, const char* magick, QByteArray* out)
{
    const MagickApi* api = initialise();
    if (!api)
        return ERROR_FEATURE_NOT_SUPPORTED;
    const QImage argb = shownImage(bitmap).convertToFormat(QImage::Format_ARGB32);
    if (argb.isNull())
        return ERROR_NO_MEMORY;
    out->clear();
    const auto append = [](void* to, const void* bytes, size_t size) {
        static_cast<QByteArray*>(to)->append(static_cast<const char*>(bytes), qsizetype(size));
    };
    if (api->pavo_magick_write(argb.constBits(), argb.width(), argb.height(), bitmap->BitsPerPixel == 32,
                               bitmap->BitsPerPixel <= 8, bitmap->XResolution, bitmap->YResolution, magick, out,
                               append))
        return ERROR_FILE_WRITE;
    return out->isEmpty() ? ERROR_FILE_WRITE : SUCCESS;
}

} // namespace lead_detail
