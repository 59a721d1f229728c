#pragma once
// The merge options (dialog 1596 "Fusion"): how each record repeats over a
// sheet's labels and how merged paragraphs shrink to one line. Merging into
// a new document and merge printing show it.
#include "document/MergeOptions.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

class CDlgFusion : public CDialog {
public:
    static constexpr int IDC_SEVERAL = 1783, IDC_REPEAT_GROUP = 1784, IDC_ACROSS = 1761, IDC_DOWN = 1798,
                         IDC_SKIP_LABEL = 1799, IDC_BEFORE_LABEL = 1785, IDC_BEFORE = 1651, IDC_SPIN_BEFORE = 1728,
                         IDC_BETWEEN_LABEL = 1787, IDC_BETWEEN = 1649, IDC_SPIN_BETWEEN = 1726,
                         IDC_COPIES_LABEL = 1786, IDC_COPIES = 1762, IDC_SPIN_COPIES = 1763, IDC_FIT = 1870,
                         IDC_FIT_GROUP = 1869, IDC_PROPORTIONAL = 1866, IDC_INDEPENDENT = 1867,
                         IDC_MIN_SIZE_LABEL = 1868, IDC_MIN_SIZE = 1871, IDC_SPIN_MIN_SIZE = 1872,
                         IDC_RECTO_VERSO = 1888;
    // The height the fitting group takes; without it the dialog is that
    // much shorter.
    static constexpr int kFitGroupHeight = 100;
    static constexpr int kMaxCount = 700;

    explicit CDlgFusion(CWnd* pParent = nullptr) : CDialog(IDD_MERGE_OPTIONS, pParent) {}

    // The options as the user left them: with "Plusieurs exemplaires" clear
    // the repetition is one copy per label, across, without skips.
    void GetOptions(MergeOptions& options) const;

    int showFitGroup = 1;   // 0 hides the fitting group
    int severalCopies = 0;  // box 1783
    int rectoVerso = 0;     // box 1888
    // The caller's answer to whether both sides can be merged: the document
    // prints two pages on an undivided sheet. Only then is 1888 shown.
    BOOL offerRectoVerso = FALSE;
    MergeOptions options;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSeveral();
    afx_msg void OnFit();
    DECLARE_MESSAGE_MAP()

private:
    void EnableControls(std::initializer_list<int> ids, BOOL bEnable);

    CSpinButtonCtrl m_spinBefore, m_spinBetween, m_spinCopies, m_spinMinSize;
};
