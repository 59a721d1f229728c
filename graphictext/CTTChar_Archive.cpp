// The archive of a graphic-text character, what a loaded character does to
// become drawable again (older formats, missing fonts, the stored underline
// bar), and the symbol character.
#include "graphictext/CTTChar.h"

#include "document/CUserServices.h"
#include "drawing/CListUsedFonts.h"
#include "drawing/CSurface.h"
#include "drawing/CTransfItem.h"
#include "drawing/DocUnits.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"

#include <cmath>
#include <cstring>

// VERSIONABLE_SCHEMA lets the archive read objects stored under a schema number other than 10
// instead of rejecting them.
IMPLEMENT_SERIAL(CTTSymbol, CTTChar, VERSIONABLE_SCHEMA | 10)

namespace {

// AfterLoad adds one whenever SubstituteMissingFont returns 0. To get the count for one load, take
// the difference of two SubstitutionCount readings on the same thread.
thread_local int t_ttcharSubstitutions = 0;

bool TtcharHasDeformItem(CDraw& ch)
{
    POSITION pos;
    ch.GetFirstTransformPosition(pos);
    while (pos)
        if (ch.GetNextTransform(pos)->m_kind == kTransformDeform)
            return true;
    return false;
}

// Checks the stored boxes, offset, anchor, size vector, caret and outline points. With each
// coordinate within 400,000,000, a sum of five is at most 2,000,000,000 and still fits an int.
bool TtcharPointsWithin(const CChar& g)
{
    constexpr LONG kLimit = 400000000; // above ten thousand points
    const auto in = [](const POINT& p) { return p.x >= -kLimit && p.x <= kLimit && p.y >= -kLimit && p.y <= kLimit; };
    const auto all = [&](const POINT* pts, size_t n) {
        for (size_t i = 0; i < n; ++i)
            if (!in(pts[i]))
                return false;
        return true;
    };
    return all(g.m_ptInk, 4) && all(g.m_ptInkRef, 4) && all(&g.m_ptOffset, 1) && all(g.m_ptAnchor, 2) &&
           all(g.m_ptSize, 2) && all(g.m_ptCaret, 4) && all(g.m_ptCell, 4) && all(g.m_ptCellRef, 4) &&
           all(g.m_pPoints.data(), g.m_pPoints.size());
}

} // namespace

int CTTChar::SubstitutionCount() { return t_ttcharSubstitutions; }

void CTTChar::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CDraw::Serialize(ar);
    // The record goes out first and the font size after it as a float; loading reads them in the
    // same order, so a change here needs the matching change below.
    if (ar.IsStoring()) {
        m_pGlyph->Serialize(ar, 0);
        ar << float(m_pGlyph->m_dFontSize);
        return;
    }
    const int v = m_nFormatVersion;
    // The record may be shared with equal characters through the pool, so the archive must be read
    // into a private one. AfterLoad interns it at the end.
    TakePrivate();
    CChar& g = *m_pGlyph;
    g.Serialize(ar, v);
    float size = 0.0f;
    // Formats before 3 hold no size; it stays 0, passes the checks below, and AfterLoad derives it
    // from the em height.
    if (v >= 3) {
        ar >> size;
    }
    // Sizes beyond any font (or no number) would overflow the geometry.
    const auto within = [](double d, double limit) { return std::isfinite(d) && std::fabs(d) <= limit; };
    constexpr double kMaxPoints = 10000.0, kMaxLength = 1.0e9;
    // The product with 2.8e-5 is tested because AfterLoad uses it as the size of old formats. It
    // is the tighter limit: an em height of 1.0e9 passes on length but would give 28,000 points.
    if (!within(size, kMaxPoints) || !within(g.m_dFontSize, kMaxPoints) || !within(g.m_dBaseSize, kMaxPoints) ||
        !within(g.m_dSize, kMaxPoints) || !within(g.m_dEmHeight, kMaxLength) || !within(g.m_dScaleX, kMaxLength) ||
        !within(g.m_dScaleY, kMaxLength) || !within(g.m_dAvgWidth, kMaxLength) ||
        !within(g.m_dEmHeight * 2.8e-5, kMaxPoints))
        ThrowArchiveBadFormat(ar);
    // A glyph's points stay within its letter (at most some metres): the
    // geometry adds offsets to them in int.
    if (!TtcharPointsWithin(g))
        ThrowArchiveBadFormat(ar);
    m_code = g.m_cCode;
    AfterLoad(v, size);
}

