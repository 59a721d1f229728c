#pragma once
// CGridItemArray: the application's list of label grids. It owns its
// entries. The getters by id answer zeros for an id the list does not hold.
#include "data/CGridItem.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"

class CGridItemArray : public CTypedPtrArray<CPtrArray, CGridItem*> {
public:
    CGridItemArray() = default;
    ~CGridItemArray() override;
    CGridItemArray(const CGridItemArray&) = delete;
    CGridItemArray& operator=(const CGridItemArray&) = delete;

    void AddGrid(int stepX, int stepY, int labelWidth, int labelHeight, int sheetWidth,
                 int sheetHeight, int originX, int originY, int flag, int optionA,
                 const CString& name, int id, int optionB, int columns, int rows);
    void SortByName();
    // Deletes every entry.
    void DeleteAll();

    // The entry with that id, or null.
    const CGridItem* FindById(int id) const;
    CPoint GetStep(int id) const;
    CSize GetItemSize(int id) const;
    CPoint GetOrigin(int id) const;
    int GetOptionA(int id) const;
    int GetOptionB(int id) const;
    void GetCounts(int id, int& columns, int& rows) const;
    CSize GetSheetSize(int id) const;
    CString GetGridName(int id) const;
};
