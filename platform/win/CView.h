#pragma once
// CView: the framework's document view as far as the document needs it:
// the link to its document and the update notice. The window, painting and
// scrolling belong to the program's view class built on it.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"

class CDocument;

class CView : public CObject {
    DECLARE_DYNAMIC(CView)

public:
    CView() = default;
    ~CView() override; // leaves its document's view list

    CDocument* GetDocument() const { return m_pDocument; }

    // Sent by CDocument::UpdateAllViews to every view but the sender.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);

protected:
    CDocument* m_pDocument = nullptr;

    friend class CDocument; // keeps m_pDocument in step with its view list
};
