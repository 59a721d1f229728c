#pragma once
// Tables made and read the same way by the table tests.
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/drawing/ArchiveBytes.h"

#include <cstring>
#include <initializer_list>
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

// An object's archive bytes, as a document stores it.
inline pavo_test::Bytes StoreObject(CDraw* pObject)
{
    return pavo_test::Store([&](CArchive& ar) { ar << pObject; });
}

// The object read back, or null when the archive refused it.
inline std::unique_ptr<CObject> LoadObject(const pavo_test::Bytes& bytes)
{
    CMemFile file(const_cast<BYTE*>(bytes.data()), UINT(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CObject* p = nullptr;
    try {
        ar >> p;
    } catch (const CException&) {
        return nullptr;
    }
    return std::unique_ptr<CObject>(p);
}

// Little-endian double words, one after the other.
inline pavo_test::Bytes Dwords(std::initializer_list<DWORD> values)
{
    pavo_test::Bytes out;
    for (DWORD v : values)
        for (int i = 0; i < 4; ++i)
            out.push_back(BYTE(v >> (8 * i)));
    return out;
}

} // namespace table_test
