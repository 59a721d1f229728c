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
    // Each sheet as a text conversion writes it, then as values.
    ReadListedTables(
        CString(file.path), ListXlsSheets,
        [](const CString& path, const CString&, DbTable& table, CString& error) {
            DbTable text;
            CString said;
            if (ReadXlsSheet(path, "1", true, text, said))
                AbortUnlessWholeTable(text);
            else
                AbortUnlessSaid(said);
            return ReadXlsSheet(path, "1", false, table, error);
        },
        1);
    return 0;
}
