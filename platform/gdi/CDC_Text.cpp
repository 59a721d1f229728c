// Text of CDC: bytes in the selected font's character set, drawn as Unicode
// glyphs placed at whole-unit advances, so that measuring and drawing agree.
#include "platform/gdi/CDC.h"

#include "platform/afx/CString.h"
#include "platform/afx/CodePage.h"
#include "platform/gdi/FontFace.h"
#include "platform/gdi/FontMapper.h"

#include <QGlyphRun>
#include <QPainter>
#include <cmath>
#include <cstring>

// Realize answers null when no font is selected or the handle is not a font; the stock system font
// then stands in, so callers get null only if that cannot be resolved either.
std::shared_ptr<RealizedFont> CDC::Font() const
{
    auto font = CFont::Realize(m_state.font.get());
    return font ? font : CFont::Realize(GetStockObject(SYSTEM_FONT));
}

// In print preview, sizes come from the font of the attribute context, while TextLine still draws
// with Font(). The extent, width and metrics queries below go through here; GetTextFace and
// DrawText do not.
std::shared_ptr<RealizedFont> CDC::MeasureFont() const
{
    return IsPrintPreview() ? m_hAttribDC->Font() : Font();
}

// A null text gives an empty string. A negative count means the text ends at its zero byte, so
// only then must it be terminated. The code page follows the character set of the selected font,
// so the same bytes can give other characters once another font is selected.
QString CDC::ToUnicode(LPCTSTR text, int count) const
{
    if (!text)
        return QString();
    if (count < 0)
        count = int(std::strlen(text));
    const auto font = Font();
    const int charset = font ? font->LogFont().lfCharSet : ANSI_CHARSET;
    return CodePage::ToUnicode(std::string_view(text, size_t(count)), CodePage::FromCharset(charset));
}

// Only the low byte counts, so 0x141 is read as 0x41. A byte that converts to nothing gives 0.
char32_t CDC::CharOf(UINT byte) const
{
    const char c = char(byte & 0xFF);
    const QString s = ToUnicode(&c, 1);
    return s.isEmpty() ? 0 : s[0].unicode();
}

