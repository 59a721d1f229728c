// The picture of a catalogue paper, looked up in the content folders.
#include "document/CPage.h"

#include "app/ContentLocator.h"
#include "pictures/CBackBmp.h"

int CPage::FindPaperPicture(const CString& picture, const CString& prefix,
                            const CString& reference, const CString& formatted)
{
    int columns = 0, rows = 0;
    const bool severalLabels = GetPartCount(columns, rows) > 1;
    CString path;
    bool single = severalLabels &&
                  ResolveResourcePath(path, prefix, picture, kResPaperOne, kFindCachedOnly);
    if (!single && !ResolveResourcePath(path, prefix, picture, kResPaper, kFindCachedOnly))
        return 0; // nothing is downloaded: a missing picture cannot be had
    if (!m_pBackground)
        m_pBackground = new CBackBmp;
    m_pBackground->m_bFitToLabel = single;
    m_bShowBackground = m_bHasBackground = 1;
    m_strPaperRef = reference;
    m_strPaperName = formatted;
    return 1;
}
