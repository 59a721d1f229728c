// Feeds arbitrary bytes to the delimited-text reader of merge sources, as a
// damaged .csv would be, and stages what it read. The first byte chooses the
// separator, the second the header line. No crash, no huge allocation, no
// row wider or narrower than the columns.
// Seeds: tests/data/fuzz/merge-text
// Weight: 3
#include "tests/fuzz/FuzzMergeTable.h"
#include "platform/db/DbStaging.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const char separators[] = {';', ',', '\t', '|'};
    const DbTextOptions options{separators[data[0] % 4], (data[1] & 1) != 0};
    DbTable table;
    CString error;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    if (!ParseDelimitedText(bytes, options, table, error)) {
        if (error.IsEmpty())
            std::abort();
        return 0;
    }
    AbortUnlessWholeTable(table);
    if (table.columns.empty())
        return 0;
    CDbStaging db;
    if (!db.OpenMemory(error) || !db.Stage("t", table, error))
        std::abort();
    std::vector<long long> ids;
    if (!db.Select("t", "", "", {}, ids, error) || ids.size() != table.rows.size())
        std::abort();
    return 0;
}
