// The metafile context paints through QPainter like every other context;
// a paint engine of its own turns what arrives into metafile records.
#include "platform/gdi/CMetaFileDC.h"

#include "platform/afx/CodePage.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/MetafileRecords.h"

#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace metafile;

// Floors after adding a millionth, so a product like 9.9999999 still gives 10 while -0.5 gives -1.
// Values outside the 16-bit range stick at its ends: 40000 becomes 32767 instead of wrapping to a
// negative coordinate.
int16_t Coord(qreal v)
{
    return int16_t(std::clamp(std::floor(v + 1e-6), -32768.0, 32767.0));
}

// The contexts draw dashed pens as dash patterns: the style they came from.
int DashStyle(const QPen& pen)
{
    if (pen.style() == Qt::CustomDashLine)
        for (int style : {PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT})
            if (pen.dashPattern() == CDC::DashPattern(style))
                return style;
    // Reached by pens that have no custom pattern as well as by patterns that match none of the
    // four styles.
    return PS_DASH;
}

// Packs red into the low byte and drops alpha: red 255, green 128, blue 0 gives 0x000080FF.
uint32_t ColorRef(const QColor& c) { return uint32_t(c.red() | (c.green() << 8) | (c.blue() << 16)); }

// One record under construction: its words after the size and function.
class Rec {
public:
    explicit Rec(uint16_t function) : m_function(function) {}
    // Keeps the low 16 bits only, so -1 is stored as 0xFFFF. Callers with values that may be out
    // of range pass them through Coord first.
    Rec& W(int v)
    {
        m_words.push_back(uint16_t(v));
        return *this;
    }
    // Low word first: 0x00CC0020 goes in as 0x0020, then 0x00CC.
    Rec& D(uint32_t v) { return W(int(v & 0xFFFF)).W(int(v >> 16)); }
    // Packs two bytes to a word, the first in the low half, so that the low-byte-first writing in
    // Add restores their order. An odd length is padded with a zero byte: 41 42 43 becomes 0x4241,
    // 0x0043.
    Rec& Bytes(const void* data, size_t n)
    {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < n; i += 2)
            W(p[i] | (i + 1 < n ? p[i + 1] << 8 : 0));
        return *this;
    }
    uint16_t m_function;
    std::vector<uint16_t> m_words;
};

} // namespace

class WmfEngine;

// The paint device of the metafile context: unbounded, vector, recording.
class WmfRecorder : public QPaintDevice {
public:
    WmfRecorder();
    ~WmfRecorder() override;
    QPaintEngine* paintEngine() const override;
    int metric(PaintDeviceMetric metric) const override;

    void Add(const Rec& rec);
    // The header and the records, ended by the end-of-file record.
    std::vector<unsigned char> Finish();

    // Objects take the lowest free slot, as the format counts them.
    int NewObject();
    void DeleteObject(int slot);

private:
    // Owned here, while the engine keeps a plain pointer back to this recorder.
    std::unique_ptr<WmfEngine> m_engine;
    // Finished records as bytes, without the file header, which Finish can only fill in at the
    // end.
    std::vector<unsigned char> m_records;
    // True marks a slot in use. The vector never shrinks, so its size is the largest number of
    // objects alive at once, which Finish writes to the header.
    std::vector<bool> m_slots;
    // Largest record in words. It starts at 3, the size of a record without parameters.
    uint32_t m_maxRecord = 3;
};

// Announces all features, so the painter hands figures over untransformed and the drawing methods
// apply m_transform themselves. Pens, brushes and fonts become records only when something is
// drawn with them, and only when they differ from the ones already selected.
class WmfEngine : public QPaintEngine {
public:
    explicit WmfEngine(WmfRecorder* recorder)
        : QPaintEngine(QPaintEngine::AllFeatures), m_out(recorder)
    {
    }

