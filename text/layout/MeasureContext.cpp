#include "text/layout/MeasureContext.h"

#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/FontMapper.h"


CMeasureContext::CMeasureContext() : m_dc(std::make_unique<CDC>()) { m_dc->CreateCompatibleDC(nullptr); }

CMeasureContext::~CMeasureContext()
{
    if (m_dc)
        m_dc->SelectStockObject(SYSTEM_FONT);
}

CDC* CMeasureContext::Select(const LOGFONT& lf)
{
    const std::string key = FontMapper::LogFontKey(lf);
    auto it = m_fonts.find(key);
    if (it == m_fonts.end()) {
        auto font = std::make_unique<CFont>();
        if (!font->CreateFontIndirect(&lf))
            return nullptr;
        if (m_fonts.size() >= kMaxFonts) {
            m_selected = nullptr;
            m_dc->SelectStockObject(SYSTEM_FONT);
            m_fonts.clear();
        }
        it = m_fonts.emplace(key, std::move(font)).first;
    }
    if (m_selected != it->second.get()) {
        m_dc->SelectObject(it->second.get());
        m_selected = it->second.get();
    }
    return m_dc.get();
}

bool CMeasureContext::CharWidth(const LOGFONT& lf, BYTE ch, int& advance)
{
    CDC* dc = Select(lf);
    return dc && dc->GetCharWidth(ch, ch, &advance);
}

bool CMeasureContext::Metrics(const LOGFONT& lf, TEXTMETRIC& tm)
{
    CDC* dc = Select(lf);
    return dc && dc->GetTextMetrics(&tm);
}

CMeasureContext& MeasureContext()
{
    static CMeasureContext context;
    return context;
}
