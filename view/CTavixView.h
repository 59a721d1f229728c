#pragma once
// CTavixView: the view that shows one page of a document in its child frame and turns the user's scrolling, zooming
// and keys into changes. It keeps the zoom and scroll state (saved in each page), the mouse-state stack, and paints
// the page with its decorations; its mouse modes are tools (view/tools/), chosen by the tool table, and most of its
// commands are command groups (view/commands/). Document lengths map to pixels as length / 1000 * m_zoom;
// m_scrollOrigin is the canvas point at the window's top-left corner.
#include "document/CPageViewLink.h"
#include "drawing/CSettings.h"
#include "drawing/CTransformator.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "platform/win/CView.h"
#include "view/TextAttributes.h"
#include "view/ViewTimers.h"

#include <memory>
#include <typeinfo>
#include <vector>

class CCmdUI;
class CDC;
class CPrefEdZone;
struct TransformRequest;
class CDraw;
class CPage;
class CScrollBar;
class CTask;
class CTextDraw;
class CTextRect;
class CTavixDoc;
class CViewServices;
class CTmpGroup;
class CViewCommands;
class CViewTool;
class CWndPageTabs;
class CWndRuler;

class CTavixView : public CView, public CPageViewLink {
    DECLARE_DYNAMIC(CTavixView)

public:
    // A view is listed in the application's views for its whole life.
    CTavixView();
    ~CTavixView() override;

    // --- Framework hooks ---------------------------------------------------
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    void GoToPageFromTabs(int index); // ends the edits, then shows the page
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL m_bCaretFocus = TRUE; // the view has the focus: the text caret may show
    BOOL m_bTypingReplacesSelection = FALSE;
    int m_focusPushDepth = 0;  // the mouse-state depth the focus loss pushed to; 0 when the view has the focus
    void OnDraw(CDC* pDC) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    // --- Page, frame and status ----------------------------------------------
    CTavixDoc* GetTavixDocument() const;
    CPage* GetCurrentPage() const override { return m_pCurrentPage; }
    HWND GetCaretWindow() const override { return m_hWnd; }
    // The one selected object of the current page; null for none or several.
    CDraw* GetSingleSelection() const override;
    // The text frame or graphic text being edited, alone in the selection; null otherwise.
    CTextDraw* GetEditedText() const;
    void RefreshPageTabs() override;
    // Makes page `number` (1-based) current through the page tabs.
    void GoToPage(int number);
    int GetPageCount() const;
    CWndRuler* GetHorzRuler() const;
    CWndRuler* GetVertRuler() const;
    CWndPageTabs* GetPageTabs() const;
    // The position of a device point, from the page's corner, in the status bar, and the mark on both rulers.
    void ShowCursorPosition(int x, int y);
    // Places the window at (25, 25) in its frame's client area, beside the rulers and inside the scroll bars (the
    // whole area in full screen).
    void PlaceInFrame();
    // The frame's two scroll bars, whose actions come to the view.
    void SetScrollBars(CScrollBar* pHorz, CScrollBar* pVert);

    // --- Rulers, guides and the page list (CTavixView_Pages.cpp) --------------
    BOOL GuidesShown() const { return (m_alignTargets & 4) != 0; }
    virtual void ToggleGuides();
    // The guide-line dialog of the current page.
    virtual void EditGuides();
    // The page-sharing and page-grid dialogs (commands 32906, 32907).
    virtual void OnSharePage();
    virtual void OnGridPage();
    // The question before guides are laid over the current page: TRUE when the user agrees to delete its guide lines.
    BOOL AskToDeleteGuides() const;
    // A mouse position over a ruler, in view pixels: the marks on both rulers and the status bar's position.
    virtual void TrackRulerMouse(int x, int y);
    // Page list changes asked by the tab strip; indices 0-based.
    virtual void AddPage(CWndPageTabs* pTabs, int index);
    virtual void DeletePage(CWndPageTabs* pTabs, int index);
    // Moves page `from` to after page `after` (-1: to the front).
    virtual void MovePage(CWndPageTabs* pTabs, int from, int after);
    // A copy of page `source` (-1: of page `after`) inserted after `after`.
    virtual void DuplicatePage(CWndPageTabs* pTabs, int after, int source);
    const char* GetPageName(int n) const;
    virtual void SetPageName(int n, const char* name);

