#pragma once
// The document template: how a kind of document is made and shown (its
// document, child frame and view classes, created by their run-time
// records) and the list of its open documents. Its resource string gives,
// line by line: window title, document name, file-new name, filter name,
// extension, file type id, file type name.
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "platform/win/CCmdTarget.h"

#include <functional>

class CDocument;
class CFrameWnd;
class CMDIChildWnd;
class CView;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
public:
    enum DocStringIndex { windowTitle, docName, fileNewName, filterName, filterExt, regFileTypeId, regFileTypeName };

    CDocTemplate(UINT nIDResource, const CRuntimeClass* pDocClass, const CRuntimeClass* pFrameClass,
                 const CRuntimeClass* pViewClass);
    ~CDocTemplate() override; // closes nothing: the documents must be closed first

    // For a class whose record offers no dynamic creation.
    void SetDocumentFactory(std::function<CDocument*()> factory) { m_docFactory = std::move(factory); }
    void SetViewFactory(std::function<CView*()> factory) { m_viewFactory = std::move(factory); }

    BOOL GetDocString(CString& rString, DocStringIndex index) const;
    // "name (*.ext)|*.ext||" for the file dialogs; empty without extension.
    CString GetFilter() const;

    POSITION GetFirstDocPosition() const { return m_docList.GetHeadPosition(); }
    CDocument* GetNextDoc(POSITION& rPos) const { return m_docList.GetNext(rPos); }
    int GetDocumentCount() const { return int(m_docList.GetCount()); }
    void AddDocument(CDocument* pDoc);
    void RemoveDocument(CDocument* pDoc);

    // A new document (null path: untitled, through OnNewDocument) or the
    // file read into one (OnOpenDocument), shown in a new child frame;
    // null when it fails (the user was told).
    virtual CDocument* OpenDocumentFile(LPCTSTR lpszPathName, BOOL bMakeVisible = TRUE);
    CDocument* CreateNewDocument();
    // A child frame with a new view of the document, in the main frame.
    CFrameWnd* CreateNewFrame(CDocument* pDoc);
    // Asks each modified document (SaveModified); FALSE when one cancels.
    BOOL SaveAllModified();
    void CloseAllDocuments(BOOL bEndSession);
    // The next "Sans titre<n>" of the template.
    void SetDefaultTitle(CDocument* pDoc);

protected:

    UINT m_nIDResource;
    const CRuntimeClass* m_pDocClass;
    const CRuntimeClass* m_pFrameClass;
    const CRuntimeClass* m_pViewClass;
    std::function<CDocument*()> m_docFactory;
    std::function<CView*()> m_viewFactory;
    CTypedPtrList<CPtrList, CDocument*> m_docList;
    UINT m_nUntitledCount = 0;
};

// The multiple-document template: each document in its own child frame.
class CMultiDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CMultiDocTemplate)
public:
    using CDocTemplate::CDocTemplate;
};
