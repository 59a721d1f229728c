// Feeds arbitrary bytes, as an ".emf" file, to the page's conversion of the
// paths of enhanced metafiles into figures: no read outside a record, no
// allocation beyond the caps, no hang, whatever the counts and sizes say.
// Seeds: tests/data/fuzz/emf-conversion tests/data/fuzz/metafile
// Core
#include "tests/fuzz/MetafileConversionFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return metafile_fuzz::Convert(data, size, true);
}