// Draws one line at (x, y) as the text alignment says (or top-left when
// useAlign is false); answers its advance.
int CDC::TextLine(int x, int y, const QString& text, const RECT* rect, UINT options, const int* dx, bool useAlign)
{
    const auto font = Font();
    // Without a font or a device the current position stays where it was, since this comes before
    // the update below.
    if (!font || !m_hDC)
        return 0;
    const TEXTMETRIC& tm = font->Metrics();
    std::vector<int> advances(size_t(text.size()));
    int total = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A caller's dx replaces both the font's advance and the extra character spacing. It is
        // indexed by converted UTF-16 unit, so it needs one entry for each of these. The advances
        // are kept because recording and drawing must use the same ones.
        advances[size_t(i)] = dx ? dx[i] : font->Advance(text[i].unicode()) + m_state.charExtra;
        total += advances[size_t(i)];
    }
    const UINT align = useAlign ? m_state.textAlign : (TA_LEFT | TA_TOP);
    // With TA_UPDATECP the given x and y are ignored and the line starts at the current position,
    // which must be read before it is moved below.
    if (align & TA_UPDATECP) {
        x = m_state.pos.x;
        y = m_state.pos.y;
    }
    // TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE that of TA_BOTTOM. Each therefore
    // serves as the mask of its whole field, and the values must be compared for equality, not
    // tested as flags.
    const UINT horz = align & TA_CENTER;
    const UINT vert = align & TA_BASELINE;
    // Offsets from the reference point: for a total of 50, centred text starts at -25,
    // right-aligned text at -50 and left-aligned text at 0.
    const int startX = horz == TA_CENTER ? -total / 2 : horz == TA_RIGHT ? -total : 0;
    // With ascent 12 and descent 3, the baseline lies 12 below y for top alignment, 3 above it for
    // bottom alignment and on it for TA_BASELINE.
    const int baseline = vert == TA_BASELINE ? 0 : vert == TA_BOTTOM ? -tm.tmDescent : tm.tmAscent;
    if (align & TA_UPDATECP)
        m_state.pos.x += horz == TA_RIGHT ? -total : horz == TA_CENTER ? 0 : total;
    // The current position has been moved by now, so it advances whether the line is recorded or
    // painted. TA_UPDATECP is taken out because x and y already hold the resolved position. A true
    // answer ends the work here, with nothing painted.
    if (RecordTextLine(x, y, align & ~UINT(TA_UPDATECP), text, rect, options, advances))
        return total;

    QTransform toDevice;
    toDevice.translate(x, y);
    const bool turned = font->LogFont().lfEscapement != 0;
    // Escapement is in tenths of a degree counterclockwise, while Qt turns clockwise for positive
    // angles with y pointing down. Hence the sign: 900 becomes -90 and the text runs upwards.
    toDevice.rotate(-font->LogFont().lfEscapement / 10.0);
    const bool opaqueCell = m_state.bkMode == OPAQUE;
    const QColor textColour(QRgbFromColorRef(m_state.textColor)), bkColour(QRgbFromColorRef(m_state.bkColor));
    PaintWith(
        [&](QPainter& p) {
            // The rectangle is filled before the text transformation is set, so it does not turn
            // with the text, and before the test for empty text, so a call with no text can still
            // paint it.
            if (rect && (options & ETO_OPAQUE))
                p.fillRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top), bkColour);
            if (rect && (options & ETO_CLIPPED))
                p.setClipRect(QRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top),
                              Qt::IntersectClip);
            if (text.isEmpty())
                return;
            // Upright text in an unscaled face on an untransformed painter is
            // placed in device units: a transformation set and reset around
            // each run costs the PDF device a saved and restored state, and
            // its pen and brush written again.
            const bool placed = !turned && font->XScale() == 1.0 && p.worldTransform().type() == QTransform::TxNone;
            // The reference point must be applied once: either added to each coordinate here, or
            // left to toDevice, in which case the origin is zero.
            const QPoint origin = placed ? QPoint(x, y) : QPoint(0, 0);
            // The drawing transformation, set by PaintWith, maps the text too.
            if (!placed)
                p.setTransform(toDevice * p.worldTransform());
            if (opaqueCell)
                p.fillRect(QRect(startX, baseline - tm.tmAscent, total, tm.tmHeight).translated(origin), bkColour);
            const double s = font->Scale();
            // The position is the bar's top edge measured upwards from the baseline, in the face's
            // own units. The thickness never falls below one unit, so that bars of small fonts do
            // not vanish.
            auto bar = [&](int position, int thickness) {
                const int h = std::max(1, int(std::lround(thickness * s)));
                p.fillRect(QRect(startX, baseline - int(std::lround(position * s)), total, h).translated(origin),
                           textColour);
            };
            // Half the thickness is added so that the bar is centred on the underline position.
            // With position -100, thickness 50 and scale 0.04, the top is -75, thus 3 below the
            // baseline, and the bar is 2 high. Bars are painted before the horizontal scale is
            // set, because their width is already the final one.
            if (font->LogFont().lfUnderline)
                bar(font->Face().UnderlinePosition() + font->Face().UnderlineThickness() / 2,
                    font->Face().UnderlineThickness());
            if (font->LogFont().lfStrikeOut)
                bar(font->Face().StrikeoutPosition(), font->Face().StrikeoutThickness());
            QList<quint32> glyphs;
            QList<QPointF> positions;
            glyphs.reserve(text.size());
            positions.reserve(text.size());
            double pen = startX;
            for (qsizetype i = 0; i < text.size(); ++i) {
                glyphs.append(font->Glyph(text[i].unicode()));
                // The painter is scaled by XScale afterwards, which would stretch the gaps too.
                // Dividing first cancels that: a pen at 30 with scale 1.5 is stored as 20 and
                // lands on 30 again, so only the glyph shapes widen.
                positions.append(QPointF(pen / font->XScale() + origin.x(), baseline + origin.y()));
                pen += advances[size_t(i)];
            }
            QGlyphRun run;
            run.setRawFont(font->Raw());
            run.setGlyphIndexes(glyphs);
            run.setPositions(positions);
            if (!placed)
                p.scale(font->XScale(), 1.0);
            // Glyphs are filled with the pen: a figure may have left a null,
            // dashed or patterned pen of the same colour, which draws no text
            // (or other text). An equal pen is not set again, since that
            // still costs the engine an update.
            const QPen textPen(textColour);
            if (p.pen() != textPen)
                p.setPen(textPen);
            p.drawGlyphRun(QPointF(0, 0), run);
            if (!placed)
                p.resetTransform();
        },
        R2_COPYPEN);
    return total;
}

