#pragma once
// The page-tab strip at the bottom of a document window, left of the
// horizontal scroll bar: four buttons that scroll the strip, one tab per
// page (the current one white and bold, the master page in red). A click
// changes page, dragging the current tab moves the page (with Control:
// copies it), a double-click renames, the right button opens the page menu.
// The strip also makes and places the view's two scroll bars.
#include "document/CPageTabsLink.h"
#include "platform/win/CScrollBar.h"
#include "platform/win/CWnd.h"
#include "resources/CommandIds.h"
#include "resources/CursorIds.h"
#include "resources/MenuIds.h"

class CDC;
class CPage;
class CTavixDoc;
class CTavixView;
class QScrollBar;

class CWndPageTabs : public CWnd, public CPageTabsLink {
    DECLARE_DYNAMIC(CWndPageTabs)
public:
    // The page-list tasks' repaint: the tab active, the strip painted now.
    void ShowActiveTab(int index) override;
    static constexpr UINT kTimerScroll = 35002;
    static constexpr int kButtonWidth = 16;
    static constexpr int kButtonsEnd = 64;
    static constexpr int kTabsStart = 68;

    BOOL CreateForView(CTavixView* pView, CWnd* pParent);
    // Places the strip and the scroll bars along the parent's bottom and right.
    void Reposition();
    // Shows or hides the strip with its scroll bars.
    void ShowWithScrollBars(BOOL bShow);
    QScrollBar* HorzScrollBar() const { return m_pHorz; }
    QScrollBar* VertScrollBar() const { return m_pVert; }
    // The page the tabs show as current: the view's.
    CPage* GetCurrentPage() const;
    // Makes the page with this 1-based number current (SelectPage) unless
    // it already is.
    void SetActivePage(int nPage);
    // Brings tab i into view when it lies outside, makes it the current
    // tab and shows its page; nothing past the last page.
    void SelectPage(int i);
    // The document's and the view's page switch, without the strip.
    static void ActivatePage(CTavixView* pView, int nPage);
    // The tab strip of the view's child frame, or null.
    static CWndPageTabs* FromView(CTavixView* pView);
    // A page command of the menu bar, acting on the current page.
    void OnMenuCommand(UINT nID);

    // Geometry: a tab's width, and the tab under a point (-1 for none).
    int TabWidth(int i) const;
    int TabAt(CPoint point) const;
    // The right edge of tab i when it is shown, else -1.
    int TabRight(int i) const;
    int GetFirstVisible() const { return m_nFirstVisible; }
    int GetCharWidth() const { return m_nCharWidth; }
    int GetTarget() const { return m_nTarget; }

    // The view's scroll bars: their actions go to the view.
    CScrollBar m_wndHorz;
    CScrollBar m_wndVert;

protected:
    afx_msg void OnPaint();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    afx_msg void OnPageCommand(UINT nID);

    void OnAddPage();
    void OnDeletePage();
    void OnRename();
    void OnDuplicatePage();

    CTavixDoc* Document() const;
    int PageCount() const;
    // The view's page, which the document's page list may have moved.
    int CurrentIndex() const;
    bool IsMaster(int i) const;
    int ClientWidth() const;
    // Whether the tabs from the first visible one all fit.
    bool AllFit() const;
    void RepaintTabs();
    void DrawNavButton(CDC* pDC, int n, int h);
    void DrawTab(CDC* pDC, int i, int right, int h);
    // The drag's drop target for a pointer position.
    int DropTargetAt(CPoint point) const;
    bool ShowsInsertionMark() const;
    void ReleaseNavButton(CPoint point);
    void EndTabDrag(UINT nFlags);
    // The copy at index gets the source's name cut to 45 characters and " (2)".
    void NameCopy(int index, const CString& source);

    CTavixView* m_pView = nullptr;
    QScrollBar* m_pHorz = nullptr;
    QScrollBar* m_pVert = nullptr;
    int m_nCurrentPage = 0;
    BOOL m_bCreated = FALSE;
    int m_nFirstVisible = 0;
    CPoint m_ptLast;
    int m_nPressed = 0;  // navigation button held: 1 first, 2 previous, 3 next, 4 last
    int m_nTarget = -2;  // the page a command or drop acts on; -2 none
    int m_nCharWidth = 6;
    BOOL m_bDragging = FALSE;

    DECLARE_MESSAGE_MAP()
};
