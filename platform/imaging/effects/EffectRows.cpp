/*
 * Moves bitmaps in and out of the working images that effects compute on, and splits that
 * computation over threads. An effect loads a copy with loadWork, fills a new image through
 * forRows and hands it to storeWork, which changes the bitmap after the conversions have
 * succeeded. The thread setting is the one piece of shared state.
 */
#include "platform/imaging/effects/EffectRows.h"

#include "platform/imaging/LeadPixels.h"
#include "platform/imaging/LeadShadow.h"
#include "platform/imaging/effects/LeadEffects.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {

std::atomic<int> g_threads{0}; // 0: the machine's, at most 8

} // namespace

// Zero or a negative count returns the choice to the machine.
void L_SetEffectThreads(int threads) { g_threads = std::clamp(threads, 0, 64); }

int L_GetEffectThreads()
{
    const int set = g_threads.load();
    if (set > 0)
        return set;
    // hardware_concurrency() may report 0 when it does not know; the clamp makes that 1.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

namespace lead_effects {

QImage shownWork(const struct_LEAD_Bitmap* bitmap)
{
    QImage image = L_BitmapToImage(bitmap);
    image.bits(); // its own pixels, before bands write them
    return image;
}

QImage newWork(int width, int height)
{
    int result = SUCCESS;
    // The reason for a failure is dropped; callers test for a null image.
    return lead_detail::allocate(width, height, QImage::Format_ARGB32, &result);
}

int loadWork(const struct_LEAD_Bitmap* bitmap, QImage* image)
{
    if (!lead_detail::allocated(bitmap))
        return ERROR_NO_BITMAP;
    *image = shownWork(bitmap);
    return image->isNull() ? ERROR_NO_MEMORY : SUCCESS;
}

QImage smoothed(const QImage& source, int r)
{
    struct_LEAD_Bitmap work;
    if (L_BitmapFromImage(&work, source.convertToFormat(QImage::Format_ARGB32)) != SUCCESS ||
        L_AverageBlurBitmap(&work, 2 * r + 1) != SUCCESS)
        return {};
    return shownWork(&work);
}

int storeWork(struct_LEAD_Bitmap* bitmap, const QImage& shown, int bits)
{
    if (shown.isNull())
        return ERROR_NO_MEMORY;
    if (bits != 24 && bits != 32)
        bits = bitmap->BitsPerPixel == 32 ? 32 : 24;
    QImage stored = lead_detail::storedImage(bitmap, shown);
    stored = stored.convertToFormat(lead_detail::formatFor(bits, bitmap->Order));
    if (stored.isNull())
        return ERROR_NO_MEMORY;
    lead_detail::adopt(bitmap, std::move(stored), 0);
    return SUCCESS;
}

void forRows(int rows, const std::function<void(int, int)>& body)
{
    if (rows <= 0)
        return;
    // No more bands than rows, so none is empty.
    const int bands = std::min(L_GetEffectThreads(), rows);
    if (bands <= 1) {
        body(0, rows);
        return;
    }
    std::vector<std::thread> workers;
    workers.reserve(size_t(bands - 1));
    // Ten rows in four bands split at 2, 5 and 7; the 64-bit product cannot overflow.
    for (int i = 1; i < bands; ++i)
        workers.emplace_back(body, int(std::int64_t(rows) * i / bands), int(std::int64_t(rows) * (i + 1) / bands));
    // The calling thread does the first band itself.
    body(0, rows / bands);
    // Joining before the return keeps locals that body captured by reference alive while workers
    // use them.
    for (std::thread& t : workers)
        t.join();
}

} // namespace lead_effects

void L_ForEachRowBand(int rows, const std::function<void(int, int)>& body) { lead_effects::forRows(rows, body); }
