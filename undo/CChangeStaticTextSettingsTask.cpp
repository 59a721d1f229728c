/*
 * Changes character attributes in a text frame by one of two routes, fixed in the constructor.
 * With a selection or the whole text as target, the range is saved once, and both Do and Undo
 * delete the range and insert saved text: an altered copy or the original. At a bare caret no text
 * is touched, and the pending typing attributes change instead. BeforeRedo restores the caret,
 * selection and typing attributes that Do expects to find. Renaming a merge frame to match a
 * larger size goes with the first route.
 */
#include "undo/CChangeStaticTextSettingsTask.h"

#include "document/CPageViewLink.h"
#include "document/CTavixDoc.h"
#include "resources/StringIds.h"
#include "text/CNewBlock.h"
#include "text/CTextRect.h"

#include <cctype>
#include <cstring>

namespace {

constexpr char kFieldMarker = char(0xB5);

// Where the three size digits of a merge name start, or -1.
int MergeSizeAt(const CString& name)
{
    if (name.IsEmpty() || name[0] != kFieldMarker)
        return -1;
    const int marker = name.Find("!@");
    // The marker byte stays: the digits lie between it and "!@".
    if (marker < 4)
        return -1;
    for (int i = marker - 3; i < marker; ++i)
        if (!std::isdigit(static_cast<unsigned char>(name[i])))
            return -1;
    // With the marker byte followed by AB012!@, Find gives 6, the digits sit at 3 to 5, and 3 is
    // returned.
    return marker - 3;
}

} // namespace

int MergeNameSize(const CString& name)
{
    const int at = MergeSizeAt(name);
    return at < 0 ? -1 : std::atoi(name.Mid(at, 3).GetString());
}

CString WithMergeNameSize(const CString& name, int size)
{
    const int at = MergeSizeAt(name);
    if (at < 0 || size < 0 || size > 999)
        return name;
    CString digits;
    // Padding keeps the name's length: 9 is written as 009, which MergeSizeAt finds again.
    digits.Format("%03i", size);
    return name.Left(at) + digits + name.Mid(at + 3);
}

UINT CChangeStaticTextSettingsTask::LabelFor(int mask)
{
    // The whole mask is matched, so a combination such as bold with italic, 1 + 4 = 5, gets the
    // general label.
    switch (mask) {
    case kBold: return IDS_TEXT_BOLD;
    case kFace: return IDS_TEXT_FONT;
    case kItalic: return IDS_TEXT_ITALIC;
    case kSize: return IDS_TEXT_SIZE;
    case kUnderline: return IDS_TEXT_UNDERLINE;
    case kSmallCaps: return IDS_TEXT_SMALL_CAPS;
    case kColor: return IDS_TEXT_COLOR;
    case kHighlightColor: return IDS_TEXT_HIGHLIGHT_COLOR;
    case kHighlight: return IDS_TEXT_HIGHLIGHT;
    case kHyphenation: return IDS_TEXT_HYPHENATION;
    case kLanguage: return IDS_TEXT_LANGUAGE;
    case kLink: return IDS_HYPERLINK;
    default: return IDS_TEXT_FORMAT;
    }
}

void CChangeStaticTextSettingsTask::Apply(const TextSettings& s, CCharAttr& attr)
{
    // The zeroed record and the copy limit of LF_FACESIZE - 1 leave a terminating zero however
    // long the face name is.
    LOGFONT face{};
    std::strncpy(face.lfFaceName, s.font.m_strFace.GetString(), LF_FACESIZE - 1);
    face.lfCharSet = s.font.m_nCharSet;
    // The task's bits name the same fields as CCharAttr's change bits,
    // except hyphenation, language and strike-out.
    int change = s.mask & (kBold | kFace | kItalic | kSize | kUnderline | kPosition | kColor | kHighlightColor |
                           kHighlight | kLink);
    if (s.mask & kSmallCaps)
        change |= CCharAttr::kCase;
    if (s.mask & kHyphenation)
        change |= CCharAttr::kFlag2;
    CCharAttr::ApplyChange(change, attr, &face, s.bold, s.underline, s.italic, s.size, s.color,
                           s.highlightColor, s.highlight, s.flag2, s.caseBits, attr.m_extra, s.link);
    if (s.mask & kLanguage)
        attr.m_language = s.language;
    if (s.mask & kStrikeOut)
        attr.m_logFont.lfStrikeOut = BYTE(s.strikeOut ? 1 : 0);
}

