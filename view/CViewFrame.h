#pragma once
// CViewFrame: what the view asks of the main frame: full screen, the zoom
// and message boxes of the status bar, the mode bars, the style bar's font
// and size, the deformation palette and the scanner's state. The application
// answers with its main frame (CViewServices::MainFrame).
#include "drawing/EditMode.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "widgets/FontList.h"

class CWnd;

class CViewFrame {
public:
    virtual ~CViewFrame() = default;

    // The main window, parent of the windows the view opens.
    virtual CWnd* FrameWnd() = 0;

    virtual BOOL IsFullScreen() const = 0;
    // Toggles full screen.
    virtual void OnFullScreen() = 0;
    virtual void RecalcLayout() = 0;
    // The main window's command nID, as from its menu.
    virtual void SendCommand(UINT nID) = 0;
    virtual void ShowZoom(double viewZoom) = 0;
    virtual void SetMessageText(LPCTSTR text) = 0;
    // The status bar's pointer position box.
    virtual void SetPositionText(LPCTSTR text) = 0;
    virtual void ShowToolBarOfKind(EditMode kind, BOOL bShow) = 0;
    virtual void HideContextBar() = 0;
    // The key flags of the main tool bar's last click (MK_CONTROL...).
    virtual UINT ToolBarKeyFlags() const = 0;
    virtual const FontList::Entry* GetStyleBarFontName() const = 0;
    virtual int GetStyleBarFontSize(BOOL bUseSelection) const = 0;
    virtual void SetStyleBarFontSize(int size) = 0;
    virtual void SelectFontInStyleBars(LPCTSTR face, BYTE charSet) = 0;
    virtual void PopupDeformationPalette(CPoint ptScreen) = 0;
    // 2 until a scanner was looked for, then 1 when one answers, else 0.
    virtual int& ScannerState() = 0;
};

// The application's main frame, or null.
CViewFrame* ViewFrame();
// Whether the main frame shows a page in full screen.
bool IsMainFrameFullScreen();
