#pragma once
// One playback of a metafile on a device context: the object table, the
// mapping from the metafile's logical units to device pixels (window and
// viewport, world transform, the fit onto the target rectangle), the path
// under construction and the saved states. The record decoders (Windows
// and enhanced) turn records into calls of the drawing operations here,
// which take logical coordinates.
#include "platform/gdi/CDC.h"
#include "platform/gdi/Metafile.h"

#include <QPainterPath>
#include <QTransform>

#include <memory>
#include <optional>
#include <vector>

class MetafilePlayer {
public:
    // A null dc plays nothing (enumeration without a device).
    MetafilePlayer(CDC* dc, size_t objects);
    ~MetafilePlayer();
    MetafilePlayer(const MetafilePlayer&) = delete;
    MetafilePlayer& operator=(const MetafilePlayer&) = delete;

    // Windows metafile: window (0, 0, window) onto rect, anisotropic.
    void MapWindow(const RECT& rect, SIZE window);
    // Enhanced metafile: its frame onto rect.
    void MapFrame(const ENHMETAHEADER& header, const RECT& rect);

    // One record of size bytes (already checked to lie within the
    // metafile). False ends the playback (end record, damaged record).
    bool PlayWmf(const unsigned char* record, size_t size);
    bool PlayEmf(const unsigned char* record, size_t size);

    struct Object {
        enum Kind { None, Pen, Brush, Font, Other } kind = None;
        int style = 0;      // pen style word, or brush style
        double width = 0;   // pen width, logical units
        COLORREF color = 0;
        int hatch = 0;
        QImage pattern;     // pattern brush
        LOGFONT font;
    };
    using ObjectPtr = std::shared_ptr<const Object>;

    // --- Used by the record decoders -------------------------------------
    bool HasDevice() const { return m_dc != nullptr; }
    CDC* Device() const { return m_dc; }

    // Object table: Windows metafiles take the lowest free slot; enhanced
    // ones name the index. Out-of-range indices are ignored.
    void AddObject(ObjectPtr object);
    void SetObject(size_t index, ObjectPtr object);
    void SelectObject(size_t index);
    void SelectStockObject(int stock);
    void DeleteObject(size_t index);

    // Mapping.
    void SetMapMode(int mode);
    void SetWindowOrg(double x, double y);
    void SetWindowExt(double cx, double cy);
    void OffsetWindowOrg(double dx, double dy);
    void ScaleWindowExt(double xNum, double xDenom, double yNum, double yDenom);
    void SetViewportOrg(double x, double y);
    void SetViewportExt(double cx, double cy);
    void ScaleViewportExt(double xNum, double xDenom, double yNum, double yDenom);
    void SetWorldTransform(const QTransform& xf);
    void ModifyWorldTransform(const QTransform& xf, int mode);

    // States.
    void SaveDC();
    void RestoreDC(int which);
    void SetTextAlign(UINT align);
    void SetArcDirection(int direction) { m_state.clockwise = direction == 2; }

    // Figures, in logical units.
    void MoveTo(QPointF p) { m_state.pos = p; if (m_pathOpen) m_pathMove = true; }
    void LineTo(QPointF p);
    void Poly(const std::vector<QPointF>& points, bool closed, bool fromCurrent = false);
    void PolyPoly(const std::vector<std::vector<QPointF>>& polys, bool closed);
    void Bezier(const std::vector<QPointF>& points, bool fromCurrent);
    void Rectangle(QRectF box);
    void RoundRect(QRectF box, QSizeF corner);
    void Ellipse(QRectF box);
    enum class ArcKind { Arc, ArcTo, Chord, Pie };
    void Arc(ArcKind kind, QRectF box, QPointF start, QPointF end);
    void AngleArc(QPointF centre, double radius, double start, double sweep);
    // A rectangle filled with the brush only (pattern blits).
    void PatternFill(QRectF box);
    // A blit without a source bitmap, or whose raster operation ignores
    // the source: the rectangle combined with the brush as rop says.
    void Blit(QRectF box, DWORD rop);
    // True when rop leaves the source out.
    static bool IgnoresSource(DWORD rop);
    void SetPixel(QPointF p, COLORREF color);
    // Text in the selected font's character set; dx in logical units.
    void Text(QPointF at, const std::string& bytes, const std::vector<double>& dx, UINT options,
              const QRectF* rect);
    // Text given as Unicode (enhanced metafiles).
    int FontCharset() const;
    // A packed DIB drawn into dst (logical); source in the DIB's pixels,
    // counted from the top unless fromBottom.
    void Dib(QRectF dst, const unsigned char* dib, size_t size, QRectF source, DWORD rop, bool fromBottom);
    static QImage DecodeDib(const unsigned char* dib, size_t size);

