#pragma once
// CTvxBmp: the raster picture on a page. It embeds its picture (CDIB) and
// keeps the frame of the picture as four corner points, so that the picture
// turns, slants, scales and mirrors like any shape while the picture data
// distorts the pixels to match. The base rectangle is the frame before any
// recorded transformation; replaying the list on it gives the corners.
#include "drawing/CDraw.h"
#include "pictures/CDIB.h"
#include "platform/afx/CRect.h"

#include <vector>

class CTask;

// Applies a linked picture name's "X" code to the picture.
void ApplyPictureNameCode(CDIB& dib, const CString& name);

class CTvxBmp : public CSimpleDraw {
    DECLARE_SERIAL(CTvxBmp)
public:
    CTvxBmp();
    ~CTvxBmp() override;

    // -- Overrides, in slot order. --
    // Geometry, then the picture (version 10); see CTvxBmp_Archive.cpp.
    void Serialize(CArchive& ar) override;
    // Draw flags a picture reads: 2 rendering to memory, 4 and 8 the paint
    // mode of a rebuilt screen image, 0x20 only the shadow object.
    enum : UINT { kDrawToMemory = 2, kDrawGrey = 4, kDrawClipRegion = 8, kDrawShadowOnly = 0x20 };
    void Draw(int x, int y, CDC* pDC, double zoom, int xOrigin, int yOrigin, RECT clip, UINT mode,
              COLORREF color, INT_PTR flag) override;
    int* GetPolyCounts(int* counts, BOOL bWithExtrusion) override;
    int GetPolyPoints(POINT* points, int* polyCounts, int* cursors, const POINT* offset,
                      int bWithExtrusion) override;
    void RecalcBounds(int dx, int dy, int mode) override;
    BOOL GetBoundRect(RECT* pRect, BOOL bBase) override;
    // Only the quadrilateral counts: no distance tolerance.
    int HitTestSelect(int x, int y, CDraw** ppFound, POINT* pOrigin, BOOL bSelect, POINT* pChildOffset,
                      CDC* pDC, double zoom, int xOrigin, int yOrigin) override;
    void Transform(const COperation& op, BOOL bAboutCentre, BOOL bRecord, BOOL bRelayout) override;
    // Only the shadow colour (group 15) concerns a picture.
    void ApplySettings(CSettings settings, int group, BOOL bToChildren) override;
    void GetTypeName(CString& name) override;
    // Soft shadow (type 6) or polygon shadows (0 to 5); CTvxBmp_Shadow.cpp.
    void BuildExtrusion(const CExtrusionParams* pParams) override;
    void SetColorAdjustments(int brightness, int contrast, int saturation, int hue) override;
    BOOL GetColorAdjustments(CDIBProperties* pProperties) override;
    // Rebuilds the corners and the picture's geometry from the base
    // rectangle and the transformation list, oldest first.
    void TransformGeometry(BOOL bFirst, BOOL bSecond) override;
    BOOL IsPicture() override { return TRUE; }
    void CollectPictures(CObList* pList) override;
    BOOL CanWrapText() override { return TRUE; }
    // From the corner quadrilateral, or from the opaque pixels of a
    // transparent picture; CTvxBmp_Wrap.cpp.
    int GetWrapSpan(RECT band, CArray<CRect, CRect&>* pSpans) override;
    BOOL CanInsertField() override { return TRUE; }
    int HasFields() override;
    // CTvxBmp_Commands.cpp: menu 320, the object menu's picture items and
    // the picture bar.
    void OnContextMenu(CWnd* pWnd, CPoint point) override;
    void UpdateUI(BOOL bShow) override;
    void UpdateStyleBar() override;
    // CTvxBmp_Fields.cpp: a merge-field picture shows the current record's
    // picture, the placeholder, or its marker as a text picture.
    BOOL UpdateFields() override;
    void ApplyMergeRecord(CMergeDataSource* pSource, const MergeOptions* pOptions) override;
    // CTvxBmp_Html.cpp: an alpha picture blended over what lies beneath it.
    BOOL ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                    CStringArray* pFiles, int options, BOOL bSmooth) override;
    void GetHtmlAreaCoords(CString* pCoords, double scale) override;

    // -- Operations of its own, in slot order. --
    // The picture-file entry point of the object kind: nothing here.
    virtual BOOL LoadFile(const CString& path, int a, int b);
    // The page's background picture (never moved or outlined).
    virtual BOOL IsBackground() const { return FALSE; }
    // The bounds of the four corners, in document units.
    virtual CRect GetCornerBounds() const;
    // Appends a colourise effect (kind 11) with parameters 3 and 4.
    virtual void AddColorizeEffect(int param3, int param4);
    // The frame (0, 0, width, height) in document units, no transformation
    // left; the pixel size and resolution are for subclasses.
    virtual void ResetToImageSize(int width, int height, int pixelWidth, int pixelHeight, int dpi);

    // Maps object points back to base-rectangle coordinates.
    void UntransformPoints(POINT* points, int count) const;
    // Even-odd test against the quadrilateral; a point on a crossing is out.
    BOOL PointInCorners(int x, int y) const;
    // Loads a file keeping the frame's centre. fit: 0 the picture's own
    // size, 1 inside the old frame, 2 covering it, 3 stretched to it. 0 on
    // failure (nothing changed), 2 when a fit scale was recorded, else 1.
    int LoadImageFile(const CString& path, int fit);
    // The frame for the picture just put into m_dib, fitted as above.
    int FitLoadedPicture(int fit);
    // A copy of the picture in place of this one, keeping the centre; when
    // the size changes the oldest record is dropped dropOldest times.
    BOOL ReplaceImage(const CDIB& source, int dropOldest, int dpi);
    void SetCropRect(int left, int top, int right, int bottom);
    void AddEffect(const SEffet& effect, BOOL bApply);
    // The effective resolution in dots per inch: the smaller of the two
    // axes; with bScalings also through the recorded scalings.
    int ComputeDPI(BOOL bScalings) const;
    // Resamples the picture by the factor (flag: resampled) and, outside
    // the address-book dialog, records the scale that keeps its shown size;
    // the caller rebuilds the geometry.
    void ChangeResolution(double factor, int flag);
    // Crops to a rectangle of object coordinates, mapped back to the base
    // rectangle with bBase (turns kept), else cut from what is shown (the
    // transformations go).
    void CropImage(int left, int top, int right, int bottom, BOOL bBase);
    // Makes the colour under the point transparent; (-1, -1) is no point.
    void MakeColorTransparent(POINT point, BOOL bContiguous, int tolerance, BOOL bKeep);
    // The picture's selection from a rectangle of the parent's coordinates
    // (moved in place to the object's); null clears it.
    void SetImageSelection(RECT* pRect);
    // The pixel under a point: of the original through the transformations,
    // else of the display bitmap.
    void MapPointToPixel(int x, int y, int* pX, int* pY, BOOL bThroughTransforms) const;
    // The task that gives the picture back its pixels' proportions (the
    // caller hands it to the task stack); null without a picture or page.
    CTask* MakeInitialProportionTask();
    // A new picture keeps its pixels' proportions inside its frame ("Max":
    // covering it, "Cadre": its mask's frame); no task is made.
    void FitToFrameProportions();
    // The other child of a masked picture; null outside one.
    CDraw* GetMaskPartner();
    // Shows the text centred on a light blue canvas in place of the picture.
    BOOL MakeTextPicture(const CString& text);

    // The corner outline (0, 1, 2, 3) as it is, in object coordinates.
    const CPoint* Corners() const { return m_corners; }
    const CRect& BaseRect() const { return m_rcBase; }
    int IsMirrored() const { return m_bMirrored; }
    // Sets the rectangle, the base rectangle and its corners (no turn).
    void SetFrameRect(const RECT& rc);

    CDIB m_dib;
    CPoint m_corners[4]; // top left, top right, bottom right, bottom left, as turned
    // The last screen paint: zoom (-1 or 0 none yet, -2 hidden), clip and
    // picture rectangles in device pixels, scroll origin.
    double m_dCacheZoom = 0.0;
    CRect m_rcCacheClip;
    CRect m_rcCacheDevice;
    CPoint m_ptCacheScroll;
    // How many screen paints asked the picture for a new device image.
    int m_nRebuilds = 0;

