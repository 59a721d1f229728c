// The story as a string: the whole text set from plain text, the texts
// fields show, the plain text with fields expanded, text replaced in the
// look of what it replaces, merge fields from names and references, and
// counters stepped.
#include "text/CNewBlock.h"

#include "drawing/DocUnits.h"
#include "data/CMergeDataSource.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "tables/CTableau.h"
#include "text/CTextRect.h"
#include "text/layout/CBlock.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// One line per paragraph, its cells measured with the paragraph's first
// run; the lines are stacked from the top of the frame.
void LayOutPlainParagraph(CBlock& frame, unsigned paragraph, const CString& chars, const CCharAttr& attr)
{
    // The line is entered into the frame's array at the end, and from then on goes away with the
    // frame's other lines in DeleteLines. One cell more than the characters is needed for the end
    // mark.
    auto* line = new CTextLine(&frame, paragraph, 0, 0, 0);
    const unsigned n = unsigned(chars.GetLength()) + 1;
    if (n >= line->m_cells.GetSize())
        line->m_cells.SetSize(n * 3 / 2 + 1);
    int x = 0;
    for (unsigned i = 0; i < n; ++i) {
        CCharNewText& cell = line->m_cells[i];
        cell.m_x = x;
        if (i + 1 == n) {
            cell.m_ch = CCharNewText::kParagraphEnd;
            cell.MeasureBreakMark(attr);
        } else {
            cell.m_ch = BYTE(chars[int(i)]);
            MeasureCellWithFont(attr, cell.m_ch, cell.m_width, cell.m_height, cell.m_descent);
        }
        x += cell.m_width;
        // The tallest cell sets the line height, and the descent is taken from that same cell, so
        // the two belong together.
        if (cell.m_height > line->m_height) {
            line->m_height = cell.m_height;
            line->m_descent = cell.m_descent;
        }
    }
    line->m_cellCount = n;
    // Each line stores only its bottom edge; its top is the bottom of the line before, or 0 for
    // the first.
    const int top = frame.m_lineCount ? frame.GetLine(frame.m_lineCount - 1)->m_bottom : 0;
    line->m_bottom = top + line->m_height;
    // Grows by about half so that many paragraphs don't each cost a new allocation: 4 lines lead
    // to 7 slots. The added 1 makes it work from an empty array.
    if (frame.m_lines.GetSize() <= frame.m_lineCount)
        frame.m_lines.SetSize(frame.m_lineCount * 3 / 2 + 1);
    frame.m_lines[frame.m_lineCount++] = line;
}

} // namespace

// Drops all lines and paragraphs and builds one paragraph for each part between carriage returns,
// all in frame 0 and in one look. Lines are neither wrapped nor spread over later frames here.
// Without a frame there is nowhere to put them and the text stays unchanged.
void CNewBlock::SetPlainText(const CString& text)
{
    if (m_frameCount == 0)
        return;
    // The look of the first character, or the typing look of a story that
    // has none.
    const CParAttr parAttr = m_paragraphCount ? m_paragraphs[0]->m_parAttr : m_typingParAttr;
    // Both looks are copies, because the paragraphs they are read from are deleted below before
    // the new ones are made.
    const CCharAttr attr = m_paragraphCount ? m_paragraphs[0]->m_runs[0] : m_typingCharAttr;
    for (unsigned f = 0; f < m_frameCount; ++f)
        m_frames[f]->DeleteLines();
    DeleteParagraphs();
    CBlock& frame = *m_frames[0];

    CString chars;
    const int n = text.GetLength();
    // The loop runs one step past the last character to close the last paragraph. An empty text so
    // gives one empty paragraph, and "a\r" gives two, the second one empty.
    for (int i = 0; i <= n; ++i) {
        if (i < n && text[i] != '\r') {
            chars += text[i];
            continue;
        }
        if (m_paragraphs.GetSize() <= m_paragraphCount)
            m_paragraphs.SetSize(m_paragraphCount * 3 / 2 + 1);
        auto* paragraph = new CParagraph(parAttr, attr);
        // A paragraph's length includes its end mark, so it is never 0.
        paragraph->m_length = unsigned(chars.GetLength()) + 1;
        m_paragraphs[m_paragraphCount] = paragraph;
        LayOutPlainParagraph(frame, m_paragraphCount, chars, attr);
        ++m_paragraphCount;
        chars.Empty();
        // A carriage return with its line feed is one break. A line feed alone is no break and
        // stays in the text as a character.
        if (i + 1 < n && text[i + 1] == '\n')
            ++i;
    }
    m_caret.Set(this, 0, 0, 0, 0, 0);
    m_selectionAnchor = m_selectionEnd = m_caret;
    m_bSelectionActive = FALSE;
    m_selectAll = FALSE;
}

