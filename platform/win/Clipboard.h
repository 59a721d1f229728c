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
#include <functional>
#include <utility>
#include <vector>

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_METAFILEPICT = 3;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9; // never offered: pictures here carry no palette

// Text, RTF and CSV larger than this are refused: they are not worth a paste.
constexpr int kMaxClipboardText = 16 << 20;

// The same name always gives the same number, from 0xC000 up.
UINT RegisterClipboardFormat(const char* name);
// Whether the clipboard offers the format now. A packed DIB is what a
// "image/bmp" entry offers; any other picture counts as a bitmap.
BOOL IsClipboardFormatAvailable(UINT format);

// The mime type a format travels as: text/plain, image/png (a bitmap),
// image/bmp (a packed DIB), image/x-wmf (a placeable metafile), text/rtf
// ("Rich Text Format"), text/csv ("Csv"), "application/x-pavonel-<name>"
// for other registered names; empty for formats never offered.
QString ClipboardMime(UINT format);

// The bytes a format's renderer gives: CF_TEXT the program's text (CR LF
// ends, a terminating zero allowed), pictures in their file formats,
// registered formats as they are.
using ClipboardRenderer = std::function<QByteArray(UINT format)>;
// Announces the formats, in this order, without their data: each is
// rendered once, when somebody first asks for it. The program owns the
// clipboard until somebody else sets it.
// owner: whatever the renderer reads, named again to ForgetClipboardRenderer.
void SetClipboardDelayed(const std::vector<UINT>& formats, ClipboardRenderer renderer,
                         const void* owner = nullptr);
// The owner is going away: formats not rendered yet stay empty.
void ForgetClipboardRenderer(const void* owner);
// How many formats have been rendered since the program started.
int ClipboardRenderCount();
// Sets every format's bytes at once (what stays when the program ends).
void SetClipboardFormats(const std::vector<std::pair<UINT, QByteArray>>& formats);
void EmptyClipboard();

// Replaces the clipboard's content with the bytes of a registered format
// and, when not empty, text; the program owns the clipboard until another
// program (or a later call) replaces it.
void SetClipboardContent(UINT format, const QByteArray& bytes, const CString& text);
// Whether the clipboard still holds what this program put there last.
BOOL OwnsClipboard();
// The bytes of a format as offered (a registered one, or a standard one's
// MIME form: a placeable metafile for CF_METAFILEPICT); empty when it is
// not offered.
QByteArray GetClipboardBytes(UINT format);
// The clipboard's RTF ("text/rtf", or "text/richtext" from older
// programs), only when it begins with "{\rtf" and stays within
// kMaxClipboardText; empty otherwise.
QByteArray GetClipboardRtf();
// The clipboard's text in the ANSI code page, each line end ("\r\n", "\r"
// or "\n") one CR; empty when there is none or it exceeds
// kMaxClipboardText.
CString GetClipboardText();
// The text of a text format (RTF, CSV) in the ANSI code page, each line
// end CR LF; empty when absent or over kMaxClipboardText.
CString GetClipboardFormatText(UINT format);

// Caps on a picture taken from the clipboard: its size is read from the
// encoded header and checked before any pixel is decoded.
struct ClipboardPictureLimits {
    std::int64_t maxPixels = std::int64_t(1) << 26; // 67 megapixels
    std::int64_t maxBytes = std::int64_t(1) << 28;  // 256 MiB decoded
};
// The clipboard's picture (a DIB or another image format), decoded; FALSE
// when there is none, it is damaged or it exceeds the limits.
BOOL GetClipboardPicture(QImage* pImage, const ClipboardPictureLimits& limits = {});
// A picture as a format carries it: CF_BITMAP a PNG file, CF_DIB a BMP file.
QByteArray EncodeClipboardPicture(const QImage& image, UINT format);
// The same check on encoded bytes (the clipboard's or a test's).
BOOL DecodeClipboardPicture(const QByteArray& encoded, QImage* pImage,
                            const ClipboardPictureLimits& limits = {});
