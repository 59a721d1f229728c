// Enhanced-metafile paths as figures: the records that build a path are
// played into the enumeration's path, and each stroke or fill of it becomes
// one figure in the style the selected pen and brush make.
#include "document/MetafileConversion.h"

#include "drawing/CComplexDraw.h"
#include "drawing/DocUnits.h"
#include "figures/CFigure.h"
#include "platform/gdi/MetafileRecords.h"

#include <uemf.h>

#include <algorithm>
#include <climits>

namespace {

// The enumeration maps the frame's larger side onto this many device units.
constexpr int kEnumSide = 20000;

// Lives for one enumeration. Selections are written into m_style as they happen, path records are
// played into the enumeration's own path, and a stroke or fill record then turns that path into a
// figure with the style of that moment.
class EmfConversion {
public:
    EmfConversion(CComplexDraw* pGroup) : m_pGroup(pGroup), m_colors(pGroup->GetInternalName()) {}

    bool Record(HANDLETABLE* table, const ENHMETARECORD* record, UINT handles);

private:
    void AddPathFigure(HANDLETABLE* table, bool close);
    void SelectStock(uint32_t stock);
    void Select(int index);

    CComplexDraw* m_pGroup;
    MetafileColors m_colors;
    CGdiObjectTable m_table;
    CSettings m_style;
    // True between the begin and end path records; shapes met outside are skipped.
    bool m_bInPath = false;
    // Figures made so far, held against kMaxConvertedObjects.
    int m_made = 0;
};

// Extended-pen caps and joins as the style numbers them.
int CapOf(uint32_t style)
{
    switch (style & U_PS_ENDCAP_MASK) {
    case U_PS_ENDCAP_SQUARE: return 1;
    case U_PS_ENDCAP_FLAT: return 0;
    default: return 2;
    }
}

// Round is the default in both mappings: it has no bit of its own in the pen style, so it is what
// remains when no other value matches.
int JoinOf(uint32_t style)
{
    switch (style & U_PS_JOIN_MASK) {
    case U_PS_JOIN_BEVEL: return 2;
    case U_PS_JOIN_MITER: return 0;
    default: return 1;
    }
}

// Splits the path into parts at its moves and closed figures and builds one CFigure from them. The
// arrays grow together: points and kinds hold one entry per point, counts the length of each
// finished part, and partStart is the index where the open part begins.
void EmfConversion::AddPathFigure(HANDLETABLE* table, bool close)
{
    std::vector<POINT> path;
    std::vector<BYTE> types;
    // Past the object limit the path is still taken but nothing is built, and the enumeration goes
    // on.
    if (!TakeEnumPath(table, close, path, types) || m_made >= kMaxConvertedObjects)
        return;
    // v x 1000 x s with s = 5000 / side: the side becomes 50 mm.
    const auto doc = [](POINT p) {
        // With kEnumSide at 20000 the factor is 250, so the frame's larger side becomes 5000000
        // and device unit 4 becomes 1000. The clamp takes effect beyond device unit 2000000.
        return CPoint(ConvertedCoordinate(p.x * 1000.0 * 5000 / kEnumSide),
                      ConvertedCoordinate(p.y * 1000.0 * 5000 / kEnumSide));
    };
    std::vector<CPoint> points;
    std::vector<int> kinds, counts;
    points.reserve(path.size());
    kinds.reserve(path.size());
    size_t partStart = 0;
    const auto endPart = [&](bool closed) {
        // A part with a single point, such as a move followed directly by another move, draws
        // nothing. Its point and kind are taken back so that the sums in counts still match the
        // arrays.
        if (points.size() - partStart < 2) {
            points.resize(partStart);
            kinds.resize(partStart);
            return;
        }
        // A closed part ends on its first point.
        if (closed && points.back() != points[partStart]) {
            points.push_back(points[partStart]);
            kinds.push_back(1);
        }
        counts.push_back(int(points.size() - partStart));
        partStart = points.size();
    };
    for (size_t i = 0; i < path.size(); ++i) {
        const BYTE type = types[i] & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO) {
            // A move ends the part before it without closing it; at the first move there is
            // nothing to end and the call changes nothing.
            endPart(false);
            points.push_back(doc(path[i]));
            kinds.push_back(1);
            continue;
        }
        // Happens when lines go on after a closed figure without a new move: closing has set
        // partStart to the end of the array, so this point opens the next part.
        if (points.size() == partStart) { // a figure without its move
            points.push_back(doc(path[i]));
            kinds.push_back(1);
            continue;
        }
        // A curve comes as three points, two controls and its end. If fewer than three are left,
        // they are taken as line corners instead of reading past the arrays.
        if (type == PT_BEZIERTO && i + 2 < path.size()) {
            for (int k = 0; k < 3; ++k) {
                points.push_back(doc(path[i + k]));
                // Kind 0 marks a control point and 1 a point on the outline, so a curve adds 0, 0,
                // 1.
                kinds.push_back(k == 2 ? 1 : 0);
            }
            // Leaves i on the curve's end point, because the close flag tested below is set on the
            // last point of a figure.
            i += 2;
        } else {
            points.push_back(doc(path[i]));
            kinds.push_back(1);
        }
        if (types[i] & PT_CLOSEFIGURE)
            endPart(true);
    }
    // The last part has no move after it to end it.
    endPart(false);
    if (counts.empty())
        return;
    auto* figure = new CFigure;
    figure->BuildFromOutline(points.data(), kinds.data(), counts.data(), int(points.size()), int(counts.size()),
                             m_style, 0, 0, 1, 0, -1, {0, 0}, 1.0, 0, 0, 0);
    // Built, the figure is an ordinary one: drawn, styled and measured.
    figure->SetFigureMode(0);
    figure->RecalcBounds(0, 0, 1);
    // The points are already in the group's coordinates, so the figure is placed at offset 0, 0.
    // Offset and child both go in at the head, which puts later figures before earlier ones.
    const POINT at{0, 0};
    m_pGroup->AddOffsetsHead(&at);
    m_pGroup->AddChildHeadKeepBounds(0, 0, figure);
    figure->SetParent(m_pGroup);
    ++m_made;
}