// Puts the caret at the end of the story. With bRepaint the old selection's highlight is dealt
// with before the ends change and the new one drawn after; without it nothing is drawn. A story
// with only its end mark gets no active selection.
void CNewBlock::SelectAll(BOOL bRepaint)
{
    if (m_paragraphCount == 0)
        return;
    if (bRepaint)
        InvalidateSelection(nullptr);
    m_selectionAnchor.Set(this, 0, 0, 0, 0, 0);
    GetEndPos(m_selectionEnd);
    m_caret = m_selectionEnd;
    m_bSelectionActive = !(m_selectionAnchor == m_selectionEnd);
    if (bRepaint && m_bSelectionActive)
        InvertRange(m_selectionAnchor, m_selectionEnd, nullptr);
}

// The second call only clears the flag; the selection itself stays. SelectAll doesn't set the
// flag, so it has to be set after the call.
void CNewBlock::ToggleSelectAll()
{
    if (m_selectAll) {
        m_selectAll = FALSE;
        return;
    }
    SelectAll(TRUE);
    m_selectAll = TRUE;
}

// Start must not be behind end, since the loop runs from the start's frame up to the end's. Every
// frame gets the full range and draws its own part.
void CNewBlock::InvertRange(const CTextPos& start, const CTextPos& end, CDC* pDC)
{
    for (unsigned f = start.m_frame; f <= end.m_frame && f < m_frameCount; ++f)
        m_frames[f]->DrawSelection(start, end, pDC);
}

// Puts the ends in order for InvertRange, as a selection may have been made backwards. Does
// nothing during a batch update.
void CNewBlock::InvalidateSelection(CDC* pDC)
{
    if (!m_bSelectionActive || AppState().GetBatchUpdate() != 0)
        return;
    const bool anchorFirst = m_selectionAnchor.IsBefore(m_selectionEnd);
    InvertRange(anchorFirst ? m_selectionAnchor : m_selectionEnd, anchorFirst ? m_selectionEnd : m_selectionAnchor,
                pDC);
}

