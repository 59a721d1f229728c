#pragma once
// The start-up wizard (dialog 753): four large buttons to begin and
// "Quitter". A click on one of the four ends the dialog with IDOK and the
// choice: 0 new document, 1 on a paper of the catalogue, 2 from a
// template, 3 open a document. Enter runs the focused choice.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <functional>

class CDlgWizard : public CDialog {
public:
    explicit CDlgWizard(CWnd* pParent = nullptr) : CDialog(IDD_WIZARD, pParent) {}

    int m_nChoice = 0;
    // Called once the window's first paint is on the screen, from the
    // dialog's own loop: work it need not wait for.
    std::function<void()> m_afterFirstPaint;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnChoose(UINT nID);

    DECLARE_MESSAGE_MAP()
};
