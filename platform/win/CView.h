#pragma once
// CView: the framework's document view: a window in its child frame, the
// link to its document and to that frame, the update notice, and the command
// route (a view is the first command target of its frame). Painting goes to
// OnEraseBkgnd and OnDraw on the window's own image.
#include "platform/afx/AfxTypes.h"
#include "platform/win/CWnd.h"

class CDC;
class CDocument;
class CFrameWnd;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)

public:
    CView() = default;
    ~CView() override; // leaves its document's view list

    CDocument* GetDocument() const { return m_pDocument; }
    // The child frame showing the view, or null.
    CFrameWnd* GetParentFrame() const { return m_pFrame; }

    // Makes the view's window, a self-drawn child of pParent that takes the
    // keyboard focus; its messages go to the view.
    BOOL CreateViewWindow(HWND pParent);

    // Sent by CDocument::UpdateAllViews to every view but the sender.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Once the view's document is loaded and its frame made: an update.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    // The frame's active view changed.
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);

    // Draws the part being repainted (the context's clip box).
    virtual void OnDraw(CDC* pDC);
    // Paints the background before OnDraw; FALSE leaves the window colour.
    virtual BOOL OnEraseBkgnd(CDC* pDC);

protected:
    afx_msg void OnPaint();

    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;

    friend class CDocument; // keeps m_pDocument in step with its view list
    friend class CMDIChildWnd;

    DECLARE_MESSAGE_MAP()
};
