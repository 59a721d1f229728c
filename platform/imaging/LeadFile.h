#pragma once
// Picture files of the imaging kit: information without loading, loading
// and saving from files and memory, by the kit's format codes.
//
// Read: BMP (our own checked reader; compressed BMPs through Qt), PNG, JPEG,
// GIF, TIFF, WebP and TGA through Qt's plug-ins, PCX through GraphicsMagick.
// Written: BMP, PNG, JPEG, TIFF and WebP through Qt; GIF, PCX, TGA, DCX,
// Sun raster and PICT through GraphicsMagick (which has no writer for PSD). Other codes fail with ERROR_FEATURE_NOT_SUPPORTED.
// Sizes are checked against the kit's limits (L_SetLimits) before decoding;
// damaged or truncated data gives ERROR_FILE_FORMAT. File names are Unicode
// (a CString path crosses with ToQString).
#include "platform/imaging/LeadBitmap.h"

#include <QByteArray>
#include <QString>

// The kit's file-format codes.
constexpr int FILE_PCX = 1;
constexpr int FILE_GIF = 2;
constexpr int FILE_TIF = 3;
constexpr int FILE_TGA = 4;
constexpr int FILE_CMP = 5;
constexpr int FILE_BMP = 6;
constexpr int FILE_JPEG = 10;
constexpr int FILE_WMF = 15;
constexpr int FILE_DCX = 40; // written only: PCX pages in a DCX container
constexpr int FILE_WPG = 54;
constexpr int FILE_RAS = 55;
constexpr int FILE_PCT = 56;
constexpr int FILE_PCD = 57;
constexpr int FILE_PNG = 75;
constexpr int FILE_PSD = 76;
constexpr int FILE_FPX = 80;
constexpr int FILE_WEBP = 110;
constexpr int FILE_EMF = 116;

struct FILEINFO {
    int Format = 0;
    int Width = 0;
    int Height = 0;
    int BitsPerPixel = 0;       // as stored, as the loader would give it
    std::int64_t SizeDisk = 0;  // bytes of the file
    std::int64_t SizeMem = 0;   // bytes of the loaded bitmap's rows
    int XResolution = 0;        // dots per inch, 0 when the file has none
    int YResolution = 0;
};

int L_FileInfo(const QString& file, FILEINFO* info);
int L_FileInfoMemory(const void* buffer, std::int64_t size, FILEINFO* info);

// bitsPerPixel 0 keeps the depth as stored; 1, 8, 24 or 32 converts.
// order: ORDER_BGR or ORDER_RGB for 24- and 32-bit results.
int L_LoadBitmap(const QString& file, struct_LEAD_Bitmap* bitmap, int bitsPerPixel = 0,
                 int order = ORDER_BGR, FILEINFO* info = nullptr);
int L_LoadBitmapMemory(const void* buffer, std::int64_t size, struct_LEAD_Bitmap* bitmap,
                       int bitsPerPixel = 0, int order = ORDER_BGR, FILEINFO* info = nullptr);

// bitsPerPixel 0 saves at the bitmap's depth (the format may need another).
// qualityFactor: 0 the format's default, 2 best quality to 255 strongest
// compression (JPEG and WebP). A PNG of a bitmap whose transparency flag is
// set is written with alpha, its transparent colour fully transparent.
int L_SaveBitmap(const QString& file, const struct_LEAD_Bitmap* bitmap, int format,
                 int bitsPerPixel = 0, int qualityFactor = 0);
int L_SaveBitmapMemory(QByteArray* out, const struct_LEAD_Bitmap* bitmap, int format,
                       int bitsPerPixel = 0, int qualityFactor = 0);
