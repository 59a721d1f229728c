// Stretches of a story kept and put back by the editing tasks, and search.
#include "text/CNewBlock.h"

#include "drawing/CSettings.h"
#include "drawing/CTransformator.h"
#include "graphictext/CTTChar.h"
#include "text/labels/CNumberIndent.h"
#include "text/layout/CBlock.h"
#include "text/layout/CTextLine.h"
#include "text/CTextRect.h"

#include "platform/afx/CodePage.h"

#include <algorithm>
#include <array>

// Reads by frame, line and column, not by paragraph and offset, so the layout part of the position
// must be up to date and stand on an existing cell.
BYTE CNewBlock::GetCharAt(const CTextPos& pos) const
{
    return m_frames[pos.m_frame]->m_lines[pos.m_line]->m_cells[pos.m_column].m_ch;
}

// n counts cells from the start of the story, end marks included, the same count as an index into
// GetText. A story without paragraphs gives the zero position.
CTextPos CNewBlock::MakeTextPos(unsigned n)
{
    CTextPos pos;
    pos.Set(this, 0, 0, 0, 0, 0);
    if (m_paragraphCount > 0)
        pos.SetAbsoluteOffset(n);
    return pos;
}

// Collects the cells in layout order, end marks and field codes included as single characters.
// Character i of the result is therefore the cell at absolute offset i, which Find and the field
// loops rely on when they pass an index to MakeTextPos.
CString CNewBlock::GetText() const
{
    CString text;
    // A first pass counts the cells so that the string is reserved once and doesn't grow character
    // by character.
    int cells = 0;
    for (unsigned f = 0; f < m_frameCount; ++f)
        for (unsigned l = 0; l < m_frames[f]->m_lineCount; ++l)
            cells += int(m_frames[f]->GetLine(l)->m_cellCount);
    text.Preallocate(cells);
    for (unsigned f = 0; f < m_frameCount; ++f) {
        const CBlock* frame = m_frames[f];
        for (unsigned l = 0; l < frame->m_lineCount; ++l) {
            const CTextLine* line = frame->GetLine(l);
            for (unsigned c = 0; c < line->m_cellCount; ++c)
                text += char(line->GetCell(c).m_ch);
        }
    }
    return text;
}

// Builds the same record as SaveRange, but from a plain string with one look. Five characters with
// an end mark at index 2 give the run starts 0, 3 and a closing 0, two run looks and one following
// paragraph look.
CSavedText CSavedText::OfText(const CString& text, const CCharAttr& attr, const CParAttr& par)
{
    CSavedText saved;
    saved.chars = text;
    saved.runAttrs.push_back(attr);
    saved.runStarts = {0};
    for (int i = 0; i < text.GetLength(); ++i) {
        if (text[i] != char(CCharNewText::kParagraphEnd))
            continue;
        // One entry is kept for each end mark, even one that closes the string: it is the look of
        // the paragraph that mark will open on insertion.
        saved.following.push_back(par);
        // A new paragraph's text opens a run of its own.
        if (i + 1 < text.GetLength()) {
            saved.runAttrs.push_back(attr);
            saved.runStarts.push_back(unsigned(i + 1));
        }
    }
    saved.runStarts.push_back(0);
    saved.first = par;
    return saved;
}

