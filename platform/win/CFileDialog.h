#pragma once
// The common file dialogs over a non-native QFileDialog (the same look and
// the same behaviour on every desktop, and testable offscreen). Filters are
// the framework's text: "name|patterns|name|patterns||", patterns joined by
// ';'. Paths are '/'-separated CStrings in the ANSI code page.
//
// While the dialog runs, a derived class hears of it through OnInitDialog,
// OnFileNameChange (the selected item changed) and OnFolderChange; with
// OFN_ENABLETEMPLATE the child template m_ofn.nIDTemplate is built into a
// window beside the standard controls, whose commands and private messages
// reach OnTemplateMessage.
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"
#include "platform/win/AfxMessageBox.h" // IDOK, IDCANCEL
#include "platform/win/CWnd.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QFileDialog;

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_ENABLETEMPLATE = 0x00000040;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_LONGNAMES = 0x00200000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

class CFileDialog : public CObject {
    DECLARE_DYNAMIC(CFileDialog)
public:
    struct Filter {
        CString name;
        std::vector<CString> patterns; // "*.qvs"
    };
    // The framework's filter text, as pairs; a trailing unpaired name is dropped.
    static std::vector<Filter> ParseFilter(LPCTSTR lpszFilter);

    explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                         DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                         CWnd* pParentWnd = nullptr);
    ~CFileDialog() override;

    // IDOK with the chosen file(s), IDCANCEL otherwise.
    virtual INT_PTR DoModal();

    // While the dialog runs: the selected item (a file or a folder; empty
    // when none). After it: the chosen file.
    CString GetPathName() const;
    CString GetFileName() const;
    CString GetFileExt() const;
    // Every chosen file (several with OFN_ALLOWMULTISELECT).
    const std::vector<CString>& GetPathNames() const { return m_paths; }
    // The chosen files as the system names them: a name with a character
    // outside the ANSI code page keeps it here.
    const QStringList& GetUnicodePathNames() const { return m_unicodePaths; }

    // Check boxes shown under the dialog's fields, in order (the extra panels
    // of the program's dialogs); checked holds the state after DoModal.
    struct CheckBox {
        CString text;
        BOOL visible = TRUE;
        BOOL checked = FALSE;
    };
    std::vector<CheckBox> m_checkBoxes;

    // The caller's settings, as the framework's record holds them.
    struct {
        DWORD Flags = 0;
        DWORD nFilterIndex = 1; // 1-based, also the filter chosen on return
        CString lpstrInitialDir;
        CString lpstrTitle;
        UINT nIDTemplate = 0; // the child template, with OFN_ENABLETEMPLATE
    } m_ofn;

    CString GetDefExt() const { return m_defExt; }
    // The running dialog's widget and its child template's window (null
    // when it does not run or has no template).
    QFileDialog* GetDialogWidget() const { return m_pDialog; }
    CWnd* GetTemplateWnd() const { return m_pTemplateWnd.get(); }

    // The file list's thumbnail view: large icons made by the maker from a
    // file's path (a null image keeps the file's own icon). Icons are made
    // only for the files shown, when first shown, and dropped when the
    // folder changes.
    using ThumbnailMaker = std::function<QImage(const CString& path)>;
    void ShowThumbnails(ThumbnailMaker maker);

protected:
    virtual BOOL OnInitDialog() { return TRUE; }
    virtual void OnFileNameChange() {}
    virtual void OnFolderChange() {}
    // WM_COMMAND and messages from WM_USER on, sent or posted to the
    // template's window.
    virtual LRESULT OnTemplateMessage(UINT message, WPARAM wParam, LPARAM lParam);

private:
    friend class CFileDialogTemplateWnd;
    void BuildTemplate();

    QFileDialog* m_pDialog = nullptr;
    std::unique_ptr<CWnd> m_pTemplateWnd;
    CString m_current;
    BOOL m_bOpen;
    CString m_defExt;
    CString m_fileName;
    CString m_filter;
    CWnd* m_pParent;
    std::vector<CString> m_paths;
    QStringList m_unicodePaths;
};
