#pragma once
// CTransformDrawTask: one transformation of one given object, selected or
// not.
#include "undo/CKeptGradientPoints.h"
#include "undo/CTransformObjectTask.h"

class CTransformDrawTask : public CTaskTmpGroup {
public:
    CTransformDrawTask(CTavixDoc* pDoc, CDraw* pObject, int kind, double a, double b, int cx,
                       int cy);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(TransformTaskLabel(m_nKind)); }

private:
    int m_nKind;
    double m_a;
    double m_b;
    CPoint m_center;
    CDraw* m_pObject; // not owned
    CKeptGradientPoints m_gradientPoints; // the object's, before Do
};
