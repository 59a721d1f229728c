#pragma once
// CImportQVSFileTask: appends the pages of another, loaded document to the
// document ("Importation fichier QVS"). The task owns the imported document;
// its pages belong to the document from Do until Undo.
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
    CTavixDoc* m_pImported;
    BOOL m_bReplaceLink;
    int m_bPagesWithImported = 1; // the pages are the imported document's only
};
