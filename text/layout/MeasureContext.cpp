/*
 * Answers character widths and text metrics from a cache of fonts, asking the device context only
 * for what is not yet measured. CharWidth, Metrics and Select all go through Entry, which finds or
 * makes the font and leaves it selected, so that a device call after it measures in that font. A
 * selection therefore lasts only until another font is asked for.
 */
#include "text/layout/MeasureContext.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontMapper.h"

#include <cstddef>
#include <cstring>


CMeasureContext::CMeasureContext() : m_dc(std::make_unique<CDC>()) { m_dc->CreateCompatibleDC(nullptr); }

CMeasureContext::~CMeasureContext()
{
    // GDI does not delete a font that is still selected, so a stock font takes its place first.
    if (m_dc)
        m_dc->SelectStockObject(SYSTEM_FONT);
}

namespace {

// The same font request: every field, the face up to its end.
bool SameRequest(const LOGFONT& a, const LOGFONT& b)
{
    // Bytes behind the face's closing zero may differ between equal requests, so the face is
    // compared as a string.
    return std::memcmp(&a, &b, offsetof(LOGFONT, lfFaceName)) == 0 &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

} // namespace

CMeasureContext::Measured* CMeasureContext::Entry(const LOGFONT& lf)
{
    if (m_selected && SameRequest(lf, m_asked))
        return m_selected;
    const std::string key = FontMapper::LogFontKey(lf);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        auto font = std::make_unique<CFont>();
        if (!font->CreateFontIndirect(&lf))
            return nullptr;
        // The 257th font empties the whole cache, which ends every pointer Entry returned before.
        // Deselecting comes before clear(), for the reason given in the destructor.
        if (m_fonts.size() >= kMaxFonts) {
            m_selected = nullptr;
            m_dc->SelectStockObject(SYSTEM_FONT);
            m_fonts.clear();
        }
        it = m_fonts.emplace(key, Measured{}).first;
        it->second.font = std::move(font);
        it->second.widths.fill(-1);
    }
    Measured* entry = &it->second;
    if (m_selected != entry) {
        m_dc->SelectObject(entry->font.get());
        m_selected = entry;
    }
    m_asked = lf;
    return entry;
}

CDC* CMeasureContext::Select(const LOGFONT& lf) { return Entry(lf) ? m_dc.get() : nullptr; }

bool CMeasureContext::CharWidth(const LOGFONT& lf, BYTE ch, int& advance)
{
    Measured* entry = Entry(lf);
    if (!entry)
        return false;
    int& width = entry->widths[ch];
    if (width < 0 && !m_dc->GetCharWidth(ch, ch, &width)) {
        // Marks the width as unmeasured again, so the next call asks the device once more.
        width = -1;
        return false;
    }
    advance = width;
    return true;
}

bool CMeasureContext::Metrics(const LOGFONT& lf, TEXTMETRIC& tm)
{
    Measured* entry = Entry(lf);
    if (!entry)
        return false;
    if (!entry->haveMetrics && !m_dc->GetTextMetrics(&entry->metrics))
        return false;
    entry->haveMetrics = true;
    tm = entry->metrics;
    return true;
}

CMeasureContext& MeasureContext()
{
    static CMeasureContext context;
    return context;
}
