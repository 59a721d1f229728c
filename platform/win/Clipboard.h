#pragma once
// The system clipboard by format number, as the program's commands ask for
// it: the standard formats, formats registered by name (the program's own
// data travels as bytes under such a name), text in the ANSI code page and
// pictures decoded under a size cap.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <QByteArray>
#include <QImage>
#include <cstdint>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8;

// The same name always gives the same number, from 0xC000 up.
UINT RegisterClipboardFormat(const char* name);
// Whether the clipboard offers the format now. A packed DIB is what a
// "image/bmp" entry offers; any other picture counts as a bitmap.
BOOL IsClipboardFormatAvailable(UINT format);

// Replaces the clipboard's content with the bytes of a registered format
// and, when not empty, text; the program owns the clipboard until another
// program (or a later call) replaces it.
void SetClipboardContent(UINT format, const QByteArray& bytes, const CString& text);
// Whether the clipboard still holds what this program put there last.
BOOL OwnsClipboard();
// The bytes of a registered format; empty when it is not offered.
QByteArray GetClipboardBytes(UINT format);
// The clipboard's text in the ANSI code page; empty when there is none.
CString GetClipboardText();

// Caps on a picture taken from the clipboard: its size is read from the
// encoded header and checked before any pixel is decoded.
struct ClipboardPictureLimits {
    std::int64_t maxPixels = std::int64_t(1) << 26; // 67 megapixels
    std::int64_t maxBytes = std::int64_t(1) << 28;  // 256 MiB decoded
};
// The clipboard's picture (a DIB or another image format), decoded; FALSE
// when there is none, it is damaged or it exceeds the limits.
BOOL GetClipboardPicture(QImage* pImage, const ClipboardPictureLimits& limits = {});
// The same check on encoded bytes (the clipboard's or a test's).
BOOL DecodeClipboardPicture(const QByteArray& encoded, QImage* pImage,
                            const ClipboardPictureLimits& limits = {});