namespace {

// The part of a path after its last separator of either kind: files read
// from Windows carry '\'.
CString AfterLastSeparator(const CString& path)
{
    // A separator that isn't found gives -1, so a bare file name comes back whole. In a path with
    // both kinds the later one counts: "C:\\a/b.txt" gives "b.txt".
    const int cut = std::max(path.ReverseFind('\\'), path.ReverseFind('/'));
    return path.Mid(cut + 1);
}

// The merge source's file as the data-source fields show it: a text
// source's folder and file, its written "name#ext" given back its dot.
CString SourcePath(const CMergeDataSource& source)
{
    if (source.m_strConnect.Find("Text;") < 0)
        return source.m_strVodevise;
    CString table = source.m_strTable;
    // Only the last '#' is changed, so one earlier in the name survives: "a#b#txt" becomes
    // "a#b.txt".
    const int hash = table.ReverseFind('#');
    if (hash >= 0)
        table.SetAt(hash, '.');
    return source.m_strVodevise + table;
}

CString DocumentValue(const CTavixDoc& doc, int p)
{
    CString text;
    switch (p) {
    case 0: {
        // While printing, the page being printed counts, not the one on screen. A page whose
        // printed number is 0 shows "#".
        const CPage* pPage = doc.m_pPrintingPage ? doc.m_pPrintingPage : doc.m_pCurrentPage;
        const int number = doc.GetPrintedPageNumber(pPage);
        if (number == 0)
            text = "#";
        else
            text.Format("%d", number);
        break;
    }
    case 1:
        // A master page is part of the printed page count but isn't shown as a page, so it is
        // taken off.
        text.Format("%d", doc.GetPrintedPageCount() - (doc.m_pMasterPage ? 1 : 0));
        break;
    case 2: {
        const QDate today = QDate::currentDate();
        // Day, month and year without leading zeros: 5 March 2024 reads 5/3/2024.
        text.Format("%d/%d/%d", today.day(), today.month(), today.year());
        break;
    }
    case 3:
        text = doc.GetPathName();
        break;
    case 4:
        text = AfterLastSeparator(doc.GetPathName());
        break;
    case 5:
    case 6:
        // Value 5 is the path and 6 only its file name. Without a merge source both are empty, as
        // is any unlisted value.
        if (const CMergeDataSource* pSource = doc.GetMergeSource()) {
            text = SourcePath(*pSource);
            if (p == 6)
                text = AfterLastSeparator(text);
        }
        break;
    default:
        break;
    }
    return text;
}

// A computed cell's result: the table checks the field's cells, which come
// from the document, against its grid.
CString TableValue(CTableau& table, CDraw* pCell, BYTE ch, int p) { return table.ComputeField(ch, p, pCell); }

// The size a frame's name sets for its merge text: "\xB5", then three
// digits just before "!@"; 0 when the name does not ask for one.
int SizeFromName(const CString& name)
{
    // The leading byte and three digits need four places, so a mark before index 4 can't be right.
    // A name with 024 before the mark gives 24, and 000 is raised to 1, which keeps 0 free to mean
    // that no size was asked for.
    const int mark = name.Find("!@");
    if (name.IsEmpty() || BYTE(name[0]) != 0xB5 || mark < 4)
        return 0;
    int size = 0;
    for (int i = mark - 3; i < mark; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return 0;
        size = size * 10 + (name[i] - '0');
    }
    return std::clamp(size, 1, 999);
}

// The look of a match's characters when they differ: the first one's
// font, the second one's colours, no field parameter, position, case or
// hyphenation.
CCharAttr MixedLook(const CCharAttr& font, const CCharAttr& colours)
{
    CCharAttr look = font;
    look.m_color = colours.m_color;
    look.m_highlightColor = colours.m_highlightColor;
    look.m_highlight = colours.m_highlight;
    look.m_flag2 = 0;
    look.m_flags = 0;
    look.m_extra = 0;
    return look;
}

// The document of the page that holds frame 0's text frame.
CTavixDoc* StoryDocument(const CNewBlock& story)
{
    // Any missing link, from frame to owner to page, gives null, so callers must test the result.
    CTextRect* pOwner = story.m_frameCount ? story.m_frames[0]->m_owner : nullptr;
    CPage* pPage = pOwner ? pOwner->GetPage() : nullptr;
    return pPage ? pPage->m_pDocument : nullptr;
}

// The field number that starts two characters into a field reference
// ("@@12>"); -1 when no digit stands there.
int ReferenceNumber(const CString& expression)
{
    int n = -1;
    // Reading stops once the number has reached 100000, which keeps it below a million and rules
    // out overflow. The change from -1 to 0 at the first digit lets a written 0 be told from no
    // number at all.
    for (int i = 2; i < expression.GetLength() && expression[i] >= '0' && expression[i] <= '9' && n < 100000; ++i)
        n = std::max(n, 0) * 10 + (expression[i] - '0');
    return n;
}

} // namespace

// Values above 0 are shown as digits, values from -65 downwards as letters: -65 is A, -90 is Z and
// -91 is AA. The values from 0 to -64 give an empty text.
CString CounterText(int p)
{
    CString text;
    if (p > 0) {
        text.Format("%d", p);
        return text;
    }
    // Letters are made from the last to the first, in base 26 without a zero, hence the n - 1. For
    // -91, n is 27: it gives A, then n becomes 1 and gives the second A. The wide type allows even
    // the smallest int to be negated.
    for (long long n = -64LL - p; n > 0; n = (n - 1) / 26)
        text = CString(char('A' + (n - 1) % 26)) + text;
    return text;
}

// The character code selects the kind of field and m_extra its parameter: 30 is a counter, 15 a
// merge value, 29 a document value and 20 to 26 a computed table cell. Other codes, and fields
// without the document or table they need, give an empty text.
void CNewBlock::GetFieldText(BYTE ch, const CCharAttr& attr, CString& text) const
{
    text.Empty();
    const int p = attr.m_extra;
    if (ch == 30) {
        text = CounterText(p);
        return;
    }
    if (ch != 15 && ch != 29 && (ch < 20 || ch > 26))
        return;
    // Frame 0's text frame is the reference: its page's document, and the
    // table that holds it as a cell.
    CTextRect* pOwner = m_frameCount ? m_frames[0]->m_owner : nullptr;
    const CTavixDoc* pDoc = StoryDocument(*this);
    if (ch == 15) {
        const CMergeDataSource* pSource = pDoc ? pDoc->GetMergeSource() : nullptr;
        // The index comes from the text and may not fit the present source, so it is checked
        // against both ends. A field without a value shows a visible "<?>".
        if (pSource && p >= 0 && p < pSource->m_arrDisplay.GetSize())
            text = pSource->m_arrDisplay[p];
        else
            text = "<?>";
    } else if (ch == 29) {
        if (pDoc)
            text = DocumentValue(*pDoc, p);
    } else if (pOwner) {
        if (auto* pTable = dynamic_cast<CTableau*>(pOwner->GetParent()))
            text = TableValue(*pTable, pOwner, ch, p);
    }
}

