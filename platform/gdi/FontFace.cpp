/*
 * Loads font files through FreeType and turns LOGFONT requests into measured fonts. FontFace::Load
 * gathers the metrics once, in design units, and prepares a Qt raw font for painting; glyph
 * advances are read on demand and cached. RealizedFont scales those units by em size over units
 * per em, and horizontally also by the stretch. Text measuring goes from character to glyph to
 * design-unit advance and is rounded to device units last.
 */
#include "platform/gdi/FontFace.h"

#include <algorithm>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_ADVANCES_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TAGS_H

#include <QFont>

#include <cmath>
#include <cstring>

namespace {

FT_Library Library()
{
    // Initialised once, on first use. A failure is remembered as null, and Load then answers null
    // for every file.
    static FT_Library library = [] {
        FT_Library lib = nullptr;
        if (FT_Init_FreeType(&lib) != 0)
            lib = nullptr;
        return lib;
    }();
    return library;
}

int Round(double v) { return int(std::lround(v)); }

// The "Wingdings" codes the program draws itself (the list label, the
// line-break, optional-hyphen and tab marks), as the Unicode characters the
// face it is substituted by holds; 0 for other codes.
char32_t WingdingsToUnicode(char32_t ch)
{
    // Symbol text may carry the byte itself or the byte plus 0xF000; both forms lead to the same
    // case, so 0xF06E and 0x6E each give 0x25A0.
    switch (ch >= 0xF000 && ch <= 0xF0FF ? ch - 0xF000 : ch) {
    case 0x6E: return 0x25A0; // black square
    case 0xC3: return 0x21B5; // down arrow with corner leftwards
    case 0xD9: return 0x25B2; // up-pointing triangle
    case 0xF0: return 0x21E8; // white right arrow
    default: return 0;
    }
}

// The face as Qt's font database knows it, so that PDF output can embed it
// (a face read from its file alone is drawn as paths); the file's own face
// when the database answers another one.
QRawFont FaceForPainting(FT_Face face, const std::string& file)
{
    QFont query(QString::fromUtf8(face->family_name ? face->family_name : ""));
    if (face->style_name)
        query.setStyleName(QString::fromUtf8(face->style_name));
    query.setBold(face->style_flags & FT_STYLE_FLAG_BOLD);
    query.setItalic(face->style_flags & FT_STYLE_FLAG_ITALIC);
    query.setPixelSize(16);
    QRawFont raw = QRawFont::fromFont(query);
    // Qt may answer a different face for the query. The head table holds a checksum and dates of
    // the font, so equal bytes together with an equal family name identify the same one.
    const QByteArray head = raw.isValid() ? raw.fontTable("head") : QByteArray();
    FT_ULong length = 0;
    QByteArray own;
    // With a null buffer the call only reports the table's length; the second call fills the
    // buffer.
    if (FT_Load_Sfnt_Table(face, TTAG_head, 0, nullptr, &length) == 0 && length > 0) {
        own.resize(qsizetype(length));
        FT_Load_Sfnt_Table(face, TTAG_head, 0, reinterpret_cast<FT_Byte*>(own.data()), &length);
    }
    if (!head.isEmpty() && head == own && raw.familyName() == query.family())
        return raw;
    return QRawFont(QString::fromStdString(file), 16);
}

} // namespace

