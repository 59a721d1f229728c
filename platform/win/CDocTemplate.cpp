/*
 * Makes documents together with their child frames and views, keeps the list of open ones, and
 * cuts titles and filters out of one resource string. OpenDocumentFile drives the rest: the
 * document is created and listed, a frame and view are tied to it, the contents are loaded or
 * started empty, and only then is the view initialised and the frame activated. The list and each
 * document's m_pDocTemplate point at each other, so AddDocument and RemoveDocument change both
 * sides together.
 */
#include "platform/win/CDocTemplate.h"

#include "platform/afx/StringTable.h"
#include "platform/win/CDocument.h"
#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CMultiDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                           const CRuntimeClass* pViewClass)
    : m_nIDResource(nIDResource), m_pDocClass(pDocClass), m_pFrameClass(pFrameClass), m_pViewClass(pViewClass)
{
}

CDocTemplate::~CDocTemplate()
{
    // Documents still open forget their template.
    POSITION pos = GetFirstDocPosition();
    // A document deleted later would otherwise call RemoveDocument on a template that no longer
    // exists, from its own destructor.
    while (pos)
        GetNextDoc(pos)->m_pDocTemplate = nullptr;
}

BOOL CDocTemplate::GetDocString(CString& rString, DocStringIndex index) const
{
    rString.Empty();
    CString all;
    if (!all.LoadString(m_nIDResource))
        return FALSE;
    // Each pass moves start past one line feed: in "A\nB\nC", index 2 moves start to 2, then 4,
    // and yields "C". A string with too few lines answers FALSE and leaves rString empty.
    int start = 0;
    for (int i = 0; i < int(index); ++i) {
        start = all.Find('\n', start);
        if (start < 0)
            return FALSE;
        ++start;
    }
    // The last line has no line feed after it, so it runs to the end of the text.
    int end = all.Find('\n', start);
    rString = all.Mid(start, (end < 0 ? all.GetLength() : end) - start);
    return !rString.IsEmpty();
}

CString CDocTemplate::GetFilter() const
{
    CString name, ext;
    if (!GetDocString(ext, filterExt))
        return CString();
    GetDocString(name, filterName);
    return name + "|*" + ext + "||";
}

void CDocTemplate::AddDocument(CDocument* pDoc)
{
    m_docList.AddTail(pDoc);
    pDoc->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* pDoc)
{
    if (POSITION pos = m_docList.Find(pDoc))
        m_docList.RemoveAt(pos);
    // The CDocument destructor comes through here too, when the derived part is already gone, so
    // pDoc must not be used for more than its base members.
    pDoc->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument()
{
    // A factory takes precedence; the run-time record is tried only when there is none or it
    // returned null.
    CDocument* doc = m_docFactory ? m_docFactory() : nullptr;
    if (!doc && m_pDocClass)
        doc = dynamic_cast<CDocument*>(m_pDocClass->CreateObject());
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* pDoc)
{
    // Without a main window there is no frame, and OpenDocumentFile carries on with the document
    // alone.
    auto* mainFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (!mainFrame || !mainFrame->m_hWnd)
        return nullptr;
    CView* view = m_viewFactory ? m_viewFactory() : nullptr;
    if (!view && m_pViewClass)
        view = dynamic_cast<CView*>(m_pViewClass->CreateObject());
    CObject* made = m_pFrameClass ? m_pFrameClass->CreateObject() : nullptr;
    auto* frame = dynamic_cast<CMDIChildWnd*>(made);
    if (!frame) {
        // A record that makes nothing, or something other than an MDI child, is replaced by a
        // plain CMDIChildWnd.
        delete made;
        frame = new CMDIChildWnd;
    }
    // Attached before the window exists, so that the view already knows its document while the
    // child is being created.
    if (view)
        pDoc->AddView(view);
    if (!frame->CreateChild(mainFrame, view)) {
        delete frame;
        delete view;
        return nullptr;
    }
    return frame;
}

void CDocTemplate::SetDefaultTitle(CDocument* pDoc)
{
    CString name;
    if (!GetDocString(name, docName))
        name = "Sans titre";
    CString number;
    // Incremented before use, so the first title ends in 1; closing a document does not give its
    // number back.
    number.Format("%u", ++m_nUntitledCount);
    pDoc->SetTitle(name + number);
}

CDocument* CDocTemplate::OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible)
{
    CDocument* doc = CreateNewDocument();
    if (!doc)
        return nullptr;
    auto* mainFrame = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    CMDIChildWnd* wasActive = mainFrame && mainFrame->m_hWnd ? mainFrame->MDIGetActive() : nullptr;
    CFrameWnd* frame = CreateNewFrame(doc);
    const bool opened = lpszPathName ? doc->OnOpenDocument(lpszPathName) : doc->OnNewDocument();
    if (!opened) {
        // The document goes with its frame, as when it is closed, and the
        // window the user worked in stays the active one.
        doc->m_bAutoDelete = TRUE;
        doc->OnCloseDocument();
        if (wasActive && wasActive->m_hWnd)
            mainFrame->MDIActivate(wasActive);
        return nullptr;
    }
    if (lpszPathName)
        doc->SetPathName(lpszPathName);
    else
        SetDefaultTitle(doc);
    if (frame) {
        if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
            child->OnUpdateFrameTitle(TRUE);
        // Waits until the contents are in, because the view was attached before they were read.
        if (CView* view = frame->GetActiveView())
            view->OnInitialUpdate();
        if (bMakeVisible) {
            frame->ActivateFrame();
            if (auto* child = dynamic_cast<CMDIChildWnd*>(frame))
                child->MDIActivate();
        }
    }
    return doc;
}

BOOL CDocTemplate::SaveAllModified()
{
    std::vector<CDocument*> docs;
    POSITION pos = GetFirstDocPosition();
    while (pos)
        docs.push_back(GetNextDoc(pos));
    for (CDocument* doc : docs)
        if (!doc->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // Works on a copy, since a document deleted while closing takes itself out of m_docList.
    std::vector<CDocument*> docs;
    POSITION pos = GetFirstDocPosition();
    while (pos)
        docs.push_back(GetNextDoc(pos));
    for (CDocument* doc : docs) {
        // Read beforehand because OnCloseDocument may delete the document; afterwards doc may be
        // touched only if the flag was FALSE.
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->OnCloseDocument();
        if (!autoDelete)
            RemoveDocument(doc);
    }
}
