#pragma once
// CTransformObjectTask: rotates, slants, scales, reflects or moves the
// selected objects, or leaves them in place and adds a series of copies,
// each one step further along the transformation and optionally coloured
// along a gradient. Undo takes the recorded transformations off again and
// puts back the gradient points kept before Do (nothing is kept as an
// inverse matrix), or takes the copies off the page.
#include "drawing/CTransformator.h"
#include "platform/afx/AfxTypes.h"
#include "undo/CKeptGradientPoints.h"
#include "undo/CTaskTmpGroup.h"
#include "undo/TransformRequest.h"

#include <utility>
#include <vector>

class CDraw;

// The label id of a transformation task by its operation kind.
UINT TransformTaskLabel(int kind);

class CTransformObjectTask : public CTaskTmpGroup {
public:
    CTransformObjectTask(CTavixDoc* pDoc, const TransformRequest& request);
    // Deletes the copies while the task owns them (built or undone).
    ~CTransformObjectTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(TransformTaskLabel(m_nKind)); }

    const std::vector<CDraw*>& GetCopies() const { return m_copies; }

private:
    // The operations of copy step i of n; i = n = 1 for the selection itself.
    COperation MainOperation(int step) const;
    COperation SecondOperation(int step) const;
    COLORREF GradientColor(int step) const;
    // Where copy k goes in the page.
    CPoint CopyPlace(size_t k) const;
    void MakeCopy(CTavixDoc* pDoc, int step);
    void PlaceCopies(CTavixDoc* pDoc, CPage* pPage);
    void RemoveCopies(CPage* pPage);
    void TransformSelection();
    void UntransformSelection(CTavixDoc* pDoc, CPage* pPage);
    void RecordOriginalColors(CDraw* pObject);
    void RestoreOriginalColors();

    struct OriginalColors {
        CDraw* pObject;
        COLORREF fill;
        COLORREF line;
    };

    int m_nKind;
    int m_nSecondKind;
    int m_nCopyCount;                 // asked for
    std::vector<CDraw*> m_copies;     // in step order
    std::vector<int> m_copySteps;     // the step each copy was made for
    COLORREF m_startColor = 0;
    BOOL m_bOwnsCopies = TRUE;        // built or undone: the copies are off the page
    double m_a;
    double m_b;
    double m_c;
    CPoint m_center;
    CPoint m_step;
    CTmpGroup m_transformed;          // the saved selection's objects, not owned
    std::vector<std::pair<CDraw*, int>> m_formerMarks; // transformed marks before the task
    int m_nColorMode;
    int m_startRgb[3];
    int m_endRgb[3];
    std::vector<OriginalColors> m_originalColors; // of the copied objects, children included
    CKeptGradientPoints m_gradientPoints; // of the transformed objects, before Do
};