    // Nothing is opened or closed here: the records live in the recorder, so several painter
    // sessions in a row add to one recording.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Copies just the parts flagged as changed and writes no records. Changes that no figure uses
    // therefore leave no trace in the file.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyPen)
            m_pen = state.pen();
        if (state.state() & DirtyBrush)
            m_brush = state.brush();
        if (state.state() & DirtyFont)
            m_font = state.font();
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
    }

    void drawPath(const QPainterPath& path) override
    {
        // Maps first and then flattens curves into line segments, so the points are final
        // coordinates from here on.
        const QList<QPolygonF> polys = m_transform.map(path).toSubpathPolygons();
        if (polys.isEmpty())
            return;
        // Without a fill the subpaths don't affect each other, so each gets its own record, and
        // open ones stay open as polylines.
        if (m_brush.style() == Qt::NoBrush) {
            for (const QPolygonF& poly : polys)
                Points(poly.isClosed() ? META_POLYGON : META_POLYLINE, poly, true);
            return;
        }
        SetPolyFill(path.fillRule());
        if (polys.size() == 1) {
            Points(META_POLYGON, polys.front(), false);
            return;
        }
        // Filled subpaths must share one record, or the fill rule could not cut one out of
        // another. The words are the number of polygons, the size of each, then all points:
        // subpaths of 4 and 5 points give 2, 4, 5 and 18 coordinate words.
        Objects(false);
        Rec rec(META_POLYPOLYGON);
        rec.W(int(polys.size()));
        for (const QPolygonF& poly : polys)
            rec.W(int(poly.size()));
        for (const QPolygonF& poly : polys)
            for (const QPointF& p : poly)
                rec.W(Coord(p.x())).W(Coord(p.y()));
        m_out->Add(rec);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        QPolygonF poly = m_transform.map(QPolygonF(QList<QPointF>(points, points + count)));
        if (mode == PolylineMode) {
            Points(META_POLYLINE, poly, true);
            return;
        }
        // Convex polygons also take the odd-even mode, as both rules fill them alike.
        SetPolyFill(mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
        Points(META_POLYGON, poly, false);
    }

    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Box(META_RECTANGLE, rects[i]);
    }

    void drawEllipse(const QRectF& rect) override { Box(META_ELLIPSE, rect); }

    void drawPixmap(const QRectF& r, const QPixmap& pm, const QRectF& sr) override
    {
        drawImage(r, pm.toImage(), sr, Qt::AutoColor);
    }

    void drawImage(const QRectF& r, const QImage& image, const QRectF& sr,
                   Qt::ImageConversionFlags) override
    {
        // Cuts out the source part, widened to whole pixels, and brings any pixel format to three
        // bytes per pixel without alpha.
        const QImage part = image.copy(sr.toAlignedRect()).convertToFormat(QImage::Format_RGB888);
        if (part.isNull())
            return;
        const QRectF dst = m_transform.mapRect(r);
        const int w = part.width(), h = part.height();
        // Rows of a DIB are padded to a multiple of four bytes: a width of 5 needs 15 bytes and
        // takes 16.
        const int stride = (w * 3 + 3) & ~3;
        // The zero fill matters: header fields not set below stay 0, and so do the padding bytes
        // at the row ends.
        std::vector<unsigned char> dib(40 + size_t(stride) * h, 0);
        const int32_t header[3] = {40, w, h};
        std::memcpy(dib.data(), header, 12);
        const uint16_t planesBits[2] = {1, 24};
        std::memcpy(dib.data() + 12, planesBits, 4);
        for (int y = 0; y < h; ++y) { // bottom-up rows of BGR
            // The positive height in the header means bottom-up rows, so output row 0 is read from
            // the last scan line.
            const uchar* src = part.constScanLine(h - 1 - y);
            unsigned char* dstRow = dib.data() + 40 + size_t(y) * stride;
            for (int x = 0; x < w; ++x) {
                dstRow[x * 3] = src[x * 3 + 2];
                dstRow[x * 3 + 1] = src[x * 3 + 1];
                dstRow[x * 3 + 2] = src[x * 3];
            }
        }
        Rec rec(META_STRETCHDIB);
        // The parameters run from last to first, so height comes before width and y before x:
        // first the source size and origin, then the destination.
        rec.D(0x00CC0020).W(0).W(h).W(w).W(0).W(0);
        rec.W(Coord(dst.height())).W(Coord(dst.width())).W(Coord(dst.top())).W(Coord(dst.left()));
        rec.Bytes(dib.data(), dib.size());
        m_out->Add(rec);
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        const QByteArray text = item.text().toLatin1();
        if (text.isEmpty()) {
            // Glyph runs carry no characters: their outlines go in as figures.
            QPaintEngine::drawTextItem(p, item);
            return;
        }
        const QFont font = item.font();
        SelectFont(font);
        // The painter colours text with its pen, hence the pen's colour here.
        m_out->Add(Rec(META_SETTEXTCOLOR).D(ColorRef(m_pen.color())));
        m_out->Add(Rec(META_SETBKMODE).W(1)); // transparent
        m_out->Add(Rec(META_SETTEXTALIGN).W(24)); // baseline
        // Only the baseline point is mapped. The size of the letters comes from the font record
        // alone.
        const QPointF at = m_transform.map(p);
        Rec rec(META_TEXTOUT);
        rec.W(int(text.size())).Bytes(text.constData(), size_t(text.size()));
        rec.W(Coord(at.y())).W(Coord(at.x()));
        m_out->Add(rec);
    }

    // One line of text as the context's own state has it (font, colours,
    // background mode, alignment), the bytes in the font's character set.
    void TextRun(int x, int y, UINT align, const LOGFONT& lf, uint32_t textColour, int bkMode, uint32_t bkColour,
                 const std::string& bytes, const RECT* rect, UINT options, const std::vector<int>& advances)
    {
        // The font must be selected before the text record, which names no font itself. Unlike in
        // drawTextItem, x and y are written as given, without m_transform.
        SelectLogFont(lf);
        m_out->Add(Rec(META_SETTEXTCOLOR).D(textColour));
        m_out->Add(Rec(META_SETBKMODE).W(bkMode == TRANSPARENT ? 1 : 2));
        if (bkMode != TRANSPARENT)
            m_out->Add(Rec(META_SETBKCOLOR).D(bkColour));
        m_out->Add(Rec(META_SETTEXTALIGN).W(int(align)));
        // The rectangle's words are present only if one of these flags is set, so the same value
        // decides both what is written as options and whether the four words follow.
        const UINT boxOptions = rect ? options & (ETO_OPAQUE | ETO_CLIPPED) : 0;
        Rec rec(META_EXTTEXTOUT);
        rec.W(Coord(y)).W(Coord(x)).W(int(bytes.size())).W(int(boxOptions));
        if (boxOptions)
            rec.W(Coord(rect->left)).W(Coord(rect->top)).W(Coord(rect->right)).W(Coord(rect->bottom));
        rec.Bytes(bytes.data(), bytes.size());
        // One spacing word for each byte, 0 where the advances run out, so the array matches the
        // byte count at the head of the record.
        for (size_t i = 0; i < bytes.size(); ++i)
            rec.W(Coord(i < advances.size() ? advances[i] : 0));
        m_out->Add(rec);
    }

