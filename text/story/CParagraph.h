#pragma once
// CParagraph: a paragraph of a story: its length (its end mark included),
// its attributes and its character-attribute runs. The characters
// themselves live in the layout's cells.
#include "text/story/CCharAttr.h"
#include "text/story/CParAttr.h"
#include "text/story/Vector.h"

#include <vector>

class CArchive;
class CNewBlock;
class CTextPos;
struct CSpellingToCheck;

class CParagraph {
public:
    // Empty, before loading: length 0, no run.
    CParagraph();
    // Only the end mark, one run of charAttr.
    CParagraph(const CParAttr& parAttr, const CCharAttr& charAttr);
    CParagraph(const CParagraph& other);
    CParagraph& operator=(const CParagraph&) = delete;

    // A copy whose run vectors keep a spare slot.
    CParagraph* Clone() const;

    // Appends one item per stretch of runs of one language from start to
    // end, both within this paragraph.
    void SplitByLanguage(CNewBlock* story, const CTextPos& start, const CTextPos& end,
                         std::vector<CSpellingToCheck>& items) const;

    // Makes the run holding offset the current run and answers its attributes.
    const CCharAttr& FindRun(unsigned offset);
    unsigned GetRunIndexAt(unsigned offset) const;
    const CCharAttr& GetAttrAt(unsigned offset) const { return m_runs[GetRunIndexAt(offset)]; }
    unsigned GetRunStart(unsigned k) const { return m_runStarts[k]; }
    // The attributes of the run holding offset, and the characters from
    // offset to that run's end.
    unsigned GetRunAt(unsigned offset, CCharAttr& attr) const;

    // One character was inserted into the current run.
    void GrowAtCurrentRun();
    // Inserts one character of attributes attr at offset (after FindRun).
    void InsertRun(unsigned offset, const CCharAttr& attr);
    // Makes offset the start of a run and answers that run's index.
    unsigned SplitRunAt(unsigned offset);
    // Removes empty runs and joins neighbours of equal attributes.
    void MergeRuns();

    enum ParChangeMask : int {
        kFirstLineIndent = 0x001,
        kLeftIndent = 0x002,
        kRightIndent = 0x004,
        kSpaceBefore = 0x008,
        kSpaceAfter = 0x010,
        kLineSpacing = 0x020,
        kAlignment = 0x040,
        kDefaultTab = 0x080,
        kTabs = 0x100,
        kLabel = 0x200,
    };
    void ApplyParAttrChange(int firstLineIndent, int leftIndent, int rightIndent, int spaceBefore, int spaceAfter,
                            int lineSpacing, int alignment, unsigned tabCount, int defaultTab,
                            const Vector<CTab>& tabs, const CIndent* pLabel, int mask);
    void SetParAttr(const CParAttr& attr) { m_parAttr = attr; }

    // Loading refuses paragraphs of more runs.
    static constexpr unsigned kMaxRuns = 1u << 20;
    // The record (after MergeRuns, which the story runs first). Load
    // refuses runs that do not start at 0 and rise strictly below the
    // length.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar, int schema);

    unsigned m_length = 0;
    CParAttr m_parAttr;
    Vector<CCharAttr> m_runs{kInitialRuns};
    Vector<unsigned int> m_runStarts{kInitialRuns, 0u};
    unsigned m_runCount = 0;
    unsigned m_currentRun = 0;

private:
    static constexpr unsigned kInitialRuns = 10;
    // Grows both run vectors by half until they hold needed elements.
    void GrowRuns(unsigned needed);
    void RemoveRun(unsigned k);
};
