/*
 * Ties GDI handles to the C++ objects that wrap them. A handle is the plain address of a data
 * block, and wrappers hold shared references to that block, which lives as long as one of its
 * holders. The first wrapper to take an ownerless block becomes its owner, the one FromHandle
 * answers; a block without an owner gets a temporary wrapper, kept until DeleteTempMap. Creation
 * methods check their input, fill a new block and only then call SetData, so a failed call leaves
 * the wrapper's former object in place.
 */
#include "platform/gdi/CGdiObject.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/SysColors.h"

#include <cstring>
#include <map>

namespace {

// Wrappers made for handles whose creator is gone; kept until DeleteTempMap.
std::map<GdiObjectData*, std::unique_ptr<CGdiObject>>& TempMap()
{
    static std::map<GdiObjectData*, std::unique_ptr<CGdiObject>> map;
    return map;
}

// The class must match the type of the data, since FromHandle of the derived classes and GetObject
// cast the wrapper down without a check.
std::unique_ptr<CGdiObject> NewWrapper(int type)
{
    switch (type) {
    case OBJ_PEN: return std::make_unique<CPen>();
    case OBJ_BRUSH: return std::make_unique<CBrush>();
    case OBJ_FONT: return std::make_unique<CFont>();
    case OBJ_BITMAP: return std::make_unique<CBitmap>();
    case OBJ_REGION: return std::make_unique<CRgn>();
    case OBJ_PAL: return std::make_unique<CPalette>();
    default: return std::make_unique<CGdiObject>();
    }
}

// Negative heights ask for a character height, not a cell height. Indexes not listed fall to the
// bold system face.
LOGFONT StockLogFont(int index)
{
    LOGFONT lf;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfWeight = FW_NORMAL;
    const char* face = "Arial";
    switch (index) {
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case SYSTEM_FIXED_FONT:
        face = "Courier New";
        lf.lfHeight = -13;
        break;
    case DEFAULT_GUI_FONT:
    case ANSI_VAR_FONT: lf.lfHeight = -11; break;
    default: // SYSTEM_FONT, DEVICE_DEFAULT_FONT
        lf.lfHeight = -13;
        lf.lfWeight = FW_BOLD;
        break;
    }
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

std::unique_ptr<CGdiObject> MakeStock(int index)
{
    static const COLORREF brushColours[] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128),
                                            RGB(64, 64, 64), RGB(0, 0, 0)};
    std::unique_ptr<CGdiObject> obj;
    if (index >= WHITE_BRUSH && index <= BLACK_BRUSH) {
        auto brush = std::make_unique<CBrush>();
        // The stock brushes from white to black are numbered from 0, so the index picks its colour
        // directly; the table must keep that order.
        brush->CreateSolidBrush(brushColours[index]);
        obj = std::move(brush);
    } else if (index == NULL_BRUSH) {
        LOGBRUSH lb{BS_NULL, 0, 0};
        auto brush = std::make_unique<CBrush>();
        brush->CreateBrushIndirect(&lb);
        obj = std::move(brush);
    } else if (index >= WHITE_PEN && index <= NULL_PEN) {
        auto pen = std::make_unique<CPen>();
        pen->CreatePen(index == NULL_PEN ? PS_NULL : PS_SOLID, 0,
                       index == WHITE_PEN ? RGB(255, 255, 255) : RGB(0, 0, 0));
        obj = std::move(pen);
    } else if (index == DEFAULT_PALETTE) {
        // The palette's index lies within the range of the font indexes tested next, so this case
        // has to come first. With no entries, CreatePalette copies nothing.
        LOGPALETTE lp;
        lp.palNumEntries = 0;
        auto pal = std::make_unique<CPalette>();
        pal->CreatePalette(&lp);
        obj = std::move(pal);
    } else if (index >= OEM_FIXED_FONT && index <= DEFAULT_GUI_FONT) {
        const LOGFONT lf = StockLogFont(index);
        auto font = std::make_unique<CFont>();
        font->CreateFontIndirect(&lf);
        obj = std::move(font);
    }
    if (obj)
        obj->GetData()->stockIndex = index;
    return obj;
}

} // namespace

// Each object is made on first request and kept in the map, so repeated requests for an index give
// the same handle. An unknown index gives null and is not stored.
HGDIOBJ GetStockObject(int index)
{
    static std::map<int, std::unique_ptr<CGdiObject>> stock;
    auto it = stock.find(index);
    if (it == stock.end()) {
        auto obj = MakeStock(index);
        if (!obj)
            return nullptr;
        it = stock.emplace(index, std::move(obj)).first;
    }
    return it->second->m_hObject;
}

// --- CGdiObject --------------------------------------------------------------

CGdiObject::~CGdiObject() { DeleteObject(); }