    // --- Coordinates, zoom and scrolling (CTavixView_Zoom.cpp) ---------------
    // The page (grown by a tenth a side) fitted in the window; command 51211 (bRestoreMode) also ends zoom mode.
    void FitFullPage(BOOL bRestoreMode);
    virtual void OnZoomFullPage() { FitFullPage(FALSE); }
    void ZoomFullPage() override { OnZoomFullPage(); }
    // Zooms and scrolls so that a canvas rectangle fills the window.
    void ZoomToRect(CRect rc, BOOL bMargin);
    void ZoomToDeviceRect(CPoint start, CPoint end);
    // A third of the window around the point: one click magnifies 1.5 times.
    void ZoomAroundPoint(CPoint point);
    // factor x the screen's pixels per 1/100 mm; FALSE outside [0.1, 50].
    BOOL SetZoomFactor(double factor);
    // The zoom combo's item: 0.5, 0.75, 1, 2, 4, full page, page width.
    void SelectZoomItem(int item);
    void ZoomPageWidth();
    void ZoomByStep(BOOL bIn);
    void OnZoomIn();
    void OnZoomOut();
    void OnZoomActualSize();
    // Zoom mode (5) ends in the mode it was entered from.
    void EndZoomMode();
    void SetScrollRanges(int cx, int cy, int canvasWidth, int canvasHeight);
    // The next or previous part of a shared page, else page, then a refit.
    void StepPageOrPart(BOOL bForward);
    // Document point of a device point: canvas, and in the selection frame.
    CPoint CanvasPoint(CPoint device) const;
    CPoint FramePoint(CPoint device) const;
    // Scrolls a line toward a point outside the window while the button is down, and asks for another move; TRUE when
    // it scrolled.
    BOOL AutoScrollOutside(UINT nFlags, CPoint point);
    // Alt held: the device point onto a guide crossing or an object's point.
    void SnapToAlignmentTargets(POINT& point);

    // --- Painting (CTavixView_Draw.cpp) ---------------------------------------
    // Repaints a rectangle in canvas units: growth -1 exact, 1 ten pixels and then a tenth a side, any other a tenth
    // a side (plus one pixel).
    void InvalidateDocRect(RECT rc, BOOL bUpdateNow, int margin) override;
    // Invalidates a device area of the view's window (with erasing).
    virtual void InvalidateDeviceRect(const CRect& rc, BOOL bUpdateNow);
    // Repaints what changed in an object (its pending rectangle, or all of it with bWhole).
    void RedrawObject(CDraw* pObject, BOOL bWhole, BOOL bUpdateNow) override;
    // Decorations in NOT-XOR, on pDC or (null) on a client context.
    void DrawMarginsOverlay(CDC* pDC);
    void DrawGuidesOverlay(BOOL bClientRect, CDC* pDC, RECT rc);
    void DrawGridOverlay(CDC* pDC);
    void DrawEditZonesOverlay(CDC* pDC);
    void DrawFoldLines(CDC* pDC);
    // The rotation centre mark at m_refPoints[1], drawn in XOR: drawn again, it erases itself.
    void DrawXorCentreMark(CDC* pDC) override;
    // A context on the view's window for feedback outside painting; null while the view has no window.
    std::unique_ptr<CDC> CreateClientDC() override;

    // --- Keys and mouse (input/) ----------------------------------------------
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // nChar is the character's Unicode value: the view converts it into the code page of the text it is typed into.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    // By the application's editing mode and the current mouse state.
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    // Ends the edit in progress in `mode` and cancels a pending placement; every mode or tool change calls it first.
    void EndCurrentEdits(EditMode mode, BOOL bEndText) override;
    // The release that commits the style bar's size box (m_ignoreMouse).
    void CommitSizeBox();

