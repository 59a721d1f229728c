#pragma once
// Packed device-independent bitmaps, the form of the clipboard and of the
// pictures of old documents: an information header (40 bytes; core, version
// 4 and version 5 headers are read too), optional colour masks, the colour
// table and the pixel rows, each row padded to 4 bytes.
#include "platform/imaging/LeadBitmap.h"

#include <QByteArray>

// Reads a packed DIB of size bytes. Every size, count and offset is checked
// against size and the kit's limits before anything is allocated; a block
// that claims more than it holds fails with ERROR_FILE_FORMAT. A bottom-up
// DIB gives a BOTTOM_LEFT bitmap. Run-length compressed DIBs are not read
// (ERROR_FEATURE_NOT_SUPPORTED).
int L_ConvertFromDIB(struct_LEAD_Bitmap* bitmap, const void* packedDib, std::int64_t size);

// Writes a packed DIB: 40-byte header, colour table (up to 8 bits per
// pixel), rows bottom-up; 16 bits as 5-5-5, 32 bits with the alpha byte.
int L_ConvertToDIB(const struct_LEAD_Bitmap* bitmap, QByteArray* packedDib);
