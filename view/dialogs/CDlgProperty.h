#pragma once
// CDlgProperty: "Taille et position" (dialog 766). It moves or scales the
// selection of the document's current page while it is open: each change of
// a field is applied at once as one task, after the task it applied before
// has been taken back, so the values always start from where the selection
// stood when the dialog opened. The caller takes back the last task when the
// dialog ends without "Valider".
#include "platform/afx/CRect.h"
#include "platform/win/CDialog.h"

class CTavixDoc;

class CDlgProperty : public CDialog {
public:
    explicit CDlgProperty(CTavixDoc* pDoc, CWnd* pParent = nullptr);

    enum { kPositionPage = 0, kSizePage = 1 };
    int m_nInitialTab = kPositionPage;
    BOOL m_bApplied = FALSE; // a task of this dialog is on top of the stack

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnPositionChanged();
    afx_msg void OnScaleChanged();
    // Takes back the task this dialog pushed last, leaving nothing to redo.
    void TakeBackApplied();
    BOOL ReadField(int nID, double* value) const;

    CTavixDoc* m_pDoc;
    CRect m_start; // the selection on the page (from its origin) at opening
    BOOL m_bReady = FALSE;

    DECLARE_MESSAGE_MAP()
};
