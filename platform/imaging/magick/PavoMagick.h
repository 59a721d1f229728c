#pragma once
// The picture module over GraphicsMagick (pavo_magick.so), for the formats
// Qt cannot read or write (PCX, Sun raster, PICT...), opened at the first
// such picture. Plain C types only: the module links neither Qt nor the
// platform library. magick is GraphicsMagick's format name ("PCX").
#include <cstddef>

extern "C" {

// Sets up the library once and the limits of a picture it may decode
// (pixels, bytes), asked before each use since the caller's may change.
void pavo_magick_limits(long long maxPixels, long long maxBytes);
// 0: done; 1: not a picture of that format, or the decoder refused it.
int pavo_magick_ping(const void* data, size_t size, const char* magick, long long* width, long long* height,
                     int* matte, int* palette);
// The picture's width x height pixels as BGRA bytes into bgra (4 x width
// bytes a row); 1 when it does not have that size.
int pavo_magick_read(const void* data, size_t size, const char* magick, int width, int height, unsigned char* bgra);
// Encodes BGRA pixels (alpha used when alpha is set; palette: at most 256
// colours, kept exact; dpi 0 when unknown); the file's bytes go to append.
int pavo_magick_write(const unsigned char* bgra, int width, int height, int alpha, int palette, int xDpi, int yDpi,
                      const char* magick, void* out, void (*append)(void* out, const void* data, size_t size));
}
