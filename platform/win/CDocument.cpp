/*
 * Carries a document through opening, saving, closing and the question about unsaved changes, and
 * keeps its views informed. DoFileSave goes to DoSave, which settles the path and calls
 * OnSaveDocument; that writes through SaveToFile and Serialize, and OnOpenDocument runs the same
 * Serialize for reading. The link to a view is held twice, in m_viewList and in the view's
 * m_pDocument, and both sides must change together. OnCloseDocument may delete the object, so
 * callers must not touch it afterwards unless m_bAutoDelete was FALSE.
 */
#include "platform/win/CDocument.h"

#include "platform/win/CMDIFrameWnd.h"
#include "platform/win/CView.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CMirrorFile.h"
#include "platform/afx/StringTable.h"
#include "platform/win/AfxCommandIds.h"
#include "platform/win/AfxMessageBox.h"
#include "platform/win/CDocTemplate.h"
#include "platform/win/CFileDialog.h"
#include "platform/win/CFrameWnd.h"
#include "platform/win/CView.h"
#include "platform/win/CWinApp.h"
#include "platform/win/DocumentArchive.h"

#include <vector>

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

BEGIN_MESSAGE_MAP(CDocument, CCmdTarget)
    ON_COMMAND(ID_FILE_CLOSE, OnFileClose)
    ON_COMMAND(ID_FILE_SAVE, OnFileSave)
    ON_COMMAND(ID_FILE_SAVE_AS, OnFileSaveAs)
END_MESSAGE_MAP()

CDocument::~CDocument()
{
    // The views outlive the document here, so each loses its pointer back to it.
    while (!m_viewList.IsEmpty())
        m_viewList.RemoveHead()->m_pDocument = nullptr;
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR lpszTitle)
{
    m_strTitle = lpszTitle;
    // The windows that show the document take the new title.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        CView* pView = m_viewList.GetNext(pos);
        if (auto* pChild = dynamic_cast<CMDIChildWnd*>(pView ? pView->GetParentFrame() : nullptr))
            pChild->OnUpdateFrameTitle(TRUE);
    }
}

void CDocument::SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU)
{
    m_strPathName = lpszPathName;
    // Without a slash ReverseFind gives -1 and Mid(0) keeps the whole text; "/a/b.txt" has its
    // last slash at 2 and gives "b.txt".
    const int slash = m_strPathName.ReverseFind('/');
    SetTitle(m_strPathName.Mid(slash + 1));
    if (bAddToMRU && AfxGetApp())
        AfxGetApp()->AddToRecentFileList(m_strPathName);
}

void CDocument::AddView(CView* pView)
{
    if (pView->m_pDocument == this)
        return;
    // Must come before the new link is set: RemoveView clears m_pDocument and would wipe it.
    if (pView->m_pDocument)
        pView->m_pDocument->RemoveView(pView);
    m_viewList.AddTail(pView);
    pView->m_pDocument = this;
}

void CDocument::RemoveView(CView* pView)
{
    // A view that is not in this list keeps its m_pDocument, which may name another document.
    if (POSITION pos = m_viewList.Find(pView)) {
        m_viewList.RemoveAt(pos);
        pView->m_pDocument = nullptr;
    }
}

CView* CDocument::GetNextView(POSITION& rPosition) const
{
    return m_viewList.GetNext(rPosition);
}

void CDocument::UpdateAllViews(CView* pSender, LPARAM lHint, CObject* pHint)
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CView* pView = GetNextView(pos);
        if (pView != pSender)
            pView->OnUpdate(pSender, lHint, pHint);
    }
}

BOOL CDocument::OnNewDocument()
{
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

CFile* CDocument::GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    CFile* pFile = (nOpenFlags & CFile::modeCreate) ? new CMirrorFile : new CFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

void CDocument::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    if (!pFile)
        return;
    if (bAbort) {
        // Abort instead of Close, because closing a CMirrorFile is what puts the new contents in
        // place of the old file.
        pFile->Abort();
        delete pFile;
        return;
    }
    try {
        pFile->Close();
    } catch (...) {
        delete pFile; // Close has already dropped what it could not finish
        throw;
    }
    delete pFile;
}