// The argument is held by value, so its block survives DeleteObject even when this wrapper was its
// last holder, as when a handle is attached again to the wrapper it came from. An existing owner
// is left in place, and this wrapper then merely shares the block.
void CGdiObject::SetData(std::shared_ptr<GdiObjectData> data)
{
    DeleteObject();
    m_data = std::move(data);
    m_hObject = m_data.get();
    if (m_data && !m_data->owner)
        m_data->owner = this;
}

// Gives up this wrapper's reference only; the data stays while another holder has one. Ownership
// is cleared just when it was ours, or FromHandle would lose a wrapper that still exists.
BOOL CGdiObject::DeleteObject()
{
    if (!m_data)
        return FALSE;
    if (m_data->owner == this)
        m_data->owner = nullptr;
    m_data.reset();
    m_hObject = nullptr;
    return TRUE;
}

BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    if (!hObject)
        return FALSE;
    // Needs a block that is already held by a shared_ptr, as those made by the creation methods
    // are.
    SetData(hObject->shared_from_this());
    return TRUE;
}

// Lets go of the handle without ending it. If no other wrapper owns the block, a temporary one
// takes a reference and becomes the owner before ours is dropped; without it the last reference
// could vanish here and the answered handle would dangle. Such a handle lasts at least until
// DeleteTempMap, unless attached again.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ h = m_hObject;
    if (m_data && m_data->owner == this)
        m_data->owner = nullptr;
    // The handle stays alive while a device context or the temporary map holds it.
    if (m_data && !m_data->owner) {
        auto wrapper = NewWrapper(m_data->type);
        wrapper->SetData(m_data);
        TempMap()[h] = std::move(wrapper);
    }
    m_data.reset();
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::CreateStockObject(int index)
{
    // The wrapper in the stock map remains the owner, so deleting or destroying this one leaves
    // the stock object alone.
    HGDIOBJ h = GetStockObject(index);
    return h ? Attach(h) : FALSE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject)
{
    if (!hObject)
        return nullptr;
    // The owner comes first, so a handle leads back to the very object that created it while that
    // object still holds it.
    if (hObject->owner)
        return hObject->owner;
    auto& map = TempMap();
    auto it = map.find(hObject);
    if (it == map.end()) {
        auto wrapper = NewWrapper(hObject->type);
        wrapper->SetData(hObject->shared_from_this());
        it = map.emplace(hObject, std::move(wrapper)).first;
    }
    return it->second.get();
}

// Destroys the temporary wrappers and with them any block nobody else holds, so pointers got from
// FromHandle for ownerless handles must not be kept past this call.
void CGdiObject::DeleteTempMap() { TempMap().clear(); }

// Without a buffer the answer is the size needed. With one, at most count bytes are copied, so a
// short buffer gets the start of the structure and the answer is the number copied. For a palette
// that is just the number of entries; a region answers 0.
int CGdiObject::GetObject(int count, void* buffer) const
{
    if (!m_data)
        return 0;
    switch (m_data->type) {
    case OBJ_PEN: {
        if (!buffer)
            return sizeof(LOGPEN);
        LOGPEN lp;
        static_cast<const CPen*>(this)->GetLogPen(&lp);
        std::memcpy(buffer, &lp, std::min<size_t>(count, sizeof lp));
        return std::min<int>(count, sizeof lp);
    }
    case OBJ_BRUSH: {
        if (!buffer)
            return sizeof(LOGBRUSH);
        LOGBRUSH lb;
        static_cast<const CBrush*>(this)->GetLogBrush(&lb);
        std::memcpy(buffer, &lb, std::min<size_t>(count, sizeof lb));
        return std::min<int>(count, sizeof lb);
    }
    case OBJ_FONT: {
        if (!buffer)
            return sizeof(LOGFONT);
        const LOGFONT& lf = Data<FontData>()->lf;
        std::memcpy(buffer, &lf, std::min<size_t>(count, sizeof lf));
        return std::min<int>(count, sizeof lf);
    }
    case OBJ_BITMAP: {
        if (!buffer)
            return sizeof(BITMAP);
        BITMAP bm;
        static_cast<const CBitmap*>(this)->GetBitmap(&bm);
        std::memcpy(buffer, &bm, std::min<size_t>(count, sizeof bm));
        return std::min<int>(count, sizeof bm);
    }
    case OBJ_PAL: {
        if (!buffer)
            return sizeof(WORD);
        const WORD n = WORD(Data<PaletteData>()->entries.size());
        std::memcpy(buffer, &n, std::min<size_t>(count, sizeof n));
        return std::min<int>(count, sizeof n);
    }
    default: return 0;
    }
}

// --- CPen --------------------------------------------------------------------

