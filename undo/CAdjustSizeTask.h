#pragma once
// CAdjustSizeTask: makes the selected objects as wide, as high, or as wide
// and as high as the first one selected, each scaled about its own centre.
// One transformation task per object; undo takes them back last first.
#include "undo/CTaskListTask.h"
#include "resources/StringIds.h"

class CAdjustSizeTask : public CTaskListTask {
public:
    enum { kSameSize = 0, kSameHeight = 1, kSameWidth = 2 };

    // With keepProportions, same height and same width scale the other
    // dimension by the same factor.
    CAdjustSizeTask(CTavixDoc* pDoc, CTmpGroup* pGroup, int sizeKind, BOOL keepProportions);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_RESIZE); }
};
