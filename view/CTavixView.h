#pragma once
// CTavixView: the view that shows one page of a document in its child frame
// and turns the user's scrolling, zooming and keys into changes. It keeps
// the zoom and scroll state (saved in each page), the mouse-state stack of
// the tools, and paints the page with its decorations. Document lengths map
// to pixels as length / 1000 * m_zoom; m_scrollOrigin is the canvas point at
// the window's top-left corner.
#include "drawing/CSettings.h"
#include "drawing/CTransformator.h"
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "platform/win/CView.h"

#include <memory>
#include <vector>

class CCmdUI;
class CComplexDraw;
class CDC;
class CGuideLine;
class CPrefEdZone;
struct TransformRequest;
class CDlgZorder;
class CDraw;
class CPage;
class CScrollBar;
class CTableau;
struct LOGFONT;
class CTask;
class CTavixApp;
class CTavixDoc;
class CTmpGroup;
class CWndPageTabs;
class CWndRuler;

// The view's timers.
enum ViewTimer : UINT {
    kTimerCaret = 35000,
    kTimerDoubleClick = 35001,
    kTimerPan = 35002,
};

class CTavixView : public CView {
    DECLARE_DYNAMIC(CTavixView)

public:
    // A view is listed in the application's views for its whole life.
    CTavixView();
    ~CTavixView() override;

