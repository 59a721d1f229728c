#pragma once
// Installed font faces and fonts at a size. FontFace reads one font file with
// FreeType in its design units (metrics, advance widths, outlines);
// RealizedFont is a LOGFONT resolved to a face, an em size and a horizontal
// scale, with the measures the device contexts report.
#include "platform/gdi/GdiFontTypes.h"

#include <QRawFont>
#include <QString>
#include <array>
#include <memory>
#include <string>
#include <vector>

struct FT_FaceRec_;

class FontFace {
public:
    // Null when the file cannot be read as a scalable font.
    static std::shared_ptr<FontFace> Load(const std::string& file, int index);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::string& File() const { return m_file; }
    const QString& Family() const { return m_family; }
    int UnitsPerEm() const { return m_upem; }
    int WinAscent() const { return m_winAscent; }
    int WinDescent() const { return m_winDescent; }
    int ExternalLeading() const { return m_externalLeading; }
    int AverageWidth() const { return m_avgWidth; }
    int MaxAdvance() const { return m_maxAdvance; }
    int UnderlinePosition() const { return m_underlinePos; } // below the baseline when negative
    int UnderlineThickness() const { return m_underlineThickness; }
    int StrikeoutPosition() const { return m_strikeoutPos; }
    int StrikeoutThickness() const { return m_strikeoutThickness; }
    bool IsFixedPitch() const { return m_fixedPitch; }
    bool HasSymbolMap() const { return m_symbolMap; }

    // Glyph of a character; symbol text (charset 2) looks the byte up in the
    // face's symbol map when it has one.
    unsigned Glyph(char32_t ch, bool symbolText) const;
    int Advance(unsigned glyph) const;
    // Horizontal extent of the glyph's outline, in design units; false for an
    // empty glyph.
    bool InkExtent(unsigned glyph, int& xMin, int& xMax) const;
    FT_FaceRec_* Face() const { return m_face; }
    // The face for painting, at a pixel size.
    QRawFont Raw(qreal pixelSize) const;

private:
    FontFace() = default;
    FT_FaceRec_* m_face = nullptr;
    std::string m_file;
    QString m_family;
    QRawFont m_raw;
    int m_upem = 2048;
    int m_winAscent = 0;
    int m_winDescent = 0;
    int m_externalLeading = 0;
    int m_avgWidth = 0;
    int m_maxAdvance = 0;
    int m_underlinePos = 0;
    int m_underlineThickness = 0;
    int m_strikeoutPos = 0;
    int m_strikeoutThickness = 0;
    bool m_fixedPitch = false;
    bool m_symbolMap = false;
    mutable std::vector<int> m_advances; // by glyph, -1 until read
};

class RealizedFont {
public:
    RealizedFont(const LOGFONT& lf, std::shared_ptr<FontFace> face);

    const LOGFONT& LogFont() const { return m_lf; }
    const FontFace& Face() const { return *m_face; }
    double Em() const { return m_em; }          // pixels per em, vertically
    double XScale() const { return m_xScale; }  // horizontal stretch from lfWidth
    double Scale() const { return m_em / m_face->UnitsPerEm(); }
    const TEXTMETRIC& Metrics() const { return m_tm; }
    bool IsSymbol() const { return m_lf.lfCharSet == SYMBOL_CHARSET; }
    const QRawFont& Raw() const { return m_raw; }

    unsigned Glyph(char32_t ch) const;
    // Advance of one character in whole device units.
    int Advance(char32_t ch) const;
    ABC AbcWidths(char32_t ch) const;

private:
    unsigned LookUpGlyph(char32_t ch) const;

    LOGFONT m_lf;
    std::shared_ptr<FontFace> m_face;
    double m_em = 16;
    double m_xScale = 1;
    TEXTMETRIC m_tm;
    QRawFont m_raw;
    bool m_wingdings = false; // symbol codes the program draws itself, as Unicode
    // Glyphs of the first 256 characters, -1 until looked up: text looks up
    // every character it measures and draws.
    mutable std::array<int, 256> m_latinGlyphs;
};
