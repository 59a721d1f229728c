/*
 * Holds a picture's bitmaps, frame and effect list, and covers their copying, loading and release.
 * A file is decoded into a local bitmap first, then TakeLoadedPicture makes it the original and
 * ApplyEffects derives the result, mask and display from it. Smaller changes, such as a frame or a
 * colour key, only call UpdateDisplayBitmap, which starts from the result. The frame and the
 * effects are owned through raw pointers, so the order of copying, swapping and deleting matters
 * throughout.
 */
#include "pictures/CDIB.h"

#include "document/CAppState.h"
#include "pictures/CCadre.h"
#include "pictures/PictureQuality.h"
#include "pictures/SEffet.h"
#include "platform/afx/CArchive.h"
#include "platform/imaging/LeadFile.h"
#include "platform/imaging/LeadRegion.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

IMPLEMENT_SERIAL(CDIB, CObject, 10)

int PictureDisplayQuality()
{
    // Without settings the quality falls back to 0.
    const auto settings = AppState().GetSettings();
    return settings ? settings->displayQuality : 0;
}

CDIB::CDIB() { m_rcSelection.SetRectEmpty(); }

// Clear leaves the effect list alone, since LoadImageFile relies on keeping it, so the list is
// freed separately here.
CDIB::~CDIB()
{
    Clear();
    FreeEffects();
}

void CDIB::FreeEffects()
{
    for (SEffet* p : m_effects)
        delete p;
    m_effects.clear();
}

void CDIB::Clear()
{
    FreeDeviceCache();
    delete m_pFrame;
    m_pFrame = nullptr;
    L_FreeBitmap(&m_bmpOriginal);
    L_FreeBitmap(&m_bmpResult);
    L_FreeBitmap(&m_bmpDisplay);
    L_FreeBitmap(&m_bmpMask);
    L_FreeBitmap(&m_bmpOwnAlpha);
    m_nTransparency = kOpaque;
    m_strFileName.Empty();
}

// Resets only the numbers; the display follows at the next rebuild.
void CDIB::ResetGeometry()
{
    m_nTurn = 0;
    m_nGeomState = 0;
    m_dAngle = m_dAngle2 = m_dAngle3 = 0.0;
    m_dScaleX = m_dScaleY = 1.0;
}

void CDIB::GetBitmap(struct_LEAD_Bitmap* pOut, int which) const
{
    switch (which) {
    case kDisplay: *pOut = m_bmpDisplay; break;
    case kOriginal: *pOut = m_bmpOriginal; break;
    case kResult: *pOut = m_bmpResult; break;
    default: *pOut = m_bmpMask; break;
    }
}

int CDIB::GetTransparency(struct_LEAD_Bitmap* maskOut, COLORREF* colourOut) const
{
    // Inverting turns alpha 255 (opaque) into 0, the black that means opaque in m_bmpMask. The
    // mode is returned even when the alpha could not be fetched.
    if (m_nTransparency == kAlphaMask && maskOut) {
        if (L_GetBitmapAlpha(&m_bmpResult, maskOut) == SUCCESS)
            L_InvertBitmap(maskOut);
    } else if (m_nTransparency == kColorKey && colourOut) {
        *colourOut = m_bmpResult.Transparency;
    }
    return m_nTransparency;
}

void CDIB::SetTransparentColor(COLORREF colour)
{
    // The key goes on the effect result, because the display is rebuilt from there.
    m_bmpResult.Flags.Transparency = true;
    m_bmpResult.Transparency = colour;
    UpdateDisplayBitmap(0);
}

void CDIB::SetColorAdjustments(int brightness, int contrast, int saturation, int hue)
{
    m_properties.Set(brightness, contrast, saturation, hue);
    RebuildUnlessOutline();
}

// In outline quality the new values are only stored and take effect at a later rebuild.
void CDIB::RebuildUnlessOutline()
{
    if (PictureDisplayQuality() != kQualityOutline)
        UpdateDisplayBitmap(0);
}

void CDIB::SetSelectionRect(const RECT* pRect)
{
    if (pRect)
        m_rcSelection = *pRect;
    else
        m_rcSelection.SetRectEmpty();
}

int CDIB::ApplySelectionToMask(struct_LEAD_Bitmap* pMask)
{
    if (m_rcSelection.IsRectEmpty())
        return 1;
    POINT corners[4] = {{m_rcSelection.left, m_rcSelection.top},
                        {m_rcSelection.right, m_rcSelection.top},
                        {m_rcSelection.right, m_rcSelection.bottom},
                        {m_rcSelection.left, m_rcSelection.bottom}};
    // The selection is in display pixels but the mask in effect-result pixels. Under a rotation or
    // slant the rectangle maps to a tilted shape, hence four separate corners and a polygon fill.
    for (POINT& pt : corners)
        DisplayToResultPoint(&pt);
    L_FillBitmapOutsidePolygon(pMask, corners, 4, RGB(255, 255, 255));
    m_rcSelection.SetRectEmpty();
    return 1;
}

