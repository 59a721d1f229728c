// Windows-metafile records as page objects: lines, rectangles, ellipses,
// figures and pictures in a style made from the selected pen and brush.
#include "document/MetafileConversion.h"

#include "drawing/CComplexDraw.h"
#include "drawing/CEllipse.h"
#include "drawing/CLine.h"
#include "drawing/CRectangle.h"
#include "drawing/DocUnits.h"
#include "figures/CFigure.h"
#include "graphictext/CTTChar.h"
#include "pictures/CForeBmp.h"
#include "platform/gdi/MetafileRecords.h"
#include "platform/imaging/LeadDib.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <numbers>

using namespace metafile;

namespace {

// Saved states beyond this depth are not kept (their restores are ignored).
constexpr size_t kMaxSavedStates = 256;

// Hatch styles as the style's hatch fills number them.
int HatchFillStyle(int hatch)
{
    // Indexed by the HS_ number: HS_HORIZONTAL (0) gives 4 and HS_CROSS (4) gives 1. Numbers
    // outside 0 to 5 give 0.
    static constexpr int kStyles[] = {4, 5, 3, 0, 1, 2};
    return hatch >= 0 && hatch < 6 ? kStyles[hatch] : 0;
}

// Follows a metafile record by record. State records change the members, creation records fill
// m_table in the order the metafile counts its objects, and drawing records at once make page
// objects from the selected pen, brush or font. Positions go through Pt and finished objects
// through Add.
class WmfConversion {
public:
    WmfConversion(CComplexDraw* pGroup, SIZE extent, bool bExtentFromWindow, const RECT* pTarget)
        : m_pGroup(pGroup), m_colors(pGroup->GetInternalName()), m_extent(extent),
          m_bExtentFromWindow(bExtentFromWindow)
    {
        if (pTarget)
            m_target = *pTarget;
        // A target given with swapped sides still has positive width and height afterwards. One
        // without area counts as no target in HasTarget.
        m_target.NormalizeRect();
    }

    // False for a damaged record: the conversion ends.
    bool Record(const METARECORD* record);

private:
    using Slots = std::array<int, 4>; // brush, pen, font, palette

    // The unit of lengths: the larger side of the extent is 12700 of them,
    // or the extent spans the target rectangle.
    double Scale() const
    {
        // The larger of the two axis scales, needed where one number must serve both axes, as for
        // text size and the test for a usable extent. It is 0 only when both extents are 0.
        if (HasTarget())
            return std::max(ScaleOf(m_extent.cx, m_target.Width()), ScaleOf(m_extent.cy, m_target.Height()));
        // An extent of 25400 by 10000 gives 2.0, so the wider side sets the scale and the
        // proportions stay.
        return std::max(std::abs(m_extent.cx), std::abs(m_extent.cy)) / 12700.0;
    }
    bool HasTarget() const { return m_target.Width() > 0 && m_target.Height() > 0; }
    // The length must not be 0; callers test HasTarget first. An extent of 2000 over a length of
    // 1000000 gives 2.0.
    static double ScaleOf(int extent, int length) { return std::abs(double(extent)) * 1000.0 / length; }
    CPoint Pt(int x, int y) const
    {
        // With a negative window height y grows upwards, so the distance from the origin is turned
        // round: origin 100 and y 30 give 70 instead of -70.
        const int dy = m_bFlip ? m_origin.y - y : y - m_origin.y;
        // Each axis takes its own scale here, so the extent fills the target even when their
        // proportions differ. An extent of 0 on either axis would scale to 0, so that case falls
        // through to the single scale below.
        if (HasTarget() && m_extent.cx != 0 && m_extent.cy != 0) {
            return CPoint(ConvertedCoordinate(m_target.left + double(DeviceToDoc(double(x) - m_origin.x,
                                                                                 ScaleOf(m_extent.cx, m_target.Width())))),
                          ConvertedCoordinate(m_target.top + double(DeviceToDoc(double(dy),
                                                                                ScaleOf(m_extent.cy, m_target.Height())))));
        }
        const double z = Scale();
        return CPoint(ConvertedCoordinate(DeviceToDoc(double(x) - m_origin.x, z)),
                      ConvertedCoordinate(DeviceToDoc(double(dy), z)));
    }
    CRect Box(Cursor& c) const
    {
        // Windows metafiles store parameters in reverse order, the last one first. The declarators
        // are evaluated left to right, so their order here is the order of the record.
        const int bottom = c.S16(), right = c.S16(), top = c.S16(), left = c.S16();
        CRect r(Pt(left, top), Pt(right, bottom));
        // A flipped axis or swapped corners would otherwise give a negative width or height.
        r.NormalizeRect();
        return r;
    }
    bool Points(Cursor& c, size_t n, std::vector<CPoint>& out) const;
    // Shapes drawn with the XOR pen mode aren't converted, and nothing more is made once the limit
    // is reached. Callers test this before they create an object.
    bool Creating() const { return !m_bXor && m_made < kMaxConvertedObjects; }
    CSettings Style() const;
    void Add(CDraw* pObject, POINT at);
    void AddPoly(std::vector<CPoint> points, bool closed);
    void AddPolyPolygon(Cursor& c);
    void AddPicture(Cursor& c, uint16_t function);
    // One symbol character per letter (spaces only advance), from the
    // point as the text's top-left corner.
    void AddText(CPoint at, const unsigned char* text, size_t n);
    void AddObject(std::unique_ptr<CTblObject> object) { m_table.Add(std::move(object)); }
    void Select(int index);

