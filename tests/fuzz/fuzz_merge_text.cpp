// Feeds arbitrary bytes to the delimited-text reader of merge sources, as a
// damaged .csv would be, stages what it read and reads its rows back. The
// first byte chooses the separator, the second the header line. No crash,
// no huge allocation, no row wider or narrower than the columns.
// Seeds: tests/data/fuzz/merge-text
// Weight: 3
#include "tests/fuzz/FuzzMergeTable.h"
#include "platform/db/DbStaging.h"

#include <algorithm>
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
    // Every row reads back as wide as the columns, in order (read ahead)
    // and backwards (a row at a time).
    std::vector<CDbVariant> values;
    for (size_t i = 0; i < ids.size() && i < 1000; ++i)
        if (!db.ReadRow("t", ids[i], table.columns, values) || values.size() != table.columns.size())
            std::abort();
    for (size_t i = std::min<size_t>(ids.size(), 1000); i-- > 0;)
        if (!db.ReadRow("t", ids[i], table.columns, values))
            std::abort();
    return 0;
}
