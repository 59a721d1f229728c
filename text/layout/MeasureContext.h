#pragma once
// The one context in which text is measured: a memory device context
// compatible with the screen that keeps the fonts it has made, keyed by
// their LOGFONT, so that measuring a run again makes no font. Results are
// those of a freshly made font: a font's metrics do not change.
#include "platform/afx/AfxTypes.h"
#include "platform/gdi/GdiFontTypes.h"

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
    std::unique_ptr<CDC> m_dc;
    std::map<std::string, std::unique_ptr<CFont>> m_fonts;
    CFont* m_selected = nullptr;
};

// The application's measuring context (user-interface thread only).
CMeasureContext& MeasureContext();

// A device value at ten times the point size in document units:
// trunc(trunc(v x 1000 / 0.028) / 10).
inline int MeasureUnits(double v) { return int(v * 1000.0 / 0.028) / 10; }
