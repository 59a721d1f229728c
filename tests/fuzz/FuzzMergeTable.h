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
