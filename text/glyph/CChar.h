#pragma once
// CChar: the glyph record of a character of graphic text: its code, font,
// style record, transformations, extrusion values and the outline taken
// from the font. Equal records are shared through the glyph pool; a
// character about to change takes a private copy first.
#include "drawing/CSettings.h"
#include "drawing/CTransformator.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/gdi/GdiFontTypes.h"
#include "platform/gdi/GdiTypes.h"

#include <memory>
#include <vector>

class CArchive;
class CDC;
class CDraw;
class CFont;
class CSurface;

class CChar : public CObject {
    DECLARE_SERIAL(CChar)

public:
    CChar();
    ~CChar() override;
    // The record without its outline: the form passed by value to compare.
    CChar(const CChar& other);
    // Deep copy: the outline too, except for control characters and plain
    // glyphs; the surface only when it is built.
    CChar& operator=(const CChar& other);

    // Whether the two records may be shared (see the pool).
    BOOL operator==(const CChar& other) const;
    // No outline data, the style's line width 0, its fill kind the default
    // and no extrusion.
    BOOL IsPlainGlyph() const;
    // Drops the outline data (before a duplicate is deleted).
    void FreeOutline();

    using CObject::Serialize;
    // Called by the owning character with its own version; the style record
    // is stored with version 0 and loaded with the caller's.
    virtual void Serialize(CArchive& ar, int version);

    // Caps on what a document may hold.
    static constexpr DWORD kMaxContours = 4096;
    static constexpr DWORD kMaxPoints = 1 << 20;

    int m_nRefCount = 1;
    LOGFONT m_LogFont;
    BYTE m_cCode = 0;
    POINT m_ptInk[4] = {};    // frame corners, first group
    POINT m_ptInkRef[4] = {}; // the ink box on the baseline
    double m_dScaleX = 0.0;   // geometry values 1 and 2
    double m_dScaleY = 0.0;
    double m_dAvgWidth = 0.0;
    double m_dEmHeight = 0.0;
    POINT m_ptOffset = {}; // reference point
    int m_bDeferred = 0;   // plain-text flag: no outline data
    std::unique_ptr<CSurface> m_pSurface;             // outline surface
    std::vector<std::unique_ptr<CDraw>> m_ppContourLines; // one per contour, may hold nulls
    CSettings m_Settings;
    POINT m_ptAnchor[2] = {};              // the two points
    std::vector<POINT> m_pPoints;          // outline points
    std::vector<POINT> m_pFlatPoints;      // derived points, not archived
    std::vector<int> m_pKinds;             // one drawing type per outline point
    std::vector<int> m_pContourSizes;      // points per contour
    std::vector<int> m_pFlatSizes;         // contour values, not archived
    int m_nPoints = 0;
    int m_nContours = 0;
    int m_nFlatPoints = 0;
    double m_dFlatZoom = 0.5;  // outline scale
    int m_nRequestHeight = 0;  // outline font height
    double m_dFontSize = 0.0;  // nominal size: its integer part keys the pool
    double m_dBaseSize = 0.0;  // current size
    POINT m_ptSize[2] = {};    // the six points: the size vector...
    POINT m_ptCaret[4] = {};   // ...then the caret line
    POINT m_ptCell[4] = {};    // the eight points, first group
    POINT m_ptCellRef[4] = {}; // the advance box
    double m_dExtrudeX = 0.0;
    double m_dExtrudeY = 0.0;
    int m_nExtrudeSteps = 0;
    double m_dExtrudeFactor = 0.0;
    int m_bExtruded = 0;
    std::vector<std::unique_ptr<CDraw>> m_Extrusions; // not archived
    int m_nExtrudeType = 0; // 2 is never shared
    int m_nExtra = 0;
    CTransformator m_Transform1;
    CTransformator m_Transform2;
    CTransformator m_Transform3;
    double m_dSize = 0.0;     // outline size
    int m_bSurfaceStale = 1;  // rebuild flag: 1 when the outline must be rebuilt
    // Not archived: the outline points are in document units already (they
    // are converted once per outline read, whatever happens to the surface).
    int m_bOutlineInDocUnits = 0;

private:
    void CopyValues(const CChar& other);
};

// The A, B and C spacing of a character from the device context's attribute
// context; the font changes nothing. Non-zero on success.
BOOL GetCharABCWidth(CDC* pDC, UINT ch, ABC* abc, CFont* pFont);
