#pragma once
// CTaskMoveTmpGroup: the shared Do and Undo of the tasks that move the
// selected objects (move, align, align on the first, space evenly). Each
// object of the selection with clones gets its own offset; a clone moves
// with its source.
#include "platform/afx/CList.h"
#include "undo/CTaskTmpGroup.h"

using CListPoint = CList<CPoint, CPoint&>;

// The object's rectangle in the page: its own rectangle moved by its place
// in the page, through any composites.
CRect PageRectOf(CPage* pPage, CDraw* pObject);
// The middle of a and b as the alignments take it: the sum halved,
// truncated towards zero (0..5 gives 2, -5..0 gives -2).
inline int HalfSum(int a, int b) { return int(((long long)a + b) / 2); }

class CTaskMoveTmpGroup : public CTaskTmpGroup {
public:
    explicit CTaskMoveTmpGroup(CTavixDoc* pDoc);

    void Do(CTavixDoc* pDoc) override;
    // Moves the objects back by the same distances; a task built after the
    // objects were moved by other means takes back their last transform.
    void Undo(CTavixDoc* pDoc) override;

    // Restores the selection with clones and gives each of its objects the
    // offset of its saved member: offsets holds one per saved member, in
    // their order.
    virtual void BuildOffsets(CTavixDoc* pDoc, CListPoint& offsets);

    const CListPoint& GetOffsets() const { return m_offsets; }

protected:
    CListPoint m_offsets;
    BOOL m_bDone = FALSE; // set by the first Do
    CRect m_formerPlace;  // the selection's, repainted when the move ends

private:
    void NegateOffsets();
    CPage* EnterSelection(CTavixDoc* pDoc);
    void ApplyOffsets(CPage* pPage);
    void FinishMove(CTavixDoc* pDoc);
};
