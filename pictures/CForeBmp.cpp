/*
 * Loads a placed picture from a file, metafile record, bitmap, packed DIB, scanner or another
 * object, and decides where it can be clicked. The loaders fill m_dib, make this object its owner,
 * set the cached zoom to 0 and then size the frame from the pixels, or from the record or source
 * object where that gives the size. CheckPackedDib tests a metafile record's bitmap before the
 * bytes reach the decoder. HitTestAt relies on the bitmaps and transparency mode that loading
 * leaves in m_dib.
 */
#include "pictures/CForeBmp.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/imaging/LeadBitmap.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <utility>

IMPLEMENT_SERIAL(CForeBmp, CTvxBmp, VERSIONABLE_SCHEMA | 10)

namespace {

// RenderFromObject both draws over this colour and declares it transparent, so the two uses must
// agree. A pixel of the object in exactly this colour becomes transparent too.
constexpr COLORREF kRenderBackground = RGB(1, 2, 3);
// In the code page, as names are stored and typed ("défaut").
constexpr const char* kPlaceholderName = "@Image par d\xE9" "faut";
constexpr const char* kCutName = "Decoupe";

std::uint32_t Dword(const BYTE* p)
{
    // Copied byte by byte because fields inside a record need not be aligned for a direct 32-bit
    // read.
    std::uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

std::int32_t Long(const BYTE* p) { return std::int32_t(Dword(p)); }

// The result is sign-extended: the bytes FF FF give -1. Callers that need an unsigned value mask
// it with 0xFFFF.
int Word(const BYTE* p)
{
    std::int16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

// Where each bitmap record's DIB starts, and where its size is read: the
// DIB header's sides, or the words at (width, height) of the record.
struct BitmapRecord {
    int function;
    std::size_t dib;
    std::size_t widthAt, heightAt; // 0: from the DIB header
};
// Offsets are in bytes from the start of the record, including its 6 bytes of size and function.
// In the entries with their own size words, those words lie before the DIB, so a record that
// reaches its DIB also contains them.
constexpr BitmapRecord kBitmapRecords[] = {
    {0x0922, 22, 0, 0}, {0x0B23, 28, 20, 18}, {0x0B41, 26, 0, 0}, {0x0D33, 24, 0, 0}, {0x0F43, 28, 22, 20},
};

} // namespace

// Works out where the palette ends and how many bytes the rows take, then compares both with the
// block. The output sides are written only on success, so a caller must not use them after false.
bool CheckPackedDib(const BYTE* dib, std::size_t bytes, int* pWidth, int* pHeight)
{
    if (bytes < 12)
        return false;
    const std::uint32_t header = Dword(dib);
    std::int64_t width, height;
    int depth, entrySize;
    std::uint32_t compression = 0, colours = 0, imageSize = 0;
    if (header == 12) {
        width = Word(dib + 4) & 0xFFFF; // the core header's sides are unsigned
        height = Word(dib + 6) & 0xFFFF;
        depth = Word(dib + 10);
        // The header must fit in the block before its fields are read; at least 40 bytes cover the
        // last one, at offset 32.
        entrySize = 3;
    } else if (header >= 40 && header <= bytes) {
        width = Long(dib + 4);
        height = Long(dib + 8);
        depth = Word(dib + 14);
        compression = Dword(dib + 16);
        imageSize = Dword(dib + 20);
        colours = Dword(dib + 32);
        entrySize = 4;
    } else {
        return false;
    }
    // A negative height marks rows stored from the top down. In 64 bits its absolute value cannot
    // overflow, even for the lowest 32-bit number, and neither can the product of the sides below.
    height = std::llabs(height);
    if (width <= 0 || height <= 0 || width * height > L_GetLimits().maxPixels)
        return false;
    if (depth != 1 && depth != 4 && depth != 8 && depth != 16 && depth != 24 && depth != 32)
        return false;
    const std::uint32_t maxColours = depth <= 8 ? (1u << depth) : 256u;
    if (colours > maxColours)
        return false;
    // A count of 0 means a full palette at these depths. A 4-bit picture then has 16 entries, and
    // its rows start at 40 + 16 * 4 = 104 after a 40-byte header.
    if (colours == 0 && depth <= 8)
        colours = maxColours;
    std::uint64_t offset = header + std::uint64_t(colours) * std::uint64_t(entrySize);
    if (compression == 3 && header == 40)
        offset += 12; // the three channel masks
    // Rows are padded to 4 bytes: 3 pixels of 24 bits make 72 bits, which rounds up to 12 bytes.
    const std::uint64_t stride = ((std::uint64_t(width) * std::uint64_t(depth) + 31) / 32) * 4;
    std::uint64_t rows;
    if (compression == 0 || compression == 3)
        rows = stride * std::uint64_t(height);
    else if ((compression == 1 && depth == 8) || (compression == 2 && depth == 4))
        rows = imageSize;
    else
        return false;
    // The offset is tested first, so the subtraction cannot wrap below zero, and no sum is formed
    // that could overflow.
    if (offset > bytes || rows > bytes - offset)
        return false;
    if (pWidth)
        *pWidth = int(width);
    if (pHeight)
        *pHeight = int(height);
    return true;
}

CForeBmp::CForeBmp() { m_dCacheZoom = 1.0; }

void CForeBmp::Serialize(CArchive& ar)
{
    CTvxBmp::Serialize(ar);
    if (ar.IsLoading())
        m_bMirrored = 0;
}

void CForeBmp::ResetToImageSize(int, int, int pixelWidth, int pixelHeight, int dpi)
{
    SizeFromPixels(pixelWidth, pixelHeight, dpi);
}

CDraw* CForeBmp::HitTestAt(int x, int y, int xOrigin, int yOrigin, int value)
{
    const int mode = m_dib.m_nTransparency;
    const bool placeholder = m_strName.Find(kPlaceholderName) >= 0;
    // Find accepts the placeholder text anywhere in the name. Transparency is looked at before the
    // name further down, so a placeholder with an alpha mask or colour key does not reach the
    // cut-out test.
    if (!AppState().IsFullScreen() || (mode == CDIB::kOpaque && !placeholder))
        return CDraw::HitTestAt(x, y, xOrigin, yOrigin, value);
    const CPoint p(x - xOrigin, y - yOrigin);
    if (!HitTest(p, 0))
        return nullptr;
    if (mode == CDIB::kAlphaMask)
        return m_strName.IsEmpty() ? nullptr : this;
    if (mode == CDIB::kColorKey) {
        const struct_LEAD_Bitmap& shown = m_dib.m_bmpDisplay;
        int px, py;
        MapPointToPixel(p.x, p.y, &px, &py, FALSE);
        // The mapped point may fall outside the bitmap even after the hit test, so it is checked
        // before the pixel is read. L_GetPixelColor takes the row before the column.
        if (px < 0 || py < 0 || px >= shown.Width || py >= shown.Height)
            return nullptr;
        const COLORREF key = shown.Flags.Transparency ? shown.Transparency : m_dib.m_bmpResult.Transparency;
        return L_GetPixelColor(&shown, py, px) != key ? this : nullptr;
    }
    // A placeholder: the page's cut-out object is its clickable area. A page
    // without one leaves the picture's own rectangle.
    CPage* pPage = GetPage();
    CDraw* pCut = pPage ? pPage->FindByName(kCutName, 2) : nullptr;
    if (!pCut)
        return this;
    CPoint offset;
    pPage->GetChildOffset(&offset, pCut);
    // The qualified call runs the plain CDraw test on the cut-out, whatever override its class
    // has. A hit returns the picture, not the cut-out.
    return pCut->CDraw::HitTestAt(x, y, offset.x, offset.y, value) ? this : nullptr;
}

CDraw* CForeBmp::Clone()
{
    auto* pClone = new CForeBmp;
    CopyTo(pClone);
    pClone->CopyTransforms(m_transforms);
    pClone->m_rcBase = m_rcBase;
    pClone->m_rcCacheClip = m_rcCacheClip;
    pClone->m_rcCacheDevice = m_rcCacheDevice;
    pClone->m_dCacheZoom = m_dCacheZoom;
    pClone->m_ptCacheScroll = m_ptCacheScroll;
    std::copy(std::begin(m_corners), std::end(m_corners), pClone->m_corners);
    pClone->m_bMirrored = m_bMirrored;
    m_dib.CopyTo(&pClone->m_dib);
    // The copy's m_dib must refer to the copy, not to the object it was cloned from.
    pClone->m_dib.m_pOwner = pClone;
    if (HasExtrusion())
        pClone->BuildExtrusion(&m_extrusion);
    // Tested on the finished copy, so it covers both a source without pixels and a bitmap that
    // failed to copy. On success the caller owns the new object.
    if (!pClone->m_dib.m_bmpOriginal.Flags.Allocated) {
        delete pClone;
        return nullptr;
    }
    return pClone;
}

BOOL CForeBmp::LoadFromFile(int maxWidth, int maxHeight, const CString& path, int dpi)
{
    m_dib.m_pOwner = this;
    if (!m_dib.LoadImageFile(path))
        return FALSE;
    m_dCacheZoom = 0.0;
    int w = m_dib.m_bmpDisplay.Width, h = m_dib.m_bmpDisplay.Height;
    // Fits the size without resampling the pixels, and never enlarges. A 400 x 200 picture in 100
    // x 100 has r = 0.5 and q = 1, so the width rules and gives 100 x 50; at 200 x 400 the height
    // rules and gives 50 x 100. A maxWidth of 0 skips the fitting, as it would be a divisor.
    if ((maxWidth != 0 || maxHeight != 0) && (w > maxWidth || h > maxHeight) && w > 0 && maxWidth > 0) {
        const double r = double(h) / w;
        const double q = double(maxHeight) / maxWidth;
        if (q > r) {
            w = maxWidth;
            h = int(r * maxWidth);
        } else {
            h = maxHeight;
            w = int(maxHeight / r);
        }
    }
    ResetToImageSize(maxWidth, maxHeight, w, h, dpi);
    return TRUE;
}

BOOL CForeBmp::LoadFromMetafileRecord(double zoom, const BYTE* record, std::size_t bytes)
{
    if (!record || bytes < 6 || zoom <= 0)
        return FALSE;
    // The record states its size in 16-bit words, and doubling it in 64 bits cannot overflow. From
    // here the record's own size, not the buffer's, is the limit for the DIB.
    const std::uint64_t size = std::uint64_t(Dword(record)) * 2;
    if (size < 6 || size > bytes)
        return FALSE;
    const int function = Word(record + 4) & 0xFFFF;
    const BitmapRecord* pKind = nullptr;
    for (const BitmapRecord& r : kBitmapRecords)
        if (r.function == function)
            pKind = &r;
    if (!pKind || pKind->dib >= size)
        return FALSE;
    const BYTE* dib = record + pKind->dib;
    const std::size_t dibBytes = std::size_t(size - pKind->dib);
    int width, height;
    if (!CheckPackedDib(dib, dibBytes, &width, &height))
        return FALSE;
    // These records carry the size at which the bitmap is to be drawn, which replaces its pixel
    // size. The words are signed, and only their magnitude is used.
    if (pKind->widthAt != 0) {
        width = std::abs(Word(record + pKind->widthAt));
        height = std::abs(Word(record + pKind->heightAt));
    }
    const QByteArray block(reinterpret_cast<const char*>(dib), qsizetype(dibBytes));
    if (m_dib.LoadFromGlobal(block) != SUCCESS)
        return FALSE;
    m_dib.ApplyEffects();
    m_dib.m_pOwner = this;
    m_dCacheZoom = 0.0;
    SetFrameRect(CRect(0, 0, DeviceToDoc(width, zoom), DeviceToDoc(height, zoom)));
    m_bMirrored = 0;
    return TRUE;
}

void CForeBmp::TakeLoadedAt150(int width, int height)
{
    m_dib.m_pOwner = this;
    // The effects must be applied before sizing: the size is read from m_bmpDisplay, and
    // LoadFromBitmap has filled only m_bmpOriginal.
    m_dib.ApplyEffects();
    m_dCacheZoom = 0.0;
    ResetToImageSize(width, height, m_dib.m_bmpDisplay.Width, m_dib.m_bmpDisplay.Height, 0);
}

BOOL CForeBmp::LoadFromBitmap(int width, int height, const struct_LEAD_Bitmap& bitmap)
{
    struct_LEAD_Bitmap copy;
    // Copied before m_dib is cleared, so a failed copy leaves the present picture in place and the
    // source may even be one of this object's own bitmaps.
    if (L_CopyBitmap(&copy, &bitmap) != SUCCESS)
        return FALSE;
    m_dib.Clear();
    m_dib.m_bmpOriginal = std::move(copy);
    TakeLoadedAt150(width, height);
    return TRUE;
}

BOOL CForeBmp::LoadFromBitmap(int width, int height, HBITMAP hBitmap, HPALETTE hPalette)
{
    const QByteArray dib = BitmapToDib(hBitmap, hPalette);
    return !dib.isEmpty() && LoadFromPackedDIB(width, height, dib);
}

BOOL CForeBmp::LoadFromPackedDIB(int width, int height, const QByteArray& packedDib)
{
    if (m_dib.LoadFromGlobal(packedDib) != SUCCESS)
        return FALSE;
    TakeLoadedAt150(width, height);
    return TRUE;
}

BOOL CForeBmp::AcquireFromScanner(double, HWND hWnd, BOOL* pCancelled)
{
    if (!m_dib.AcquireFromTwain(hWnd, pCancelled))
        return FALSE;
    m_dib.m_pOwner = this;
    m_dCacheZoom = 0.0;
    ResetToImageSize(0, 0, m_dib.m_bmpDisplay.Width, m_dib.m_bmpDisplay.Height, 0);
    return TRUE;
}

BOOL CForeBmp::RenderFromObject(CDraw* pSource, int dpi)
{
    CRect r;
    pSource->GetRect(&r);
    // An inch is 2,540,000 document units: an object 5,000,000 units wide at 150 dots per inch
    // becomes 295 pixels.
    const double f = dpi / 2540000.0;
    const int w = int(std::trunc(r.Width() * f + 0.5)), h = int(std::trunc(r.Height() * f + 0.5));
    struct_LEAD_Bitmap rendered;
    // Rendered into a local bitmap first, so a failure leaves the present picture as it was.
    if (!pSource->RenderToBitmap(&rendered, w, h, kRenderBackground))
        return FALSE;
    m_dib.Clear();
    m_dib.m_bmpOriginal = std::move(rendered);
    L_CopyBitmap(&m_dib.m_bmpResult, &m_dib.m_bmpOriginal);
    L_CopyBitmap(&m_dib.m_bmpDisplay, &m_dib.m_bmpOriginal);
    m_dib.SetTransparentColor(kRenderBackground);
    m_dib.m_pOwner = this;
    SetFrameRect(r);
    m_dCacheZoom = 0.0;
    return TRUE;
}
