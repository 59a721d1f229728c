#pragma once
// CDIB: the picture of every picture-bearing object. Four kit bitmaps: the
// original as loaded (never changed by editing), the effect result (the
// original after the effect list), the display bitmap that is painted (the
// result after colour adjustments, transparency, turn or mirror, frame and
// geometry) and the transparency mask (black opaque, white transparent).
#include "pictures/CDIBProperties.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"
#include "platform/gdi/GdiTypes.h"
#include "platform/win/WinTypes.h"
#include "platform/imaging/LeadBitmap.h"

#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <cstdint>
#include <vector>

class CArchive;
class CCadre;
class CDC;
class CDraw;
class CPalette;
class SEffet;
struct FILEINFO;

class CDIB : public CObject {
    DECLARE_SERIAL(CDIB)
public:
    // Transparency modes.
    enum { kOpaque = 0, kColorKey = 1, kAlphaMask = 2 };
    // Bitmap selectors of GetBitmap.
    enum { kDisplay = 0, kOriginal = 1, kMask = 2, kResult = 3 };

    CDIB();
    ~CDIB() override;
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    // Frees the bitmaps and the frame; transparency 0, no file name. The
    // effect list and the geometry stay.
    void Clear();
    void ResetGeometry();

    // A shallow handle of one bitmap (kDisplay, kOriginal, kResult, any
    // other value the mask): it shares the picture's pixels; take a copy
    // (L_CopyBitmap) before keeping or changing them.
    void GetBitmap(struct_LEAD_Bitmap* pOut, int which) const;
    // The mode; for mode 2 maskOut receives the inverted alpha of the
    // effect result, for mode 1 colourOut its key colour.
    int GetTransparency(struct_LEAD_Bitmap* maskOut, COLORREF* colourOut) const;
    // Makes the colour transparent (mode 1) and rebuilds the display.
    void SetTransparentColor(COLORREF colour);
    void SetColorAdjustments(int brightness, int contrast, int saturation, int hue);
    const CDIBProperties& GetColorAdjustments() const { return m_properties; }
    // Stores a copy of the picture in the last combine effect, if any, and
    // rebuilds the display unless pictures are shown as outlines; the effect
    // list is not re-applied.
    void SetCombinePicture(struct_LEAD_Bitmap picture);

    // Geometry: the map from effect-result to display pixels is
    // R(angle - angle2) . S(scaleX, scaleY) . R(angle2), after the mirror.
    void Rotate(double radians);
    void Reflect(double axisRadians);
    void Slant(double horizontal, double vertical);
    void ScaleGeometry(double fx, double fy);
    // The geometry's matrix (m11, m12, m21, m22), and the angles and scales
    // of a matrix; FALSE, nothing changed, for one without a decomposition
    // (singular, or a reflection, which the mirrored flag carries).
    void GetGeometryMatrix(double m[4]) const;
    BOOL SetGeometryMatrix(const double m[4]);
    // The effect-result pixel shown at a display-bitmap point.
    void DisplayToResultPoint(POINT* pt) const;

    void SetSelectionRect(const RECT* pRect);
    const CRect& GetSelectionRect() const { return m_rcSelection; }
    // Whitens the given alpha mask (255 opaque, as SetAlphaMask takes it)
    // outside the selection: what lies outside stays fully opaque. Then
    // empties the selection; nothing without a selection.
    int ApplySelectionToMask(struct_LEAD_Bitmap* pMask);
    // The horizontal extent of the opaque pixels of a band of the picture;
    // left and right untouched for an opaque picture (mode 0).
    void GetOpaqueSpan(int x0, int y0, int x1, int y1, int* left, int* right) const;

    // 0 without frame; otherwise copies it into *ppFrame (allocated when
    // null) and answers 1.
    int CopyFrameTo(CCadre** ppFrame) const;
    void SetFrame(const CCadre& frame);
    void RemoveFrame();
    const CCadre* GetFrame() const { return m_pFrame; }

    // The effect result from the original through the effect list, the
    // mask and the transparency mode, then the display (CDIB_Effects.cpp).
    // Records come from documents: each kind holds the fields it reads to
    // its effect page's ranges, the record keeping its values.
    void ApplyEffects();
    // Rebuilds the display bitmap and the mask from the effect result:
    // colour adjustments, alpha, mirror, colour key, frame, geometry (a page
    // background only gets its quarter turns). bFullColour keeps the effect
    // result's depth in medium quality.
    void UpdateDisplayBitmap(int bFullColour);
    // Turns the display and mask: 0 by +90 degrees, 1 by -90, 2 by 180.
    void QuarterTurn(int direction);
    // Applies the angles and scale factors to the display bitmap and mask.
    void ApplyGeometry();
    // Keeps the centred fx x fy part of the display bitmap and mask.
    void CropDisplayCentred(double fx, double fy);
    // Mode 1: the display's transparent colour is not painted.
    void ApplyColorKeyRegion();
    // Draws the frame on the display bitmap (and grows it for a frame
    // outside); a frame too thin to show is removed.
    void ApplyFrame();