    // --- Framework hooks ---------------------------------------------------
    void OnInitialUpdate() override;
    void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint) override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void OnDraw(CDC* pDC) override;
    BOOL OnEraseBkgnd(CDC* pDC) override;

    // --- Page, frame and status ----------------------------------------------
    CTavixDoc* GetTavixDocument() const;
    CPage* GetCurrentPage() const { return m_pCurrentPage; }
    // The one selected object of the current page; null for none or several.
    CDraw* GetSingleSelection() const;
    void RefreshPageTabs();
    // Makes page `number` (1-based) current through the page tabs.
    void GoToPage(int number);
    int GetPageCount() const;
    CWndRuler* GetHorzRuler() const;
    CWndRuler* GetVertRuler() const;
    CWndPageTabs* GetPageTabs() const;
    // The position of a device point, from the page's corner, in the status
    // bar, and the mark on both rulers.
    void ShowCursorPosition(int x, int y);
    // Places the window at (25, 25) in its frame's client area, beside the
    // rulers and inside the scroll bars (the whole area in full screen).
    void PlaceInFrame();
    // The frame's two scroll bars, whose actions come to the view.
    void SetScrollBars(CScrollBar* pHorz, CScrollBar* pVert)
    {
        m_pHorzBar = pHorz;
        m_pVertBar = pVert;
    }
    // In-place items cannot be shown on this platform: nothing to move.
    void UpdateInPlaceItemRects() {}

    // --- Rulers, guides and the page list (CTavixView_Pages.cpp) --------------
    // The mouse states of a guide line being dragged from a ruler.
    static constexpr int kMouseNewHorzGuide = 95;
    static constexpr int kMouseNewVertGuide = 96;
    BOOL GuidesShown() const { return (m_alignTargets & 4) != 0; }
    virtual void ToggleGuides();
    // The guide-line dialog of the current page.
    virtual void EditGuides();
    // The page-sharing and page-grid dialogs (commands 32906, 32907).
    virtual void OnSharePage();
    virtual void OnGridPage();
    // A mouse position over a ruler, in view pixels: the marks on both
    // rulers and the status bar's position.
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
    // The page (grown by a tenth a side) fitted in the window; command 51211
    // (bRestoreMode) also ends zoom mode.
    void FitFullPage(BOOL bRestoreMode);
    virtual void OnZoomFullPage() { FitFullPage(FALSE); }
    void ZoomFullPage() { OnZoomFullPage(); }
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
    void SetScrollRanges(int cx, int cy, int canvasWidth, int canvasHeight);
    // The next or previous part of a shared page, else page, then a refit.
    void StepPageOrPart(BOOL bForward);
    // The zoom mode's mouse (editing mode 5), called by the mouse handlers.
    void ZoomModeButtonDown(CPoint point);
    void ZoomModeMouseMove(UINT nFlags, CPoint point);
    void ZoomModeButtonUp(CPoint point);

    // --- Painting (CTavixView_Draw.cpp) ---------------------------------------
    // Repaints a rectangle in canvas units: growth -1 exact, 1 ten pixels and
    // then a tenth a side, any other a tenth a side (plus one pixel).
    virtual void InvalidateDocRect(RECT rc, BOOL bUpdateNow, int margin);
    // Repaints what changed in an object (its pending rectangle, or all of
    // it with bWhole).
    void RedrawObject(CDraw* pObject, BOOL bWhole, BOOL bUpdateNow);
    // Decorations in NOT-XOR, on pDC or (null) on a client context.
    void DrawMarginsOverlay(CDC* pDC);
    void DrawGuidesOverlay(BOOL bClientRect, CDC* pDC, RECT rc);
    void DrawGridOverlay(CDC* pDC);
    void DrawEditZonesOverlay(CDC* pDC);
    void DrawFoldLines(CDC* pDC);
    // The rotation centre mark, drawn in XOR (its state's own Part).
    virtual void DrawXorCentreMark(CDC* pDC);
    // A context on the view's window for feedback outside painting; null
    // while the view has no window.
    virtual std::unique_ptr<CDC> CreateClientDC();

    // --- Keys (input/CTavixView_Keys.cpp) -------------------------------------
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
    // nChar is the character's Unicode value: the view converts it into
    // the code page of the text it is typed into.
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);

    // --- Mouse dispatch (input/CTavixView_Mouse.cpp) --------------------------
    // By the application's editing mode and the current mouse state.
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnRButtonDblClk(UINT nFlags, CPoint point);
    // Ends the edit in progress in `mode` and cancels a pending placement;
    // every mode or tool change calls it first.
    void EndCurrentEdits(int mode, BOOL bEndText);
    // The release that commits the style bar's size box (m_ignoreMouse).
    void CommitSizeBox();

    // --- Selection tool (tools/CTavixView_Select*.cpp) -----------------------
    void OnSelectToolButtonDown(UINT nFlags, CPoint point);
    void OnSelectToolMouseMove(UINT nFlags, CPoint point);
    void OnSelectToolButtonUp(UINT nFlags, CPoint point);
    // The right button's menu in selection mode: the object's under the
    // pointer, selected first as a left click would.
    void ShowObjectContextMenu(UINT nFlags, CPoint point);
    BOOL HitTestCentreMark(CPoint point) const;
    BOOL HitTestGradientPoint(CPoint framePoint);
    // Scrolls a line toward a point outside the window while the button is
    // down, and asks for another move; TRUE when it scrolled.
    BOOL AutoScrollOutside(UINT nFlags, CPoint point);
    void DrawLinkHighlight(CDraw* pObject);
    // Document point of a device point: canvas, and in the selection frame.
    CPoint CanvasPoint(CPoint device) const;
    CPoint FramePoint(CPoint device) const;

    // --- Transformation gestures (tools/CTavixView_Transform*.cpp) ----------
    void RecordSelectionRect();
    void BuildSelectionOutline(BOOL bWithExtrusion);
    void DrawXorOutline(const POINT* points);
    void DrawTransformPreview(BOOL bEraseOnly);
    void BeginHandleDrag();
    void TrackHandleDrag(int x, int y, BOOL bFlag);
    void EndHandleDrag();
    // Every transformation of the selection reaches the document here.
    void ApplyTransformator(TransformRequest request);

    // --- Zoom to objects (commands/) ------------------------------------------
    afx_msg void OnZoomToSelection();
    afx_msg void OnZoomToAllObjects();
    afx_msg void OnUpdateZoomToObjects(CCmdUI* pCmdUI);

    // --- Transformation dialogs (commands/) -----------------------------------
    afx_msg void OnRotationDialog();
    afx_msg void OnSlantDialog();
    afx_msg void OnScalingDialog();
    afx_msg void OnMirrorDialog();
    afx_msg void OnUpdateRotationDialog(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSlantDialog(CCmdUI* pCmdUI);
    afx_msg void OnUpdateScalingDialog(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMirrorDialog(CCmdUI* pCmdUI);
    afx_msg void OnRemoveTransforms();
    afx_msg void OnUpdateRemoveTransforms(CCmdUI* pCmdUI);
    // The shown transformation dialogs take the selection anew.
    void RefreshTransformDialogs();

    // --- What the main frame asks of the view, until the tools come ----------
    virtual void StartPlacingObject(CDraw* pObject);
    CDraw* GetPlacingObject() const { return m_pPlacingObject; }
    virtual void InsertPictureFile(const CString& path, const CString& ext, int nResolution);
    virtual LRESULT ApplySettingChange(WPARAM nCode, LPARAM lValue);
    virtual void OnStyleBarValueChanged(LPARAM control);
    virtual void TakeFocus();
    virtual void RealizePagePalette() {}
    virtual void OnEndDeformation(UINT nID);

    // --- Edit menu (commands/CTavixView_Edit.cpp) ----------------------------
    // Paste kinds below the registered formats' numbers.
    static constexpr UINT kPasteMetafile = 1, kPasteBitmap = 2, kPasteText = 3, kPasteDib = 4,
                          kPastePrivate = 6;
    afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
    afx_msg void OnEditCopy();
    afx_msg void OnEditCut();
    afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
    afx_msg void OnEditPaste();
    afx_msg void OnUpdateEditDelete(CCmdUI* pCmdUI);
    afx_msg void OnEditDelete();
    afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
    afx_msg void OnEditSelectAll();
    afx_msg void OnUpdateEditUndo(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEditRedo(CCmdUI* pCmdUI);
    afx_msg void OnEditUndo();
    afx_msg void OnEditRedo();
    // Starts placing what a paste brings (m_placeRect: its outline).
    virtual void BeginPlacement(int state);
    // The click that ends a paste's placement: the clipboard's content lands
    // at the device point as one undo step; FALSE (message 213) when nothing
    // could be made of it.
    BOOL DropPaste(CPoint point);
    // A symbol dragged from the symbols dialog, released at a screen point
    // over the view: a new object with that character of the face, selected,
    // as one undo step.
    virtual void DropSymbol(int nCode, CPoint screenPoint, const CString& face);
    // Whether the text being edited has selected characters; none can be
    // selected yet.
    virtual BOOL EditedTextHasSelection() { return FALSE; }
    CRect m_placeRect; // the outline a placement shows, from (0, 0)

    // --- State ---------------------------------------------------------------
    double m_zoom = 1.0;   // pixels per 1/100 mm; 1.0 also marks a page never zoomed
    CPoint m_scrollOrigin; // canvas point at the window's top-left corner
    CPage* m_pCurrentPage = nullptr;
    // --- Mouse states: element 0 is the current one (2 idle, 67 text
    // editing with the caret). ---------------------------------------------
    static constexpr int kMouseIdle = 2;
    static constexpr int kMouseEditingText = 67;
    // The zoom tool: waiting, pressed, dragging.
    static constexpr int kMouseZoomWait = 42;
    static constexpr int kMouseZoomPressed = 43;
    static constexpr int kMouseZoomDragging = 44;
    // Reshaping: a node pressed, nodes dragged.
    static constexpr int kMouseReshapePressed = 88;
    static constexpr int kMouseReshapeDragging = 90;
    // The drawing tools: pixels a press must move to start a drag; a shape
    // no larger than this is a click.
    static constexpr int kDrawDeadZone = 4;
    static constexpr int kDrawTooSmall = 2;
    // Element 0; an empty stack throws CInvalidArgException.
    int GetMouseState() const { return m_mouseStates.GetAt(0); }
    BOOL HasMouseState() const { return !m_mouseStates.IsEmpty(); }
    // Overwrites element 0 (an empty stack gets it as its only element).
    void SetMouseState(int state);
    // Push a copy of the current state and pop back to the one below;
    // neither acts while the batch-update flag is set. Popping the last
    // element resets the stack to two idle states; popping back into text
    // editing restarts the caret of the selected text.
    void PushMouseState();
    void PopMouseState();
    void ResetMouseStates();
    CArray<int, int> m_mouseStates;

    // --- What tasks ask of the view. Until the view has its window, text
    // editing and context bars, these act on nothing. -----------------------
    // Leaves text editing on the selected text object.
    virtual void EndTextEditing() {}
    // Shows the style of the current selection in the selection bar's
    // swatches and keeps the view's current style and text attributes.
    virtual void UpdateContextBars();
    // Starts the caret timer at the system's caret blink period (not when
    // the caret does not blink).
    virtual void StartCaretTimer();
    // Invalidates the whole view and updates it at once (command 32786;
    // tasks call it after guide and grid changes).
    virtual void OnViewRefresh(int flag);
    // Updates the window at once unless the batch-update flag is set.
    virtual void UpdateNow();
    // Shows the page's objects anew in the object manager window.
    virtual void UpdateObjectManager();

    // The current default style records, two per family (0 shapes, 1 texts),
    // and the character and highlight colours of new text.
    CSettings m_defaultStyles[2][2];
    COLORREF m_textColors[2] = {0x000000, 0x0200FFFF};

    CTavixDoc* m_pDoc = nullptr;
    double m_scrollStepX = 1.0; // document units per scroll-bar position
    double m_scrollStepY = 1.0;
    int m_canZoomOut = 1;
    int m_canZoomIn = 1;
    int m_zoomMode = 0; // 0 fitted and refitted on resize, 2 chosen by the user
    CPoint m_zoomDragStart, m_zoomDragEnd;
    int m_viewState = 1; // 1 until the first update, 64 while deactivated with the object manager hidden
    CPoint m_refPoints[2];
    BOOL m_dblClickPending = FALSE;
    int m_inputLangMode = 2;
    int m_inResize = 0;
    int m_ignoreMouse = 0;
    // What dragged objects snap to: 1 margins, 2 alone the edit zones, 4
    // guide lines, 8 label grid, 16 fold lines.
    int m_alignTargets = 1;
    int m_hitHandle = 19;
    int m_nPrevMode = 0; // the editing mode to go back to after zoom mode
    int m_panning = 0;
    CPoint m_panStartCursor, m_panStartOrigin, m_panLastOrigin;

    // --- Selection tool and transformation gestures ---------------------------
    CPrefEdZone* m_pCurrentZone = nullptr; // owned by the page
    int m_zoneHandle = 9;
    CGuideLine* m_pDraggedGuide = nullptr; // owned by the page
    int m_draggedGuideStartPos = -1;       // -1: a guide being created
    int m_guideReturnState = 2;            // the state a guide drag ends in
    CDraw* m_pTrackedObject = nullptr;     // link highlight, or the table of a line or cell drag
    CPoint m_dragStart;
    CRect m_feedbackRect, m_nextFeedbackRect;
    CPoint m_ptLastDown{-1, -1};
    CPoint m_grabOffset;
    POINT m_selFrame[5] = {};
    // The outline of the selected shapes in device pixels: points, then the
    // number of points of each polyline.
    std::vector<POINT> m_selOutline;
    std::vector<int> m_selOutlineCounts;
    COperation m_newOp, m_shownOp;
    double m_dragFactorX = 1.0, m_dragFactorY = 1.0;

protected:
    CPoint& BandStart() { return reinterpret_cast<CPoint&>(m_drawPoints[0]); }
    CPoint& BandEnd() { return reinterpret_cast<CPoint&>(m_drawPoints[1]); }
    // The parts of the dispatch and the selection tool.
    void OnModeButtonDown(int mode, UINT nFlags, CPoint point);
    void OnModeMouseMove(int mode, UINT nFlags, CPoint point);
    void OnModeButtonUp(int mode, UINT nFlags, CPoint point);
    void EndMaskMove();
    void MoveMask(UINT nFlags, CPoint point);
    void LeaveTextEditing(int mode);
    void CancelPlacement();
    BOOL HoverGuide(CPoint point, BOOL bPress);
    BOOL HoverZone(CPoint point);
    int SelectionHandleAt(UINT nFlags, CPoint framePoint);
    void ShowHandleFeedback(UINT nFlags, CPoint point, int code);
    void PressOnHandle(UINT nFlags, CPoint point);
    void PressBeyondHandles(UINT nFlags, CPoint point, CPoint canvas);
    void DragHandle(UINT nFlags, CPoint point, int state);
    void DragGuide(CDC* pDC, CPoint point);
    void DragZoneHandle(CDC* pDC, CPoint point);
    void DragRubberBand(CDC* pDC, CPoint point, BOOL bFirst);
    void DrawBand(CDC* pDC);
    void ReleaseGuide(CPoint point);
    void ReleaseZone(CDC* pDC, CPoint point, int state);
    BOOL ReleaseOnZoneGrip(CDC* pDC, CPoint point);
    void ClickSelect(UINT nFlags, CPoint point);
    void ReleaseRubberBand(UINT nFlags, CPoint point);
    void MoveSelection(UINT nFlags, CPoint point, BOOL bFirst);
    void ReleaseMove(UINT nFlags, CPoint point);
    void DrawMovedOutline(const CRect& shown);
    void ReleaseTransformGesture(UINT nFlags, CPoint point, int state);
    void DragCentre(CPoint point);
    void TrackScaling(int state, CPoint q, BOOL bProportional);
    void TrackSlant(int state, int x, int y);
    void TrackRotation(int x, int y, BOOL bSteps);
    void PreviewNewOp(double a, double b, CPoint centre);
    void SelectionDeviceFrame(POINT p[5]) const;
    CSize SnapOffset(UINT nFlags, CPoint moved);
    void SetPrompt(UINT nID) { SetPromptText(nID); }
    void SetProgramCursor(UINT nID);
    void SetStandardCursor(LPCTSTR name);
    void ZoomToObjects(CRect r);

    // Invalidates a device area of the view's window (with erasing).
    virtual void InvalidateDeviceRect(const CRect& rc, BOOL bUpdateNow);

    // Edit menu helpers.
    CTmpGroup* CurrentSelection() const;
    BOOL NothingSelected() const;
    BOOL InTextEditing() const;
    // Leaves the rotation states, erasing the centre mark.
    void EndRotationState();
    BOOL PastePicture(CPoint at);
    void PasteTextIntoEditedText();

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

    // Zoom helpers.
    CSize ClientSize() const;
    CSize CanvasSize() const;
    // m_scrollStep from the canvas and the client at the current zoom, then
    // the bars' ranges.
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
    void SetPromptText(UINT nID);
    // The fold lines of one part at base (device conversion inside).
    void DrawPartFolds(CDC* pDC, CPoint base, CSize size, int code);
    // Keys outside text editing.
    void OnKeyDownIdle(UINT nChar, UINT nRepCnt);
    void NudgeSelection(UINT nChar, UINT nRepCnt);
    void AskCreateTextBlock();
    void SetDefaultStyles(const CTavixApp& app);

    CDraw* m_pPlacingObject = nullptr; // owned until it is placed
    CScrollBar* m_pHorzBar = nullptr;
    CScrollBar* m_pVertBar = nullptr;

    // "&Modifier" and "&Ouvrir" of an OLE object: no server runs here, so
    // the user is told that editing is not available.
    afx_msg void OnOleEdit(UINT nID);

    // Stacking order of the selection (view/commands).
    afx_msg void OnSendToBack();
    afx_msg void OnSendToFront();
    afx_msg void OnMoveOneStepBack();
    afx_msg void OnMoveOneStepFront();
    template <class Task>
    void PushStackingTask();

    // Arrangement, alignment and alignment targets (commands/CTavixView_Arrange*.cpp).
public:
    // The grid and fold targets (commands 132 and 33003) for the tasks that
    // change the page grid: each draws its overlay once and toggles its bit.
    void ToggleGridSnap();
    void ToggleFoldSnap();
    // The zones target (command 126); the zone insertion selects it too.
    void SelectZonesTarget();

protected:
    afx_msg void OnGroup();
    afx_msg void OnUpdateGroup(CCmdUI* pCmdUI);
    afx_msg void OnAlignOnFirst(UINT nID);
    afx_msg void OnSameSize(UINT nID);
    afx_msg void OnAlignInZone(UINT nID);
    afx_msg void OnEvenlySpace(UINT nID);
    afx_msg void OnUpdateAlignInZone(CCmdUI* pCmdUI);
    afx_msg void OnUpdateAlignOnFirst(CCmdUI* pCmdUI);
    afx_msg void OnUpdateEvenlySpace(CCmdUI* pCmdUI);
    afx_msg void OnMarginsTarget();
    afx_msg void OnGuidesTarget();
    afx_msg void OnZonesTarget() { SelectZonesTarget(); }
    afx_msg void OnGridTarget() { ToggleGridSnap(); }
    afx_msg void OnFoldTarget() { ToggleFoldSnap(); }
    afx_msg void OnUpdateMarginsTarget(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGuidesTarget(CCmdUI* pCmdUI);
    afx_msg void OnUpdateZonesTarget(CCmdUI* pCmdUI);
    afx_msg void OnUpdateGridTarget(CCmdUI* pCmdUI);
    afx_msg void OnUpdateFoldTarget(CCmdUI* pCmdUI);
    // Whether the selection can be arranged: a current page, at least
    // `count` selected objects, none alone in its group, and (bSelectMode)
    // the selection mode.
    BOOL CanArrange(int count, BOOL bSelectMode) const;
    // The zones overlay, when it is the target, drawn once more (erased)
    // and the value cleared, before another target is switched.
    void LeaveZonesTarget();
    void DrawTargetOverlay(int bit);
    // Hands a page-list task to the stack; the view shows the document's
    // current page afterwards.
    void PushPageListTask(CTask* pTask);

    // Page commands (commands/CTavixView_PageCmds.cpp).
public:
    afx_msg void OnInsertZone();
    afx_msg void OnDeleteCurrentZone();
    afx_msg void OnDeleteAllZones();
    afx_msg void OnLockPage();
    afx_msg void OnLockSelection();
    afx_msg void OnLockButton();
    afx_msg void OnUnlockObjectAt();
    afx_msg void OnDownloadPaperPicture();

protected:
    afx_msg void OnUpdateDeleteCurrentZone(CCmdUI* pCmdUI);
    afx_msg void OnUpdateDeleteAllZones(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLockPage(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLockSelection(CCmdUI* pCmdUI);

    // Page format, rotation, label grid and one card (commands/CTavixView_PageFormat.cpp).
public:
    afx_msg void OnPageFormat();
    afx_msg void OnPageRotation();
    afx_msg void OnGridSettings();
    afx_msg void OnShowOneCard();

protected:
    afx_msg void OnUpdatePageRotation(CCmdUI* pCmdUI);
    afx_msg void OnUpdateShowOneCard(CCmdUI* pCmdUI);
    // --- Drawing tools (tools/CTavixView_Draw*.cpp) ---------------------------
public:
    // The point buffer of the drawing tools (and of the selection tool's
    // band, corners 0 and 1, and zone moves, points 3 and 4). Curves keep
    // cubic control points: anchors at 0, 3, 6, ...
    static constexpr int kDrawPointCapacity = 1000;
    POINT m_drawPoints[kDrawPointCapacity] = {};
    int m_drawPointCount = 0;         // index of the last valid point
    BOOL m_drawPointsInDevice = TRUE; // else document units (a curve waiting)
    POINT m_shapeBox[2] = {};         // the polygon's and star's box
    int m_freehandTick = 0;           // freehand uses every second move
    // Left-button press, move, release and double click of the drawing mode.
    void OnDrawToolButtonDown(UINT nFlags, CPoint point);
    void OnDrawToolMouseMove(UINT nFlags, CPoint point);
    void OnDrawToolButtonUp(UINT nFlags, CPoint point);
    void OnDrawToolDoubleClick(UINT nFlags, CPoint point);
    // Closes and builds the waiting polyline or curve (command 32924, 'c'
    // and 'C'); toSelection returns to the selection mode.
    void OnCloseCurve(BOOL toSelection);
    // Abandons the shape under construction and its marks.
    void CancelShapeDrawing();
    // A waiting polyline or curve built as a double click at its last point
    // would build it (a tool or mode change).
    void FinishShapeDrawing();
    void SelectObjectWithFeedback(CDraw* pObject, int feedback, BOOL bAdd);
    // Alt held: the device point onto a guide crossing or an object's point.
    void SnapToAlignmentTargets(POINT& point);
    BOOL IsNearFirstDrawPoint(CPoint point) const;
    void DrawPointsToDevice();
    void DrawPointsToDocument();

protected:
    afx_msg void OnCloseCurveCommand() { OnCloseCurve(TRUE); }
    int CurrentDrawTool() const;
    int ShapeKind() const;
    void SetShapeKind(int kind);
    // Room for a point at index `count` and `closing` more behind it; a
    // beep when there is none.
    BOOL DrawPointFits(int count, int closing);
    CSettings NewShapeStyle();
    void PushNewShape(CDraw* pObject, POINT anchor);
    void ClickSelectWithTool(CPoint point);
    void SetDrawCursor(int tool, BOOL bArrow);
    void DrawToolIdlePrompt(int tool);
    void PressOneGestureTool(int tool, CPoint point);
    void MoveOneGestureTool(int tool, UINT nFlags, CPoint point);
    void ReleaseOneGestureTool(int tool, CPoint point);
    void DrawGestureFeedback(CDC* pDC, int tool);
    void BuildOneGestureShape(int tool);
    void MoveFreehand(CDC* pDC, CPoint point);
    void ReleaseFreehand(CPoint point);
    void PressCurveTool(int tool, UINT nFlags, CPoint point);
    void MoveCurveTool(int tool, UINT nFlags, CPoint point);
    void ReleaseCurveTool(int tool, CPoint point);
    void MovePolyline(CDC* pDC, UINT nFlags, CPoint point);
    void MoveBezier(CDC* pDC, CPoint point);
    void MoveSpline(CDC* pDC, CPoint point);
    BOOL CloseSquareHolds() const;
    void BuildCurve(int kind, BOOL bClosed);
    void XorAnchorMark(CDC* pDC, POINT p);
    void XorPointMark(CDC* pDC, POINT p);
    void XorTangentMarks(CDC* pDC);
    void XorSegment(CDC* pDC, int end);
    void XorLine(CDC* pDC, POINT a, POINT b);
    // --- Line styles, reshaping and placement ---------------------------------
public:
    // Line style commands (commands/CTavixView_LineStyle.cpp).
    static constexpr UINT ID_CAP_FLAT = 51321, ID_CAP_ROUND = 51323, ID_JOIN_MITRE = 51325,
                          ID_JOIN_BEVEL = 51327, ID_START_ARROW_NONE = 51244,
                          ID_START_ARROW_LAST = 51249, ID_END_ARROW_NONE = 51251,
                          ID_END_ARROW_FIRST = 51252, ID_END_ARROW_LAST = 51256;
    afx_msg void OnLineJoin(UINT nID);
    afx_msg void OnLineCap(UINT nID);
    afx_msg void OnStartArrow(UINT nID);
    afx_msg void OnEndArrow(UINT nID);
    afx_msg void OnUpdateLineJoin(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLineCap(CCmdUI* pCmdUI);
    afx_msg void OnUpdateArrow(CCmdUI* pCmdUI);

    // Reshaping (tools/CTavixView_Reshape*.cpp). The figure whose nodes are
    // edited belongs to its page.
    CComplexDraw* m_pReshapedFigure = nullptr;
    CPoint m_reshapePressPoint;
    int m_reshapeNode = -1;
    CPoint m_reshapeLastPoint;
    // Converts the single selected object into a figure (one undo step)
    // and starts editing its nodes; FALSE when it cannot be reshaped.
    BOOL StartReshapeOnSelection();
    void BeginReshape();
    void EndReshape();
    void OnReshapeButtonDown(UINT nFlags, CPoint point);
    void OnReshapeMouseMove(UINT nFlags, CPoint point);
    void OnReshapeButtonUp(UINT nFlags, CPoint point);
    void OnReshapeDoubleClick(UINT nFlags, CPoint point);
    // Escape, Enter and the arrows in reshape mode; TRUE when taken.
    BOOL OnReshapeKey(UINT nChar, UINT nRepCnt);
    afx_msg void OnModeReshapeCommand();
    afx_msg void OnReshapeValidate();
    afx_msg void OnReshapeCancel();
    afx_msg void OnReshapeCommand(UINT nID);
    afx_msg void OnUpdateReshapeCommand(CCmdUI* pCmdUI);

    // Placement, copy format and colour links (tools/CTavixView_Place*.cpp).
    CRect m_placeShownRect; // the outline on the screen, device pixels
    CPoint m_ptTrack;       // the pointer at the last outline move
    CDraw* m_pFormatSource = nullptr; // owned while copy format runs
    void TrackPlacementOutline(CPoint point);
    // The release of a placement state; FALSE when it was not one.
    BOOL DropPlacement(CPoint point);
    // Escape during a placement: the outline goes, nothing is placed.
    BOOL CancelPlacementByKey();
    afx_msg void OnCopyFormat();
    afx_msg void OnUpdateCopyFormat(CCmdUI* pCmdUI);
    void ReleaseCopyFormat(CPoint point);
    void ReleaseColorLink(CPoint point);

protected:
    void SetJoinOrCap(int value, int group);
    void SetArrow(int value, int group);
    const CSettings& LineStyleReference() const;
    CPoint ReshapeLayerPoint(CPoint device) const;
    CPoint CurrentPageOffset() const;
    void MoveReshapeNodes(UINT nFlags, CPoint point);
    void ReleaseReshapeRubber(CPoint point);
    void DrawReshapeRubber(CDC* pDC);
    void DrawPlacementOutline(CDC* pDC);
    CDraw* TargetUnder(CPoint point, CDraw* pSource);

public:
    // --- Properties, context bars, reset values, object manager
    // (commands/CTavixView_Props*.cpp) ----------------------------------------
    // The current text attributes new text takes.
    struct TextAttributes {
        int font = -1; // index in the application's font list
        int size = 0;  // points
        int bold = 0, italic = 0, underline = 0;
        int just[2] = {0, 0};
        int extra = 0;
        // What new text starts with.
        int defaultFont = -1, defaultSize = 0;
        int defaultBold = 0, defaultItalic = 0, defaultUnderline = 0;
        int listKind = 0; // 0 none, 1 bullets, 2 numbered
    };
    // The four current style records: 0 nothing selected, 1 a selected
    // object, 2 nothing selected in graphic-text mode, 3 selected graphic text.
    CSettings& StyleRecord(int n) { return m_defaultStyles[(n >> 1) & 1][n & 1]; }
    // The record the selection bar shows, set by UpdateContextBars.
    int GetShownStyleRecord() const { return m_nShownRecord; }
    CDlgZorder* GetObjectManager() const { return m_pObjectManager; }
    // Copies a text object's attributes into the current ones.
    virtual void SyncTextAttributes(CDraw* pText);
    afx_msg void OnObjectProperties();
    afx_msg void OnObjectPosition();
    afx_msg void OnObjectSize();
    afx_msg void OnUpdateObjectPosition(CCmdUI* pCmdUI);
    afx_msg void OnUpdateObjectSize(CCmdUI* pCmdUI);
    afx_msg void OnTextWrap();
    afx_msg void OnResetValues();
    afx_msg void OnObjectManager();
    afx_msg void OnUpdateObjectManager(CCmdUI* pCmdUI);
    afx_msg void OnHyperlinkKey();
    afx_msg void OnManagerDuplicate();
    afx_msg void OnManagerDelete();
    afx_msg void OnEditPasteSpecial();
    // The double click on the selection: the editor of the selected object.
    void OpenSelectedObject(CPoint point);
    TextAttributes m_curTextAttrs;

protected:
    // Size-and-position dialog on page 0 (position) or 1 (size); a change
    // it applied is taken back, with nothing left to redo, unless it ends
    // with "Valider".
    void RunSizeDialog(int page);
    void EditInternalName();
    BOOL UngroupTextsOfSelection();
    void ShowSelectionStyle(int record, COLORREF first, COLORREF second);
    CDlgZorder* m_pObjectManager = nullptr; // owned
    int m_nShownRecord = 0;

    // Background picture, paper information, locked objects
    // (commands/CTavixView_PageBackground.cpp).
public:
    afx_msg void OnToggleBackground();
    afx_msg void OnRemoveBackground();
    afx_msg void OnOpenBackground();
    afx_msg void OnPaperInfo();
    afx_msg void OnUnlockPage();

protected:
    afx_msg void OnUpdateToggleBackground(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRemoveBackground(CCmdUI* pCmdUI);
    afx_msg void OnUpdateOpenBackground(CCmdUI* pCmdUI);
    afx_msg void OnUpdatePaperInfo(CCmdUI* pCmdUI);

public:
    // --- Two-click insertion, metafile and picture-file drops, star
    // characteristics, speech-bubble styles (tools/CTavixView_TwoClick.cpp,
    // tools/CTavixView_PlaceFiles.cpp, commands/CTavixView_ShapeStyles.cpp) ---
    // The insertion commands start these: the table (owned from now on)
    // or the bubble is drawn as a rectangle with the mouse.
    void BeginTableInsertion(CTableau* pTable);
    void BeginBubbleInsertion();
    // The metafile a conversion drop reads, and its black-and-white choice.
    CString m_placeFilePath;
    int m_placeBlackWhite = 0;
    afx_msg void OnStarCharacteristics();
    afx_msg void OnUpdateStarCharacteristics(CCmdUI* pCmdUI);
    afx_msg void OnBubbleStyle(UINT nID);
    afx_msg void OnUpdateBubbleStyle(CCmdUI* pCmdUI);

protected:
    void MoveTwoClickInsertion(UINT nFlags, CPoint point);
    void ReleaseTableInsertion(CPoint point);
    void ReleaseBubbleInsertion(CPoint point);
    void DrawInsertionRubber(CDC* pDC);
    // The document rectangle of the two corners, from (0, 0).
    CRect InsertionRect() const;
    void ResetNewTextAttributes(int alignment);
    void BuildNewTextFont(LOGFONT* pFont) const;
    void DropConvertedMetafile(int state, CPoint at);
    void DropPictureFiles(CPoint at);
    // --- Reshape marks and paste into cells -------------------------------
    // The reshaped figure's node marks, over the painted page.
    void DrawReshapeMarks(CDC* pDC);
    // After an undo or redo: a reshaped figure the page no longer holds is
    // let go, and the mode waits for a figure again.
    void DropDetachedReshape();
    // Copied cells into the selected cells of a table, as one task; FALSE
    // when the selection is not only cells.
    BOOL PasteCopiedCells();
    void EmptySelectedCells();

    DECLARE_MESSAGE_MAP()
};

// How the active view shows document points of its page: its zoom (1
// without a view) and the shift added to a point before the conversion, that
// is the offset, less the scroll origin, plus the current page's position
// or, with bSelectionFrame, the page's selection offset.
struct ViewMapping {
    double zoom = 1.0;
    CPoint shift;
};
ViewMapping ActiveViewMapping(const POINT* offset, BOOL bSelectionFrame);
