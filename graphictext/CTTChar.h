#pragma once
// CTTChar: one character of graphic text as a page object. Its glyph data
// (font, metrics, outline, style, transformations) is a CChar record that
// equal characters share through the glyph pool; a change takes a private
// copy and interns it again.
#include "drawing/CDraw.h"
#include "text/glyph/CChar.h"

#include <vector>

class CGlyphPool;
class CListUsedFonts;
class CTransfoSpes;

class CTTChar : public CSimpleDraw {
    DECLARE_SERIAL(CTTChar)

public:
    // A bare character with a fresh record (the end marker's form).
    explicit CTTChar(BYTE code = 0);
    ~CTTChar() override;
    CTTChar(const CTTChar&) = delete;
    CTTChar& operator=(const CTTChar&) = delete;

    BOOL IsTTChar() override;
    // The page-object part, the glyph record and the size; a loaded
    // character is made drawable again and interned (CTTChar_Archive.cpp).
    void Serialize(CArchive& ar) override;
    // Fonts replaced by the application while characters were read on this
    // thread, counted from the start of the run.
    static int SubstitutionCount();
    // The relief first when extruded, then the character.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    BOOL GetBoundRect(RECT* pRect, BOOL bUntransformed) override;
    BOOL GetSettings(CSettings* pSettings) override;
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    // A figure of the outline with the character's style (the caller's).
    CDraw* ConvertToFigure() override;
    // A character sharing the record (one more user in the pool), with its
    // own copy of every transformation element.
    CDraw* Clone() override;

    // -- Geometry (CTTChar_Geometry.cpp). --
    // Maps the character through op; bPointFlag goes to every point mapping.
    // bReplay marks a rebuild from the list: like a recorded one, it goes
    // after the deformation when there is one.
    void Transform(const COperation& op, BOOL bPointFlag, BOOL bRecord, BOOL bReplay) override;
    // From the references and the list again; without bWhole the elements
    // inherited from an ancestor are left out, with it the deformation
    // bends the character.
    void TransformGeometry(BOOL bFirst, BOOL bWhole) override;
    // Rebuilt with the deformation at (x, y) in the block: bent point by
    // point when it projects, else placed rigidly. Null gives the undeformed
    // outline back. The points stay relative to the mapped anchor.
    void ApplyDeformation(CTransfoSpes* pDef, int x, int y, BOOL bRecord);
    // Null rebuilds the faces from the record's values.
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    void GetExtrusionValues(double* pDepth, double* pHeight, int* pPercent, int* pFixedPoint,
                            COLORREF* pShadowColor, int* pType) override;
    void RemoveExtrusion() override;
    // The faces and the flag only, the values kept.
    void DiscardExtrusionObject() override;
    // Text wrap along the outline (CTTChar_Wrap.cpp).
    int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans) override;
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                      POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin,
                      int yOrigin) override;

    // The character as the block makes it: code, font, size in points, the
    // A, B and C widths in tenths of a point, the line font's descent and
    // height (document units), style, character and outline transformations,
    // the block's transformation list (may be null), flattening zoom, the
    // deferred flag and the extrusion values. Ends with the record interned.
    struct Extrusion {
        int extruded = 0;
        double depthX = 0.0;
        double depthY = 0.0;
        double scale = 1.0;
        int direction = 4;
        int type = 0;
    };
    void Create(BYTE code, const LOGFONT& font, double size, int a, int b, int c, int descent,
                int height, const CSettings& settings, const CTransformator& charTransform,
                const CTransformator& outlineTransform, const CObList* pTransforms, double zoom,
                int deferred, const Extrusion& extrusion);
    // The same, measuring the widths and the line from the font itself.
    virtual void Create(BYTE code, const LOGFONT& font, double size, const CSettings& settings,
                        const CTransformator& transform, double zoom, int plain);

    // Draw with the extrusion flag (1 paints the relief) between mode and
    // colour; the last argument is the clip flag of mode 8.
    virtual void DrawGlyph(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                           RECT clip, UINT mode, int extrusion, COLORREF color, INT_PTR value);

    // Fills every flattened contour on its own in the line colour, counters
    // included, as last drawn at `zoom` (nothing when drawn at another zoom).
    void FillContours(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin);

    // Metrics from the record's font and nominal size.
    void ComputeMetrics();
    // Builds the deferred outline of a plain character.
    void EnsureOutline();
    // Weight, italic and underline; the face (with charSet, unless -1)
    // when given; a size of 0 keeps the size, another one becomes the
    // effective size.
    void SetCharFormat(BOOL bold, BYTE italic, BYTE underline, const char* face, double size, int charSet = -1);

    // Face, effective size, bold (weight not 400), italic, underline and
    // character set; a control character reports no bold, italic or underline.
    void GetCharFormat(const char** face, double* size, BOOL* bold, BOOL* italic, BOOL* underline,
                       BYTE* charset) const;
    void GetColors(int* fill, int* second, int* line) const;
    // The transformed cell box's bounds united with the object rectangle.
    void GetCellBounds(RECT* pRect) const;
    // The flattened outline (document units, relative to the position).
    void GetOutline(POINT** points, int** counts, int* contours);
    // reference: descent minus top of the reference cell box; otherwise the
    // transformed cell box's left edge.
    int GetCellHeight(BOOL reference) const;
    // reference: the descent; otherwise from the transformed cell box's
    // top-left corner to the caret top.
    int GetDescent(BOOL reference) const;

    // -- Outline (CTTChar_Outline.cpp). --
    // Counts of a native outline: points and contours as read.
    struct OutlineCounts {
        DWORD points = 0;
        DWORD contours = 0;
    };
    // The native outline in `buffer` (`size` bytes) as points with kinds
    // (glyph units, y up) and per-contour counts. Never reads past the end;
    // a count beyond the caps gives no contours and false.
    static BOOL ReadGlyphOutline(const BYTE* buffer, DWORD size, BOOL deformable,
                                 std::vector<POINT>& points, std::vector<int>& kinds,
                                 std::vector<int>& contourSizes);
    static OutlineCounts CountOutline(const BYTE* buffer, DWORD size, BOOL deformable);
    // Appends the flattened points of one cubic after p0 at `zoom`.
    static void SubdivideBezier(POINT p0, POINT p1, POINT p2, POINT p3, double zoom,
                                std::vector<POINT>& out, int depth = 0);
    // Flattens contours of points with kinds into `flat`, `flatSizes`.
    static void FlattenContours(const std::vector<POINT>& points, const std::vector<int>& kinds,
                                const std::vector<int>& contourSizes, int contours, double zoom,
                                std::vector<POINT>& flat, std::vector<int>& flatSizes);
    // Reads the record's outline from its font (em height 6000); curved
    // makes straight segments cubics, -1 when the character has a deformation.
    void BuildOutline(int curved = -1);
    // Flattens the record's outline at its zoom and rebuilds its surface.
    void FlattenOutline();

    // -- Not virtual. --
    // NUL, tab, line feed and carriage return.
    BOOL IsControlChar() const;
    // Plain: no outline width, fill kind 2, no extrusion, no deformation.
    BOOL IsPlainChar();
    // Drawn at its position without deformation, by a uniform scale.
    BOOL IsSimple(CDC* pDC);
    BYTE GetCode() const { return m_code; }
    CChar& Glyph() { return *m_pGlyph; }
    const CChar& Glyph() const { return *m_pGlyph; }
    double LastZoom() const { return m_pGlyph->m_dFlatZoom; }
    // How often the outline was flattened (for the drawing tests).
    int FlattenCount() const { return m_nFlattenCount; }
    // The object as a character (symbols included), or null.
    static CTTChar* AsTTChar(CDraw* pObject);