// Walks the range cell by cell and records characters, run looks and paragraph looks, with run
// starts counted from the start of the range. An end that isn't behind the start gives a record
// without characters. The record is emptied first, so nothing of an earlier use survives an early
// return.
void CNewBlock::SaveRange(const CTextPos& start, const CTextPos& end, CSavedText& saved)
{
    saved = CSavedText();
    if (m_paragraphCount == 0)
        return;
    CTextPos p = start;
    p.m_block = this;
    // The walk reads characters by layout position but runs by paragraph and offset, so both parts
    // of the position have to agree before it begins.
    p.SyncLayout();
    CTextPos e = end;
    e.m_block = this;
    e.SyncLayout();
    saved.start = p.GetAbsoluteOffset();
    const unsigned n = e.GetAbsoluteOffset() > saved.start ? e.GetAbsoluteOffset() - saved.start : 0;
    saved.first = m_paragraphs[p.m_paragraph]->m_parAttr;
    unsigned run = m_paragraphs[p.m_paragraph]->GetRunIndexAt(p.m_offset);
    saved.runStarts.push_back(0);
    saved.runAttrs.push_back(m_paragraphs[p.m_paragraph]->m_runs[run]);
    bool newParagraph = false;
    for (unsigned i = 0; i < n && !p.IsAtEnd(); ++i) {
        const CParagraph& par = *m_paragraphs[p.m_paragraph];
        const unsigned k = par.GetRunIndexAt(p.m_offset);
        // A run index counts within one paragraph, so the same index after an end mark means
        // another run; newParagraph forces the new entry there. The first run is already recorded,
        // hence i > 0.
        if (i > 0 && (k != run || newParagraph)) {
            run = k;
            saved.runStarts.push_back(i);
            saved.runAttrs.push_back(par.m_runs[k]);
        }
        newParagraph = false;
        const BYTE ch = GetCharAt(p);
        saved.chars += char(ch);
        // The look stored for an end mark is that of the paragraph behind it. The last paragraph
        // has none behind it, so nothing is stored for its mark.
        if (ch == CCharNewText::kParagraphEnd && p.m_paragraph + 1 < m_paragraphCount) {
            saved.following.push_back(m_paragraphs[p.m_paragraph + 1]->m_parAttr);
            newParagraph = true;
        }
        p.Next();
    }
    // The closing 0 makes the starts one longer than the looks; InsertSavedText takes it as the
    // end of the last run.
    saved.runStarts.push_back(0);
}

// Picks the range an editing key is about to remove: the selection if there is one, else the
// character at the caret, or up to count characters before it when going backwards. The count has
// no effect in the other two cases. Returns how many characters were saved, 0 when there is
// nothing to remove.
unsigned CNewBlock::SaveRange(CSavedText& saved, unsigned count, BOOL bBackwards)
{
    saved = CSavedText();
    if (m_paragraphCount == 0)
        return 0;
    m_caret.m_block = this;
    m_caret.SyncLayout();
    CTextPos s = m_caret, e = m_caret;
    if (m_bSelectionActive) {
        s = m_selectionAnchor;
        e = m_selectionEnd;
        s.m_block = e.m_block = this;
        s.SyncLayout();
        e.SyncLayout();
        // The anchor may lie behind the other end when the selection was made backwards, while the
        // saving walk only goes forwards.
        if (e.IsBefore(s))
            std::swap(s, e);
    } else if (!bBackwards) {
        // The character the Delete key removes; the last end mark stays.
        if (!e.IsAtEnd())
            e.Next();
    } else {
        // Stops at the start of the story, so fewer than count characters may be saved.
        for (unsigned i = 0; i < count && !s.IsAtStart(); ++i)
            s.Previous();
    }
    SaveRange(s, e, saved);
    return saved.Count();
}

