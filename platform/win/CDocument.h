#pragma once
// CDocument: the framework's document core: path and title, the modified
// flag, the list of views that show it, and the hooks the program's
// documents override. The views do not belong to the document.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CList.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

class CView;

class CDocument : public CObject {
    DECLARE_DYNAMIC(CDocument)

public:
    CDocument() = default;
    ~CDocument() override; // detaches the views still attached

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR lpszTitle);
    const CString& GetPathName() const { return m_strPathName; }
    // The full path of the document's file; the title becomes its file name.
    virtual void SetPathName(LPCTSTR lpszPathName);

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

protected:
    CString m_strTitle;
    CString m_strPathName;
    BOOL m_bModified = FALSE;
    CTypedPtrList<CPtrList, CView*> m_viewList;
};
