#pragma once
// The word-art styles 8 to 16: shadows, tilted letters, jittered strokes,
// an outline extruded while drawing and a glow. The pieces lie from the
// back (tail) to the front (head).
#include "graphictext/wordart/CTag.h"

class CTTBlock;

#define PAVO_TAG_STYLE_DECL(Name)                                                                              \
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,   \
                       int radius) override;

// Style 8: outlined letters over a drop shadow of the whole text.
class CTag07 : public CTag {
    DECLARE_SERIAL(CTag07)
public:
    CTag07();
    PAVO_TAG_STYLE_DECL(CTag07)
    void ApplyColours() override;
    int GetStyleIndex() override { return 8; }
};

// Style 9: outlined text, no shadow.
class CTag07b : public CTag {
    DECLARE_SERIAL(CTag07b)
public:
    CTag07b();
    PAVO_TAG_STYLE_DECL(CTag07b)
    void ApplyColours() override;
    int GetStyleIndex() override { return 9; }
};

// Style 10: outlined letters over a shadow below.
class CTag07c : public CTag {
    DECLARE_SERIAL(CTag07c)
public:
    CTag07c();
    PAVO_TAG_STYLE_DECL(CTag07c)
    void ApplyColours() override;
    int GetStyleIndex() override { return 10; }
};

// Style 11: letters tilted at random and widened.
class CTag08 : public CTag {
    DECLARE_SERIAL(CTag08)
public:
    CTag08();
    PAVO_TAG_STYLE_DECL(CTag08)
    void ApplyColours() override;
    int GetStyleIndex() override { return 11; }
};

// Style 12: style 11 with angular letters; spaces and breaks make no piece.
class CTag18 : public CTag08 {
    DECLARE_SERIAL(CTag18)
public:
    CTag18();
    PAVO_TAG_STYLE_DECL(CTag18)
    int GetStyleIndex() override { return 12; }
};

// Style 13: angular letters whose faces carry a gradient from their
// top-right corner.
class CTag18b : public CTag08 {
    DECLARE_SERIAL(CTag18b)
public:
    CTag18b();
    PAVO_TAG_STYLE_DECL(CTag18b)
    void ApplyColours() override;
    // The gradients follow the faces' new top-right corners.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    int GetStyleIndex() override { return 13; }
};

// Style 14: open strokes jittered at random, in the four colours in turn.
class CTag09 : public CTag {
    DECLARE_SERIAL(CTag09)
public:
    CTag09() = default;
    PAVO_TAG_STYLE_DECL(CTag09)
    void ApplyColours() override;
    int GetStyleIndex() override { return 14; }
};

// Style 15: an outline drawn paramA times stepping away in direction paramB,
// blending colour 3 into colour 2, the face in colour 1 last.
class CTag19 : public CTag {
    DECLARE_SERIAL(CTag19)
public:
    CTag19();
    PAVO_TAG_STYLE_DECL(CTag19)
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode, COLORREF color,
              INT_PTR flag) override;
    // The bounds hold the farthest copy.
    void RecalcBounds(int dx, int dy, int mode) override;
    int GetStyleIndex() override { return 15; }

private:
    // One step of the extrusion, in document units.
    void StepOffset(double steps, int* pDx, int* pDy) const;
};

// Style 16: a glow of open strokes widening from colour 1 to colour 2.
class CTag29 : public CTag {
    DECLARE_SERIAL(CTag29)
public:
    CTag29() = default;
    PAVO_TAG_STYLE_DECL(CTag29)
    void ApplyColours() override;
    int GetStyleIndex() override { return 16; }

private:
    // The levels: paramA, at least 1 so that a stored 0 builds as 1.
    int Levels() const { return std::max(m_nParamA, 1); }
};

#undef PAVO_TAG_STYLE_DECL