// Adds step to every counter in the story and returns FALSE when it has none. Letters count
// downwards from -65, so values below 1 have step subtracted: with step 1, A at -65 goes to -66,
// which shows as B.
BOOL CNewBlock::StepCounters(int step)
{
    // Taken once before the loop: stepping changes runs and widths but no characters, so the
    // indices stay right.
    const CString chars = GetText();
    CTextPos first;
    bool found = false;
    for (int i = 0; i < chars.GetLength(); ++i) {
        if (BYTE(chars[i]) != 30)
            continue;
        CTextPos pos = MakeTextPos(unsigned(i));
        if (!found)
            first = pos;
        found = true;
        // Each counter gets a run of its own: counters of equal value may
        // share one, and each must step once.
        CParagraph& par = *m_paragraphs[pos.m_paragraph];
        // The split behind the counter comes first. The index returned by the second split, and
        // the reference taken with it, then aren't disturbed by a later one.
        par.SplitRunAt(pos.m_offset + 1);
        CCharAttr& attr = par.m_runs[par.SplitRunAt(pos.m_offset)];
        attr.m_extra = attr.m_extra < 1 ? attr.m_extra - step : attr.m_extra + step;
        MeasureRun(attr, 1, pos);
    }
    if (!found)
        return FALSE;
    m_bSelectionActive = FALSE;
    Reflow(first);
    return TRUE;
}

// Fields are replaced by their value, and the mode decides what follows a field or a code 11 or
// 13: the byte B6 in mode 0, a blank and the code itself in mode 2, only the code in any other.
// For a field showing 7, mode 0 gives 7 and B6. Codes 9 and 31 are left out in every mode.
void CNewBlock::GetPlainText(CString& text, int mode) const
{
    text.Empty();
    const CString chars = GetText();
    const int n = chars.GetLength() - 1; // the final end mark left out
    unsigned paragraph = 0, offset = 0;
    for (int i = 0; i < n; ++i, ++offset) {
        const BYTE ch = BYTE(chars[i]);
        // Paragraph and offset are carried along with i, as the field's look is found through
        // them. In a paragraph of length 4 the offsets are 0 to 3; reaching 4 means offset 0 of
        // the next one.
        while (paragraph + 1 < m_paragraphCount && offset >= m_paragraphs[paragraph]->m_length) {
            ++paragraph;
            offset = 0;
        }
        const bool field = IsFieldCode(ch);
        if (field) {
            CString value;
            GetFieldText(ch, m_paragraphs[paragraph]->GetAttrAt(offset), value);
            text += value;
        }
        if (field || ch == 11 || ch == 13) {
            if (mode == 0)
                text += '\xB6';
            else if (mode == 2)
                text += ' ';
            if (mode != 0)
                text += char(ch);
        } else if (ch == 10) {
            text += '\xA7';
        } else if (ch == 160) {
            text += ' ';
        } else if (ch != 9 && ch != 31) {
            text += char(ch);
        }
    }
}

