#pragma once
// Device contexts over QPainter. Coordinates are device pixels (or printer
// dots): no mapping modes. Raster devices (memory bitmaps, window overlays,
// attached images) paint without antialiasing, so that raster operations and
// pixel positions behave as the program expects; printers and PDF files get
// vector output, where raster operations fall back to plain copy.
#include "platform/gdi/CFont.h"
#include "platform/gdi/CRgn.h"
#include "platform/gdi/PixelAccess.h"
#include "platform/gdi/PolygonFill.h"

#include <QBrush>
#include <QPainterPath>
#include <QPolygon>
#include <QPen>
#include <QTransform>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class CString;
class QPagedPaintDevice;
class QPaintDevice;
class QPainter;
class QPdfWriter;
class QPrinter;
class CWindowOverlay;

class CDC {
public:
    CDC();
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;       // this, while a device is attached
    HDC m_hAttribDC = nullptr; // same as m_hDC
    HDC GetSafeHdc() const { return m_hDC; }
    operator HDC() const { return m_hDC; }
    static CDC* FromHandle(HDC hdc) { return hdc; }

    // --- Devices --------------------------------------------------------
    // A memory context: paints into the bitmap selected into it (1x1 until
    // then). The reference context only gives its resolution.
    BOOL CreateCompatibleDC(CDC* reference);
    // Paints into an image owned by the caller (platform code only).
    BOOL AttachImage(QImage* image, int dpi = 96);
    // A printer: StartDoc begins painting on it. Not owned.
    BOOL AttachPrinter(QPrinter* printer);
    // The printer attached (null for any other device).
    QPrinter* GetPrinter() const { return m_printer; }
    // A PDF file of the given page size (millimetres) and resolution.
    BOOL CreatePdf(const QString& fileName, double widthMm, double heightMm, int dpi);
    // A PDF writer set up by the caller, writing fileName (which an
    // abandoned document removes). Not owned.
    BOOL AttachPdf(QPdfWriter* writer, const QString& fileName);
    // The paged device attached: a printer's or a PDF writer's; null for any other.
    QPagedPaintDevice* GetPagedDevice() const { return m_paged; }
    // The screen's resolution, for contexts that only measure.
    BOOL CreateScreenIC();
    // A window overlay: outside painting, figures go into its XOR mask.
    BOOL AttachOverlay(CWindowOverlay* overlay, bool painting);
    BOOL DeleteDC();

    BOOL IsPrinting() const { return m_bPrinting; }
    // Whether the context paints a window (not a bitmap, printer or file).
    BOOL IsWindowDC() const { return m_device == Device::Overlay; }

    // A print preview paints here and measures on its printer: fonts
    // selected here are selected there too, and text metrics and extents
    // come from there. Null makes this context its own attribute context.
    void SetAttribDC(HDC attrib);
    CDC* GetAttribDC() const { return m_hAttribDC; }
    BOOL IsPrintPreview() const { return m_hAttribDC && m_hAttribDC != m_hDC; }
    BOOL m_bPrinting = FALSE;
    int GetDeviceCaps(int index) const;
    int SaveDC();
    BOOL RestoreDC(int savedDC);

    // Platform access: the painter (begun, state not applied), the target
    // image of raster devices (null on printers and PDF files). GetImage ends
    // the painter, so the caller may write pixels directly; the next drawing
    // call begins a new one. A caller may change the painter's clip: until it
    // gives the painter back with ReleasePainter, the context sets its own
    // clip again before each of its drawings rather than trust the one it
    // gave last.
    QPainter* GetPainter();
    void ReleasePainter();
    QImage* GetImage();
    bool IsRasterDevice() const;

    // Printing (printer and PDF contexts).
    int StartDoc(const DOCINFO* docInfo);
    int StartDoc(LPCTSTR docName);
    int StartPage();
    int EndPage();
    int EndDoc();
    int AbortDoc();