std::shared_ptr<FontFace> FontFace::Load(const std::string& file, int index)
{
    FT_Face face = nullptr;
    if (!Library() || FT_New_Face(Library(), file.c_str(), index, &face) != 0)
        return nullptr;
    // Bitmap-only faces are refused. A zero em would also become a divisor in every later scaling,
    // so the face is released here, before an object owns it.
    if (!FT_IS_SCALABLE(face) || face->units_per_EM == 0) {
        FT_Done_Face(face);
        return nullptr;
    }
    std::shared_ptr<FontFace> f(new FontFace);
    f->m_face = face;
    f->m_file = file;
    f->m_family = QString::fromUtf8(face->family_name ? face->family_name : "");
    f->m_upem = face->units_per_EM;
    f->m_maxAdvance = face->max_advance_width;
    f->m_underlinePos = face->underline_position;
    f->m_underlineThickness = std::max<int>(1, face->underline_thickness);
    f->m_fixedPitch = FT_IS_FIXED_WIDTH(face);
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    // FreeType marks a missing OS/2 table with version 0xFFFF. A table whose ascent and descent
    // add up to zero is passed over as well, for the cell height is a divisor in RealizedFont.
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        f->m_winAscent = os2->usWinAscent;
        f->m_winDescent = os2->usWinDescent;
        f->m_avgWidth = os2->xAvgCharWidth;
        f->m_strikeoutPos = os2->yStrikeoutPosition;
        f->m_strikeoutThickness = std::max<int>(1, os2->yStrikeoutSize);
    } else {
        // FreeType gives the descender as a negative number below the baseline, while the Windows
        // descent is positive.
        f->m_winAscent = face->ascender;
        f->m_winDescent = -face->descender;
        f->m_strikeoutPos = f->m_winAscent / 3;
        f->m_strikeoutThickness = f->m_underlineThickness;
    }
    // Catches both a face without a usable OS/2 table and one that states no average width; half
    // an em stands in, which also keeps the later division for the stretch meaningful.
    if (f->m_avgWidth <= 0)
        f->m_avgWidth = f->m_upem / 2;
    // Extra line spacing is what the line gap adds beyond the ascent and
    // descent the cell already holds.
    if (hhea) {
        // With a cell of 2340, a hhea ascender of 1854, a descender of -434 and a line gap of 67,
        // the cell already exceeds 2288 by 52, so 15 units of leading remain. A larger excess
        // gives 0, not a negative leading.
        const int cell = f->m_winAscent + f->m_winDescent;
        f->m_externalLeading = std::max(0, hhea->Line_Gap - (cell - (hhea->Ascender - hhea->Descender)));
    }
    for (int i = 0; i < face->num_charmaps; ++i)
        if (face->charmaps[i]->encoding == FT_ENCODING_MS_SYMBOL)
            f->m_symbolMap = true;
    // At least one entry, each -1 for not yet read.
    f->m_advances.assign(size_t(std::max<FT_Long>(face->num_glyphs, 1)), -1);
    f->m_raw = FaceForPainting(face, file);
    return f;
}

FontFace::~FontFace()
{
    if (m_face)
        FT_Done_Face(m_face);
}

unsigned FontFace::Glyph(char32_t ch, bool symbolText) const
{
    if (symbolText && m_symbolMap) {
        // The selected map is state of the shared face, so the Unicode map is selected again
        // before returning; plain lookups rely on it.
        FT_Select_Charmap(m_face, FT_ENCODING_MS_SYMBOL);
        // Symbol maps usually keep their glyphs at 0xF000 and up, so byte 0x41 is looked up as
        // 0xF041. If that finds nothing, the bare low byte is tried. A result of 0 is the missing
        // glyph.
        const char32_t code = ch < 0x100 ? 0xF000 + ch : ch;
        unsigned g = FT_Get_Char_Index(m_face, code);
        if (!g)
            g = FT_Get_Char_Index(m_face, ch & 0xFF);
        FT_Select_Charmap(m_face, FT_ENCODING_UNICODE);
        return g;
    }
    return FT_Get_Char_Index(m_face, ch);
}

int FontFace::Advance(unsigned glyph) const
{
    if (glyph >= m_advances.size())
        return 0;
    int& cached = m_advances[glyph];
    if (cached < 0) {
        FT_Fixed adv = 0;
        // A failed read is stored as 0, so it is not tried again.
        cached = FT_Get_Advance(m_face, glyph, FT_LOAD_NO_SCALE, &adv) == 0 ? int(adv) : 0;
    }
    return cached;
}

bool FontFace::InkExtent(unsigned glyph, int& xMin, int& xMax) const
{
    // NO_SCALE keeps the outline in design units. Spaces have no points and end here with xMin and
    // xMax untouched.
    if (FT_Load_Glyph(m_face, glyph, FT_LOAD_NO_SCALE) != 0 || m_face->glyph->format != FT_GLYPH_FORMAT_OUTLINE ||
        m_face->glyph->outline.n_points == 0)
        return false;
    FT_BBox box;
    // The control box takes in off-curve points too, so it can be somewhat wider than the drawn
    // shape but never narrower.
    FT_Outline_Get_CBox(&m_face->glyph->outline, &box);
    xMin = int(box.xMin);
    xMax = int(box.xMax);
    return true;
}

QRawFont FontFace::Raw(qreal pixelSize) const
{
    // The size is set on a copy; m_raw stays as the common source for all sizes.
    QRawFont raw = m_raw;
    raw.setPixelSize(pixelSize);
    return raw;
}

// --- RealizedFont ------------------------------------------------------------

