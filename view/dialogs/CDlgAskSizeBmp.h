#pragma once
// Yes/no questions before an action: fitting an imported picture to the
// page grid (dialog 754) and creating a text frame (dialog 760). Their
// check boxes count whatever the answer: "never ask again" with "Non" keeps
// the refusal.
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

class CDlgAskSizeBmp : public CDialog {
public:
    explicit CDlgAskSizeBmp(CWnd* pParent = nullptr) : CDialog(IDD_ASK_PICTURE_SIZE, pParent) {}

    static constexpr int IDC_QUESTION = 2660, IDC_REDUCE = 2661;

    UINT m_nQuestionId = 0;  // 0: the template's question
    int m_nReduceResolution = 1;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
};

class CDlgAskBloc : public CDialog {
public:
    explicit CDlgAskBloc(CWnd* pParent = nullptr) : CDialog(IDD_ASK_BLOCK, pParent) {}

    int m_nDontAsk = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnCancel() override;
};
