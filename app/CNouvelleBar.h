#pragma once
// The program's tool bars: a bar made from a tool-bar resource with flat
// buttons, tool tips, prompts in the status bar, an optional caption, the
// sides it may dock on, and the bar-layout menu on a right-click.
#include "platform/gdi/CGdiObject.h"
#include "platform/win/CToolBar.h"

class CNouvelleBar : public CToolBar {
    DECLARE_DYNAMIC(CNouvelleBar)
public:
    CNouvelleBar();

    // Docking kind: 0 top and bottom, 1 left and right, 2 any side. The
    // caption string (0 none) titles the floating bar. 0, or -1 when the
    // window or the resource cannot be made.
    int CreateBar(CFrameWnd* pParent, UINT nID, UINT nIDResource, BOOL bVisible, int nDockKind, BOOL bWrapable,
                  UINT nIDCaption, UINT nIDBitmap);
    // n buttons a row while the bar floats.
    void SetColumns(int n);
    int GetColumns() const { return m_nColumns; }

    // Clears the separator lines that lie under controls placed on the bar,
    // inside the context's clip box.
    virtual void PaintSeparatorBackground(CDC* pDC);
    // The bar window's background; null without a window.
    virtual CBrush* GetBackgroundBrush();
    void OnPaintBar(CDC* pDC) override { PaintSeparatorBackground(pDC); }

protected:
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);

    int m_nColumns = 0;
    UINT m_nIDBitmap = 0; // a separate image resource (none of the frame's bars has one)
    int m_nSpare = 0;
    CBrush m_brBackground;

    DECLARE_MESSAGE_MAP()
};