RealizedFont::RealizedFont(const LOGFONT& lf, std::shared_ptr<FontFace> face) : m_lf(lf), m_face(std::move(face))
{
    const FontFace& f = *m_face;
    // For a height of 16, 2048 units per em and a cell of 2288, the em is 14.32, rounded to 14. A
    // height of 0 counts as 16, and -16 gives an em of exactly 16.
    const int cell = f.WinAscent() + f.WinDescent();
    // A negative height is the em size; a positive one the cell height.
    if (lf.lfHeight < 0)
        m_em = -double(lf.lfHeight);
    else
        m_em = std::max(1L, std::lround(double(lf.lfHeight ? lf.lfHeight : 16) * f.UnitsPerEm() / cell));
    // Design units to pixels. A positive lfWidth asks for an average width, so the stretch is that
    // width over the natural one: 12 against 6 gives 2. Otherwise the stretch stays 1.
    const double s = m_em / f.UnitsPerEm();
    // A stretch beyond a hundred times makes glyph pictures the font
    // engine cannot allocate; no real text asks for one.
    if (lf.lfWidth > 0)
        m_xScale = std::clamp(lf.lfWidth / std::max(1e-9, f.AverageWidth() * s), 0.01, 100.0);
    // Ascent and descent are rounded separately and the height is their sum, so the three agree.
    // With an em of 14 over 2048, ascent 1854 gives 13 and descent 434 gives 3: height 16,
    // internal leading 2.
    m_tm.tmAscent = Round(f.WinAscent() * s);
    m_tm.tmDescent = Round(f.WinDescent() * s);
    m_tm.tmHeight = m_tm.tmAscent + m_tm.tmDescent;
    m_tm.tmInternalLeading = std::max(0, m_tm.tmHeight - Round(m_em));
    m_tm.tmExternalLeading = Round(f.ExternalLeading() * s);
    m_tm.tmAveCharWidth = Round(f.AverageWidth() * s * m_xScale);
    m_tm.tmMaxCharWidth = Round(f.MaxAdvance() * s * m_xScale);
    m_tm.tmWeight = lf.lfWeight ? lf.lfWeight : FW_NORMAL;
    m_tm.tmDigitizedAspectX = m_tm.tmDigitizedAspectY = 96;
    m_tm.tmFirstChar = 0x1E;
    m_tm.tmLastChar = 0xFF;
    m_tm.tmDefaultChar = 0x1F;
    m_tm.tmBreakChar = 0x20;
    m_tm.tmItalic = lf.lfItalic ? 1 : 0;
    m_tm.tmUnderlined = lf.lfUnderline ? 1 : 0;
    m_tm.tmStruckOut = lf.lfStrikeOut ? 1 : 0;
    // Bit 0 set means variable pitch; 2 and 4: outline (TrueType) font.
    m_tm.tmPitchAndFamily = BYTE((f.IsFixedPitch() ? 0 : 1) | 0x02 | 0x04 | (lf.lfPitchAndFamily & 0xF0));
    m_tm.tmCharSet = lf.lfCharSet == DEFAULT_CHARSET ? ANSI_CHARSET : lf.lfCharSet;
    m_raw = f.Raw(m_em);
    // Must be filled before the first Glyph call, which takes any value not below zero as a cached
    // glyph.
    m_latinGlyphs.fill(-1);
    m_wingdings = QString::fromLatin1(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)))
                      .compare(QLatin1String("Wingdings"), Qt::CaseInsensitive) == 0;
}

unsigned RealizedFont::Glyph(char32_t ch) const
{
    if (ch < m_latinGlyphs.size()) {
        int& cached = m_latinGlyphs[ch];
        if (cached < 0)
            cached = int(LookUpGlyph(ch));
        return unsigned(cached);
    }
    return LookUpGlyph(ch);
}

unsigned RealizedFont::LookUpGlyph(char32_t ch) const
{
    // Known marks go through the Unicode map even when the charset is symbol; other Wingdings
    // codes fall through to the ordinary lookup.
    if (m_wingdings)
        if (const char32_t u = WingdingsToUnicode(ch))
            return m_face->Glyph(u, false);
    return m_face->Glyph(ch, IsSymbol());
}

int RealizedFont::Advance(char32_t ch) const
{
    // Rounded per character, so a text width summed from these advances can differ from the
    // rounded width of the unrounded sum.
    return Round(m_face->Advance(Glyph(ch)) * Scale() * m_xScale);
}

ABC RealizedFont::AbcWidths(char32_t ch) const
{
    const unsigned g = Glyph(ch);
    const int advance = Advance(ch);
    ABC abc;
    int xMin = 0, xMax = 0;
    if (!m_face->InkExtent(g, xMin, xMax)) {
        // Nothing to draw: a one-unit black box, the rest after it.
        abc.abcA = 0;
        abc.abcB = 1;
        abc.abcC = advance - 1;
        return abc;
    }
    const double s = Scale() * m_xScale;
    // Left edge rounded down and right edge up, so the black box holds all the ink. Ink from -0.4
    // to 7.2 with an advance of 8 gives A = -1, B = 9 and C = 0; the three always add up to the
    // advance.
    abc.abcA = int(std::floor(xMin * s));
    abc.abcB = UINT(std::max(1, int(std::ceil(xMax * s)) - abc.abcA));
    abc.abcC = advance - abc.abcA - int(abc.abcB);
    return abc;
}
