// Automatic hyphenation at a line's end or before a wrap obstacle.
#include "text/layout/CBlock.h"

#include "platform/text/Hyphen.h"
#include "text/CNewBlock.h"
#include "text/layout/Hyphenation.h"
#include "text/story/CParagraph.h"
#include "text/story/CTextPos.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Nothing is checked here: p has to name a cell the current layout holds.
BYTE CellCharAt(const CNewBlock& story, const CTextPos& p)
{
    return story.m_frames[p.m_frame]->m_lines[p.m_line]->m_cells[p.m_column].m_ch;
}

} // namespace

// The result 0 means no hyphenation and also answers a language outside the table; language 3
// gives 7, language 10 gives 0.
int Hyphenation::LibraryNumber(int language)
{
    static constexpr int kNumbers[] = {42, 42, 42, 7, 8, 50, 17, 11, 4, 18};
    return language >= 0 && language < int(std::size(kNumbers)) ? kNumbers[language] : 0;
}

int HyphenateWord(std::string_view word, int limit, int language, int& kept)
{
    char buffer[Hyphen::kBufferSize] = {}, pattern[Hyphen::kBufferSize] = {}, work[Hyphen::kBufferSize] = {};
    kept = 0;
    const int number = Hyphenation::LibraryNumber(language);
    if (word.size() >= Hyphenation::kMaxWord || word.empty() || number == 0 || limit < 1)
        return 0;
    // copy adds no terminator; the zeroed buffer supplies it.
    word.copy(buffer, word.size());
    ddSetLangnum(number);
    if (ddhyphen(buffer, pattern, work) <= 0)
        return 0;
    int result = 0, at = -1;
    const int end = std::min(limit, int(word.size()));
    // The last usable code below the limit wins, so the break falls as late as possible. Codes '2'
    // at index 1 and '4' at index 3 give at = 3 and kept = 4; a 'd' at index 3 keeps only 3
    // letters.
    for (int i = 0; i < end; ++i) {
        const char code = pattern[i];
        if (code >= '2' && code <= '9') {
            at = i;
            result = Hyphenation::kMark;
        } else if (code == 'c') {
            at = i;
            result = Hyphenation::kMarkK;
        } else if (code == 'd' && i > 0) {
            at = i - 1;
            result = Hyphenation::kMarkDoubled;
        }
    }
    kept = at + 1;
    return result;
}

void CBlock::HyphenateAtBreak(const CTextPos& pos, bool hasLastBreak, unsigned& n, int& lineStart, unsigned lastCell)
{
    CNewBlock& story = *m_story;
    const CCharAttr attr = story.GetCharAttrAt(pos);
    const unsigned incoming = n;
    CString found;
    const unsigned k = unsigned(story.GetWordAt(pos, found, FALSE));
    const std::string word = static_cast<const char*>(found);
    if (!hasLastBreak || n > k)
        n = k;
    int kept = 0;
    const int result = word.empty() ? 0 : HyphenateWord(word, int(n), attr.m_language, kept);
    // A break is also refused when the letters after it number lastCell or more: k = 7, kept = 2
    // and lastCell = 5 refuse. The caller then gets its earlier break back, or 0 if it had none.
    if (result == 0 || k - unsigned(kept) >= lastCell) {
        n = hasLastBreak ? incoming : 0;
        return;
    }
    n -= unsigned(kept);
    long long start = 1LL * lineStart + attr.GetCharWidth('-');
    // Uses n after the kept letters are taken off: with n = k = 7 and kept = 4, n becomes 3 and
    // the letter lies 4 before pos, the last one that stays.
    const CTextPos letter = pos - (n + 1);
    if (result == Hyphenation::kMarkDoubled)
        start += story.GetCharAttrAt(letter).GetCharWidth(CellCharAt(story, letter));
    // The sum is made in 64 bits and capped so that large widths cannot overflow the int.
    lineStart = int(std::min(start, 1LL << 30));
    CParagraph& par = *story.m_paragraphs[letter.m_paragraph];
    // Two splits put the letter in a run of its own, so the mark touches no other character. The
    // second split falls after the letter, so the index run still holds; it is skipped when the
    // letter ends the paragraph.
    const unsigned run = par.SplitRunAt(letter.m_offset);
    if (letter.m_offset + 1 < par.m_length)
        par.SplitRunAt(letter.m_offset + 1);
    // The caret's typing attributes are not refreshed here: the old layout
    // the caret refers to is being replaced, and a typed letter's mark is
    // cleared when it is placed.
    par.m_runs[run].m_flag2 = result;
}
