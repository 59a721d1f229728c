#pragma once
// The locked-objects dialog (670 "Objets verrouillés"): the objects of the
// view's page, each with a lock check box and a button with its kind name
// that previews it, eight rows at a time. The changed locks are applied as
// one undo step on OK. In advanced mode hidden objects are listed too, their
// box in the third state; a box left there hides its object on OK.
#include "widgets/CBitmapCtrl.h"
#include "platform/win/CButton.h"
#include "platform/win/CDialog.h"
#include "platform/win/CScrollBar.h"

#include <memory>
#include <vector>

class CDraw;
class CTavixView;

class CDlgVerrouille : public CDialog {
public:
    static constexpr int IDC_PREVIEW = 2024, IDC_FIRST_ROW = 2090, IDC_LOCK_ALL = 32996, IDC_UNLOCK_ALL = 32997;
    static constexpr int IDC_LIST_AREA = 1886, IDC_SCROLL = 2089;
    static constexpr int kVisibleRows = 8;

    explicit CDlgVerrouille(CTavixView* pView);
    ~CDlgVerrouille() override;

    // The page's objects that are listed, front-most first: no clones, and
    // no hidden objects outside advanced mode.
    const std::vector<CDraw*>& Objects() const { return m_objects; }
    int HighlightedRow() const { return m_nHighlighted; }
    int GetScrollPos() const { return m_scroll.GetScrollPos(); }

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    afx_msg void OnRowClicked(UINT nID);
    afx_msg void OnLockAll() { SetAllChecks(BST_CHECKED); }
    afx_msg void OnUnlockAll() { SetAllChecks(BST_UNCHECKED); }
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    void LayoutRows();
    void HideRow(int row);
    void SetAllChecks(int state);
    void SelectRow(int row);
    void Preview(int row);

    CTavixView* m_pView;
    std::vector<CDraw*> m_objects;
    std::vector<std::unique_ptr<CButton>> m_checks;
    std::vector<std::unique_ptr<CButton>> m_names;
    int m_nHighlighted = -1;
    int m_nRightMargin = 0;
    int m_nCheckSize = 0;
    int m_nRowHeight = 0;
    CScrollBar m_scroll;
    CBitmapCtrl m_preview;

    DECLARE_MESSAGE_MAP()
};