    // --- The tools (input/CTavixView_Tools.cpp) -------------------------------
    // The view's tool of class T; the tools of the table are made with the view, any other on first use.
    template <class T>
    T& Tool()
    {
        return static_cast<T&>(FindTool(typeid(T), [](CTavixView& view) -> std::unique_ptr<CViewTool> {
            return std::make_unique<T>(view);
        }));
    }
    template <class T>
    const T& Tool() const
    {
        return const_cast<CTavixView*>(this)->Tool<T>();
    }
    // The tools' calls from the model, the main frame and the commands.
    void StartPlacingObject(CDraw* pObject) override;
    CDraw* GetPlacingObject() const { return m_pPlacingObject; }
    // Starts placing what a paste brings (m_placeRect: its outline).
    virtual void BeginPlacement(int state);
    BOOL StartReshapeOnSelection() override;
    void CancelShapeDrawing() override;
    afx_msg void OnCloseCurveCommand();
    afx_msg void OnModeReshapeCommand();
    afx_msg void OnReshapeValidate();
    afx_msg void OnReshapeCancel();
    afx_msg void OnReshapeCommand(UINT nID);
    afx_msg void OnUpdateReshapeCommand(CCmdUI* pCmdUI);
    afx_msg void OnCopyFormat();
    afx_msg void OnUpdateCopyFormat(CCmdUI* pCmdUI);
    // Every transformation of the selection reaches the document here (commands/CTavixView_Apply.cpp).
    void ApplyTransformator(TransformRequest request) override;
    CDraw* m_pPlacingObject = nullptr; // owned until it is placed
    CRect m_placeRect;                 // the outline a placement shows, from (0, 0)
    // The shown transformation dialogs take the selection anew.
    void RefreshTransformDialogs() override;

    // --- What the main frame asks of the view --------------------------------
    virtual void InsertPictureFile(const CString& path, const CString& ext, int nResolution);
    // A colour of the colour window (WM_COLORCHANGED through the frame) for the selection (CColorCommands).
    virtual LRESULT ApplySettingChange(WPARAM nCode, LPARAM lValue);
    void PreparePrintDC(CDC* pDC, CPrintInfo* pInfo) override; // each page's paper (CPrintCommands)
    virtual void OnStyleBarValueChanged(LPARAM control);
    virtual void TakeFocus();
    virtual void RealizePagePalette() {} // true colour: no palette to realise
    virtual void OnEndDeformation(UINT nID);

    // --- Selection and the current styles ---------------------------------------
    CTmpGroup* CurrentSelection() const;
    BOOL NothingSelected() const;
    // Selects an object of the current page from outside the page (the
    // object manager). Without bAdd everything is deselected first; locked
    // objects stay unselected. Mode 0 leaves the feedback undrawn, 1 draws
    // it, 2 also picks a locked object up again once it is free.
    void SelectObjectInView(CDraw* pObject, int mode, BOOL bAdd);
    // The four current style records: 0 nothing selected, 1 a selected object, 2 nothing selected in graphic-text
    // mode, 3 selected graphic text.
    CSettings& StyleRecord(int n) { return m_defaultStyles[(n >> 1) & 1][n & 1]; }
    TextAttributes m_curTextAttrs;

    // --- Command groups (view/commands/) ------------------------------------------
    // The view's command group of class T; the groups are made with the view, in their routing order
    // (MakeCommandGroups).
    template <class T>
    T& Commands()
    {
        return static_cast<T&>(FindCommands(typeid(T), [](CTavixView& view) -> std::unique_ptr<CViewCommands> {
            return std::make_unique<T>(view);
        }));
    }
    // A command or update request goes to the view's own map, then to each group; the route then goes on to the
    // document, the frame and the application.
    BOOL OnCmdMsg(UINT nID, int nCode, LPARAM lParam) override;
    // The grid and fold targets (CAlignTargetCommands), which the tasks that change the page grid toggle.
    void ToggleGridSnap() override;
    void ToggleFoldSnap() override;
    // A symbol dragged from the symbols dialog, released at a screen point over the view: a new object with that
    // character of the face, selected, as one undo step.
    virtual void DropSymbol(int nCode, CPoint screenPoint, const CString& face);

