#pragma once
// CChangeSettingsTask: one attribute group of the style record changed on
// every selected object, the children of selected groups and the objects
// that share a colour mark with a changed one. Each run exchanges the
// records, so undoing is running again.
#include "platform/afx/CList.h"
#include "undo/CTaskTmpGroup.h"

class CSettings;

class CChangeSettingsTask : public CTaskTmpGroup {
public:
    // settings holds the new value in the fields of the group.
    CChangeSettingsTask(CTavixDoc* pDoc, CSettings settings, int group);
    ~CChangeSettingsTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    // Copies into record the fields of the group taken from given; groups
    // 12, 13, 16 and those above 18 copy nothing. Group 14 takes a copy of the
    // given texture.
    static void TakeGroup(CSettings& record, const CSettings& given, int group);

private:
    // Exchanges each member's record with the task's; bNewValues when the
    // task's records hold the new values (Do and redo).
    void Exchange(CTavixDoc* pDoc, bool bNewValues);

    int m_nGroup;
    CObList m_records; // CSettings*, one per member, head first; owned
};
