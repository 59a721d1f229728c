// Windows-metafile records: 16-bit parameters, most of them in reverse order.
#include "platform/gdi/MetafilePlayer.h"

#include "platform/gdi/MetafileRecords.h"

#include <algorithm>

namespace {

using metafile::Cursor;

// A coordinate pair stored x first, as point lists hold it; WmfYX reads the reverse order used by
// most single-point parameters.
QPointF WmfXY(Cursor& c)
{
    // The first read goes into a local because C++ leaves the order of two calls within one
    // argument list open; with both reads inside the constructor, x and y could trade places.
    const double x = c.S16();
    return QPointF(x, c.S16());
}

QPointF WmfYX(Cursor& c)
{
    const double y = c.S16();
    return QPointF(c.S16(), y);
}

// bottom, right, top, left
QRectF WmfBox(Cursor& c)
{
    // Declarators of one declaration are initialised left to right, so these four reads keep the
    // stored order. The corners are passed on as found, so a record with right below left gives a
    // rectangle of negative width.
    const double bottom = c.S16(), right = c.S16(), top = c.S16(), left = c.S16();
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// count points, or none when the record holds fewer.
bool WmfPoints(Cursor& c, size_t count, std::vector<QPointF>* out)
{
    // A point takes 4 bytes, so 3 points need 12. Testing before the resize keeps a false count
    // from allocating memory, and on false neither the cursor nor *out has changed.
    if (count * 4 > c.Left())
        return false;
    out->resize(count);
    for (QPointF& p : *out)
        p = WmfXY(c);
    return true;
}

// Strings are padded to a whole 16-bit word: 5 characters occupy 6 bytes, and the odd byte has to
// be skipped or every later read would be one byte off. When too few bytes are left the result is
// empty and the cursor is marked failed, which callers test afterwards.
std::string WmfString(Cursor& c, size_t count)
{
    const unsigned char* bytes = c.Bytes(count);
    if (!bytes)
        return {};
    if (count & 1)
        c.Skip(1);
    return std::string(reinterpret_cast<const char*>(bytes), count);
}

MetafilePlayer::ObjectPtr WmfFont(Cursor& c)
{
    auto o = std::make_shared<MetafilePlayer::Object>();
    o->kind = MetafilePlayer::Object::Font;
    LOGFONT& lf = o->font;
    // Passing the 16-bit reader makes the head 18 bytes long: five numbers of 2 bytes, then eight
    // single bytes. The face name starts right behind it.
    ReadLogFontHead(c, lf, &Cursor::S16);
    // The face name ends at its zero or at 32 bytes, within the record.
    const size_t n = std::min<size_t>(c.Left(), LF_FACESIZE - 1);
    const unsigned char* face = c.Bytes(n);
    for (size_t i = 0; face && i < n && face[i]; ++i)
        lf.lfFaceName[i] = char(face[i]);
    return o;
}

} // namespace

// Plays one record starting at its size field. False tells the caller to stop: end record, or a
// size that can't be right. True means go on, also for records that are ignored or whose
// parameters ran short, so one bad drawing record doesn't end the picture.
bool MetafilePlayer::PlayWmf(const unsigned char* record, size_t size)
{
    using namespace metafile;
    // Six bytes are the smallest record: a 4-byte size and a 2-byte function code.
    if (!record || size < 6)
        return false;
    Cursor head(record, size);
    const uint32_t words = head.U32();
    const uint16_t function = head.U16();
    // A size of 0 (or one past the bytes) ends the playback.
    if (words < 3 || words > size / 2)
        return false;
    // The size counts 16-bit words and includes the 3-word head, so 7 words leave 8 parameter
    // bytes. The cursor is cut to this record even when more bytes follow, which makes c.Left()
    // usable below for telling record forms apart.
    Cursor c(record + 6, size_t(words) * 2 - 6);
    std::vector<QPointF> pts;
    switch (function) {
    case META_EOF: return false;
    case META_SETBKCOLOR: if (m_dc) m_dc->SetBkColor(c.U32() & 0xFFFFFF); break;
    case META_SETBKMODE: if (m_dc) m_dc->SetBkMode(c.U16() == TRANSPARENT ? TRANSPARENT : OPAQUE); break;
    case META_SETMAPMODE: {
        // The caller's rectangle is the viewport: only the isotropic
        // constraint of the metafile's own modes is kept.
        const int mode = c.U16();
        // Mode 7 is passed on and every other value becomes 8, so a record asking for mode 1 also
        // sets 8.
        SetMapMode(mode == 7 ? 7 : 8);
        break;
    }
    case META_SETROP2: {
        const int rop = c.U16();
        // A missing parameter reads as 0, which is below R2_BLACK and therefore changes nothing.
        if (m_dc && rop >= R2_BLACK && rop <= R2_WHITE)
            m_dc->SetROP2(rop);
        break;
    }
    case META_SETPOLYFILLMODE: if (m_dc) m_dc->SetPolyFillMode(c.U16() == WINDING ? WINDING : ALTERNATE); break;
    case META_SETSTRETCHBLTMODE: if (m_dc) m_dc->SetStretchBltMode(c.U16()); break;
    case META_SETTEXTCOLOR: if (m_dc) m_dc->SetTextColor(c.U32() & 0xFFFFFF); break;
    case META_SETTEXTALIGN: SetTextAlign(c.U16()); break;
    case META_SETWINDOWORG: { const QPointF p = WmfYX(c); SetWindowOrg(p.x(), p.y()); break; }
    case META_SETWINDOWEXT: { const QPointF p = WmfYX(c); SetWindowExt(p.x(), p.y()); break; }
    case META_OFFSETWINDOWORG: { const QPointF p = WmfYX(c); OffsetWindowOrg(p.x(), p.y()); break; }
    case META_SCALEWINDOWEXT: {
        // Stored as y before x and denominator before numerator; the call puts them back as x then
        // y, numerator first.
        const double yDenom = c.S16(), yNum = c.S16(), xDenom = c.S16(), xNum = c.S16();
        ScaleWindowExt(xNum, xDenom, yNum, yDenom);
        break;
    }
    case META_SETVIEWPORTORG:
    case META_SETVIEWPORTEXT:
    case META_OFFSETVIEWPORTORG:
    case META_SCALEVIEWPORTEXT:
        break; // the viewport is the caller's rectangle
    case META_MOVETO: MoveTo(WmfYX(c)); break;
    case META_LINETO: LineTo(WmfYX(c)); break;
    case META_EXCLUDECLIPRECT: ExcludeClipRect(WmfBox(c)); break;
    case META_INTERSECTCLIPRECT: IntersectClipRect(WmfBox(c)); break;
    case META_OFFSETCLIPRGN: { const QPointF p = WmfYX(c); OffsetClip(p.x(), p.y()); break; }
    case META_SELECTCLIPREGION: SelectClipDeviceRects(nullptr, RGN_COPY); break;
    case META_ARC:
    case META_PIE:
    case META_CHORD: {
        // The end point is stored before the start point, and both come before the box.
        const QPointF end = WmfYX(c), start = WmfYX(c);
        const QRectF box = WmfBox(c);
        if (c.Failed())
            break;
        Arc(function == META_ARC ? ArcKind::Arc : function == META_PIE ? ArcKind::Pie : ArcKind::Chord, box,
            start, end);
        break;
    }
    case META_ELLIPSE: { const QRectF box = WmfBox(c); if (!c.Failed()) Ellipse(box); break; }
    case META_RECTANGLE: { const QRectF box = WmfBox(c); if (!c.Failed()) Rectangle(box); break; }
    case META_ROUNDRECT: {
        const double h = c.S16(), w = c.S16();
        const QRectF box = WmfBox(c);
        if (!c.Failed())
            RoundRect(box, QSizeF(w, h));
        break;
    }
    case META_SETPIXEL: {
        const COLORREF color = c.U32() & 0xFFFFFF;
        const QPointF p = WmfYX(c);
        if (!c.Failed())
            SetPixel(p, color);
        break;
    }
    case META_SAVEDC: SaveDC(); break;
    // Read as signed, since GDI takes a negative number as counting back from the current state:
    // -1 is the latest save.
    case META_RESTOREDC: RestoreDC(c.S16()); break;
    case META_POLYGON:
    case META_POLYLINE:
        if (WmfPoints(c, c.U16(), &pts))
            Poly(pts, function == META_POLYGON);
        break;
    case META_POLYPOLYGON: {
        const size_t n = c.U16();
        // Two bounds tests, each before the memory it guards: first the table of 2-byte counts,
        // then the points of all polygons together. Counts of 3 and 4 need 4 bytes of table and 28
        // bytes of points. Once the total fits, each WmfPoints call below succeeds.
        if (n * 2 > c.Left())
            break;
        std::vector<size_t> counts(n);
        size_t total = 0;
        for (size_t& k : counts)
            total += k = c.U16();
        if (total * 4 > c.Left())
            break;
        std::vector<std::vector<QPointF>> polys(n);
        for (size_t i = 0; i < n; ++i)
            WmfPoints(c, counts[i], &polys[i]);
        PolyPoly(polys, true);
        break;
    }
    case META_TEXTOUT: {
        const size_t n = c.U16();
        // Here the position follows the string, so it is only found correctly when WmfString has
        // also skipped the padding byte.
        const std::string text = WmfString(c, n);
        const QPointF at = WmfYX(c);
        if (!c.Failed())
            Text(at, text, {}, 0, nullptr);
        break;
    }
    case META_EXTTEXTOUT: {
        const QPointF at = WmfYX(c);
        const size_t n = c.U16();
        const UINT options = c.U16();
        QRectF rect;
        // The rectangle is in the record only when one of these flags is set; reading it without
        // them would swallow the first 8 bytes of text. Unlike the boxes elsewhere it is stored
        // left, top, right, bottom.
        const bool hasRect = options & (ETO_OPAQUE | ETO_CLIPPED);
        if (hasRect) {
            const double l = c.S16(), t = c.S16(), r = c.S16(), b = c.S16();
            rect = QRectF(QPointF(l, t), QPointF(r, b));
        }
        const std::string text = WmfString(c, n);
        if (c.Failed())
            break;
        std::vector<double> dx;
        // The character advances are optional. With 5 characters they need 10 bytes after the
        // padded text; if fewer remain, dx stays empty and the text is still drawn.
        if (c.Left() >= n * 2) {
            dx.resize(n);
            for (double& d : dx)
                d = c.S16();
        }
        Text(at, text, dx, options, hasRect ? &rect : nullptr);
        break;
    }
    case META_SELECTOBJECT: SelectObject(c.U16()); break;
    case META_DELETEOBJECT: DeleteObject(c.U16()); break;
    case META_CREATEPENINDIRECT: {
        auto o = std::make_shared<Object>();
        o->kind = Object::Pen;
        o->style = c.U16();
        o->width = c.S16();
        // The pen width is stored as a point, of which only x is used; its y must be stepped over
        // to reach the colour.
        c.Skip(2);
        o->color = c.U32() & 0xFFFFFF;
        AddObject(std::move(o));
        break;
    }
    case META_CREATEBRUSHINDIRECT: {
        auto o = std::make_shared<Object>();
        o->kind = Object::Brush;
        o->style = c.U16();
        o->color = c.U32() & 0xFFFFFF;
        // Clamping keeps the hatch within the GDI hatch constants, whatever the brush style is.
        // Styles other than solid, null and hatched then fall back to solid.
        o->hatch = std::clamp<int>(c.U16(), HS_HORIZONTAL, HS_DIAGCROSS);
        if (o->style != BS_SOLID && o->style != BS_NULL && o->style != BS_HATCHED)
            o->style = BS_SOLID;
        AddObject(std::move(o));
        break;
    }
    case META_CREATEFONTINDIRECT: AddObject(WmfFont(c)); break;
    case META_DIBCREATEPATTERNBRUSH: {
        auto o = std::make_shared<Object>();
        o->kind = Object::Brush;
        o->style = BS_PATTERN;
        c.Skip(4); // style, colour usage
        // The bitmap is the rest of the record, handed over in place. The object is added whatever
        // comes of the decoding, because later records name objects by slot number and a dropped
        // one would shift them.
        o->pattern = DecodeDib(c.Data() + c.Offset(), c.Left());
        AddObject(std::move(o));
        break;
    }
    case META_CREATEPATTERNBRUSH: {
        // Device-dependent bitmaps of old files: kept as a hollow brush.
        auto o = std::make_shared<Object>();
        o->kind = Object::Brush;
        o->style = BS_NULL;
        AddObject(std::move(o));
        break;
    }
    case META_CREATEPALETTE:
    case META_CREATEREGION: {
        // They take a slot like any object.
        auto o = std::make_shared<Object>();
        o->kind = Object::Other;
        AddObject(std::move(o));
        break;
    }
    case META_PATBLT: {
        const DWORD rop = c.U32();
        const double h = c.S16(), w = c.S16();
        const QPointF at = WmfYX(c);
        if (!c.Failed())
            Blit(QRectF(at, QSizeF(w, h)), rop);
        break;
    }
    case META_STRETCHDIB: {
        const DWORD rop = c.U32();
        c.Skip(2); // colour usage
        // Both halves run height, width, y, x, with the source before the destination. After these
        // 16 bytes the cursor stands at the bitmap itself.
        const double sh = c.S16(), sw = c.S16(), sy = c.S16(), sx = c.S16();
        const double dh = c.S16(), dw = c.S16(), dy = c.S16(), dx = c.S16();
        if (!c.Failed())
            Dib(QRectF(dx, dy, dw, dh), c.Data() + c.Offset(), c.Left(), QRectF(sx, sy, sw, sh), rop, true);
        break;
    }
    case META_DIBSTRETCHBLT: {
        const DWORD rop = c.U32();
        // The form without a bitmap has one unused word between source and destination: nine
        // words, 18 bytes after the raster operation. It has to be measured here, before further
        // reads shrink c.Left(), and decides whether that word is skipped and whether Dib or Blit
        // draws.
        const bool bitmap = c.Left() != 18;
        const double sh = c.S16(), sw = c.S16(), sy = c.S16(), sx = c.S16();
        if (!bitmap)
            c.Skip(2);
        const double dh = c.S16(), dw = c.S16(), dy = c.S16(), dx = c.S16();
        if (c.Failed())
            break;
        if (bitmap)
            Dib(QRectF(dx, dy, dw, dh), c.Data() + c.Offset(), c.Left(), QRectF(sx, sy, sw, sh), rop, false);
        else
            Blit(QRectF(dx, dy, dw, dh), rop);
        break;
    }
    case META_DIBBITBLT: {
        const DWORD rop = c.U32();
        // Same test as for DIBSTRETCHBLT, but there is no separate source size: seven words with
        // the unused one, hence 14 bytes. The single width and height serve both rectangles.
        const bool bitmap = c.Left() != 14;
        const double sy = c.S16(), sx = c.S16();
        if (!bitmap)
            c.Skip(2);
        const double h = c.S16(), w = c.S16(), dy = c.S16(), dx = c.S16();
        if (c.Failed())
            break;
        if (bitmap)
            Dib(QRectF(dx, dy, w, h), c.Data() + c.Offset(), c.Left(), QRectF(sx, sy, w, h), rop, false);
        else
            Blit(QRectF(dx, dy, w, h), rop);
        break;
    }
    case META_BITBLT: {
        // The old form: a device bitmap after the same places as DIBBITBLT's.
        const DWORD rop = c.U32();
        const double sy = c.S16(), sx = c.S16();
        const double h = c.S16(), w = c.S16(), dy = c.S16(), dx = c.S16();
        if (c.Failed())
            break;
        // The converted bitmap lives in this local vector, so the pointer given to Dib is good
        // only until the case ends. An unreadable bitmap gives an empty vector and nothing is
        // drawn.
        const std::vector<unsigned char> dib = metafile::RecordBitmapAsDib(c.Data() + c.Offset(), c.Left());
        if (!dib.empty())
            Dib(QRectF(dx, dy, w, h), dib.data(), dib.size(), QRectF(sx, sy, w, h), rop, false);
        break;
    }
    case META_SETDIBTODEV: {
        c.Skip(6); // colour usage, scan count, first scan
        // One size serves source and destination. The record carries no raster operation, so
        // SRCCOPY is supplied.
        const double sy = c.S16(), sx = c.S16(), h = c.S16(), w = c.S16(), dy = c.S16(), dx = c.S16();
        if (!c.Failed())
            Dib(QRectF(dx, dy, w, h), c.Data() + c.Offset(), c.Left(), QRectF(sx, sy, w, h), SRCCOPY, true);
        break;
    }
    default:
        break; // palettes, escapes, regions, flood fills: nothing to draw
    }
    return true;
}
