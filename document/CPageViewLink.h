#pragma once
// CPageViewLink: what pages, page objects and tasks ask of the view that
// shows a page, and nothing more. The model holds no view header: it reaches
// the view only through this interface, which CTavixView implements under
// its own method names (so view code and tests call them as before) and
// tests may implement with a recording stand-in. CPage::GetView finds it.
#include "drawing/EditMode.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/win/WinTypes.h"
#include "undo/TransformRequest.h"

#include <cstring>
#include <memory>

class CDC;
class CFontCaract;
class CPrintInfo;
class CDraw;
class CTextDraw;
class CTextRect;
class CPage;
class CSettings;

class CPageViewLink {
public:
    // Mouse states the model sets or tests (element 0 of the view's stack):
    // idle, and text editing with the caret.
    static constexpr int kMouseIdle = 2;
    static constexpr int kMouseEditingText = 67;
    // The points of a shape being drawn: at most this many.
    static constexpr int kDrawPointCapacity = 1000;

    virtual ~CPageViewLink() = default;

    // The page the view shows.
    virtual CPage* GetCurrentPage() const = 0;
    // The window that holds the text caret; none without a window.
    virtual HWND GetCaretWindow() const { return nullptr; }

    // --- Mapping -------------------------------------------------------------
    // Pixels per 1/100 mm, and the canvas point at the window's top-left.
    virtual double GetZoom() const = 0;
    virtual CPoint GetScrollOrigin() const = 0;
    // The print loop's preparation of the device for the next printed
    // page; it clears the job's continue flag past the last page.
    virtual void PreparePrintDC(CDC*, CPrintInfo*) {}
    // The height of the window's client area in pixels; 0 without a window.
    virtual int GetClientHeight() const { return 0; }
    // What dragged objects snap to: 1 margins, 2 alone the edit zones, 4
    // guide lines, 8 label grid, 16 fold lines.
    virtual int GetAlignTargets() const = 0;
    virtual void SetAlignTargets(int targets) = 0;
    virtual void ToggleGridSnap() = 0;
    virtual void ToggleFoldSnap() = 0;
    virtual void ZoomFullPage() = 0;

    // --- Repainting and feedback ----------------------------------------------
    // Repaints a rectangle in canvas units (see CTavixView for the margins).
    virtual void InvalidateDocRect(RECT rc, BOOL bUpdateNow, int margin) = 0;
    // Repaints what changed in an object (all of it with bWhole).
    virtual void RedrawObject(CDraw* pObject, BOOL bWhole, BOOL bUpdateNow) = 0;
    // Invalidates the whole window (nothing while it has none).
    virtual void InvalidateWindow() = 0;
    // Invalidates the whole view and updates it at once.
    virtual void OnViewRefresh(int flag) = 0;
    // A context on the view's window for feedback; null without a window.
    virtual std::unique_ptr<CDC> CreateClientDC() = 0;
    // The rotation centre mark in XOR on pDC: drawn twice, it is gone.
    virtual void DrawXorCentreMark(CDC* pDC) = 0;
    // The points of the shape being drawn (count: index of the last one),
    // in device pixels or (bInDevice FALSE) in document units.
    virtual const POINT* GetDrawPoints(int& nLast, BOOL& bInDevice) const = 0;

    // --- Mouse states ------------------------------------------------------------
    virtual int GetMouseState() const = 0;
    virtual BOOL HasMouseState() const = 0;
    virtual void SetMouseState(int state) = 0;
    virtual void PushMouseState() = 0;
    virtual void PopMouseState() = 0;
    // After a mode change under a still pointer: that mode's cursor and
    // status-bar prompt where the pointer rests, as a move there shows them.
    virtual void ShowModeAtPointer() {}

    // --- Edits, bars and windows beside the page ------------------------------
    // Ends the edit in progress in the editing mode `mode` (an EditMode
    // value) and cancels a pending placement.
    virtual void EndCurrentEdits(EditMode mode, BOOL bEndText) = 0;
    virtual void EndTextEditing() = 0;
    // After a text edit: editing moves to the chain's frame that holds the
    // caret (bFollowFrame; pTarget when given), then the view scrolls the
    // caret into sight.
    virtual void FollowTextCaret(CTextDraw* pText, BOOL bFollowFrame, CTextRect* pTarget) = 0;
    // The caret timer restarted and the caret shown, while text is edited.
    virtual void RestartCaretBlink() = 0;
    virtual void CancelShapeDrawing() = 0;
    virtual BOOL StartReshapeOnSelection() = 0;
    virtual void StartPlacingObject(CDraw* pObject) = 0;
    virtual void StartCaretTimer() = 0;
    // Typed text is about to replace the edited text's selection.
    virtual void SetTypingReplacesSelection(BOOL) {}
    virtual void UpdateContextBars() = 0;
    virtual void RefreshTransformDialogs() = 0;
    virtual void UpdateObjectManager() = 0;
    // Page tabs, pages numbered from 1. SelectPageTab goes through the frame's
    // tab strip when there is one; ActivatePageTab makes the page current
    // for the view, its document and the strip directly. RefreshPageTabs
    // shows the strip anew.
    virtual void SelectPageTab(int number) = 0;
    virtual void ActivatePageTab(int number) = 0;
    virtual void RefreshPageTabs() = 0;
    // Sends a command to the view's own route (OLE verbs).
    virtual void SendViewCommand(UINT nID) = 0;

    // --- Selection and styles ------------------------------------------------------
    // The one selected object of the current page; null for none or several.
    virtual CDraw* GetSingleSelection() const = 0;
    // The default style record of a family (0 shapes, 1 texts), second of two.
    virtual const CSettings& GetDefaultStyle(int family) const = 0;
    // The character and highlight colours of new text.
    virtual COLORREF GetTextColor(int n) const = 0;
    // The defaults new text and typing without a selection take, as a change
    // at a bare caret (or its undo) leaves them.
    virtual void SetCurrentTextSettings(BOOL, BOOL, BOOL, const CFontCaract&, int) {}
    // The font of new text (lfHeight in points), with its spelling language
    // and hyphenation flag.
    virtual void GetCurrentLogFont(LOGFONT* pFont, int* pLanguage, int* pHyphenation) const
    {
        DefaultLogFont(pFont);
        *pLanguage = *pHyphenation = 0;
    }
    // Arial 11, regular.
    static void DefaultLogFont(LOGFONT* pFont)
    {
        *pFont = LOGFONT();
        pFont->lfHeight = 11;
        pFont->lfWeight = 400;
        std::strncpy(pFont->lfFaceName, "Arial", sizeof(pFont->lfFaceName) - 1);
    }
    // A transformation of the selection as one undoable step.
    virtual void ApplyTransformator(TransformRequest) {}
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
