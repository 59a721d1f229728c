#pragma once
// CDocument: the framework's document core: path and title, the modified
// flag, the list of views that show it, the hooks the program's documents
// override, and the framework's opening, saving and closing with the
// "save the changes?" question. The views do not belong to the document.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CList.h"
#include "platform/afx/CString.h"
#include "platform/win/CCmdTarget.h"

class CDocTemplate;
class CFile;
class CFileException;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override; // detaches the views still attached, leaves its template

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The full path of the document's file; the title becomes its file name.
    virtual void SetPathName(LPCTSTR lpszPathName, BOOL bAddToMRU = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified() { return m_bModified; }
    virtual void SetModifiedFlag(BOOL bModified = TRUE) { m_bModified = bModified; }

    // A view belongs to one document at a time: adding it here takes it
    // from the document that had it.
    void AddView(CView* pView);
    void RemoveView(CView* pView);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& rPosition) const;
    // OnUpdate on every view but the sender (null: all of them).
    void UpdateAllViews(CView* pSender, LPARAM lHint = 0, CObject* pHint = nullptr);

    // Empties the document's data before it is reused or closed.
    virtual void DeleteContents() {}

    // The file that opening (modeRead) and saving (modeCreate |
    // modeReadWrite) go through, open; null with pError filled when it
    // cannot be opened. The framework's save file is a CMirrorFile, so a
    // failed save leaves the old file as it was.
    virtual CFile* GetFile(LPCTSTR lpszFileName, UINT nOpenFlags, CFileException* pError);
    // Closes (Close, whose errors pass on) or abandons the file, then
    // deletes it.
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);

    // The framework's file operations. Opening and saving read and write
    // the document's Serialize through an archive over GetFile's file; a
    // failure is reported (the exception's own text, else 61697 or 61698)
    // and answers FALSE.
    virtual BOOL OnNewDocument();
    virtual BOOL OnOpenDocument(LPCTSTR lpszPathName);
    virtual BOOL OnSaveDocument(LPCTSTR lpszPathName);
    // Closes the frames that show the document, then deletes it.
    virtual void OnCloseDocument();
    // A modified document asks "Enregistrer les modifications apportées à
    // <title> ?": Yes saves, No discards, Cancel answers FALSE.
    virtual BOOL SaveModified();
    // Closing the document's last frame asks SaveModified first.
    virtual BOOL CanCloseFrame(CFrameWnd* pFrame);
    // Saves under the path (asking for one when it is empty or bReplace
    // asks for a new name); FALSE when cancelled or failed.
    virtual BOOL DoSave(LPCTSTR lpszPathName, BOOL bReplace = TRUE);
    virtual BOOL DoFileSave();

    BOOL m_bAutoDelete = TRUE; // OnCloseDocument deletes the object

protected:
    // Writes the document to the file through GetFile and Serialize, the
    // modified flag untouched; a failure is reported and answers FALSE.
    BOOL SaveToFile(LPCTSTR lpszPathName);

    afx_msg void OnFileClose();
    afx_msg void OnFileSave() { DoFileSave(); }
    afx_msg void OnFileSaveAs() { DoSave(nullptr); }

    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CTypedPtrList<CPtrList, CView*> m_viewList;
    CDocTemplate* m_pDocTemplate = nullptr;

    friend class CDocTemplate;

    DECLARE_MESSAGE_MAP()
};
