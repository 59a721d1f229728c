// A text frame in mail merge and in find and replace over a document: its
// merge fields counted and replaced by a record's values, and texts found
// and replaced with escapes for fields and paragraph ends.
#include "text/CTextRect.h"
#include "document/MergeOptions.h"

#include "data/CMergeDataSource.h"
#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "drawing/CTransformator.h"
#include "tables/CCDDB.h"
#include "text/story/CParagraph.h"
#include "text/spelling/CSpellingToCheck.h"

#include <algorithm>

namespace {

constexpr char kMergeFieldChar = 15;
constexpr char kNumberFieldChar = 29;

// Escapes of a find or replace text: "\n" a paragraph end and "\t" a tab;
// in a find text also "\µ" a merge field and "\#" or "\ß" a numbering
// field. A backslash before anything else keeps that character.
CString TranslateEscapes(const CString& text, bool bFind)
{
    CString out;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c != '\\' || i + 1 >= text.GetLength()) {
            out += c;
            continue;
        }
        const char d = text[++i];
        if (d == 'n')
            out += '\r';
        else if (d == 't')
            out += '\t';
        else if (bFind && d == '\xB5')
            out += kMergeFieldChar;
        else if (bFind && (d == '\xDF' || d == '#'))
            out += kNumberFieldChar;
        else
            out += d;
    }
    return out;
}

// The next merge field character from pos on, as Find would find it (the
// story's final end mark excluded), without selecting it.
bool NextMergeField(const CNewBlock& story, CTextPos& pos)
{
    for (CTextPos p = pos; !p.IsAtEnd(); p.Next())
        if (story.GetCharAt(p) == BYTE(kMergeFieldChar)) {
            pos = p;
            return true;
        }
    return false;
}

} // namespace

int CTextRect::HasFields()
{
    if (!m_story)
        return 0;
    const CString all = m_story->GetText();
    int count = 0;
    for (int i = 0; i < all.GetLength(); ++i)
        count += all[i] == kMergeFieldChar;
    return count;
}

BOOL CTextRect::UpdateFields()
{
    if (!m_story || !m_story->UpdateFields())
        return FALSE;
    if (!AppState().IsFullScreen())
        if (CPage* pPage = GetPage())
            if (CPageViewLink* pView = pPage->GetView())
                pView->RedrawObject(this, TRUE, TRUE);
    return TRUE;
}

void CTextRect::GetWordsInRange(CTextPos a, CTextPos b, std::vector<CSpellingToCheck>& items)
{
    if (!m_story || m_story->m_paragraphCount == 0 || m_story->m_frameCount == 0)
        return;
    CNewBlock& story = *m_story;
    a.m_block = b.m_block = &story;
    if (b.GetAbsoluteOffset() < a.GetAbsoluteOffset())
        std::swap(a, b);
    const CTextPos caret = story.m_caret;
    story.m_caret = a;
    story.CaretToWordStart();
    const CTextPos start = story.m_caret;
    story.m_caret = b;
    if (!story.m_caret.IsAtEnd())
        story.CaretToWordEnd();
    const CTextPos end = story.m_caret;
    story.m_caret = caret;
    unsigned first = start.GetAbsoluteOffset() - start.m_offset;
    for (unsigned p = start.m_paragraph; p <= end.m_paragraph && p < story.m_paragraphCount; ++p) {
        const CParagraph& par = *story.m_paragraphs[p];
        const CTextPos from = p == start.m_paragraph ? start : story.MakeTextPos(first);
        // A paragraph before the last one goes to its end mark.
        const CTextPos to = p == end.m_paragraph ? end : story.MakeTextPos(first + par.m_length - 1);
        par.SplitByLanguage(&story, from, to, items);
        first += par.m_length;
    }
}