// Measures every merge field again, as its value and so its width may have changed, then lays out
// the whole story. Returns FALSE, with nothing touched, when there is no merge field.
BOOL CNewBlock::UpdateFields()
{
    const CCharAttr kept = m_typingCharAttr;
    const CString chars = GetText();
    bool any = false;
    for (int i = 0; i < chars.GetLength(); ++i) {
        if (BYTE(chars[i]) != 15)
            continue;
        CTextPos pos = MakeTextPos(unsigned(i));
        m_typingCharAttr = m_paragraphs[pos.m_paragraph]->GetAttrAt(pos.m_offset);
        MeasureRun(m_typingCharAttr, 1, pos);
        any = true;
    }
    if (!any)
        return FALSE;
    const CTextRect* pOwner = m_frameCount ? m_frames[0]->m_owner : nullptr;
    const int size = pOwner ? SizeFromName(pOwner->GetInternalName()) : 0;
    if (size > 0) {
        // A size asked for by the frame's name applies to all runs of the story, not just to its
        // merge fields. Start is the absolute offset of the paragraph, as MeasureRange takes
        // positions in the story.
        unsigned start = 0;
        for (unsigned p = 0; p < m_paragraphCount; ++p) {
            CParagraph& par = *m_paragraphs[p];
            for (unsigned k = 0; k < par.m_runCount; ++k)
                par.m_runs[k].m_logFont.lfHeight = size;
            MeasureRange(MakeTextPos(start), MakeTextPos(start + par.m_length));
            start += par.m_length;
        }
        m_caret.m_block = this;
        m_caret.SyncLayout();
        // The kept typing look would still have the old size, so it is read again from the run at
        // the caret.
        m_typingCharAttr = m_paragraphs[std::min(m_caret.m_paragraph, m_paragraphCount - 1)]->FindRun(m_caret.m_offset);
    } else {
        m_typingCharAttr = kept;
    }
    ReflowAll();
    if (!IsFullScreen() && GetEditState() != 0)
        PlaceCaret(TruncLength(m_typingCharAttr.m_logFont.lfHeight * 1000 / 0.028));
    return TRUE;
}

// Replaces the next match from pos on, matching case. Afterwards pos stands behind the
// replacement, so repeated calls end even when the replacement contains the searched text. Without
// a match pos is unchanged.
BOOL CNewBlock::ReplaceText(const CString& find, const CString& replacement, CTextPos& pos)
{
    CTextPos found = pos;
    if (!Find(find, found, TRUE))
        return FALSE;
    ReplaceSelectedMatch(found, unsigned(find.GetLength()), replacement, pos);
    return TRUE;
}

// For a match the caller already knows: it selects it the way Find would, which the shared step
// needs.
void CNewBlock::ReplaceMatch(CTextPos found, unsigned length, const CString& replacement, CTextPos& pos)
{
    // Selected as a search selects it.
    found.m_block = this;
    SetSelection(found, found + length);
    UpdateCaret();
    ReplaceSelectedMatch(found, length, replacement, pos);
}

// The match must be the active selection, since DeleteKey removes what is selected. The
// replacement takes the look of the match's first character, or a mixture when its second
// character looks different.
void CNewBlock::ReplaceSelectedMatch(CTextPos found, unsigned length, const CString& replacement, CTextPos& pos)
{
    // The offset and both looks are copied before the deletion, which takes the match's runs with
    // it; the position found is of no use afterwards.
    const unsigned start = found.GetAbsoluteOffset();
    const CCharAttr a = m_paragraphs[found.m_paragraph]->GetAttrAt(found.m_offset);
    CTextPos second = found;
    second.Next();
    const CCharAttr b = length >= 2 ? m_paragraphs[second.m_paragraph]->GetAttrAt(second.m_offset) : a;
    const bool twoLooks = length >= 2 && !(a == b) && !replacement.IsEmpty();
    // The match goes first; the replacement is typed in its place.
    DeleteKey(0);
    m_caret = MakeTextPos(start);
    m_typingCharAttr = twoLooks ? MixedLook(a, b) : a;
    m_typingChanged = TRUE;
    // The count of characters really inserted is used from here on, not the length of the
    // replacement.
    const unsigned n = InsertOutsideText(replacement, TRUE, TRUE);
    if (twoLooks && n > 0) {
        const CTextPos first = MakeTextPos(start);
        CParagraph& par = *m_paragraphs[first.m_paragraph];
        par.SplitRunAt(first.m_offset + 1);
        // With two looks, the first character gets the second one's font and colours, while the
        // rest keeps the first one's font with the second one's colours. Its changed font means it
        // must be measured and laid out again.
        par.m_runs[par.SplitRunAt(first.m_offset)] = MixedLook(b, b);
        par.MergeRuns();
        MeasureRange(first, MakeTextPos(start + 1));
        Reflow(first);
    }
    m_bSelectionActive = FALSE;
    m_caret = MakeTextPos(start + n);
    pos = m_caret;
    UpdateCaret();
}

