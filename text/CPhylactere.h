#pragma once
// CPhylactere: a speech bubble, a text frame that draws its own outline: a
// body round its origin (an ellipse, a rounded rectangle or a thought cloud)
// with a tail pointing at a free point, and text whose lines follow the
// body's shape. The rectangle and the tail point are in the bubble's own
// coordinates, the body's centre at (0, 0); the body's half-axes are the
// rectangle's smaller extents on each side, the rest is room for the tail.
#include "text/CTextRect.h"

class CRgn;

class CPhylactere : public CTextRect {
    DECLARE_SERIAL(CPhylactere)

public:
    enum Kind { kComics = 0, kClassicRight = 1, kClassicLeft = 2, kThoughts = 3 };
    // The tail handle's number.
    static constexpr int kTailHandle = 17;

    // For reading and copying: kind 0, the tail set later.
    CPhylactere();
    // A bubble the view draws: the frame's constructor with the first five
    // arguments, the rectangle, its tail at the bottom-right corner (drawn in
    // by a twentieth of the size for a thought cloud); Create completes it.
    CPhylactere(int x, int y, double zoom, int scrollX, int scrollY, const RECT& rect, int kind);

    // The frame's Create on the bubble's own rectangle; a bubble starts not
    // edited, its text centred vertically, without margin, filled.
    void Create(HWND hWnd, int left, int top, int right, int bottom, COLORREF textColor, COLORREF highlight,
                const LOGFONT& font, int alignment, CDraw* pParent, int language, int flag2) override;

    // The four factors of the kind (never stored).
    void ComputeFactors();
    // A new kind: factors, bounds, the story laid out again.
    void SetStyle(int kind);
    int GetStyle() const { return m_nKind; }
    // A new tail point: the bounds follow; the text stays as it is.
    void SetTail(int x, int y);
    CPoint GetTailPoint() const { return m_ptTail; }
    double GetCloudFactor() const { return m_dCloud; }
    double GetBumpSizeFactor() const { return m_dBumpSize; }
    double GetBumpDistanceFactor() const { return m_dBumpDistance; }
    double GetTextAreaFactor() const { return m_dTextArea; }
    // The body's half-axes.
    void GetHalfAxes(int& rx, int& ry) const;
    // The seven points of a classic bubble's zigzag tail (false without a
    // tail to draw).
    bool GetZigzagTail(POINT points[7]) const;

    // -- The drawing-object and frame contracts. --
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT flags, COLORREF extra,
              INT_PTR purpose) override;
    void DrawTracker(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, BOOL bXor,
                     int handlesMode) override;
    int HitTestHandle(int x, int y, double zoom, BOOL bAlternative) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    // Only scalings change a bubble: its corners and tail point.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    CDraw* Clone() override;
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    BOOL IsPhylactere() override { return TRUE; }
    BOOL SupportsOutlineStyle() override { return FALSE; }
    BOOL SupportsFill(BOOL bFlag) override { return bFlag; }
    int GetRequiredFormatLevel() override { return 9; }
    void GetTextWidth(int y, int& left, int& width) const override;
    void GetFrameSize(int* pWidth, int* pHeight) override;
    void GetFrameRect(CRect& rc) const override;

private:
    // The body and its tail as one region of device pixels (the thought
    // cloud's trail drawn at once with the selected pen and brush).
    void BuildOutlineRegion(CRgn& region, CDC* pDC, int x, int y, double zoom, int scrollX, int scrollY, int rx,
                            int ry);

    CPoint m_ptTail;
    int m_nKind = kComics;
    double m_dCloud = 0.0;        // A: the cloud's core
    double m_dBumpSize = 1.0;     // B: a bump's half-axes
    double m_dBumpDistance = 1.0; // C: a bump's centre
    double m_dTextArea = 1.0;     // k: the text area
};
