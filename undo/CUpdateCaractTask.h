#pragma once
// CUpdateCaractTask: one page's format (size, turned and portrait flags,
// paper-size index, margins, fit flag) set and set back. It acts on its page
// wherever the document is.
#include "document/PageSetup.h"
#include "undo/CTask.h"

class CPage;

class CUpdateCaractTask : public CTask {
public:
    CUpdateCaractTask(CTavixDoc* pDoc, CPage* pPage, const PageSetup& setup, int fit);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    struct Format {
        PageSetup setup;
        int fit = 1;
    };
    void Apply(const Format& format);

    CPage* m_pPage; // not owned
    Format m_new;
    Format m_former;
};
