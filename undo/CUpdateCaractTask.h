#pragma once
// CUpdateCaractTask: one page's format (size, turned and portrait flags,
// paper-size index, margins, fit flag) set and set back. It acts on its page
// wherever the document is.
#include "platform/afx/CRect.h"
#include "undo/CTask.h"

class CPage;

class CUpdateCaractTask : public CTask {
public:
    CUpdateCaractTask(CTavixDoc* pDoc, CPage* pPage, int width, int height, int halfTurn,
                      int paperIndex, int portrait, int top, int bottom, int left, int right,
                      int fit);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    struct Format {
        CSize size;
        int halfTurn = 0;
        int paperIndex = 0;
        int portrait = 1;
        int top = 0, bottom = 0, left = 0, right = 0;
        int fit = 1;
    };
    void Apply(const Format& format);

    CPage* m_pPage; // not owned
    Format m_new;
    Format m_former;
};