private:
    void SelectLogFont(const LOGFONT& lf)
    {
        // The comparison covers the whole structure, including bytes behind the end of the face
        // name. A difference there merely creates an equal font once more. m_bLogFont is tested
        // because the slot may hold a font made by SelectFont.
        if (m_fontSlot >= 0 && m_bLogFont && std::memcmp(&lf, &m_logFont, sizeof lf) == 0)
            return;
        Rec rec(META_CREATEFONTINDIRECT);
        rec.W(Coord(lf.lfHeight)).W(Coord(lf.lfWidth)).W(Coord(lf.lfEscapement)).W(Coord(lf.lfOrientation));
        rec.W(Coord(lf.lfWeight));
        const unsigned char flags[8] = {lf.lfItalic,       lf.lfUnderline,     lf.lfStrikeOut, lf.lfCharSet,
                                        lf.lfOutPrecision, lf.lfClipPrecision, lf.lfQuality,   lf.lfPitchAndFamily};
        // Stops at the terminator or one short of the array's end, so a name that fills the array
        // isn't read past it and the zero added below still fits.
        size_t n = 0;
        while (n < LF_FACESIZE - 1 && lf.lfFaceName[n])
            ++n;
        std::string name(lf.lfFaceName, n);
        name.push_back('\0');
        rec.Bytes(flags, 8).Bytes(name.data(), name.size());
        Replace(m_fontSlot, rec);
        m_logFont = lf;
        m_bLogFont = true;
        m_fontFace.clear(); // a QFont run selects its own again
    }

    // Writes a record only on a change. Mode 1 is odd-even, 2 is winding, and m_polyFill starts at
    // 1 because that is the mode a device context begins with.
    void SetPolyFill(Qt::FillRule rule)
    {
        const int mode = rule == Qt::WindingFill ? 2 : 1;
        if (mode != m_polyFill) {
            m_out->Add(Rec(META_SETPOLYFILLMODE).W(mode));
            m_polyFill = mode;
        }
    }

    void Points(uint16_t function, const QPolygonF& poly, bool hollow)
    {
        // Selection has to precede the figure, as a reader draws each figure with whatever pen and
        // brush are selected at that point.
        Objects(hollow);
        Rec rec(function);
        rec.W(int(poly.size()));
        for (const QPointF& p : poly)
            rec.W(Coord(p.x())).W(Coord(p.y()));
        m_out->Add(rec);
    }

    void Box(uint16_t function, const QRectF& r)
    {
        Objects(false);
        const QRectF m = m_transform.mapRect(r);
        // Parameters in reverse order again: bottom, right, top, left.
        m_out->Add(Rec(function)
                       .W(Coord(m.bottom()))
                       .W(Coord(m.right()))
                       .W(Coord(m.top()))
                       .W(Coord(m.left())));
    }

    // Selects the pen and brush of the painter (no brush for a stroke).
    void Objects(bool hollow)
    {
        const int penStyle = m_pen.style() == Qt::NoPen       ? PS_NULL
                             : m_pen.style() == Qt::SolidLine ? PS_SOLID
                             : m_pen.style() == Qt::DotLine   ? PS_DOT
                                                              : DashStyle(m_pen);
        // Rounds to whole units, so 1.5 becomes 2 and widths below 0.5 become 0.
        const int penWidth = m_pen.style() == Qt::NoPen ? 0 : int(std::lround(m_pen.widthF()));
        const uint32_t penColor = ColorRef(m_pen.color());
        if (m_penSlot < 0 || penStyle != m_penStyle || penWidth != m_penWidth ||
            penColor != m_penColor) {
            // The width is stored as a point, of which the second word is 0.
            Replace(m_penSlot, Rec(META_CREATEPENINDIRECT).W(penStyle).W(penWidth).W(0).D(penColor));
            m_penStyle = penStyle;
            m_penWidth = penWidth;
            m_penColor = penColor;
        }
        // A hollow brush always gets colour 0, so outlines drawn while the painter's brush colour
        // changes compare equal and don't create new objects.
        const bool none = hollow || m_brush.style() == Qt::NoBrush;
        const uint32_t brushColor = none ? 0 : ColorRef(m_brush.color());
        if (m_brushSlot < 0 || none != m_brushNone || brushColor != m_brushColor) {
            // Style 1 is the empty brush and 0 a solid one. The closing 0 is the hatch word.
            Replace(m_brushSlot,
                    Rec(META_CREATEBRUSHINDIRECT).W(none ? 1 : 0).D(brushColor).W(0));
            m_brushNone = none;
            m_brushColor = brushColor;
        }
    }

    void SelectFont(const QFont& font)
    {
        // A font set in points has no pixel size and is converted at 96 dpi: 12 points give 16
        // pixels.
        const int height = font.pixelSize() > 0 ? font.pixelSize()
                                                : int(std::lround(font.pointSizeF() * 96 / 72));
        const QString face = font.family();
        if (m_fontSlot >= 0 && height == m_fontHeight && face == m_fontFace &&
            font.bold() == m_fontBold && font.italic() == m_fontItalic)
            return;
        // 31 characters and the zero byte fill the 32 bytes the format has for a face name.
        QByteArray name = face.toLatin1().left(31);
        name.append('\0');
        Rec rec(META_CREATEFONTINDIRECT);
        // A negative height asks for the height of the characters, not of the whole line cell.
        rec.W(-height).W(0).W(0).W(0).W(font.bold() ? 700 : 400);
        const unsigned char flags[8] = {
            static_cast<unsigned char>(font.italic()), static_cast<unsigned char>(font.underline()),
            static_cast<unsigned char>(font.strikeOut()), 0, 0, 0, 0, 0};
        rec.Bytes(flags, 8).Bytes(name.constData(), size_t(name.size()));
        Replace(m_fontSlot, rec);
        // Makes the next SelectLogFont create its font again even if m_logFont still matches,
        // since the slot now holds this one.
        m_bLogFont = false;
        m_fontHeight = height;
        m_fontFace = face;
        m_fontBold = font.bold();
        m_fontItalic = font.italic();
    }

    // Creates the new object, selects it, then deletes the one it replaces.
    void Replace(int& slot, const Rec& create)
    {
        const int old = slot;
        m_out->Add(create);
        // The old slot is still taken at this point, so the new object lands elsewhere, just as in
        // a reader. With a pen in 0 and a brush in 1, a new pen gets 2; then 0 is freed and the
        // next object takes it.
        slot = m_out->NewObject();
        m_out->Add(Rec(META_SELECTOBJECT).W(slot));
        if (old >= 0) {
            m_out->Add(Rec(META_DELETEOBJECT).W(old));
            m_out->DeleteObject(old);
        }
    }

    WmfRecorder* m_out;
    // What the painter last reported. The members from m_polyFill on describe what the file has
    // selected instead, and comparing the two decides whether a record is needed.
    QPen m_pen;
    QBrush m_brush;
    QFont m_font;
    QTransform m_transform;
    int m_polyFill = 1;
    // Slots of the selected objects, -1 until the first one is created. Both kinds of font run
    // share m_fontSlot.
    int m_penSlot = -1, m_brushSlot = -1, m_fontSlot = -1;
    int m_penStyle = 0, m_penWidth = 0;
    uint32_t m_penColor = 0, m_brushColor = 0;
    bool m_brushNone = false;
    int m_fontHeight = 0;
    QString m_fontFace;
    bool m_fontBold = false, m_fontItalic = false;
    LOGFONT m_logFont{};
    // True while the font in m_fontSlot is the one described by m_logFont, false when it came from
    // a QFont.
    bool m_bLogFont = false;
};

