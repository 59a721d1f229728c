#pragma once
// The small dialogs of the table commands: rows and columns to add, the spacing and inner margin of the cells, a
// row height or column width. Lengths are document units, shown in the current measuring unit.
#include "widgets/CEditFloat.h"
#include "widgets/CEditInt.h"
#include "widgets/CSpinCtrlFloat.h"
#include "platform/win/CDialog.h"
#include "platform/win/CSpinButtonCtrl.h"
#include "resources/DialogIds.h"

// "Ajouter ..." (dialog 638): rows and columns to add, 0 to 50 each.
class CDlgAddRowsCols : public CDialog {
public:
    explicit CDlgAddRowsCols(CWnd* pParent = nullptr) : CDialog(IDD_ADD_ROWS_COLS, pParent) {}

    static constexpr int IDC_ROWS = 1603, IDC_ROWS_SPIN = 1606, IDC_COLUMNS = 1604, IDC_COLUMNS_SPIN = 1605;

    UINT m_nRows = 1;
    UINT m_nColumns = 1;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    CSpinButtonCtrl m_spinRows, m_spinColumns;
};

// "Espacement" (dialog 636): the spacing between the cells and their inner margin; "Espace intérieur" (dialog
// 2113): the inner margin alone. Both from 0 to 10 of the current unit.
class CDlgCellSpacing : public CDialog {
public:
    explicit CDlgCellSpacing(CWnd* pParent = nullptr);

    static constexpr int IDC_SPACING = 1894, IDC_SPACING_SPIN = 1895, IDC_SPACING_UNIT = 394, IDC_MARGIN = 1898,
                         IDC_MARGIN_SPIN = 1897, IDC_MARGIN_UNIT = 395;

    int m_nSpacing = 0; // document units
    int m_nMargin = 0;

protected:
    CDlgCellSpacing(UINT nIDTemplate, CWnd* pParent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnSpacingChange();
    afx_msg void OnMarginChange();
    // Whether the template has the spacing.
    BOOL HasSpacing() const;

    CEditFloat m_editSpacing, m_editMargin;
    CSpinCtrlFloat m_spinSpacing, m_spinMargin;
    BOOL m_bInitialised = FALSE;

    DECLARE_MESSAGE_MAP()
};

class CDlgPadding : public CDlgCellSpacing {
public:
    explicit CDlgPadding(CWnd* pParent = nullptr) : CDlgCellSpacing(IDD_CELL_PADDING, pParent) {}
};

// "Largeur de la colonne" or "Hauteur de la ligne" (dialog 661): a precise size, at least the minimum, or a fit to
// the content, for one or all columns (rows).
class CDlgWidthRowsCols : public CDialog {
public:
    explicit CDlgWidthRowsCols(CWnd* pParent = nullptr) : CDialog(IDD_WIDTH_ROWS_COLS, pParent) {}

    static constexpr int IDC_PRECISE = 2201, IDC_FIT = 2202, IDC_SIZE = 451, IDC_SIZE_SPIN = 461, IDC_UNIT = 384,
                         IDC_ALL = 1936, IDC_KEEP_ROWS = 2613;

    int m_nMode = 0;     // 0 a precise size, 1 fit to the content
    int m_bRows = 0;     // 1 a row height, 0 a column width
    int m_nSize = 0;     // document units
    int m_nMinimum = 0;  // document units
    int m_bAll = 0;      // every row (column)
    int m_bKeepRows = 0; // a fit of columns keeps the current rows

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    afx_msg void OnMode();
    void EnableForMode();

    CEditFloat m_editSize;
    CSpinCtrlFloat m_spinSize;

    DECLARE_MESSAGE_MAP()
};