// Types the saved characters again at the caret, through SplitParagraph for end marks and
// InsertChar for the rest, and lays the story out once at the end. bRestoreFirst also gives the
// paragraph at the caret its saved look, but only when the text contains an end mark. An empty
// record changes nothing.
void CNewBlock::InsertSavedText(const CSavedText& saved, BOOL bRestoreFirst)
{
    if (m_paragraphCount == 0 || saved.chars.IsEmpty())
        return;
    m_bSelectionActive = FALSE;
    m_selectAll = FALSE;
    m_caret.m_block = this;
    m_caret.SyncLayout();
    const unsigned first = m_caret.m_paragraph;
    CTextPos from = m_caret;
    // Goes to the start of the caret's line and then one cell further back, onto the line before.
    // New text can change where that line breaks, so the reflow has to start there.
    from.MoveBack(from.m_column);
    if (!from.IsAtStart())
        from.Previous();
    // InsertChar and SplitParagraph are given no look, so each saved look is passed through the
    // typing attributes. The user's own are kept here and put back before the reflow.
    const CCharAttr keptChar = m_typingCharAttr;
    const CParAttr keptPar = m_typingParAttr;
    const BOOL keptChanged = m_typingChanged;
    size_t run = 0, next = 0;
    const unsigned n = saved.Count();
    // The closing 0 (and any start not after the one before) ends the runs.
    const auto runStart = [&](size_t j) {
        // With starts 0, 3, 0, two looks and five characters, run 1 starts at 3 and run 2 at 5,
        // the length. Since a missing run starts at n, the loop that advances the run always
        // stops.
        return j < saved.runStarts.size() && j < saved.runAttrs.size() && (j == 0 || saved.runStarts[j] > 0)
                   ? saved.runStarts[j]
                   : n;
    };
    unsigned breaks = 0;
    for (unsigned i = 0; i < n; ++i) {
        while (runStart(run + 1) <= i)
            ++run;
        if (run < saved.runAttrs.size())
            m_typingCharAttr = saved.runAttrs[run];
        m_typingChanged = TRUE;
        const BYTE ch = BYTE(saved.chars[int(i)]);
        if (ch == CCharNewText::kParagraphEnd) {
            SplitParagraph(FALSE);
            ++breaks;
            if (next < saved.following.size()) {
                // After the split the caret stands in the new paragraph, so the next stored look
                // goes to that one.
                m_paragraphs[m_caret.m_paragraph]->m_parAttr = saved.following[next];
                ++next;
            }
        } else {
            InsertChar(ch, FALSE);
        }
    }
    // A paragraph look affects every line of the paragraph, so the reflow start moves back to its
    // first cell. The offset is the sum of the lengths before it: paragraphs of 4 and 6 cells put
    // the third at 10.
    if (breaks > 0 && bRestoreFirst) {
        m_paragraphs[first]->m_parAttr = saved.first;
        unsigned at = 0;
        for (unsigned q = 0; q < first; ++q)
            at += m_paragraphs[q]->m_length;
        from = MakeTextPos(at);
    }
    // Typing may have left neighbouring runs of equal look. Each end mark added one paragraph, so
    // those touched are first to first + breaks.
    for (unsigned q = first; q < m_paragraphCount && q <= first + breaks; ++q)
        m_paragraphs[q]->MergeRuns();
    m_typingCharAttr = keptChar;
    m_typingParAttr = keptPar;
    m_typingChanged = keptChanged;
    Reflow(from);
}

// Replaces the whole text by that of the other story, with its run and paragraph looks. Copying a
// story onto itself is refused, since its text is deleted before the source is read.
void CNewBlock::CopyTextFrom(CNewBlock& source)
{
    if (m_paragraphCount == 0 || source.m_paragraphCount == 0 || &source == this)
        return;
    CTextPos end;
    GetEndPos(end);
    SetSelection(MakeTextPos(0), end);
    DeleteKey(0);
    ClearSelection();
    CTextPos sourceEnd;
    source.GetEndPos(sourceEnd);
    CSavedText saved;
    source.SaveRange(source.MakeTextPos(0), sourceEnd, saved);
    // Set here directly because InsertSavedText restores the first paragraph's look only when the
    // text has an end mark; a source of one paragraph would lose it.
    m_paragraphs[0]->m_parAttr = saved.first;
    m_caret = MakeTextPos(0);
    InsertSavedText(saved, TRUE);
    UpdateCaret();
}

// The ends are stored as given, so start may lie behind end, and the caret goes to end. Equal ends
// leave no active selection.
void CNewBlock::SetSelection(const CTextPos& start, const CTextPos& end)
{
    m_selectionAnchor = start;
    m_selectionEnd = end;
    m_selectionAnchor.m_block = m_selectionEnd.m_block = this;
    m_caret = end;
    m_caret.m_block = this;
    m_bSelectionActive = !(start == end);
}

