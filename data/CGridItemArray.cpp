/*
 * Keeps a list of label grids that it owns through pointers and reaches by id. Nearly all access
 * goes through FindById, a walk from the front, so the first entry wins if an id occurs twice.
 * Setters do nothing for an unknown id, and getters then return default values, so a caller cannot
 * tell a missing grid from one with those values. The entry with id -1 holds the custom grid,
 * which SetCustomGrid fills but does not create.
 */
#include "data/CGridItemArray.h"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

CGridItemArray::~CGridItemArray() { DeleteAll(); }

// The items are deleted first because the list holds bare pointers; once it is emptied nothing
// could reach them.
void CGridItemArray::DeleteAll()
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        delete GetAt(i);
    RemoveAll();
}

namespace {

// Shared by Add and Update. It leaves the column and row counts alone, so Add sets them itself and
// Update keeps the old ones. Ten of the values in a row are plain ints, so the compiler will not
// notice two that are swapped.
void SetValues(CGridItem& g, int stepX, int stepY, int labelWidth, int labelHeight, int sheetWidth,
               int sheetHeight, int originX, int originY, int flag, int optionA, const CString& name, int id,
               int optionB)
{
    g.m_stepX = stepX;
    g.m_stepY = stepY;
    g.m_labelWidth = labelWidth;
    g.m_labelHeight = labelHeight;
    g.m_sheetWidth = sheetWidth;
    g.m_sheetHeight = sheetHeight;
    g.m_originX = originX;
    g.m_originY = originY;
    g.m_flag = flag;
    g.m_optionA = optionA;
    g.m_name = name;
    g.m_id = id;
    g.m_optionB = optionB;
}

} // namespace

// The list owns the new item from the last line on, which calls the overload taking a pointer. The
// id is not checked against those already present.
void CGridItemArray::Add(int stepX, int stepY, int labelWidth, int labelHeight, int sheetWidth, int sheetHeight,
                         int originX, int originY, int flag, int optionA, const CString& name, int id, int optionB,
                         int columns, int rows)
{
    auto* p = new CGridItem;
    SetValues(*p, stepX, stepY, labelWidth, labelHeight, sheetWidth, sheetHeight, originX, originY, flag, optionA,
              name, id, optionB);
    p->m_columns = columns;
    p->m_rows = rows;
    Add(p);
}

// Replaces everything but the column and row counts, which need SetCounts.
void CGridItemArray::Update(int stepX, int stepY, int labelWidth, int labelHeight, int sheetWidth, int sheetHeight,
                            int originX, int originY, int flag, int optionA, const CString& name, int id,
                            int optionB)
{
    if (CGridItem* p = FindById(id))
        SetValues(*p, stepX, stepY, labelWidth, labelHeight, sheetWidth, sheetHeight, originX, originY, flag,
                  optionA, name, id, optionB);
}

// Stops at the first match, so the shift of the later items after RemoveAt does not disturb the
// loop.
void CGridItemArray::RemoveById(int id)
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_id == id) {
            delete GetAt(i);
            RemoveAt(i);
            return;
        }
}

// User ids start at 1000. With ids -1 and 12 the result is 1000; with -1, 1000 and 1004 it is
// 1005, as gaps are not filled. Removing the grid with the largest id makes that id available
// again.
int CGridItemArray::NewUserId() const
{
    int largest = INT_MIN;
    for (INT_PTR i = 0; i < GetSize(); ++i)
        largest = std::max(largest, GetAt(i)->m_id);
    return GetSize() == 0 || largest < 1000 ? 1000 : largest + 1;
}

// The first grid of that name wins. The -1 for no match is also the custom grid's id, so the
// result alone does not tell the two apart.
int CGridItemArray::FindIdByName(const CString& name) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_name == name)
            return GetAt(i)->m_id;
    return -1;
}

void CGridItemArray::SetStep(int id, int x, int y)
{
    if (CGridItem* p = FindById(id)) {
        p->m_stepX = x;
        p->m_stepY = y;
    }
}

void CGridItemArray::SetItemSize(int id, int width, int height)
{
    if (CGridItem* p = FindById(id)) {
        p->m_labelWidth = width;
        p->m_labelHeight = height;
    }
}

void CGridItemArray::SetPageSize(int id, int width, int height)
{
    if (CGridItem* p = FindById(id)) {
        p->m_sheetWidth = width;
        p->m_sheetHeight = height;
    }
}

void CGridItemArray::SetOrigin(int id, int x, int y)
{
    if (CGridItem* p = FindById(id)) {
        p->m_originX = x;
        p->m_originY = y;
    }
}

void CGridItemArray::SetCounts(int id, int columns, int rows)
{
    if (CGridItem* p = FindById(id)) {
        p->m_columns = columns;
        p->m_rows = rows;
    }
}

void CGridItemArray::SetOptionA(int id, int value)
{
    if (CGridItem* p = FindById(id))
        p->m_optionA = value;
}

void CGridItemArray::SetOptionB(int id, int value)
{
    if (CGridItem* p = FindById(id))
        p->m_optionB = value;
}

// Copies the sizes, options and counts into the entry with id -1, which keeps its own name, id and
// card flag. Without such an entry nothing is stored.
void CGridItemArray::SetCustomGrid(const CGridItem& g)
{
    SetPageSize(-1, g.m_sheetWidth, g.m_sheetHeight);
    SetStep(-1, g.m_stepX, g.m_stepY);
    SetOrigin(-1, g.m_originX, g.m_originY);
    SetItemSize(-1, g.m_labelWidth, g.m_labelHeight);
    SetOptionA(-1, g.m_optionA);
    SetOptionB(-1, g.m_optionB);
    SetCounts(-1, g.m_columns, g.m_rows);
}

// Sorts a copy of the pointers and writes them back. The items stay where they are in memory, so
// pointers to them remain valid while their indexes change. Grids with equal names keep their
// order.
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

// as_const selects the const overload below; without it this method would call itself without end.
CGridItem* CGridItemArray::FindById(int id)
{
    return const_cast<CGridItem*>(std::as_const(*this).FindById(id));
}

// The pointer returned still belongs to the list and is dead once that grid is removed.
const CGridItem* CGridItemArray::FindById(int id) const
{
    for (INT_PTR i = 0; i < GetSize(); ++i)
        if (GetAt(i)->m_id == id)
            return GetAt(i);
    return nullptr;
}

namespace {
// Answers for an unknown id in the option and count getters, which then give the defaults of
// CGridItem, here 0.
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

// Both outputs are written even for an unknown id, which gives 0 and 0. A column count of 0 also
// occurs in real grids, where it means computed from the sheet.
void CGridItemArray::GetCounts(int id, int& columns, int& rows) const
{
    const CGridItem* p = FindById(id);
    columns = (p ? p : &kNoGrid)->m_columns;
    rows = (p ? p : &kNoGrid)->m_rows;
}

CSize CGridItemArray::GetPageSize(int id) const
{
    const CGridItem* p = FindById(id);
    return p ? CSize(p->m_sheetWidth, p->m_sheetHeight) : CSize();
}

CString CGridItemArray::GetName(int id) const
{
    const CGridItem* p = FindById(id);
    return p ? p->m_name : CString();
}