protected:
    // After the record is read: the underline bar, older sizes and scales,
    // a missing font, the outline, the extrusion, then interned.
    void AfterLoad(int version, float storedSize);
    void RemeasureOldChar();
    // No rotation or slant, and equal factors.
    static bool IsUniform(const CTransformator& t);
    // Copy on write: a private record to change, then interned again.
    void TakePrivate();
    void Intern();
    // The transformed boxes, size and outline from the references.
    void RebuildGeometry();
    // A new outline through the transformation the character was made
    // with (its block's); false when that is none, there is no outline or
    // it would carry the letter beyond the work area (the letter stays
    // upright).
    bool TransformNewOutline();
    // Boxes, caret and gradient point from the references, untransformed.
    void ResetToReferences();
    // The gradient point, caret pair, ink box, offset and cell box through t.
    void MapPlacement(const CTransformator& t, BOOL pointFlag);
    // The gradient point at the centre of the transformed cell box.
    void GradientToCellCentre();
    // Contour lines (when the style has a width) and the relief again.
    void RebuildLinesAndRelief();
    // A space without underline: never an outline.
    bool IsBareSpace() const;
    // Read from the font and flattened; curved as BuildOutline takes it.
    void ReadOutline(int curved);
    // Flattened again after the outline points moved.
    void Reflatten();
    // The flattened outline taken back through the transformation list
    // (deformations left out), with the origin's image at (0, 0).
    CRect UntransformedBox();
    // Inside the transformed ink box (the hit test's rule).
    bool InInkBox(POINT p) const;
    // Inside the flattened outline, even-odd.
    bool IsInsideGlyph(CPoint p) const;
    // One kind-10 element of the replay: the deformation at (x, y).
    void BendThrough(CTransfoSpes& def, int x, int y, bool bend);
    // An equal record with its outline is pooled already.
    bool HasPooledOutline();
    void RecalcOwnBounds();
    // One closed line per contour when the style has an outline width, in
    // the flattened points' own frame.
    void BuildContourLines();
    // The contour lines' box measured at one resolution, whatever zoom the
    // outline was last flattened at.
    CRect StrokeBounds();
    // Where the flattened points, and with them the fill, the contour lines
    // and the thin outline, are drawn from: a deferred character's points
    // leave out its offset, the others hold it already.
    POINT OutlineShift() const;
    // Calls fn with each flattened contour in device points, drawn from
    // (ox, oy) relative to the scroll origin.
    template <class Fn>
    void ForEachDeviceContour(int ox, int oy, double zoom, Fn fn) const;
    void DrawAsText(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, COLORREF color);
    void DrawUnderlineBar(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                          COLORREF color);
    void AppendUnderlineBar(std::vector<POINT>& flat, std::vector<int>& flatSizes);

    BYTE m_code;
    CChar* m_pGlyph;    // owned while not pooled; the pool's otherwise
    int m_bInterned = 1; // 0 while a private copy is being changed
    // The pool holding the record (the one installed when it was interned,
    // which may have been uninstalled since); null before the first intern.
    CGlyphPool* m_pPool = nullptr;
    int m_nFlattenCount = 0;
};

// CTTSymbol: one character of a symbol font placed on a page as an object
// of its own. A text block holding one treats it as an embedded object.
class CTTSymbol : public CTTChar {
    DECLARE_SERIAL(CTTSymbol)

public:
    CTTSymbol() = default;
    BOOL IsTTChar() override;
    BOOL IsTTSymbol() override;
    // Its face, flag 16.
    void CollectFonts(CListUsedFonts* pList) override;
};