CChangeStaticTextSettingsTask::CChangeStaticTextSettingsTask(CTavixDoc* pDoc, CTextRect* pFrame,
                                                             const TextSettings& settings)
    : CStaticTextTask(pDoc), m_pFrame(pFrame), m_pStory(pFrame->GetBlock()), m_settings(settings),
      m_bHadSelection(pFrame->HasSelection())
{
    CNewBlock& story = *m_pStory;
    const BOOL editing = pFrame->GetEditState() != 0;
    // Hyphenation set at a bare caret still goes to the whole text, even while the frame is being
    // edited.
    m_bWholeText = !m_bHadSelection && (!editing || (settings.mask & kHyphenation));
    m_caret = story.m_caret;
    m_selStart = story.m_selectionAnchor;
    m_selEnd = story.m_selectionEnd;
    m_oldTyping = story.m_typingCharAttr;
    m_bOldTypingChanged = story.m_typingChanged;
    if (m_bHadSelection || m_bWholeText) {
        // Ordered in local copies: m_selStart and m_selEnd keep the selection's own direction for
        // putting it back.
        CTextPos start = m_selStart, end = m_selEnd;
        if (m_bWholeText) {
            start = story.MakeTextPos(0);
            story.GetEndPos(end);
        } else {
            start = Synced(m_pStory, start);
            end = Synced(m_pStory, end);
            if (end.IsBefore(start))
                std::swap(start, end);
        }
        story.SaveRange(start, end, m_before);
        m_nStart = m_before.start;
    }
    // A merge field's frame keeps its size in its name, in three digits.
    if (pDoc->HasMergeLink() && (settings.mask & kSize)) {
        const int old = MergeNameSize(pFrame->GetInternalName());
        // Recorded for growth alone: from 012 a change to 14 stores 12 here, while a change to 10
        // leaves -1 and the name stays.
        if (old >= 0 && old < settings.size && settings.size <= 999)
            m_nOldNameSize = old;
    }
}

void CChangeStaticTextSettingsTask::ReplaceRange(const CSavedText& text)
{
    CNewBlock& story = *m_pStory;
    // Attributes change but the character count does not, so the same start and count find the
    // range on each run. With an empty text just the selection is put back.
    if (text.Count() > 0) {
        story.SetSelection(story.MakeTextPos(m_nStart), story.MakeTextPos(m_nStart + text.Count()));
        story.DeleteKey(0);
        story.ClearSelection();
        story.m_caret = story.MakeTextPos(m_nStart);
        story.InsertSavedText(text, TRUE);
    }
    PutBackSelection(m_pStory, m_bHadSelection, m_selStart, m_selEnd, m_caret);
}

namespace {
// A font change waiting at a bare caret becomes the view's default for new text too.
void FollowDefaults(CTavixDoc* pDoc, int mask, const CCharAttr& typing)
{
    constexpr int kFontBits = 0x7F; // bold to superscript
    // Colour, highlight and the other higher bits leave the view's defaults alone.
    CPageViewLink* pView = (mask & kFontBits) ? CurrentPageView(pDoc) : nullptr;
    if (!pView)
        return;
    const LOGFONT& lf = typing.m_logFont;
    pView->SetCurrentTextSettings(lf.lfWeight > 400, lf.lfItalic != 0, lf.lfUnderline != 0,
                                  CFontCaract(lf.lfFaceName, lf.lfCharSet), lf.lfHeight);
}
} // namespace

void CChangeStaticTextSettingsTask::Do(CTavixDoc* pDoc)
{
    CNewBlock& story = *m_pStory;
    if (!m_bHadSelection && !m_bWholeText) {
        // Built from the recorded attributes, not the story's present ones, so redo gives the same
        // result.
        CCharAttr typing = m_oldTyping;
        Apply(m_settings, typing);
        story.SetPendingCharAttr(typing);
        FollowDefaults(pDoc, m_settings.mask, typing);
        RepaintText(pDoc, m_pFrame, TRUE, FALSE, TRUE);
        return;
    }
    // m_before must stay unaltered, as Undo inserts it.
    CSavedText changed = m_before;
    for (CCharAttr& run : changed.runAttrs)
        Apply(m_settings, run);
    ReplaceRange(changed);
    if (m_nOldNameSize >= 0)
        m_pFrame->SetInternalName(WithMergeNameSize(m_pFrame->GetInternalName(), m_settings.size));
    RepaintText(pDoc, m_pFrame, TRUE, FALSE, TRUE);
}

// At a bare caret Do neither goes to the text nor places the caret, so both must be done here
// before it runs again.
void CChangeStaticTextSettingsTask::BeforeRedo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    CNewBlock& story = *m_pStory;
    PutBackSelection(m_pStory, m_bHadSelection, m_selStart, m_selEnd, m_caret);
    story.m_typingCharAttr = m_oldTyping;
    story.m_typingChanged = m_bOldTypingChanged;
}

void CChangeStaticTextSettingsTask::Undo(CTavixDoc* pDoc)
{
    GoToText(pDoc, m_pFrame);
    CNewBlock& story = *m_pStory;
    if (m_bHadSelection || m_bWholeText) {
        ReplaceRange(m_before);
        if (m_nOldNameSize >= 0)
            m_pFrame->SetInternalName(WithMergeNameSize(m_pFrame->GetInternalName(), m_nOldNameSize));
    }
    story.m_typingCharAttr = m_oldTyping;
    story.m_typingChanged = m_bOldTypingChanged;
    // Do passed its attributes to the view as defaults, so the former ones are passed back.
    if (!m_bHadSelection && !m_bWholeText)
        FollowDefaults(pDoc, m_settings.mask, m_oldTyping);
    RepaintText(pDoc, m_pFrame, TRUE, FALSE, TRUE);
}

const char* CChangeStaticTextSettingsTask::GetName() { return LoadName(LabelFor(m_settings.mask)); }
