/*
 * Keeps, copies, compares and archives the glyph record of a graphic character. Copying has two
 * depths: CopyValues carries the plain values for both, and assignment adds the outline, surface
 * and extrusions when the record has them. Comparison decides whether two records may be shared,
 * so it reads the values that shape the drawn letter and not the outline itself. Serialize writes
 * and reads one fixed sequence of fields, with the outline present only when m_bDeferred is 0.
 * FreeOutline empties a record before it takes new contents, and m_bSurfaceStale tells whether the
 * surface must be built again.
 */
#include "text/glyph/CChar.h"

#include "drawing/CSurface.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"

#include <cstring>

IMPLEMENT_SERIAL(CChar, CObject, 10)

namespace {

// Codes that never carry an outline.
bool IsOutlineFreeCode(BYTE code)
{
    // Backspace, tab, line feed and carriage return, besides 0. The space is not among them, so
    // Serialize tests for it separately.
    return code == 0 || code == 8 || code == 9 || code == 10 || code == 13;
}

template <size_t N> void CopyPoints(POINT (&to)[N], const POINT (&from)[N])
{
    // The parameters are array references, so sizeof is the whole array; with plain pointers it
    // would be the size of a pointer.
    std::memcpy(to, from, sizeof to);
}

template <size_t N> bool SamePoints(const POINT (&a)[N], const POINT (&b)[N], size_t count = N)
{
    for (size_t i = 0; i < count; ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y)
            return false;
    return true;
}

void StorePoint(CArchive& ar, const POINT& p) { ar << LONG(p.x) << LONG(p.y); }

void LoadPoint(CArchive& ar, POINT& p)
{
    LONG x = 0, y = 0;
    ar >> x >> y;
    p.x = x;
    p.y = y;
}

// The archive holds floats, so a double such as 10.1 comes back slightly changed, and operator==
// compares exactly: a loaded record can differ from a fresh one of the same nominal size.
float AsFloat(double d) { return float(d); }

double LoadDouble(CArchive& ar)
{
    float f = 0.0f;
    ar >> f;
    return double(f);
}

BYTE LoadByte(CArchive& ar)
{
    BYTE b = 0;
    ar >> b;
    return b;
}

} // namespace

CChar::CChar() = default;

CChar::~CChar() = default;

// Shared by the copy constructor and operator=, so a plain value added here reaches both. The
// reference point, the cell corners and the outline data are left to operator=.
void CChar::CopyValues(const CChar& other)
{
    m_nRefCount = other.m_nRefCount;
    m_LogFont = other.m_LogFont;
    m_cCode = other.m_cCode;
    CopyPoints(m_ptInk, other.m_ptInk);
    CopyPoints(m_ptInkRef, other.m_ptInkRef);
    m_dScaleX = other.m_dScaleX;
    m_dScaleY = other.m_dScaleY;
    m_dAvgWidth = other.m_dAvgWidth;
    m_dEmHeight = other.m_dEmHeight;
    m_bDeferred = other.m_bDeferred;
    CopyPoints(m_ptAnchor, other.m_ptAnchor);
    m_dFlatZoom = other.m_dFlatZoom;
    m_nRequestHeight = other.m_nRequestHeight;
    m_dFontSize = other.m_dFontSize;
    m_dBaseSize = other.m_dBaseSize;
    CopyPoints(m_ptCaret, other.m_ptCaret);
    m_dExtrudeX = other.m_dExtrudeX;
    m_dExtrudeY = other.m_dExtrudeY;
    m_nExtrudeSteps = other.m_nExtrudeSteps;
    m_dExtrudeFactor = other.m_dExtrudeFactor;
    m_bExtruded = other.m_bExtruded;
    m_nExtrudeType = other.m_nExtrudeType;
    m_nExtra = other.m_nExtra;
    m_Settings = other.m_Settings;
    m_Transform1 = other.m_Transform1;
    m_Transform2 = other.m_Transform2;
    m_Transform3 = other.m_Transform3;
    m_dSize = other.m_dSize;
}

CChar::CChar(const CChar& other) : CObject()
{
    CopyValues(other);
}

