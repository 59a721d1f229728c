#pragma once
// "Style du contour" (dialog 630): a dash style among six ("&Pas de contour"
// for none), a thickness in points from the radios, the six samples or
// "Autre : ", and the line colour. Each choice is applied to the selection
// at once through the caller, the previous choice's task taken back first;
// a colour is applied on its own and stays.
#include "platform/afx/AfxTypes.h"
#include "platform/win/CDialog.h"
#include "resources/DialogIds.h"
#include "view/dialogs/StyleSamples.h"

#include <functional>
#include <memory>

class CCtrlCouleur;

class CDlgStyleBorder : public CDialog {
public:
    static constexpr int IDD = IDD_STYLE_BORDER;
    static constexpr int IDC_DASH_FIRST = 51259, IDC_DASH_LAST = 51264, IDC_WIDTH_FIRST = 2201,
                         IDC_WIDTH_OTHER = 2207, IDC_WIDTH = 451, IDC_SAMPLE_FIRST = 2566, IDC_SAMPLE_LAST = 2571,
                         IDC_COLOR = 404;
    static constexpr int kOtherWidth = 6;

    explicit CDlgStyleBorder(CWnd* pParent = nullptr);
    ~CDlgStyleBorder() override;

    void SetLineStyle(int dash, int points, COLORREF color);

    int m_nDash = 0;       // 0 solid ... 5 no outline
    int m_nWidthChoice = 0; // 0 to 5, or 6 "Autre : "
    int m_nPoints = 0;
    COLORREF m_lineColor = 0;

    // The caller: applies (dash, points) and answers 1 when it added a task.
    std::function<LRESULT(int, int)> m_apply;
    std::function<void()> m_takeBack;
    // Applies a line colour (group 10) to the selection.
    std::function<void(int, COLORREF)> m_applyColor;
    BOOL m_bTaskApplied = FALSE;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnDash(UINT nID);
    afx_msg void OnWidthRadio(UINT nID);
    afx_msg void OnOtherWidth();
    afx_msg void OnSample(UINT nID);
    afx_msg void OnWidthEdited();
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    // The previous task taken back, the controls read, the choice applied.
    void Apply();
    CBLine m_samples[6];
    std::unique_ptr<CCtrlCouleur> m_editor;
    BOOL m_bReady = FALSE;
    DECLARE_MESSAGE_MAP()
};