// The engine only stores the pointer here, so passing this before construction has ended does no
// harm.
WmfRecorder::WmfRecorder() : m_engine(std::make_unique<WmfEngine>(this)) {}
// Defined down here because destroying m_engine needs the complete WmfEngine, which the class
// declaration above doesn't have.
WmfRecorder::~WmfRecorder() = default;

QPaintEngine* WmfRecorder::paintEngine() const { return m_engine.get(); }

int WmfRecorder::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth:
    case PdmHeight: return 32767;
    case PdmWidthMM:
    // Millimetres at 96 dpi, 25.4 to the inch, in whole numbers: 32767 * 254 / 960 is 8669.
    case PdmHeightMM: return 32767 * 254 / 960;
    case PdmNumColors: return 0x7FFFFFFF;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return 96;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

void WmfRecorder::Add(const Rec& rec)
{
    // Sizes count 16-bit words and include the two size words and the function word. A record with
    // one parameter has size 4 and takes 8 bytes.
    const uint32_t size = uint32_t(3 + rec.m_words.size());
    m_maxRecord = std::max(m_maxRecord, size);
    const auto put16 = [&](uint16_t v) {
        m_records.push_back(uint8_t(v & 0xFF));
        m_records.push_back(uint8_t(v >> 8));
    };
    put16(uint16_t(size & 0xFFFF));
    put16(uint16_t(size >> 16));
    put16(rec.m_function);
    for (uint16_t w : rec.m_words)
        put16(w);
}