BOOL CPen::CreatePen(int style, int width, COLORREF color)
{
    auto pen = std::make_shared<PenData>();
    pen->style = style;
    // Negative widths count as 0. A wider pen loses its other style bits below: a solid pen of
    // width 3 becomes geometric and solid, where cleared bits mean round ends and joins.
    pen->width = std::max(0, width);
    pen->color = color;
    // Wide pens are geometric, with round ends and joins unless told otherwise.
    if (pen->width > 1 && !pen->IsGeometric())
        pen->style = (style & PS_STYLE_MASK) | PS_GEOMETRIC;
    SetData(pen);
    return TRUE;
}

BOOL CPen::CreatePen(int style, int width, const LOGBRUSH* brush, int, const DWORD*)
{
    auto pen = std::make_shared<PenData>();
    pen->style = style;
    pen->width = std::max(0, width);
    pen->color = brush ? brush->lbColor : 0;
    // A null brush makes a null pen; only the line style is replaced, and the other bits stay as
    // given.
    if (brush && brush->lbStyle == BS_NULL)
        pen->style = (style & ~PS_STYLE_MASK) | PS_NULL;
    SetData(pen);
    return TRUE;
}

BOOL CPen::CreatePenIndirect(const LOGPEN* logPen)
{
    return logPen ? CreatePen(int(logPen->lopnStyle), logPen->lopnWidth.x, logPen->lopnColor) : FALSE;
}

int CPen::GetLogPen(LOGPEN* logPen) const
{
    const auto* pen = Data<PenData>();
    if (!pen || !logPen)
        return 0;
    // Only the line style is reported, so a wide solid pen reads back as solid without its
    // geometric bit.
    logPen->lopnStyle = UINT(pen->style & PS_STYLE_MASK);
    logPen->lopnWidth = POINT{pen->width, 0};
    logPen->lopnColor = pen->color;
    return sizeof(LOGPEN);
}

// --- CBrush ------------------------------------------------------------------

BOOL CBrush::CreateSolidBrush(COLORREF color)
{
    LOGBRUSH lb{BS_SOLID, color, 0};
    return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreateHatchBrush(int hatchIndex, COLORREF color)
{
    // A negative index turns into a huge unsigned value here and so fails the range check in
    // CreateBrushIndirect.
    LOGBRUSH lb{BS_HATCHED, color, UINT_PTR(hatchIndex)};
    return CreateBrushIndirect(&lb);
}

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap)
{
    if (!bitmap || !bitmap->GetImage())
        return FALSE;
    auto brush = std::make_shared<BrushData>();
    brush->style = BS_PATTERN;
    brush->pattern = bitmap->GetImage()->copy(); // deep: the bitmap may be painted on later
    brush->monoPattern = bitmap->IsMonochrome();
    SetData(brush);
    return TRUE;
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* logBrush)
{
    if (!logBrush)
        return FALSE;
    // The drawing interface knows six hatches; the others are the alpha fills'.
    if (logBrush->lbStyle == BS_HATCHED && logBrush->lbHatch > UINT_PTR(HS_DIAGCROSS))
        return FALSE;
    auto brush = std::make_shared<BrushData>();
    brush->style = logBrush->lbStyle;
    brush->color = logBrush->lbColor;
    brush->hatch = int(logBrush->lbHatch);
    // Pattern brushes carry an image that LOGBRUSH data is not read for here; they are made by
    // CreatePatternBrush.
    if (brush->style != BS_SOLID && brush->style != BS_NULL && brush->style != BS_HATCHED)
        return FALSE;
    SetData(brush);
    return TRUE;
}

BOOL CBrush::CreateSysColorBrush(int index) { return CreateSolidBrush(GetSysColor(index)); }

int CBrush::GetLogBrush(LOGBRUSH* logBrush) const
{
    const auto* brush = Data<BrushData>();
    if (!brush || !logBrush)
        return 0;
    logBrush->lbStyle = brush->style;
    logBrush->lbColor = brush->color;
    logBrush->lbHatch = UINT_PTR(brush->hatch);
    return sizeof(LOGBRUSH);
}

// --- CBitmap -----------------------------------------------------------------

