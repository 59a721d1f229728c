// A picture bound to a merge field: its file changes with the record.
#include "pictures/CTvxBmp.h"

#include "data/CMergeDataSource.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/ContentKinds.h"
#include "drawing/FieldPictures.h"

namespace {

constexpr int kFitCover = 2;

CMergeDataSource* SourceOf(CDraw* pObject)
{
    const CPage* pPage = pObject->GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    return pDoc ? pDoc->GetMergeSource() : nullptr;
}

} // namespace

BOOL CTvxBmp::UpdateFields()
{
    if (!HasFields())
        return FALSE;
    CMergeDataSource* pSource = SourceOf(this);
    const CString value = PictureFieldValue(m_strName, pSource);
    const int fit = m_strName.Find("SXY") >= 0 ? kFitCover : 0;
    InvalidateInView(FALSE);
    if (!value.IsEmpty()) {
        if (pSource && pSource->m_nDisplayMode == 1)
            return MakeTextPicture(value) ? TRUE : FALSE;
        const CString path = PictureFieldPath(value, pSource);
        if (!path.IsEmpty() && LoadImageFile(path, fit)) {
            InvalidateInView(FALSE);
            return TRUE;
        }
    }
    CString placeholder;
    if (AppState().ResolveResourcePath(placeholder, nullptr, "notfound.jpg", kResProgramFolder, kFindCachedOnly))
        LoadImageFile(placeholder, 0);
    InvalidateInView(FALSE);
    return FALSE;
}

void CTvxBmp::ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions*)
{
    if (!HasFields())
        return;
    const CString path = PictureFieldPath(PictureFieldValue(m_strName, pSource), pSource);
    const int fit = m_strName.Find("SXY") >= 0 ? kFitCover : 0;
    // A record without its picture prints none.
    if (path.IsEmpty() || !LoadImageFile(path, fit))
        m_dCacheZoom = -2.0;
}
