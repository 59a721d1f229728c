#pragma once
// The measuring font of graphic text: a memory device context at the
// screen's resolution with a font made at 10 units per point, so that one
// font unit is a tenth of a point.
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

// Document units per font unit of such a font (1 point = 1/2.8 mm).
inline constexpr double kGtDocPerFontUnit = 1000.0 / 0.028 / 10.0;

class TypingFont {
public:
    // lf at the given height, width 0.
    TypingFont(LOGFONT lf, int height)
    {
        m_dc.CreateCompatibleDC(nullptr);
        lf.lfHeight = height;
        lf.lfWidth = 0;
        if (m_font.CreateFontIndirect(&lf)) {
            m_pOld = m_dc.SelectObject(&m_font);
            m_bOk = m_dc.GetTextMetrics(&m_tm);
        }
    }
    ~TypingFont()
    {
        if (m_pOld)
            m_dc.SelectObject(m_pOld);
    }
    TypingFont(const TypingFont&) = delete;
    TypingFont& operator=(const TypingFont&) = delete;

    BOOL IsValid() const { return m_bOk; }
    const TEXTMETRIC& Metrics() const { return m_tm; }
    // The A, B and C widths in font units; control characters have none.
    ABC Widths(BYTE code)
    {
        ABC abc{};
        if (code != 0 && code != 9 && code != 10 && code != 13 && m_pOld)
            m_dc.GetCharABCWidths(code, code, &abc);
        return abc;
    }
    // The signed sum of the three widths.
    static int Advance(const ABC& abc) { return abc.abcA + int(abc.abcB) + abc.abcC; }

private:
    CDC m_dc;
    CFont m_font;
    CFont* m_pOld = nullptr;
    TEXTMETRIC m_tm{};
    BOOL m_bOk = FALSE;
};
