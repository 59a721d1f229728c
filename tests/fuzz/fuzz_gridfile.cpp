// Feeds arbitrary bytes to the label-grid file's reader, as a user's or a
// damaged QVSGRID.INI would be, and writes back what it read: every grid
// read must give a line the reader takes again. No crash, no huge
// allocation, no count beyond the reader's bounds.
// Seeds: tests/data/fuzz/gridfile
// Sources: data/CGridList.cpp data/CGridItemArray.cpp
#include "data/CGridItemArray.h"
#include "data/CGridList.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::string path = "/tmp/fuzz_gridfile_" + std::to_string(getpid()) + ".ini";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    CGridList list;
    list.ReadGridFile(CString(path.c_str()));
    for (const CGrid& g : list.m_grids)
        if (g.columns < 1 || g.columns > 999 || g.rows < 1 || g.rows > 999)
            std::abort();
    CGridItemArray items;
    list.FillGridItems(items);
    items.SortByName();
    // Written back and read again: as many grids, unless a name holds a
    // comma (which the writers refuse) or a line break.
    if (!WriteGridFile(CString(path.c_str()), items))
        return 0;
    bool plainNames = true;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        const CString line = FormatGridLine(*items[i]);
        if (line.GetLength() > kGridLineMax + 2)
            std::abort();
        if (items[i]->m_name.FindOneOf(",\r\n") >= 0)
            plainNames = false;
    }
    CGridList again;
    again.ReadGridFile(CString(path.c_str()));
    if (plainNames && !list.m_grids.empty() && again.m_grids.size() != size_t(items.GetSize()))
        std::abort();
    std::remove(path.c_str());
    return 0;
}
