// The border surfaces, the background surface and style changes of a text
// frame, and a frame taking the format of another text object.
#include "text/CTextRect.h"
#include "text/DrawnRect.h"

#include "drawing/CSurface.h"
#include "drawing/DocUnits.h"
#include "text/CFontCaract.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace {

// A border of w points in document units (a point is 35.71 hundredths of
// a millimetre). A damaged width cannot overflow the geometry.
int BorderThickness(int points)
{
    // The product is formed in double before the clamp, so a huge width cannot wrap an int. Two
    // points give 71420; from 2801 points on the result stays at 100000000, and a negative width
    // gives 0.
    return int(std::clamp(double(points) * 35.71 * 1000.0, 0.0, 100000000.0));
}

// Moves each channel half of the way that is left to 255: 100 becomes 177, 0 becomes 127, and 255
// stays.
COLORREF LighterRelief(COLORREF c)
{
    auto up = [](int v) { return v + (255 - v) / 2; };
    return RGB(up(GetRValue(c)), up(GetGValue(c)), up(GetBValue(c)));
}

// Keeps three quarters of each channel, rounded down: 100 becomes 75. Black stays black, so the
// dark bands of a black border do not stand out from it.
COLORREF DarkerRelief(COLORREF c)
{
    auto down = [](int v) { return 3 * v / 4; };
    return RGB(down(GetRValue(c)), down(GetGValue(c)), down(GetBValue(c)));
}

// A computed corner point: each coordinate plus 0.5, truncated.
POINT Rounded(double x, double y) { return POINT{int(x + 0.5), int(y + 0.5)}; }

} // namespace

// Points are relative to the frame's top left corner. The first one also serves as the surface's
// offset in the frame, so the point a caller starts with matters. Offset and child both go in at
// the head, which keeps the two in step.
void CTextRect::AddBorderSurface(const POINT* points, int count, COLORREF color)
{
    CSettings style;
    style.m_fillColor = color;
    auto* surface = new CSurface;
    surface->BuildPolygons(points, &count, 1, &style, CSurface::kLayoutPolygons, 0);
    surface->SetParent(this);
    AddOffsetsHead(&points[0]);
    AddChildHead(points[0].x, points[0].y, surface);
}

// Grows the object's rectangle by what its border adds outside, and returns it as it is for other
// objects or a frame without a border. The halving for cells must match ApplyBorder: a 2-point
// border adds 71420 on each side of a frame, but 35710 on each side of a cell.
CRect DrawnRect(CDraw* pObject)
{
    CRect rc;
    pObject->GetRect(&rc);
    CTextRect* frame = AsTextFrame(pObject);
    if (!frame)
        return rc;
    CSettings s;
    frame->GetSettings(&s);
    if (s.m_lineWidth <= 0)
        return rc;
    const int t = BorderThickness(s.m_lineWidth) / (frame->IsCell() ? 2 : 1);
    return CRect(ClampedDiff(rc.TopLeft(), CPoint(t, t)), ClampedSum(rc.BottomRight(), CPoint(t, t)));
}

