#pragma once
// The one context in which text is measured: a memory device context
// compatible with the screen that keeps the fonts it has made, keyed by
// their LOGFONT with the widths and metrics measured in them, so that
// measuring a run again makes no font and asks no font again. Results are
// those of a freshly made font: a font's metrics do not change.
#include "drawing/DocUnits.h"
#include "platform/afx/AfxTypes.h"
#include "platform/gdi/GdiFontTypes.h"

#include <array>
#include <map>
#include <memory>
#include <string>

class CDC;
class CFont;

class CMeasureContext {
public:
    CMeasureContext();
    ~CMeasureContext();
    CMeasureContext(const CMeasureContext&) = delete;
    CMeasureContext& operator=(const CMeasureContext&) = delete;

    // The context with the font of lf selected; null when the font cannot
    // be made.
    CDC* Select(const LOGFONT& lf);
    bool CharWidth(const LOGFONT& lf, BYTE ch, int& advance);
    bool Metrics(const LOGFONT& lf, TEXTMETRIC& tm);
    // Fonts made so far (kept until kMaxFonts, then all dropped).
    size_t FontCount() const { return m_fonts.size(); }

    static constexpr size_t kMaxFonts = 256;

private:
    // A font made, with what was measured in it so far: text measures the
    // same few fonts character after character.
    struct Measured {
        std::unique_ptr<CFont> font;
        bool haveMetrics = false;
        TEXTMETRIC metrics{};
        std::array<int, 256> widths; // -1 until measured
    };
    // The entry of lf, selected into the context; null when the font
    // cannot be made.
    Measured* Entry(const LOGFONT& lf);

    std::unique_ptr<CDC> m_dc;
    std::map<std::string, Measured> m_fonts;
    Measured* m_selected = nullptr;
    // The font last asked for, as asked: the same one again needs no key.
    LOGFONT m_asked{};
};

// The application's measuring context (user-interface thread only).
CMeasureContext& MeasureContext();

// A device value at ten times the point size in document units:
// trunc(trunc(v x 1000 / 0.028) / 10). A damaged file's font can measure
// past the int range: held at its ends.
inline int MeasureUnits(double v) { return TruncLength(v * 1000.0 / 0.028) / 10; }
