// libtiff allocates for a strip or a tile what the file's tags say, which a
// few hundred bytes can make hundreds of gigabytes: the sizes are checked
// against the kit's caps before Qt's reader decodes the picture.
#include "platform/imaging/LeadFile.h"

#include "platform/imaging/LeadPixels.h"

#include "platform/win/LateLibrary.h"

#include "LateLibraries.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>

namespace {

// Runs libtiff over a picture held in memory, either to measure the buffers its tags ask for or to
// decode it to 32-bit pixels. Both entry points open it through openTiff, which passes a TiffBytes
// as the handle for the callbacks; tiffRead and tiffSeek share its position. The bytes are
// borrowed, so they and the TiffBytes must outlive the TIFF handle, which is closed before either
// function returns. TiffLibrary has to be tested before the first use of Tiff.
struct TiffBytes {
    const QByteArray* data;
    toff_t at = 0;
};

// Expanded twice, as the members of TiffApi and as the binding expression in TiffLibrary, so a
// further libtiff function needs its name only here.
#define PAVO_TIFF_FUNCTIONS(F) \
    F(TIFFOpenOptionsAlloc) F(TIFFOpenOptionsSetMaxSingleMemAlloc) F(TIFFOpenOptionsSetErrorHandlerExtR) \
    F(TIFFOpenOptionsSetWarningHandlerExtR) F(TIFFClientOpenExt) F(TIFFOpenOptionsFree) F(TIFFIsTiled) \
    F(TIFFTileSize64) F(TIFFStripSize64) F(TIFFTileRowSize64) F(TIFFScanlineSize64) F(TIFFGetFieldDefaulted) \
    F(TIFFClose) F(TIFFGetField) F(TIFFReadRGBAImageOriented)

struct TiffApi {
    PAVO_TIFF_FUNCTIONS(PAVO_LATE_MEMBER)
};

// libtiff, opened at the first TIFF picture; null when it cannot be (the
// user is told once).
const TiffApi* TiffLibrary()
{
    static LateLibrary library(PAVO_LIBRARY_TIFF, AFX_IDS_LATE_PICTURE);
    return library.Table<TiffApi>([](LateLibrary& lib, TiffApi& api) {
        return PAVO_TIFF_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true;
    });
}

// Dereferences without a test; the entry points return early when TiffLibrary gives null.
const TiffApi& Tiff() { return *TiffLibrary(); }

tmsize_t tiffRead(thandle_t h, void* buffer, tmsize_t size)
{
    auto* s = static_cast<TiffBytes*>(h);
    const toff_t total = toff_t(s->data->size());
    // A seek may leave the position past the end. Stopping here keeps the unsigned subtraction
    // below from wrapping.
    if (s->at >= total || size <= 0)
        return 0;
    // Near the end the read is short: 20 bytes asked for at position 90 of 100 give 10.
    const tmsize_t n = tmsize_t(std::min<toff_t>(toff_t(size), total - s->at));
    std::memcpy(buffer, s->data->constData() + s->at, size_t(n));
    s->at += toff_t(n);
    return n;
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return 0; }

toff_t tiffSeek(thandle_t h, toff_t offset, int whence)
{
    auto* s = static_cast<TiffBytes*>(h);
    const toff_t base = whence == SEEK_CUR ? s->at : whence == SEEK_END ? toff_t(s->data->size()) : 0;
    s->at = base + offset;
    return s->at;
}

// The bytes belong to the caller, so there is nothing to release.
int tiffClose(thandle_t) { return 0; }
toff_t tiffSize(thandle_t h) { return toff_t(static_cast<TiffBytes*>(h)->data->size()); }
// Zero means no mapping, and the m in the open mode turns mapping off as well, so libtiff fetches
// its data through tiffRead.
int tiffMap(thandle_t, void**, toff_t*) { return 0; }
void tiffUnmap(thandle_t, void*, toff_t) {}
// Returning 1 marks the message as handled, which keeps libtiff from passing it to its global
// handlers.
int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// libtiff on the bytes, its own allocations held to the byte cap.
TIFF* openTiff(TiffBytes* source)
{
    TIFFOpenOptions* options = Tiff().TIFFOpenOptionsAlloc();
    if (!options)
        return nullptr;
    Tiff().TIFFOpenOptionsSetMaxSingleMemAlloc(options, tmsize_t(L_GetLimits().maxBytes));
    Tiff().TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
    Tiff().TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
    TIFF* tiff = Tiff().TIFFClientOpenExt("picture", "rm", source, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize,
                                   tiffMap, tiffUnmap, options);
    // libtiff has taken over the settings by now, so the options are freed whether or not the open
    // succeeded.
    Tiff().TIFFOpenOptionsFree(options);
    return tiff;
}

} // namespace

