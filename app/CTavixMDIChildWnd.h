#pragma once
// The frame of a document window: the view with two rulers along its top
// and left, and at the bottom the page tabs with the view's scroll bars.
// It routes the menu bar's page commands to the tabs, hides its companions
// during print preview, and restores the main bars when the first document
// window comes up (maximised).
#include "view/CWndPageTabs.h"
#include "view/CViewChildFrame.h"
#include "view/CWndRuler.h"
#include "platform/win/CMDIFrameWnd.h"

class CCmdUI;

class CTavixMDIChildWnd : public CMDIChildWnd, public CViewChildFrame {
    DECLARE_DYNCREATE(CTavixMDIChildWnd)
public:
    CTavixMDIChildWnd();
    ~CTavixMDIChildWnd() override;

    void ActivateFrame(int nCmdShow = -1) override;
    // Print preview on or off: the main frame's menu and bars, and this
    // window's tabs, scroll bars and rulers, hide while it is on.
    virtual void OnSetPreviewMode(BOOL bPreview);
    // Places the tabs with the scroll bars and both rulers.
    void RefreshRulersAndTabs() override;
    CWndPageTabs& PageTabs() override { return m_wndPageTabs; }
    CWndRuler& HorzRuler() override { return m_wndHorzRuler; }
    CWndRuler& VertRuler() override { return m_wndVertRuler; }
    // Shows or hides rulers, tabs and scroll bars (full screen, preview).
    void ShowDecorations(BOOL bShow);

    CWndPageTabs m_wndPageTabs;
    CWndRuler m_wndHorzRuler;
    CWndRuler m_wndVertRuler;

protected:
    int OnCreate() override;
    afx_msg void OnPageCommand(UINT nID);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    afx_msg void OnUpdateRenamePage(CCmdUI* pCmdUI);

    // The client area as a window: the parent of the rulers and tabs.
    CWnd m_wndClient;

    DECLARE_MESSAGE_MAP()
};