    CComplexDraw* m_pGroup;
    MetafileColors m_colors;
    CGdiObjectTable m_table;
    SIZE m_extent;
    bool m_bExtentFromWindow;
    CRect m_target; // empty: the 127 mm frame
    CPoint m_origin; // the window origin, in the metafile's units
    bool m_bFlip = false;
    bool m_bXor = false;
    // Table slots, not pointers; -1 means nothing is selected.
    Slots m_current{-1, -1, -1, -1};
    std::vector<Slots> m_saved;
    // Saves refused at the depth limit, counted so that later restores still pair up. After 258
    // saves the first two restores only lower this count, and the third brings back the newest
    // kept state.
    size_t m_ignoredSaves = 0;
    COLORREF m_background = 0xFFFFFF;
    CLogTextColor m_textColor;
    int m_made = 0;
};

bool WmfConversion::Points(Cursor& c, size_t n, std::vector<CPoint>& out) const
{
    // A point takes 4 bytes. Checking the count against what is left before resizing keeps a
    // damaged count from claiming memory for points that aren't there: with 10 bytes left, 2
    // points pass and 3 fail.
    if (n > c.Left() / 4)
        return false;
    out.resize(n);
    for (CPoint& p : out) {
        // x comes first in point lists, unlike in the parameters of other records.
        const int x = c.S16();
        p = Pt(x, c.S16());
    }
    return true;
}

CSettings WmfConversion::Style() const
{
    CSettings s;
    // The kind is tested before the cast because a restored state can name a slot whose pen was
    // deleted and whose place another kind of object has taken. Then there is no pen.
    const auto* pen = m_table.KindOf(m_current[1]) == kTblPen ? static_cast<const CLogPen*>(m_table.Get(m_current[1])) : nullptr;
    const int penStyle = pen ? pen->m_style & 0x0F : PS_NULL;
    if (penStyle == PS_NULL) {
        s.m_dashStyle = 5;
        s.m_lineColor = 0x02000000;
    } else {
        s.m_dashStyle = penStyle <= 4 ? penStyle : 0;
        // Widths up to 20 become 0, larger ones are kept: 20 gives 0, while 100 stays 100 and
        // gives 2 below.
        s.m_lineWidth = pen->m_widthX > 20 ? pen->m_widthX : 0;
        s.m_lineWidthPt = int(s.m_lineWidth / 35.71);
        s.m_lineColor = m_colors.Pen(pen->m_color);
    }
    const auto* brush =
        m_table.KindOf(m_current[0]) == kTblBrush ? static_cast<const CLogBrush*>(m_table.Get(m_current[0])) : nullptr;
    // A context's own brush is white.
    const UINT brushStyle = brush ? brush->m_style : BS_SOLID;
    const COLORREF brushColor = brush ? brush->m_color : 0xFFFFFF;
    if (brushStyle == BS_NULL) {
        s.m_fillKind = 0;
    } else if (brushStyle == BS_HATCHED) {
        s.m_fillKind = kFillHatch;
        // brush can't be null here: without one the style is BS_SOLID, so a hatched style proves
        // that a brush was found.
        s.m_fillStyle = HatchFillStyle(brush->m_hatch);
    } else {
        s.m_fillKind = kFillSolid;
        s.m_fillStyle = 0;
    }
    s.m_fillColor = m_colors.Brush(brushColor);
    s.m_secondColor = StyleColor(m_background);
    return s;
}

// The converted objects go in here, so m_made counts what the group has received. The new object
// becomes the first child, with at as its position.
void WmfConversion::Add(CDraw* pObject, POINT at)
{
    m_pGroup->AddOffsetsHead(&at);
    m_pGroup->AddChildHeadKeepBounds(at.x, at.y, pObject);
    pObject->SetParent(m_pGroup);
    ++m_made;
}

void WmfConversion::AddPoly(std::vector<CPoint> points, bool closed)
{
    // A polygon drawn back to its start closes by itself.
    if (closed && points.size() > 2 && points.back() == points.front())
        points.pop_back();
    // Fewer points enclose no area or make no line, and the shape is dropped without ending the
    // conversion.
    if (points.size() < (closed ? 3u : 2u))
        return;
    const size_t n = points.size();
    // A closed line needs its first two points again behind the counted ones. A triangle drawn as
    // A B C A loses the last A above, so n is 3 and the buffer holds A B C A B.
    if (closed) {
        points.push_back(points[0]);
        points.push_back(points[1]);
    }
    auto* line = new CLine;
    // The count stays n, without the two repeated points.
    line->Create(points.data(), int(n), 1.0, Style(), closed, TRUE, FALSE);
    Add(line, points[0]);
}

// Reads the part counts and then the points of the parts in turn, and makes one figure of them, so
// that inner polygons belong to the same shape as the outer one.
void WmfConversion::AddPolyPolygon(Cursor& c)
{
    const size_t parts = c.U16();
    if (parts > c.Left() / 2) {
        // Skipping one byte more than is left makes the cursor fail, which is how this method,
        // having no result, lets Record report the damage.
        c.Skip(c.Left() + 1);
        return;
    }
    std::vector<int> counts(parts);
    size_t total = 0;
    for (int& n : counts)
        total += size_t(n = c.U16());
    // The sum is checked before any point is read, so Points can't refuse a part in the loop below
    // and its result needs no test.
    if (total > c.Left() / 4) {
        c.Skip(c.Left() + 1);
        return;
    }
    std::vector<CPoint> points, part;
    std::vector<int> kinds, partCounts;
    // Room for one closing point per polygon besides the points read.
    points.reserve(total + parts);
    for (int n : counts) {
        Points(c, size_t(n), part);
        if (part.empty())
            continue;
        // Each polygon a closed part: it ends on its first point.
        if (part.back() != part.front())
            part.push_back(part.front());
        points.insert(points.end(), part.begin(), part.end());
        partCounts.push_back(int(part.size()));
    }
    // Tested after reading, so a damaged record is noticed even where nothing would be made.
    if (points.empty() || !Creating())
        return;
    // Polygons have corners only, so no point is marked as a curve's control.
    kinds.assign(points.size(), 1);
    // The outline is made relative to its first point, copied beforehand because the loop turns
    // points[0] into 0, 0. The figure is then placed at that point.
    const CPoint first = points[0];
    for (CPoint& p : points)
        p -= first;
    auto* figure = new CFigure;
    figure->BuildFromOutline(points.data(), kinds.data(), partCounts.data(), int(points.size()),
                             int(partCounts.size()), Style(), 0, 0, 1, 0, -1, {0, 0}, 1.0, 0, 0, 0);
    // Built, the figure is an ordinary one: drawn, styled and measured.
    figure->SetFigureMode(0);
    figure->RecalcBounds(0, 0, 1);
    Add(figure, first);
}

void WmfConversion::AddPicture(Cursor& c, uint16_t function)
{
    int x = 0, y = 0, w = 0, h = 0;
    switch (function) {
    case META_BITBLT:
    case META_DIBBITBLT:
        c.Skip(4 + 4); // raster operation, source point
        // Height comes before width and y before x, the reversed parameter order. The comma
        // operator keeps the reads in this sequence.
        h = c.S16(), w = c.S16(), y = c.S16(), x = c.S16();
        break;
    case META_DIBSTRETCHBLT:
        c.Skip(4 + 8); // raster operation, source rectangle
        h = c.S16(), w = c.S16(), y = c.S16(), x = c.S16();
        break;
    case META_STRETCHDIB:
        c.Skip(4 + 2 + 8); // raster operation, colour usage, source rectangle
        h = c.S16(), w = c.S16(), y = c.S16(), x = c.S16();
        break;
    case META_SETDIBTODEV:
        c.Skip(6 + 4); // colour usage, scans, source point
        h = c.S16(), w = c.S16(), y = c.S16(), x = c.S16();
        break;
    default: return;
    }
    // The forms without a bitmap fill with the brush: nothing to convert.
    if (c.Failed() || !Creating())
        return;
    // The old form holds a device bitmap, made a DIB here.
    const std::vector<unsigned char> dib = function == META_BITBLT
                                               ? RecordBitmapAsDib(c.Data() + c.Offset(), c.Left())
                                               : std::vector<unsigned char>(c.Data() + c.Offset(), c.Data() + c.Size());
    // A DIB starts with a header of at least 40 bytes. Less than that means a record without a
    // bitmap or one that couldn't be turned into a DIB, and it is passed over without an error.
    if (dib.size() < 40)
        return;
    struct_LEAD_Bitmap bitmap;
    if (L_ConvertFromDIB(&bitmap, dib.data(), std::int64_t(dib.size())) != SUCCESS)
        return;
    auto* picture = new CForeBmp;
    if (picture->LoadFromBitmap(0, 0, bitmap)) {
        CRect r(Pt(x, y), Pt(x + w, y + h));
        // Negative sizes or a flipped y axis exchange the corners, and the position wanted is the
        // real top left.
        r.NormalizeRect();
        Add(picture, r.TopLeft());
    } else {
        // The group never received this picture, so it is deleted here. The loaded bitmap is freed
        // in both cases.
        delete picture;
    }
    L_FreeBitmap(&bitmap);
}

void WmfConversion::AddText(CPoint at, const unsigned char* text, size_t n)
{
    if (!text)
        return;
    LOGFONT lf{};
    if (m_table.KindOf(m_current[2]) == kTblFont) {
        lf = static_cast<const CLogFont*>(m_table.Get(m_current[2]))->m_lf;
        // In points; letters taller than any page come from a damaged record.
        constexpr long long kMaxTextPoints = 10000;
        // Multiplied in 64 bits so that a large height can't overflow. A height of 12 becomes 120;
        // 1001 would become 10010, exceeds the limit and is set to 0, which drops the text below.
        const long long points = (long long)lf.lfHeight * 10;
        lf.lfHeight = points > kMaxTextPoints ? 0 : LONG(points);
    } else {
        lf.lfWeight = 400;
        lf.lfOutPrecision = 7;
        lf.lfPitchAndFamily = 0x10;
    }
    if (lf.lfHeight <= 0)
        return; // no size to draw at
    CSettings s;
    // Letters are filled shapes without a line, so their colour follows the brush rule: in an N&B
    // group dark text turns black and other colours turn white.
    s.m_fillColor = s.m_lineColor = m_colors.Brush(m_textColor.m_color);
    s.m_fillKind = kFillSolid;
    s.m_fillStyle = 0;
    s.m_dashStyle = 5;
    // Positions in 64 bits: a damaged record's sizes and places may pass the
    // int range, where the rest of the text lies beyond any page.
    long long x = at.x;
    // The limit is tested for each letter, so a long text can stop part way.
    for (size_t i = 0; i < n && Creating(); ++i) {
        const BYTE code = text[i];
        if (code == 0)
            break;
        auto* pSymbol = new CTTSymbol;
        pSymbol->CTTChar::Create(code, lf, double(lf.lfHeight), s, CTransformator(), 1.0, 0);
        const POINT* cell = pSymbol->Glyph().m_ptCellRef;
        // The horizontal distance between two corners of the letter's cell is the step to the next
        // letter: corners at 0 and 500 move x by 500.
        const long long advance = std::llabs((long long)cell[3].x - cell[0].x);
        // Shifts the letter by its cell corner's own y, so that this corner comes to lie at the
        // height of the text's point.
        const long long y = (long long)at.y - cell[1].y;
        // A space is created only to learn its advance and then deleted. x needs no lower test: it
        // starts as an int and never decreases.
        if (code == ' ' || x > INT_MAX || y < INT_MIN || y > INT_MAX) {
            delete pSymbol;
        } else {
            pSymbol->EnsureOutline();
            Add(pSymbol, CPoint(int(x), int(y)));
        }
        x += advance;
        if (x > INT_MAX)
            break;
    }
}

// An empty slot, a region or an index outside the table leaves the selection unchanged.
void WmfConversion::Select(int index)
{
    switch (m_table.KindOf(index)) {
    case kTblBrush: m_current[0] = index; break;
    case kTblPen: m_current[1] = index; break;
    case kTblFont: m_current[2] = index; break;
    case kTblPalette: m_current[3] = index; break;
    default: break;
    }
}

// Runs one record against the state left by the earlier ones, so the order of the records matters.
// False, which ends the conversion, means that the record was shorter than its fields require.
bool WmfConversion::Record(const METARECORD* record)
{
    // rdSize counts 16-bit words and includes the 6 bytes of size and function. A rectangle record
    // has 7 words: 14 bytes, 8 of them parameters.
    const size_t size = size_t(record->rdSize) * 2;
    Cursor c(reinterpret_cast<const unsigned char*>(record) + 6, size - 6);
    const uint16_t function = record->rdFunction;
    // Coordinates need an extent: a metafile without one converts nothing.
    const bool mapped = Scale() > 0;
    switch (function) {
    case META_SAVEDC:
        if (m_saved.size() < kMaxSavedStates)
            m_saved.push_back(m_current);
        else
            ++m_ignoredSaves;
        break;
    case META_RESTOREDC:
        if (m_ignoredSaves > 0) {
            --m_ignoredSaves;
        } else if (!m_saved.empty()) {
            m_current = m_saved.back();
            m_saved.pop_back();
        }
        break;
    // Shapes are left out from here until another raster operation is set.
    case META_SETROP2: m_bXor = c.U16() == R2_XORPEN; break;
    case META_SETBKCOLOR: m_background = c.U32() & 0xFFFFFF; break;
    case META_SETTEXTCOLOR: m_textColor.m_color = c.U32() & 0xFFFFFF; break;
    case META_SETWINDOWORG: {
        // y is stored before x, so it is read in a statement of its own.
        const int y = c.S16();
        m_origin = CPoint(c.S16(), y);
        break;
    }
    case META_SETWINDOWEXT: {
        const int cy = c.S16(), cx = c.S16();
        // The sign is kept here because the extent stores absolute values. It is noted even when
        // the extent itself came from the caller.
        m_bFlip = cy < 0;
        if (m_bExtentFromWindow)
            m_extent = SIZE{std::abs(cx), std::abs(cy)};
        break;
    }
    case META_CREATEPENINDIRECT: {
        auto pen = std::make_unique<CLogPen>();
        pen->m_style = c.U16();
        pen->m_widthX = c.S16();
        pen->m_widthY = c.S16();
        pen->m_color = c.U32() & 0xFFFFFF;
        AddObject(std::move(pen));
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        auto brush = std::make_unique<CLogBrush>();
        brush->m_style = c.U16();
        brush->m_color = c.U32() & 0xFFFFFF;
        brush->m_hatch = c.U16();
        AddObject(std::move(brush));
        break;
    }
    case META_DIBCREATEPATTERNBRUSH:
    case META_CREATEPATTERNBRUSH: {
        // A picture brush fills with a middle grey.
        auto brush = std::make_unique<CLogBrush>();
        brush->m_style = BS_SOLID;
        brush->m_color = 0x808080;
        AddObject(std::move(brush));
        break;
    }
    case META_CREATEFONTINDIRECT: {
        auto font = std::make_unique<CLogFont>();
        LOGFONT& lf = font->m_lf;
        ReadLogFontHead(c, lf, &Cursor::S16);
        // Takes what the record still holds, at most LF_FACESIZE bytes. The name ends at its first
        // zero byte or one place before the array's end, which leaves room for the terminator;
        // without any bytes it stays empty.
        const size_t n = std::min<size_t>(c.Left(), LF_FACESIZE);
        const unsigned char* face = c.Bytes(n);
        size_t len = 0;
        while (face && len < n && len < LF_FACESIZE - 1 && face[len])
            ++len;
        if (face)
            std::copy(face, face + len, reinterpret_cast<unsigned char*>(lf.lfFaceName));
        lf.lfFaceName[len] = 0;
        // Sizes are converted when the font is created, with the extent known by then. At scale
        // 1.0 the divisor is about 357.14, so a height of -3571 becomes 10; the sign is dropped.
        const double divisor = Scale() * 10 / 0.028;
        lf.lfHeight = std::abs(DivideRound(lf.lfHeight, divisor));
        lf.lfWidth = std::abs(DivideRound(lf.lfWidth, divisor));
        AddObject(std::move(font));
        break;
    }
    case META_CREATEPALETTE: {
        auto palette = std::make_unique<CLogPalette>();
        palette->m_version = c.U16();
        AddObject(std::move(palette));
        break;
    }
    // A region isn't used, but it takes a slot in the metafile's count. Without an entry here the
    // objects created after it would get numbers one too low.
    case META_CREATEREGION: AddObject(std::make_unique<CTblObject>(kTblNone)); break;
    case META_SELECTOBJECT: Select(c.U16()); break;
    case META_DELETEOBJECT: {
        const int index = c.U16();
        m_table.Delete(index);
        // The next object created may take this slot, and it must not count as selected without a
        // select record.
        for (int& slot : m_current)
            if (slot == index)
                slot = -1;
        break;
    }
    case META_TEXTOUT: {
        if (!mapped || !Creating())
            break;
        const size_t n = c.U16();
        const unsigned char* text = c.Bytes(n);
        // The string is padded to whole words: 5 letters take 6 bytes, and the position follows
        // the padding.
        c.Skip(n & 1);
        const int y = c.S16();
        AddText(Pt(c.S16(), y), text, n);
        break;
    }
    case META_EXTTEXTOUT: {
        if (!mapped || !Creating())
            break;
        const int y = c.S16();
        const int x = c.S16();
        const size_t n = c.U16();
        // Only with one of these options does a rectangle of four 16-bit values stand before the
        // string.
        if (c.U16() & (ETO_OPAQUE | ETO_CLIPPED))
            c.Skip(8);
        AddText(Pt(x, y), c.Bytes(n), n);
        break;
    }
    case META_POLYGON:
    case META_POLYLINE: {
        std::vector<CPoint> points;
        // Checked before the drawing tests, so a count too large for the record ends the
        // conversion even when the shape would be left out.
        if (!Points(c, c.U16(), points))
            return false;
        if (mapped && Creating())
            AddPoly(std::move(points), function == META_POLYGON);
        break;
    }
    case META_RECTANGLE: {
        const CRect r = Box(c);
        if (!c.Failed() && mapped && Creating()) {
            auto* rect = new CRectangle;
            BuildRectangleObject(rect, r.left, r.top, r.right, r.bottom, 1.0, Style(), FALSE);
            Add(rect, r.TopLeft());
        }
        break;
    }
    case META_ELLIPSE:
    case META_ARC: {
        if (function == META_ARC)
            c.Skip(8); // the end points are not used
        const CRect r = Box(c);
        if (!c.Failed() && mapped && Creating() && r.Width() > 0 && r.Height() > 0) {
            // The ends of the two half axes: a box from 0, 0 to 200, 100 gives 200, 50 and 100, 0.
            // The sums fit an int because coordinates are held within 500000000 of zero.
            const POINT horizontal{r.right, (r.top + r.bottom) / 2}, vertical{(r.left + r.right) / 2, r.top};
            auto* ellipse = new CEllipse;
            ellipse->BuildOutline(horizontal, vertical, 1.0, Style(), 0.0, 2 * std::numbers::pi, FALSE);
            Add(ellipse, horizontal);
        }
        break;
    }
    case META_POLYPOLYGON:
        if (mapped)
            AddPolyPolygon(c);
        break;
    case META_BITBLT:
    case META_DIBBITBLT:
    case META_DIBSTRETCHBLT:
    case META_STRETCHDIB:
    case META_SETDIBTODEV:
        if (mapped)
            AddPicture(c, function);
        break;
    default: break; // the device's own state: nothing to convert
    }
    return !c.Failed();
}

int ConvertRecord(HDC, HANDLETABLE*, METARECORD* record, int, LPARAM data)
{
    return reinterpret_cast<WmfConversion*>(data)->Record(record) ? 1 : 0;
}

} // namespace

bool ConvertWindowsMetafile(HMETAFILE hmf, SIZE extent, bool bExtentFromWindow, CComplexDraw* pGroup,
                            const RECT* pTarget)
{
    if (!hmf || !pGroup)
        return false;
    WmfConversion conversion(pGroup, extent, bExtentFromWindow, pTarget);
    // The conversion stays alive until the enumeration returns, so its address can travel as the
    // callback's data. A record that returned 0 stops the run and makes the result false.
    return EnumMetaFile(nullptr, hmf, ConvertRecord, reinterpret_cast<LPARAM>(&conversion)) != FALSE;
}
