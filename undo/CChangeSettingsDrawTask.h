#pragma once
// CChangeSettingsDrawTask: one attribute group of the style record changed
// on one object, selected or not. Locked objects, colour marks and the
// gradient point are left alone. Each run exchanges the record.
#include "drawing/CSettings.h"
#include "undo/CTaskTmpGroup.h"

class CDraw;

class CChangeSettingsDrawTask : public CTaskTmpGroup {
public:
    // bImmediate: the selection with its clones is restored around the
    // change and the object repaints at once.
    CChangeSettingsDrawTask(CTavixDoc* pDoc, CDraw* pObject, CSettings settings, int group,
                            int bImmediate);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    int m_nGroup;
    CSettings m_settings; // to apply; after each run the object's former record
    CDraw* m_pObject;
    int m_bImmediate;
};