void CTextRect::ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions)
{
    if (!m_story || !pSource || m_story->m_paragraphCount == 0)
        return;
    CNewBlock& story = *m_story;
    // The text is laid out once, with every value in: each field's own
    // layout would be undone by the next one. Lines fitted to the values
    // are fitted as each value goes in, as they always were.
    const bool held = !FitsLinesToMergeValues();
    if (held)
        story.HoldLayout();
    CTextPos pos = story.MakeTextPos(0);
    for (;;) {
        CTextPos found = pos;
        if (!NextMergeField(story, found))
            break;
        // A field beyond the record has no value: it leaves nothing.
        const int k = story.GetCharAttrAt(found).m_extra;
        const CString value = k >= 0 && k < pSource->m_arrDisplay.GetSize() ? pSource->m_arrDisplay[k] : CString();
        if (!held || !story.ReplaceFieldInPlace(found, value, pos))
            story.ReplaceMatch(found, 1, value, pos);
    }
    story.SetSelectionActive(FALSE);
    if (held)
        story.ReleaseLayout();
    if (pOptions && pOptions->fitParagraphs)
        story.ShrinkToFit(pOptions->fitIndependently ? 0 : 1, pOptions->minFontSize);
}

BOOL CTextRect::ReplaceInText(const CString& find, const CString& replace, int)
{
    if (!m_story || m_story->m_paragraphCount == 0)
        return FALSE;
    CNewBlock& story = *m_story;
    const CString what = TranslateEscapes(find, true);
    const CString by = TranslateEscapes(replace, false);
    if (what.IsEmpty())
        return FALSE;
    BOOL replaced = FALSE;
    CTextPos pos = story.MakeTextPos(0);
    for (;;) {
        CTextPos found = pos;
        if (!story.Find(what, found, TRUE))
            break;
        const CCharAttr attr = story.GetCharAttrAt(found);
        CString replacement = by;
        if (what[0] == kMergeFieldChar) {
            story.GetFieldText(BYTE(kMergeFieldChar), attr, replacement);
        } else if (what[0] == kNumberFieldChar) {
            // "\#" replaces the numbering fields of value 0, "\ß" those of 1.
            const bool wanted = (find == "\\#" && attr.m_extra == 0) || (find == "\\\xDF" && attr.m_extra == 1);
            if (!wanted) {
                replaced = FALSE;
                pos = found;
                pos.Next();
                continue;
            }
        }
        pos = found;
        replaced = story.ReplaceText(what, replacement, pos);
    }
    story.SetSelectionActive(FALSE);
    return replaced;
}

BOOL CTextRect::FitsLinesToMergeValues() const
{
    if (GetInternalName().Find("!@") < 0)
        return FALSE;
    CPage* pPage = const_cast<CTextRect*>(this)->GetPage();
    const CTavixDoc* pDoc = pPage ? pPage->m_pDocument : nullptr;
    const CMergeDataSource* pSource = pDoc ? pDoc->GetMergeSource() : nullptr;
    // Only while a source's record values are shown.
    return pSource && pDoc->HasMergeLink() && pSource->m_nDisplayMode == 2;
}

void CTextRect::SetText(const CString& text, BOOL bClear)
{
    if (!m_story)
        return;
    CNewBlock& story = *m_story;
    // A story never laid out takes the text whole.
    if (story.m_paragraphCount == 0 || story.m_frameCount == 0) {
        story.SetPlainText(text);
        return;
    }
    const CCharAttr first = story.GetCharAttrAt(story.MakeTextPos(0));
    CCharAttr later = first;
    if (!IsEmpty()) {
        const CCharAttr second = story.GetCharAttrAt(story.MakeTextPos(1));
        if (!(first == second)) {
            // The second character's font, size, weight, slant, underline
            // and colour, without highlight or link.
            later.m_logFont = second.m_logFont;
            later.m_color = second.m_color;
            later.m_highlightColor = 0x02FFFFFF;
            later.m_highlight = FALSE;
            later.m_link.Empty();
        }
        if (bClear) {
            story.SelectAll(FALSE);
            if (story.m_bSelectionActive)
                story.DeleteKey(0);
        }
    }
    story.ClearSelection();
    story.m_typingCharAttr = first;
    story.m_typingChanged = TRUE;
    int n = text.GetLength();
    if (n >= 2 && text[n - 2] == '\r' && text[n - 1] == '\n')
        n -= 2;
    bool typed = false;
    for (int i = 0; i < n; ++i) {
        const auto ch = BYTE(text[i]);
        if (ch == '\n')
            continue;
        if (ch == '\r')
            story.SplitParagraph(FALSE);
        else
            story.InsertChar(ch, FALSE);
        if (!typed) {
            typed = true;
            story.m_typingCharAttr = later;
            story.m_typingChanged = TRUE;
        }
    }
    story.MeasureAndReflowAll();
    story.UpdateCaret();
}