// Builds the border anew from the current size of the frame. A null style keeps the stored width,
// colour and dash style, as after reading a document; otherwise those three are stored first.
void CTextRect::ApplyBorder(const CSettings* pStyle)
{
    DeleteAllChildren();
    if (pStyle) {
        m_settings.m_lineWidth = pStyle->m_lineWidth;
        m_settings.m_lineColor = pStyle->m_lineColor;
        m_settings.m_dashStyle = pStyle->m_dashStyle;
    }
    // The old surfaces are gone by now, so a width of zero is how a border is taken away.
    if (m_settings.m_lineWidth <= 0)
        return;
    const bool cell = IsCell() != FALSE;
    int t = BorderThickness(m_settings.m_lineWidth);
    // From here on t is the reach on one side of the edge; the cell's border extends t outwards
    // and t inwards.
    if (cell)
        t /= 2;
    const int w = m_rect.Width(), h = m_rect.Height();
    const std::array<POINT, 4> c = {POINT{0, 0}, POINT{w, 0}, POINT{w, h}, POINT{0, h}};
    // The corner arrays all run top left, top right, bottom right, bottom left. The side loop and
    // the bevel index them by that order.
    const std::array<POINT, 4> outer = {POINT{-t, -t}, POINT{w + t, -t}, POINT{w + t, h + t}, POINT{-t, h + t}};
    // A cell's border is centred on its edge; any other frame's lies outside.
    const std::array<POINT, 4> inner =
        cell ? std::array<POINT, 4>{POINT{t, t}, POINT{w - t, t}, POINT{w - t, h - t}, POINT{t, h - t}} : c;
    const COLORREF color = m_settings.m_lineColor;
    const int dash = m_settings.m_dashStyle;
    // Bits 0x08 left, 0x10 top, 0x20 right, 0x40 bottom hide a side.
    const int hidden = dash & 0x78;
    if (hidden == 0) {
        // One outline makes the whole band: round the outside one way, then across to the inside
        // and back round the other way, which leaves the middle open.
        const POINT ring[10] = {outer[0], outer[1], outer[2], outer[3], outer[0],
                                inner[0], inner[3], inner[2], inner[1], inner[0]};
        AddBorderSurface(ring, 10, color);
    } else {
        auto shown = [&](int k) { return (hidden & (0x08 << k)) == 0; };
        // Side k runs from corner k - 1 to corner k: 0 left, 1 top, 2 right, 3 bottom.
        for (int k = 0; k < 4; ++k) {
            if (!shown(k))
                continue;
            // The same number names the corner where side k starts and the side that ends there:
            // for the left side, k = 0, it is 3, the bottom left corner and the bottom side.
            const int p = (k + 3) % 4;
            const POINT ok = outer[size_t(k)], op = outer[size_t(p)];
            const POINT ik = inner[size_t(k)], ip = inner[size_t(p)];
            POINT m[5] = {op, ok, ik, ip, op};
            const bool horizontal = k == 1 || k == 3;
            // The ends are moved to the middle of the corner squares. With t = 100 outside a frame
            // of width 1000, the top side runs from x = -50 to x = 1050.
            if (horizontal) {
                m[0].x = m[3].x = (ip.x + op.x) / 2;
                m[1].x = m[2].x = (ik.x + ok.x) / 2;
            } else {
                m[0].y = m[3].y = (ip.y + op.y) / 2;
                m[1].y = m[2].y = (ik.y + ok.y) / 2;
            }
            // The first point has moved since the array was filled, so the closing point is copied
            // again.
            m[4] = m[0];
            AddBorderSurface(m, 5, color);
            // Each corner is handled once, by the side that starts there, and only if both sides
            // meeting in it are shown. Beside a hidden side the end stays cut in the middle of the
            // square.
            if (shown(p)) {
                // The outer half of the corner square the two sides share.
                const POINT r = horizontal ? POINT{op.x, m[3].y} : POINT{m[3].x, op.y};
                const POINT corner[5] = {m[0], m[3], r, op, m[0]};
                AddBorderSurface(corner, 5, color);
            }
        }
    }
    if (dash & 0x06) {
        // The bevel: outer third light on top and left, dark on right and
        // bottom, the inner third the other way round, on every side.
        const double d1 = t / 3.0, d2 = 2.0 * t / 3.0;
        const COLORREF light = LighterRelief(color), dark = DarkerRelief(color);
        // Each band is an L along two sides. Its ends are cut slantwise at the top right and
        // bottom left corners, where light and dark meet.
        const POINT outerTopLeft[7] = {outer[0], outer[1], Rounded(c[1].x + d2, c[1].y - d2),
                                       Rounded(c[0].x - d2, c[0].y - d2), Rounded(c[3].x - d2, c[3].y + d2),
                                       outer[3], outer[0]};
        const POINT innerBottomRight[7] = {inner[2], inner[1], Rounded(c[1].x + d1, c[1].y - d1),
                                           Rounded(c[2].x + d1, c[2].y + d1), Rounded(c[3].x - d1, c[3].y + d1),
                                           inner[3], inner[2]};
        const POINT innerTopLeft[7] = {inner[0], inner[1], Rounded(c[1].x + d1, c[1].y - d1),
                                       Rounded(c[0].x - d1, c[0].y - d1), Rounded(c[3].x - d1, c[3].y + d1),
                                       inner[3], inner[0]};
        const POINT outerBottomRight[7] = {outer[2], outer[1], Rounded(c[1].x + d2, c[1].y - d2),
                                           Rounded(c[2].x + d2, c[2].y + d2), Rounded(c[3].x - d2, c[3].y + d2),
                                           outer[3], outer[2]};
        AddBorderSurface(outerTopLeft, 7, light);
        AddBorderSurface(innerBottomRight, 7, light);
        AddBorderSurface(innerTopLeft, 7, dark);
        AddBorderSurface(outerBottomRight, 7, dark);
    }
}

// Replaces the background with one of the frame's present size. The style is only used here, not
// stored: a caller that brings new settings must put them in m_settings itself.
void CTextRect::BuildBackground(const CSettings& style)
{
    m_pBackground.reset();
    const int w = m_rect.Width(), h = m_rect.Height();
    const POINT points[5] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    const int count = 5;
    auto surface = std::make_unique<CSurface>();
    surface->BuildPolygons(points, &count, 1, &style, CSurface::kLayoutPolygons, 0);
    surface->SetParent(this);
    m_pBackground = std::move(surface);
}