CChar& CChar::operator=(const CChar& other)
{
    // Without this test FreeOutline would empty the very record that is about to be copied.
    if (this == &other)
        return *this;
    // Runs before CopyValues because it looks at this record's old m_bExtruded; the clear below
    // then drops the extrusions whatever that flag was.
    FreeOutline();
    m_pSurface.reset();
    m_Extrusions.clear();
    CopyValues(other);
    m_ptOffset = other.m_ptOffset;
    CopyPoints(m_ptCell, other.m_ptCell);
    CopyPoints(m_ptCellRef, other.m_ptCellRef);
    m_bSurfaceStale = 1;
    // Both tests see the code and style just copied. Such a record ends here with no outline, zero
    // counts and the surface marked stale.
    if (IsOutlineFreeCode(m_cCode) || IsPlainGlyph())
        return *this;
    // Only a surface that is up to date is worth cloning; otherwise the copy keeps the stale mark
    // and builds its own.
    if (other.m_bSurfaceStale == 0 && other.m_pSurface) {
        m_pSurface.reset(static_cast<CSurface*>(other.m_pSurface->Clone()));
        m_bSurfaceStale = 0;
    }
    // Null entries are kept, so that entry i still belongs to contour i.
    m_ppContourLines.reserve(other.m_ppContourLines.size());
    for (const auto& line : other.m_ppContourLines)
        m_ppContourLines.emplace_back(line ? line->Clone() : nullptr);
    m_pPoints = other.m_pPoints;
    // Travels with the points: a copy without it would have points already in document units
    // converted a second time.
    m_bOutlineInDocUnits = other.m_bOutlineInDocUnits;
    m_pKinds = other.m_pKinds;
    m_pContourSizes = other.m_pContourSizes;
    // The flattened points go with their sizes: without them a copy taken
    // out of the pool had no outline to draw or to stroke.
    m_pFlatSizes = other.m_pFlatSizes;
    m_pFlatPoints = other.m_pFlatPoints;
    m_nFlatPoints = other.m_nFlatPoints;
    m_nPoints = other.m_nPoints;
    m_nContours = other.m_nContours;
    if (m_bExtruded)
        for (const auto& part : other.m_Extrusions)
            if (part)
                m_Extrusions.emplace_back(part->Clone());
    return *this;
}

// A record whose outline waits and one that holds it are not one: sharing
// the waiting one lost the outline just built (two equal letters of a word
// art drew nothing).
BOOL CChar::operator==(const CChar& other) const
{
    const LOGFONT& a = m_LogFont;
    const LOGFONT& b = other.m_LogFont;
    // Widths may differ by one: 12 and 13 can share a record, 12 and 14 cannot. Equality therefore
    // does not carry over from one pair to the next, as 13 also matches 14.
    const LONG widthGap = a.lfWidth > b.lfWidth ? a.lfWidth - b.lfWidth : b.lfWidth - a.lfWidth;
    // The face is compared over all LF_FACESIZE bytes, so what follows its terminator counts too.
    // Both extrusion factors must be exactly 1.0: a record still at the initial 0.0 equals
    // nothing, not even itself. Of the caret only the first two points count, and m_Transform3 is
    // not compared.
    return m_cCode == other.m_cCode && m_dFlatZoom == other.m_dFlatZoom && m_bDeferred == other.m_bDeferred &&
           std::memcmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0 && a.lfHeight == b.lfHeight &&
           widthGap <= 1 && a.lfEscapement == b.lfEscapement && a.lfOrientation == b.lfOrientation &&
           a.lfWeight == b.lfWeight && a.lfStrikeOut == b.lfStrikeOut && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           m_Settings == other.m_Settings && !(m_Transform1 != other.m_Transform1) &&
           m_bExtruded == other.m_bExtruded && m_dExtrudeX == other.m_dExtrudeX &&
           m_dExtrudeY == other.m_dExtrudeY && m_nExtrudeSteps == other.m_nExtrudeSteps &&
           m_nExtrudeType != 2 && m_dExtrudeFactor == 1.0 && other.m_dExtrudeFactor == 1.0 &&
           m_dFontSize == other.m_dFontSize && m_dScaleX == other.m_dScaleX &&
           m_dScaleY == other.m_dScaleY && SamePoints(m_ptCaret, other.m_ptCaret, 2) &&
           !(m_Transform2 != other.m_Transform2) && SamePoints(m_ptInk, other.m_ptInk) &&
           m_dSize == other.m_dSize;
}

BOOL CChar::IsPlainGlyph() const
{
    return m_bDeferred != 0 && m_Settings.m_lineWidth == 0 && m_Settings.m_fillKind == kFillSolid &&
           m_bExtruded == 0;
}

void CChar::FreeOutline()
{
    // Marked stale only when there is something to drop; a record that was already empty keeps its
    // flag.
    if (m_nContours > 0 || !m_pPoints.empty() || !m_ppContourLines.empty() || m_pSurface)
        m_bSurfaceStale = 1;
    m_pSurface.reset();
    m_pPoints.clear();
    m_pFlatPoints.clear();
    m_pKinds.clear();
    m_ppContourLines.clear();
    m_pContourSizes.clear();
    m_pFlatSizes.clear();
    m_nPoints = m_nContours = m_nFlatPoints = 0;
    if (m_bExtruded)
        m_Extrusions.clear();
}