    // --- State ---------------------------------------------------------------
    double m_zoom = 1.0;   // pixels per 1/100 mm; 1.0 also marks a page never zoomed
    CPoint m_scrollOrigin; // canvas point at the window's top-left corner
    CPage* m_pCurrentPage = nullptr;
    // --- Mouse states (view/input/MouseStates.h), element 0 the current one ---
    // Element 0; an empty stack throws CInvalidArgException.
    int GetMouseState() const override { return m_mouseStates.GetAt(0); }
    BOOL HasMouseState() const override { return !m_mouseStates.IsEmpty(); }
    // Overwrites element 0 (an empty stack gets it as its only element).
    void SetMouseState(int state) override;
    // Push a copy of the current state and pop back to the one below; neither acts while the batch-update flag is
    // set. Popping the last element resets the stack to two idle states; popping back into text editing restarts the
    // caret of the selected text.
    void PushMouseState() override;
    void PopMouseState() override;
    void ResetMouseStates();
    CArray<int, int> m_mouseStates;
    // The drawing tools' point buffer, drawn between the clicks of a curve; cubic control points, anchors at 0, 3, 6.
    POINT m_drawPoints[kDrawPointCapacity] = {};
    int m_drawPointCount = 0;         // index of the last valid point
    BOOL m_drawPointsInDevice = TRUE; // else document units (a curve waiting)

    // --- What tasks ask of the view; text editing (input/CTavixView_Text.cpp) ---
    void EndTextEditing() override; // the selected text leaves editing
    void FollowTextCaret(CTextDraw* pText, BOOL bFollowFrame, CTextRect* pTarget) override;
    void RestartCaretBlink() override;
    // The selected graphic text, left without characters, deleted as one undo step: TRUE when it was.
    BOOL DeleteEmptyTextObject();
    // A new frame's story, width x height, in the default text attributes (the current ones reset to them).
    void PrepareTextFrameForList(CTextRect* pFrame, int width, int height);
    // The four spacings of the single selected graphic text as one task; bReplacePrevious undoes the last task
    // first, without repainting (the spacing dialog's previous preview).
    void ApplyTextSpacing(int paragraph, int character, int line, int tab, BOOL bReplacePrevious);
    // Shows the style of the current selection in the selection bar's swatches and keeps the view's current style and
    // text attributes.
    void UpdateContextBars() override;
    void StartCaretTimer() override; // at the system's caret blink period (not when the caret does not blink)
    // Set when typed text replaces the edited text's selection.
    void SetTypingReplacesSelection(BOOL bReplaces) override { m_bTypingReplacesSelection = bReplaces; }
    // Invalidates the whole view and updates it at once (ID_VIEW_REFRESH; tasks call it after guide and grid changes).
    void OnViewRefresh(int flag) override;
    virtual void UpdateNow(); // the window updated at once, unless the batch-update flag is set
    // Shows the page's objects anew in the object manager window.
    void UpdateObjectManager() override;

    // The current default style records, two per family (0 shapes, 1 texts), and the character and highlight colours
    // of new text.
    CSettings m_defaultStyles[2][2];
    COLORREF m_textColors[2] = {0x000000, 0x0200FFFF};

    // --- The rest of CPageViewLink, over the fields above ----------------------
    double GetZoom() const override { return m_zoom; }
    CPoint GetScrollOrigin() const override { return m_scrollOrigin; }
    int GetClientHeight() const override;
    int GetAlignTargets() const override { return m_alignTargets; }
    void SetAlignTargets(int targets) override { m_alignTargets = targets; }
    void InvalidateWindow() override;
    const POINT* GetDrawPoints(int& nLast, BOOL& bInDevice) const override;
    void SelectPageTab(int number) override;
    void ActivatePageTab(int number) override;
    void SendViewCommand(UINT nID) override;
    void ShowModeAtPointer() override;
    const CSettings& GetDefaultStyle(int family) const override { return m_defaultStyles[family][1]; }
    COLORREF GetTextColor(int n) const override { return m_textColors[n]; }
    void SetCurrentTextSettings(BOOL bold, BOOL italic, BOOL underline, const CFontCaract& font, int size) override;
    void GetCurrentLogFont(LOGFONT* pFont, int* pLanguage, int* pHyphenation) const override;

