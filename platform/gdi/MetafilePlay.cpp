// Playback and enumeration: the walk over a metafile's records, each
// checked against the bytes before anyone reads it.
#include "platform/gdi/MetafilePlayer.h"

#include "platform/gdi/MetafileRecords.h"

#include <cmath>
#include <cstring>

namespace {

// Calls visit(record, size) for each Windows-metafile record that lies
// within the bytes, up to the end record included; false when the walk
// stopped early (visit answered false, or a record did not fit).
template <class Visit> bool WalkWmf(const MetaFileData& mf, Visit visit)
{
    const std::vector<unsigned char>& b = mf.bytes;
    // The header size counts 16-bit words, so its 9 becomes byte 18, where the first record
    // starts.
    size_t at = size_t(mf.header.mtHeaderSize) * 2;
    while (at + 6 <= b.size()) {
        metafile::Cursor c(b.data() + at, b.size() - at);
        const uint32_t words = c.U32();
        const uint16_t function = c.U16();
        // Three words hold just the size and the function, the least a record can be; a smaller
        // size, zero above all, could keep the walk from moving on. Halving the bytes left, rather
        // than doubling the claimed words, keeps a huge claim from overflowing.
        if (words < 3 || words > (b.size() - at) / 2)
            return false;
        const size_t size = size_t(words) * 2;
        if (!visit(b.data() + at, size))
            return false;
        if (function == metafile::META_EOF)
            return true;
        at += size;
    }
    // Without an end record the walk still counts as complete when the last record ends exactly
    // with the bytes; a stray tail of one to five bytes makes it false.
    return at == b.size();
}

// The walk for enhanced metafiles starts at byte 0, because their header is itself the first
// record and is visited like the others. Sizes are in bytes here and include the 8 bytes of type
// and size.
template <class Visit> bool WalkEmf(const EnhMetaFileData& emf, Visit visit)
{
    const std::vector<unsigned char>& b = emf.bytes;
    size_t at = 0;
    while (at + 8 <= b.size()) {
        metafile::Cursor c(b.data() + at, b.size() - at);
        const uint32_t type = c.U32();
        const uint32_t size = c.U32();
        if (size < 8 || size % 4 != 0 || size > b.size() - at)
            return false;
        if (!visit(b.data() + at, size_t(size)))
            return false;
        if (type == 14) // end of file
            return true;
        at += size;
    }
    return at == b.size();
}

// Puts the corners in order for the enhanced functions. The Windows-metafile functions pass their
// rectangle on as it is, so there a reversed one mirrors the picture.
RECT NormalRect(LPCRECT rect)
{
    RECT r = *rect;
    if (r.right < r.left)
        std::swap(r.left, r.right);
    if (r.bottom < r.top)
        std::swap(r.top, r.bottom);
    return r;
}

} // namespace

BOOL PlayMetaFile(HDC dc, HMETAFILE hmf, LPCRECT rect, SIZE window)
{
    if (!dc || !hmf || !rect)
        return FALSE;
    MetafilePlayer player(dc, hmf->header.mtNoObjects);
    player.MapWindow(*rect, window);
    // The walk's answer is dropped: what was drawn before a damaged record stays, and the function
    // answers FALSE just for missing arguments.
    WalkWmf(*hmf, [&](const unsigned char* record, size_t size) { return player.PlayWmf(record, size); });
    return TRUE;
}

BOOL EnumMetaFile(HDC dc, HMETAFILE hmf, MFENUMPROC proc, LPARAM data, LPCRECT rect, SIZE window)
{
    if (!hmf || !proc)
        return FALSE;
    MetafilePlayer player(dc, hmf->header.mtNoObjects);
    RECT r{0, 0, 1, 1};
    // Without a rectangle a 1 x 1 window lies on a 1 x 1 viewport, so one logical unit is one
    // device unit.
    if (rect)
        r = *rect;
    else
        window = SIZE{1, 1};
    player.MapWindow(r, window);
    // The table points at a player on this stack frame, so it is good for the length of the
    // enumeration and a callback must not keep it.
    HANDLETABLE table{&player};
    // Each record goes out as an aligned copy: the callback may read its
    // fields in place.
    std::vector<uint32_t> scratch;
    return WalkWmf(*hmf, [&](const unsigned char* record, size_t size) {
        // The division rounds down, so the two extra elements cover an odd last word and leave
        // zeros behind the record: 6 bytes get 3 elements, 12 bytes.
        scratch.assign(size / 4 + 2, 0);
        std::memcpy(scratch.data(), record, size);
        return proc(dc, &table, reinterpret_cast<METARECORD*>(scratch.data()), int(hmf->header.mtNoObjects),
                    data) != 0;
    });
}

