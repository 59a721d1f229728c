// Feeds arbitrary bytes to both metafile readers (Windows metafiles, with
// and without the placeable header, and enhanced metafiles) and plays what
// they accept into a small bitmap, whole and record by record: no read
// outside a record, no allocation beyond the caps, no hang.
// Seeds: tests/data/fuzz/metafile
#include "platform/gdi/CDC.h"
#include "platform/gdi/Metafile.h"
#include "platform/imaging/LeadBitmap.h"
#include "tests/fuzz/FuzzGui.h"

#include <QImage>
#include <QTemporaryFile>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_gui::StartOffscreenApplication(argc, argv);
    L_SetLimits({4 * 1024 * 1024, 32 * 1024 * 1024});
    // The font cache outlives Qt's thread storage when the process exits:
    // once it exists, the exit skips the destructors of static objects.
    QImage image(8, 8, QImage::Format_RGB32);
    CDC dc;
    dc.AttachImage(&image);
    dc.TextOut(0, 0, "a", 1);
    dc.DeleteDC();
    std::atexit([] { std::_Exit(0); });
    return 0;
}

namespace {

int PlayEach(HDC dc, HANDLETABLE* table, METARECORD* record, int objects, LPARAM)
{
    return PlayMetaFileRecord(dc, table, record, UINT(objects));
}

int PlayEachEnh(HDC dc, HANDLETABLE* table, const ENHMETARECORD* record, int objects, LPARAM)
{
    return PlayEnhMetaFileRecord(dc, table, record, UINT(objects));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QImage image(48, 48, QImage::Format_RGB32);
    image.fill(Qt::white);
    CDC dc;
    dc.AttachImage(&image);
    const RECT rect{2, 3, 45, 40};

    HMETAFILE hmf = nullptr;
    if (size >= 4 && data[0] == 0xD7 && data[1] == 0xCD && data[2] == 0xC6 && data[3] == 0x9A) {
        // The placeable form is only read from files.
        QTemporaryFile file;
        if (file.open()) {
            file.write(reinterpret_cast<const char*>(data), qint64(size));
            file.close();
            int cx = 0, cy = 0, inch = 0;
            POINT origin;
            UINT message = 0;
            hmf = ReadPlaceableMetafile(file.fileName().toUtf8().constData(), &cx, &cy, &inch, &origin, &message);
        }
    } else {
        hmf = SetMetaFileBitsEx(UINT(size), data);
    }
    if (hmf) {
        PlayMetaFile(&dc, hmf, &rect, SIZE{1000, 1000});
        EnumMetaFile(&dc, hmf, PlayEach, 0, &rect, SIZE{100, 100});
        DeleteMetaFile(hmf);
    }

    if (HENHMETAFILE hemf = SetEnhMetaFileBits(UINT(size), data)) {
        PlayEnhMetaFile(&dc, hemf, &rect);
        EnumEnhMetaFile(&dc, hemf, PlayEachEnh, 0, &rect);
        DeleteEnhMetaFile(hemf);
    }
    return 0;
}
