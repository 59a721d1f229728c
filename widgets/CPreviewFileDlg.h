#pragma once
// File dialogs with a preview column beside the standard controls (the
// child template IDD_PREVIEW_TEMPLATE): a "&Preview" switch and a picture
// static showing the selected file.
// - CPreviewFileDlg previews picture files;
// - CPreviewQVSFileDlg previews any file through the caller's reader, and
//   with the default extension "QVX" shows the file list as thumbnails made
//   by the same reader;
// - CPreviewFileDlgWithRect previews pictures with a frame of a fixed
//   width-to-height ratio over them (none over metafiles).
#include "platform/win/CFileDialog.h"
#include "widgets/PavoUIO.h"

class CDIBStatic;
class CDibStaticWithRect;
struct struct_LEAD_Bitmap;

class PAVOUIO_EXPORT CPreviewFileDlg : public CFileDialog {
    DECLARE_DYNAMIC(CPreviewFileDlg)
public:
    explicit CPreviewFileDlg(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                             DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                             CWnd* pParentWnd = nullptr);
    ~CPreviewFileDlg() override;

    CDIBStatic* GetPreviewStatic() const { return m_pDIBStatic; }
    BOOL IsPreviewOn() const { return m_bPreview; }

protected:
    BOOL OnInitDialog() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;
    LRESULT OnTemplateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    // "&Preview" clicked.
    virtual void OnPreview();

    BOOL m_bPreview = TRUE;
    CDIBStatic* m_pDIBStatic;
};

class PAVOUIO_EXPORT CPreviewQVSFileDlg : public CPreviewFileDlg {
    DECLARE_DYNAMIC(CPreviewQVSFileDlg)
public:
    // Loads the file's preview into the empty bitmap and answers 1; any
    // other answer means no preview, the bitmap left unallocated.
    using PreviewReader = int (*)(const CString& path, struct_LEAD_Bitmap* pBitmap);

    CPreviewQVSFileDlg(PreviewReader reader, BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr,
                       LPCTSTR lpszFileName = nullptr, DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                       LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    ~CPreviewQVSFileDlg() override;

    PreviewReader GetPreviewReader() const { return m_reader; }

protected:
    BOOL OnInitDialog() override;
    void OnFileNameChange() override;
    LRESULT OnTemplateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    void OnPreview() override;
    // Posted from OnInitDialog: the thumbnail view once the dialog is set up.
    LRESULT OnPostInit(WPARAM wParam, LPARAM lParam);

private:
    // Shows the reader's picture of the selected file, or the cross.
    void ShowPreview();

    PreviewReader m_reader;
};

class PAVOUIO_EXPORT CPreviewFileDlgWithRect : public CFileDialog {
    DECLARE_DYNAMIC(CPreviewFileDlgWithRect)
public:
    CPreviewFileDlgWithRect(BOOL bOpenFileDialog, double ratio, LPCTSTR lpszDefExt = nullptr,
                            LPCTSTR lpszFileName = nullptr, DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                            LPCTSTR lpszFilter = nullptr, CWnd* pParentWnd = nullptr);
    ~CPreviewFileDlgWithRect() override;

    CDibStaticWithRect* GetPreviewStatic() const { return m_pDIBStatic; }

protected:
    BOOL OnInitDialog() override;
    void OnFileNameChange() override;
    void OnFolderChange() override;
    LRESULT OnTemplateMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void OnPreview();

private:
    // Loads the selected picture and, over all but metafiles, the frame.
    void LoadWithFrame();

    BOOL m_bPreview = TRUE;
    double m_ratio;
    CDibStaticWithRect* m_pDIBStatic;
};
