// Feeds arbitrary bytes to the .xls reader's own code in this process, at
// full speed: FreeXL and the workbook's records read for the values FreeXL
// leaves out, as the reader program runs them (fuzz_merge_xls drives the
// same through the program's pipe). Ends with the sheets and each sheet's
// table, or a message: never a crash.
// Seeds: tests/data/fuzz/merge-xls tests/data/data/merge
// Weight: 3
#include "tests/fuzz/FuzzMergeTable.h"
#include "tests/fuzz/FuzzScratchFile.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzScratchFile file;
    file.Write(data, size);
    // Each sheet as a text conversion writes it, then as values.
    ReadListedTables(
        CString(file.path), ListXlsSheetsHere,
        [](const CString& path, const CString& sheet, DbTable& table, CString& error) {
            DbTable text;
            CString said;
            if (ReadXlsSheetHere(path, sheet, true, text, said))
                AbortUnlessWholeTable(text);
            else
                AbortUnlessSaid(said);
            return ReadXlsSheetHere(path, sheet, false, table, error);
        },
        4);
    return 0;
}
