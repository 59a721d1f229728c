#pragma once
// Tables made and read the same way by the table tests.
#include "tables/CCell.h"
#include "tables/CTableau.h"

#include <cstring>
#include <memory>
#include <vector>

namespace table_test {

inline LOGFONT TestFont()
{
    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    return font;
}

inline std::unique_ptr<CTableau> Table(int rows, int columns, int spacing, CRect rc)
{
    auto table = std::make_unique<CTableau>(rows, columns, spacing);
    table->InitGrid(rc, 0, 0x0200FFFF, TestFont(), 0, 0, 0);
    return table;
}

inline std::vector<int> Heights(CTableau& t)
{
    std::vector<int> v;
    for (int r = 0; r < t.GetRowCount(); ++r)
        v.push_back(t.GetRowHeight(r));
    return v;
}

inline std::vector<int> Widths(CTableau& t)
{
    std::vector<int> v;
    for (int c = 0; c < t.GetColumnCount(); ++c)
        v.push_back(t.GetColumnWidth(c));
    return v;
}

inline CRect CellRect(CTableau& t, int r, int c)
{
    CRect rc;
    t.FindCell(r, c)->GetFrameRect(rc);
    return rc;
}

} // namespace table_test
