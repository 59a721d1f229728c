// Feeds arbitrary bytes to the archive reader with a registry of a few
// serialisable classes (the sample document's). Any input must end in a
// complete read or a framework exception: no crash, leak or huge allocation.
// Seeds: tests/data/platform/afx
#include "platform/afx/CArchive.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CException.h"
#include "platform/afx/CMemFile.h"
#include "tests/common/ArchiveSample.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<BYTE> bytes(data, data + size);
    CMemFile file(bytes.data(), UINT(bytes.size()));
    // A small buffer makes the refills happen at many places.
    CArchive ar(&file, CArchive::load, 64);
    try {
        pavo_test::ReadSampleArchive(ar);
        // Whatever follows a complete sample: the other list forms.
        pavo_test::SamplePoolGuard guard;
        CStringArray strings;
        strings.Serialize(ar);
        CObArray objects;
        objects.Serialize(ar);
    } catch (CException&) {
    }
    return 0;
}
