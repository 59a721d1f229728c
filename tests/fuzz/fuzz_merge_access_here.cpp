// Feeds arbitrary bytes to the Access reader's own code (mdbtools) in this
// process, at full speed, as the reader program runs it (fuzz_merge_access
// drives the same through the program's pipe, with the reader's limits):
// ends with the tables and the first one's rows, or a message; never a
// crash.
// Seeds: tests/data/data/merge
// Weight: 2
#include "tests/fuzz/FuzzMergeTable.h"
#include "tests/fuzz/FuzzScratchFile.h"

#include <cstdint>

// The library's own leaks on a damaged file cost the reader program
// nothing, as it ends after each file; here they are not this code's.
extern "C" const char* __lsan_default_suppressions() { return "leak:libmdb.so\n"; }

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzScratchFile file;
    file.Write(data, size);
    ReadListedTables(
        CString(file.path), ListAccessTablesHere,
        [](const CString& path, const CString& name, DbTable& table, CString& error) {
            return ReadAccessTableHere(path, name, table, error);
        },
        1);
    return 0;
}