BOOL CDC::TextOut(int x, int y, LPCTSTR text, int count)
{
    Record("TextOut", {x, y, count});
    TextLine(x, y, ToUnicode(text, count), nullptr, 0, nullptr, true);
    return TRUE;
}

BOOL CDC::TextOut(int x, int y, const CString& text) { return TextOut(x, y, text.GetString(), text.GetLength()); }

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count, const int* dx)
{
    Record("ExtTextOut", {x, y, options, count});
    // A null text is passed with count 0 and converts to an empty string, which leaves just the
    // rectangle to paint.
    TextLine(x, y, ToUnicode(text, text ? int(count) : 0), rect, options, dx, true);
    return TRUE;
}

BOOL CDC::ExtTextOut(int x, int y, UINT options, LPCRECT rect, const CString& text, const int* dx)
{
    return ExtTextOut(x, y, options, rect, text.GetString(), UINT(text.GetLength()), dx);
}

// Adds the same advances and extra spacing as TextLine does without dx: three characters of
// advance 7 with extra 1 give 24. Line breaks are not interpreted, so the height is that of one
// line.
CSize CDC::GetTextExtent(LPCTSTR text, int count) const
{
    const auto font = MeasureFont();
    if (!font)
        return CSize();
    const QString s = ToUnicode(text, count);
    int width = 0;
    for (QChar c : s)
        width += font->Advance(c.unicode()) + m_state.charExtra;
    return CSize(width, font->Metrics().tmHeight);
}

CSize CDC::GetTextExtent(const CString& text) const { return GetTextExtent(text.GetString(), text.GetLength()); }

BOOL CDC::GetTextExtentPoint32(LPCTSTR text, int count, SIZE* size) const
{
    if (!size)
        return FALSE;
    *size = GetTextExtent(text, count);
    return TRUE;
}

// The array must hold last - first + 1 entries. The extra character spacing is not included,
// unlike in GetTextExtent.
BOOL CDC::GetCharWidth(UINT first, UINT last, int* widths) const
{
    const auto font = MeasureFont();
    if (!font || !widths || last < first)
        return FALSE;
    for (UINT c = first; c <= last; ++c) {
        widths[c - first] = font->Advance(CharOf(c));
    }
    return TRUE;
}

BOOL CDC::GetCharABCWidths(UINT first, UINT last, ABC* abc) const
{
    const auto font = MeasureFont();
    if (!font || !abc || last < first)
        return FALSE;
    for (UINT c = first; c <= last; ++c) {
        abc[c - first] = font->AbcWidths(CharOf(c));
    }
    return TRUE;
}

BOOL CDC::GetTextMetrics(TEXTMETRIC* metrics) const
{
    const auto font = MeasureFont();
    if (!font || !metrics)
        return FALSE;
    *metrics = font->Metrics();
    return TRUE;
}

