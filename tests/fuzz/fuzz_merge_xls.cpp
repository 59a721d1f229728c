// Feeds arbitrary bytes to the .xls reader of merge sources, as a damaged
// workbook would be, through the reader program that the merge source runs
// (FreeXL may crash on it: only the child goes down). The program's side
// must end with the sheets and the table, or a message: never a crash.
// Seeds: tests/data/fuzz/merge-xls
// Weight: 3
#include "tests/fuzz/FuzzMergeTable.h"
#include "tests/fuzz/FuzzScratchFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzScratchFile file;
    file.Write(data, size);
    const CString path(file.path);
    CStringArray sheets;
    CString error;
    if (!ListXlsSheets(path, sheets, error)) {
        if (error.IsEmpty())
            std::abort();
        return 0;
    }
    for (const bool asText : {true, false}) {
        DbTable table;
        error.Empty();
        if (!ReadXlsSheet(path, "1", asText, table, error)) {
            if (error.IsEmpty())
                std::abort();
            continue;
        }
        AbortUnlessWholeTable(table);
    }
    return 0;
}
