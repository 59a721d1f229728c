#pragma once
// CParAttr: the attributes of a paragraph: indents, spacing, tab stops,
// alignment and its label object (owned, never null).
#include "text/story/CIndent.h"
#include "text/story/CTab.h"
#include "text/story/Vector.h"

#include <memory>

class CArchive;

class CParAttr {
public:
    enum Alignment : int { kRight = 0, kLeft = 1, kJustified = 2, kCentred = 3 };

    // Tab spacing from the "TabSize" setting, left aligned, a plain label.
    CParAttr();
    CParAttr(const CParAttr& other);
    CParAttr& operator=(const CParAttr& other);
    ~CParAttr();

    // Replaces the label object with a clone of label.
    void SetIndent(const CIndent& label);
    const CIndent& GetIndent() const { return *m_indent; }
    CIndent& GetIndent() { return *m_indent; }
    // The "TabSize" setting: the spacing of the implicit tab stops.
    static int SettingsTabSize();
    void GetTabStops(unsigned& count, int& defaultTab, Vector<CTab>& tabs) const;

    // Loading refuses more tab stops.
    static constexpr unsigned kMaxTabs = 4096;
    // The record; the label (kind and own fields) is read from schema 5 on,
    // older paragraphs keep the plain label.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar, int schema);

    int m_leftIndent = 0;
    int m_rightIndent = 0;
    int m_firstLineIndent = 0; // relative to the left indent
    int m_spaceBefore = 0;
    int m_spaceAfter = 0;
    int m_lineSpacing = 0;
    Vector<CTab> m_tabs{5};
    unsigned m_tabCount = 0;
    int m_defaultTab;
    int m_alignment = kLeft;

private:
    std::unique_ptr<CIndent> m_indent;
};
