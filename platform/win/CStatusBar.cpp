#include "platform/win/CStatusBar.h"

#include "platform/win/CFrameWnd.h"

#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusBar>

IMPLEMENT_DYNAMIC(CStatusBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)

BOOL CStatusBar::Create(CFrameWnd* pParentWnd)
{
    QMainWindow* window = pParentWnd ? pParentWnd->MainWindow() : nullptr;
    if (!window || m_hWnd)
        return FALSE;
    QStatusBar* bar = window->statusBar();
    auto* pane = new QLabel(bar);
    pane->setObjectName(QStringLiteral("pane0"));
    bar->addWidget(pane, 1);
    bar->show();
    return Attach(bar);
}

BOOL CStatusBar::SetPaneText(int nIndex, LPCTSTR lpszNewText)
{
    auto* pane = m_hWnd ? m_hWnd->findChild<QLabel*>(QStringLiteral("pane%1").arg(nIndex)) : nullptr;
    if (!pane)
        return FALSE;
    pane->setText(CString(lpszNewText).ToQString());
    return TRUE;
}

CString CStatusBar::GetPaneText(int nIndex) const
{
    auto* pane = m_hWnd ? m_hWnd->findChild<QLabel*>(QStringLiteral("pane%1").arg(nIndex)) : nullptr;
    return pane ? CString::FromQString(pane->text()) : CString();
}

void CStatusBar::AddPermanentControl(CWnd* pControl)
{
    if (auto* bar = qobject_cast<QStatusBar*>(m_hWnd); bar && pControl && pControl->m_hWnd)
        bar->addPermanentWidget(pControl->m_hWnd);
}

BOOL CProgressCtrl::Create()
{
    if (m_hWnd)
        return FALSE;
    auto* bar = new QProgressBar;
    bar->setMaximumWidth(200);
    bar->setTextVisible(false);
    bar->hide();
    if (!Attach(bar)) {
        delete bar;
        return FALSE;
    }
    m_bOwnsWindow = true;
    return TRUE;
}

void CProgressCtrl::SetRange32(int nLower, int nUpper)
{
    if (auto* bar = qobject_cast<QProgressBar*>(m_hWnd))
        bar->setRange(nLower, nUpper);
}

int CProgressCtrl::SetPos(int nPos)
{
    auto* bar = qobject_cast<QProgressBar*>(m_hWnd);
    if (!bar)
        return 0;
    const int old = bar->value();
    bar->setValue(nPos);
    return old;
}

int CProgressCtrl::GetPos() const
{
    auto* bar = qobject_cast<QProgressBar*>(m_hWnd);
    return bar ? bar->value() : 0;
}
