// The application's picture file dialog, with the picture preview column:
// it opens in the last picture folder and with the last picture filter, and
// remembers both.
#include "app/CTavixApp.h"

#include "uicontrols/CPreviewFileDlg.h"

BOOL CTavixApp::DoPictureFileDialog(CString& path, UINT nTitleId, UINT nFilterId, CWnd* pParent)
{
    CString title, filter;
    title.LoadString(nTitleId);
    filter.LoadString(nFilterId);
    CPreviewFileDlg dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST, filter,
                           pParent);
    dialog.m_ofn.lpstrTitle = title;
    dialog.m_ofn.lpstrInitialDir = m_strImgFolder;
    if (m_nImgFilterIndex > 0)
        dialog.m_ofn.nFilterIndex = DWORD(m_nImgFilterIndex);
    if (dialog.DoModal() != IDOK)
        return FALSE;
    path = dialog.GetPathName();
    m_strImgFolder = path.Left(path.ReverseFind('/') + 1);
    m_nImgFilterIndex = int(dialog.m_ofn.nFilterIndex);
    return TRUE;
}
