#include "data/CGridItemArray.h"

#include <algorithm>
#include <vector>

CGridItemArray::~CGridItemArray() { DeleteAll(); }

void CGridItemArray::DeleteAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

void CGridItemArray::AddGrid(int stepX, int stepY, int labelWidth, int labelHeight,
                             int sheetWidth, int sheetHeight, int originX, int originY, int flag,
                             int optionA, const CString& name, int id, int optionB, int columns,
                             int rows)
{
    auto* p = new CGridItem;
    p->m_stepX = stepX;
    p->m_stepY = stepY;
    p->m_labelWidth = labelWidth;
    p->m_labelHeight = labelHeight;
    p->m_sheetWidth = sheetWidth;
    p->m_sheetHeight = sheetHeight;
    p->m_originX = originX;
    p->m_originY = originY;
    p->m_flag = flag;
    p->m_optionA = optionA;
    p->m_name = name;
    p->m_id = id;
    p->m_optionB = optionB;
    p->m_columns = columns;
    p->m_rows = rows;
    Add(p);
}

void CGridItemArray::SortByName()
{
    std::vector<CGridItem*> items;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        items.push_back(GetAt(i));
    std::stable_sort(items.begin(), items.end(), [](const CGridItem* a, const CGridItem* b) {
        return a->m_name.Compare(b->m_name) < 0;
    });
    for (INT_PTR i = 0; i < GetSize(); ++i)
        SetAt(i, items[size_t(i)]);
}

const CGridItem* CGridItemArray::FindById(int id) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_id == id)
            return GetAt(i);
    return nullptr;
}

namespace {
const CGridItem kNoGrid;
}

CPoint CGridItemArray::GetStep(int id) const
{
    const CGridItem* p = FindById(id);
    return p ? CPoint(p->m_stepX, p->m_stepY) : CPoint();
}

CSize CGridItemArray::GetItemSize(int id) const
{
    const CGridItem* p = FindById(id);
    return p ? CSize(p->m_labelWidth, p->m_labelHeight) : CSize();
}

CPoint CGridItemArray::GetOrigin(int id) const
{
    const CGridItem* p = FindById(id);
    return p ? CPoint(p->m_originX, p->m_originY) : CPoint();
}

int CGridItemArray::GetOptionA(int id) const
{
    const CGridItem* p = FindById(id);
    return (p ? p : &kNoGrid)->m_optionA;
}

int CGridItemArray::GetOptionB(int id) const
{
    const CGridItem* p = FindById(id);
    return (p ? p : &kNoGrid)->m_optionB;
}

void CGridItemArray::GetCounts(int id, int& columns, int& rows) const
{
    const CGridItem* p = FindById(id);
    columns = (p ? p : &kNoGrid)->m_columns;
    rows = (p ? p : &kNoGrid)->m_rows;
}

CSize CGridItemArray::GetSheetSize(int id) const
{
    const CGridItem* p = FindById(id);
    return p ? CSize(p->m_sheetWidth, p->m_sheetHeight) : CSize();
}

CString CGridItemArray::GetGridName(int id) const
{
    const CGridItem* p = FindById(id);
    return p ? p->m_name : CString();
}
