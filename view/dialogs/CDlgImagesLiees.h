#pragma once
// "Gestion des images liées" (662): every picture of the document with the
// state of its link, and buttons that act at once on the selected one:
// embed it, reload its changed file, find missing files, open the file in
// another program, link it back, export it, gather the linked files into
// one folder. The changes are not undo tasks; they mark the document
// modified.
#include "platform/afx/CString.h"
#include "platform/win/CDialog.h"
#include "platform/win/CListBox.h"
#include "resources/DialogIds.h"

#include <memory>
#include <vector>

class CBitmapCtrl;
class CTavixDoc;
class CTvxBmp;

class CDlgImagesLiees : public CDialog {
public:
    enum {
        IDC_LIST = 2557, IDC_PREVIEW = 484, IDC_SIZE = 2560, IDC_DPI = 2561, IDC_EMBED = 2558, IDC_UPDATE = 2559,
        IDC_FIND = 1883, IDC_EDIT = 1939, IDC_RELINK = 1940, IDC_EXPORT = 1992, IDC_GATHER = 2514
    };
    // An entry's state, also its icon.
    enum { kEmbedded = 0, kLinked = 1, kChanged = 2, kMissingAtOpening = 3, kMissingNow = 4 };

    explicit CDlgImagesLiees(CTavixDoc* pDoc, CWnd* pParent = nullptr);
    ~CDlgImagesLiees() override;

    // The state of a picture's link against its file now.
    static int EntryState(const CTvxBmp& picture);
    // The two folder heads that differ between an old and a new path of the
    // same file ("C:\Old" and "D:\New" for C:\Old\Photos\a.jpg and
    // D:\New\Photos\a.jpg); false when one path has no folder left.
    static bool DifferingHeads(const CString& oldPath, const CString& newPath, CString& oldHead, CString& newHead);
    // The path with its leading old head replaced by the new one, in this
    // system's form; empty when it does not begin with the old head.
    static CString ReplaceHead(const CString& path, const CString& oldHead, const CString& newHead);

    int GetEntryCount() const { return int(m_pictures.size()); }
    int GetEntryState(int index) const;
    int GetLinkedCount() const { return m_nLinked; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    afx_msg void OnSelChange();
    afx_msg void OnEmbed();
    afx_msg void OnUpdate();
    afx_msg void OnFind();
    afx_msg void OnEdit();
    afx_msg void OnRelink();
    afx_msg void OnExport();
    afx_msg void OnGather();

    void FillList();
    void SetEntry(int index, int state);
    void UpdateButtons();
    CTvxBmp* Selected(int* pIndex = nullptr) const;
    // Relinks the picture to an existing file and reads it again.
    void Relink(CTvxBmp& picture, const CString& path);

    CTavixDoc* m_pDoc;
    std::vector<CTvxBmp*> m_pictures; // the document's, not owned
    int m_nLinked = 0;                 // linked pictures whose file exists
    CListBox m_list;
    std::unique_ptr<CBitmapCtrl> m_pPreview;

    DECLARE_MESSAGE_MAP()
};