void CDIB::GetOpaqueSpan(int x0, int y0, int x1, int y1, int* left, int* right) const
{
    struct_LEAD_Bitmap keyMask;
    const struct_LEAD_Bitmap* pMask = nullptr;
    if (m_nTransparency == kColorKey) {
        if (L_CreateColorKeyMask(&m_bmpDisplay, m_bmpResult.Transparency, &keyMask) != SUCCESS)
            return;
        pMask = &keyMask;
    } else if (m_nTransparency == kAlphaMask) {
        pMask = &m_bmpMask;
    } else {
        return;
    }
    const int width = pMask->Width;
    *left = width;
    *right = 0;
    // An even transition count means outside an opaque run, an odd one inside. A row with white at
    // 0 to 2, black at 3 to 6 and white at 7 gives left 3 and right 7, so right is exclusive. Only
    // a row's first run can lower left, but each run that ends can raise right.
    for (int y = y0; y < y1; ++y) {
        int transitions = 0;
        for (int x = x0; x < x1; ++x) {
            const bool white = (L_GetPixelColor(pMask, y, x) & 0xFFFFFF) == 0xFFFFFF;
            if (white && transitions % 2 == 1) {
                ++transitions;
                *right = std::max(*right, x);
            } else if (!white && transitions % 2 == 0) {
                if (transitions == 0)
                    *left = std::min(*left, x);
                ++transitions;
            }
        }
    }
    // Right is still 0 when no row went from opaque back to white. A fully transparent band thus
    // ends with left and right both at the width, an empty span.
    if (*right == 0)
        *right = width;
    // Freed through keyMask and not pMask, which in alpha mode points at the member m_bmpMask.
    L_FreeBitmap(&keyMask);
}

int CDIB::CopyFrameTo(CCadre** ppFrame) const
{
    if (!m_pFrame)
        return 0;
    if (!*ppFrame)
        *ppFrame = new CCadre;
    **ppFrame = *m_pFrame;
    return 1;
}

void CDIB::SetFrame(const CCadre& frame)
{
    // Copied before the delete, because frame may be the very object m_pFrame points to, as
    // GetFrame hands it out.
    auto* pCopy = new CCadre(frame);
    delete m_pFrame;
    m_pFrame = pCopy;
    UpdateDisplayBitmap(1);
}

void CDIB::RemoveFrame()
{
    delete m_pFrame;
    m_pFrame = nullptr;
    UpdateDisplayBitmap(1);
}

int CDIB::CopyTo(CDIB* pDest) const
{
    if (!pDest || pDest == this)
        return 0;
    // A picture without a frame leaves the destination's frame in place.
    CCadre* pKeptFrame = nullptr;
    // Taken out of the destination here, because Clear would delete it.
    if (!m_pFrame)
        std::swap(pKeptFrame, pDest->m_pFrame);
    pDest->Clear();
    pDest->FreeEffects();
    L_CopyBitmap(&pDest->m_bmpOriginal, &m_bmpOriginal);
    L_CopyBitmap(&pDest->m_bmpResult, &m_bmpResult);
    L_CopyBitmap(&pDest->m_bmpDisplay, &m_bmpDisplay);
    if (m_bmpMask.Flags.Allocated)
        L_CopyBitmap(&pDest->m_bmpMask, &m_bmpMask);
    // The kept alpha is valid only while the result is the one the last effect run left, which the
    // cache key tells. The copy's result has its own key, so that one is stored with the copied
    // alpha.
    if (m_bmpOwnAlpha.Flags.Allocated && m_nOwnAlphaKey == m_bmpResult.image.cacheKey()) {
        L_CopyBitmap(&pDest->m_bmpOwnAlpha, &m_bmpOwnAlpha);
        pDest->m_nOwnAlphaKey = pDest->m_bmpResult.image.cacheKey();
    }
    pDest->m_bLinked = m_bLinked;
    pDest->m_timeFile = m_timeFile;
    pDest->m_nMemSize = m_nMemSize;
    pDest->m_nDiskSize = m_nDiskSize;
    pDest->m_nFileFormat = m_nFileFormat;
    pDest->m_properties = m_properties;
    pDest->m_nTurn = m_nTurn;
    pDest->m_nGeomState = m_nGeomState;
    pDest->m_dAngle = m_dAngle;
    pDest->m_dAngle2 = m_dAngle2;
    pDest->m_dAngle3 = m_dAngle3;
    pDest->m_dScaleX = m_dScaleX;
    pDest->m_dScaleY = m_dScaleY;
    pDest->m_strFileName = m_strFileName;
    pDest->m_nTransparency = m_nTransparency;
    for (const SEffet* p : m_effects)
        pDest->m_effects.push_back(new SEffet(*p));
    pDest->m_rcSelection = m_rcSelection;
    if (m_pFrame) {
        pDest->m_pFrame = new CCadre(*m_pFrame);
        ++pDest->m_nDisplayGeneration;
    } else if (pKeptFrame) {
        pDest->m_pFrame = pKeptFrame;
        // The copied display was made without this frame, so it has to be rebuilt. In the other
        // two cases the copied display already fits, and raising the generation is enough to
        // outdate painting caches.
        pDest->UpdateDisplayBitmap(0);
    } else {
        ++pDest->m_nDisplayGeneration;
    }
    return 1;
}

