#pragma once
// CEditGuideLinesTask: replaces a page's guide lines by edited lists. The
// guide lines off the page belong to the task: the new ones from its making
// until its first Do, the old ones after each Do.
#include "undo/CTaskWithPageChange.h"

#include <vector>

class CGuideLine;
class CPage;

class CEditGuideLinesTask : public CTaskWithPageChange {
public:
    // The new lines are taken over whatever happens to the task.
    CEditGuideLinesTask(CTavixDoc* pDoc, std::vector<CGuideLine*> horz, std::vector<CGuideLine*> vert,
                        CPage* pPage);
    ~CEditGuideLinesTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    // Takes one set off the page and puts the other on.
    void Exchange(CTavixDoc* pDoc, const std::vector<CGuideLine*>& out, const std::vector<CGuideLine*>& in);

    std::vector<CGuideLine*> m_newHorz, m_newVert, m_oldHorz, m_oldVert;
    int m_bNewOutside = 1;
};
