#pragma once
// Tables made and read the same way by the table tests.
#include "tables/CCalende.h"
#include "tables/CCell.h"
#include "tables/CTableau.h"
#include "tests/drawing/ArchiveBytes.h"

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace table_test {

inline LOGFONT TestFont()
{
    LOGFONT font{};
    font.lfHeight = 10;
    strcpy(font.lfFaceName, "Liberation Sans");
    return font;
}

// The grid laid out in rc, every cell's text in the test font.
inline void InitTestGrid(CTableau& t, const CRect& rc) { t.InitGrid(rc, 0, 0x0200FFFF, TestFont(), 0, 0, 0); }

// A calendar's grid before it is filled, as the insert command lays it out.
inline void InitCalendarGrid(CTableau& t) { InitTestGrid(t, CRect(0, 0, 700000, 600000)); }

inline std::unique_ptr<CTableau> Table(int rows, int columns, int spacing, CRect rc)
{
    auto table = std::make_unique<CTableau>(rows, columns, spacing);
    InitTestGrid(*table, rc);
    return table;
}

// A month calendar built, laid out and filled as the insert command does it.
inline std::unique_ptr<CCalende> Calendar(int month, int year, int dayNames, int title)
{
    auto calendar = std::make_unique<CCalende>(month, year, dayNames, title);
    calendar->BuildGrid();
    InitCalendarGrid(*calendar);
    calendar->FillCells();
    return calendar;
}

// A cell's text in UTF-8.
inline std::string CellText(CTableau& t, int row, int column)
{
    CString text;
    t.FindCell(row, column)->GetText(text, 0);
    return text.ToUtf8();
}

inline std::vector<std::string> RowTexts(CTableau& t, int row)
{
    std::vector<std::string> texts;
    for (int c = 0; c < t.GetColumnCount(); ++c)
        texts.push_back(CellText(t, row, c));
    return texts;
}

inline std::vector<std::string> ColumnTexts(CTableau& t, int column)
{
    std::vector<std::string> texts;
    for (int r = 0; r < t.GetRowCount(); ++r)
        texts.push_back(CellText(t, r, column));
    return texts;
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
