// Enhanced-metafile records: 32-bit parameters in order; the 16-bit figure
// records carry the same layouts with short points.
#include "platform/gdi/MetafilePlayer.h"

#include "platform/afx/CodePage.h"
#include "platform/gdi/MetafileRecords.h"

#include <uemf.h>

#include <algorithm>

namespace {

using metafile::Cursor;

// The top bit of an object index marks a stock object, and the other 31 bits are then its number:
// 0x80000005 selects stock object 5, while a plain 5 is entry 5 of the object table.
constexpr uint32_t kStockFlag = 0x80000000u;
// Object indices beyond the header's count are refused; this bounds them anyway.
constexpr size_t kEmfMaxPolys = 1u << 20;

// Reads one point and moves the cursor by 4 bytes (short) or 8. x goes into a local first because
// C++ leaves the evaluation order of constructor arguments open; two reads inside one call could
// swap x and y.
QPointF EmfPoint(Cursor& c, bool shortPoints)
{
    if (shortPoints) {
        const double x = c.S16();
        return QPointF(x, c.S16());
    }
    const double x = c.S32();
    return QPointF(x, c.S32());
}

// Declarators in one declaration are evaluated left to right, so the four reads follow the record.
// The corners are kept as given: left 10 and right 5 make a width of -5, not a normalised box.
QRectF EmfBox(Cursor& c)
{
    const double l = c.S32(), t = c.S32(), r = c.S32(), b = c.S32();
    return QRectF(QPointF(l, t), QPointF(r, b));
}

// Reads count points into out. On false, out is untouched and no point has been consumed.
bool EmfPoints(Cursor& c, size_t count, bool shortPoints, std::vector<QPointF>* out)
{
    // Checked before the resize, so a damaged count cannot cause a huge allocation, and by
    // division, so no product can overflow. With 20 bytes left, 5 short points or 2 long ones
    // pass.
    if (count > c.Left() / (shortPoints ? 4 : 8))
        return false;
    out->resize(count);
    for (QPointF& p : *out)
        p = EmfPoint(c, shortPoints);
    return true;
}

// The six floats stand in the order the QTransform constructor takes, and both sides use x' =
// m11*x + m21*y + dx, so nothing is transposed. The result means nothing if the cursor ran out;
// callers test Failed() before applying it.
QTransform EmfXform(Cursor& c)
{
    const double m11 = c.F32(), m12 = c.F32(), m21 = c.F32(), m22 = c.F32(), dx = c.F32(), dy = c.F32();
    return QTransform(m11, m12, m21, m22, dx, dy);
}

// A packed DIB made of a record's header and bits blocks (bounded by the record).
std::vector<unsigned char> EmfDib(const Cursor& record, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits,
                                  uint32_t cbBits)
{
    // Offsets count from the record's first byte, so record must span the whole record. Each
    // length is compared with what remains after its offset, because a 32-bit sum of the two could
    // wrap round and pass: in a record of 100 bytes, offset 80 with length 40 fails as 40 > 20. A
    // refused block gives an empty vector.
    const size_t size = record.Size();
    if (cbBmi < 12 || offBmi > size || cbBmi > size - offBmi || offBits > size || cbBits > size - offBits)
        return {};
    std::vector<unsigned char> dib(record.Data() + offBmi, record.Data() + offBmi + cbBmi);
    // The two blocks may lie apart in the record; a packed DIB needs the bits directly behind the
    // header and colour table.
    dib.insert(dib.end(), record.Data() + offBits, record.Data() + offBits + cbBits);
    return dib;
}

} // namespace

