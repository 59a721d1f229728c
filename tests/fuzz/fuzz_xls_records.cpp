// Feeds arbitrary bytes to the .xls reader's own reading code, in this
// process at full speed: a workbook's own records (the compound file's
// sectors, FAT, directory and mini stream, then the BIFF records of the
// formulas' stored results and the Boolean cells, or of every cell with
// the shared strings), every offset, chain and count the input's. Never a crash, never a read past the bytes; a stored
// cell always belongs to a listed sheet. FreeXL itself stays behind the
// reader program's pipe (fuzz_merge_xls): in this process it faults within
// seconds on damaged workbooks, which is why the program runs it apart.
// Seeds: tests/data/fuzz/merge-xls tests/data/data/merge
// Weight: 2
#include "platform/db/DbReaders.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    for (const bool everyCell : {false, true}) {
        XlsStoredValues values;
        if (!ReadXlsStoredValues(std::string_view(reinterpret_cast<const char*>(data), size), values, everyCell))
            continue;
        if (values.sheets.size() > values.sheetNames.size() || values.sheetRead.size() != values.sheets.size())
            std::abort();
        for (const auto& sheet : values.sheets)
            for (const XlsStoredCell& cell : sheet)
                if (cell.row > 0xFFFF || cell.column > 0xFFFF)
                    std::abort();
    }
    return 0;
}
