#include "text/story/CParagraph.h"

CParagraph::CParagraph() = default;

CParagraph::CParagraph(const CParAttr& parAttr, const CCharAttr& charAttr)
    : m_length(1), m_parAttr(parAttr), m_runCount(1)
{
    m_runs[0] = charAttr;
}

CParagraph::CParagraph(const CParagraph& o)
    : m_length(o.m_length), m_parAttr(o.m_parAttr), m_runs(o.m_runs), m_runStarts(o.m_runStarts),
      m_runCount(o.m_runCount), m_currentRun(o.m_currentRun)
{
}

CParagraph* CParagraph::Clone() const
{
    auto* p = new CParagraph(*this);
    p->GrowRuns(m_runCount + 1);
    return p;
}

unsigned CParagraph::GetRunIndexAt(unsigned offset) const
{
    unsigned k = 0;
    while (k + 1 < m_runCount && m_runStarts[k + 1] <= offset)
        ++k;
    return k;
}

const CCharAttr& CParagraph::FindRun(unsigned offset)
{
    m_currentRun = GetRunIndexAt(offset);
    return m_runs[m_currentRun];
}

unsigned CParagraph::GetRunAt(unsigned offset, CCharAttr& attr) const
{
    const unsigned k = m_runCount > 1 ? GetRunIndexAt(offset) : 0;
    attr = m_runs[k];
    const unsigned end = k + 1 < m_runCount ? m_runStarts[k + 1] : m_length;
    return end > offset ? end - offset : 0;
}

void CParagraph::GrowAtCurrentRun()
{
    ++m_length;
    if (m_runCount > 1)
        for (unsigned k = m_currentRun + 1; k < m_runCount; ++k)
            ++m_runStarts[k];
}

void CParagraph::GrowRuns(unsigned needed)
{
    unsigned capacity = m_runs.GetSize();
    while (capacity < needed)
        capacity = capacity < 2 ? needed : capacity * 3 / 2;
    if (capacity != m_runs.GetSize()) {
        m_runs.SetSize(capacity);
        m_runStarts.SetSize(capacity);
    }
}

void CParagraph::InsertRun(unsigned offset, const CCharAttr& attr)
{
    if (m_length == 1) {
        m_runs[m_currentRun] = attr;
        m_runStarts[m_currentRun] = offset;
    } else {
        // Two runs arrive; keep a spare slot after them.
        GrowRuns(m_runCount + 3);
        const unsigned c = ++m_currentRun;
        for (unsigned k = m_runCount; k-- > c - 1;) {
            m_runs[k + 2] = m_runs[k];
            m_runStarts[k + 2] = m_runStarts[k];
        }
        m_runStarts[c + 1] = offset;
        m_runCount += 2;
        m_runs[c] = attr;
        m_runStarts[c] = offset;
    }
    GrowAtCurrentRun();
}

unsigned CParagraph::SplitRunAt(unsigned offset)
{
    const unsigned k = GetRunIndexAt(offset);
    ++m_runCount;
    GrowRuns(m_runCount + 2);
    for (unsigned i = m_runCount - 1; i > k + 1; --i) {
        m_runs[i] = m_runs[i - 1];
        m_runStarts[i] = m_runStarts[i - 1];
    }
    m_runs[k + 1] = m_runs[k];
    m_runStarts[k + 1] = offset;
    return k + 1;
}

void CParagraph::RemoveRun(unsigned k)
{
    for (unsigned i = k; i + 1 < m_runCount; ++i) {
        m_runs[i] = m_runs[i + 1];
        m_runStarts[i] = m_runStarts[i + 1];
    }
    --m_runCount;
    if (m_currentRun > k)
        --m_currentRun;
}

void CParagraph::MergeRuns()
{
    if (m_runCount <= 1)
        return;
    for (unsigned k = 0; k + 1 < m_runCount; ++k)
        while (k + 1 < m_runCount && m_runStarts[k] == m_runStarts[k + 1])
            RemoveRun(k);
    for (unsigned k = 0; k + 1 < m_runCount;) {
        if (m_runs[k + 1] == m_runs[k]) {
            // The later run goes; the earlier one covers both, and a
            // current run that was the later one becomes the earlier.
            const bool wasLater = m_currentRun == k + 1;
            RemoveRun(k + 1);
            if (wasLater)
                m_currentRun = k;
        } else {
            ++k;
        }
    }
}

void CParagraph::ApplyParAttrChange(int firstLineIndent, int leftIndent, int rightIndent, int spaceBefore,
                                    int spaceAfter, int lineSpacing, int alignment, unsigned tabCount,
                                    int defaultTab, const Vector<CTab>& tabs, const CIndent* pLabel, int mask)
{
    CParAttr& a = m_parAttr;
    if (mask & kFirstLineIndent)
        a.m_firstLineIndent = firstLineIndent;
    if (mask & kLeftIndent)
        a.m_leftIndent = leftIndent;
    if (mask & kRightIndent)
        a.m_rightIndent = rightIndent;
    if (mask & kSpaceBefore)
        a.m_spaceBefore = spaceBefore;
    if (mask & kSpaceAfter)
        a.m_spaceAfter = spaceAfter;
    if (mask & kLineSpacing)
        a.m_lineSpacing = lineSpacing;
    if (mask & kAlignment)
        a.m_alignment = alignment;
    if (mask & kDefaultTab)
        a.m_defaultTab = defaultTab;
    if (mask & kTabs) {
        a.m_tabCount = tabCount;
        a.m_tabs = tabs;
    }
    if ((mask & kLabel) && pLabel)
        a.SetIndent(*pLabel);
}