namespace lead_detail {

int tiffCheckBuffers(const QByteArray& data, bool* planes)
{
    if (!TiffLibrary())
        return ERROR_FEATURE_NOT_SUPPORTED;
    TiffBytes source{&data};
    TIFF* tiff = openTiff(&source);
    if (!tiff)
        return ERROR_FILE_FORMAT;
    // The first picture is the one read.
    const std::uint64_t block = Tiff().TIFFIsTiled(tiff) ? Tiff().TIFFTileSize64(tiff) : Tiff().TIFFStripSize64(tiff);
    const std::uint64_t row = Tiff().TIFFIsTiled(tiff) ? Tiff().TIFFTileRowSize64(tiff) : Tiff().TIFFScanlineSize64(tiff);
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    Tiff().TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
    *planes = planar == PLANARCONFIG_SEPARATE;
    // Closed before the sizes are judged, so both results leave no handle open.
    Tiff().TIFFClose(tiff);
    const auto cap = std::uint64_t(L_GetLimits().maxBytes);
    // The sizes stay 64-bit up to this comparison: a 100000 x 100000 picture of 8-bit RGB in one
    // strip needs 30,000,000,000 bytes, which would wrap in 32 bits.
    return block > cap || row > cap ? ERROR_NO_MEMORY : SUCCESS;
}

int tiffReadRgba(const QByteArray& data, struct_LEAD_Bitmap* bitmap)
{
    if (!TiffLibrary())
        return ERROR_FEATURE_NOT_SUPPORTED;
    TiffBytes source{&data};
    TIFF* tiff = openTiff(&source);
    if (!tiff)
        return ERROR_FILE_FORMAT;
    std::uint32_t width = 0, height = 0;
    Tiff().TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    Tiff().TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    int result = checkSize(width, height, 32);
    QImage image;
    if (result == SUCCESS)
        image = allocate(int(width), int(height), QImage::Format_ARGB32, &result);
    // Null after a refused size as well as after a failed allocation; result holds the code for
    // either.
    if (image.isNull()) {
        Tiff().TIFFClose(tiff);
        return result;
    }
    // Rows libtiff cannot decode stay transparent.
    image.fill(0);
    static_assert(sizeof(QRgb) == sizeof(std::uint32_t));
    // Top-left orientation puts row 0 first, as QImage expects. The pixels are written as one
    // block, which works because ARGB32 rows have no padding. The final 0 lets libtiff carry on
    // past decoding errors.
    const bool read = Tiff().TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<std::uint32_t*>(image.bits()),
                                                ORIENTATION_TOPLEFT, 0) != 0;
    Tiff().TIFFClose(tiff);
    if (!read)
        return ERROR_FILE_FORMAT;
    // libtiff's pixels are A, B, G, R from the high byte down, alpha
    // premultiplied.
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const std::uint32_t v = line[x];
            // Reorders in place and divides the alpha back out: 0x33000033 has alpha 51 and red
            // 51, and becomes full red, 255, at alpha 51.
            line[x] = qUnpremultiply(qRgba(int(TIFFGetR(v)), int(TIFFGetG(v)), int(TIFFGetB(v)), int(TIFFGetA(v))));
        }
    }
    // The old bitmap is given up only here, so the failures above leave it untouched.
    L_FreeBitmap(bitmap);
    return L_BitmapFromImage(bitmap, anyTransparent(image) ? image : image.convertToFormat(QImage::Format_RGB32));
}

} // namespace lead_detail