// Decodes one record: type, size, then parameters from byte 8, which each case reads strictly in
// order before calling the drawing operations. Only the end record or an unusable size returns
// false. Bad contents inside a well-sized record, like an unhandled type, cost just that record,
// and playback goes on.
bool MetafilePlayer::PlayEmf(const unsigned char* record, size_t size)
{
    if (!record || size < 8)
        return false;
    Cursor c(record, size);
    const uint32_t type = c.U32();
    const uint32_t nSize = c.U32();
    // A size of 0, one not a multiple of 4 or one past the bytes ends the playback.
    if (nSize < 8 || nSize % 4 != 0 || nSize > size)
        return false;
    // Bounded again by the record's own size, since the buffer may hold more bytes than this
    // record. The new cursor starts at 0, so type and size are skipped once more.
    c = Cursor(record, nSize);
    c.Skip(8);
    // The bitmap cases resolve their offsets against this one, because c moves on with each read.
    const Cursor whole(record, nSize);
    std::vector<QPointF> pts;
    switch (type) {
    case U_EMR_EOF: return false;
    case U_EMR_HEADER: break;
    case U_EMR_POLYBEZIER:
    case U_EMR_POLYGON:
    case U_EMR_POLYLINE:
    case U_EMR_POLYBEZIERTO:
    case U_EMR_POLYLINETO:
    case U_EMR_POLYBEZIER16:
    case U_EMR_POLYGON16:
    case U_EMR_POLYLINE16:
    case U_EMR_POLYBEZIERTO16:
    case U_EMR_POLYLINETO16: {
        // Relies on the numbering: within this group the 16-bit types are the higher ones and
        // follow the same order as the 32-bit ones. U_EMR_POLYLINE16 is 87, so 87 - 85 + 2 = 4,
        // which is U_EMR_POLYLINE, and one inner switch serves both sets.
        const bool shortPoints = type >= U_EMR_POLYBEZIER16;
        const uint32_t base = shortPoints ? type - U_EMR_POLYBEZIER16 + U_EMR_POLYBEZIER : type;
        c.Skip(16); // bounds
        if (!EmfPoints(c, c.U32(), shortPoints, &pts))
            break;
        switch (base) {
        case U_EMR_POLYBEZIER: Bezier(pts, false); break;
        case U_EMR_POLYBEZIERTO: Bezier(pts, true); break;
        case U_EMR_POLYGON: Poly(pts, true); break;
        case U_EMR_POLYLINE: Poly(pts, false); break;
        // What remains is the polyline that starts at the current position.
        default: Poly(pts, false, true); break;
        }
        break;
    }
    case U_EMR_POLYPOLYLINE:
    case U_EMR_POLYPOLYGON:
    case U_EMR_POLYPOLYLINE16:
    case U_EMR_POLYPOLYGON16: {
        const bool shortPoints = type == U_EMR_POLYPOLYLINE16 || type == U_EMR_POLYPOLYGON16;
        c.Skip(16);
        const size_t n = c.U32();
        const size_t total = c.U32();
        // Each polygon has a 4-byte count ahead of the points, so n is held against the bytes left
        // before the vector is sized.
        if (n > kEmfMaxPolys || n > c.Left() / 4)
            break;
        std::vector<size_t> counts(n);
        size_t sum = 0;
        // Stores each count and adds it up. With n at most 2^20 and counts below 2^32, the sum
        // stays under 2^52 and cannot wrap in a 64-bit size_t.
        for (size_t& k : counts)
            sum += k = c.U32();
        // The counts must add up to the stated total and all points must fit: counts 3 and 4 need
        // a total of 7 and, as long points, 56 bytes. This is why the result of EmfPoints can be
        // ignored below.
        if (sum != total || total > c.Left() / (shortPoints ? 4 : 8))
            break;
        std::vector<std::vector<QPointF>> polys(n);
        for (size_t i = 0; i < n; ++i)
            EmfPoints(c, counts[i], shortPoints, &polys[i]);
        PolyPoly(polys, type == U_EMR_POLYPOLYGON || type == U_EMR_POLYPOLYGON16);
        break;
    }
    // Extents have the layout of a point, two 32-bit values, so EmfPoint reads them as well as the
    // origins.
    case U_EMR_SETWINDOWEXTEX: { const QPointF p = EmfPoint(c, false); SetWindowExt(p.x(), p.y()); break; }
    case U_EMR_SETWINDOWORGEX: { const QPointF p = EmfPoint(c, false); SetWindowOrg(p.x(), p.y()); break; }
    case U_EMR_SETVIEWPORTEXTEX: { const QPointF p = EmfPoint(c, false); SetViewportExt(p.x(), p.y()); break; }
    case U_EMR_SETVIEWPORTORGEX: { const QPointF p = EmfPoint(c, false); SetViewportOrg(p.x(), p.y()); break; }
    case U_EMR_SCALEVIEWPORTEXTEX:
    case U_EMR_SCALEWINDOWEXTEX: {
        const double xNum = c.S32(), xDenom = c.S32(), yNum = c.S32(), yDenom = c.S32();
        if (type == U_EMR_SCALEVIEWPORTEXTEX)
            ScaleViewportExt(xNum, xDenom, yNum, yDenom);
        else
            ScaleWindowExt(xNum, xDenom, yNum, yDenom);
        break;
    }
    case U_EMR_SETPIXELV: {
        // Read in its own statement so that the colour is surely taken after the point. The mask
        // keeps the three colour bytes and drops the flag byte of a COLORREF.
        const QPointF p = EmfPoint(c, false);
        SetPixel(p, c.U32() & 0xFFFFFF);
        break;
    }
    case U_EMR_SETMAPMODE: SetMapMode(int(c.U32())); break;
    // Values other than the named mode fall back to the second one: OPAQUE here, ALTERNATE for the
    // fill mode below.
    case U_EMR_SETBKMODE: if (m_dc) m_dc->SetBkMode(c.U32() == TRANSPARENT ? TRANSPARENT : OPAQUE); break;
    case U_EMR_SETPOLYFILLMODE: if (m_dc) m_dc->SetPolyFillMode(c.U32() == WINDING ? WINDING : ALTERNATE); break;
    // A raster operation out of range is dropped and the current one stays in force.
    case U_EMR_SETROP2: {
        const uint32_t rop = c.U32();
        if (m_dc && rop >= R2_BLACK && rop <= R2_WHITE)
            m_dc->SetROP2(int(rop));
        break;
    }
    case U_EMR_SETSTRETCHBLTMODE: if (m_dc) m_dc->SetStretchBltMode(int(c.U32() & 0xFF)); break;
    case U_EMR_SETTEXTALIGN: SetTextAlign(c.U32()); break;
    case U_EMR_SETTEXTCOLOR: if (m_dc) m_dc->SetTextColor(c.U32() & 0xFFFFFF); break;
    case U_EMR_SETBKCOLOR: if (m_dc) m_dc->SetBkColor(c.U32() & 0xFFFFFF); break;
    case U_EMR_OFFSETCLIPRGN: { const QPointF p = EmfPoint(c, false); OffsetClip(p.x(), p.y()); break; }
    case U_EMR_MOVETOEX: MoveTo(EmfPoint(c, false)); break;
    case U_EMR_LINETO: LineTo(EmfPoint(c, false)); break;
    case U_EMR_EXCLUDECLIPRECT: ExcludeClipRect(EmfBox(c)); break;
    case U_EMR_INTERSECTCLIPRECT: IntersectClipRect(EmfBox(c)); break;
    case U_EMR_SAVEDC: SaveDC(); break;
    // Read as signed, since GDI uses negative levels to count back from the latest save, -1 being
    // the last.
    case U_EMR_RESTOREDC: RestoreDC(c.S32()); break;
    // A transform from a cut-off record must not be applied, as it would distort the records after
    // it too.
    case U_EMR_SETWORLDTRANSFORM: { const QTransform t = EmfXform(c); if (!c.Failed()) SetWorldTransform(t); break; }
    case U_EMR_MODIFYWORLDTRANSFORM: {
        const QTransform t = EmfXform(c);
        const int mode = int(c.U32());
        if (!c.Failed())
            ModifyWorldTransform(t, mode);
        break;
    }
    case U_EMR_SELECTOBJECT: {
        const uint32_t index = c.U32();
        if (index & kStockFlag)
            SelectStockObject(int(index & ~kStockFlag));
        else
            SelectObject(index);
        break;
    }
    case U_EMR_DELETEOBJECT: DeleteObject(c.U32()); break;
    case U_EMR_CREATEPEN: {
        const uint32_t index = c.U32();
        auto o = std::make_shared<Object>();
        o->kind = Object::Pen;
        // Unknown bits are masked off; the line style, cap, join and pen type share this one word.
        o->style = int(c.U32() & (PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK));
        o->width = c.S32();
        // The width is stored as a point, of which only x counts.
        c.Skip(4);
        o->color = c.U32() & 0xFFFFFF;
        // Index 0 stands for the metafile itself in an enhanced metafile, so no object may be
        // stored there. A record that ran short stores nothing either.
        if (index != 0 && !c.Failed())
            SetObject(index, std::move(o));
        break;
    }
    case U_EMR_EXTCREATEPEN: {
        const uint32_t index = c.U32();
        c.Skip(16); // pattern bitmap of the pen's brush: drawn solid
        auto o = std::make_shared<Object>();
        o->kind = Object::Pen;
        o->style = int(c.U32() & (PS_STYLE_MASK | PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK));
        // The type, cap and join bits survive: a geometric user-style pen, 0x10007, becomes
        // 0x10000, geometric and solid.
        if ((o->style & PS_STYLE_MASK) > PS_INSIDEFRAME)
            o->style &= ~PS_STYLE_MASK; // user styles and alternate dots: solid
        o->width = c.U32();
        const uint32_t brushStyle = c.U32();
        o->color = c.U32() & 0xFFFFFF;
        // A pen with a null brush draws nothing, which the pen style must say because the object
        // keeps no brush style for pens. This comes after the fallback to solid, which it has to
        // override.
        if (brushStyle == BS_NULL)
            o->style = (o->style & ~PS_STYLE_MASK) | PS_NULL;
        if (index != 0 && !c.Failed())
            SetObject(index, std::move(o));
        break;
    }
    case U_EMR_CREATEBRUSHINDIRECT: {
        const uint32_t index = c.U32();
        auto o = std::make_shared<Object>();
        o->kind = Object::Brush;
        const uint32_t style = c.U32();
        o->color = c.U32() & 0xFFFFFF;
        // Limited to the last hatch style, so 9 becomes HS_DIAGCROSS (5).
        o->hatch = int(std::min<uint32_t>(c.U32(), HS_DIAGCROSS));
        // Brush styles other than null and hatched are taken as solid, using the colour just read.
        o->style = style == BS_NULL || style == BS_HATCHED ? int(style) : BS_SOLID;
        if (index != 0 && !c.Failed())
            SetObject(index, std::move(o));
        break;
    }
    case U_EMR_CREATEDIBPATTERNBRUSHPT:
    case U_EMR_CREATEMONOBRUSH: {
        const uint32_t index = c.U32();
        c.Skip(4); // colour usage
        const uint32_t offBmi = c.U32(), cbBmi = c.U32(), offBits = c.U32(), cbBits = c.U32();
        auto o = std::make_shared<Object>();
        o->kind = Object::Brush;
        o->style = BS_PATTERN;
        // If a block lies outside the record, dib is empty and the brush is still stored, with
        // whatever DecodeDib makes of no data.
        const std::vector<unsigned char> dib = EmfDib(whole, offBmi, cbBmi, offBits, cbBits);
        o->pattern = DecodeDib(dib.data(), dib.size());
        if (index != 0 && !c.Failed())
            SetObject(index, std::move(o));
        break;
    }
    case U_EMR_EXTCREATEFONTINDIRECTW: {
        const uint32_t index = c.U32();
        auto o = std::make_shared<Object>();
        o->kind = Object::Font;
        LOGFONT& lf = o->font;
        // The number fields are 32 bits wide in this record, hence S32 as the reader. The face
        // name is read next, so the cursor has to stand right behind them.
        ReadLogFontHead(c, lf, &Cursor::S32);
        // 32 UTF-16 units at most, ending at the first zero.
        QString face;
        // Testing Left() first lets a name cut short by the record's end stop the loop without
        // marking the cursor as failed, so the font is still stored.
        for (int i = 0; i < 32 && c.Left() >= 2; ++i) {
            const char16_t u = c.U16();
            if (!u)
                break;
            face.append(QChar(u));
        }
        const std::string name = CodePage::FromUnicode(face);
        // The converted name is cut to leave one byte for the closing zero, which comes from the
        // value initialisation done by make_shared.
        std::memcpy(lf.lfFaceName, name.data(), std::min<size_t>(name.size(), LF_FACESIZE - 1));
        if (index != 0 && !c.Failed())
            SetObject(index, std::move(o));
        break;
    }
    // The object only occupies its index, so that later records naming it find an entry of their
    // own kind rather than an older object.
    case U_EMR_CREATEPALETTE: {
        auto o = std::make_shared<Object>();
        o->kind = Object::Other;
        SetObject(c.U32(), std::move(o));
        break;
    }
    case U_EMR_ANGLEARC: {
        const QPointF centre = EmfPoint(c, false);
        const double radius = c.U32(), start = c.F32(), sweep = c.F32();
        if (!c.Failed())
            AngleArc(centre, radius, start, sweep);
        break;
    }
    case U_EMR_ELLIPSE: { const QRectF box = EmfBox(c); if (!c.Failed()) Ellipse(box); break; }
    case U_EMR_RECTANGLE: { const QRectF box = EmfBox(c); if (!c.Failed()) Rectangle(box); break; }
    case U_EMR_ROUNDRECT: {
        const QRectF box = EmfBox(c);
        const QPointF corner = EmfPoint(c, false);
        if (!c.Failed())
            RoundRect(box, QSizeF(corner.x(), corner.y()));
        break;
    }
    case U_EMR_ARC:
    case U_EMR_ARCTO:
    case U_EMR_CHORD:
    case U_EMR_PIE: {
        const QRectF box = EmfBox(c);
        const QPointF start = EmfPoint(c, false), end = EmfPoint(c, false);
        if (c.Failed())
            break;
        const ArcKind kind = type == U_EMR_ARC     ? ArcKind::Arc
                             : type == U_EMR_ARCTO ? ArcKind::ArcTo
                             : type == U_EMR_CHORD ? ArcKind::Chord
                                                   : ArcKind::Pie;
        Arc(kind, box, start, end);
        break;
    }
    case U_EMR_SETARCDIRECTION: SetArcDirection(int(c.U32())); break;
    case U_EMR_BEGINPATH: BeginPath(); break;
    case U_EMR_ENDPATH: EndPath(); break;
    case U_EMR_CLOSEFIGURE: CloseFigure(); break;
    case U_EMR_FILLPATH: FillPath(true, false); break;
    case U_EMR_STROKEANDFILLPATH: FillPath(true, true); break;
    case U_EMR_STROKEPATH: FillPath(false, true); break;
    case U_EMR_ABORTPATH: AbortPath(); break;
    case U_EMR_SELECTCLIPPATH: SelectClipPath(int(c.U32())); break;
    case U_EMR_EXTSELECTCLIPRGN: {
        const uint32_t cbRgn = c.U32();
        const int mode = int(c.U32());
        // Too small for a region header, or more than the record holds: treated as no region at
        // all. The lower bound also keeps cbRgn - 32 below from wrapping.
        if (cbRgn < 32 || cbRgn > c.Left()) {
            SelectClipDeviceRects(nullptr, mode);
            break;
        }
        // Region data: a 32-byte header (size, type, count, bytes, bounds), then rectangles.
        c.Skip(8);
        const size_t count = c.U32();
        c.Skip(20);
        // A rectangle takes 16 bytes, so a cbRgn of 64 allows two. A count of 0 passes and hands
        // over an empty list, which is distinct from the null above.
        if (count > (cbRgn - 32) / 16)
            break;
        std::vector<QRectF> rects(count);
        for (QRectF& r : rects)
            r = EmfBox(c);
        SelectClipDeviceRects(&rects, mode);
        break;
    }
    case U_EMR_BITBLT:
    case U_EMR_STRETCHBLT: {
        c.Skip(16);
        const double dx = c.S32(), dy = c.S32(), dw = c.S32(), dh = c.S32();
        const DWORD rop = c.U32();
        const double sx = c.S32(), sy = c.S32();
        c.Skip(24 + 4 + 4); // source transform, background colour, colour usage
        const uint32_t offBmi = c.U32(), cbBmi = c.U32(), offBits = c.U32(), cbBits = c.U32();
        // A plain bit blit records no source size, because it copies one to one; only the
        // stretching record has the two extra fields.
        double sw = dw, sh = dh;
        if (type == U_EMR_STRETCHBLT) {
            sw = c.S32();
            sh = c.S32();
        }
        if (c.Failed())
            break;
        // Without a bitmap only the brush and the destination can take part.
        if (cbBmi == 0) {
            Blit(QRectF(dx, dy, dw, dh), rop);
            break;
        }
        const std::vector<unsigned char> dib = EmfDib(whole, offBmi, cbBmi, offBits, cbBits);
        // The source origin counts from the top here, unlike in the DIB records below, which pass
        // true.
        Dib(QRectF(dx, dy, dw, dh), dib.data(), dib.size(), QRectF(sx, sy, sw, sh), rop, false);
        break;
    }
    case U_EMR_STRETCHDIBITS:
    case U_EMR_SETDIBITSTODEVICE: {
        c.Skip(16);
        const double dx = c.S32(), dy = c.S32(), sx = c.S32(), sy = c.S32(), sw = c.S32(), sh = c.S32();
        const uint32_t offBmi = c.U32(), cbBmi = c.U32(), offBits = c.U32(), cbBits = c.U32();
        c.Skip(4); // colour usage
        // These defaults serve U_EMR_SETDIBITSTODEVICE, which has neither a raster operation nor a
        // destination size: a straight copy at the source's size. The stretching record replaces
        // all three.
        DWORD rop = SRCCOPY;
        double dw = sw, dh = sh;
        if (type == U_EMR_STRETCHDIBITS) {
            rop = c.U32();
            dw = c.S32();
            dh = c.S32();
        }
        if (c.Failed())
            break;
        const std::vector<unsigned char> dib = EmfDib(whole, offBmi, cbBmi, offBits, cbBits);
        Dib(QRectF(dx, dy, dw, dh), dib.data(), dib.size(), QRectF(sx, sy, sw, sh), rop, true);
        break;
    }
    case U_EMR_EXTTEXTOUTA:
    case U_EMR_EXTTEXTOUTW: {
        c.Skip(16 + 4 + 8); // bounds, graphics mode, scales
        const QPointF at = EmfPoint(c, false);
        const uint32_t count = c.U32();
        const uint32_t offString = c.U32();
        const UINT options = c.U32();
        const QRectF rect = EmfBox(c);
        const uint32_t offDx = c.U32();
        if (c.Failed())
            break;
        // count is in characters, so the room after offString is divided by the character size:
        // with nSize 100 and offString 76, 12 wide or 24 narrow characters fit.
        const size_t unit = type == U_EMR_EXTTEXTOUTW ? 2 : 1;
        if (offString > nSize || count > (nSize - offString) / unit)
            break;
        Cursor s(record + offString, size_t(count) * unit);
        std::string bytes;
        if (unit == 2) {
            QString text;
            for (uint32_t i = 0; i < count; ++i)
                text.append(QChar(char16_t(s.U16())));
            // Text takes bytes in the selected font's character set, so the font has to be
            // selected before this record is played.
            bytes = CodePage::FromUnicode(text, CodePage::FromCharset(FontCharset()));
        } else {
            bytes.assign(reinterpret_cast<const char*>(record + offString), count);
        }
        std::vector<double> dx;
        // The record has one advance per character, but Text receives bytes. If the conversion
        // changed the length, say 3 characters into 6 bytes, advances and bytes no longer pair up,
        // and dx stays empty. An offset of 0 means there are none.
        if (offDx && offDx <= nSize && count <= (nSize - offDx) / 4 && bytes.size() == count) {
            Cursor d(record + offDx, size_t(count) * 4);
            dx.resize(count);
            for (double& v : dx)
                v = d.S32();
        }
        // The rectangle's fields are present in the record in any case; they count only when the
        // options ask for filling or clipping.
        Text(at, bytes, dx, options, options & (ETO_OPAQUE | ETO_CLIPPED) ? &rect : nullptr);
        break;
    }
    default:
        break; // comments (EMF+ among them), palettes, colour spaces: nothing to draw
    }
    return true;
}