// Searches forwards from pos, which may itself begin a match, comparing each place from the
// pattern's last character to its first. A hit is selected and pos is set to its start. Without
// one the offset in pos and the selection stay as they were. An empty pattern never matches.
BOOL CNewBlock::Find(const CString& pattern, CTextPos& pos, BOOL bMatchCase, BOOL bWholeWord)
{
    const unsigned length = unsigned(pattern.GetLength());
    if (length == 0 || m_paragraphCount == 0)
        return FALSE;
    const auto fold = [bMatchCase](char c) {
        // The cast to BYTE matters because char may be signed and the result is used as an index
        // into the shift table.
        return BYTE(bMatchCase ? c : CodePage::ToUpper(c));
    };
    // The bad-character rule; int entries so that any pattern length fits.
    std::array<unsigned, 256> shift;
    shift.fill(length);
    // Later characters overwrite earlier ones, so the distance is from the last occurrence to the
    // pattern's end. For "abca" that gives a 0, c 1, b 2, and 4 for any other character.
    for (unsigned i = 0; i < length; ++i)
        shift[fold(pattern[int(i)])] = length - 1 - i;
    // The story's final end mark is never part of a match.
    const CString all = GetText();
    const unsigned n = all.IsEmpty() ? 0 : unsigned(all.GetLength()) - 1;
    pos.m_block = this;
    unsigned at = pos.GetAbsoluteOffset();
    // The first test must come before the subtraction, which is unsigned and would wrap for a
    // start beyond the end.
    while (at <= n && n - at >= length) {
        unsigned matched = 0;
        for (unsigned j = length; j-- > 0;) {
            const BYTE ch = fold(all[int(at + j)]);
            if (fold(pattern[int(j)]) != ch) {
                // The table counts from the pattern's end, so the characters already matched are
                // taken off. With "abcd", one matched and 'a' found instead of 'c', the step is 3
                // - 1 = 2, which puts the pattern's 'a' under it. A result of zero or less becomes
                // 1, so the search always moves on.
                at += shift[ch] > matched ? shift[ch] - matched : 1;
                break;
            }
            ++matched;
        }
        if (matched == length && bWholeWord &&
            ((at > 0 && IsWordChar(BYTE(all[int(at - 1)]))) ||
             (at + length < unsigned(all.GetLength()) && IsWordChar(BYTE(all[int(at + length)]))))) {
            ++at; // part of a longer word
            continue;
        }
        if (matched == length) {
            pos = MakeTextPos(at);
            // The caret ends up behind the match, which is why the overload that starts at the
            // caret finds the next match when called again.
            SetSelection(pos, MakeTextPos(at + length));
            UpdateCaret();
            return TRUE;
        }
    }
    return FALSE;
}

BOOL CNewBlock::Find(const CString& pattern, BOOL bMatchCase, BOOL bWholeWord)
{
    m_caret.m_block = this;
    CTextPos pos = m_caret;
    return Find(pattern, pos, bMatchCase, bWholeWord);
}

// Returns a zero-terminated copy that belongs to the caller, end marks included. A start that
// isn't before the end gives an empty string.
std::unique_ptr<char[]> CNewBlock::GetTextBetween(CTextPos start, CTextPos end)
{
    start.m_block = end.m_block = this;
    // Sized to the range: the spelling check hands over runs of any length.
    const unsigned n = start.IsBefore(end) ? end.CountCellsFrom(start) : 0;
    auto text = std::make_unique<char[]>(size_t(n) + 1);
    unsigned i = 0;
    for (CTextPos p = start; i < n && !(p == end); p.Next())
        text[i++] = char(GetCharAt(p));
    text[i] = 0;
    return text;
}