    // Paths and clipping.
    void BeginPath();
    void EndPath() { m_pathOpen = false; }
    void AbortPath();
    void CloseFigure();
    void FillPath(bool fill, bool stroke);
    // The path built so far (device units), its open figure closed first
    // with close; the path is used up, as stroking it would.
    QPainterPath TakePath(bool close);
    void SelectClipPath(int mode);
    void IntersectClipRect(QRectF box);
    void ExcludeClipRect(QRectF box);
    void OffsetClip(double dx, double dy);
    // A region in the recording device's units (enhanced) or null for none.
    void SelectClipDeviceRects(const std::vector<QRectF>* rects, int mode);

private:
    struct State {
        QTransform world;
        int mapMode = 1;
        QPointF winOrg, vpOrg;
        QSizeF winExt{1, 1}, vpExt{1, 1};
        QPointF pos;
        ObjectPtr pen, brush, font;
        std::optional<QRegion> clip;
        UINT textAlign = 0;
        bool clockwise = false;
    };

    const QTransform& Xf();
    void Invalidate() { m_xfValid = false; }
    double ScaleX();
    double ScaleY();
    void Realize();
    void ApplyClip();
    void CombineClip(const QRegion& region, int mode);
    // The pixels of a device path within the device (clips never matter
    // beyond it, and a far path must not cost a huge mask).
    QRegion RegionOf(QPainterPath device) const;
    QRegion DeviceRegion(const QPainterPath& logical);
    void CombineRect(QRectF box, int mode);
    static POINT Dev(QPointF p);
    // Logical to device, every point within the device range.
    QPainterPath ToDevice(const QPainterPath& logical);
    QPointF Map(QPointF p) { return Xf().map(p); }
    bool AxisAligned() { const QTransform& t = Xf(); return t.m12() == 0 && t.m21() == 0; }
    // A figure in logical units: added to the open path, or drawn.
    void Figure(const QPainterPath& logical, bool fill, bool stroke);
    void DrawDevicePath(const QPainterPath& device, bool fill, bool stroke);
    QPainterPath ArcPath(ArcKind kind, QRectF box, QPointF start, QPointF end) const;
    void AddToPath(const QPainterPath& device, bool continues);

    CDC* m_dc;
    int m_dcLevel = 0;
    std::optional<QRegion> m_baseClip;
    QRect m_limit; // the device's visible box, a little larger
    State m_state;
    std::vector<State> m_saved;
    int m_ignoredSaves = 0;
    std::vector<ObjectPtr> m_objects;
    QTransform m_fit;
    double m_refPxPerMm = 96 / 25.4;
    QTransform m_xf;
    bool m_xfValid = false;
    bool m_pathOpen = false;
    bool m_pathMove = true;
    QPainterPath m_path; // device units
    // The device objects made for the selected metafile objects.
    std::unique_ptr<CPen> m_pen;
    std::unique_ptr<CBrush> m_brush;
    std::unique_ptr<CFont> m_font;
    // Held, not just pointed at: a freed object's address may be the next
    // new object's, which would then pass for the one already realised.
    ObjectPtr m_penFor, m_brushFor, m_fontFor;
    double m_penScale = 0, m_fontScale = 0;
};

struct HANDLETABLE {
    MetafilePlayer* player;
};