    // --- Objects and attributes -----------------------------------------
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    int SelectObject(CRgn* region); // SelectClipRgn; answers the region type
    CGdiObject* SelectObject(HGDIOBJ object);
    CGdiObject* SelectStockObject(int index);
    CPalette* SelectPalette(CPalette* palette, BOOL forceBackground);
    UINT RealizePalette() { return 0; }
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    int SetROP2(int drawMode);
    int GetROP2() const { return m_state.rop2; }
    bool SmoothFigures() const { return m_state.smooth; }
    // Figures copied onto a bitmap with smoothed edges (as text is), for
    // shapes that have no outline of their own to hide their steps; raster
    // operations other than a plain copy stay exact. Answers the previous
    // setting; kept by SaveDC.
    bool SetSmoothFigures(bool smooth);
    // While set, figures and text drawn next are mapped by `transform` onto
    // the device, fractions of pixels kept: a shape drawn at a finer scale
    // and mapped back, or repeated at steps finer than a pixel, lands where
    // its document coordinates put it, on a bitmap as on paper, instead of
    // where each point's rounding to whole pixels does. Letters are then
    // drawn as shapes (text lands on whole pixels). Answers the previous
    // transformation; kept by SaveDC.
    std::optional<QTransform> SetDrawingTransform(std::optional<QTransform> transform);
    bool IsDrawingTransformed() const { return m_state.transform.has_value(); }
    int SetBkMode(int mode);
    // Printing mirrored: 0 as drawn, 1 left and right exchanged, 2 turned
    // half a turn, 3 top and bottom exchanged; kept by SaveDC.
    void SetMirrorMode(int mode);
    int GetMirrorMode() const { return m_state.mirror; }
    int GetBkMode() const { return m_state.bkMode; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_state.bkColor; }
    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_state.textColor; }
    int SetPolyFillMode(int mode);
    int GetPolyFillMode() const { return m_state.polyFillMode; }
    int SetStretchBltMode(int mode);
    int GetStretchBltMode() const { return m_state.stretchMode; }
    UINT SetTextAlign(UINT flags);
    UINT GetTextAlign() const { return m_state.textAlign; }
    CPoint SetBrushOrg(int x, int y);
    CPoint SetBrushOrg(POINT p) { return SetBrushOrg(p.x, p.y); }
    int SetTextCharacterExtra(int extra);
    int GetTextCharacterExtra() const { return m_state.charExtra; }

    // --- Lines and shapes -----------------------------------------------
    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    BOOL LineTo(int x, int y);
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    CPoint GetCurrentPosition() const { return m_state.pos; }
    BOOL Polyline(const POINT* points, int count);
    BOOL PolylineTo(const POINT* points, int count);
    BOOL PolyPolyline(const POINT* points, const DWORD* counts, int polyCount);
    BOOL Polygon(const POINT* points, int count);
    // Polygon with a solid brush of the colour and the null pen, the fill
    // mode given, without selecting them: the same pixels, without the
    // objects a page of thousands of shapes would make and select for each.
    BOOL FillPolygon(const POINT* points, int count, COLORREF color, int fillMode);
    BOOL PolyPolygon(const POINT* points, const int* counts, int polyCount);
    BOOL PolyBezier(const POINT* points, int count);
    BOOL PolyBezierTo(const POINT* points, int count);
    BOOL Rectangle(int x1, int y1, int x2, int y2);
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    BOOL Ellipse(int x1, int y1, int x2, int y2);
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL ArcTo(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    BOOL Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect);
    void DrawFocusRect(LPCRECT rect);
    void Draw3dRect(LPCRECT rect, COLORREF topLeft, COLORREF bottomRight);
    BOOL FillRgn(CRgn* region, CBrush* brush);
    BOOL FrameRgn(CRgn* region, CBrush* brush, int width, int height);
    BOOL PaintRgn(CRgn* region);
    BOOL InvertRgn(CRgn* region);

    // --- Bitmaps and pixels ---------------------------------------------
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop);
    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int srcWidth,
                    int srcHeight, DWORD rop);
    // Printers and PDF files: pictures are resampled to dpi when it is lower
    // than the device's (0: at the device's resolution).
    void SetPictureResolution(int dpi) { m_pictureDpi = dpi; }
    bool HasPictureResolution() const { return !IsRasterDevice() && m_pictureDpi > 0 && m_pictureDpi < m_dpi; }
    // An image to be drawn over size device pixels, resampled to the picture
    // resolution when that is lower than the device's.
    QImage ForPictureResolution(const QImage& image, QSizeF size) const;
    // Platform helper: an image (any format) through a raster operation,
    // stretched to the destination; alpha images are composed over the
    // destination with SRCCOPY.
    BOOL DrawImage(int x, int y, int width, int height, const QImage& image, const QRect& source,
                   DWORD rop = SRCCOPY);
    // Platform helper: fills a path with a brush that may carry alpha,
    // composed over (or, with `replace`, copied onto) the device, within the clip.
    BOOL FillAlpha(const QPainterPath& path, const QBrush& brush, bool replace = false);
    COLORREF GetPixel(int x, int y) const;
    COLORREF GetPixel(POINT p) const { return GetPixel(p.x, p.y); }
    COLORREF SetPixel(int x, int y, COLORREF color);
    BOOL SetPixelV(int x, int y, COLORREF color);
    // Direct pixels for callers that set and read many single pixels; see
    // PixelAccess.h.
    PixelAccess BeginPixelAccess();

    // --- Paths and clipping ---------------------------------------------
    BOOL BeginPath();
    BOOL EndPath();
    BOOL AbortPath();
    BOOL CloseFigure();
    BOOL FillPath();
    BOOL StrokePath();
    BOOL StrokeAndFillPath();
    // With count 0 answers the number of points; -1 when no path is closed.
    int GetPath(POINT* points, BYTE* types, int count) const;
    BOOL SelectClipPath(int mode);
    int SelectClipRgn(CRgn* region);
    int SelectClipRgn(CRgn* region, int mode);
    int ExtSelectClipRgn(CRgn* region, int mode) { return SelectClipRgn(region, mode); }
    int IntersectClipRect(int x1, int y1, int x2, int y2);
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2);
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    int OffsetClipRgn(int x, int y);
    int GetClipBox(LPRECT rect) const;
    BOOL PtVisible(int x, int y) const;
    BOOL RectVisible(LPCRECT rect) const;
    // A GDI point list (GetPath form) as a painter path.
    static QPainterPath PathFromPoints(const POINT* points, const BYTE* types, int count, int polyFillMode);
    // The dashes of a pen's dash style, in pixels (empty for solid and null).
    static QVector<qreal> DashPattern(int dashStyle);
    // Platform access: the clip region in force (the selected clip within
    // the device's own limit), if any.
    std::optional<QRegion> GetClipRegion() const;
    // The device's own limit (a window's invalid region while it paints):
    // every drawing stays inside it whatever clip is selected later, and
    // SelectClipRgn(NULL) only removes the selected clip.
    void SetDeviceClip(const QRegion& region) { m_deviceClip = region; }

    // --- Text (bytes in the selected font's character set) ---------------
    BOOL TextOut(int x, int y, LPCTSTR text, int count);
    BOOL TextOut(int x, int y, const CString& text);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count,
                    const int* dx);
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx);
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format);
    int DrawText(const CString& text, LPRECT rect, UINT format);
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const;
    CSize GetOutputTextExtent(const CString& text) const { return GetTextExtent(text); }
    BOOL GetTextExtentPoint32(LPCTSTR text, int count, SIZE* size) const;
    BOOL GetCharWidth(UINT first, UINT last, int* widths) const;
    BOOL GetCharWidth32(UINT first, UINT last, int* widths) const { return GetCharWidth(first, last, widths); }
    BOOL GetCharABCWidths(UINT first, UINT last, ABC* abc) const;
    BOOL GetTextMetrics(TEXTMETRIC* metrics) const;
    int GetTextFace(int count, LPTSTR faceName) const;
    // Native outline (GGO_NATIVE) or metrics only (GGO_METRICS) of one
    // character of the selected font's character set.
    DWORD GetGlyphOutline(UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize,
                          void* buffer, const MAT2* matrix) const;
    int EnumFontFamiliesEx(LOGFONT* logFont, FONTENUMPROC proc, LPARAM lParam, DWORD flags = 0) const;

    // --- Recording (for tests of drawing code) ----------------------------
    // While on, each drawing call appends one line ("Rectangle 1 2 3 4").
    void SetRecording(bool on) { m_recording = on; }
    const std::vector<std::string>& GetRecord() const { return m_record; }
    void ClearRecord() { m_record.clear(); }

