#pragma once
// A ruler along the top (orientation 0) or the left (1) of a document
// window: the scale in the current unit from the page origin, following the
// view's zoom and scrolling, a dotted mark at the mouse position, guide
// lines dragged from it into the page, and a menu for page sharing, the page
// grid and the guides. The top-left corner square belongs to the top ruler.
#include "platform/afx/CString.h"
#include "platform/win/CWnd.h"
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"

#include <vector>

class CDC;
class CTavixView;

class CWndRuler : public CWnd {
    DECLARE_DYNAMIC(CWndRuler)
public:
    static constexpr int kThickness = 25;
    // The left ruler's labels end this far from its edge, clear of the
    // short ticks (kThickness - 20 long).
    static constexpr int kLabelMargin = kThickness - 20 + 2;
    // The left ruler's width: at least the thickness, and as wide as a
    // two-digit label of the current unit with its sign ("-88,00").
    static int LeftWidth();

    BOOL CreateForView(CTavixView* pView, int nOrientation, CWnd* pParent);
    // Takes its place along the parent's client area.
    void RecalcLayout();
    // Repaints the scale (without erasing first).
    void Redraw();
    int GetOrientation() const { return m_nOrientation; }
    // The mouse position in view pixels, marked in NOT-XOR over the last one.
    void DrawTrackingMark(int x, int y);
    void DrawScale(CDC* pDC);
    // A graduation of the scale: its place along the ruler, its kind (0
    // labelled, 1 middle, 2 small) and, for the labelled ones, the value
    // from the page origin in the current unit.
    struct Tick {
        int pos = 0;
        int kind = 2;
        bool down = true; // on the left ruler, past the origin
        CString label;
    };
    // The graduations inside the ruler; none when no step reaches 4 pixels.
    std::vector<Tick> ScaleTicks() const;
    // The first step (in 1/100 mm) of a unit u long that is at least 4
    // pixels at the zoom; 0 when none is.
    static double ScaleStep(double u, double zoom);
    // A menu command of the ruler (32906 to 32910).
    void OnRulerCommand(UINT nID);
    // Whether "Supprimer les repères" is available: the page has guides.
    BOOL CanDeleteGuides() const;

protected:
    afx_msg void OnPaint();
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
    afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
    afx_msg void OnRButtonUp(UINT nFlags, CPoint point);

    void DrawMark(CDC* pDC) const;
    // The graduations from the origin in one direction (sign 1 or -1).
    void AddTicks(std::vector<Tick>& ticks, int origin, double stepPixels, double stepUnits, int sign) const;
    BOOL InSelectionMode() const;
    void DeleteGuides();
    void ToggleGuidesLock();

    CTavixView* m_pView = nullptr;
    CPoint m_ptLast;          // the mark's position, view pixels
    int m_nOrientation = 0;   // 0 top, 1 left
    int m_bFirstMark = 1;     // no mark drawn yet
    BOOL m_bCreated = FALSE;

    DECLARE_MESSAGE_MAP()
};
