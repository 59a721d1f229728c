#pragma once
// CView: the framework's document view as far as the document and the
// frames need it: the link to its document and to the child frame that
// shows it, the update notice, and the command route (a view is the first
// command target of its frame). The window, painting and scrolling belong
// to the program's view class built on it.
#include "platform/afx/AfxTypes.h"
#include "platform/win/CCmdTarget.h"

class CDocument;
class CFrameWnd;

class CView : public CCmdTarget {
    DECLARE_DYNAMIC(CView)

public:
    CView() = default;
    ~CView() override; // leaves its document's view list

    CDocument* GetDocument() const { return m_pDocument; }
    // The child frame showing the view, or null.
    CFrameWnd* GetParentFrame() const { return m_pFrame; }

    // Sent by CDocument::UpdateAllViews to every view but the sender.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    // Once the view's document is loaded and its frame made: an update.
    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }

protected:
    CDocument* m_pDocument = nullptr;
    CFrameWnd* m_pFrame = nullptr;

    friend class CDocument; // keeps m_pDocument in step with its view list
    friend class CMDIChildWnd;
};