BOOL PlayMetaFileRecord(HDC, HANDLETABLE* table, const METARECORD* record, UINT)
{
    if (!table || !table->player || !record)
        return FALSE;
    // The length comes from the record itself, so the caller must own that many readable words, as
    // the copies made by EnumMetaFile do. Drawing goes to the context the enumeration began with,
    // not to the one passed here.
    table->player->PlayWmf(reinterpret_cast<const unsigned char*>(record), size_t(record->rdSize) * 2);
    return TRUE;
}

BOOL PlayEnhMetaFile(HDC dc, HENHMETAFILE hemf, LPCRECT rect)
{
    if (!dc || !hemf || !rect)
        return FALSE;
    MetafilePlayer player(dc, hemf->header.nHandles);
    player.MapFrame(hemf->header, NormalRect(rect));
    WalkEmf(*hemf, [&](const unsigned char* record, size_t size) { return player.PlayEmf(record, size); });
    return TRUE;
}

BOOL EnumEnhMetaFile(HDC dc, HENHMETAFILE hemf, ENHMFENUMPROC proc, LPARAM data, LPCRECT rect)
{
    if (!hemf || !proc)
        return FALSE;
    MetafilePlayer player(dc, hemf->header.nHandles);
    if (rect)
        player.MapFrame(hemf->header, NormalRect(rect));
    HANDLETABLE table{&player};
    // Records are handed out in place, without a copy: since WalkEmf accepts just multiples of 4
    // as sizes, they start at multiples of 4 within the buffer.
    return WalkEmf(*hemf, [&](const unsigned char* record, size_t) {
        return proc(dc, &table, reinterpret_cast<const ENHMETARECORD*>(record), int(hemf->header.nHandles),
                    data) != 0;
    });
}

BOOL PlayEnhMetaFileRecord(HDC, HANDLETABLE* table, const ENHMETARECORD* record, UINT)
{
    if (!table || !table->player || !record)
        return FALSE;
    table->player->PlayEmf(reinterpret_cast<const unsigned char*>(record), record->nSize);
    return TRUE;
}

BOOL TakeEnumPath(HANDLETABLE* table, BOOL bClose, std::vector<POINT>& points, std::vector<BYTE>& types)
{
    points.clear();
    types.clear();
    if (!table || !table->player)
        return FALSE;
    const QPainterPath path = table->player->TakePath(bClose != FALSE);
    const int n = path.elementCount();
    points.reserve(size_t(n));
    types.reserve(size_t(n));
    const auto add = [&](const QPainterPath::Element& e, BYTE type) {
        points.push_back(POINT{int(std::lround(e.x)), int(std::lround(e.y))});
        types.push_back(type);
    };
    QPointF start;
    for (int i = 0; i < n; ++i) {
        const QPainterPath::Element& e = path.elementAt(i);
        if (e.type == QPainterPath::MoveToElement) {
            add(e, PT_MOVETO);
            start = e;
        } else if (e.type == QPainterPath::CurveToElement && i + 2 < n) {
            add(e, PT_BEZIERTO);
            add(path.elementAt(i + 1), PT_BEZIERTO);
            add(path.elementAt(i + 2), PT_BEZIERTO);
            i += 2;
        } else {
            add(e, PT_LINETO);
        }
        // A figure that came back to its start was closed.
        const bool last = i + 1 >= n || path.elementAt(i + 1).type == QPainterPath::MoveToElement;
        // After a curve the index stands on its end point, so the same test serves lines and
        // curves. Points (0,0), (10,0), (10,10), (0,0) give one move and three lines, the last one
        // flagged as closing; a lone move gets no flag.
        if (last && types.back() != PT_MOVETO && QPointF(path.elementAt(i)) == start)
            types.back() |= PT_CLOSEFIGURE;
    }
    return points.empty() ? FALSE : TRUE;
}