void CTTChar::AfterLoad(int v, float storedSize)
{
    CChar& g = *m_pGlyph;
    // A deformed character is neither flattened nor read again from its font below: its outline
    // stays as stored, less the underline bar.
    const bool deformed = v == 6 && TtcharHasDeformItem(*this);

    // The stored outline ends with the underline bar: it is made again from
    // the font, so it goes now.
    bool underlineOff = false;
    // Flag and bar contour go together so that the contour count and the flag agree. The flag
    // comes back before the outline is read again, or at the end for a deformed character.
    if (!g.m_bDeferred && g.m_LogFont.lfUnderline) {
        g.m_LogFont.lfUnderline = 0;
        if (g.m_nContours > 0 && !g.m_pContourSizes.empty()) {
            const int bar = g.m_pContourSizes.back();
            g.m_pContourSizes.pop_back();
            --g.m_nContours;
            // With 40 points and a bar of 5, 35 stay. A bar count larger than the number of points
            // leaves none instead of wrapping below zero.
            const size_t keep = g.m_pPoints.size() >= size_t(std::max(bar, 0)) ? g.m_pPoints.size() - size_t(bar) : 0;
            g.m_pPoints.resize(keep);
            g.m_pKinds.resize(keep);
            g.m_nPoints = int(keep);
            g.m_pFlatSizes.resize(g.m_pContourSizes.size());
            if (g.m_ppContourLines.size() > g.m_pContourSizes.size())
                g.m_ppContourLines.resize(g.m_pContourSizes.size());
        }
        underlineOff = true;
    }
    if (!deformed && g.m_nContours > 0)
        FlattenOutline();

    // For example, an em height of 400,000 gives 11.2 points.
    g.m_dFontSize = v >= 3 ? double(storedSize) : g.m_dEmHeight * 2.8e-5;

    // The em height is divided by just below, so zero is kept out. A scaled height is folded into
    // the em height: 200,000 with a Y scale of 400,000 becomes an em height of 400,000 and a size
    // of 11.2.
    if (v < 6 && g.m_dEmHeight != 0.0) {
        g.m_Transform3 = CTransformator();
        if (g.m_dScaleY / g.m_dEmHeight != 1.0) {
            g.m_dEmHeight = g.m_dScaleY;
            g.m_nRequestHeight = DocToDevice(g.m_dEmHeight, g.m_dFlatZoom);
            g.m_dBaseSize = g.m_dScaleY * 2.8e-5;
            g.m_dFontSize = g.m_dBaseSize;
            RemeasureOldChar();
        }
        const CTransformator& t = g.m_Transform2;
        // Equal em height and Y scale mean that the factor is not in the scales yet. With a factor
        // of 2 both scales become twice their unscaled values; running this on scales already
        // multiplied would double them again.
        if (IsUniform(t) && t.m_m11 != 1.0 && g.m_dEmHeight == g.m_dScaleY) {
            g.m_dScaleX = g.m_dAvgWidth * t.m_m11;
            g.m_dScaleY = t.m_m11 * g.m_dEmHeight;
        }
    }

    if (!deformed && !IsControlChar()) {
        const bool installed = UserServices().SubstituteMissingFont(g.m_LogFont) != 0;
        if (!installed)
            ++t_ttcharSubstitutions;
        // The stored outline is kept only if the font is present, the surface is current and no
        // bar was removed; otherwise the outline is made again from the font.
        if (installed && !g.m_bSurfaceStale && !underlineOff) {
            // A deferred character can be drawn as text in one solid colour. A separate line
            // colour or no fill needs real contours, so they are read now.
            if ((g.m_Settings.m_fillColor != g.m_Settings.m_lineColor || g.m_Settings.m_fillKind == 0) &&
                g.m_bDeferred) {
                g.m_bDeferred = 0;
                ReadOutline(-1);
            }
        } else {
            if (!g.m_bSurfaceStale)
                g.m_pSurface.reset();
            g.FreeOutline();
            g.m_pFlatPoints.clear();
            g.m_pPoints.clear();
            g.m_pKinds.clear();
            g.m_pContourSizes.clear();
            g.m_nPoints = g.m_nContours = g.m_nFlatPoints = 0;
            // The flag must be back before ReadOutline, so that the new outline gets its bar
            // again.
            if (underlineOff)
                g.m_LogFont.lfUnderline = 1;
            g.m_bSurfaceStale = 1;
            g.m_bDeferred = 0;
            ReadOutline(-1);
            ComputeMetrics();
            if (v >= 6) {
                // The replay from the transformation list runs with the flag at 0, the state of a
                // private copy under change; the earlier value is put back for the final Intern.
                const int interned = std::exchange(m_bInterned, 0);
                TransformGeometry(TRUE, TRUE);
                m_bInterned = interned;
            }
        }
    } else if (deformed && underlineOff) {
        g.m_LogFont.lfUnderline = 1;
    }
    // The outline strokes are not stored: made again now, so that the
    // bounds take the stroke as they did when the character was built.
    if (!IsControlChar() && g.m_Settings.m_lineWidth != 0 && g.m_nFlatPoints > 0)
        BuildContourLines();
    if (g.m_bExtruded)
        BuildExtrusion(nullptr);
    // Must stay last: once interned, the record is shared with equal characters and may no longer
    // be changed in place.
    Intern();
}