// Returns -1 without a selection, else the number of cells. Objects gets one new character object
// per cell and parAttrs one new paragraph look per end mark; both are appended, and deleting them
// falls to the caller. Only the text is emptied first.
int CNewBlock::CopySelection(CString& text, std::vector<CDraw*>& objects, std::vector<CParAttr*>& parAttrs)
{
    text.Empty();
    if (!m_bSelectionActive)
        return -1;
    CTextPos start = m_selectionAnchor, end = m_selectionEnd;
    start.m_block = end.m_block = this;
    if (end.IsBefore(start))
        std::swap(start, end);
    const unsigned n = end.CountCellsFrom(start);
    CSettings settings;
    const CTransformator identity;
    CTextPos p = start;
    for (unsigned i = 0; i < n; ++i, p.Next()) {
        const CParagraph& par = *m_paragraphs[p.m_paragraph];
        const CCharAttr& attr = par.GetAttrAt(p.m_offset);
        settings.m_fillColor = settings.m_lineColor = attr.m_color;
        settings.m_secondColor = attr.m_highlightColor;
        const BYTE ch = GetCharAt(p);
        text += char(ch);
        // The value passed on depends on the character: code 15 with m_extra 25 gives 5, code 30
        // gives m_extra as it is, and everything else 1.
        const int plain = ch == 15 ? attr.m_extra - 20 : ch == 30 ? attr.m_extra : 1;
        auto* pChar = new CTTChar;
        pChar->Create(ch, attr.m_logFont, double(attr.m_logFont.lfHeight), settings, identity, 10.0, plain);
        objects.push_back(pChar);
        if (ch == CCharNewText::kParagraphEnd)
            parAttrs.push_back(new CParAttr(par.m_parAttr));
    }
    return int(n);
}

namespace {

// Null for a label of any other kind. The kind is tested before the cast, so callers use this both
// as a test and as access.
const CNumberIndent* NumberLabel(const CParAttr& attr)
{
    const CIndent& label = attr.GetIndent();
    return label.GetKind() == CIndent::kNumber ? &static_cast<const CNumberIndent&>(label) : nullptr;
}

// Doesn't test the label's kind itself: the attribute must have passed NumberLabel. The label text
// is rebuilt because it depends on the number.
void Renumber(CParAttr& attr, int number)
{
    auto& label = static_cast<CNumberIndent&>(attr.GetIndent());
    label.m_number = number;
    label.FormatLabel();
    label.m_labelWidth = 0; // measured again at the next layout
}

} // namespace

// Numbers the paragraphs a to b, both included, from start on, and then the items that continued
// them. The lists changed and saved receive only paragraphs outside the given range, with their
// look before the change, so a caller can put them back; a to b themselves aren't recorded.
void CNewBlock::RenumberList(unsigned a, unsigned b, const CIndent& label, int start, std::vector<unsigned>& changed,
                             std::vector<CParAttr>& saved)
{
    if (a > b || b >= m_paragraphCount)
        return;
    const int indent = m_paragraphs[b]->m_parAttr.m_leftIndent;
    const CNumberIndent* list = label.GetKind() == CIndent::kNumber ? &static_cast<const CNumberIndent&>(label) : nullptr;
    bool follow = false;
    int followNumber = 1, followIndent = 0;
    if (list) {
        // The items that went on from the range's last one follow it.
        int v = list->m_number;
        // Takes in paragraphs as long as they are of the same list and indent and count on without
        // a gap. If the label has number 3 and the next paragraphs have 4, 5 and 7, b grows by two
        // and the 7 ends it.
        while (b + 1 < m_paragraphCount) {
            const CParAttr& next = m_paragraphs[b + 1]->m_parAttr;
            const CNumberIndent* n = NumberLabel(next);
            if (!n || !list->IsSameList(*n) || n->m_number != v + 1 || next.m_leftIndent != indent)
                break;
            changed.push_back(b + 1);
            saved.push_back(next);
            ++v;
            ++b;
        }
        // A deeper level right after them goes on from its own earlier items.
        if (b + 1 < m_paragraphCount) {
            const CParAttr& next = m_paragraphs[b + 1]->m_parAttr;
            const CNumberIndent* n = NumberLabel(next);
            if (n && list->IsSameList(*n) && n->m_number == v + 1 && next.m_leftIndent != indent) {
                follow = true;
                followIndent = next.m_leftIndent;
                // Looks backwards from the paragraph before a for the nearest item at the deeper
                // indent. The sublist continues after its number, or starts at 1 when there is
                // none.
                for (unsigned q = a; q-- > 0;) {
                    const CParAttr& earlier = m_paragraphs[q]->m_parAttr;
                    const CNumberIndent* e = NumberLabel(earlier);
                    if (e && e->IsSameList(*n) && earlier.m_leftIndent == followIndent) {
                        followNumber = e->m_number + 1;
                        break;
                    }
                }
            }
        }
    }
    // Paragraphs without a number label use up no number: from 5 on, three paragraphs with a plain
    // one in the middle get 5, none and 6.
    int number = start;
    for (unsigned q = a; q <= b; ++q)
        if (NumberLabel(m_paragraphs[q]->m_parAttr))
            Renumber(m_paragraphs[q]->m_parAttr, number++);
    if (!follow)
        return;
    // Runs to the end of the story and skips what doesn't match instead of stopping, so items at
    // this indent are renumbered even with other paragraphs between them.
    for (unsigned q = b + 1; q < m_paragraphCount; ++q) {
        CParAttr& attr = m_paragraphs[q]->m_parAttr;
        const CNumberIndent* n = NumberLabel(attr);
        if (!n || !list->IsSameList(*n) || attr.m_leftIndent != followIndent)
            continue;
        changed.push_back(q);
        saved.push_back(attr);
        Renumber(attr, followNumber++);
    }
}

