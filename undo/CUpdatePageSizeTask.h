#pragma once
// CUpdatePageSizeTask: a new page format for the current page or every
// page, in one step. Each page gets a format change and, for a custom size,
// a label layout of one label the size of the page.
#include "document/PageSetup.h"
#include "resources/StringIds.h"
#include "undo/CTaskListTask.h"

class CUpdatePageSizeTask : public CTaskListTask {
public:
    CUpdatePageSizeTask(CTavixDoc* pDoc, int bAllPages, const PageSetup& setup, int fit);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override { return LoadName(IDS_UNDO_CHANGE_PAPER); }

private:
    void ShowPage(CTavixDoc* pDoc, BOOL bDone);
    int m_nGridResets = 0;
};