int CDC::GetTextFace(int count, LPTSTR faceName) const
{
    const auto font = Font();
    if (!font)
        return 0;
    const std::string name = font->LogFont().lfFaceName;
    // Without a buffer the answer counts the terminating zero; with one it does not. For "Arial"
    // that is 6 without a buffer, while a count of 4 stores "Ari" and answers 3.
    if (!faceName || count <= 0)
        return int(name.size()) + 1;
    const int n = std::min(int(name.size()), count - 1);
    std::memcpy(faceName, name.data(), size_t(n));
    faceName[n] = 0;
    return n;
}

namespace {
// The script a character set writes, as the system names it.
const char* ScriptName(BYTE charset)
{
    switch (charset) {
    case ANSI_CHARSET: return "Occidental";
    case EASTEUROPE_CHARSET: return "Europe centrale";
    case RUSSIAN_CHARSET: return "Cyrillique";
    case GREEK_CHARSET: return "Grec";
    case TURKISH_CHARSET: return "Turc";
    case BALTIC_CHARSET: return "Baltique";
    case SYMBOL_CHARSET: return "Symbole";
    default: return "";
    }
}
} // namespace

// The callback's LOGFONT is the first member of an ENUMLOGFONTEX, whose
// script name it may read, as on the system.
int CDC::EnumFontFamiliesEx(LOGFONT* logFont, FONTENUMPROC proc, LPARAM lParam, DWORD) const
{
    if (!logFont || !proc)
        return 0;
    // This is the answer when nothing matches, and the callback is then not called.
    int result = 1;
    // The name may fill the whole array without a zero, so the length is bounded.
    const std::string wanted(logFont->lfFaceName, strnlen(logFont->lfFaceName, LF_FACESIZE));
    for (const FontMapper::Family& family : FontMapper::Instance().Families()) {
        // An empty name matches every family; otherwise the comparison is exact, including case.
        if (!wanted.empty() && wanted != family.name)
            continue;
        for (BYTE charset : family.charsets) {
            // DEFAULT_CHARSET lets all character sets through, so a family is reported once for
            // each set it covers.
            if (logFont->lfCharSet != DEFAULT_CHARSET && logFont->lfCharSet != charset)
                continue;
            ENUMLOGFONTEX elf;
            elf.elfLogFont.lfCharSet = charset;
            elf.elfLogFont.lfWeight = FW_NORMAL;
            elf.elfLogFont.lfOutPrecision = OUT_TT_PRECIS;
            elf.elfLogFont.lfPitchAndFamily = family.fixedPitch ? FIXED_PITCH : VARIABLE_PITCH;
            std::strncpy(elf.elfLogFont.lfFaceName, family.name.c_str(), LF_FACESIZE - 1);
            std::strncpy(elf.elfFullName, family.name.c_str(), LF_FULLFACESIZE - 1);
            std::strncpy(elf.elfStyle, "Regular", LF_FACESIZE - 1);
            std::strncpy(elf.elfScript, ScriptName(charset), LF_FACESIZE - 1);
            TEXTMETRIC tm;
            tm.tmCharSet = charset;
            tm.tmPitchAndFamily = BYTE((family.fixedPitch ? 0 : 1) | 0x06);
            // The structures are locals of this loop, so the callback must copy what it wants to
            // keep. Zero from it ends the whole enumeration; otherwise its last answer is
            // returned.
            result = proc(&elf.elfLogFont, &tm, TRUETYPE_FONTTYPE, lParam);
            if (result == 0)
                return 0;
        }
    }
    return result;
}

// --- DrawText ----------------------------------------------------------------

namespace {

// "&x" marks a mnemonic and "&&" is one "&".
QString StripPrefixes(const QString& s)
{
    QString out;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // Skipping the mark and copying what follows handles both forms: "&File" gives "File" and
        // "A&&B" gives "A&B". A lone "&" at the end has nothing to mark and is kept.
        if (s[i] == u'&' && i + 1 < s.size())
            ++i;
        out += s[i];
    }
    return out;
}

} // namespace

