#include "app/CMainFrame.h"

#include "app/Utf8Text.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/CCmdUI.h"
#include "view/CTavixView.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

BEGIN_MESSAGE_MAP(CMainFrame, CMDIFrameWnd)
    ON_COMMAND(ID_VIEW_STATUS_BAR, OnViewStatusBar)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateViewStatusBar)
END_MESSAGE_MAP()

CMainFrame::~CMainFrame()
{
    // The bar in the window goes with the window; the other one is ours.
    for (CMenu* menu : {&m_mainMenu, &m_documentMenu})
        if (menu->GetSafeHmenu() && menu->GetSafeHmenu() != m_menu.GetSafeHmenu())
            menu->DestroyMenu();
}

int CMainFrame::OnCreate()
{
    QMainWindow* window = MainWindow();
    window->resize(1024, 720);
    if (!m_wndStatusBar.Create(this) || !m_wndProgress.Create())
        return -1;
    m_wndStatusBar.SetPaneText(0, Utf8("Prêt"));
    m_wndStatusBar.AddPermanentControl(&m_wndProgress);
    m_wndProgress.SetRange32(0, 100);
    LoadAccelTable(MainFrameAccelerators());
    QObject::connect(MdiArea(), &QMdiArea::subWindowActivated, window, [this] { OnChildActivated(); });
    return 0;
}

CMenu CMainFrame::CreateMainMenu()
{
    if (!m_mainMenu)
        m_mainMenu = CMenu::Build(MainMenuTable());
    return m_mainMenu;
}

CMenu CMainFrame::CreateDocumentMenu()
{
    if (!m_documentMenu)
        m_documentMenu = CMenu::Build(DocumentMenuTable());
    return m_documentMenu;
}

void CMainFrame::OnChildActivated()
{
    const bool documents = MdiArea() && !MdiArea()->subWindowList().isEmpty();
    CMenu wanted = documents ? CreateDocumentMenu() : CreateMainMenu();
    if (wanted.GetSafeHmenu() != m_menu.GetSafeHmenu())
        SetMenu(wanted);
}

CTavixView* CMainFrame::GetActiveTavixView() const { return dynamic_cast<CTavixView*>(GetActiveView()); }

void CMainFrame::ShowProgressBar(BOOL bShow)
{
    if (bShow)
        m_wndProgress.SetPos(0);
    m_wndProgress.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CMainFrame::SetProgressPos(int nPos) { m_wndProgress.SetPos(nPos); }

void CMainFrame::OnViewStatusBar()
{
    m_wndStatusBar.ShowWindow(m_wndStatusBar.IsWindowVisible() ? SW_HIDE : SW_SHOW);
}

void CMainFrame::OnUpdateViewStatusBar(CCmdUI* pCmdUI) { pCmdUI->SetCheck(m_wndStatusBar.IsWindowVisible()); }