    // Painting (CDIB_Paint.cpp). flags: kPaintClipRegion honours the device
    // context's clip region, kPaintGrey paints in grey.
    enum { kPaintClipRegion = 1, kPaintGrey = 2 };
    void Paint(CDC* pDC, const RECT* destination, const RECT* clip, int flags);
    // For printing and export: the picture blended through its mask over
    // the background (null: over white) into the destination.
    void PaintAlpha(CDC* pDC, const struct_LEAD_Bitmap* pBackground, const RECT* destination);
    // Paints the device image through its mask at area (device pixels),
    // limited to visible.
    void CompositeOverScreen(CDC* pDC, const RECT* area, const RECT* visible);
    // How many times painting scaled the display bitmap anew.
    static int GetRescaleCount();
    // Counts display rebuilds: painting caches key on it.
    std::uint64_t GetDisplayGeneration() const { return m_nDisplayGeneration; }

    // A deep copy into pDest (bitmaps, effects, frame, geometry, fields).
    int CopyTo(CDIB* pDest) const;
    // Loading a picture file. Only regular files within the kit's caps
    // whose format code is accepted (IsAcceptedPictureFormat) are read, and
    // a file that fails leaves the picture as it was. LoadFromPath replaces
    // the original (link state the "LinkPictures" default) and re-applies
    // the effects; LoadImageFile also names the picture after the file and
    // resets its geometry, keeping its frame, effects and adjustments (TRUE
    // when loaded); ReloadLinked reads the picture's own file again and
    // marks it linked (1), or answers 0 and changes nothing.
    BOOL LoadFromPath(const CString& path);
    int LoadImageFile(const CString& path);
    // A copy of an already decoded picture as the original, as if loaded
    // from path.
    int LoadDecoded(const struct_LEAD_Bitmap& original, const CString& path);
    int ReloadLinked();
    // Appends a copy of the effect (a colourise effect replaces the first
    // one in the list); with bApply re-applies the list.
    void AddEffect(const SEffet& effect, BOOL bApply);
    // Removes the effect at index, the last one (-1) or all (-2); nothing
    // on an empty list. Another index throws CInvalidArgException. The list is
    // not re-applied.
    void RemoveEffect(int index);
    // Replaces out by deep copies of the effect list, in order.
    void GetEffects(std::vector<SEffet>& out) const;
    // Resizes the original and the effect result by the factor (resampled
    // with bResample), then re-applies the effects.
    void Scale(double factor, BOOL bResample);
    // Picture commands (CDIB_Edit.cpp). Crop keeps the part (fractions of
    // the original) of the picture, or with bBase FALSE of what is shown.
    void Crop(double left, double top, double width, double height, BOOL bBase);
    // Makes the colour at the pixel, within the tolerance (RGB distance),
    // transparent everywhere or (contiguous) in its connected region; bKeep
    // keeps what was transparent. (-1, -1) is no pixel.
    void MakeColorTransparent(int row, int column, int contiguous, int tolerance, BOOL bKeep);
    // Gives the destination this picture's adjustments, transparency mode,
    // turn and geometry and effect list; it keeps its own pixels.
    void CopyAdjustmentsTo(CDIB& destination) const;
    // An alpha mask (mode 2) from a grey bitmap of the picture's size, 255
    // opaque; null removes the alpha. bKeepLower keeps the lower of old and
    // new alpha.
    void SetAlphaMask(const struct_LEAD_Bitmap* pAlpha, BOOL bKeepLower);
    // Transparent edges fading in over amount % of half the smaller side
    // (shape 0 rectangle, 1 ellipse), or every pixel at alpha 255 - amount
    // (shape 2). Without bKeep the old alpha goes first; a colour key
    // becomes alpha and stays.
    void SetShapeTransparency(int amount, int shape, BOOL bKeep);
    // Mode 2 back to opaque (the alpha channels dropped); nothing in the
    // other modes.
    void RemoveAlpha();
    // The picture's record (CDIB_Record.cpp), version 10 written; read with
    // the object's stored version (link state and frame from 9 on). Reading
    // ends with the effects re-applied. A linked picture whose file cannot
    // be read shows "notfound.jpg" with link state 2, keeping its path.
    virtual void Serialize(CArchive& ar, int version);
    virtual void SerializeLinked(CArchive& ar, int version);
    using CObject::Serialize;