// Replaces the whole text; each name between << and >> that the merge source knows becomes a merge
// field. An unknown name, or any name without a source, is dropped together with its brackets.
BOOL CNewBlock::SetTextWithFieldNames(const CString& text)
{
    CTavixDoc* pDoc = StoryDocument(*this);
    const CMergeDataSource* pSource = pDoc ? pDoc->GetMergeSource() : nullptr;
    SelectAll(FALSE);
    if (m_bSelectionActive)
        DeleteKey(0);
    CString rest = text;
    while (!rest.IsEmpty()) {
        const int open = rest.Find("<<");
        const int close = rest.Find(">>");
        // At least one character must stand between the brackets. If the next pair isn't complete
        // and in this order, all the remaining text goes in as it is, so a stray >> ends the
        // search for names.
        if (open < 0 || close < 0 || open + 3 > close) {
            InsertOutsideText(rest, FALSE, TRUE);
            break;
        }
        InsertOutsideText(rest.Left(open), FALSE, TRUE);
        const CString name = rest.Mid(open + 2, close - open - 2);
        for (int k = 0; pSource && k < pSource->GetFieldCount(); ++k) {
            // The source's own fields come after its reserved entries, so field k has entry k +
            // kReservedValues. That entry, not k, is what the field stores.
            const int entry = k + CMergeDataSource::kReservedValues;
            if (entry < pSource->m_arrFieldNames.GetSize() && pSource->m_arrFieldNames[entry] == name) {
                ++pDoc->m_nMergeFields;
                InsertField(entry, 15, FALSE);
                break;
            }
        }
        rest = rest.Mid(close + 2);
    }
    ReflowAll();
    return TRUE;
}

// Looks for the reference from the start of the story, deletes it and puts the fields and literals
// of the expression in its place. An empty expression just removes the reference. Returns FALSE,
// with the text unchanged, when it isn't found.
BOOL CNewBlock::ReplaceFieldReference(const CString& find, const CString& expression, BOOL bRemoveBefore)
{
    CTextPos pos = MakeTextPos(0);
    if (!Find(find, pos, TRUE))
        return FALSE;
    DeleteKey(0);
    m_caret.m_block = this;
    // Must not be called with the caret at the start of the story, where no cell lies before it;
    // both uses below test that first.
    const auto before = [this] {
        CTextPos p = m_caret;
        p.Previous();
        return GetCharAt(p);
    };
    bool blanksRemoved = false;
    if (bRemoveBefore) {
        // With nothing before the reference, the break behind it is removed instead, unless it is
        // the story's last mark.
        if (m_caret.IsAtStart()) {
            const BYTE first = GetCharAt(m_caret);
            if (!m_caret.IsAtEnd() && (first == 13 || first == 11))
                DeleteKey(0);
        } else {
            BYTE last = 0;
            // Deletes blanks and tabs backwards until another character turns up. If that is a
            // code 13, it is deleted too, so the line the reference stood on doesn't stay behind
            // empty.
            while (!m_caret.IsAtStart()) {
                last = before();
                if (last != ' ' && last != '\t')
                    break;
                DeleteChars(1);
                blanksRemoved = true;
            }
            if (last == 13 && !m_caret.IsAtStart())
                DeleteChars(1);
        }
    }
    if (expression.IsEmpty()) {
        // Blanks are removed on one side only, so that the words around don't run together: taking
        // REF out of "a REF b" leaves one blank, whichever side is cleared.
        while (!blanksRemoved && !m_caret.IsAtEnd() && (GetCharAt(m_caret) == ' ' || GetCharAt(m_caret) == '\t'))
            DeleteKey(0);
    } else if (CTavixDoc* pDoc = StoryDocument(*this)) {
        ++pDoc->m_nMergeFields;
    }
    // Merge field n, then +"literal"+ and the next field; a literal without
    // its closing quote runs to the expression's end.
    CString rest = expression;
    // For @@1>+", "+@@2> the plus is at 4 and the literal starts at 6, behind its opening quote.
    // The closing quote at 8 gives the two characters between, and the rest from 10 on is @@2>. A
    // rest that doesn't begin with a field number ends the loop.
    while (!rest.IsEmpty()) {
        const int n = ReferenceNumber(rest);
        if (n < 0)
            break;
        InsertField(n + CMergeDataSource::kReservedValues, 15, FALSE);
        const int plus = rest.Find('+');
        if (plus < 0)
            break;
        const int quote = rest.Find('"', plus + 2);
        InsertOutsideText(rest.Mid(plus + 2, quote < 0 ? rest.GetLength() : quote - plus - 2), FALSE, TRUE);
        if (quote < 0)
            break;
        rest = rest.Mid(quote + 2);
    }
    UpdateCaret();
    ReflowAll();
    return TRUE;
}
