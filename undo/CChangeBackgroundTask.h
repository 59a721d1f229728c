#pragma once
// CChangeBackgroundTask: the background picture of the task's page set
// from a file, or removed with an empty name. Do and Undo are one exchange
// of the stored name with the page's.
#include "undo/CTaskWithPageChange.h"

#include "platform/afx/CString.h"

class CChangeBackgroundTask : public CTaskWithPageChange {
public:
    CChangeBackgroundTask(CTavixDoc* pDoc, const CString& fileName);

    void Do(CTavixDoc* pDoc) override { Exchange(pDoc); }
    void Undo(CTavixDoc* pDoc) override { Exchange(pDoc); }
    const char* GetName() override;

private:
    void Exchange(CTavixDoc* pDoc);

    CString m_strFileName; // applied at the next run
};
