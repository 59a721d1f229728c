// Feeds arbitrary bytes to the Access reader of merge sources (.mdb and
// .accdb through mdbtools), as a damaged database would be: its header,
// catalogue, table definitions and data pages are all the input's. Read
// through the reader program, as the merge source does (mdbtools may
// allocate or loop without end on a damaged catalogue: the reader's memory
// and time limits end it): ends with the tables and the first one's rows,
// or a message; never a crash.
// Seeds: tests/data/data/merge
// Weight: 3
#include "tests/fuzz/FuzzMergeTable.h"
#include "tests/fuzz/FuzzScratchFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// A damaged database gets seconds and a few hundred megabytes, not the
// program's minutes and gigabytes: libFuzzer counts 20 s as a hang.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("PAVO_DB_READER_SECONDS", "5", 0);
    setenv("PAVO_DB_READER_MEMORY_MB", "256", 0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const FuzzScratchFile file;
    file.Write(data, size);
    ReadListedTables(
        CString(file.path), ListAccessTables,
        [](const CString& path, const CString& name, DbTable& table, CString& error) {
            return ReadAccessTable(path, name, table, error);
        },
        1);
    return 0;
}
