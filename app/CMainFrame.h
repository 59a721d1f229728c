#pragma once
// The program's main window: a multiple-document frame with the main menu
// (no document open) and the document menu, the tool bars and palettes,
// the status bar with its progress bar, the window placement and the bar
// layout kept between runs, full-screen display, dropped files, and the
// active document view, which the rest of the program reaches through it.
#include "app/CBarDropDown.h"
#include "app/CMyStatusBar.h"
#include "app/CNouvelleBar.h"
#include "app/CMergeBar.h"
#include "app/CZoomComboBox.h"
#include "widgets/FontList.h"
#include "widgets/BarControls.h"
#include "view/dialogs/color/CColorSwatches.h"
#include "widgets/CComboFont.h"
#include "widgets/CNumComboBox.h"
#include "widgets/ControlMessages.h"
#include "platform/win/CStatic.h"
#include "drawing/EditMode.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/WindowPlacement.h"

#include <QAction>
#include <QPointer>

#include <array>
#include <initializer_list>
#include <map>
#include <utility>
#include <vector>

class CCmdUI;
class CDraw;
class CTavixDoc;
class CTavixView;
class QMenu;

// Program messages the frame relays to the active view: WM_COLORCHANGED,
// WM_VALUECHANGED and WM_FOCUSVIEW (widgets/ControlMessages.h).

class CMainFrame : public CMDIFrameWnd {
    DECLARE_DYNAMIC(CMainFrame)
    // The object items of a drop-down: shown or not, the ids last shown.
    struct ObjectMenuSlot {
        BOOL shown = FALSE;
        std::vector<int> items;
    };

public:
    // One format of the application clipboard's copy, as asked for.
    QByteArray RenderClipboardFormat(UINT format);
    // The program is ending while it owns the clipboard: 51436 asks whether
    // the data stay; "Oui" leaves every format, "Non" an empty clipboard.
    void OnRenderAllFormats();
    CMainFrame();
    ~CMainFrame() override;

    // The menu bars; the frame switches between them as documents come
    // and go, and destroys both.
    CMenu CreateMainMenu();
    CMenu CreateDocumentMenu();

    // The menu tables and the keys of the frame.
    static std::vector<MENUDEF> MainMenuTable();
    static std::vector<MENUDEF> DocumentMenuTable();
    static std::vector<MENUDEF> BarLayoutMenuTable();
    static std::vector<ACCELDEF> MainFrameAccelerators();

    // The view of the active child when it is a document view, else null.
    CTavixView* GetActiveTavixView() const;
    // Whether any document has a view.
    BOOL HasDocumentViews() const;

    // --- Object items (CMainFrame_Menus.cpp) -------------------------------
    // Puts the current object's items (command ids, -1 a separator) at the
    // end of drop-down nMenu of the menu bar (2 the Edition menu, any other
    // the Insertion menu), or takes the items last put there away. A call
    // whose bShow is the present state of that menu is ignored, so a FALSE
    // must come between two different sets.
    void UpdateObjectMenu(BOOL bShow, int nMenu, std::initializer_list<int> items = {});
    // The Edition menu about to open: the items of the active view's current
    // selection in place of those shown, whatever made it current (a click,
    // a placement, a paste, a drop, a conversion, an undo or a redo).
    void ShowSelectionItems();
    void UpdateMenuItems(CMenu dropDown) override;
    // The items shown in the Edition menu (2) or the Insertion menu; empty
    // while hidden.
    std::vector<int> GetObjectMenuItems(int nMenu = 2) const
    {
        const ObjectMenuSlot& slot = m_objectSlots[nMenu == 2 ? 0 : 1];
        return slot.shown ? slot.items : std::vector<int>();
    }
    // Inserts menu resource nInsert's items at nPos of drop-down nMenu of
    // the document menu, after taking away as many items there as resource
    // nRemove holds (0: none).
    void AddMailMenuItems(UINT nInsert, UINT nRemove, int nMenu, int nPos);
    // The icons of the tool bars on a menu's commands.
    static void ApplyMenuIcons(CMenu menu);

    // --- Placement ("Section", "WindowPos") -------------------------------
    // TRUE when the profile holds all ten numbers.
    BOOL ReadWindowPlacement(WINDOWPLACEMENT* pwp) const;
    void WriteWindowPlacement(const WINDOWPLACEMENT* pwp) const;

