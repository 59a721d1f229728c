// The background picture of a page: a catalogue paper's, looked up in the
// content folders, or a picture file of the user's.
#include "document/CPage.h"

#include "document/CAppState.h"
#include "document/ContentKinds.h"
#include "pictures/CBackBmp.h"
#include "platform/imaging/LeadFile.h"

int CPage::FindPaperPicture(const CString& picture, const CString& prefix,
                            const CString& reference, const CString& formatted)
{
    int columns = 0, rows = 0;
    const bool severalLabels = GetPartCount(columns, rows) > 1;
    CString path;
    bool single = severalLabels &&
                  AppState().ResolveResourcePath(path, prefix, picture, kResPaperOne, kFindCachedOnly);
    if (!single && !AppState().ResolveResourcePath(path, prefix, picture, kResPaper, kFindCachedOnly))
        return 0; // nothing is downloaded: a missing picture cannot be had
    if (!LoadPaperPicture(path, reference, formatted))
        return 0;
    m_pBackground->m_bFitToLabel = single;
    return 1;
}

BOOL CPage::LoadPaperPicture(const CString& file, const CString& reference, const CString& formatted)
{
    // Only the file's header is read; the background keeps the file name.
    FILEINFO info;
    if (file.IsEmpty() || L_FileInfo(file.ToQString(), &info) != SUCCESS)
        return FALSE;
    if (!m_pBackground)
        m_pBackground = new CBackBmp;
    m_pBackground->m_strFileName = file;
    m_pBackground->m_bFitToLabel = FALSE;
    m_bShowBackground = m_bHasBackground = 1;
    m_strPaperRef = reference;
    m_strPaperName = formatted;
    RepaintSheet();
    return TRUE;
}

CString CPage::GetBackgroundFileName() const
{
    return m_pBackground ? m_pBackground->m_strFileName : CString();
}
