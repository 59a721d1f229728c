#pragma once
// The program's open dialog for documents: the preview dialog of the
// controls library with a panel holding the box "Rep. par &défaut", which
// asks to make the chosen folder the default document folder.
#include "widgets/CPreviewFileDlg.h"

class CDlgOpenFileWithDefDir : public CPreviewQVSFileDlg {
public:
    CDlgOpenFileWithDefDir(PreviewReader reader, BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName,
                           DWORD dwFlags, LPCTSTR lpszFilter, CWnd* pParentWnd = nullptr)
        : CPreviewQVSFileDlg(reader, bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd)
    {
    }

    // m_nDefaultFolder is the box's state on return.
    INT_PTR DoModal() override;

    int m_nDefaultFolder = 0;
};
