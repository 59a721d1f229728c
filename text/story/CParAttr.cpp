/*
 * Keeps one paragraph's formatting and the label object it owns. Copying, assigning and setting a
 * label all go through Clone, so two paragraphs do not share a label and the pointer is never
 * null. Storing and loading walk the same field order, with the label's kind ahead of its own
 * fields so that the right class exists before they are read.
 */
#include "text/story/CParAttr.h"

#include "document/CAppState.h"
#include "platform/afx/CArchive.h"

#include <algorithm>
#include <vector>

namespace {
constexpr int kDefaultTabSize = 1000000; // 10 mm, without settings
}

// The setting is read at each call. A paragraph takes it at construction and keeps its own
// m_defaultTab, so a later change of the setting does not reach it.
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
    // The clone is made before any member changes, so if it throws the target keeps its old state.
    if (this != &o) {
        // The tab stops go into the block already there: the typing
        // attributes take a paragraph's at every caret move.
        std::unique_ptr<CIndent> indent = o.m_indent->Clone();
        m_tabs = o.m_tabs;
        m_leftIndent = o.m_leftIndent;
        m_rightIndent = o.m_rightIndent;
        m_firstLineIndent = o.m_firstLineIndent;
        m_spaceBefore = o.m_spaceBefore;
        m_spaceAfter = o.m_spaceAfter;
        m_lineSpacing = o.m_lineSpacing;
        m_tabCount = o.m_tabCount;
        m_defaultTab = o.m_defaultTab;
        m_alignment = o.m_alignment;
        m_indent = std::move(indent);
    }
    return *this;
}

CParAttr::~CParAttr() = default;

// The clone is complete before the old label is released, so passing this paragraph's own label
// works.
void CParAttr::SetIndent(const CIndent& label) { m_indent = label.Clone(); }

// Only the first count entries of tabs are tab stops; the vector may be longer, as it starts with
// five slots.
void CParAttr::GetTabStops(unsigned& count, int& defaultTab, Vector<CTab>& tabs) const
{
    count = m_tabCount;
    defaultTab = m_defaultTab;
    tabs = m_tabs;
}

void CParAttr::Store(CArchive& ar) const
{
    ar << LONG(m_leftIndent) << LONG(m_rightIndent) << LONG(m_firstLineIndent) << LONG(m_spaceBefore)
       << LONG(m_spaceAfter) << LONG(m_lineSpacing) << LONG(m_alignment) << DWORD(m_tabCount)
       << LONG(m_defaultTab);
    for (unsigned i = 0; i < m_tabCount; ++i)
        ar << LONG(m_tabs[i].m_position) << LONG(m_tabs[i].m_kind);
    ar << DWORD(m_indent->GetKind());
    m_indent->Store(ar);
}

// The members are set only after the whole record has been read, so damaged bytes leave the
// paragraph as it was.
void CParAttr::Load(CArchive& ar, int s)
{
    LONG v[7];
    for (LONG& x : v)
        ar >> x;
    DWORD tabCount = 0;
    LONG defaultTab = 0;
    ar >> tabCount >> defaultTab;
    if (tabCount > kMaxTabs)
        ThrowArchiveBadFormat(ar);
    // Read before sizing: a count the bytes do not hold ends at their end.
    std::vector<CTab> tabs;
    for (DWORD i = 0; i < tabCount; ++i) {
        LONG position = 0, kind = 0;
        ar >> position >> kind;
        tabs.push_back(CTab{position, kind});
    }
    std::unique_ptr<CIndent> label;
    if (s > 4) {
        DWORD kind = 0;
        ar >> kind;
        // The kind is unsigned in the record. Anything above 2 is passed as -1, which CreateOfKind
        // refuses, so a huge value is not converted to int.
        label = CIndent::CreateOfKind(ar, kind > 2 ? -1 : int(kind));
        label->Load(ar, s);
    }
    m_leftIndent = v[0];
    m_rightIndent = v[1];
    m_firstLineIndent = v[2];
    m_spaceBefore = v[3];
    m_spaceAfter = v[4];
    m_lineSpacing = v[5];
    m_alignment = v[6];
    m_defaultTab = defaultTab;
    m_tabs.RemoveAll();
    // At least five slots stay, as in a new paragraph: 2 stops give 5 slots, 8 stops give 8.
    m_tabs.SetSize(std::max(unsigned(tabCount), 5u));
    for (DWORD i = 0; i < tabCount; ++i)
        m_tabs[i] = tabs[i];
    m_tabCount = tabCount;
    // Before schema 5 no label was read, and the present one stays so that the pointer is not
    // null.
    if (label)
        m_indent = std::move(label);
}
