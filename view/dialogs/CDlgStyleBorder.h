#pragma once
// The outline dialog (630 "Style du contour"): a dash style among six ("&Pas
// de contour" for none) and a thickness in points, each change applied to
// the selection at once through the view; the change applied last is taken
// back before the next one, and Cancel leaves the caller to take it back.
#include "platform/afx/AfxTypes.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"

#include <functional>

class CDlgStyleBorder : public CDialog {
public:
    static constexpr int IDD = IDD_STYLE_BORDER;
    // The six dash radios in order, then the thickness.
    static constexpr int IDC_DASH_FIRST = 1101, IDC_DASH_LAST = 1106, IDC_WIDTH = 1107;

    explicit CDlgStyleBorder(CWnd* pParent = nullptr) : CDialog(IDD, pParent) {}

    int m_nDash = 0;        // 0 solid ... 5 no outline
    double m_points = 0.0;  // 0 to 5, or another value
    COLORREF m_lineColor = 0;
    // Applies (dash, points) and answers 1 when an undo step was added; takes back the last step.
    std::function<LRESULT(int, double)> m_apply;
    std::function<void()> m_takeBack;
    // A change of the dialog is on the task stack.
    BOOL m_bApplied = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    afx_msg void OnDash(UINT nID);
    afx_msg void OnWidthChanged();
    // The dialog's values for the selection, replacing the change applied before.
    void Apply();

    int m_nAppliedDash = -1;
    double m_appliedPoints = -1.0;
    BOOL m_bReady = FALSE;

    DECLARE_MESSAGE_MAP()
};