BOOL CBitmap::CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
{
    if (width <= 0 || height <= 0 || planes != 1 || width > 32767 || height > 32767)
        return FALSE;
    auto bmp = std::make_shared<BitmapData>();
    bmp->image = QImage(width, height, QImage::Format_RGB32);
    if (bmp->image.isNull())
        return FALSE;
    // Without bits, a monochrome bitmap starts white and any other one black.
    bmp->image.fill(bitsPerPixel == 1 ? 0xFFFFFFFF : 0xFF000000);
    bmp->monochrome = bitsPerPixel == 1;
    if (bits) {
        const auto* src = static_cast<const BYTE*>(bits);
        if (bitsPerPixel == 1) {
            // Rows are padded to whole 16-bit words: 10 pixels take 2 bytes and 17 take 4.
            const int stride = ((width + 15) / 16) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // The leftmost pixel is the highest bit: x = 10 reads byte 1 with mask 0x20. A
                    // set bit is white.
                    const bool set = src[y * stride + x / 8] & (0x80 >> (x % 8));
                    bmp->image.setPixel(x, y, set ? 0xFFFFFFFF : 0xFF000000);
                }
        } else if (bitsPerPixel == 32 || bitsPerPixel == 24) {
            const int bpp = int(bitsPerPixel) / 8;
            // Rows are padded to an even number of bytes: 3 pixels of 24 bits take 9 and are
            // stored as 10.
            const int stride = ((width * bpp + 1) / 2) * 2;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    // The source bytes are in the order blue, green, red. A fourth byte is skipped
                    // and the pixel made opaque.
                    const BYTE* p = src + y * stride + x * bpp;
                    bmp->image.setPixel(x, y, qRgb(p[2], p[1], p[0]));
                }
        } else {
            // Other depths are accepted only without bits.
            return FALSE;
        }
    }
    SetData(bmp);
    return TRUE;
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    // A context with no colour bitmap selected makes monochrome bitmaps.
    const bool mono = dc && dc->GetCurrentBitmap() && dc->GetCurrentBitmap()->IsMonochrome();
    // Sizes below 1 are raised to 1, which CreateBitmap would otherwise refuse. With no context,
    // or one without a bitmap, the result has 32 bits.
    return CreateBitmap(std::max(1, width), std::max(1, height), 1, mono ? 1 : 32, nullptr);
}

BOOL CBitmap::CreateFromImage(const QImage& image)
{
    if (image.isNull())
        return FALSE;
    auto bmp = std::make_shared<BitmapData>();
    // Only an image with an alpha channel keeps one; others take the same opaque format as
    // CreateBitmap.
    bmp->image = image.hasAlphaChannel() ? image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                         : image.convertToFormat(QImage::Format_RGB32);
    SetData(bmp);
    return TRUE;
}

int CBitmap::GetBitmap(BITMAP* bitmap) const
{
    const auto* bmp = Data<BitmapData>();
    if (!bmp || !bitmap)
        return 0;
    bitmap->bmType = 0;
    bitmap->bmWidth = bmp->image.width();
    bitmap->bmHeight = bmp->image.height();
    bitmap->bmBitsPixel = bmp->monochrome ? 1 : 32;
    bitmap->bmPlanes = 1;
    // A width of 10 gives 2 bytes per row in monochrome and 40 otherwise. This describes the
    // layout a caller would expect, not the stored image, which has 32 bits per pixel in both
    // cases.
    bitmap->bmWidthBytes = bmp->monochrome ? ((bitmap->bmWidth + 15) / 16) * 2 : bitmap->bmWidth * 4;
    bitmap->bmBits = nullptr;
    return sizeof(BITMAP);
}

CSize CBitmap::GetBitmapDimension() const
{
    const auto* bmp = Data<BitmapData>();
    return bmp ? CSize(bmp->image.width(), bmp->image.height()) : CSize();
}

// The pointer leads into the shared block, so painting through it shows in every wrapper of this
// bitmap, and it must not outlive the block.
QImage* CBitmap::GetImage() const
{
    auto* bmp = Data<BitmapData>();
    return bmp ? &bmp->image : nullptr;
}

bool CBitmap::IsMonochrome() const
{
    const auto* bmp = Data<BitmapData>();
    return bmp && bmp->monochrome;
}

// --- CPalette ----------------------------------------------------------------

BOOL CPalette::CreatePalette(const LOGPALETTE* logPalette)
{
    if (!logPalette)
        return FALSE;
    auto pal = std::make_shared<PaletteData>();
    pal->entries.assign(logPalette->palPalEntry, logPalette->palPalEntry + logPalette->palNumEntries);
    SetData(pal);
    return TRUE;
}

UINT CPalette::GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const
{
    const auto* pal = Data<PaletteData>();
    // The check on start also keeps the subtraction below from wrapping round. With 256 entries,
    // start 250 and count 10, 6 entries are copied.
    if (!pal || !entries || start >= pal->entries.size())
        return 0;
    const UINT n = std::min<UINT>(count, UINT(pal->entries.size()) - start);
    std::copy_n(pal->entries.begin() + start, n, entries);
    return n;
}

UINT CPalette::GetEntryCount() const
{
    const auto* pal = Data<PaletteData>();
    return pal ? UINT(pal->entries.size()) : 0;
}
