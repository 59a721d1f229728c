#include "app/CTavixApp.h"

#include "document/CTavixDoc.h"
#include "view/CTavixView.h"

CTavixApp::CTavixApp() : CWinApp(nullptr) {}

CTavixApp::~CTavixApp() = default;

void CTavixApp::GetFontEntry(CString& face, BYTE& charSet, int index) const
{
    const FontList::Entry& entry = m_fontList.GetAt(index);
    face = entry.face;
    charSet = entry.charSet;
}

CTavixApp* GetTavixApp() { return dynamic_cast<CTavixApp*>(AfxGetApp()); }

CTavixDoc* CTavixApp::GetActiveDocument()
{
    CTavixView* pView = GetActiveTavixView();
    CDocument* pDoc = pView ? pView->GetDocument() : nullptr;
    if (pDoc && pDoc->IsKindOf(RUNTIME_CLASS(CTavixDoc)))
        return static_cast<CTavixDoc*>(pDoc);
    return m_pActiveDocument;
}
CTavixView* CTavixApp::GetActiveTavixView() { return m_pActiveView; }

CTavixView* GetActiveTavixView()
{
    CTavixApp* pApp = GetTavixApp();
    return pApp ? pApp->GetActiveTavixView() : nullptr;
}

BOOL AppViewSuspended()
{
    CTavixApp* pApp = GetTavixApp();
    return pApp && pApp->m_nViewSuspended != 0;
}
