// Glyph outlines of CDC, read from the face with FreeType in design units and
// scaled to the font's size, so the native form has full precision.
#include "platform/gdi/CDC.h"

#include "platform/afx/CodePage.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/NativeOutline.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

// Loads one glyph's unscaled outline through FreeType, scales it to the font and returns its
// metrics, its encoded native outline, or both. The points are first copied into a
// NativeOutline::Input, from which both the metrics and the encoding are made, each applying the
// caller's matrix itself. Failures return GDI_ERROR, and a missing buffer turns the call into a
// size query.
DWORD CDC::GetGlyphOutline(UINT ch, UINT format, GLYPHMETRICS* metrics, DWORD bufferSize, void* buffer,
                           const MAT2* matrix) const
{
    const auto font = Font();
    // The index flag only says how to read ch, so it is masked off before the format is compared.
    const UINT kind = format & ~GGO_GLYPH_INDEX;
    if (!font || !matrix || (kind != GGO_METRICS && kind != GGO_NATIVE))
        return GDI_ERROR;
    unsigned glyph = ch;
    if (!(format & GGO_GLYPH_INDEX)) {
        glyph = font->Glyph(CharOf(ch));
    }
    FT_Face face = font->Face().Face();
    // FT_LOAD_NO_SCALE leaves coordinates in design units, hence the scaling by sx and sy below.
    // The outline lives in the face's glyph slot, which the next load overwrites.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return GDI_ERROR;
    const FT_Outline& ft = face->glyph->outline;
    const double sx = font->Scale() * font->XScale(), sy = font->Scale();
    const QTransform transform(NativeOutline::FromFixed(matrix->eM11), NativeOutline::FromFixed(matrix->eM12),
                               NativeOutline::FromFixed(matrix->eM21), NativeOutline::FromFixed(matrix->eM22), 0, 0);
    NativeOutline::Input input;
    for (int i = 0; i < ft.n_points; ++i) {
        input.points.emplace_back(ft.points[i].x * sx, ft.points[i].y * sy);
        const int tag = FT_CURVE_TAG(ft.tags[i]);
        input.kinds.push_back(tag == FT_CURVE_TAG_ON      ? NativeOutline::OnCurve
                              : tag == FT_CURVE_TAG_CUBIC ? NativeOutline::Cubic
                                                          : NativeOutline::Conic);
    }
    // Contour ends are inclusive point indices, so the next contour starts at end + 1.
    for (int c = 0; c < ft.n_contours; ++c)
        input.contourEnds.push_back(ft.contours[c]);
    // PostScript faces run their contours the other way round: turned, so
    // every face's outlines have the TrueType direction that offsets and
    // strokes along a glyph's outline count on. Each contour keeps its
    // first point.
    if (FT_Outline_Get_Orientation(const_cast<FT_Outline*>(&ft)) == FT_ORIENTATION_POSTSCRIPT) {
        size_t first = 0;
        for (const int end : input.contourEnds) {
            const size_t last = size_t(end);
            if (last < input.points.size() && last > first) {
                // Reversal starts after the first point: 0 1 2 3 becomes 0 3 2 1. The kinds must
                // turn in step, or points would lose their on-curve or control role.
                std::reverse(input.points.begin() + long(first) + 1, input.points.begin() + long(last) + 1);
                std::reverse(input.kinds.begin() + long(first) + 1, input.kinds.begin() + long(last) + 1);
            }
            first = last + 1;
        }
    }

    if (metrics) {
        GLYPHMETRICS gm;
        // The advance goes through the matrix too, so with eM11 = 0 and eM12 = 1 an advance of 10
        // becomes (0, 10).
        const QPointF advance = transform.map(QPointF(font->Face().Advance(glyph) * sx, 0));
        gm.gmCellIncX = short(std::lround(advance.x()));
        gm.gmCellIncY = short(std::lround(advance.y()));
        // A glyph without points, such as a space, still reports a 1 by 1 box.
        if (input.points.empty()) {
            gm.gmBlackBoxX = gm.gmBlackBoxY = 1;
        } else {
            QRectF box;
            for (const QPointF& p : input.points)
                box = box.isNull() ? QRectF(transform.map(p), QSizeF(0, 0)) : box.united(QRectF(transform.map(p), QSizeF(0, 0)));
            const int left = int(std::floor(box.left())), top = int(std::ceil(box.bottom()));
            gm.gmptGlyphOrigin = POINT{left, top};
            gm.gmBlackBoxX = UINT(std::max(1, int(std::ceil(box.right())) - left));
            gm.gmBlackBoxY = UINT(std::max(1, top - int(std::floor(box.top()))));
        }
        *metrics = gm;
    }
    if (kind == GGO_METRICS)
        return 0;
    const std::vector<BYTE> bytes = NativeOutline::Encode(input, transform);
    if (!buffer || bufferSize == 0)
        return DWORD(bytes.size());
    // Nothing is copied in part, though metrics has already been filled by now.
    if (bufferSize < bytes.size())
        return GDI_ERROR;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return DWORD(bytes.size());
}
