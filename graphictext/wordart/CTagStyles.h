#pragma once
// The word-art styles 0 to 7. Each builds its pieces in BuildOutlines from
// the styled copy of the private text; the pieces lie from the back (tail)
// to the front (head).
#include "graphictext/wordart/CTag.h"

class CTTBlock;

// Style 0: concentric outlines cycling through the colours.
class CTag01 : public CTag {
    DECLARE_SERIAL(CTag01)
public:
    CTag01() = default;
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    void ApplyColours() override;
    // The composite's bounds grown by half the back piece's outline, which
    // the pieces' own rectangles leave out.
    void RecalcBounds(int dx, int dy, int mode) override;
    int GetStyleIndex() override { return 0; }

protected:
    int m_nColourCount = 3;
};

// Style 6: style 0 in four colours, every piece a figure of straight lines.
class CTag11 : public CTag01 {
    DECLARE_SERIAL(CTag11)
public:
    CTag11() { m_nColourCount = 4; }
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    int GetStyleIndex() override { return 6; }
};

// Style 1: embossed; the back piece is drawn stepping in from down-right,
// the front one from up-left.
class CTag02 : public CTag {
    DECLARE_SERIAL(CTag02)
public:
    CTag02() = default;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode, COLORREF color,
              INT_PTR flag) override;
    // The steps of the back piece reach right and down.
    void RecalcBounds(int dx, int dy, int mode) override;
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    int GetStyleIndex() override { return 1; }

protected:
    // The size the pieces were made at: the private text's typing size.
    double TypingSize() const;
};

// Style 2: extruded capitals.
class CTag03 : public CTag {
    DECLARE_SERIAL(CTag03)
public:
    CTag03() = default;
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode, COLORREF color,
              INT_PTR flag) override;
    // As a plain composite: the record goes to the word art and every piece;
    // the extrusions keep the style's colour.
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    int GetStyleIndex() override { return 2; }

protected:
    // The colour the letters' extrusions are built in.
    virtual COLORREF ExtrusionColour() const { return Colour(4); }
    // The copy with the private text's spacing tightened to paramA meanwhile;
    // null without a private text.
    CTTBlock* MakeExtrudedCopy(double* pSize, COLORREF shadow);
};

// Style 3: extruded smooth capitals; spaces make no piece.
class CTag13 : public CTag03 {
    DECLARE_SERIAL(CTag13)
public:
    CTag13() = default;
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    int GetStyleIndex() override { return 3; }

protected:
    COLORREF ExtrusionColour() const override { return Colour(2); }
};

// Style 4: widened, slanted letters in layers blending the two colours.
class CTag04 : public CTag {
    DECLARE_SERIAL(CTag04)
public:
    CTag04() = default;
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    void ApplyColours() override;
    int GetStyleIndex() override { return 4; }
};

// Style 5: a waving text over two outline layers, scattered with stars.
class CTag05 : public CTag {
    DECLARE_SERIAL(CTag05)
public:
    CTag05() = default;
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    void ApplyColours() override;
    int GetStyleIndex() override { return 5; }
};

// Style 7: one figure in layers of outlines blending the two colours.
class CTag06 : public CTag {
    DECLARE_SERIAL(CTag06)
public:
    CTag06() = default;
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    void ApplyColours() override;
    int GetStyleIndex() override { return 7; }
};
