#pragma once
// CPrintingDialog: the modeless box shown while a job prints: the document,
// the page being printed, the printer and its port, and "Annuler", which
// sets the user-abort flag that PrintingAbortProc answers.
#include "platform/win/CDialog.h"

class CDC;

class CPrintingDialog : public CDialog {
public:
    enum { IDC_DOCUMENT = 30724, IDC_PAGE = 30725, IDC_PRINTER = 30726, IDC_PORT = 30727 };
    static constexpr UINT kTemplate = 30722;

    // Creates the box over the parent and clears the user-abort flag.
    explicit CPrintingDialog(CWnd* pParent);
    ~CPrintingDialog() override;

    // "Page %u" with the page number.
    void ShowPage(UINT page);

    static BOOL UserAborted();

protected:
    BOOL OnInitDialog() override;
    void OnCancel() override;
};

// The job's abort procedure: lets waiting messages run (so that "Annuler"
// can be pressed); FALSE once the user cancelled.
BOOL PrintingAbortProc(CDC* pDC, int code);
