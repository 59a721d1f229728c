#pragma once
// Plain pictures as packed DIBs in a byte buffer (header, colour table,
// rows bottom-up padded to 4 bytes): read from a file through the kit's
// loaders and turned by quarters. Every header field is checked against the
// buffer before it is used.
#include <QByteArray>
#include <QString>

// The picture of a file at the given depth (16 bits and more give 24);
// empty when the file cannot be read or is of no format the kit knows.
QByteArray LoadDibFromFile(const QString& path, int bitsPerPixel);
// The picture turned a quarter counter-clockwise: the old top-right corner
// becomes the top-left one. At 1, 4, 8, 16, 24 and 32 bits per pixel;
// empty for another depth or a damaged block.
QByteArray RotateDibQuarter(const QByteArray& dib);

// Header fields of a checked block (0 or null when it is not one).
int DibWidth(const QByteArray& dib);
int DibHeight(const QByteArray& dib);
int DibBitCount(const QByteArray& dib);
int DibNumColors(const QByteArray& dib);
int DibPaletteSize(const QByteArray& dib);
// Offset of the first pixel row; -1 when the block is not a whole picture.
int DibBitsOffset(const QByteArray& dib);

// The screen's bits per pixel (24 for the kit's loaders above 16).
int GetScreenBitsPerPixel();