BOOL IsAcceptedPictureFormat(int format)
{
    return (format >= 1 && format <= 116) || AppState().IsAdvancedMode();
}

BOOL CDIB::ReadPictureFile(const CString& path, struct_LEAD_Bitmap* pLoaded, FILEINFO* pInfo)
{
    // Only regular files within the kit's caps: a pipe or a device would
    // block or never end.
    if (!IsLoadablePictureFile(path))
        return FALSE;
    // The format is checked from the file's information, so a refused one is never decoded.
    if (L_FileInfo(path.ToQString(), pInfo) != SUCCESS || !IsAcceptedPictureFormat(pInfo->Format))
        return FALSE;
    if (L_LoadBitmap(path.ToQString(), pLoaded, 0, ORDER_BGR) != SUCCESS)
        return FALSE;
    // Flipping the rows and changing the mark belong together: either one alone would leave the
    // picture described upside down.
    if (pLoaded->ViewPerspective == BOTTOM_LEFT) {
        L_FlipBitmap(pLoaded);
        pLoaded->ViewPerspective = TOP_LEFT;
    }
    return TRUE;
}

void CDIB::TakeLoadedPicture(struct_LEAD_Bitmap& loaded, const FILEINFO& info, const CString& path)
{
    L_FreeBitmap(&m_bmpOriginal);
    m_bmpOriginal = loaded;
    // Emptying the caller's handle leaves the pixels with one owner, m_bmpOriginal.
    loaded = struct_LEAD_Bitmap{};
    m_nFileFormat = info.Format;
    // The sizes are 64-bit in the file information: 3,000,000,000 bytes is stored as 2,147,483,647
    // instead of wrapping to a negative number.
    m_nMemSize = int(std::min<std::int64_t>(info.SizeMem, INT_MAX));
    m_nDiskSize = int(std::min<std::int64_t>(info.SizeDisk, INT_MAX));
    const auto settings = AppState().GetSettings();
    m_bLinked = settings ? settings->linkPictures : 0;
    const QFileInfo file(path.ToQString());
    m_timeFile = file.exists() ? file.lastModified().toSecsSinceEpoch() : 0;
    // Comes last, as it derives the other bitmaps from the new original.
    ApplyEffects();
}

BOOL CDIB::LoadFromPath(const CString& path)
{
    // Decoded aside first: a file that cannot be read leaves the picture
    // as it was.
    struct_LEAD_Bitmap loaded;
    FILEINFO info;
    if (!ReadPictureFile(path, &loaded, &info))
        return FALSE;
    TakeLoadedPicture(loaded, info, path);
    return TRUE;
}

int CDIB::LoadImageFile(const CString& path)
{
    struct_LEAD_Bitmap loaded;
    FILEINFO info;
    if (!ReadPictureFile(path, &loaded, &info))
        return FALSE;
    // The new picture keeps the frame, the effect list and the colour
    // adjustments; its geometry starts afresh.
    CCadre* pFrame = nullptr;
    // Clear deletes m_pFrame, so the frame is parked in a local meanwhile. It and the reset
    // geometry must be in place before TakeLoadedPicture, whose effect run rebuilds the display
    // with them.
    std::swap(pFrame, m_pFrame);
    Clear();
    m_pFrame = pFrame;
    m_strFileName = path;
    ResetGeometry();
    TakeLoadedPicture(loaded, info, path);
    return m_bmpOriginal.Flags.Allocated ? TRUE : FALSE;
}

int CDIB::ReloadLinked()
{
    if (!LoadFromPath(m_strFileName))
        return 0;
    // Loading has just set the link state to the user's default, so it is set again afterwards.
    m_bLinked = 1;
    return 1;
}