    CTavixDoc* m_pDoc = nullptr;
    double m_scrollStepX = 1.0, m_scrollStepY = 1.0; // document units per scroll-bar position
    int m_canZoomOut = 1, m_canZoomIn = 1, m_zoomMode = 0; // zoom mode: 0 fitted and refitted on resize, 2 chosen
    int m_viewState = 1; // 1 until the first update, 64 while deactivated with the object manager hidden
    CPoint m_refPoints[2]; // the rotation centre (saved with the page)
    BOOL m_dblClickPending = FALSE;
    int m_inputLangMode = 2;
    int m_inResize = 0, m_ignoreMouse = 0;
    // What dragged objects snap to: 1 margins, 2 alone the edit zones, 4 guide lines, 8 label grid, 16 fold lines.
    int m_alignTargets = 1;
    EditMode m_prevMode = EditMode::Selection; // the editing mode to go back to after zoom mode
    int m_panning = 0;
    CPoint m_panStartCursor, m_panStartOrigin, m_panLastOrigin;
    CPrefEdZone* m_pCurrentZone = nullptr; // owned by the page
    CPoint m_ptLastDown{-1, -1};           // the last press of a button

    // Cursor and status-bar prompt of the tools.
    void SetPromptText(UINT nID);
    void SetProgramCursor(UINT nID);
    void SetStandardCursor(LPCTSTR name);

protected:
    void LeaveTextEditing(EditMode mode);

    // Handlers.
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnKillFocus(CWnd* pNewWnd);
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    afx_msg void OnMButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnMButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnUpdateZoomIn(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZoomOut(CCmdUI* pCmdUI);
    afx_msg void OnZoomFullPageCommand() { FitFullPage(TRUE); }
    afx_msg void OnViewRefreshCommand() { OnViewRefresh(32786); }
    // WM_LINESTYLECHANGED and WM_FILLSTYLECHANGED, for CColorCommands.
    afx_msg LRESULT OnLineStyleChanged(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnFillStyleChanged(WPARAM wParam, LPARAM lParam);

    // Zoom helpers.
    CSize ClientSize() const;
    CSize CanvasSize() const;
    // m_scrollStep from the canvas and the client at the current zoom, then the bars' ranges.
    void UpdateScrollSteps();
    void SetBarsFromOrigin();
    // The window centre kept, or the selection centred, after a zoom change.
    void CenterAfterZoom(double oldZoom, BOOL bHorz, BOOL bVert);
    void UpdateCanZoomOut();
    void RepaintAfterZoom();
    void RedrawRulers();
    void ShowZoomInCombo();
    void ScrollAxis(bool bHorz, UINT nSBCode, UINT nPos, CScrollBar* pBar);
    void OnPanTimer();
    CScrollBar* FrameScrollBar(bool bHorz) const;
    // The fold lines of one part at base (device conversion inside).
    void DrawPartFolds(CDC* pDC, CPoint base, CSize size, int code);
    // Keys outside text editing.
    void OnKeyDownIdle(UINT nChar, UINT nRepCnt);
    void NudgeSelection(UINT nChar, UINT nRepCnt);
    void AskCreateTextBlock();
    void SetDefaultStyles(CViewServices& app);
    // Hands a page-list task to the stack; the view shows the document's current page afterwards.
    void PushPageListTask(CTask* pTask);

    CScrollBar* m_pHorzBar = nullptr;
    CScrollBar* m_pVertBar = nullptr;

private:
    CViewTool& FindTool(const std::type_info& type, std::unique_ptr<CViewTool> (*make)(CTavixView&));
    // The tools of the table, each once: the modes' tools, then the others.
    std::vector<CViewTool*> AllTools();
    std::vector<std::unique_ptr<CViewTool>> m_tools;
    CViewCommands& FindCommands(const std::type_info& type, std::unique_ptr<CViewCommands> (*make)(CTavixView&));
    std::vector<std::unique_ptr<CViewCommands>> m_commandGroups;

    DECLARE_MESSAGE_MAP()
};