BOOL CDocument::OnOpenDocument(LPCTSTR lpszPathName)
{
    // Turns true once the archive is ready to read. A failure before that leaves the present
    // contents alone; a failure after it empties the half-read document.
    bool opened = false;
    const BOOL read = LoadDocumentArchive(
        this, lpszPathName,
        [&](CArchive& ar) {
            opened = true;
            DeleteContents();
            SetModifiedFlag(TRUE); // dirty while it is being read
            // Readers may ask what they read (a template is read quietly);
            // the recent files take it only once it has opened.
            SetPathName(lpszPathName, FALSE);
            Serialize(ar);
        },
        AFX_IDP_FAILED_TO_OPEN_DOC, [&] {
            if (opened)
                DeleteContents();
        });
    if (!read)
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR lpszPathName)
{
    // The modified flag falls only after a successful write, so a failed save still leads to the
    // question on closing.
    if (!SaveToFile(lpszPathName))
        return FALSE;
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::SaveToFile(LPCTSTR lpszPathName)
{
    return StoreDocumentArchive(this, lpszPathName, [this](CArchive& ar) { Serialize(ar); },
                                AFX_IDP_FAILED_TO_SAVE_DOC);
}

void CDocument::OnCloseDocument()
{
    // The frames go first: each deletes its view, which leaves this list.
    std::vector<CFrameWnd*> frames;
    // The frames are collected before the first is destroyed, because deleting views changes the
    // list being walked.
    POSITION pos = GetFirstViewPosition();
    while (pos)
        if (CFrameWnd* frame = GetNextView(pos)->GetParentFrame())
            frames.push_back(frame);
    for (CFrameWnd* frame : frames) {
        // Fetched first, since the frame gives it up on the next line. The delete below accepts
        // null if the frame had no active view.
        CView* view = frame->GetActiveView();
        frame->SetActiveView(nullptr);
        frame->DestroyWindow();
        // The close command may have arrived through this very frame and still be running in it,
        // so its object is not deleted on the spot.
        frame->DeleteWhenIdle();
        delete view;
    }
    DeleteContents();
    // Has to stay the last step, as no member may be read after it. With FALSE the emptied object
    // remains for whoever holds it.
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::SaveModified()
{
    if (!IsModified())
        return TRUE;
    // A document with a file is named by it, "/home/u/plan.dat" giving "plan.dat"; one without a
    // path is named by its title.
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName.Mid(m_strPathName.ReverseFind('/') + 1);
    CString prompt;
    AfxFormatString1(prompt, AFX_IDP_ASK_TO_SAVE, name);
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL, AFX_IDP_ASK_TO_SAVE)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // Yes counts as consent only if the save succeeds: cancelling the file dialog or failing
        // to write answers FALSE, and the document stays open.
        return DoFileSave();
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd* pFrame)
{
    POSITION pos = GetFirstViewPosition();
    while (pos) {
        CFrameWnd* other = GetNextView(pos)->GetParentFrame();
        if (other && other != pFrame)
            return TRUE; // another frame still shows the document
    }
    return SaveModified();
}

BOOL CDocument::DoSave(LPCTSTR lpszPathName, BOOL bReplace)
{
    // A null path and an empty one both lead to the file dialog, with the title as the proposed
    // name.
    CString path = lpszPathName ? CString(lpszPathName) : CString();
    if (path.IsEmpty()) {
        CString filter;
        if (m_pDocTemplate)
            filter = m_pDocTemplate->GetFilter();
        CFileDialog dialog(FALSE, nullptr, m_strTitle, OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY, filter);
        if (dialog.DoModal() != IDOK)
            return FALSE;
        path = dialog.GetPathName();
    }
    if (!OnSaveDocument(path))
        return FALSE;
    // Done after the write, so a failed save under a new name keeps the old path and title. With
    // bReplace FALSE both stay as they were even on success.
    if (bReplace)
        SetPathName(path);
    return TRUE;
}

// An untitled document passes null, which makes DoSave ask for a name.
BOOL CDocument::DoFileSave() { return DoSave(m_strPathName.IsEmpty() ? nullptr : LPCTSTR(m_strPathName)); }

void CDocument::OnFileClose()
{
    if (!SaveModified())
        return;
    // The document may be deleted by this call, so nothing may follow it.
    OnCloseDocument();
}
