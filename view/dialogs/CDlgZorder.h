#pragma once
// CDlgZorder: "Gestion des objets" (dialog 680), the view's modeless object
// manager. One row per object of the view's page, front first, ten at a
// time; the page selection follows the selected rows. Rows are reordered by
// dragging or with "Monter" and "Descendre", every object locked or freed at
// once, and the list folds into compact rows.
#include "widgets/CFermeture.h"
#include "platform/win/CDialog.h"
#include "platform/win/CScrollBar.h"
#include "resources/DialogIds.h"

#include <vector>

class CCtrlZorder;
class CDraw;
class CTavixView;

class CDlgZorder : public CDialog {
public:
    static constexpr int IDC_LIST_AREA = 1886, IDC_SCROLL = 2089, IDC_MOVE_UP = 32802, IDC_MOVE_DOWN = 32803,
                         IDC_LOCK_ALL = 32996, IDC_UNLOCK_ALL = 32997, IDC_COLLAPSE = 2624;
    static constexpr int kVisibleRows = 10;

    explicit CDlgZorder(CTavixView* pView);
    ~CDlgZorder() override;

    // Creates the window as a child of the view's window, hidden.
    BOOL Create();
    BOOL DestroyWindow() override;
    void Populate();
    void Refresh();
    CTavixView* GetView() const { return m_pView; }

    // The rows, front first.
    int GetRowCount() const { return int(m_objects.size()); }
    CString GetRowText(int row) const;
    // Rows are made when first shown or asked for: a page of many objects
    // opens as fast as one of ten.
    CCtrlZorder* GetRow(int row) const;
    CDraw* GetRowObject(int row) const { return m_objects[size_t(row)]; }
    const std::vector<int>& GetSelectedRows() const { return m_selected; }
    int GetSelectedCount() const { return int(m_selected.size()); }
    int GetScrollPos() const { return m_scroll.GetScrollPos(); }
    bool IsCompact() const { return m_bCompact; }

    // What rows tell their manager.
    void OnSelectRow(UINT nFlags, CCtrlZorder* pRow);
    void OnRowDrag(CPoint screenPoint, CCtrlZorder* pDropped);
    void SetDragFeedback(bool bOn);
    // The object of the visible row under a screen point, other than pExcept.
    CDraw* FindRowObject(CPoint screenPoint, const CCtrlZorder* pExcept) const;
    void RepaintRowOf(CDraw* pObject);
    // The row index a drop at a screen point puts the dragged row at, with the
    // object it goes right behind (none: to the front); -1 for no move.
    int GetDropIndex(CDraw** ppBehind, int x, int y) const;
    // The insertion line being shown (empty when none), client coordinates.
    CRect GetInsertionLine() const { return m_insertLine; }

    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pBar);

protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMoveUp();
    afx_msg void OnMoveDown();
    afx_msg void OnLockAll() { LockAll(1); }
    afx_msg void OnUnlockAll() { LockAll(0); }
    afx_msg LRESULT OnTogglePanel(WPARAM, LPARAM);

    void LockAll(int level);
    void DestroyRows();
    void LayoutRows();
    void HideRow(int index);
    bool IsRowSelected(int index) const;
    int FirstSelectedScrollPos(int from) const;
    void ShowMoveButtons();
    void DrawInsertionLine();

    CTavixView* m_pView;
    std::vector<CDraw*> m_objects;            // the page's children, front first
    mutable std::vector<CCtrlZorder*> m_rows; // owned; null until made
    std::vector<int> m_selected;
    int m_nInitialHeight = 0;
    bool m_bReady = false;
    CRect m_dragArea;
    CRect m_insertLine;
    bool m_bDragFeedback = false;
    CFermeture m_collapse;
    bool m_bCompact = false;
    CScrollBar m_scroll;

    DECLARE_MESSAGE_MAP()
};