    // --- Bars (CMainFrame_Bars.cpp) ---------------------------------------
    void CreateToolBars();
    // The bars, the status bar and the local service, once; made by
    // OnCreate unless m_bBarsLater was set before the frame was loaded.
    void CreateBars();
    BOOL m_bBarsLater = FALSE;
    // One context bar or none (null) shown; a bar becomes the current one.
    void ShowContextBar(CNouvelleBar* pBar);
    // The bar of an editing mode (zoom, which has none: the current mode's;
    // selection: the selection's context bar, or every context bar hidden).
    void ShowToolBarOfKind(EditMode kind, BOOL bShow);
    void SyncContextBar();
    void LoadBarLayout(BOOL bEnableFloating);
    void RepositionBars();
    // Mode 0 restores the main bars, 1 print preview (the menu goes too),
    // 2 no document.
    void ShowMainBarsForPreview(int nMode, BOOL bDelay);
    CNouvelleBar* GetCurrentContextBar() const { return m_pCurrentContextBar; }
    const std::array<CNouvelleBar*, 10>& ContextBars() const { return m_contextBars; }
    const std::array<CNouvelleBar*, 4>& TextStyleBars() const { return m_textStyleBars; }
    // Every bar and palette in creation order.
    std::vector<CNouvelleBar*> AllBars();
    // The bar-layout menu at a screen point (it deletes itself).
    QMenu* ShowBarLayoutMenu(CPoint ptScreen);
    // Opens the deformation palette at a screen point (the view's 32842).
    void PopupDeformationPalette(CPoint ptScreen);

    // --- Full screen, preview, dropped files --------------------------------
    afx_msg void OnFullScreen();
    BOOL IsFullScreen() const { return m_bFullScreen; }
    CRect GetFullScreenRect() const { return m_rcFullScreen; }
    // Files dropped at a screen point, in order.
    void OnDropFiles(const std::vector<CString>& files, CPoint ptScreen);
    // The idle watcher (the update of 57600).
    afx_msg void OnUpdateFileNew(CCmdUI* pCmdUI);

    void ShowProgressBar(BOOL bShow);
    void SetProgressPos(int nPos);
    BOOL IsProgressBarShown() const;
    CMyStatusBar& StatusBar() { return m_wndStatusBar; }
    // The view's zoom factor in the main bar's zoom combo.
    void ShowZoom(double viewZoom);

    // --- Bar controls and the style bars' fonts (CMainFrame_Controls.cpp) ----
    // The controls over the places their bars keep for them.
    void CreateBarControls();
    // The TrueType faces of a character set and the symbol faces, sorted.
    void EnumerateFonts(BYTE charSet);
    // The font list again for the keyboard's character set (or the given
    // one); the tree bar's face stays selected when it is still listed.
    void RebuildFontList();
    void RebuildFontList(BYTE charSet);
    const FontList& GetStyleBarFonts() const { return m_styleFonts; }
    // The text style bar that is the current context bar, or null.
    CNouvelleBar* GetActiveStyleBar() const;
    // The index of exactly that face in the active style bar's font combo
    // (CB_ERR when absent); 0 without an active style bar.
    int FindStyleBarFont(LPCTSTR face) const;
    // The font of the active style bar's combo (the text bar's without
    // one); null when nothing is selected.
    const FontList::Entry* GetStyleBarFontName() const;
    // The active style bar's size, 1 to 9999 (10 for a smaller number and
    // without an active style bar).
    int GetStyleBarFontSize(BOOL bUseSelection) const;
    void SetStyleBarFontSize(int size);
    // Selects the face of that character set in the four font combos;
    // nothing changes when it is not listed.
    void SelectFontInStyleBars(LPCTSTR face, BYTE charSet);
    CComboFont& StyleBarFontCombo(int bar) { return m_styleControls[size_t(bar)].font; }
    CNumComboBox& StyleBarSizeCombo(int bar) { return m_styleControls[size_t(bar)].size; }
    // The record box and the record count of the mail-merge bar; current 0
    // empties the box and disables it (the fields show their markers).
    void ShowRecordPosition(int current, int count);
    void ShowMergeBar(BOOL bShow);
    CMyEdit& RecordBox() { return m_wndRecord; }
    CStatic& RecordCount() { return m_wndRecordCount; }
    CMyComboBox& DrawingBox(int i) { return m_drawingBoxes[size_t(i)]; }
    CButtonBk& Swatch(int i) { return m_swatches[size_t(i)]; }

    BOOL m_bPrintPreview = FALSE;
    int m_nDocBarsState = 0; // 0 layout not loaded, 1 documents with bars, 2 no document
    int m_nScannerState = 2;
    // Main bars visible when last hidden: 1 main, 2 mode, 4 selection, 8 mail merge.
    static int s_nHiddenMainBars;