void CTextRect::OnBeforeSave()
{
    // The chain's first frame measures and lays out the whole story once.
    if (m_story && m_nFrameIndex == 0)
        m_story->MeasureAndReflowAll();
}

CString TrackLengthText(int seconds)
{
    const int hours = (seconds / 3600) % 24, minutes = (seconds / 60) % 60;
    CString text;
    if (hours == 0)
        text.Format("%d:%02d", minutes, seconds % 60);
    else
        text.Format("%d:%02d:%02d", hours, minutes, seconds % 60);
    return text;
}

void CTextRect::InsertCDTrackList(const CCDDBDiscData& disc, const std::vector<CCDDBTrackPosition>& starts, int flags)
{
    if (!m_story || m_story->m_paragraphCount == 0)
        return;
    CNewBlock& story = *m_story;
    // Titles come from a server: they go in as outside text.
    const auto type = [&](const CString& text) { story.InsertOutsideText(text, FALSE); };
    const auto endParagraph = [&] { story.SplitParagraph(FALSE); };
    // Flag 1 is the dialog's "Titre de l'album", flag 2 its "Artiste".
    if (flags & 1) {
        type(disc.title);
        endParagraph();
    }
    if (flags & 2) {
        type(disc.artist);
        endParagraph();
    }
    if (flags & 3)
        endParagraph();
    if (flags & (4 | 8 | 16 | 32)) {
        for (size_t i = 0; i < disc.trackTitles.size(); ++i) {
            if (flags & 4) {
                CString number;
                number.Format("%i. ", int(i) + 1);
                type(number);
            }
            if (flags & 8) {
                if (flags & 4)
                    story.InsertChar('\t', FALSE);
                type(disc.trackTitles[i]);
            }
            if (flags & 16) {
                if (flags & 8)
                    story.InsertChar('\t', FALSE);
                type(i < disc.extendedTrackData.size() ? disc.extendedTrackData[i] : CString());
            }
            if ((flags & 32) && i + 1 < starts.size()) {
                if (flags & (8 | 16))
                    story.InsertChar('\t', FALSE);
                const CCDDBTrackPosition& a = starts[i];
                const CCDDBTrackPosition& b = starts[i + 1];
                type(TrackLengthText(std::max(0, (b.minute - a.minute) * 60 - a.second + b.second)));
            }
            endParagraph();
        }
    }
    story.UpdateCaret();
    story.ReflowAll();
    SetEditState(0);
    // The frame takes the size of its text; a frame without width or height
    // stays as it is.
    const CBlock& frame = *story.m_frames[unsigned(m_nFrameIndex)];
    const int textWidth = frame.GetContentWidth(FALSE), textHeight = frame.GetTextHeight();
    const int width = m_rect.Width(), height = m_rect.Height();
    if (width <= 0 || height <= 0 || textWidth <= 0 || textHeight <= 0)
        return;
    // A line exactly as wide as the frame breaks before its last word: a
    // hair of room keeps every line whole (never more than the frame had).
    constexpr int kFitSlack = 10;
    const int fitWidth = int(std::min<long long>(width, (long long)textWidth + kFitSlack));
    Transform(COperation(kTransformScale, double(fitWidth) / width, m_rect.left, m_rect.top,
                         double(textHeight) / height),
              TRUE, TRUE, TRUE);
}
