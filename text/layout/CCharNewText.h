#pragma once
// CCharNewText: one character cell of a laid-out line: the character (a
// byte of the ANSI code page) and its metrics in document units.
#include "platform/afx/AfxTypes.h"

class CArchive;
class CCharAttr;

class CCharNewText {
public:
    enum Code : BYTE {
        kTab = 9,
        kFrameBreak = 10,
        kLineBreak = 11,
        kParagraphEnd = 13,
        kOptionalHyphen = 31,
        kSpace = 32,
        kNonBreakingSpace = 160,
    };
    enum Class : int { kClassFrameBreak = 0, kClassParagraphEnd = 1, kClassSpace = 2, kClassWord = 3, kClassOther = 4 };
    static constexpr unsigned kStoredSize = 17; // bytes of a stored cell

    static int GetCharClass(BYTE ch);
    int GetCharClass() const { return GetCharClass(m_ch); }
    static bool IsLineEnd(BYTE ch) { return ch == kFrameBreak || ch == kLineBreak || ch == kParagraphEnd; }
    bool IsLineEnd() const { return IsLineEnd(m_ch); }

    // Measures a paragraph end or line break with the run's attributes;
    // other cells, and any cell whose font cannot be made, stay as they are.
    void MeasureBreakMark(const CCharAttr& attr);

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    bool operator==(const CCharNewText&) const = default;

    BYTE m_ch = 0;
    int m_x = 0;
    int m_width = 0; // advance; for a tab, the distance to its stop
    int m_height = 0; // font height with its external leading
    int m_descent = 0;
};

// The width, height and descent of ch in the font of attr (size in points
// at lfHeight), in document units; false when the font cannot be made.
bool MeasureCellWithFont(const CCharAttr& attr, BYTE ch, int& width, int& height, int& descent);
// The height and descent every cell of the font gets; false when the font
// cannot be made.
bool MeasureFontHeight(const CCharAttr& attr, int& height, int& descent);