// Stock numbers 0 to 4 are the brushes from white to black, in the order of kBrushes. Numbers
// above 8, the fonts and the palette among them, leave the style as it is.
void EmfConversion::SelectStock(uint32_t stock)
{
    static constexpr COLORREF kBrushes[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x5C5C5C, 0x000000};
    // A MONO group replaces the stock colour; with other group names it is only marked as a style
    // colour.
    const auto mono = [&](COLORREF color) { return m_colors.IsMono() ? m_colors.Mono() : StyleColor(color); };
    if (stock <= 4) {
        m_style.m_fillKind = kFillSolid;
        m_style.m_fillColor = mono(kBrushes[stock]);
    } else if (stock == 5) { // null brush
        m_style.m_fillKind = 0;
    } else if (stock == 6 || stock == 7) { // white and black pens
        m_style.m_dashStyle = 0;
        m_style.m_lineColor = mono(stock == 6 ? 0xFFFFFF : 0x000000);
    } else if (stock == 8) { // null pen
        // Dash style 5 draws no line, the same number as PS_NULL.
        m_style.m_dashStyle = 5;
    }
}

// Copies the object's values into m_style, so deleting or refilling the slot afterwards doesn't
// change what is selected. An empty slot or index -1 leaves the style alone, as does a palette.
void EmfConversion::Select(int index)
{
    const CTblObject* object = m_table.Get(index);
    if (!object)
        return;
    if (object->m_nKind == kTblPen) {
        const auto* pen = static_cast<const CLogPen*>(object);
        m_style.m_lineColor = m_colors.Pen(pen->m_color);
        m_style.m_lineWidth = std::max(pen->m_widthX, 0);
        // Truncated, not rounded: width 100 gives 2.80 and so 2.
        m_style.m_lineWidthPt = int(m_style.m_lineWidth / 35.71);
        // The low four bits hold the dash, higher ones the cap and join. Style 0x12201 gives dash
        // 1, a flat cap (0) and a miter join (0). Dashes above 5, such as PS_INSIDEFRAME, become
        // solid.
        const int dash = pen->m_style & 0x0F;
        m_style.m_dashStyle = dash <= 5 ? dash : 0;
        if (pen->m_bExtended) {
            m_style.m_lineCap = CapOf(uint32_t(pen->m_style));
            m_style.m_lineJoin = JoinOf(uint32_t(pen->m_style));
        }
    } else if (object->m_nKind == kTblBrush) {
        const auto* brush = static_cast<const CLogBrush*>(object);
        m_style.m_fillColor = m_colors.Brush(brush->m_color);
        // Cleared first, or a solid brush would keep the hatch number of the brush selected before
        // it.
        m_style.m_fillStyle = 0;
        switch (brush->m_style) {
        case U_BS_NULL: m_style.m_fillKind = 0; break;
        case U_BS_HATCHED:
            m_style.m_fillKind = kFillHatch;
            m_style.m_fillStyle = brush->m_hatch;
            break;
        case U_BS_PATTERN:
        case U_BS_PATTERN8X8:
            m_style.m_fillKind = 3;
            m_style.m_fillStyle = brush->m_hatch;
            break;
        default: m_style.m_fillKind = kFillSolid; break;
        }
    }
}