int WmfRecorder::NewObject()
{
    const auto free = std::find(m_slots.begin(), m_slots.end(), false);
    // Computed before push_back, which may invalidate the iterator. With no free slot the result
    // is the old size, the index of the element about to be added.
    const int slot = int(free - m_slots.begin());
    if (free == m_slots.end())
        m_slots.push_back(true);
    else
        *free = true;
    return slot;
}

void WmfRecorder::DeleteObject(int slot)
{
    if (slot >= 0 && slot < int(m_slots.size()))
        m_slots[size_t(slot)] = false;
}

std::vector<unsigned char> WmfRecorder::Finish()
{
    Add(Rec(META_EOF));
    // Taken after the end record is added, so that it counts too: nine header words plus the
    // records. A recording without any drawing has 9 + 3 = 12 words, 24 bytes.
    const uint32_t words = uint32_t(9 + m_records.size() / 2);
    std::vector<unsigned char> out;
    const auto put16 = [&](uint32_t v) {
        out.push_back(uint8_t(v & 0xFF));
        out.push_back(uint8_t((v >> 8) & 0xFF));
    };
    put16(1); // in memory
    put16(9); // header words
    put16(0x0300);
    put16(words & 0xFFFF);
    put16(words >> 16);
    put16(uint32_t(m_slots.size()));
    put16(m_maxRecord & 0xFFFF);
    put16(m_maxRecord >> 16);
    put16(0);
    out.insert(out.end(), m_records.begin(), m_records.end());
    // Only the bytes are reset; slots and the largest size remain, so a recorder serves for one
    // recording. Close drops it afterwards.
    m_records.clear();
    return out;
}