    // The effects computed here (CDIB_Distort.cpp), on the effect result.
    // Distortions: pixels whose source point leaves the picture become
    // transparent. Light distances and intensities are fractions (0 to 1),
    // angles degrees, centres fractions of the size.
    void Sphere(int projection, double lightDistance, double lightAngle, double intensity);
    void Magnifier(double radius, double lensDistance, double refraction, double centreX, double centreY);
    void Ripples(double amplitude, int frequency, double light, double centreX, double centreY);
    void GlassTiles(int across, int down, double refraction, int overlap);
    void SphericalMirror(double radius, double centreX, double centreY, double lightDistance, double lightAngle,
                         double intensity);
    void Folds(double amplitude, int frequency, double light, double twist, int fixedEdges, double centreX,
               double centreY);
    // Modes 0 to 4 of the colourise effect; two tones split at a luminance.
    void Colorize(COLORREF colour, int mode);
    void TwoToneColorize(COLORREF dark, COLORREF light, int threshold);
    // The polar transform (direction 0 rectangular to polar, 1 back;
    // extend reaches the corners) and contour lines (levels, line width,
    // then two tones and the dark colour made transparent on request).
    void Anamorphosis(int direction, int extend);
    void ContourLines(int levels, int width, COLORREF light, COLORREF dark, int transparent);
    // Cells of nx x ny: embroidery (solid cells, or white ones crossed
    // below the threshold) and the tilings (CDIB_Tiles.cpp); seed drives
    // the dot screens' random primaries.
    void Embroidery(int across, int down, int threshold);
    void TileEffect(int across, int down, int mode, int hexagons, std::uint32_t seed);
    // The page curls (CDIB_Curl.cpp) of the record at the index of the
    // effect list: the corner lifted and rolled around a cylinder or a
    // cone; the pixels the sheet leaves are set in the mask.
    void CurlPageCylinder(int index);
    void CurlPageCone(int index);
    // Runs an effect of the list that is computed here, its parameters
    // taken from the record and held to their ranges; FALSE for the others.
    BOOL ApplyComputedEffect(const SEffet& effect);

    // Files, palette and packed bitmaps (CDIB_Files.cpp).
    static CPalette* GetSysPalette();
    // The 256 colours of the shared palette; empty when unreadable.
    static const std::vector<COLORREF>& GetSysPaletteColors();
    int PreparePalette();
    int GetColorCount() const;
    static int SaveImageFile(const CString& path, const struct_LEAD_Bitmap* pBitmap, int quality);
    // Replaces the picture by a packed DIB; answers the kit's result. With
    // bReport a refused block shows "Erreur inconnue.".
    int LoadFromGlobal(const QByteArray& packedDib, BOOL bReport = FALSE);
    // The picture record of old documents: DWORD n and a packed DIB of n
    // bytes; a refused one raises the archive's bad-format exception.
    void ReadOldImage(CArchive& ar);
    // A packed DIB of n bytes (checked) as the picture.
    void ReadPackedRecord(CArchive& ar, DWORD n);
    // The scanner chooser; the choice is remembered for scanning.
    static void SelectTwainSource(HWND hWnd);
    // Scans a picture from the chosen source (our dialog: mode and
    // resolution, then progress with Cancel) as the new original, the
    // effects re-applied. The picture is cleared first: a cancelled or
    // failed scan leaves it empty and answers FALSE; pCancelled tells
    // which (TRUE when the user cancelled).
    BOOL AcquireFromTwain(HWND hWnd, BOOL* pCancelled = nullptr);

