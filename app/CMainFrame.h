#pragma once
// The program's main window: a multiple-document frame with the main menu
// (no document open) and the document menu, a status bar with its progress
// bar, and the active document view.
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CStatusBar.h"

class CCmdUI;
class CTavixView;

class CMainFrame : public CMDIFrameWnd {
public:
    CMainFrame() = default;
    ~CMainFrame() override;

    // The menu bars; the frame switches between them as documents come
    // and go, and destroys both.
    CMenu CreateMainMenu();
    CMenu CreateDocumentMenu();

    // The menu tables and the keys of the frame.
    static std::vector<MENUDEF> MainMenuTable();
    static std::vector<MENUDEF> DocumentMenuTable();
    static std::vector<ACCELDEF> MainFrameAccelerators();

    // The view of the active child when it is a document view, else null.
    CTavixView* GetActiveTavixView() const;

    void ShowProgressBar(BOOL bShow);
    void SetProgressPos(int nPos);
    BOOL IsProgressBarShown() const { return m_wndProgress.IsWindowVisible(); }

protected:
    int OnCreate() override;
    // The document menu while a document window is active.
    void OnChildActivated();
    afx_msg void OnViewStatusBar();
    afx_msg void OnUpdateViewStatusBar(CCmdUI* pCmdUI);

    CMenu m_mainMenu;
    CMenu m_documentMenu;
    CStatusBar m_wndStatusBar;
    CProgressCtrl m_wndProgress;

    DECLARE_MESSAGE_MAP()
};
