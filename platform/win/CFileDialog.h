#pragma once
// The common file dialogs over a non-native QFileDialog (the same look and
// the same behaviour on every desktop, and testable offscreen). Filters are
// the framework's text: "name|patterns|name|patterns||", patterns joined by
// ';'. Paths are '/'-separated CStrings in the ANSI code page.
#include "platform/afx/CString.h"
#include "platform/win/AfxMessageBox.h" // IDOK, IDCANCEL
#include "platform/win/CWnd.h"

#include <vector>

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_ALLOWMULTISELECT = 0x00000200;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

class CFileDialog {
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
    virtual ~CFileDialog() = default;

    // IDOK with the chosen file(s), IDCANCEL otherwise.
    virtual INT_PTR DoModal();

    CString GetPathName() const { return m_paths.empty() ? CString() : m_paths.front(); }
    CString GetFileName() const;
    CString GetFileExt() const;
    // Every chosen file (several with OFN_ALLOWMULTISELECT).
    const std::vector<CString>& GetPathNames() const { return m_paths; }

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
    } m_ofn;

private:
    BOOL m_bOpen;
    CString m_defExt;
    CString m_fileName;
    CString m_filter;
    CWnd* m_pParent;
    std::vector<CString> m_paths;
};
