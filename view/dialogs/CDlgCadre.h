#pragma once
// "Bordure et remplissage" (dialog 693) of text frames, tables and cells:
// a border on any of the four sides with a thickness in points, a relief
// and a line colour; a fill that is none, one colour or, for tables and
// cells, two colours alternated by rows or by columns. It applies nothing
// while open: the caller compares what it gives back with the object.
#include "drawing/CSettings.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "platform/win/CTabCtrl.h"
#include "resources/DialogIds.h"

#include <memory>

class CCtrlCouleur;
class CDlgCadre;

// "Bordure" (2111).
class CDlgCadreBord : public CDialog {
public:
    static constexpr int IDC_NONE = 1948, IDC_FRAME = 1952, IDC_THICKNESS_GROUP = 417, IDC_THICKNESS = 2501,
                         IDC_SPIN = 32818, IDC_RELIEF = 1947, IDC_SIDE_FIRST = 2566, IDC_SIDE_LAST = 2569,
                         IDC_COLOR = 404;
    explicit CDlgCadreBord(CDlgCadre* pOwner);
    ~CDlgCadreBord() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnBorderChoice(UINT nID);
    afx_msg void OnSide(UINT nID);
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    void ShowBorderControls();
    CDlgCadre* m_pOwner;
    CSpinButtonCtrl m_spin;
    std::unique_ptr<CCtrlCouleur> m_editor;
    DECLARE_MESSAGE_MAP()
};

// "Remplissage" (2112).
class CDlgCadreFill : public CDialog {
public:
    static constexpr int IDC_NONE = 1949, IDC_UNIFORM = 1950, IDC_ROWS = 189, IDC_COLUMNS = 196, IDC_FIRST_COLOR = 404,
                         IDC_SECOND_COLOR = 405;
    explicit CDlgCadreFill(CDlgCadre* pOwner);
    ~CDlgCadreFill() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    afx_msg void OnFillChoice(UINT nID);
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    void ShowEditors();
    CDlgCadre* m_pOwner;
    std::unique_ptr<CCtrlCouleur> m_editors[2];
    DECLARE_MESSAGE_MAP()
};

class CDlgCadre : public CDialog {
public:
    static constexpr int IDD = IDD_BORDER_AND_FILL;
    static constexpr int IDC_TAB = 1931, IDC_PAGE_FRAME = 1886;
    // The frame flags, kept in the record's dash style: relief, then one for each side left out.
    static constexpr int kReliefFlags = 6;
    static constexpr int kSideBits[4] = {8, 16, 32, 64}; // left, top, right, bottom

    explicit CDlgCadre(CWnd* pParent = nullptr);
    ~CDlgCadre() override;

    // bPlainFrame: a text frame that is not a table cell (no alternating fills).
    void SetFrameSettings(const CSettings& record, BOOL bPlainFrame);
    // Line width (points), line colour and frame flags.
    void GetBorderSettings(CSettings& record) const;
    // Fill kind, style and the two colours.
    void GetFillSettings(CSettings& record) const;

    int m_nFill = 0;   // 0 none, 1 uniform, 2 rows alternated, 3 columns alternated
    int m_nBorder = 0; // 0 "Pas de cadre", 1 "Cadre"
    int m_nThickness = 1;
    int m_bRelief = 0;
    int m_sides[4] = {1, 1, 1, 1};
    COLORREF m_lineColor = 0, m_fillColor = 0, m_secondColor = 0;
    BOOL m_bPlainFrame = FALSE;

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnTabChanged(NMHDR*, LRESULT* pResult);
    afx_msg void OnSize(UINT nType, int cx, int cy);

private:
    void ShowTab(int tab);
    CTabCtrl m_tab;
    std::unique_ptr<CDlgCadreBord> m_border;
    std::unique_ptr<CDlgCadreFill> m_fill;
    DECLARE_MESSAGE_MAP()
};
