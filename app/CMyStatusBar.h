#pragma once
// The main frame's status bar: the prompts pane, an empty pane 150 pixels
// wide, the three keyboard indicators, and the progress bar laid over the
// prompts pane.
#include "platform/win/CStatusBar.h"

#include <QPointer>

#include <memory>

class CProgressBar;

class CMyStatusBar : public CStatusBar {
    DECLARE_DYNAMIC(CMyStatusBar)
public:
    CMyStatusBar();
    ~CMyStatusBar() override;

    // The bar (id 59393), with its progress bar when asked; nonzero on success.
    BOOL CreateWithProgress(CFrameWnd* pFrame, BOOL bWithProgress);
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) override;
    void ShowProgress();
    void HideProgress();
    void SetProgress(int nPercent);
    CProgressBar* GetProgressBar() const { return m_pProgress.get(); }
    // Moves the progress bar over the first pane.
    void PlaceProgress();

protected:
    afx_msg void OnSize(UINT nType, int cx, int cy);

    std::unique_ptr<CProgressBar> m_pProgress;
    QPointer<QObject> m_pPaneWatcher;

    DECLARE_MESSAGE_MAP()
};