// Handles one record and returns false when its fields ran past its end, which stops the
// enumeration. Record types without a case are passed over and don't count as damage.
bool EmfConversion::Record(HANDLETABLE* table, const ENHMETARECORD* record, UINT handles)
{
    // The fields start after the 8 bytes of type and size. nSize must be at least 8, since the
    // subtraction is unsigned.
    metafile::Cursor c(reinterpret_cast<const unsigned char*>(record) + 8, record->nSize - 8);
    const auto play = [&] { PlayEnhMetaFileRecord(nullptr, table, record, handles); };
    // Handle indices beyond the header's count name no slot.
    const auto handle = [&](uint32_t index) { return index < handles ? int(index) : -1; };
    switch (record->iType) {
    case U_EMR_HEADER:
        // Until a pen or brush is selected, figures have neither line nor fill; joins start as
        // round.
        m_style.m_dashStyle = 5;
        m_style.m_fillKind = 0;
        m_style.m_lineJoin = 1;
        break;
    case U_EMR_BEGINPATH:
        play();
        m_bInPath = true;
        break;
    case U_EMR_ENDPATH:
        play();
        m_bInPath = false;
        break;
    case U_EMR_CLOSEFIGURE:
    case U_EMR_ABORTPATH: play(); break;
    case U_EMR_FILLPATH:
    // Filling works on closed areas, so the path is taken with close set; a plain stroke leaves
    // open figures open.
    case U_EMR_STROKEANDFILLPATH: AddPathFigure(table, true); break;
    case U_EMR_STROKEPATH: AddPathFigure(table, false); break;
    // Figures add to the path only.
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO:
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYGON:
    case U_EMR_MOVETOEX:
    case U_EMR_ANGLEARC:
    case U_EMR_ELLIPSE:
    case U_EMR_RECTANGLE:
    case U_EMR_ROUNDRECT:
    case U_EMR_ARC:
    case U_EMR_CHORD:
    case U_EMR_PIE:
    case U_EMR_LINETO:
    case U_EMR_ARCTO:
    case U_EMR_POLYDRAW:
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16:
    case U_EMR_POLYPOLYLINE16:
    case U_EMR_POLYPOLYGON16:
    case U_EMR_POLYDRAW16:
        // Outside a path these records would draw at once, and only paths are converted.
        if (m_bInPath)
            play();
        break;
    // The state the path's coordinates depend on, and the context's own.
    case U_EMR_SETMAPMODE:
    case U_EMR_SETWINDOWEXTEX:
    case U_EMR_SETWINDOWORGEX:
    case U_EMR_SETVIEWPORTEXTEX:
    case U_EMR_SETVIEWPORTORGEX:
    case U_EMR_SCALEVIEWPORTEXTEX:
    case U_EMR_SCALEWINDOWEXTEX:
    case U_EMR_SETWORLDTRANSFORM:
    case U_EMR_MODIFYWORLDTRANSFORM:
    case U_EMR_SETARCDIRECTION:
    case U_EMR_SETBKMODE:
    case U_EMR_SETPOLYFILLMODE:
    case U_EMR_SAVEDC:
    case U_EMR_RESTOREDC:
    case U_EMR_SELECTCLIPPATH:
    case U_EMR_EXTSELECTCLIPRGN: play(); break;
    // 16 is the highest raster operation number, R2_WHITE.
    case U_EMR_SETROP2: m_style.m_rop = int(std::min<uint32_t>(c.U32(), 16)); break;
    case U_EMR_CREATEPEN: {
        const int index = handle(c.U32());
        auto pen = std::make_unique<CLogPen>();
        pen->m_style = int(c.U32());
        pen->m_widthX = c.S32();
        pen->m_widthY = c.S32();
        pen->m_color = c.U32() & 0xFFFFFF;
        // A truncated record must not replace the slot's object with half-read values. An index of
        // -1, from a handle beyond the count, is ignored by Set.
        if (!c.Failed())
            m_table.Set(index, std::move(pen));
        break;
    }
    case U_EMR_EXTCREATEPEN: {
        const int index = handle(c.U32());
        c.Skip(16); // the pattern bitmap's place
        auto pen = std::make_unique<CLogPen>();
        pen->m_bExtended = true;
        pen->m_style = int(c.U32());
        // An extended pen has one unsigned width; capping it at INT_MAX keeps it from turning
        // negative as an int.
        pen->m_widthX = pen->m_widthY = int(std::min<uint32_t>(c.U32(), INT_MAX));
        c.Skip(4); // brush style
        pen->m_color = c.U32() & 0xFFFFFF;
        if (!c.Failed())
            m_table.Set(index, std::move(pen));
        break;
    }
    case U_EMR_CREATEBRUSHINDIRECT: {
        const int index = handle(c.U32());
        auto brush = std::make_unique<CLogBrush>();
        brush->m_style = c.U32();
        brush->m_color = c.U32() & 0xFFFFFF;
        // Hatch numbers run from 0 to 5, so larger ones become HS_DIAGCROSS.
        brush->m_hatch = int(std::min<uint32_t>(c.U32(), 5));
        if (!c.Failed())
            m_table.Set(index, std::move(brush));
        break;
    }
    case U_EMR_CREATEMONOBRUSH:
    case U_EMR_CREATEDIBPATTERNBRUSHPT: {
        const int index = handle(c.U32());
        auto brush = std::make_unique<CLogBrush>();
        // The picture itself isn't read. Colour and hatch stay 0, and Select turns the brush into
        // fill kind 3.
        brush->m_style = U_BS_PATTERN;
        m_table.Set(index, std::move(brush));
        break;
    }
    case U_EMR_CREATEPALETTE: {
        const int index = handle(c.U32());
        auto palette = std::make_unique<CLogPalette>();
        palette->m_version = c.U16();
        if (!c.Failed())
            m_table.Set(index, std::move(palette));
        break;
    }
    case U_EMR_DELETEOBJECT: m_table.Delete(handle(c.U32())); break;
    case U_EMR_SELECTOBJECT: {
        const uint32_t index = c.U32();
        // The top bit marks a stock object, which has no slot: 0x80000005 is stock number 5, the
        // null brush.
        if (index & 0x80000000)
            SelectStock(index & 0x7FFFFFFF);
        else
            Select(handle(index));
        break;
    }
    default: break;
    }
    return !c.Failed();
}

