#pragma once
// CBulletIndent: a paragraph label of one bullet character in a font of its
// own; it measures only when the size it is asked for changes.
#include "text/layout/CCharNewText.h"
#include "text/story/CIndent.h"

class CBulletIndent : public CIndent {
public:
    CBulletIndent() = default;
    CBulletIndent(const CCharAttr& charAttr, const CCharNewText& glyph, int labelIndent, int size);

    int GetKind() const override { return kBullet; }
    int Edit() override;
    std::unique_ptr<CIndent> Clone() const override;
    void Load(CArchive& ar, int schema) override;
    void Store(CArchive& ar) const override;
    void Draw(int x0, int y0, CDC* pDC, double zoom, int originX, int originY, int baseline, int firstCellX,
              BOOL ownColour) const override;
    // Measures the glyph at `size`, or the text's size when it is 0; the
    // label's lfHeight keeps the size last measured.
    void Measure(const LOGFONT& textFont) override;
    void SetLabelOffset(int offset) override { m_glyph.m_x = offset; }
    int GetLabelWidth() const override { return m_glyph.m_width; }
    void StoreAsDefaults() override;
    // The application's bullet defaults.
    void SetDefaults();

    int m_size = 0;       // points; 0 follows the text
    CCharNewText m_glyph; // the character, the layout's offset in x, its measures
};
