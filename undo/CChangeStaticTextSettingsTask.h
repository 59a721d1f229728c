#pragma once
// CChangeStaticTextSettingsTask: character attributes chosen by a mask
// (bold, face, italic, size, underline, case, colours, highlight,
// hyphenation, language, hyperlink) given to the selection, to the whole
// text of a frame that is not being edited, or, at a bare caret, to the
// characters about to be typed.
#include "platform/afx/CString.h"
#include "text/CFontCaract.h"
#include "undo/CStaticTextTask.h"

// The new values of a character-attribute change; only those the mask
// names are applied.
struct TextSettings {
    int mask = 0; // CChangeStaticTextSettingsTask's mask bits
    CFontCaract font;
    BOOL bold = FALSE, underline = FALSE, italic = FALSE, strikeOut = FALSE;
    int size = 0; // points
    COLORREF color = 0, highlightColor = 0;
    BOOL highlight = FALSE;
    int flag2 = 0;     // hyphenation
    int caseBits = 0;
    int language = 0;
    CString link;
};

// The size written in a merge-field frame's name before its "!@" marker:
// the three digits there, or -1 when the name has no such size.
int MergeNameSize(const CString& name);
// The name with those three digits replaced by size; unchanged when the
// name has no size or size does not fit three digits.
CString WithMergeNameSize(const CString& name, int size);

class CChangeStaticTextSettingsTask : public CStaticTextTask {
public:
    enum Mask : int {
        kBold = 1, kFace = 2, kItalic = 4, kSize = 8, kUnderline = 16, kSmallCaps = 32, kPosition = 64, kColor = 128,
        kHighlightColor = 256, kHighlight = 512, kHyphenation = 1024, kLanguage = 2048, kStrikeOut = 0x2000,
        kLink = 32768,
    };
    CChangeStaticTextSettingsTask(CTavixDoc* pDoc, CTextRect* pFrame, const TextSettings& settings);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    void BeforeRedo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    // The label's string id for a mask.
    static UINT LabelFor(int mask);
    // Gives attr the values of settings that its mask names.
    static void Apply(const TextSettings& settings, CCharAttr& attr);

private:
    // Puts text in place of the range's characters and selects as recorded.
    void ReplaceRange(const CSavedText& text);

    CTextRect* m_pFrame;
    CNewBlock* m_pStory;
    TextSettings m_settings;
    BOOL m_bHadSelection;
    BOOL m_bWholeText;
    CTextPos m_caret, m_selStart, m_selEnd;
    unsigned m_nStart = 0;
    CSavedText m_before;
    CCharAttr m_oldTyping;
    BOOL m_bOldTypingChanged = FALSE;
    int m_nOldNameSize = -1; // the merge name's size to put back; -1 none
};