    // --- Bars, in creation order -------------------------------------------
    CNouvelleBar m_wndToolBar, m_wndModeBar;
    CBarDropDown m_wndZoomPalette;
    CZoomComboBox m_wndZoomCombo;
    // m_wndTextBar (735) serves text frames, m_wndGraphicTextBar (556) graphic text.
    CNouvelleBar m_wndInsertBar, m_wndObjectBar, m_wndGraphicTextBar, m_wndTextBar, m_wndTreeBar, m_wndTableBar,
        m_wndCellBar, m_wndPictureBar, m_wndGraphicsBar;
    CBarDropDown m_wndLineEndPalette, m_wndLineJoinPalette, m_wndStartLinePalette, m_wndEndLinePalette;
    CNouvelleBar m_wndCloneBar, m_wndSelectionBar;
    CBarDropDown m_wndAlignFirstPalette, m_wndAlignZonePalette, m_wndTransformPalette;
    CNouvelleBar m_wndDrawingBar, m_wndReshapeBar, m_wndDeformEndBar;
    CBarDropDown m_wndDeformPalette;
    CNouvelleBar m_wndCropBar;
    CMergeBar m_wndMergeBar;

protected:
    bool m_bBarsMade = false;
    int OnCreate() override;
    // The screen width that chooses the selection bar's resource.
    virtual int GetScreenWidth() const;
    void CreateSelectionBars();
    // A palette opened from a button of a parent bar (-1: none), one button a row.
    void CreatePalette(CBarDropDown& palette, UINT nID, UINT nIDResource, CNouvelleBar& parentBar, UINT nOpener);
    CNouvelleBar* MainBarOfCommand(UINT nID);
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnValueChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFocusView(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateRecordCount(CCmdUI* pCmdUI);
    // Notifications of the bar controls; TRUE when handled.
    BOOL OnBarControlNotify(UINT nID, int nCode, LPARAM lParam);
    afx_msg void OnClose();
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);
    // The objects of a dropped saved-object file (null when none).
    virtual CDraw* LoadDroppedObjectFile(CTavixDoc* pDoc, const CString& path);
    // The document menu while a document window is active.
    void OnChildActivated();
    void EnterFullScreen();
    void LeaveFullScreen();
    // Shows or hides the active view's rulers, tabs and scroll bars.
    void ShowViewDecorations(BOOL bShow);
    void SaveBarLayoutAtClose();
    void PopupPalette(CBarDropDown& palette, CNouvelleBar& parentBar, UINT nOpener, int nStep, int dx, BOOL bBelow);
    afx_msg void OnViewStatusBar();
    afx_msg void OnUpdateViewStatusBar(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFullScreen(CCmdUI* pCmdUI);
    afx_msg void OnToggleMainBar(UINT nID);
    afx_msg void OnUpdateMainBar(CCmdUI* pCmdUI);
    afx_msg void OnRepositionBars() { RepositionBars(); }
    afx_msg void OnZoomPalette();
    afx_msg void OnUpdateZoomPalette(CCmdUI* pCmdUI);
    afx_msg void OnSelectionPalette(UINT nID);
    afx_msg void OnGraphicsPalette(UINT nID);
    afx_msg void OnPrinterCalibration();
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);

    CMenu m_mainMenu;
    CMenu m_documentMenu;
    CMyStatusBar m_wndStatusBar;
    std::array<CNouvelleBar*, 4> m_textStyleBars{};
    std::array<CNouvelleBar*, 10> m_contextBars{};
    CNouvelleBar* m_pCurrentContextBar = nullptr;
    BOOL m_bFullScreen = FALSE;
    CRect m_rcFullScreen;
    WINDOWPLACEMENT m_wpBeforeFull;
    // The menu bar taken away during print preview.
    CMenu m_menuRemovedForPreview;
    std::array<ObjectMenuSlot, 2> m_objectSlots; // the Edition menu, the Insertion menu

    struct StyleBarControls {
        CComboFont font;
        CNumComboBox size;
    };
    FontList m_styleFonts;
    // Face and character set to their index in m_styleFonts (and the combos), made at the first look-up after the
    // list is filled: the bars follow every text selection.
    std::map<std::pair<CString, BYTE>, int> m_styleFontIndex;
    std::array<StyleBarControls, 4> m_styleControls;
    std::array<CStatic, 3> m_drawingLabels;
    std::array<CMyComboBox, 3> m_drawingBoxes; // sides, star ratio, corner
    std::array<CButtonBk, 6> m_swatches;
    CMyEdit m_wndRecord;
    CStatic m_wndRecordCount;

    DECLARE_MESSAGE_MAP()
};
