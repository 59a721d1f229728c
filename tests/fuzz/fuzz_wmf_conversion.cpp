// Feeds arbitrary bytes, as a ".wmf" file, to the page's conversion of
// Windows metafiles into page objects: no read outside a record, no
// allocation beyond the caps, no hang, whatever the counts and sizes say.
// Seeds: tests/data/fuzz/wmf-conversion tests/data/fuzz/metafile
// Core
#include "tests/fuzz/MetafileConversionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return metafile_fuzz::Convert(data, size, false);
}
