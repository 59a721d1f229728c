#pragma once
// CCharAttr: the character attributes of a run of a paragraph, and of the
// character typed next: font, colours, case and position flags, field
// parameter, language, hyphenation value, highlight and hyperlink.
#include "platform/afx/CString.h"
#include "platform/gdi/GdiFontTypes.h"

class CArchive;

class CCharAttr {
public:
    // Fields that ApplyChange sets, one bit each.
    enum ChangeMask : int {
        kBold = 0x0001,
        kFace = 0x0002,
        kItalic = 0x0004,
        kHeight = 0x0008,
        kUnderline = 0x0010,
        kCase = 0x0020,
        kPosition = 0x0040,
        kColor = 0x0080,
        kHighlightColor = 0x0100,
        kHighlight = 0x0200,
        kFlag2 = 0x0400,
        kExtra = 0x1000,
        kLink = 0x8000,
    };
    static constexpr int kCaseBits = 0x3;     // bit 0 all capitals, bit 1 small capitals
    static constexpr int kPositionBits = 0xC; // 0 normal, 1 subscript, 2 superscript

    bool operator==(const CCharAttr& other) const;

    // Sets in target the fields that mask selects; the face name and the
    // character set come from pFontEntry.
    static void ApplyChange(int mask, CCharAttr& target, const LOGFONT* pFontEntry, int bold, int underline,
                            int italic, int height, COLORREF color, COLORREF highlightColor, BOOL highlight,
                            int flag2, int flags, int extra, const CString& link);
    void SetLink(const CString& link) { m_link = link; }

    static constexpr COLORREF kNoHighlight = 0x2FFFFFF;       // 3.x: no highlight
    static constexpr COLORREF kOldHighlightColor = 0x2FFFF00; // records before schema 7
    static constexpr int kMaxLanguage = 9;
    static constexpr int kMaxPoints = 4000; // the largest size a record may hold

    // The record in the form of the save in progress (the current one, or
    // that of 5.00/5.01 or 3.x); Load reads the fields of schema s. A face
    // that is not installed is substituted; a language beyond 9 reads as 0.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar, int schema);
    // Whether a record read since the last call had its face substituted.
    static bool TakeSubstitutedFlag();
    // The document-unit width of ch in this font (ten times the point size
    // in the measuring context); 0 when the font cannot be made.
    int GetCharWidth(BYTE ch) const;

    LOGFONT m_logFont; // lfHeight holds the size in points
    COLORREF m_color = 0;
    int m_flags = 0;
    int m_extra = 0;    // parameter of a field character
    int m_language = 0; // 0 none, 1-9 the spelling engine's languages
    int m_flag2 = 0;    // hyphenation value
    COLORREF m_highlightColor = 0;
    BOOL m_highlight = FALSE;
    CString m_link;
};

// A LOGFONT as the archives keep it: 5 LONGs, 8 BYTEs, the face name; a
// face of LF_FACESIZE bytes or more is a damaged record.
void StoreLogFont(CArchive& ar, const LOGFONT& lf);
void LoadLogFont(CArchive& ar, LOGFONT& lf);
