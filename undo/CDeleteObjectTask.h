#pragma once
// CDeleteObjectTask: deletes the objects selected on the document's current
// page as one undo step. The task keeps the objects, with their parents and
// offsets, until it is undone or destroyed.
#include "platform/afx/CList.h"
#include "platform/afx/CRect.h"
#include "undo/CTask.h"

class CComplexDraw;
class CDraw;

class CDeleteObjectTask : public CTask {
public:
    // kind 0 "Effacement Objet", any other "Couper".
    CDeleteObjectTask(CTavixDoc* pDoc, int kind);
    ~CDeleteObjectTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    struct Entry {
        CDraw* pObject;
        CComplexDraw* pParent;
        CPoint offset;
    };
    CList<Entry> m_entries; // selection order
    int m_nKind;
    bool m_bDone = false;
};