// Answers at least one line, even for empty text, so DrawText then still reports the height of one
// line.
std::vector<QString> CDC::LayOutLines(const QString& text, UINT format, int width) const
{
    const auto font = Font();
    std::vector<QString> lines;
    QString all = text;
    if (format & DT_SINGLELINE) {
        all.replace(u'\r', u' ').replace(u'\n', u' ');
        lines.push_back(all);
        return lines;
    }
    // The pairs must be folded first, or each "\r\n" would count as two line ends.
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    for (const QString& para : all.split(u'\n')) {
        if (!(format & DT_WORDBREAK) || !font) {
            lines.push_back(para);
            continue;
        }
        // Break after the last space that keeps the line within the width; a
        // word longer than the width is broken where it overflows.
        QString line;
        int lineWidth = 0;
        qsizetype lastSpace = -1;
        for (QChar c : para) {
            const int w = font->Advance(c.unicode()) + m_state.charExtra;
            // A space never starts a new line; it may hang over the width. The test for an empty
            // line lets a character wider than the width stand alone instead of breaking for ever
            // before it.
            if (lineWidth + w > width && !line.isEmpty() && c != u' ') {
                // With advances of 10 and a width of 50, "ab cdef" overflows at "e": "ab" is
                // stored, the space is dropped, "cd" is carried over with its width counted again
                // as 20, and "e" then joins it.
                if (lastSpace >= 0) {
                    lines.push_back(line.left(lastSpace));
                    line = line.mid(lastSpace + 1);
                } else {
                    lines.push_back(line);
                    line.clear();
                }
                lastSpace = -1;
                lineWidth = 0;
                for (QChar k : line)
                    lineWidth += font->Advance(k.unicode()) + m_state.charExtra;
            }
            if (c == u' ')
                lastSpace = line.size();
            line += c;
            lineWidth += w;
        }
        lines.push_back(line);
    }
    return lines;
}

int CDC::DrawText(LPCTSTR text, int count, LPRECT rect, UINT format)
{
    const auto font = Font();
    if (!text || !rect || !font)
        return 0;
    QString s = ToUnicode(text, count);
    // Prefixes go before the layout, so that the marks take no part in widths or line breaks.
    if (!(format & DT_NOPREFIX))
        s = StripPrefixes(s);
    const std::vector<QString> lines = LayOutLines(s, format, rect->right - rect->left);
    const int lineHeight = font->Metrics().tmHeight;
    const int height = lineHeight * int(lines.size());
    std::vector<int> widths;
    int maxWidth = 0;
    for (const QString& line : lines) {
        int w = 0;
        for (QChar c : line)
            w += font->Advance(c.unicode()) + m_state.charExtra;
        widths.push_back(w);
        maxWidth = std::max(maxWidth, w);
    }
    // Only measures: the rectangle is fitted to the widest line and the full height, and nothing
    // is recorded or drawn.
    if (format & DT_CALCRECT) {
        rect->right = rect->left + maxWidth;
        rect->bottom = rect->top + height;
        return height;
    }
    Record("DrawText", {rect->left, rect->top, rect->right, rect->bottom, format});
    int y = rect->top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
        else if (format & DT_BOTTOM)
            y = rect->bottom - lineHeight;
    }
    // Kept so that the narrowing to the rectangle lasts only for this call.
    const auto clip = m_state.clip;
    if (!(format & DT_NOCLIP))
        IntersectClipRect(rect);
    for (size_t i = 0; i < lines.size(); ++i, y += lineHeight) {
        int x = rect->left;
        if (format & DT_CENTER)
            x = rect->left + (rect->right - rect->left - widths[i]) / 2;
        else if (format & DT_RIGHT)
            x = rect->right - widths[i];
        // Passing false for useAlign makes x and y the top left corner whatever text alignment is
        // set, and leaves the current position unmoved.
        TextLine(x, y, lines[i], nullptr, 0, nullptr, false);
    }
    m_state.clip = clip;
    return height;
}

int CDC::DrawText(const CString& text, LPRECT rect, UINT format)
{
    return DrawText(text.GetString(), text.GetLength(), rect, format);
}
