#pragma once
// CTavixView: the view that shows one page of a document. What the page
// objects read of it: the zoom, the scroll origin and the page shown; and
// the one way they repaint themselves, InvalidateDocRect.
#include "platform/afx/CArray.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "platform/win/CView.h"

#include <memory>
#include <vector>

class CDC;
class CDraw;
class CPage;

class CTavixView : public CView {
    DECLARE_DYNAMIC(CTavixView)

public:
    // A view is listed in the application's views for its whole life.
    CTavixView();
    ~CTavixView() override;

    // The one selected object of the current page; null for none or several.
    CDraw* GetSingleSelection() const;
    // Lets the user place an object (owned by the view from now on).
    virtual void StartPlacingObject(CDraw* pObject);
    CDraw* GetPlacingObject() const { return m_pPlacingObject; }

    CPage* GetCurrentPage() const { return m_pCurrentPage; }

    // Repaints a rectangle in document units: moved by minus the scroll
    // origin and converted at the zoom; margin 1 adds 10 pixels a side;
    // unless margin is -1 it then grows by a tenth of its size (rounded)
    // plus one pixel a side. The background is erased; bUpdateNow repaints
    // at once.
    virtual void InvalidateDocRect(RECT rc, BOOL bUpdateNow, int margin);
    // A context on the view's window for feedback outside painting; null
    // while the view has no window.
    virtual std::unique_ptr<CDC> CreateClientDC();

    double m_zoom = 1.0;   // pixels per 1/100 mm
    CPoint m_scrollOrigin; // document units
    CPage* m_pCurrentPage = nullptr;
    // --- Mouse states: element 0 is the current one (2 idle, 67 text
    // editing with the caret). ---------------------------------------------
    static constexpr int kMouseIdle = 2;
    static constexpr int kMouseEditingText = 67;
    // Element 0; an empty stack throws CInvalidArgException.
    int GetMouseState() const { return m_mouseStates.GetAt(0); }
    BOOL HasMouseState() const { return !m_mouseStates.IsEmpty(); }
    // Overwrites element 0 (an empty stack gets it as its only element).
    void SetMouseState(int state);
    // Push a copy of the current state and pop back to the one below;
    // neither acts while the batch-update flag is set. Popping the last
    // element resets the stack to two idle states.
    void PushMouseState();
    void PopMouseState();
    void ResetMouseStates();
    CArray<int, int> m_mouseStates;

    // --- What tasks ask of the view. Until the view has its window, text
    // editing and context bars, these act on nothing. -----------------------
    // Leaves text editing on the selected text object.
    virtual void EndTextEditing() {}
    // Shows the context tool bars for the kind of the current selection.
    virtual void UpdateContextBars() {}
    // Invalidates the whole view and updates it at once.
    virtual void OnViewRefresh(int flag);
    // Updates the window at once unless the batch-update flag is set.
    virtual void UpdateNow();
    // Shows the page's objects anew in the object manager window.
    virtual void UpdateObjectManager() {}

    // What dragged objects snap to: 1 margins, 2 (cleared once a new
    // document sets its targets), 4 guide lines, 8 label grid, 16 fold lines.
    int m_alignTargets = 1;
    // The points placed so far of the shape being drawn, in document units
    // (device pixels while m_bBuildPointsInDevice), and the index of the
    // last one; -1 while none is placed.
    std::vector<POINT> m_buildPoints;
    int m_nLastBuildPoint = -1;
    BOOL m_bBuildPointsInDevice = FALSE;

    // --- What the main frame asks of the view. Until the view has its
    // window and tools, these act as a view that shows nothing. ----------
    virtual void OnZoomFullPage() {}
    // Starts placing a picture read from a file (extension in capitals).
    virtual void InsertPictureFile(const CString& path, const CString& ext, int nResolution);
    // A press and release at a client point: where a placement lands.
    virtual void OnLButtonDown(UINT nFlags, CPoint point);
    virtual void OnLButtonUp(UINT nFlags, CPoint point);
    virtual void ScreenToClient(LPPOINT lpPoint) const;
    // A colour or setting change from the bars (the frame's message 1281);
    // answers the setting code.
    virtual LRESULT ApplySettingChange(WPARAM nCode, LPARAM lValue);
    // A size combo's new value (message 1286).
    virtual void OnStyleBarValueChanged(LPARAM control);
    virtual void TakeFocus() {}
    virtual void RealizePagePalette() {}
    // Ends a free deformation (32846 keeps it).
    virtual void OnEndDeformation(UINT nID);

protected:
    CDraw* m_pPlacingObject = nullptr; // owned until it is placed

    // Invalidates a device area of the view's window.
    virtual void InvalidateDeviceRect(const CRect& rc, BOOL bUpdateNow);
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
