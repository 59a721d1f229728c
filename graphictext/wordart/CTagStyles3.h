#pragma once
// The word-art styles 17 to 21: the text as a soft-edged picture, an
// extruded text figure, and a texture seen through the letters.
#include "graphictext/wordart/CTag.h"

class CTTBlock;
class CForeBmp;

// Styles 17 and 18 start from one white picture of the text in colour 1,
// at the text's place and size, 400 pixels on its longer side.
class CTagA : public CTag {
    DECLARE_SERIAL(CTagA)
public:
    CTagA();
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    // The picture is made again: every colour change rebuilds.
    void ApplyColours() override;
    int GetStyleIndex() override { return 17; }

    static constexpr int kPictureSide = 400;
    static constexpr int kLetterPixels = 160;
    static constexpr int kMaxPictureSide = 2400;
    // The mask's soft edge, in pixels each way.
    static constexpr int kSoftEdge = 8;
    // The picture's pixels for a text of w x h units (both positive): 400
    // on the longer side, or more for a long text so that its letters are
    // kLetterPixels high (at most kMaxPictureSide), the other side in
    // proportion, at least 1.
    static CSize PictureSize(int w, int h);
    // The border about the letters, in pixels, for a blur of that strength.
    static int MarginPixels(int blur);

protected:
    // The picture piece of the last build; null when the text had none.
    CForeBmp* Picture();
    // The alpha mask from a copy of one of the picture's bitmaps: inverted,
    // so that the white background goes transparent, and blurred; then its
    // levels below floor dropped and the rest multiplied by gain.
    void SetSoftMask(int which, int floor, int gain);
};

// Style 17: blurred and grainy, with soft grainy edges.
class CTagA1 : public CTagA {
    DECLARE_SERIAL(CTagA1)
public:
    CTagA1() = default;
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    int GetStyleIndex() override { return 17; }
};

// Style 18: blurred, brightened and tiled, within the sharp letters.
class CTagA2 : public CTagA {
    DECLARE_SERIAL(CTagA2)
public:
    CTagA2();
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    int GetStyleIndex() override { return 18; }
};

// Style 19: one text figure extruded toward the upper right.
class CTagA3 : public CTag {
    DECLARE_SERIAL(CTagA3)
public:
    CTagA3();
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    void ApplyColours() override;
    // The extrusion faces first, then the figure.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode, COLORREF color,
              INT_PTR flag) override;
    int GetStyleIndex() override { return 19; }
};

// Style 20: a texture picture shown through the letters, which are extruded
// by paramB.
class CTagB : public CTag {
    DECLARE_SERIAL(CTagB)
public:
    CTagB();
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    // Only the shadow colour is passed on.
    void ApplyColours() override;
    // The text piece's rectangle: the picture never widens the object.
    void RecalcBounds(int dx, int dy, int mode) override;
    int GetStyleIndex() override { return 20; }

    // The texture's path in the content folder; empty when paramA is outside
    // the style's range or the file is not installed.
    static CString TexturePath(int style, int paramA);
    // A missing texture is reported once per run; tests start again.
    static void ResetTextureReportForTest();

protected:
    // The unrounded extrusion depth of paramB for the text size.
    double ExtrusionDepth(double size) const { return m_nParamB * size / 48 * 1000 / 0.028; }
};

// Style 21: style 20, the whole object extruded.
class CTagB1 : public CTagB {
    DECLARE_SERIAL(CTagB1)
public:
    CTagB1();
    void BuildOutlines(CTTBlock* pSource, BYTE charSet, const char* face, int paramA, int paramB, int shape,
                       int radius) override;
    // The text piece's rectangle and the extrusion's back face beside it.
    void RecalcBounds(int dx, int dy, int mode) override;
    int GetStyleIndex() override { return 21; }
};