    struct_LEAD_Bitmap m_bmpOriginal;
    struct_LEAD_Bitmap m_bmpResult;
    struct_LEAD_Bitmap m_bmpDisplay;
    struct_LEAD_Bitmap m_bmpMask;
    int m_bLinked = 0;
    std::int64_t m_timeFile = 0;
    int m_nMemSize = 0;
    int m_nDiskSize = 0;
    int m_nFileFormat = 0;
    CDIBProperties m_properties;
    int m_nTurn = 0;      // background: quarter turns; others: mirrored flag
    int m_nGeomState = 0; // 1 non-right rotation applied; 2 decomposed by a scaling
    double m_dAngle = 0.0;
    double m_dAngle2 = 0.0;
    double m_dAngle3 = 0.0;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    CString m_strFileName;
    int m_nTransparency = kOpaque;
    std::vector<SEffet*> m_effects; // owned, in order
    CCadre* m_pFrame = nullptr;     // owned
    CDraw* m_pOwner = nullptr;      // not owned
    // Set by a page-background owner: m_nTurn then counts quarter turns.
    BOOL m_bBackground = FALSE;
    CRect m_rcSelection;

private:
    void FreeEffects();
    struct EffectRun;
    // The picture's own alpha as the last run of the engine kept it, before
    // its effects added their transparent pixels, and the cache key of the
    // effect result that run left: while the result is untouched the next
    // run starts from this alpha, so that an effect taken off leaves no
    // transparency behind. Another change of the result (a new alpha mask)
    // wins.
    struct_LEAD_Bitmap m_bmpOwnAlpha;
    qint64 m_nOwnAlphaKey = 0;
    // Runs one record of the list on the effect result.
    void ApplyEffectRecord(const SEffet& effect, EffectRun* run);
    // The older filter effect (kind 9) and its twelve sub-filters.
    void ApplyOlderFilter(const SEffet& effect, EffectRun* run);
    // Rebuilds the display unless pictures are shown as outlines.
    void RebuildUnlessOutline();
    // A picture file decoded top-down into pLoaded; FALSE, nothing read,
    // for a file the loader refuses.
    static BOOL ReadPictureFile(const CString& path, struct_LEAD_Bitmap* pLoaded, FILEINFO* pInfo);
    // The decoded picture (taken out of loaded) becomes the original, with
    // the file's sizes, format and time; effects re-applied.
    void TakeLoadedPicture(struct_LEAD_Bitmap& loaded, const FILEINFO& info, const CString& path);
    // The alpha a new transparency starts from, grey levels of the effect
    // result's size (255 opaque): a colour key turned into alpha (always
    // kept), or with bKeep the current alpha; null to start afresh.
    QImage StartingAlpha(BOOL bKeep);
    // The grey levels (each the lower of it and kept's, when given) become
    // the effect result's alpha: mode 2, display rebuilt.
    void SetResultAlpha(QImage levels, const QImage& kept);

    std::uint64_t m_nDisplayGeneration = 0;
    // The display bitmap (and mask) scaled to the part of the last screen
    // destination that was painted, for repaints of the same view.
    struct DeviceCache {
        std::uint64_t generation = 0;
        QSize destination;
        QRect area; // painted part, relative to the destination's origin
        bool grey = false;
        struct_LEAD_Bitmap image;
        struct_LEAD_Bitmap mask;
    };
    DeviceCache m_cache;
    void FreeDeviceCache();
    // Fills the cache for the area of a destination; FALSE when the kit
    // could not.
    BOOL BuildDeviceCache(const QSize& destination, const QRect& area, bool grey);
};

// Whether a turn in degrees, taken to tenths, is a multiple of 90.
bool IsRightAngleTurn(double degrees);

// The picture of a picture object; null for any other object.
CDIB* GetObjectDIB(CDraw* pObject);

// The encoder of the record's images (null: the kit's); answers the one it
// replaces. Tests make it fail.
using PictureEncoder = int (*)(QByteArray* out, const struct_LEAD_Bitmap* bitmap, int format, int bitsPerPixel);
PictureEncoder SetPictureRecordEncoder(PictureEncoder encoder);
// The path a linked picture stores: relative to the document's folder when
// both lie on one file system, else the file's own path.
CString LinkPathForDocument(const CString& file, const CString& documentPath);

// Picture files: the kit's format for an extension (upper case, exact), -1
// for none.
int GetExportFormat(const CString& extension);
// Relative link paths, stored with "\" separators; "\" and "/" read alike.
CString MakeRelativePath(const CString& target, const CString& folder);
CString ResolveRelativePath(const CString& relative, const CString& folder);
// Whether a picture file's format code may be loaded: 1 to 116, any in the
// content folder's advanced mode (older save formats).
BOOL IsAcceptedPictureFormat(int format);
// Whether a resolved link path names a regular file the loader may open
// (not a device, pipe or directory, and not larger than the picture cap).
BOOL IsLoadablePictureFile(const CString& path);
// A packed DIB of the GDI bitmap (mapped onto the shared palette when one
// is given); empty after showing "Erreur inconnue." on failure.
QByteArray BitmapToDib(HBITMAP hBitmap, HPALETTE hPalette);
BOOL IsInfoHeaderDib(const QByteArray& packedDib);
// Copies source when it fits in 256 characters with its terminator;
// otherwise null and nothing copied.
char* CopyString256(char* destination, const char* source);
// The tiles of a repeated frame image of fw x fh on a W x H picture with a
// frame t thick: tile size and counts across and down.
void FrameTileLayout(int W, int H, int t, int fw, int fh, int* tw, int* th, int* nx, int* ny);
