// Feeds arbitrary bytes to the archive reader with a registry of a few
// serialisable classes (the sample document's). Any input must end in a
// complete read or a framework exception: no crash, leak or huge allocation.
// Inputs that begin with the gzip signature are read through CGzipMirrorFile,
// as documents are; the others straight from memory.
// Seeds: tests/data/platform/afx tests/data/document tests/data/fuzz/document
// Sources: document/CGzipFile.cpp document/CGzipMirrorFile.cpp
#include "document/CGzipMirrorFile.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "tests/common/ArchiveSample.h"

#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace {

void ReadAll(CFile& file)
{
    // A small buffer makes the refills happen at many places.
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 64);
    pavo_test::ReadSampleArchive(ar);
    // Whatever follows a complete sample: the other list forms.
    pavo_test::SamplePoolGuard guard;
    CStringArray strings;
    strings.Serialize(ar);
    CObArray objects;
    objects.Serialize(ar);
}

void ReadThroughGzip(const std::uint8_t* data, std::size_t size)
{
    static const int fd = memfd_create("fuzz_archive", MFD_CLOEXEC);
    if (fd < 0 || ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size))
        return;
    CGzipMirrorFile file;
    const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (!file.Open(path.c_str(), CFile::modeRead))
        return;
    try {
        ReadAll(file);
        file.Close();
    } catch (...) {
        file.Abort();
        throw;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    try {
        if (size >= 2 && data[0] == 0x1F && data[1] == 0x8B) {
            ReadThroughGzip(data, size);
        } else {
            std::vector<BYTE> bytes(data, data + size);
            CMemFile file(bytes.data(), UINT(bytes.size()));
            ReadAll(file);
        }
    } catch (CException&) {
    }
    return 0;
}
