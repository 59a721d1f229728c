#pragma once
// What every merge reader's table must be, damaged input or not: no more
// fields than a source may have, and every row as wide as the header.
#include "platform/db/DbReaders.h"

#include <cstdlib>

inline void AbortUnlessWholeTable(const DbTable& table)
{
    if (table.columns.size() > size_t(DbLimits::kMaxFields))
        std::abort();
    for (const auto& row : table.rows)
        if (row.size() != table.columns.size())
            std::abort();
}

// A reader's failure must say why.
inline void AbortUnlessSaid(const CString& error)
{
    if (error.IsEmpty())
        std::abort();
}

// Lists the tables (or sheets) of a file through list, then reads the first
// `most` of them through read (each with every flag given): each ends with
// a whole table or a message, never without a word.
template <class List, class Read>
void ReadListedTables(const CString& path, List list, Read read, int most)
{
    CStringArray names;
    CString error;
    if (!list(path, names, error)) {
        AbortUnlessSaid(error);
        return;
    }
    for (INT_PTR i = 0; i < names.GetSize() && i < most; ++i) {
        DbTable table;
        error.Empty();
        if (!read(path, names[i], table, error)) {
            AbortUnlessSaid(error);
            continue;
        }
        AbortUnlessWholeTable(table);
    }
}
