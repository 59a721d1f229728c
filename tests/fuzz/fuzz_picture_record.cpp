// Reads picture records from the input: embedded or linked, of every record
// version, images decoded under the kit's caps, linked paths resolved and
// read only when they name a regular picture file. No read outside the
// input, no hang on a pipe or device, no allocation over 64 MB.
// Seeds: tests/data/fuzz/picture-record
// Weight: 3
// Core
#include "pictures/CDIB.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "tests/fuzz/FuzzGui.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    fuzz_gui::StartOffscreenApplication(argc, argv);
    // The kit's caps scaled to the fuzzer's allocation limit, as the
    // document target has them.
    L_SetLimits({4 * 1024 * 1024, 32 * 1024 * 1024});
    return 0;
}

// The first byte: the record version (its low bits) and, with 0x80, the
// linked record alone as older names store it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static constexpr int kVersions[] = {10, 9, 8, 5};
    const int version = kVersions[data[0] & 3];
    const bool linkedOnly = data[0] & 0x80;
    std::vector<BYTE> bytes(data + 1, data + size);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CDIB dib;
    try {
        if (linkedOnly)
            dib.SerializeLinked(ar, version);
        else
            dib.Serialize(ar, version);
    } catch (CException&) {
    }
    return 0;
}