// A character of an older format whose em height had been scaled: its
// metrics measured again at the new size.
void CTTChar::RemeasureOldChar()
{
    CChar& g = *m_pGlyph;
    // The size is kept as a vector 10,000 units per point long, so 12 points give 120,000. Its
    // length after the mapping below, divided by 10,000, is the effective size.
    g.m_ptSize[1] = POINT{0, int(g.m_dFontSize * 10000)};
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont f;
    LOGFONT lf = g.m_LogFont;
    // A negative height asks for the em height rather than the cell height. Ten units per point
    // make the measured widths tenths of a point.
    lf.lfHeight = -int(g.m_dFontSize * 10);
    lf.lfWidth = 0;
    TEXTMETRIC tm{};
    if (f.CreateFontIndirect(&lf)) {
        CFont* old = dc.SelectObject(&f);
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
    }
    // Saved before ComputeMetrics, so that what it leaves in m_ptSize has no influence on the size
    // computed below.
    const POINT sizeVector[2] = {g.m_ptSize[0], g.m_ptSize[1]};
    ComputeMetrics(); // the reference boxes
    // An average width of 60, or 6 points, becomes about 214,286 document units. If the font could
    // not be created, tm is still zeroed and both widths become 0.
    g.m_dAvgWidth = g.m_dScaleX = tm.tmAveCharWidth * 1000 / 0.028 / 10;
    std::memcpy(g.m_ptInk, g.m_ptInkRef, sizeof g.m_ptInk);
    std::memcpy(g.m_ptCell, g.m_ptCellRef, sizeof g.m_ptCell);
    POINT size[2] = {sizeVector[0], sizeVector[1]};
    g.m_Transform2.TransformPoints(g.m_ptInk, 4, FALSE);
    g.m_Transform2.TransformPoints(g.m_ptCell, 4, FALSE);
    g.m_Transform2.TransformPoints(size, 2, FALSE);
    std::memcpy(g.m_ptSize, size, sizeof size);
    // The length between the two mapped ends leaves out translation and rotation, so only scaling
    // changes the size.
    g.m_dSize = std::hypot(double(size[1].x) - size[0].x, double(size[1].y) - size[0].y) / 10000.0;
}

// -- Symbol characters. --

BOOL CTTSymbol::IsTTChar() { return FALSE; }

BOOL CTTSymbol::IsTTSymbol() { return TRUE; }

void CTTSymbol::CollectFonts(CListUsedFonts* pList)
{
    // A face name may fill all LF_FACESIZE bytes without a terminator, hence the bounded length.
    if (pList)
        AddUsedFont(*pList, CString(Glyph().m_LogFont.lfFaceName,
                                    int(strnlen(Glyph().m_LogFont.lfFaceName, LF_FACESIZE))),
                    16);
}
