#pragma once
// CImportQVSFileTask: appends the pages of another, loaded document to the
// document ("Importation fichier QVS"). The task owns the imported document;
// its pages belong to the document from Do until Undo. The command asks
// whether the other document's merge link replaces this one's and passes
// the answer; Undo gives back the link the document had.
#include "platform/afx/CString.h"
#include "undo/CTask.h"

class CImportQVSFileTask : public CTask {
public:
    // pImported: opened already, owned by the task from now on.
    CImportQVSFileTask(CTavixDoc* pDoc, CTavixDoc* pImported, BOOL bReplaceLink);
    ~CImportQVSFileTask() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    struct MergeLink {
        CString path, table, connect;
        int fields = 0;
    };

    CTavixDoc* m_pImported;
    BOOL m_bReplaceLink;
    int m_bPagesWithImported = 1; // the pages are the imported document's only
    MergeLink m_before;           // the document's link before the last Do
};
