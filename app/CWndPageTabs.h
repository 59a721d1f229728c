#pragma once
// The page-tab strip at the bottom of a document window, which also owns
// the view's two scroll bars. For now it is made and placed with its scroll
// bars; the tabs and their commands come with the page tabs' own work.
#include "platform/win/CScrollBar.h"
#include "platform/win/CWnd.h"

class CPage;
class CTavixDoc;
class CTavixView;
class QScrollBar;

class CWndPageTabs : public CWnd {
    DECLARE_DYNAMIC(CWndPageTabs)
public:
    BOOL CreateForView(CTavixView* pView, CWnd* pParent);
    // Places the strip and the scroll bars along the parent's bottom and right.
    void Reposition();
    // Shows or hides the strip with its scroll bars.
    void ShowWithScrollBars(BOOL bShow);
    QScrollBar* HorzScrollBar() const { return m_pHorz; }
    QScrollBar* VertScrollBar() const { return m_pVert; }
    // The page the tabs show as current: the view's.
    CPage* GetCurrentPage() const;
    // Makes the page with this 1-based number the current page of the
    // document and of the view; nothing when it already is or when the
    // number lies outside the page list.
    void SetActivePage(int nPage);
    // The same for a view that shows no tab strip (no child frame yet).
    static void ActivatePage(CTavixView* pView, int nPage);
    // The tab strip of the view's child frame, or null.
    static CWndPageTabs* FromView(CTavixView* pView);
    // A page command of the menu bar (add, delete, rename, duplicate).
    void OnMenuCommand(UINT nID);

    // The view's scroll bars: their actions go to the view.
    CScrollBar m_wndHorz;
    CScrollBar m_wndVert;

protected:
    afx_msg void OnPaint();

    CTavixView* m_pView = nullptr;
    QScrollBar* m_pHorz = nullptr;
    QScrollBar* m_pVert = nullptr;

    DECLARE_MESSAGE_MAP()
};
