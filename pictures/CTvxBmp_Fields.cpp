// A picture bound to a merge field: its file changes with the record.
#include "pictures/CTvxBmp.h"

#include "data/CMergeDataSource.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "document/ContentKinds.h"
#include "drawing/FieldPictures.h"
#include "platform/imaging/LeadBitmap.h"

#include <QDateTime>
#include <QFileInfo>

#include <list>

namespace {

// Matches the fit value 2 that FitLoadedPicture treats as covering the old frame.
constexpr int kFitCover = 2;

// The pictures a merge print decodes, by file: a run prints the same file
// on many labels, so each is decoded once while it is unchanged. A few
// files and a bounded size are kept.
class DecodedPictures {
public:
    ~DecodedPictures()
    {
        for (Entry& e : m_entries)
            L_FreeBitmap(&e.bitmap);
    }
    // Returns null if decoding or copying fails. The bitmap stays owned by the cache, and a later
    // call may free it, so callers must use the pointer at once and not free it.
    const struct_LEAD_Bitmap* Find(const CString& path)
    {
        const QFileInfo info(path.ToQString());
        // Path, time and size must all match, so a file rewritten during the run is decoded again.
        const qint64 stamp = info.lastModified().toMSecsSinceEpoch(), size = info.size();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->path == path && it->stamp == stamp && it->size == size) {
                // Splicing relinks the node without copying the bitmap, leaving the entry just
                // used at the front.
                m_entries.splice(m_entries.begin(), m_entries, it);
                return &m_entries.front().bitmap;
            }
        CDIB decoded;
        if (decoded.LoadImageFile(path) != SUCCESS)
            return nullptr;
        Entry e{path, stamp, size, {}};
        // The entry needs its own copy because the local CDIB ends with this call.
        if (L_CopyBitmap(&e.bitmap, &decoded.m_bmpOriginal) != SUCCESS)
            return nullptr;
        m_entries.push_front(e);
        qint64 bytes = 0;
        for (auto it = m_entries.begin(); it != m_entries.end();) {
            // The bytes of a dropped entry stay in the sum, so once the budget is passed all
            // entries behind it go too. With three of 100 MB the third reaches 300 and is freed.
            bytes += qint64(it->bitmap.BytesPerLine) * it->bitmap.Height;
            // The front entry is exempt even if it alone exceeds the budget, since its address is
            // returned below.
            if (it != m_entries.begin() && (bytes > kMaxBytes || m_entries.size() > kMaxFiles)) {
                L_FreeBitmap(&it->bitmap);
                it = m_entries.erase(it);
            } else {
                ++it;
            }
        }
        return &m_entries.front().bitmap;
    }

private:
    static constexpr qint64 kMaxBytes = qint64(256) << 20;
    static constexpr size_t kMaxFiles = 16;
    struct Entry {
        CString path;
        qint64 stamp, size;
        struct_LEAD_Bitmap bitmap;
    };
    std::list<Entry> m_entries;
};

// One cache is shared by all pictures, created on first use and freed at program exit.
DecodedPictures& MergePictures()
{
    static DecodedPictures pictures;
    return pictures;
}

CMergeDataSource* SourceOf(CDraw* pObject)
{
    const CPage* pPage = pObject->GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    return pDoc ? pDoc->GetMergeSource() : nullptr;
}

} // namespace

// Returns TRUE only when the field's own picture, or its text in display mode 1, was made. An
// empty value, an empty path or a failed load falls through to the placeholder, which is loaded at
// natural size.
BOOL CTvxBmp::UpdateFields()
{
    if (!HasFields())
        return FALSE;
    CMergeDataSource* pSource = SourceOf(this);
    const CString value = PictureFieldValue(m_strName, pSource);
    const int fit = m_strName.Find("SXY") >= 0 ? kFitCover : 0;
    // Invalidated before loading and again afterwards, because a new picture can change the
    // frame's extent.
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

// Takes its data source from the caller rather than the document, and uses neither the placeholder
// nor the text display.
void CTvxBmp::ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions*)
{
    if (!HasFields())
        return;
    const CString path = PictureFieldPath(PictureFieldValue(m_strName, pSource), pSource);
    const int fit = m_strName.Find("SXY") >= 0 ? kFitCover : 0;
    // A record without its picture prints none.
    const struct_LEAD_Bitmap* pDecoded = path.IsEmpty() ? nullptr : MergePictures().Find(path);
    // The order matters: LoadDecoded fills m_dib before FitLoadedPicture measures it. After a
    // later success KeepCentre overwrites the -2.0 mark with -1.0, unless the picture is selected.
    if (!pDecoded || m_dib.LoadDecoded(*pDecoded, path) != SUCCESS || !FitLoadedPicture(fit))
        m_dCacheZoom = -2.0;
}
