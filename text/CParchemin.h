#pragma once
// CParchemin: a scroll, a text frame drawn as a sheet of parchment with a
// roll at each end and a curled edge; the text lies on the flat part. The
// rectangle is centred on the scroll's own origin. Orientation 0 puts the
// rolls along the left and right edges and the curl along the top; any
// other value is that figure mirrored across the diagonal from the
// bottom-left to the top-right corner.
#include "text/CTextRect.h"

#include <algorithm>

class CParchemin : public CTextRect {
    DECLARE_SERIAL(CParchemin)

public:
    // The roll handle's number.
    static constexpr int kRollHandle = 18;
    // Beyond this share the text area would vanish.
    static constexpr int kMaxRollPercent = 45;

    CParchemin();
    // A scroll the view draws: the frame's constructor with the first five
    // arguments, the rectangle and the orientation; Create completes it.
    CParchemin(int x, int y, double zoom, int scrollX, int scrollY, const RECT& rect, int orientation);

    // The frame's Create on the scroll's own rectangle; a scroll starts not
    // edited, its text at the top, with a margin, filled.
    void Create(HWND hWnd, int left, int top, int right, int bottom, COLORREF textColor, COLORREF highlight,
                const LOGFONT& font, int alignment, CDraw* pParent, int language, int flag2) override;

    BOOL IsParchemin() override { return TRUE; }
    int GetOrientation() const { return m_nOrientation; }
    int GetRollPercent() const { return m_nRollPercent; }
    int GetCurlPercent() const { return m_nCurlPercent; }
    int GetCurlDivisor() const { return m_nCurlDivisor; }
    // Held to 0-45; the story takes the new text area and is laid out again.
    void SetRollPercent(int percent);

    // -- The drawing-object and frame contracts. --
    void Serialize(CArchive& ar) override;
    void Draw(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY, RECT clip, UINT flags, COLORREF extra,
              INT_PTR purpose) override;
    int HitTestHandle(int x, int y, double zoom, BOOL bAlternative) override;
    // Only scalings change a scroll.
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    CDraw* Clone() override;
    // A scroll has no menu of its own.
    void OnContextMenu(CWnd*, CPoint) override {}
    int GetRequiredFormatLevel() override { return 9; }
    void GetTextWidth(int y, int& left, int& width) const override;
    void GetFrameSize(int* pWidth, int* pHeight) override;
    void GetFrameRect(CRect& rc) const override;

private:
    // The divisor in use: a stored 0 reads as the default 4.
    int Divisor() const { return m_nCurlDivisor > 0 ? m_nCurlDivisor : 4; }
    int Roll() const { return std::clamp(m_nRollPercent, 0, kMaxRollPercent); }
    void DrawFigure(int x, int y, CDC* pDC, double zoom, int scrollX, int scrollY);

    int m_nOrientation = 0;
    int m_nRollPercent = 20;
    int m_nCurlPercent = 10;
    int m_nCurlDivisor = 4;
};