int ConvertRecord(HDC, HANDLETABLE* table, const ENHMETARECORD* record, int handles, LPARAM data)
{
    return reinterpret_cast<EmfConversion*>(data)->Record(table, record, UINT(handles)) ? 1 : 0;
}

} // namespace

bool ConvertEnhancedMetafile(HENHMETAFILE hemf, CComplexDraw* pGroup, const RECT* pTarget)
{
    if (!hemf || !pGroup)
        return false;
    // The frame keeps its proportions; a frame without size converts nothing.
    const RECT& frame = hemf->header.rclFrame;
    // Subtracting as doubles keeps extreme frame values from overflowing a 32-bit difference.
    const double width = double(frame.right) - frame.left, height = double(frame.bottom) - frame.top;
    if (!(width > 0) || !(height > 0))
        return false;
    const double larger = std::max(width, height);
    // A frame of 200 by 100 gives 20000 by 10000. The minimum of 1 keeps a very narrow frame from
    // having an empty side.
    RECT rect{0, 0, std::max(1, int(kEnumSide * width / larger)), std::max(1, int(kEnumSide * height / larger))};
    // An empty or inverted target is ignored and the 50 mm frame stays.
    if (pTarget && pTarget->right > pTarget->left && pTarget->bottom > pTarget->top) {
        // The target in the enumeration's units, which the figures map back.
        constexpr double kDocPerUnit = 1000.0 * 5000 / kEnumSide;
        // Divides by 250, the factor the figures multiply by later: a target from 1000 to 6000
        // becomes 4 to 24 and comes out as 1000 to 6000 again. Positions are thus rounded to steps
        // of 250.
        const auto unit = [&](LONG v) { return LONG(RoundToInt(v / kDocPerUnit)); };
        // A target narrower than half a unit would round to no width, so right and bottom stay at
        // least one unit beyond left and top.
        rect = RECT{unit(pTarget->left), unit(pTarget->top), std::max(unit(pTarget->left) + 1, unit(pTarget->right)),
                    std::max(unit(pTarget->top) + 1, unit(pTarget->bottom))};
    }
    EmfConversion conversion(pGroup);
    // The enumeration runs to its end before returning, so the callback may hold a pointer to this
    // local. The result is false once a record was refused.
    return EnumEnhMetaFile(nullptr, hemf, ConvertRecord, reinterpret_cast<LPARAM>(&conversion), &rect) != FALSE;
}
