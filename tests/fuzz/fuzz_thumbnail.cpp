// Feeds arbitrary bytes to the thumbnailer as a file: header strings,
// preview size and preview picture, compressed or plain. Any input must end
// in a thumbnail or none: no crash, leak or huge allocation.
// Seeds: tests/data/document tests/data/fuzz/thumbnail tests/data/fuzz/document
// Sources: thumbnail/CPavoqvTHExtractor.cpp
#include "thumbnail/CPavoqvTHExtractor.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("fuzz_thumbnail", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return 0;
    CPavoqvTHExtractor extractor;
    extractor.Load(QString::fromStdString("/proc/self/fd/" + std::to_string(fd)));
    extractor.GetLocation(128, 128);
    extractor.Extract();
    return 0;
}
