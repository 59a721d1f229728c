#pragma once
// CPreviewQVSFileDlg: the open dialog for documents and saved objects, with
// the preview reader that gives the picture of the chosen file.
#include "platform/win/CFileDialog.h"

struct struct_LEAD_Bitmap;

class CPreviewQVSFileDlg : public CFileDialog {
public:
    // 1 when the file's preview was loaded into the bitmap, else 0.
    using PreviewReader = int (*)(const CString& path, struct_LEAD_Bitmap* pBitmap);

    CPreviewQVSFileDlg(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                       LPCTSTR lpszFilter, PreviewReader reader, CWnd* pParentWnd = nullptr)
        : CFileDialog(bOpenFileDialog, lpszDefExt, lpszFileName, dwFlags, lpszFilter, pParentWnd), m_reader(reader)
    {
    }

    PreviewReader GetPreviewReader() const { return m_reader; }

private:
    PreviewReader m_reader;
};