protected:
    enum class Device { None, Memory, Image, Overlay, Printer, Pdf, Info, Vector };

    struct State {
        std::shared_ptr<GdiObjectData> pen, brush, font, bitmap;
        int rop2 = R2_COPYPEN;
        int bkMode = OPAQUE;
        COLORREF bkColor = RGB(255, 255, 255);
        COLORREF textColor = RGB(0, 0, 0);
        int polyFillMode = ALTERNATE;
        int stretchMode = BLACKONWHITE;
        UINT textAlign = TA_LEFT | TA_TOP;
        int charExtra = 0;
        CPoint pos;
        CPoint brushOrg;
        std::optional<QRegion> clip;
        int mirror = 0;
        bool smooth = false;
        std::optional<QTransform> transform;
    };

    // Painting of one figure: the pen and brush of the context (either may
    // be disabled), the raster operation, the clip.
    struct Figure {
        QPainterPath fill;   // filled with the brush
        QPainterPath stroke; // stroked with the pen
        bool useBrush = true;
        bool usePen = true;
        const QBrush* brush = nullptr; // in place of the selected brush
        // A fill that is one polygon of whole pixels, in place of `fill`:
        // the painter's scanline rasterizer takes it without a path.
        QPolygon polygon;
        Qt::FillRule polygonRule = Qt::OddEvenFill;
        bool HasFill() const { return !polygon.isEmpty() || !fill.isEmpty(); }
        QRectF FillBounds() const { return polygon.isEmpty() ? fill.controlPointRect() : QRectF(polygon.boundingRect()); }
    };
    void Paint(const Figure& figure);
    void PaintClosed(const QPainterPath& outline, Qt::FillRule rule);
    void StrokeFigure(const QPainterPath& path);
    // keepsClip: the painting sets no clip of its own, so the clip applied
    // for it holds for the next one.
    void PaintWith(const std::function<void(QPainter&)>& paint, int rop2, bool keepsClip = false);
    // A device that keeps text as text (a metafile) records one line here and
    // answers true: at (x, y) with the alignment given, in the selected font
    // and the text state, each character advanced by its entry. Others draw
    // the glyphs.
    virtual bool RecordTextLine(int /*x*/, int /*y*/, UINT /*align*/, const QString& /*text*/, const RECT* /*rect*/,
                                UINT /*options*/, const std::vector<int>& /*advances*/)
    {
        return false;
    }
    // The mirror mode as the painter's view transformation.
    void ApplyMirror(QPainter& p) const;
    void PaintThroughScreen(const std::function<void(QPainter&)>& paint, int rop2);
    void PaintOnce(const std::function<void(QPainter&)>& paint, const QRect& bounds, int rop2);
    void FillRegionWith(const QRegion& region, const BrushData* brush, int rop2);
    double InsideFrameInset() const;
    QPainterPath ArcPath(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, bool moveToStart) const;
    void PathPoint(POINT p, BYTE type);
    void PathContinue();
    void ApplyClip(QPainter& painter) const;
    // The clip ApplyClip last gave the painter (with the mirror it was given
    // under), while nothing else can have changed it: a page of thousands
    // of shapes would set the same clip for each.
    mutable std::optional<QRegion> m_appliedClip;
    mutable int m_appliedMirror = 0;
    mutable bool m_bClipApplied = false;
    bool m_painterLent = false; // GetPainter's painter not given back yet
    QPen MakePen(const QPainterPath* shape) const;
    QBrush MakeBrush(const BrushData* brush) const;
    QRect DeviceRect() const;
    bool UsesRasterOps() const;
    void Record(const char* name, std::initializer_list<long long> args);
    void ResetState();
    void BeginPainter();
    void EndPainter();
    bool PolylineOfSolidHairlines(const POINT* points, int count);
    bool DrawsStraightIntoImage() const;
    std::shared_ptr<GdiObjectData> Select(std::shared_ptr<GdiObjectData> data, int type);
    CGdiObject* Wrapper(const std::shared_ptr<GdiObjectData>& data);
    bool AddToPath(const QPainterPath& figure, bool closed);
    int CombineClip(const QRegion& region, int mode);
    int TextLine(int x, int y, const QString& text, const RECT* opaque, UINT options, const int* dx,
                 bool useAlign);
    std::vector<QString> LayOutLines(const QString& text, UINT format, int width) const;
    QString ToUnicode(LPCTSTR text, int count) const;
    char32_t CharOf(UINT byte) const; // one byte of the font's character set
    std::shared_ptr<RealizedFont> Font() const;
    // The font text is measured with: the attribute context's.
    std::shared_ptr<RealizedFont> MeasureFont() const;
    BOOL Blt(QRect dst, const QImage* src, bool srcMono, const QRect& srcRect, DWORD rop);

    Device m_device = Device::None;
    QImage* m_image = nullptr; // raster target
    QImage m_ownImage;         // memory DC with no bitmap selected
    QPagedPaintDevice* m_paged = nullptr;
    QPaintDevice* m_vector = nullptr; // a recording device without bounds (metafiles)
    std::unique_ptr<QPdfWriter> m_pdf; // made by CreatePdf
    QPdfWriter* m_pdfWriter = nullptr; // m_pdf or an attached writer
    QString m_pdfFile;
    const QPaintDevice* m_paintedDevice = nullptr;
    QPrinter* m_printer = nullptr;
    CWindowOverlay* m_overlay = nullptr;
    bool m_overlayPainting = false;
    std::optional<QRegion> m_deviceClip;
    std::unique_ptr<QPainter> m_painter;
    bool m_pageStarted = false;
    bool m_docStarted = false;
    int m_pagesDone = 0;
    int m_dpi = 96;
    int m_pictureDpi = 0;
    State m_state;
    std::vector<State> m_saved;
    // GDI path bracket: figures are recorded here instead of drawn.
    bool m_pathOpen = false;
    QPolygon m_fillPolygon; // FillPolygon's points, kept for their storage
    PolygonFill m_polygonFill;
    bool m_pathClosed = false;
    bool m_pathMovePending = false;
    std::vector<POINT> m_pathPoints;
    std::vector<BYTE> m_pathTypes;
    std::vector<std::unique_ptr<CGdiObject>> m_temps;
    bool m_recording = false;
    std::vector<std::string> m_record;
};
