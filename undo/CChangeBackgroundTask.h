#pragma once
// CChangeBackgroundTask: the background picture of the task's page set
// from a file, or removed with an empty name. The first Do reads the file;
// from then on Do and Undo exchange the page's background with the one the
// task keeps, picture, catalogue paper and fit flags included, so neither
// reads a file again (the file may be gone by then).
#include "document/CPage.h"
#include "undo/CTaskWithPageChange.h"

#include "platform/afx/CString.h"

class CChangeBackgroundTask : public CTaskWithPageChange {
public:
    CChangeBackgroundTask(CTavixDoc* pDoc, const CString& fileName);
    ~CChangeBackgroundTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Exchange(pDoc); }
    const char* GetName() override;

private:
    void Exchange(CTavixDoc* pDoc);

    CString m_strFileName; // read by the first Do
    BOOL m_bLoaded = FALSE;
    CPage::Background m_kept; // the background out of the page, owned
};
