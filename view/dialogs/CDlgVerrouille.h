#pragma once
// The locked-objects dialog (670 "Objets verrouillés"): the objects of the
// view's page, each with a lock check box and a button with its kind name
// that previews it. The changed locks are applied as one undo step on OK.
#include "app/controls/CBitmapCtrl.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialog.h"

#include <memory>
#include <vector>

class CDraw;
class CTavixView;

class CDlgVerrouille : public CDialog {
public:
    static constexpr int IDC_PREVIEW = 2024, IDC_FIRST_ROW = 2090, IDC_LOCK_ALL = 32996, IDC_UNLOCK_ALL = 32997;
    static constexpr int kVisibleRows = 8;

    explicit CDlgVerrouille(CTavixView* pView);
    ~CDlgVerrouille() override;

    // The page's objects that are listed: neither clones nor hidden, front-most first.
    const std::vector<CDraw*>& Objects() const { return m_objects; }
    int HighlightedRow() const { return m_nHighlighted; }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnRowClicked(UINT nID);
    afx_msg void OnLockAll() { SetAllChecks(BST_CHECKED); }
    afx_msg void OnUnlockAll() { SetAllChecks(BST_UNCHECKED); }

    void SetAllChecks(int state);
    void SelectRow(int row);
    void Preview(int row);

    CTavixView* m_pView;
    std::vector<CDraw*> m_objects;
    std::vector<std::unique_ptr<CButton>> m_checks;
    std::vector<std::unique_ptr<CButton>> m_names;
    int m_nHighlighted = -1;
    CBitmapCtrl m_preview;

    DECLARE_MESSAGE_MAP()
};