protected:
    // The frame from pixels at a resolution (0: 150 dots per inch); the
    // transformation list stays.
    void SizeFromPixels(int pixelWidth, int pixelHeight, int dpi);
    // Moves the object (in its parent) and its clones so the centre of the
    // old rectangle stays; refreshes the selection or the cache.
    void KeepCentre(const CRect& oldRect, bool selected);
    bool IsInSelection();

    CRect m_rcBase;
    int m_bMirrored = 0;

private:
    void DrawOutlineBox(CDC* pDC, const POINT* corners);
    // Prints an alpha picture over what lies beneath it on the page.
    void PrintAlpha(int x, int y, CDC* pDC, double zoom, RECT clip, const CRect& device, CDraw* pStop);
    void DeviceCorners(int dx, int dy, double zoom, POINT* out) const;
    // Whether the picture shows a merge record's picture now.
    bool ShowsMergeRecord(CArchive& ar);
    void WritePicture(CArchive& ar);
    void BuildSoftShadow();
    void BuildPolygonShadow();
    int WrapBySilhouette(const CRect& line, CArray<CRect, CRect&>& spans);
    int WrapInsideOutline(const CRect& line, int lowest, CArray<CRect, CRect&>& spans) const;

    // Opaque extent of each display row, per display generation: the wrap
    // asks for every text line.
    struct RowExtents {
        std::uint64_t generation = ~std::uint64_t(0);
        const void* bits = nullptr;
        std::vector<int> left, right; // right exclusive; left >= right: no opaque pixel
    };
    RowExtents m_rows;
    void UpdateRowExtents();
};
