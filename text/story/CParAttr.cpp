#include "text/story/CParAttr.h"

#include "document/CAppState.h"

namespace {
constexpr int kDefaultTabSize = 1000000; // 10 mm, without settings
}

int CParAttr::SettingsTabSize()
{
    const std::optional<ModelSettings> settings = AppState().GetSettings();
    return settings ? settings->tabSize : kDefaultTabSize;
}

CParAttr::CParAttr() : m_defaultTab(SettingsTabSize()), m_indent(std::make_unique<CNormalIndent>()) {}

CParAttr::CParAttr(const CParAttr& o)
    : m_leftIndent(o.m_leftIndent), m_rightIndent(o.m_rightIndent), m_firstLineIndent(o.m_firstLineIndent),
      m_spaceBefore(o.m_spaceBefore), m_spaceAfter(o.m_spaceAfter), m_lineSpacing(o.m_lineSpacing),
      m_tabs(o.m_tabs), m_tabCount(o.m_tabCount), m_defaultTab(o.m_defaultTab), m_alignment(o.m_alignment),
      m_indent(o.m_indent->Clone())
{
}

CParAttr& CParAttr::operator=(const CParAttr& o)
{
    if (this != &o) {
        CParAttr copy(o);
        m_leftIndent = copy.m_leftIndent;
        m_rightIndent = copy.m_rightIndent;
        m_firstLineIndent = copy.m_firstLineIndent;
        m_spaceBefore = copy.m_spaceBefore;
        m_spaceAfter = copy.m_spaceAfter;
        m_lineSpacing = copy.m_lineSpacing;
        m_tabs = std::move(copy.m_tabs);
        m_tabCount = copy.m_tabCount;
        m_defaultTab = copy.m_defaultTab;
        m_alignment = copy.m_alignment;
        m_indent = std::move(copy.m_indent);
    }
    return *this;
}

CParAttr::~CParAttr() = default;

void CParAttr::SetIndent(const CIndent& label) { m_indent = label.Clone(); }

void CParAttr::GetTabStops(unsigned& count, int& defaultTab, Vector<CTab>& tabs) const
{
    count = m_tabCount;
    defaultTab = m_defaultTab;
    tabs = m_tabs;
}
