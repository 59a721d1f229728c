#pragma once
// Drawing objects: the common base, pens, brushes, bitmaps and palettes.
// Fonts are in CFont.h, regions in CRgn.h.
#include "platform/gdi/GdiObjectData.h"

class CDC;

class CGdiObject {
public:
    CGdiObject() = default;
    virtual ~CGdiObject();
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    BOOL DeleteObject();
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    BOOL CreateStockObject(int index);
    int GetObject(int count, void* buffer) const;
    UINT GetObjectType() const { return m_hObject ? UINT(m_hObject->type) : 0; }

    // The wrapper that owns a handle, or a temporary one kept until
    // DeleteTempMap (as handles returned by SelectObject may outlive their
    // creator).
    static CGdiObject* FromHandle(HGDIOBJ hObject);
    static void DeleteTempMap();

    const std::shared_ptr<GdiObjectData>& GetData() const { return m_data; }

protected:
    void SetData(std::shared_ptr<GdiObjectData> data);
    template <class T> T* Data() const { return static_cast<T*>(m_data.get()); }

private:
    std::shared_ptr<GdiObjectData> m_data;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    BOOL CreatePen(int style, int width, COLORREF color);
    // Geometric pen: style carries PS_GEOMETRIC with end cap and join; only
    // solid brushes are used for pens.
    BOOL CreatePen(int style, int width, const LOGBRUSH* brush, int styleCount = 0,
                   const DWORD* styles = nullptr);
    BOOL CreatePenIndirect(const LOGPEN* logPen);
    int GetLogPen(LOGPEN* logPen) const;
    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatchIndex, COLORREF color) { CreateHatchBrush(hatchIndex, color); }
    BOOL CreateSolidBrush(COLORREF color);
    BOOL CreateHatchBrush(int hatchIndex, COLORREF color);
    // A monochrome bitmap gives a two-colour pattern drawn with the device
    // context's text colour (0 bits) and background colour (1 bits).
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* logBrush);
    BOOL CreateSysColorBrush(int index);
    int GetLogBrush(LOGBRUSH* logBrush) const;
    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
};

class CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    // 1 bit per pixel gives a monochrome bitmap; rows of `bits` are padded to
    // 16 bits, most significant bit first.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
    BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
    BOOL CreateFromImage(const QImage& image);
    int GetBitmap(BITMAP* bitmap) const;
    CSize GetBitmapDimension() const;

    // Platform access to the pixels (Format_RGB32 or ARGB32).
    QImage* GetImage() const;
    bool IsMonochrome() const;
    static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
};

// True colour everywhere: palettes are kept for their entries only.
class CPalette : public CGdiObject {
public:
    BOOL CreatePalette(const LOGPALETTE* logPalette);
    UINT GetPaletteEntries(UINT start, UINT count, PALETTEENTRY* entries) const;
    UINT GetEntryCount() const;
};

HGDIOBJ GetStockObject(int index);
