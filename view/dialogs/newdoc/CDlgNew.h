#pragma once
// The new-document dialog (657 "Nouveau document"): the paper of a new
// document, or a new paper for the current page. A first page of paper
// kinds leads to a page of catalogue products (by sub-type tabs) or to the
// custom sheet; a typed manufacturer's reference finds a product directly.
// A preview shows the paper with its label grid, a description its
// references.
#include "view/dialogs/CDIBCtrl.h"
#include "data/CGridItem.h"
#include "view/dialogs/newdoc/CDlgNewPerso.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialog.h"
#include "platform/win/CListCtrl.h"
#include "platform/win/CTabCtrl.h"
#include "resources/DialogIds.h"

#include <memory>
#include <vector>

class CInterfaceBD;

// A row of the product list.
struct SProductItem {
    CString firstText; // the motif, or the reference on tabs of plain sheets
    CString printType;
    CString pictureName;
    CString pictureFolder;
    int productId = 0;
    int landscape = 0;
};

// The list's order on a column: 1 when the first row comes after the
// second (column 0 the first texts, 1 the print types), else 0.
int CompareProductItems(LPARAM lParam1, LPARAM lParam2, LPARAM column);

// What the pages tell the dialog (message WM_CONTROLCHANGED, the kind in
// wParam).
enum NewPageNotice {
    kNewKindChosen = 0,    // lParam: the button index, 0 to 10
    kNewProductShown = 1,  // lParam: the SProductItem the page selected itself
    kNewGridChanged = 2,   // lParam: the custom page's CGridItem
    kNewProductChosen = 3, // lParam: the SProductItem the user selected
};

// The first page: one button per paper kind and the custom sheet.
class CDlgNewGeneral : public CDialog {
public:
    static constexpr int IDC_FIRST_KIND = 2044, IDC_LAST_KIND = 2053, IDC_CUSTOM_GRID = 2054;
    static constexpr UINT kFirstBitmap = 2055;
    static constexpr int kCustomIndex = 10;

    explicit CDlgNewGeneral(CWnd* pParent) : CDialog(IDD_NEW_GENERAL, pParent) {}

    int m_nKind = -1;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnKindButton(UINT nID);

    CButton m_buttons[10];

    DECLARE_MESSAGE_MAP()
};

// The product page: the sub-types of a paper kind as tabs over its products.
class CDlgNewPavonel : public CDialog {
public:
    static constexpr int IDC_TABS = 1976, IDC_LIST = 1977;

    CDlgNewPavonel(CWnd* pParent, int kindIndex) : CDialog(IDD_NEW_PRODUCTS, pParent), m_nKindIndex(kindIndex) {}
    ~CDlgNewPavonel() override;

    // Selects the row of the product, told as the page's own choice; FALSE
    // when the list does not hold it.
    BOOL SelectProduct(int productId);
    void FillProductList();
    // Releases the rows' records.
    void ReleaseItems();

    CListCtrl m_list;
    CTabCtrl m_tabs;
    int m_nKindIndex;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnTabChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnItemChanged(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnItemClicked(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnItemDoubleClicked(NMHDR* pNotify, LRESULT* pResult);
    afx_msg void OnColumnClicked(NMHDR* pNotify, LRESULT* pResult);
    void Tell(int row);

    std::vector<int> m_subTypes; // a tab's sub-type id
    // The rows' records, which the rows' item values point to.
    std::vector<std::unique_ptr<SProductItem>> m_items;
    BOOL m_bUserAction = TRUE;

    DECLARE_MESSAGE_MAP()
};

class CDlgNew : public CDialog {
public:
    static constexpr int IDC_BACK = 3, IDC_ADJUST = 377, IDC_PREVIEW = 2024, IDC_REFERENCE_GROUP = 1978,
                         IDC_REFERENCE = 1972, IDC_FIRST_PLACE = 1973, IDC_PAGE_PLACE = 1974,
                         IDC_DESCRIPTION = 1975;
    static constexpr UINT_PTR kReferencesTimer = 1;
    static constexpr int kShownReferences = 4;

    explicit CDlgNew(CWnd* pParent = nullptr);
    ~CDlgNew() override;

    int m_nProductId = 0;
    CGridItem m_grid;
    CString m_strDescription;
    CString m_strReference;
    int m_bNewDocument = 1; // 0: changing the paper
    int m_bAdjustObjects = 1;

    // The pages shown (null when not).
    CDlgNewGeneral* FirstPage() const { return m_pGeneral.get(); }
    CDlgNewPavonel* ProductPage() const { return m_pProducts.get(); }
    CDlgNewPerso* CustomPage() const { return m_pCustom.get(); }
    const CDIBCtrl& Preview() const { return m_preview; }

    // The description's references, at once (the timer's work).
    void FillReferences();

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // A custom sheet whose step is 0 is refused: the dialog stays open.
    void OnOK() override;
    afx_msg LRESULT OnControlChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnBack();
    afx_msg void OnReferenceChanged();
    afx_msg void OnTimer(UINT_PTR nIDEvent);

    void ShowProduct(const SProductItem& item);
    void StartReferenceList();
    void PlacePage(CDialog& page, int markerId);
    void ShowControl(int id, BOOL bShow);
    void EnableControl(int id, BOOL bEnable);

    std::unique_ptr<CDlgNewGeneral> m_pGeneral;
    std::unique_ptr<CDlgNewPavonel> m_pProducts;
    std::unique_ptr<CDlgNewPerso> m_pCustom;
    CDIBCtrl m_preview;
    CInterfaceBD* m_pCatalogue = nullptr;

    DECLARE_MESSAGE_MAP()
};
