/*
 * Declares the region object, which adds creation, combination and hit tests to the handle kept by
 * CGdiObject. The private Rgn() reaches the data behind that handle, and GetRegion and SetRegion
 * exchange it with Qt code as a QRegion. An object has no region until a Create method,
 * SetRectRgn, CombineRgn or SetRegion supplies one.
 */
#pragma once
// Regions: sets of whole pixels, as the clip works on raster devices.
#include "platform/gdi/CGdiObject.h"

class CDC;
class QPainterPath;

class CRgn : public CGdiObject {
public:
    CRgn() = default;
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateRectRgnIndirect(LPCRECT rect);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgnIndirect(LPCRECT rect);
    BOOL CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL CreatePolygonRgn(const POINT* points, int count, int polyFillMode);
    BOOL CreatePolyPolygonRgn(const POINT* points, const int* counts, int polyCount, int polyFillMode);
    BOOL CreateFromPath(CDC* dc);
    void SetRectRgn(int x1, int y1, int x2, int y2);
    // The rectangle must not be null, unlike in CreateRectRgnIndirect, which answers FALSE for it.
    void SetRectRgn(LPCRECT rect) { SetRectRgn(rect->left, rect->top, rect->right, rect->bottom); }

    // The region becomes r1 (mode) r2; answers the region type, ERROR when a
    // source is missing.
    int CombineRgn(const CRgn* r1, const CRgn* r2, int combineMode);
    // A null or empty-handed source gives ERROR and leaves this region unchanged.
    int CopyRgn(const CRgn* src) { return CombineRgn(src, nullptr, RGN_COPY); }
    BOOL EqualRgn(const CRgn* other) const;
    int OffsetRgn(int x, int y);
    int OffsetRgn(POINT p) { return OffsetRgn(p.x, p.y); }
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    BOOL RectInRegion(LPCRECT rect) const;
    int GetRgnBox(LPRECT rect) const;

    // Platform access.
    QRegion GetRegion() const;
    void SetRegion(const QRegion& region);
    static int RegionType(const QRegion& region);
    static QRegion RegionFromPath(const QPainterPath& path);
    // The cast isn't checked, so h must belong to a region.
    static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }

private:
    RgnData* Rgn() const;
};
