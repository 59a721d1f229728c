#pragma once
// CDeleteObjectTask: deletes the selected objects, with their clones, as one
// undo step. Fully selected children are replaced by their parent; a group
// left with a single child is dissolved. The task owns the deleted objects
// (and the dissolved groups) while it is done.
#include "undo/CTaskTmpGroupZorder.h"

#include <unordered_map>
#include <vector>

class CComplexDraw;

class CDeleteObjectTask : public CTaskTmpGroupZorder {
public:
    // Kinds: 0 delete, 1 cut, 2 removal inside a replacement (no group is
    // dissolved, no bar refreshed).
    CDeleteObjectTask(CTavixDoc* pDoc, int kind);
    ~CDeleteObjectTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    // A group that Do dissolved after removing pRemoved from it, with what
    // puts it back: its place in the grandparent and its last child.
    struct Dissolved {
        CDraw* pRemoved;
        CComplexDraw* pGroup;
        CComplexDraw* pGrandparent;
        CPoint groupOffset;
        CDraw* pGroupPredecessor;
        CDraw* pChild;
        CPoint childOffset;
    };

    void PromoteFullySelectedChildren(CPage* pPage);
    void AddInnerClones(CPage* pPage);
    void RemoveObject(CPage* pPage, CDraw* pObject);
    void Dissolve(CDraw* pRemoved, CComplexDraw* pGroup);
    void PutBack(const Dissolved& d);
    void InvalidateInPage(CPage* pPage, CComplexDraw* pObject);
    int FieldTotal();
    std::vector<CDraw*> Objects();

    // Both offsets of each object in its parent, taken as Do removes it.
    struct Offsets {
        CPoint untransformed;
        CPoint current;
    };
    std::unordered_map<const CDraw*, Offsets> m_offsets;
    BOOL m_bRemoved = FALSE;
    int m_nKind;
    std::vector<Dissolved> m_dissolved;   // in the order Do dissolved them
};
