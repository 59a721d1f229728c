#pragma once
// CTvxBmp: the picture page object, as far as its drawing needs it: the
// picture, the four corner points of its (possibly turned) frame and the
// cache of its last screen paint.
#include "drawing/CDraw.h"
#include "pictures/CDIB.h"
#include "platform/afx/CRect.h"

class CTvxBmp : public CSimpleDraw {
    DECLARE_DYNAMIC(CTvxBmp)
public:
    CTvxBmp();

    // Draw flags a picture reads: 2 rendering to memory, 4 and 8 the paint
    // mode of a rebuilt screen image, 0x20 only the shadow object.
    enum : UINT { kDrawToMemory = 2, kDrawGrey = 4, kDrawClipRegion = 8, kDrawShadowOnly = 0x20 };
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    BOOL IsPicture() override { return TRUE; }

    // The bounds of the four corners, in document units.
    CRect GetCornerBounds() const;
    // The page's background picture (never moved or outlined).
    virtual BOOL IsBackground() const { return FALSE; }
    // Sets the rectangle and its corners (no turn).
    void SetFrameRect(const RECT& rc);

    CDIB m_dib;
    CPoint m_corners[4]; // top left, top right, bottom right, bottom left, as turned
    // The last screen paint: zoom (-1 or 0 none yet, -2 hidden), clip and
    // picture rectangles in device pixels, scroll origin.
    double m_dCacheZoom = -1.0;
    CRect m_rcCacheClip;
    CRect m_rcCacheDevice;
    CPoint m_ptCacheScroll;
    // How many screen paints asked the picture for a new device image.
    int m_nRebuilds = 0;

private:
    void DrawOutlineBox(CDC* pDC, const POINT* corners);
    // Prints an alpha picture over what lies beneath it on the page.
    void PrintAlpha(int x, int y, CDC* pDC, double zoom, RECT clip, const CRect& device, CDraw* pStop);
    void DeviceCorners(int dx, int dy, double zoom, POINT* out) const;
};