CMetaFileDC::CMetaFileDC() = default;

CMetaFileDC::~CMetaFileDC()
{
    // Runs while m_recorder still exists, as members are destroyed only after this body. The base
    // has a plain pointer to it in m_vector.
    DeleteDC();
}

BOOL CMetaFileDC::Create(LPCTSTR fileName)
{
    // Fails for a file name and for a context that already has a handle, which keeps a running
    // recording from being replaced.
    if (fileName || m_hDC)
        return FALSE;
    m_recorder = std::make_unique<WmfRecorder>();
    m_vector = m_recorder.get();
    m_device = Device::Vector;
    // Must agree with the dpi that WmfRecorder::metric answers.
    m_dpi = 96;
    m_hDC = m_hAttribDC = this;
    return TRUE;
}

bool CMetaFileDC::RecordTextLine(int x, int y, UINT align, const QString& text, const RECT* rect, UINT options,
                                 const std::vector<int>& advances)
{
    const auto font = Font();
    if (!m_recorder || !font)
        return false;
    const LOGFONT& lf = font->LogFont();
    // Encoded in the code page of the font's own character set, the same lfCharSet that goes into
    // the font record, so a reader decodes the bytes as they were meant.
    const std::string bytes = CodePage::FromUnicode(text, CodePage::FromCharset(lf.lfCharSet));
    // The cast holds because the recorder creates no other kind of engine.
    auto* engine = static_cast<WmfEngine*>(m_recorder->paintEngine());
    engine->TextRun(x, y, align, lf, uint32_t(m_state.textColor & 0xFFFFFF), m_state.bkMode,
                    uint32_t(m_state.bkColor & 0xFFFFFF), bytes, rect, options, advances);
    return true;
}

HMETAFILE CMetaFileDC::Close()
{
    // A second Close, or one without Create, gets a null handle.
    if (!m_recorder)
        return nullptr;
    EndPainter();
    // The bytes are taken while the recorder lives, and it is destroyed last, after DeleteDC,
    // because the base class refers to it.
    HMETAFILE data = MetaFileFromBytes(m_recorder->Finish());
    DeleteDC();
    m_recorder.reset();
    return data;
}

int CMetaFileDC::SetMapMode(int mode)
{
    // The mode is only written for the reader of the file. Figures drawn here aren't scaled by it,
    // and the answer is MM_TEXT whatever was set before.
    if (m_recorder)
        m_recorder->Add(Rec(META_SETMAPMODE).W(mode));
    return MM_TEXT;
}

CSize CMetaFileDC::SetWindowExt(int cx, int cy)
{
    // Height goes first. W keeps the low 16 bits without clamping, so extents must fit a signed
    // 16-bit number. The returned size is fixed, not the previous extent.
    if (m_recorder)
        m_recorder->Add(Rec(META_SETWINDOWEXT).W(cy).W(cx));
    return CSize(1, 1);
}

CPoint CMetaFileDC::SetWindowOrg(int x, int y)
{
    // Recorded y first, with the same 16-bit limit, and not applied to the coordinates of later
    // figures. The answer is always the zero point.
    if (m_recorder)
        m_recorder->Add(Rec(META_SETWINDOWORG).W(y).W(x));
    return CPoint(0, 0);
}
