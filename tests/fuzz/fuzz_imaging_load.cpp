// Feeds arbitrary bytes to the imaging kit's loaders: the file-information
// and load paths (Qt's image readers, our BMP and TGA readers, GraphicsMagick
// for PCX), each reached by the bytes alone as a file with any name would
// be, and the packed DIB reader. Any result is fine; a crash is not.
// Seeds: tests/data/fuzz/imaging tests/data/platform/imaging
// Weight: 3
#include "platform/imaging/LeadDib.h"
#include "platform/imaging/LeadFile.h"

#include <QGuiApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv); // Qt's image plug-ins need an application
    // Small limits keep each input fast; the checks are the same.
    L_SetLimits({4 * 1024 * 1024, 64 * 1024 * 1024});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    FILEINFO info;
    L_FileInfoMemory(data, std::int64_t(size), &info);
    struct_LEAD_Bitmap bitmap;
    if (L_LoadBitmapMemory(data, std::int64_t(size), &bitmap) == SUCCESS)
        L_FreeBitmap(&bitmap);
    if (L_ConvertFromDIB(&bitmap, data, std::int64_t(size)) == SUCCESS) {
        // Exercise the rows just read: a wrong size would show here.
        L_GetPixelColor(&bitmap, bitmap.Height - 1, bitmap.Width - 1);
        L_FreeBitmap(&bitmap);
    }
    return 0;
}