// Moves or copies the selection to the caret of the target's story, which may be this one, and
// returns where keep now lies in this story. Everything is tracked as absolute offsets, because
// stored positions no longer fit once text is inserted or deleted. When there is nothing to do,
// keep comes back as it was.
CTextPos CNewBlock::MoveText(const CTextPos& keep, CTextRect* pDest, BOOL bCopy)
{
    CNewBlock* pTarget = pDest ? pDest->GetBlock() : nullptr;
    unsigned kept = 0;
    {
        CTextPos k = keep;
        k.m_block = this;
        if (m_paragraphCount != 0)
            k.SyncLayout();
        kept = k.GetAbsoluteOffset();
    }
    if (!pTarget || !m_bSelectionActive || m_paragraphCount == 0 || pTarget->m_paragraphCount == 0)
        return MakeTextPos(kept);
    CTextPos s = m_selectionAnchor, e = m_selectionEnd;
    s.m_block = e.m_block = this;
    s.SyncLayout();
    e.SyncLayout();
    if (e.IsBefore(s))
        std::swap(s, e);
    const unsigned from = s.GetAbsoluteOffset(), to = e.GetAbsoluteOffset(), n = to - from;
    CNewBlock& d = *pTarget;
    const bool same = &d == this;
    d.m_caret.m_block = &d;
    d.m_caret.SyncLayout();
    unsigned at = d.m_caret.GetAbsoluteOffset();
    // Nothing to move, or a move into the moved text itself.
    if (n == 0 || (same && at > from && at < to))
        return MakeTextPos(kept);
    CSavedText saved;
    SaveRange(s, e, saved);
    // The old highlight is handled while the selection still matches the cells drawn on screen;
    // the insertion below changes them.
    InvalidateSelection(nullptr);
    d.m_bSelectionActive = FALSE;
    d.m_selectAll = FALSE;
    d.GetParAttrAtSelection();
    d.InsertSavedText(saved, TRUE);
    // Offsets of this story after the insertion.
    unsigned f = from, t = to;
    // The insertion comes before the removal, so in the same story everything at or behind the
    // target shifts by n. Moving cells 10 to 14 to offset 2 puts the original at 14 to 18, and a
    // kept offset of 12 becomes 16.
    if (same) {
        if (kept >= at)
            kept += n;
        if (at <= from) {
            f += n;
            t += n;
        }
    }
    if (bCopy) {
        if (!same)
            ClearSelection();
    } else {
        SetSelection(MakeTextPos(f), MakeTextPos(t));
        DeleteKey(0);
        // After the removal an offset behind the range moves back by n, one inside it falls to the
        // range's start and one before it stays. In the example above, 16 lies within 14 to 18 and
        // becomes 14.
        kept = kept >= t ? kept - n : kept > f ? f : kept;
        // A target behind the original moves back with the removal: cells 2 to 5 dropped at 9 end
        // up at 6.
        if (same && at > f)
            at -= n;
    }
    // The text where it went is the selection there.
    d.SetSelection(d.MakeTextPos(at), d.MakeTextPos(at + n));
    d.UpdateCaret();
    return MakeTextPos(kept);
}