// The group tells which setting was changed. The tests run in order and the first that applies
// ends the call, so their order decides what a change does.
void CTextRect::ApplySettings(CSettings s, int group, BOOL)
{
    // This comes before the editing test, so the shadow colour can change while the text is being
    // edited.
    if (group == 15) {
        m_settings.m_shadowColor = s.m_shadowColor;
        if (CDraw* extrusion = GetExtrusionObject())
            extrusion->ApplySettings(s, group, FALSE);
        return;
    }
    if (GetEditState() != 0) {
        // While edited, the fill colour is the colour of the text typed next.
        if (group == 11 && m_story)
            m_story->SetPendingColor(s.m_fillColor);
        return;
    }
    // A fill that only changes colour is recoloured in place rather than built again. Groups 7 and
    // 10 are kept out so that they reach the border code at the end.
    if (m_settings.m_fillKind != 0 && group != 7 && group != 10 &&
        (s.m_fillColor != m_settings.m_fillColor || s.m_secondColor != m_settings.m_secondColor)) {
        if (m_pBackground)
            m_pBackground->SetColors(s.m_fillColor, s.m_secondColor);
        SetColors(s.m_lineColor, s.m_secondColor);
        m_settings.m_fillColor = s.m_fillColor;
        m_settings.m_secondColor = s.m_secondColor;
        return;
    }
    // Group 14 can create, replace or remove a fill; group 18 acts only on one that exists. A fill
    // kind of 0 leaves the frame without a background.
    if (group == 14 || (group == 18 && m_pBackground)) {
        m_pBackground.reset();
        if (s.m_fillKind != 0)
            BuildBackground(s);
        m_settings = s;
        return;
    }
    // Group 10 rebuilds the border only when the line colour really differs; group 7 does so every
    // time.
    if (group == 7 || (group == 10 && s.m_lineColor != m_settings.m_lineColor))
        ApplyBorder(&s);
}

// Collects the source's format in attr and alignment, then applies it to the whole text through a
// temporary selection. Nothing happens without a source or without a story of its own.
void CTextRect::ApplyFormatFrom(CTextDraw* pSource)
{
    if (!pSource || !m_story)
        return;
    m_story->SelectAll(FALSE);
    CSettings style;
    pSource->GetSettings(&style);
    // The frame's own format is the starting point, so fields that a source other than a frame
    // does not supply keep their values.
    CCharAttr attr = m_story->m_typingCharAttr;
    int alignment = m_story->m_typingParAttr.m_alignment;
    CTextRect* frame = AsTextFrame(pSource);
    if (frame && frame->m_story) {
        attr = frame->m_story->m_typingCharAttr;
        alignment = frame->m_story->m_typingParAttr.m_alignment;
        m_nMargin = frame->m_nMargin;
        m_nVerticalJustification = frame->m_nVerticalJustification;
        CExtrusionParams params;
        frame->GetExtrusionParams(&params);
        BuildExtrusion(&params);
        if (style.m_lineWidth > 0)
            ApplyBorder(&style);
        // The border comes first because group 14 then stores the whole style in m_settings.
        if (style.m_fillKind != 0)
            ApplySettings(style, 14, 0);
    } else {
        CString face;
        int height = 0, charSet = 0;
        BOOL bold = FALSE, italic = FALSE, underline = FALSE;
        // The call also fills in alignment. The colour of such a text is its fill colour, taken
        // from the style below.
        pSource->GetCharFormat(face, height, bold, italic, underline, alignment, charSet);
        LOGFONT& lf = attr.m_logFont;
        // A longer face name is cut to fit the array and still ends in a zero.
        std::snprintf(lf.lfFaceName, sizeof lf.lfFaceName, "%s", face.GetString());
        lf.lfHeight = height;
        lf.lfWeight = bold ? 700 : 400;
        lf.lfItalic = BYTE(italic);
        lf.lfUnderline = BYTE(underline);
        lf.lfCharSet = BYTE(charSet);
        attr.m_color = style.m_fillColor;
        attr.m_highlightColor = 0x02FFFFFF;
        attr.m_highlight = FALSE;
        attr.m_flags = 0;
    }
    // Every character attribute over the whole text, then measured again.
    const LOGFONT& lf = attr.m_logFont;
    const CFontCaract font(lf.lfFaceName, lf.lfCharSet);
    m_story->ApplyCharFormat(0x1FFF, &font, lf.lfWeight >= 700, lf.lfUnderline, lf.lfItalic, lf.lfHeight,
                             attr.m_color, attr.m_highlightColor, attr.m_highlight, attr.m_flag2, attr.m_flags, 0,
                             CString());
    m_story->SetAlignment(alignment);
    // The selection's ends are read before the selection is switched off. Lines are broken from
    // the new measurements, and the caret is placed last because it depends on the lines.
    m_story->MeasureRange(m_story->m_selectionAnchor, m_story->m_selectionEnd);
    m_story->m_bSelectionActive = FALSE;
    m_story->ReflowAll();
    m_story->UpdateCaret();
}
