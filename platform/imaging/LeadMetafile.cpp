/*
 * Plays a metafile held in memory onto a white canvas and stores the result in a bitmap. Each
 * entry point checks its input, turns the bytes into a handle and hands PlayInto a callback that
 * plays it; the handle is deleted afterwards whether or not playing worked.
 */
#include "platform/imaging/LeadMetafile.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/Metafile.h"
#include "platform/gdi/MetafileRecords.h"
#include "platform/imaging/LeadPixels.h"

#include <functional>

namespace {

int PlayInto(struct_LEAD_Bitmap* bitmap, int width, int height, const std::function<bool(CDC&, const RECT&)>& play)
{
    // Freed before the checks, so a failure from here on leaves no old picture behind.
    L_FreeBitmap(bitmap);
    if (width <= 0 || height <= 0)
        return ERROR_INV_PARAMETER;
    int result = L_CheckBitmapSize(width, height, 32);
    if (result != SUCCESS)
        return result;
    QImage target = lead_detail::allocate(width, height, QImage::Format_RGB32, &result);
    if (target.isNull())
        return result;
    target.fill(Qt::white);
    {
        // The context lives only in this block, so it is gone before the canvas it draws on is
        // stored.
        CDC dc;
        dc.AttachImage(&target);
        if (!play(dc, RECT{0, 0, width, height}))
            return ERROR_FILE_FORMAT;
    }
    return L_BitmapFromImage(bitmap, target);
}

} // namespace

int L_PlayWmfBits(const void* bits, std::int64_t size, struct_LEAD_Bitmap* bitmap, int width, int height)
{
    if (!bits || size < std::int64_t(metafile::kMetaHeaderBytes) || size > std::int64_t(kMetafileMaxBytes))
        return ERROR_INV_PARAMETER;
    const auto* bytes = static_cast<const unsigned char*>(bits);
    metafile::Cursor c(bytes, size_t(size));
    SIZE window{0, 0};
    // Strictly greater, so at least one byte is left once the placeable header is cut off. Without
    // that header the window stays 0 by 0.
    if (c.U32() == metafile::kPlaceableKey && size_t(size) > metafile::kPlaceableHeaderBytes) {
        c.Skip(2);
        // Separate declarators are evaluated in order, which the cursor relies on. A box of -100,
        // -50, 300, 250 gives a window of 400 by 300.
        const int left = c.S16(), top = c.S16(), right = c.S16(), bottom = c.S16();
        window = SIZE{right - left, bottom - top};
        // Pointer and size move together, as SetMetaFileBitsEx expects the bits to begin at the
        // standard header.
        bytes += metafile::kPlaceableHeaderBytes;
        size -= std::int64_t(metafile::kPlaceableHeaderBytes);
    }
    HMETAFILE hmf = SetMetaFileBitsEx(UINT(size), bytes);
    if (!hmf)
        return ERROR_FILE_FORMAT;
    const int result = PlayInto(bitmap, width, height, [&](CDC& dc, const RECT& rect) {
        return PlayMetaFile(&dc, hmf, &rect, window) != FALSE;
    });
    DeleteMetaFile(hmf);
    return result;
}

int L_PlayEmfBits(const void* bits, std::int64_t size, struct_LEAD_Bitmap* bitmap, int width, int height)
{
    if (!bits || size <= 0 || size > std::int64_t(kMetafileMaxBytes))
        return ERROR_INV_PARAMETER;
    HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(size), static_cast<const BYTE*>(bits));
    if (!hemf)
        return ERROR_FILE_FORMAT;
    // No window is passed, since an enhanced metafile carries its frame in its own header.
    const int result = PlayInto(bitmap, width, height, [&](CDC& dc, const RECT& rect) {
        return PlayEnhMetaFile(&dc, hemf, &rect) != FALSE;
    });
    DeleteEnhMetaFile(hemf);
    return result;
}
