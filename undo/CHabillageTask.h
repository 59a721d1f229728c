#pragma once
// CHabillageTask: new text-wrap values for the selected objects and the
// children of selected groups. Each object gets its own former values back.
#include "drawing/CDraw.h"
#include "undo/CTaskTmpGroup.h"

#include <vector>

class CHabillageTask : public CTaskTmpGroup {
public:
    CHabillageTask(CTavixDoc* pDoc, TextWrap wrap);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    // Gives the members, from the last, the values that give() names; the
    // values they had go to taken() in the same order.
    template <class Give, class Take>
    void Exchange(CTavixDoc* pDoc, Give give, Take taken);

    TextWrap m_wrap;
    std::vector<TextWrap> m_former; // one per member, from the last
};
