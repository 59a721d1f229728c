#pragma once
// CExtrusionTask: a shadow or extrusion given to, changed on or removed from
// the selected objects, or one object. The selection forms keep each
// object's former parameters; the one-object form exchanges them.
#include "drawing/CExtrusionParams.h"
#include "platform/afx/CList.h"
#include "undo/CTaskTmpGroup.h"

class CDraw;

class CExtrusionTask : public CTaskTmpGroup {
public:
    // The selection with the parameters (0, 0, 1, 4, type): type -1 removes.
    CExtrusionTask(CTavixDoc* pDoc, int type);
    CExtrusionTask(CTavixDoc* pDoc, const CExtrusionParams& params);
    // One object, selected or not.
    CExtrusionTask(CTavixDoc* pDoc, CDraw* pObject, const CExtrusionParams& params);
    ~CExtrusionTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    // Whether the parameters take the shadow away rather than build one.
    static bool AsksRemoval(const CExtrusionParams& params);

private:
    void CollectFormer(CTavixDoc* pDoc);
    void DoOnObject(CTavixDoc* pDoc);
    // Builds or removes by the removal rule.
    static void Apply(CDraw* pObject, const CExtrusionParams& params);

    CExtrusionParams m_params;
    CObList m_former; // CExtrusionParams*, one per member, head first; owned
    CDraw* m_pObject = nullptr;
};
