#pragma once
// Tool bars of a frame. A tool-bar resource is a table of command ids (0 a
// separator) with the size of its images; the program registers its tables
// and the source of their icons. A bar is a strip of flat buttons (its
// window, in whose client coordinates rectangles and hit tests are given)
// inside a QToolBar, which docks it on a side of the frame; a floating bar
// sits in a small tool window of its own, and a popup bar (a palette) is a
// Qt::Popup window that holds the mouse while it is up.
#include "platform/afx/CRect.h"
#include "platform/win/CWnd.h"

#include <QPointer>
#include <QToolBar>

#include <functional>
#include <vector>

class CDC;
class CFrameWnd;
class QIcon;
class QWidget;

constexpr UINT ID_SEPARATOR = 0;

// Button styles (GetButtonStyle / SetButtonStyle).
constexpr UINT TBBS_BUTTON = 0x0000;
constexpr UINT TBBS_SEPARATOR = 0x0001;
constexpr UINT TBBS_CHECKED = 0x0100;
constexpr UINT TBBS_WRAPPED = 0x0400;
constexpr UINT TBBS_DISABLED = 0x0800;

// Docking sides and bar styles.
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0040;
constexpr DWORD CBRS_SIZE_FIXED = 0x0080;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD TBSTYLE_FLAT = 0x0800;
constexpr DWORD TBSTYLE_WRAPABLE = 0x0200;

// The frame's dock bars (DockControlBar).
constexpr UINT AFX_IDW_DOCKBAR_TOP = 0xE81B;
constexpr UINT AFX_IDW_DOCKBAR_LEFT = 0xE81C;
constexpr UINT AFX_IDW_DOCKBAR_RIGHT = 0xE81D;
constexpr UINT AFX_IDW_DOCKBAR_BOTTOM = 0xE81E;

// One tool-bar resource: its id, the size of its images and its buttons.
struct TOOLBARDEF {
    UINT nID = 0;
    int cx = 16, cy = 15;
    std::vector<UINT> buttons; // ID_SEPARATOR for a separator
};

class CToolBar : public CWnd {
    DECLARE_DYNAMIC(CToolBar)
public:
    CToolBar();
    ~CToolBar() override;

    // The program's tool-bar resources and the icon of a button (command id
    // and resource id); the icon is asked for when the bar is loaded.
    static void RegisterResource(const TOOLBARDEF& def);
    static const TOOLBARDEF* FindResource(UINT nIDResource);
    static void SetIconSource(std::function<QIcon(UINT nIDResource, UINT nCommand)> source);
    // The source's icon (a null icon without a source).
    static QIcon ButtonIcon(UINT nIDResource, UINT nCommand);

    // The bar in its dock container, hidden unless dwStyle has WS_VISIBLE;
    // the frame docks or floats it. nID is its id (the layout's key).
    BOOL CreateEx(CFrameWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, const CRect& rcBorders, UINT nID);
    // The buttons, images and tool tips (the text after the line feed of
    // each command's string) of a registered resource.
    BOOL LoadToolBar(UINT nIDResource);
    UINT GetResourceId() const { return m_nIDResource; }
    UINT GetBarId() const { return m_nBarID; }
    CFrameWnd* GetParentFrameWnd() const { return m_pFrame; }

    int GetCount() const;
    UINT GetItemID(int nIndex) const;
    int CommandToIndex(UINT nIDFind) const;
    // Client coordinates of the bar window.
    void GetItemRect(int nIndex, LPRECT lpRect) const;
    UINT GetButtonStyle(int nIndex) const;
    void SetButtonStyle(int nIndex, UINT nStyle);
    // With TBBS_SEPARATOR the button becomes a separator iImage pixels wide,
    // drawn without its line: the place of a control laid over the bar.
    void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);
    // The button under a client point, -1 when none; a separator answers
    // minus one minus its index.
    int HitTest(CPoint point) const;
    // The icon shown by a button (null icon for a separator).
    QIcon GetButtonIcon(int nIndex) const;
    CString GetButtonToolTip(int nIndex) const;
    // The windows placed on the bar besides its buttons (controls over
    // separators), in client coordinates.
    std::vector<CRect> GetControlRects() const;
    // After the bar's own painting, while it holds controls: a context over
    // the bar window, clipped to the part being painted.
    virtual void OnPaintBar(CDC* pDC) { (void)pDC; }
    // Empty space kept around the buttons.
    void SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom);
    void SetBarStyle(DWORD dwStyle);
    DWORD GetBarStyle() const { return m_dwBarStyle; }

    void EnableDocking(DWORD dwDockStyle);
    DWORD GetDockingSides() const { return m_dwDockSides; }
    BOOL IsFloating() const;
    // Shown and not hidden by its container (independent of the frame).
    BOOL IsBarVisible() const;
    // The floating frame (a tool window or, for a popup bar, the popup);
    // null while docked.
    QWidget* GetFloatingFrame() const;
    QToolBar* DockContainer() const { return m_pDock; }
    // A popup bar floats as a Qt::Popup window holding the mouse.
    void SetPopup(BOOL bPopup) { m_bPopup = bPopup; }
    BOOL IsPopup() const { return m_bPopup; }
    // The floating frame's title bar; palettes have none.
    void SetFloatingCaption(BOOL bCaption) { m_bFloatingCaption = bCaption; }

    // MK_CONTROL and MK_SHIFT as they were when a button was last released.
    UINT GetLastKeyFlags() const { return m_nLastKeyFlags; }

    // Enables and checks the buttons through the frame's command route.
    void UpdateButtons();
    // Lays the buttons out again (after wrap changes) and repaints.
    void RecalcButtons();

protected:
    friend class CFrameWnd;
    // Notifications of the controls on the bar go on to the frame.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // Sends the command of a clicked button to the frame.
    virtual void OnButtonClicked(UINT nID);
    void FloatAt(CPoint ptScreen);
    void DockIn(int area);

    CFrameWnd* m_pFrame = nullptr;
    // Both go with the frame's window when it is destroyed first.
    QPointer<QToolBar> m_pDock;
    QPointer<QWidget> m_pFloatFrame;
    UINT m_nBarID = 0;
    UINT m_nIDResource = 0;
    DWORD m_dwBarStyle = 0;
    DWORD m_dwDockSides = 0;
    BOOL m_bPopup = FALSE;
    BOOL m_bFloatingCaption = TRUE;
    UINT m_nLastKeyFlags = 0;
};