// The order and width of the fields are the file format: a change in the storing branch needs the
// same change at the same place in the loading one. The reference count, m_dFlatZoom and m_dSize
// are not stored, so loading leaves them as they were.
void CChar::Serialize(CArchive& ar, int version)
{
    LOGFONT& lf = m_LogFont;
    if (ar.IsStoring()) {
        // Signed values pass through DWORD unchanged in their bits: a height of -12 is stored as
        // 0xFFFFFFF4 and the cast to LONG on loading gives -12 again.
        ar << DWORD(lf.lfHeight) << DWORD(lf.lfWidth) << DWORD(lf.lfEscapement) << DWORD(lf.lfOrientation)
           << DWORD(lf.lfWeight);
        ar << BYTE(lf.lfItalic) << BYTE(lf.lfUnderline) << BYTE(lf.lfStrikeOut) << BYTE(lf.lfCharSet)
           << BYTE(lf.lfOutPrecision) << BYTE(lf.lfClipPrecision) << BYTE(lf.lfQuality)
           << BYTE(lf.lfPitchAndFamily);
        // strnlen keeps the read inside the field when the face name fills it without a
        // terminator.
        ar << CString(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)));
        ar << m_cCode;
        for (int k = 0; k < 4; ++k) {
            StorePoint(ar, m_ptInk[k]);
            StorePoint(ar, m_ptInkRef[k]);
        }
        // The leading zero only holds a place, which the loader reads and drops.
        ar << 0.0f << AsFloat(m_dScaleX) << AsFloat(m_dScaleY);
        StorePoint(ar, m_ptOffset);
        ar << BYTE(m_bDeferred);
        StorePoint(ar, m_ptAnchor[0]);
        StorePoint(ar, m_ptAnchor[1]);
        ar << AsFloat(m_dAvgWidth) << AsFloat(m_dEmHeight);
        if (m_bDeferred == 0) {
            // The counts written are the smallest that the vectors can back: m_nPoints 12 with 10
            // points and 12 kinds stores 10. Raising a negative count to 0 first keeps it from
            // becoming a huge size_t.
            const size_t contours = std::min(m_pContourSizes.size(), size_t(std::max(m_nContours, 0)));
            const size_t points = std::min({m_pPoints.size(), m_pKinds.size(), size_t(std::max(m_nPoints, 0))});
            ar << DWORD(contours) << DWORD(points);
            for (size_t i = 0; i < contours; ++i)
                ar << DWORD(m_pContourSizes[i]);
            for (size_t i = 0; i < points; ++i) {
                StorePoint(ar, m_pPoints[i]);
                ar << BYTE(m_pKinds[i]);
            }
        }
        ar << DWORD(m_nRequestHeight);
        ar << AsFloat(m_dFontSize) << AsFloat(m_dBaseSize);
        for (const POINT& p : m_ptSize)
            StorePoint(ar, p);
        for (const POINT& p : m_ptCaret)
            StorePoint(ar, p);
        for (int k = 0; k < 4; ++k) {
            StorePoint(ar, m_ptCell[k]);
            StorePoint(ar, m_ptCellRef[k]);
        }
        ar << AsFloat(m_dExtrudeX) << AsFloat(m_dExtrudeY) << DWORD(m_nExtrudeSteps)
           << AsFloat(m_dExtrudeFactor);
        ar << BYTE(m_bExtruded) << BYTE(m_nExtrudeType) << BYTE(m_nExtra);
        m_Settings.Serialize(ar, 0);
    } else {
        FreeOutline();
        m_pSurface.reset();
        m_Extrusions.clear();
        DWORD v[5] = {};
        for (DWORD& d : v)
            ar >> d;
        lf.lfHeight = LONG(v[0]);
        lf.lfWidth = LONG(v[1]);
        lf.lfEscapement = LONG(v[2]);
        lf.lfOrientation = LONG(v[3]);
        lf.lfWeight = LONG(v[4]);
        lf.lfItalic = LoadByte(ar);
        lf.lfUnderline = LoadByte(ar);
        lf.lfStrikeOut = LoadByte(ar);
        lf.lfCharSet = LoadByte(ar);
        lf.lfOutPrecision = LoadByte(ar);
        lf.lfClipPrecision = LoadByte(ar);
        lf.lfQuality = LoadByte(ar);
        lf.lfPitchAndFamily = LoadByte(ar);
        CString face;
        ar >> face;
        // The terminator needs a byte of its own, so 31 characters are accepted and 32 are
        // refused.
        if (face.GetLength() >= LF_FACESIZE)
            ThrowArchiveBadFormat(ar);
        // Clears the whole field, since operator== also compares the bytes behind the terminator.
        std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
        std::memcpy(lf.lfFaceName, LPCTSTR(face), size_t(face.GetLength()));
        ar >> m_cCode;
        for (int k = 0; k < 4; ++k) {
            LoadPoint(ar, m_ptInk[k]);
            LoadPoint(ar, m_ptInkRef[k]);
        }
        LoadDouble(ar); // always 0.0
        m_dScaleX = LoadDouble(ar);
        m_dScaleY = LoadDouble(ar);
        LoadPoint(ar, m_ptOffset);
        m_bDeferred = LoadByte(ar);
        if (m_bDeferred == 0 && !IsOutlineFreeCode(m_cCode) && m_cCode != ' ') {
            m_pSurface = std::make_unique<CSurface>();
            m_bSurfaceStale = 0;
        } else {
            m_bSurfaceStale = 1;
        }
        LoadPoint(ar, m_ptAnchor[0]);
        LoadPoint(ar, m_ptAnchor[1]);
        m_dAvgWidth = LoadDouble(ar);
        m_dEmHeight = LoadDouble(ar);
        if (m_bDeferred == 0) {
            DWORD contours = 0, points = 0;
            ar >> contours >> points;
            // Checked before either loop runs, so a damaged count cannot drive them.
            if (contours > kMaxContours || points > kMaxPoints)
                ThrowArchiveBadFormat(ar);
            // Grown as read: a count beyond the bytes left ends the input
            // before any large allocation.
            unsigned long long total = 0;
            try {
                for (DWORD i = 0; i < contours; ++i) {
                    DWORD n = 0;
                    ar >> n;
                    // The sum is 64 bits wide because 4096 counts of up to 4294967295 would wrap
                    // in 32 bits and could then match the point count by chance.
                    total += n;
                    m_pContourSizes.push_back(int(n));
                }
                // The contours divide the points among them exactly: sizes 4 and 6 fit 10 points,
                // 4 and 5 do not. Code that walks the points contour by contour relies on this.
                if (total != points)
                    ThrowArchiveBadFormat(ar);
                for (DWORD i = 0; i < points; ++i) {
                    POINT p;
                    LoadPoint(ar, p);
                    m_pPoints.push_back(p);
                    m_pKinds.push_back(LoadByte(ar));
                }
            } catch (CArchiveException& e) {
                // Input that ends inside the outline is reported as a bad format; other archive
                // errors pass on unchanged.
                if (e.m_cause == CArchiveException::endOfFile)
                    ThrowArchiveBadFormat(ar);
                throw;
            }
            // Set only after everything has been read, so an exception above leaves the counts at
            // the 0 that FreeOutline gave them.
            m_nContours = int(contours);
            m_nPoints = int(points);
            m_bOutlineInDocUnits = 1; // stored as drawn
            // One entry per contour in both, zero and null for now, to stay parallel to
            // m_pContourSizes; the flattened data is not in the archive.
            m_pFlatSizes.assign(contours, 0);
            m_ppContourLines.resize(contours);
        }
        DWORD height = 0;
        ar >> height;
        m_nRequestHeight = int(height);
        m_dFontSize = LoadDouble(ar);
        m_dBaseSize = LoadDouble(ar);
        for (POINT& p : m_ptSize)
            LoadPoint(ar, p);
        for (POINT& p : m_ptCaret)
            LoadPoint(ar, p);
        for (int k = 0; k < 4; ++k) {
            LoadPoint(ar, m_ptCell[k]);
            LoadPoint(ar, m_ptCellRef[k]);
        }
        m_dExtrudeX = LoadDouble(ar);
        m_dExtrudeY = LoadDouble(ar);
        DWORD steps = 0;
        ar >> steps;
        m_nExtrudeSteps = int(steps);
        m_dExtrudeFactor = LoadDouble(ar);
        m_bExtruded = LoadByte(ar);
        m_nExtrudeType = LoadByte(ar);
        m_nExtra = LoadByte(ar);
        m_Settings.Serialize(ar, version);
    }
    // The transformations come last and serve both directions, so they stand outside the branches.
    m_Transform1.Serialize(ar);
    m_Transform2.Serialize(ar);
    m_Transform3.Serialize(ar);
}

BOOL GetCharABCWidth(CDC* pDC, UINT ch, ABC* abc, CFont*)
{
    // First and last character are the same, so exactly one ABC is written. The widths are those
    // of the font selected in the context, which the caller must have chosen beforehand; a null
    // argument answers FALSE.
    return pDC && abc ? pDC->GetCharABCWidths(ch, ch, abc) : FALSE;
}
