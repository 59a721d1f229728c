/*
 * Maintains a paragraph's length and its table of attribute runs, held in two parallel vectors.
 * Run k reaches from its start to the start of run k + 1, or to m_length for the last one; slots
 * from m_runCount on are spare. Typing first picks the current run with FindRun, then either
 * lengthens it or inserts a new one. Splitting and inserting may leave empty runs, which MergeRuns
 * clears away and which Load would refuse, so it has to run before Store.
 */
#include "text/story/CParagraph.h"

#include "platform/afx/CArchive.h"
#include "text/spelling/CSpellingToCheck.h"

#include <algorithm>
#include <vector>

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

// The caller owns the new paragraph.
CParagraph* CParagraph::Clone() const
{
    auto* p = new CParagraph(*this);
    p->GrowRuns(m_runCount + 1);
    return p;
}

// Finds the last run that starts at or before offset, so among runs with the same start the later
// wins: with starts 0, 4, 4, 9, offset 4 gives run 2. An offset past the end gives the last run.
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

// The count lets a caller step from run to run. With length 12 and starts 0 and 5, offset 3
// answers 2 and offset 7 answers 5; an offset at or past the end answers 0.
unsigned CParagraph::GetRunAt(unsigned offset, CCharAttr& attr) const
{
    const unsigned k = m_runCount > 1 ? GetRunIndexAt(offset) : 0;
    attr = m_runs[k];
    const unsigned end = k + 1 < m_runCount ? m_runStarts[k + 1] : m_length;
    return end > offset ? end - offset : 0;
}

// The current run keeps its start and grows by one because the starts behind it move up, so
// m_currentRun must be right before the call.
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
    // Below 2, growing by half would make no progress (1 * 3 / 2 is 1) and the loop would not end,
    // so it jumps to needed. From 10 slots, a need of 17 goes through 15 to 22.
    while (capacity < needed)
        capacity = capacity < 2 ? needed : capacity * 3 / 2;
    if (capacity != m_runs.GetSize()) {
        m_runs.SetSize(capacity);
        m_runStarts.SetSize(capacity);
    }
}

void CParagraph::InsertRun(unsigned offset, const CCharAttr& attr)
{
    // With only the end mark present there is nothing to split: the single run takes the new
    // attributes for the character and the mark alike.
    if (m_length == 1) {
        m_runs[m_currentRun] = attr;
        m_runStarts[m_currentRun] = offset;
    } else {
        // Two runs arrive; keep a spare slot after them.
        GrowRuns(m_runCount + 3);
        // The current run is cut in three: its left part stays, the new run follows, and a copy of
        // the old one covers the rest. With starts 0, 6, length 10, current run 0 and offset 3,
        // the starts become 0, 3, 3, 6, and GrowAtCurrentRun turns them into 0, 3, 4, 7 with
        // length 11. The new run is now current, so further characters of the same attributes only
        // need GrowAtCurrentRun.
        const unsigned c = ++m_currentRun;
        // Going from the back keeps each run from being overwritten before it has moved.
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

// The new run is a copy of the one it is cut from, so attributes change only when the caller
// changes them. If offset already starts a run, that run is left empty: starts 0, 4 split at 4
// become 0, 4, 4 and the answer is 2. m_currentRun is not adjusted; call FindRun before typing
// again.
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
    // Empty runs go first, since one between two equal runs would keep them from joining: A at 0,
    // B at 3, A at 3 becomes A at 0, A at 3, and then a single A. The inner loop repeats because
    // the run that moves into slot k may be empty too.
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

// Arguments whose mask bit is not set are ignored. The tab count and the tab vector share one bit
// because the count says how much of the vector is valid. The label is cloned, so the caller keeps
// its own.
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

void CParagraph::Store(CArchive& ar) const
{
    ar << DWORD(m_length) << DWORD(m_runCount);
    m_parAttr.Store(ar);
    for (unsigned k = 0; k < m_runCount; ++k) {
        m_runs[k].Store(ar);
        ar << DWORD(m_runStarts[k]);
    }
}

void CParagraph::Load(CArchive& ar, int s)
{
    DWORD length = 0, runCount = 0;
    ar >> length >> runCount;
    // Each run holds at least one character, so there cannot be more runs than characters.
    if (length == 0 || runCount == 0 || runCount > kMaxRuns || runCount > length)
        ThrowArchiveBadFormat(ar);
    m_parAttr.Load(ar, s);
    // The runs gather here as they are read, so memory grows with the bytes really present, and
    // the run table and length are replaced only once every run has passed.
    std::vector<CCharAttr> runs;
    std::vector<unsigned> starts;
    for (DWORD k = 0; k < runCount; ++k) {
        CCharAttr attr;
        attr.Load(ar, s);
        DWORD start = 0;
        ar >> start;
        // With length 8, starts 0, 3, 3 are refused for an empty run and 0, 3, 8 for a run that
        // begins at the end.
        if (k == 0 ? start != 0 : start <= starts.back() || start >= length)
            ThrowArchiveBadFormat(ar);
        runs.push_back(attr);
        starts.push_back(start);
    }
    m_length = length;
    const unsigned capacity = std::max(unsigned(runCount) + 1, kInitialRuns);
    m_runs.RemoveAll();
    m_runs.SetSize(capacity);
    m_runStarts.RemoveAll();
    m_runStarts.SetSize(capacity);
    for (DWORD k = 0; k < runCount; ++k) {
        m_runs[k] = runs[k];
        m_runStarts[k] = starts[k];
    }
    m_runCount = runCount;
    m_currentRun = 0;
}

// Runs that differ only in other attributes stay in one item, so a half-bold word is not cut. With
// run starts 0, 5, 8 in languages 1, 1, 2, the stretch from 2 to 12 gives 2 to 8 in language 1 and
// 8 to 12 in language 2. Stretches of language 0 are appended as well.
void CParagraph::SplitByLanguage(CNewBlock* story, const CTextPos& start, const CTextPos& end,
                                 std::vector<CSpellingToCheck>& items) const
{
    const unsigned last = GetRunIndexAt(end.m_offset);
    unsigned k = GetRunIndexAt(start.m_offset);
    int language = m_runs[k].m_language;
    // Offsets within the paragraph, counted from start's.
    unsigned begin = start.m_offset;
    for (++k; k <= last && k < m_runCount; ++k) {
        if (m_runs[k].m_language == language)
            continue;
        items.push_back({story, start + (begin - start.m_offset), start + (m_runStarts[k] - start.m_offset), language});
        language = m_runs[k].m_language;
        begin = m_runStarts[k];
    }
    // The last stretch has no language change to close it, so it is added here; at least one item
    // is always appended.
    items.push_back({story, start + (begin - start.m_offset), end, language});
}
