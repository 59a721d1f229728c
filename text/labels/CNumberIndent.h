#pragma once
// CNumberIndent: a paragraph label showing the paragraph's number in its
// list as digits, letters or roman numerals between a prefix and a suffix.
// The text and its width are derived: rebuilt while the width is 0.
#include "text/story/CIndent.h"

class CNumberIndent : public CIndent {
public:
    enum Style : int { kCapitalLetters = 0, kArabic = 1, kSmallLetters = 2, kCapitalRoman = 3, kSmallRoman = 4 };
    static constexpr int kTextSize = 20;
    static constexpr int kMaxLetters = 17;
    static constexpr int kMaxRoman = 3999;

    CNumberIndent() = default;
    CNumberIndent(const CCharAttr& charAttr, int labelIndent, int number, int style, int followTextFont, int prefix,
                  int suffix, const char* text, int labelWidth, int labelOffset);

    int GetKind() const override { return kNumber; }
    int Edit() override;
    std::unique_ptr<CIndent> Clone() const override;
    // Reads the fields, then measures with the label's own font.
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar) const override;
    void Draw(int x0, int y0, CDC* pDC, double zoom, int originX, int originY, int baseline, int firstCellX,
              BOOL ownColour) const override;
    void Measure(const LOGFONT& textFont) override;
    void SetLabelOffset(int offset) override { m_labelOffset = offset; }
    int GetLabelWidth() const override { return m_labelWidth; }
    void SetDefaults();

    // Same list: everything equal but the number and the derived fields.
    BOOL IsSameList(const CNumberIndent& other) const;
    // Rebuilds m_text from the number, style, prefix and suffix.
    void FormatLabel();

    int m_number = 0;
    int m_style = kArabic;
    int m_followTextFont = 0;
    int m_prefix = 0; // 0 none, 1 ".", 2 "(", 3 "[", 4 ":", 5 "-"
    int m_suffix = 0; // 0 none, 1 ".", 2 ")", 3 "]", 4 ":", 5 "-"
    char m_text[kTextSize] = {};
    int m_labelWidth = 0; // 0: to be measured
    int m_labelOffset = 0;
};
