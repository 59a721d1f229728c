#pragma once
// CSurface: a set of integer polygons in document units (a poly-polygon)
// painted with its own style record. Lines and curves keep one as their
// fill outline; thick strokes, arrow bodies, extrusion faces and glyph
// outlines are surfaces too. The owner is both parent and user value.
#include "drawing/CDraw.h"
#include "platform/gdi/PixelAccess.h"

#include <QVarLengthArray>

#include <algorithm>
#include <vector>

namespace Gdiplus {
class Brush;
class Graphics;
} // namespace Gdiplus

class CSurface : public CSimpleDraw {
    DECLARE_SERIAL(CSurface)

public:
    // Layout modes.
    enum : int {
        kLayoutFaces = 0,    // never closed; painted face by face
        kLayoutPolygons = 1, // each polygon closed on itself
        kLayoutFramed = 2,   // as 1; the last five points are a frame painted last
    };

    CSurface() = default;

    // -- The CDraw contract, in slot order. --
    void Serialize(CArchive& ar) override;
    // Mode 2 paints the whole shape in `color`; other modes paint the fill.
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    int* GetPolyCounts(int* counts, BOOL flag) override;
    int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                      int value) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect,
                      POINT* pChildOffset, CDC* pDC, double zoom, int xOrigin,
                      int yOrigin) override;
    CDraw* HitTestAt(int x, int y, int xOrigin, int yOrigin, int value) override;
    CDraw* Clone() override;
    void SetParent(CDraw* pParent) override;
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;

    // -- Operations that surfaces add, in slot order. --
    // Draws with the style record in place of the surface's own.
    virtual int DrawWithStyle(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin,
                              RECT clip, UINT mode, COLORREF color, INT_PTR flag,
                              CSettings* pStyle, int perPixelBackground);
    // Maps the current points only; callers recompute the bounds.
    virtual void TransformOutline(const COperation& op, BOOL bAboutCentre, BOOL unused);

    // -- Not virtual. --
    // orientation -1 computes each polygon's winding.
    void BuildPolygons(const POINT* points, const int* counts, int polygonCount,
                       const CSettings* pStyle, int layoutMode, int orientation);
    // The new polygons are never closed.
    void AppendPolygons(const POINT* points, const int* counts, int polygonCount, int orientation);
    // A surface read from a file has no orientation or seam flags (they are
    // not archived); its owner gives them again as its builder did: one
    // orientation per polygon (-1 computes the polygon's winding), every
    // seam flag 1. Flags that do not fit the polygons change nothing
    // (answers false).
    bool RestoreFlags(const std::vector<int>& orientations);
    bool RestoreFlags(int orientation);
    // Current points and counts in document units, a single polygon closed.
    void GetOutlinePoints(POINT* points, int* counts) const;
    // Even-odd over all polygons, each closed on itself.
    BOOL ContainsPoint(int x, int y) const;
    // 1 counter-clockwise on the page, 0 clockwise or too small to tell.
    static int Winding(const POINT* points, int count);
    // The visible side faces from back to front, for the extrusion
    // direction of the gradient point; kept until the geometry changes.
    const std::vector<int>& FaceOrder();

    int GetPolygonCount() const { return m_nPolygons; }
    int GetTotalPoints() const { return m_nTotal; }
    int GetLayoutMode() const { return m_nLayout; }
    const std::vector<CPoint>& GivenPoints() const { return m_given; }
    const std::vector<CPoint>& Points() const { return m_points; }
    const std::vector<int>& Counts() const { return m_counts; }
    const std::vector<int>& Orientations() const { return m_orientation; }
    const std::vector<int>& Seams() const { return m_seams; }
    // 0 draws every face's side edges over its neighbours.
    void SetSeams(int seam) { m_seams.assign(m_seams.size(), seam); }
    // One flag per polygon, in order; polygons beyond the flags keep theirs.
    void SetSeamFlags(const std::vector<int>& seams)
    {
        std::copy_n(seams.begin(), std::min(seams.size(), m_seams.size()), m_seams.begin());
    }

protected:
    void AddPolygons(const POINT* points, const int* counts, int polygonCount, int orientation,
                     bool close);
    void LoadRecord(CArchive& ar);
    // Painting (CSurface_Draw.cpp, CSurface_Faces.cpp).
    // The device form of the current points; in the framed layout the
    // frame is apart and the polygons before it are the rest.
    // Held inline up to a usual shape's size: a page draws thousands of
    // them, and the heap would cost more than the points.
    struct Outline {
        QVarLengthArray<POINT, 16> points;
        QVarLengthArray<int, 4> counts;
        QVarLengthArray<int, 4> starts;
        POINT frame[5] = {};
        bool framed = false;
    };
    Outline DeviceOutline(int dx, int dy, double zoom) const;
    void FillDeviceOutline(Outline& o, int dx, int dy, double zoom) const;
    // The same, kept from the last call while the points, the zoom and the
    // offset stay: a repaint draws the same shapes again.
    const Outline& CachedDeviceOutline(int dx, int dy, double zoom);
    // What depends on the points is made again when next asked.
    void GeometryChanged()
    {
        m_bFaceOrderValid = false;
        m_bDeviceValid = false;
    }
    void PaintShape(CDC* pDC, const Outline& o, int singleRule);
    // The selection feedback over a painted surface.
    void DrawSelection(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin);
    void PaintInColor(CDC* pDC, const Outline& o, COLORREF color);
    bool FillSinglePlus(Gdiplus::Graphics& g, const Gdiplus::Brush& brush, const Outline& o,
                        int rule) const;
    void PaintTranslucent(CDC* pDC, const Outline& o);
    void PaintSolid(CDC* pDC, const Outline& o, COLORREF color, bool edges);
    void PaintHatch(CDC* pDC, const Outline& o, int x, int y, double zoom, int xOrigin,
                    int yOrigin, RECT clip, COLORREF color);
    void PaintPattern(CDC* pDC, const Outline& o);
    void PaintFaces(CDC* pDC, const Outline& o);
    void PaintFace(CDC* pDC, const Outline& o, int face);
    void DrawAntialiasedEdges(const POINT* points, int count);
    void WalkEdge(POINT p, POINT q, bool side, bool alongY);
    void ShadeNeighbour(int x, int y, double t);
    void PutEdgePixel(int x, int y, COLORREF color);
    COLORREF ReadPixel(int x, int y) const;

    std::vector<CPoint> m_given;  // as given: stored and copied only
    std::vector<CPoint> m_points; // drawn, measured, hit-tested, transformed
    std::vector<int> m_counts;
    int m_nPolygons = 0;
    int m_nTotal = 0;
    int m_nLayout = kLayoutFaces;
    std::vector<int> m_orientation; // not archived
    std::vector<int> m_seams;       // not archived; 0 draws the face's side edges over
    // Valid while one polygon is painted.
    CDC* m_pDC = nullptr;
    PixelAccess m_pixels; // while the antialiased edges are drawn
    COLORREF m_crEdge = 0;
    COLORREF m_crBackground = 0;
    CSettings* m_pStyle = nullptr; // not owned; set by DrawWithStyle
    int m_nPerPixelBackground = 1;
    // Back-to-front order of the visible faces, for m_faceOrderPoint.
    std::vector<int> m_faceOrder;
    CPoint m_faceOrderPoint;
    bool m_bFaceOrderValid = false;
    // CachedDeviceOutline's outline, for m_deviceShift at m_deviceZoom.
    Outline m_device;
    CPoint m_deviceShift;
    double m_deviceZoom = 0.0;
    bool m_bDeviceValid = false;
};
