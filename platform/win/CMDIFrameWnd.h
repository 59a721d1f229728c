#pragma once
// The multiple-document frame (a QMdiArea in a main window) and its child
// frames (QMdiSubWindow), each showing one view of a document.
#include "platform/win/CFrameWnd.h"

#include <QPointer>
#include <QWidget>

class QMdiArea;
class QMdiSubWindow;
class QWidget;
class CMDIChildWnd;
class CView;

class CMDIFrameWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIFrameWnd)
public:
    // The active child frame, or null.
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIActivate(CWnd* pWndActivate);
    void MDITile();
    void MDICascade();
    void MDINext();
    QMdiArea* MdiArea() const { return m_pArea; }

    CView* GetActiveView() const override;
    CFrameWnd* GetActiveFrame() override;
    BOOL OnCmdMsg(UINT nID, int nCode, LPARAM lParam) override;
    // The drop-down holding ID_WINDOW_CASCADE ends with one item per child
    // window, "&1 title", the active one checked; the item activates it.
    void UpdateWindowList(CMenu dropDown) override;

protected:
    QMainWindow* CreateFrameWidget(QWidget* parent) override;
    afx_msg void OnWindowCascade() { MDICascade(); }
    // The child window of a Window-menu item, or null.
    QMdiSubWindow* ListedWindow(UINT nID) const;
    afx_msg void OnWindowTile() { MDITile(); }
    afx_msg void OnWindowNext() { MDINext(); }

    QMdiArea* m_pArea = nullptr;
    QPointer<QWidget> m_lastActiveView; // the window of the view told of its activation last
    // The child active last and whether it was maximized: a maximized child
    // closed or left hands its state to the next one activated.
    QPointer<QWidget> m_lastActiveChild;
    bool m_bLastChildMaximized = false;

    DECLARE_MESSAGE_MAP()
};

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNAMIC(CMDIChildWnd)
public:
    // Makes the child window inside the MDI frame, showing the view, then
    // calls OnCreate (-1 destroys the window and fails).
    virtual BOOL CreateChild(CMDIFrameWnd* pParent, CView* pView);
    CMDIFrameWnd* GetMDIFrame() const { return m_pMDIFrame; }
    void MDIActivate();
    void MDIMaximize();
    BOOL IsMaximized() const;
    // The area inside the child's borders, where the view and its
    // companions sit.
    QWidget* ClientWidget() const;
    // Sets the child's caption (the document's title).
    void OnUpdateFrameTitle(BOOL bAddToTitle);

    BOOL OnCmdMsg(UINT nID, int nCode, LPARAM lParam) override;
    BOOL DestroyWindow() override;

protected:
    // Closing a child: the document closes with its last frame, once
    // SaveModified agrees.
    afx_msg void OnClose();

    CMDIFrameWnd* m_pMDIFrame = nullptr;

    DECLARE_MESSAGE_MAP()
};
