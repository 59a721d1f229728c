#pragma once
// CGridItemArray: the application's list of label grids. It owns its
// entries. The getters by id answer zeros for an id the list does not hold,
// and the setters change nothing then.
#include "data/CGridItem.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"

class CGridItemArray : public CTypedPtrArray<CPtrArray, CGridItem*> {
public:
    CGridItemArray() = default;
    ~CGridItemArray() override;
    CGridItemArray(const CGridItemArray&) = delete;
    CGridItemArray& operator=(const CGridItemArray&) = delete;

    using CTypedPtrArray<CPtrArray, CGridItem*>::Add;
    // Appends a new entry.
    void Add(int stepX, int stepY, int labelWidth, int labelHeight, int sheetWidth, int sheetHeight,
             int originX, int originY, int flag, int optionA, const CString& name, int id, int optionB,
             int columns, int rows);
    // Removes and deletes the first entry with that id.
    void RemoveById(int id);
    int GetIdAt(INT_PTR index) const { return GetAt(index)->m_id; }
    // 1000 for the first user grid, else the largest id + 1.
    int NewUserId() const;
    // Orders the entries by name (byte order); equal names keep their order.
    void SortByName();
    // Deletes every entry.
    void DeleteAll();

    // The entry with that id, or null.
    const CGridItem* FindById(int id) const;
    CGridItem* FindById(int id);
    // The first entry of exactly that name, else -1.
    int FindIdByName(const CString& name) const;
    CPoint GetStep(int id) const;
    CSize GetItemSize(int id) const;
    CPoint GetOrigin(int id) const;
    int GetOptionA(int id) const;
    int GetOptionB(int id) const;
    void GetCounts(int id, int& columns, int& rows) const;
    CSize GetPageSize(int id) const;
    CString GetName(int id) const;

    void SetStep(int id, int x, int y);
    void SetItemSize(int id, int width, int height);
    void SetPageSize(int id, int width, int height);
    void SetOrigin(int id, int x, int y);
    void SetCounts(int id, int columns, int rows);
    void SetOptionA(int id, int value);
    void SetOptionB(int id, int value);
    // Every value of the entry with that id but its counts.
    void Update(int stepX, int stepY, int labelWidth, int labelHeight, int sheetWidth, int sheetHeight,
                int originX, int originY, int flag, int optionA, const CString& name, int id, int optionB);
    // The custom grid (id -1) takes the grid's sheet, step, origin, size,
    // shape, fold and counts.
    void SetCustomGrid(const CGridItem& grid);
};
