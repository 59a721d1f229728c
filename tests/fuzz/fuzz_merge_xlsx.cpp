// Feeds arbitrary bytes to the .xlsx reader of merge sources, as a damaged
// workbook would be: zip entries, shared-string indexes, cell references
// and XML are all the input's. No crash, no huge allocation, no row wider
// than the columns.
// Seeds: tests/data/fuzz/merge-xlsx
// Weight: 3
#include "tests/fuzz/FuzzMergeTable.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    DbTable table;
    CString error;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!ReadXlsxBytes(bytes, "1", table, error)) {
        if (error.IsEmpty())
            std::abort();
        return 0;
    }
    AbortUnlessWholeTable(table);
    return 0;
}
