#pragma once
// Metafiles played into a kit bitmap through the drawing layer's player.
// Only the bytes handed in are read.
#include "platform/imaging/LeadBitmap.h"

#include <cstdint>

// Plays the metafile bits (the 18-byte header and its records, with or
// without the 22-byte placeable header before them) stretched over a 24-bit
// bitmap of width by height on white. SUCCESS, or an error with the bitmap
// left unallocated.
int L_PlayWmfBits(const void* bits, std::int64_t size, struct_LEAD_Bitmap* bitmap, int width, int height);
// The same for an enhanced metafile, its frame over the bitmap.
int L_PlayEmfBits(const void* bits, std::int64_t size, struct_LEAD_Bitmap* bitmap, int width, int height);
