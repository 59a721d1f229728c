/*
 * Holds one letter of graphic text, whose font, boxes, outline and settings live in a glyph record
 * that can be shared through the glyph pool. A change follows one path: take a private record,
 * alter it, rebuild what depends on it, then intern it again. Creation measures the font into
 * untransformed reference boxes, and the rebuild derives from them the transformed boxes and,
 * where needed, the outline, its flattened form and its contour lines. A deferred outline is
 * completed later by EnsureOutline.
 */
#include "graphictext/CTTChar.h"

#include "document/CAppState.h"
#include "drawing/CSurface.h"
#include "drawing/DocUnits.h"
#include "drawing/FillStyledArea.h"
#include "figures/CFigure.h"
#include "graphictext/GtMath.h"
#include "platform/gdi/CDC.h"
#include "platform/gdi/CFont.h"
#include "platform/gdi/CGdiObject.h"
#include "text/CGlyphPool.h"

#include <algorithm>
#include <cmath>
#include <cstring>

IMPLEMENT_SERIAL(CTTChar, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// Document units per font unit of a font made at 10 units per point.
constexpr double kDocPerFontUnit = 1000.0 / 0.028 / 10.0;
constexpr double kDocPerPoint = 1000.0 / 0.028;

int FontToDoc(double v) { return int(v * kDocPerFontUnit); }

// Whether outline points through t stay within the work area of the largest
// sheet (two and a half times 5 metres), as every letter the program makes
// does. A damaged file's transformation can stretch a letter to the ends of
// the int range: its flattened outline (and the stroke built along it) then
// grows with the square root of its size, its dashes with its length.
bool StaysWithinWorkArea(const CTransformator& t, const std::vector<POINT>& points)
{
    // The 12.5 metres above, at 100000 document units per millimetre.
    constexpr double kLargest = 1250000000.0;
    for (const double m : {t.m_m11, t.m_m12, t.m_m21, t.m_m22})
        if (!std::isfinite(m))
            return false;
    // The box is seeded from the first point rather than from the origin, so an outline far from
    // the origin is measured by its own extent. Without points it stays at zero and passes.
    double left = 0, top = 0, right = 0, bottom = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        const double x = points[i].x, y = points[i].y;
        left = i == 0 ? x : std::min(left, x);
        right = i == 0 ? x : std::max(right, x);
        top = i == 0 ? y : std::min(top, y);
        bottom = i == 0 ? y : std::max(bottom, y);
    }
    // A linear map takes the box's corners to the corners of a
    // parallelogram holding every mapped point.
    double lo[2] = {0, 0}, hi[2] = {0, 0};
    bool first = true;
    for (const double x : {left, right})
        for (const double y : {top, bottom}) {
            const double mapped[2] = {t.m_m11 * x + t.m_m12 * y, t.m_m21 * x + t.m_m22 * y};
            for (int k = 0; k < 2; ++k) {
                lo[k] = first ? mapped[k] : std::min(lo[k], mapped[k]);
                hi[k] = first ? mapped[k] : std::max(hi[k], mapped[k]);
            }
            first = false;
        }
    // The test is written as a negated conjunction so that a NaN from overflowing products also
    // fails. The span is limited as well as the ends: -1000000000 to 1000000000 passes the first
    // two comparisons but is refused for its width of 2000000000.
    for (int k = 0; k < 2; ++k)
        if (!(lo[k] >= -kLargest && hi[k] <= kLargest && hi[k] - lo[k] <= kLargest))
            return false;
    return true;
}

// The font of `lf` at `height` and `width`, underline and strike-out off.
LOGFONT CharFont(LOGFONT lf, int height, int width)
{
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfUnderline = lf.lfStrikeOut = 0;
    return lf;
}

// The average width of the font at size, read at ten times the size for
// precision (document units).
double AverageWidth(CDC& dc, const LOGFONT& base, double size)
{
    TEXTMETRIC tm{};
    CFont small;
    // A negative height asks GDI for the character height, without internal leading.
    LOGFONT lf = CharFont(base, -int(size * 10), 0);
    if (small.CreateFontIndirect(&lf)) {
        CFont* old = dc.SelectObject(&small);
        dc.GetTextMetrics(&tm);
        dc.SelectObject(old);
    }
    CFont large;
    // The second font is ten times larger and is given the first one's average width times ten: an
    // average of 58 at 120 units high asks for 580 at 1200 high.
    lf = CharFont(base, -int(size * 100), int(tm.tmAveCharWidth * 10 + 0.5));
    TEXTMETRIC tm2{};
    if (large.CreateFontIndirect(&lf)) {
        CFont* old = dc.SelectObject(&large);
        dc.GetTextMetrics(&tm2);
        dc.SelectObject(old);
    }
    // At 100 units per point, an average of 580 gives about 207143 document units. If the large
    // font cannot be made, tm2 stays zero and so does the result.
    return tm2.tmAveCharWidth * kDocPerPoint / 100.0;
}

void SetBox(POINT (&box)[4], int left, int top, int right, int bottom)
{
    // The order is bottom left, top left, top right, bottom right. GetCellHeight and GetDescent
    // count on corners 0 and 1 being the two ends of the left side.
    box[0] = {left, bottom};
    box[1] = {left, top};
    box[2] = {right, top};
    box[3] = {right, bottom};
}

} // namespace

CTTChar::CTTChar(BYTE code) : m_code(code), m_pGlyph(new CChar)
{
    m_pGlyph->m_cCode = code;
}

CTTChar::~CTTChar()
{
    CChar* record = m_pGlyph;
    // Without a pool the record belongs to this letter alone. With one, the pool is asked first,
    // and the letter deletes a record that the pool did not release but handed back.
    if (!m_pPool)
        delete record;
    else if (!m_pPool->ReleaseSharedChar(&record, TRUE) && record)
        delete record; // no longer pooled
}

BOOL CTTChar::IsTTChar() { return TRUE; }

bool CTTChar::IsUniform(const CTransformator& t)
{
    // The comparison is exact and accepts equal negative scales, so callers that need an upright
    // letter must also test the sign, as IsSimple does.
    return t.m_m12 == 0.0 && t.m_m21 == 0.0 && t.m_m11 == t.m_m22;
}

BOOL CTTChar::IsControlChar() const
{
    return m_code == 0 || m_code == '\t' || m_code == '\n' || m_code == '\r';
}

CTTChar* CTTChar::AsTTChar(CDraw* pObject)
{
    return pObject && pObject->IsKindOf(RUNTIME_CLASS(CTTChar)) ? static_cast<CTTChar*>(pObject)
                                                                : nullptr;
}

void CTTChar::TakePrivate()
{
    // Call this before writing to m_pGlyph, since other letters may use the same pooled record. It
    // can change m_pGlyph, so a reference to the record must be taken afterwards.
    if (!m_bInterned)
        return;
    CChar* record = m_pGlyph;
    if (m_pPool)
        if (CChar* mine = m_pPool->ReleaseSharedChar(&record, FALSE))
            m_pGlyph = mine;
    m_pPool = nullptr;
    m_bInterned = 0;
}

void CTTChar::Intern()
{
    m_pPool = &GlyphPool();
    // The pool receives the pointer's address and may put an equal record in its place. A
    // reference taken before this call is not to be used after it.
    m_pPool->ShareChar(&m_pGlyph);
    m_bInterned = 1;
}

BOOL CTTChar::IsPlainChar()
{
    return m_pGlyph->IsPlainGlyph() && FindDeformation() == nullptr;
}

BOOL CTTChar::IsSimple(CDC* pDC)
{
    const CTransformator& t = m_pGlyph->m_Transform2;
    // A negative scale is refused separately, because IsUniform lets a letter mirrored on both
    // axes through.
    if (FindDeformation() || !IsUniform(t) || t.m_m11 <= 0.0)
        return FALSE;
    if (pDC && pDC->GetDeviceCaps(TECHNOLOGY) == DT_RASPRINTER && AppState().GetNoPrinterText())
        return FALSE;
    return TRUE;
}

BOOL CTTChar::GetSettings(CSettings* pSettings)
{
    *pSettings = m_pGlyph->m_Settings;
    return TRUE;
}

void CTTChar::Create(BYTE code, const LOGFONT& font, double size, const CSettings& settings,
                     const CTransformator& transform, double zoom, int plain)
{
    // The widths and the line from the font at size, as the block measures.
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont f;
    LOGFONT lf = CharFont(font, -int(size * 10), 0);
    TEXTMETRIC tm{};
    ABC abc{};
    if (f.CreateFontIndirect(&lf)) {
        CFont* old = dc.SelectObject(&f);
        dc.GetTextMetrics(&tm);
        dc.GetCharABCWidths(code, code, &abc);
        dc.SelectObject(old);
    }
    m_code = code;
    // Control codes get a fixed width of 5 font units, 17857 document units, instead of whatever
    // the font reports for them.
    if (IsControlChar())
        abc = ABC{0, 5, 0};
    Create(code, font, size, abc.abcA, int(abc.abcB), abc.abcC, FontToDoc(tm.tmDescent),
           FontToDoc(tm.tmHeight), settings, transform, CTransformator(), nullptr, zoom, plain,
           Extrusion());
}

void CTTChar::Create(BYTE code, const LOGFONT& font, double size, int a, int b, int c, int descent,
                     int height, const CSettings& settings, const CTransformator& charTransform,
                     const CTransformator& outlineTransform, const CObList* pTransforms,
                     double zoom, int deferred, const Extrusion& extrusion)
{
    // The record is private from here until Intern, which comes after the rebuild so that the pool
    // sees a finished record. RecalcOwnBounds then works on the record finally kept.
    TakePrivate();
    CChar& g = *m_pGlyph;
    g.FreeOutline();
    g.m_bSurfaceStale = 1;
    if (pTransforms)
        CopyTransforms(*pTransforms);
    g.m_dFontSize = size;
    g.m_bExtruded = extrusion.extruded;
    g.m_dExtrudeX = extrusion.depthX;
    g.m_dExtrudeY = extrusion.depthY;
    g.m_dExtrudeFactor = extrusion.scale;
    g.m_nExtrudeSteps = extrusion.direction;
    g.m_nExtrudeType = extrusion.type;
    g.m_dFlatZoom = zoom;
    g.m_Settings = settings;
    // Join and cap start from fixed values, whatever the caller's settings hold.
    g.m_Settings.m_lineJoin = 1;
    g.m_Settings.m_lineCap = 0;
    m_code = g.m_cCode = code;
    g.m_LogFont = font;
    g.m_ptSize[0] = {0, 0};
    // A vertical segment of 10000 units per point. RebuildGeometry transforms it and reads the
    // effective size from its length.
    g.m_ptSize[1] = {0, int(size * 10000)};
    const bool control = IsControlChar() != FALSE;
    const int A = FontToDoc(a);
    // With a, b and c of 5, 50 and 3, the ink box runs from 17857 to 196428 and the cell from 0 to
    // 207142. A space leaves its b width out of the ink box.
    const int R = FontToDoc(code == ' ' ? a + c : a + b);
    const int W = FontToDoc(a + b + c);
    SetBox(g.m_ptInkRef, A, descent - height, R, descent);
    if (control)
        std::memcpy(g.m_ptCellRef, g.m_ptInkRef, sizeof g.m_ptCellRef);
    else
        SetBox(g.m_ptCellRef, 0, descent - height, W, descent);
    // Entries 2 and 3 keep the untransformed caret: its foot at the descent, below the baseline
    // since y grows downwards, and its extent, which is negative because it points up. The
    // transform in RebuildGeometry touches entries 0 and 1.
    g.m_ptCaret[2] = {0, descent};
    g.m_ptCaret[3] = {0, -height};
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    g.m_dAvgWidth = g.m_dScaleX = AverageWidth(dc, font, size);
    g.m_dEmHeight = g.m_dScaleY = size * kDocPerPoint;
    g.m_ptOffset = {0, 0};
    g.m_dBaseSize = size;
    g.m_bDeferred = deferred;
    g.m_Transform2 = charTransform;
    g.m_Transform3 = outlineTransform;
    // An even scale can be folded into the font's own size: 12 points at scale 2 gives a height
    // scale of about 857143 document units, turned into pixels at the given zoom. Other transforms
    // get a fixed request height that depends on neither size nor zoom.
    if (IsUniform(g.m_Transform2)) {
        g.m_dScaleX *= g.m_Transform2.m_m11;
        g.m_dScaleY *= g.m_Transform2.m_m11;
        g.m_nRequestHeight = DocToDevice(g.m_dScaleY, g.m_dFlatZoom);
    } else {
        g.m_nRequestHeight = 6000;
    }
    RebuildGeometry();
    Intern();
    RecalcOwnBounds();
}

void CTTChar::RebuildGeometry()
{
    CChar& g = *m_pGlyph;
    // Starting again from the reference boxes keeps repeated rebuilds from applying the transform
    // twice.
    ResetToReferences();
    POINT size[2] = {{0, 0}, {0, int(g.m_dFontSize * 10000)}};
    g.m_Transform2.TransformPoints(g.m_ptCell, 4, FALSE);
    g.m_Transform2.TransformPoints(g.m_ptInk, 4, FALSE);
    g.m_Transform2.TransformPoints(g.m_ptCaret, 2, FALSE);
    g.m_Transform2.TransformPoints(size, 2, FALSE);
    std::memcpy(g.m_ptSize, size, sizeof size);
    GradientToCellCentre();
    const double dx = double(g.m_ptSize[1].x) - g.m_ptSize[0].x;
    const double dy = double(g.m_ptSize[1].y) - g.m_ptSize[0].y;
    // The hypotenuse gives the size even for a turned letter: 12 points at scale 2 gives a segment
    // of 240000, so 24.
    g.m_dSize = std::hypot(dx, dy) / 10000.0;
    g.FreeOutline();
    if (!IsControlChar() && !IsPlainChar()) {
        // This leaves the record without an outline of its own, so a caller of RebuildGeometry
        // must intern afterwards, as Create and SetCharFormat do.
        if (HasPooledOutline())
            return; // interning shares it
        BuildOutline();
        FlattenOutline();
        // A deferred letter keeps its outline untransformed until EnsureOutline. The contour lines
        // come last because the transform flattens the outline again.
        if (!g.m_bDeferred)
            TransformNewOutline();
        BuildContourLines();
    } else {
        // The letter gets a font request in place of contours. The width follows the ratio of the
        // two scales: a request height of 100 with a width scale half the height scale gives 50.
        // The zero test avoids a division by zero.
        g.m_LogFont.lfEscapement = g.m_LogFont.lfOrientation = 0;
        g.m_LogFont.lfHeight = g.m_nRequestHeight;
        g.m_LogFont.lfWidth = g.m_dScaleY != 0.0 ? GtClampInt(g.m_nRequestHeight * g.m_dScaleX / g.m_dScaleY) : 0;
        g.m_nContours = 0;
    }
}

bool CTTChar::HasPooledOutline()
{
    // A deformed letter does not look for a match.
    if (FindDeformation())
        return false;
    const CCharList* list = GlyphPool().Lookup(GlyphPoolKey(*m_pGlyph));
    if (!list)
        return false;
    // The key merely narrows the candidates; equality decides. A match must also have flattened
    // points and a surface that is not stale, otherwise there would be nothing ready to share.
    for (const CChar* record : list->m_records)
        if (record != m_pGlyph && record->m_nFlatPoints > 0 && !record->m_bSurfaceStale &&
            *record == *m_pGlyph)
            return true;
    return false;
}

void CTTChar::ComputeMetrics()
{
    CChar& g = *m_pGlyph;
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CFont f;
    // The height and width in m_LogFont are replaced in this copy, so the device sizes stored
    // there at the end of an earlier call do not affect the measurement. m_dFontSize must already
    // hold the new size.
    LOGFONT lf = CharFont(g.m_LogFont, -int(g.m_dFontSize * 10), 0);
    TEXTMETRIC tm{};
    ABC abc{};
    if (f.CreateFontIndirect(&lf)) {
        CFont* old = dc.SelectObject(&f);
        dc.GetTextMetrics(&tm);
        dc.GetCharABCWidths(m_code, m_code, &abc);
        dc.SelectObject(old);
    }
    if (IsControlChar())
        abc = ABC{0, 5, 0};
    const int height = FontToDoc(tm.tmHeight), descent = FontToDoc(tm.tmDescent);
    const int top = descent - FontToDoc(tm.tmExternalLeading) - height;
    const int A = FontToDoc(abc.abcA);
    const int R = FontToDoc(m_code == ' ' ? abc.abcA + abc.abcC : abc.abcA + int(abc.abcB));
    SetBox(g.m_ptInkRef, A, top, R, descent);
    if (IsControlChar())
        std::memcpy(g.m_ptCellRef, g.m_ptInkRef, sizeof g.m_ptCellRef);
    else
        SetBox(g.m_ptCellRef, 0, top, FontToDoc(abc.abcA + int(abc.abcB) + abc.abcC), descent);
    g.m_ptCaret[2] = {0, descent};
    g.m_ptCaret[3] = {0, -height};
    g.m_dAvgWidth = AverageWidth(dc, g.m_LogFont, g.m_dFontSize);
    g.m_dEmHeight = g.m_dFontSize * kDocPerPoint;
    g.m_nRequestHeight = DocToDevice(g.m_dEmHeight, g.m_dFlatZoom);
    g.m_LogFont.lfHeight = g.m_nRequestHeight;
    g.m_LogFont.lfWidth = g.m_dEmHeight != 0.0 ? GtClampInt(g.m_nRequestHeight * g.m_dAvgWidth / g.m_dEmHeight) : 0;
}

void CTTChar::EnsureOutline()
{
    if (!m_pGlyph->m_bDeferred)
        return;
    // A space has nothing to outline unless it is underlined. Letters that are not plain had their
    // outline handled by RebuildGeometry, so build covers the plain ones.
    const bool bareSpace = m_code == ' ' && m_pGlyph->m_LogFont.lfUnderline == 0;
    const bool build = IsPlainChar() && !bareSpace && !IsControlChar();
    // Noted before TakePrivate clears it, so that a letter that was private on entry stays private
    // on exit.
    const bool interned = m_bInterned != 0;
    if (interned)
        TakePrivate();
    // Cleared after the record is private, as the flag would otherwise change for other letters
    // sharing it.
    m_pGlyph->m_bDeferred = 0;
    if (build) {
        m_pGlyph->m_bSurfaceStale = 1;
        BuildOutline();
        FlattenOutline();
    }
    // A letter made in a turned block (typed, or read from its text) turns
    // with it; otherwise it would stand upright on the turned line.
    const bool turned = TransformNewOutline();
    // An outline built earlier already has contour lines and relief, made before the turn, and
    // these must follow it.
    if (turned && !build)
        RebuildLinesAndRelief();
    if (build || turned)
        RecalcOwnBounds();
    if (interned)
        Intern();
}

bool CTTChar::TransformNewOutline()
{
    CChar& g = *m_pGlyph;
    // The points are transformed in place, so this may run once per built outline; a second call
    // would turn the letter twice. With no points or an identity transform there is nothing to do.
    if (g.m_nPoints <= 0 || !(g.m_Transform3 != CTransformator()))
        return false;
    // The block only turns, slants or scales its letters: a shift read from
    // a file is damage.
    const CTransformator t = g.m_Transform3.Linear();
    // An outline that would leave the work area is kept untransformed, and the caller is told that
    // nothing changed.
    if (!StaysWithinWorkArea(t, g.m_pPoints))
        return false;
    t.TransformPoints(g.m_pPoints.data(), g.m_nPoints, FALSE);
    g.m_bSurfaceStale = 1;
    FlattenOutline();
    return true;
}

void CTTChar::SetCharFormat(BOOL bold, BYTE italic, BYTE underline, const char* face, double size, int charSet)
{
    TakePrivate();
    CChar& g = *m_pGlyph;
    g.m_LogFont.lfWeight = bold ? 700 : 400;
    g.m_LogFont.lfItalic = italic;
    g.m_LogFont.lfUnderline = underline;
    if (size > 0.0 && size != g.m_dSize) {
        if (g.m_dSize > 0.0) {
            // The requested size is the one after the transform, so the font size is scaled in
            // proportion: a 12-point base shown at 24 and set to 36 becomes 36 / 24 * 12 = 18,
            // which the same transform shows at 36.
            g.m_dFontSize = size / g.m_dSize * g.m_dBaseSize;
            g.m_dBaseSize = g.m_dFontSize;
        } else {
            g.m_dFontSize = g.m_dBaseSize = g.m_dSize = size;
        }
    }
    if (face && std::strncmp(face, g.m_LogFont.lfFaceName, LF_FACESIZE) != 0) {
        std::strncpy(g.m_LogFont.lfFaceName, face, LF_FACESIZE - 1);
        // strncpy adds no terminator when the name fills the space it is given.
        g.m_LogFont.lfFaceName[LF_FACESIZE - 1] = 0;
    }
    // The character set is taken along with a face name; without one it is ignored.
    if (face && charSet >= 0)
        g.m_LogFont.lfCharSet = BYTE(charSet);
    ComputeMetrics();
    g.m_dScaleX = g.m_dAvgWidth;
    g.m_dScaleY = g.m_dEmHeight;
    if (IsUniform(g.m_Transform2)) {
        g.m_dScaleX *= g.m_Transform2.m_m11;
        g.m_dScaleY *= g.m_Transform2.m_m11;
    }
    RebuildGeometry();
    Intern();
    RecalcOwnBounds();
}

void CTTChar::ApplySettings(CSettings s, int group, BOOL bToChildren)
{
    s.MergeGroup(m_pGlyph->m_Settings, group);
    // Outlines are drawn along the glyph's contours: a character whose
    // outline is still deferred gets it first.
    if (m_pGlyph->m_bDeferred && s.m_lineWidth >= 1 && s.m_dashStyle != 5)
        EnsureOutline();
    // This follows EnsureOutline, which interns the record again when it was interned before.
    TakePrivate();
    CChar& g = *m_pGlyph;
    CSettings& r = g.m_Settings;
    bool reflatten = false;
    if (s.m_shadowColor != r.m_shadowColor) {
        r.m_shadowColor = s.m_shadowColor;
        // The relief faces hold settings of their own, so a new shadow colour is passed on to
        // them.
        for (const auto& face : g.m_Extrusions)
            if (face)
                face->ApplySettings(s, group, bToChildren);
    }
    if (s.m_lineJoin != r.m_lineJoin || s.m_dashStyle != r.m_dashStyle || s.m_lineWidth != r.m_lineWidth) {
        // The old lines were built with the former join, dash and width. They are dropped first
        // and built again once the new values are stored.
        for (auto& line : g.m_ppContourLines)
            line.reset();
        r.m_lineJoin = s.m_lineJoin;
        r.m_dashStyle = s.m_dashStyle;
        r.m_lineWidth = s.m_lineWidth;
        r.m_lineWidthPt = s.m_lineWidthPt;
        r.m_lineCap = 0;
        if (r.m_fillKind != kFillSolid)
            g.m_bDeferred = 0;
        BuildContourLines();
    }
    if (s.m_fillColor != r.m_fillColor || s.m_secondColor != r.m_secondColor || s.m_lineColor != r.m_lineColor) {
        r.m_fillColor = s.m_fillColor;
        r.m_secondColor = s.m_secondColor;
        r.m_lineColor = s.m_lineColor;
        r.m_lineCap = 0;
        // Without contours a new colour needs no flattening.
        reflatten = g.m_nContours > 0;
    }
    if (s.m_fillKind != r.m_fillKind || s.m_fillStyle != r.m_fillStyle || s.m_rop != r.m_rop ||
        group == 14 || group == 18) {
        // The whole assignment at r = s would also replace line, colour and shadow fields. Those
        // were brought up to date above, so they are saved here and put back. Groups 14 and 18
        // force this step even when the compared fields are equal, and 18 alone brings in a new
        // gradient point.
        const CPoint gradient = r.m_gradientPoint;
        const int join = r.m_lineJoin, dash = r.m_dashStyle, width = r.m_lineWidth;
        const int widthPt = r.m_lineWidthPt, cap = r.m_lineCap;
        const COLORREF fill = r.m_fillColor, second = r.m_secondColor, line = r.m_lineColor;
        const COLORREF shadow = r.m_shadowColor;
        r = s; // the fill fields and the texture picture
        r.m_lineJoin = join;
        r.m_dashStyle = dash;
        r.m_lineWidth = width;
        r.m_lineWidthPt = widthPt;
        r.m_lineCap = cap;
        r.m_fillColor = fill;
        r.m_secondColor = second;
        r.m_lineColor = line;
        r.m_shadowColor = shadow;
        if (group != 18)
            r.m_gradientPoint = gradient;
        reflatten = reflatten || g.m_nContours > 0;
    }
    // The surface and the flattened points are discarded together, then made again from the
    // outline, which itself has not changed. The contour lines follow from the new flattening.
    if (reflatten && g.m_nFlatPoints > 0) {
        g.m_pSurface.reset();
        g.m_bSurfaceStale = 1;
        g.m_pFlatPoints.clear();
        FlattenOutline();
        if (r.m_lineWidth != 0)
            BuildContourLines();
    }
    Intern();
}

CDraw* CTTChar::ConvertToFigure()
{
    // The outline may still be deferred. This call can also replace m_pGlyph, so the reference is
    // taken after it.
    EnsureOutline();
    const CChar& g = *m_pGlyph;
    auto* pFigure = new CFigure;
    pFigure->SetParent(this);
    // A letter without an outline, such as a bare space, gives an empty figure rather than null.
    if (g.m_nPoints > 0)
        pFigure->BuildFromOutline(g.m_pPoints.data(), g.m_pKinds.data(), g.m_pContourSizes.data(),
                                  g.m_nPoints, g.m_nContours, g.m_Settings, 0, 0, 1, 0, -1,
                                  POINT{0, 0}, g.m_dFlatZoom, 0, 0, 0);
    return pFigure;
}

void CTTChar::GetCharFormat(const char** face, double* size, BOOL* bold, BOOL* italic,
                            BOOL* underline, BYTE* charset) const
{
    const CChar& g = *m_pGlyph;
    const bool control = IsControlChar() != FALSE;
    if (face)
        *face = g.m_LogFont.lfFaceName;
    if (size)
        *size = g.m_dSize;
    if (bold)
        *bold = !control && g.m_LogFont.lfWeight != 400;
    if (italic)
        *italic = !control && g.m_LogFont.lfItalic != 0;
    if (underline)
        *underline = !control && g.m_LogFont.lfUnderline != 0;
    if (charset)
        *charset = g.m_LogFont.lfCharSet;
}

void CTTChar::GetColors(int* fill, int* second, int* line) const
{
    const CSettings& s = m_pGlyph->m_Settings;
    *fill = int(s.m_fillColor);
    *second = int(s.m_secondColor);
    *line = int(s.m_lineColor);
}

void CTTChar::GetCellBounds(RECT* pRect) const
{
    const POINT* c = m_pGlyph->m_ptCell;
    // A turned cell can have its corners in any order, so all four are compared. The letter's own
    // bounds are then added, since ink may reach beyond the cell.
    CRect r(c[0], c[0]);
    for (int i = 1; i < 4; ++i) {
        r.left = std::min(r.left, c[i].x);
        r.top = std::min(r.top, c[i].y);
        r.right = std::max(r.right, c[i].x);
        r.bottom = std::max(r.bottom, c[i].y);
    }
    if (!m_rect.IsRectEmpty())
        r |= m_rect;
    *pRect = r;
}

void CTTChar::GetOutline(POINT** points, int** counts, int* contours)
{
    // The arrays remain the record's property and are valid until the outline is flattened again
    // or the record replaced. A letter without flattened contours gives null pointers and a count
    // of 0.
    CChar& g = *m_pGlyph;
    *points = g.m_pFlatPoints.empty() ? nullptr : g.m_pFlatPoints.data();
    *counts = g.m_pFlatSizes.empty() ? nullptr : g.m_pFlatSizes.data();
    *contours = int(g.m_pFlatSizes.size());
}

int CTTChar::GetCellHeight(BOOL reference) const
{
    const CChar& g = *m_pGlyph;
    if (reference)
        return g.m_ptCellRef[0].y - g.m_ptCellRef[1].y;
    // The length of the cell's left side does not change when the letter turns: at 90 degrees its
    // ends share the same y, yet the height is still found.
    return GtRound(std::hypot(double(g.m_ptCell[0].x) - g.m_ptCell[1].x,
                              double(g.m_ptCell[0].y) - g.m_ptCell[1].y));
}

int CTTChar::GetDescent(BOOL reference) const
{
    const CChar& g = *m_pGlyph;
    if (reference)
        return g.m_ptCellRef[0].y;
    // For a height of 400 and a descent of 90, Create puts the top left reference corner at -310
    // and the caret's extent at -400. They lie 90 apart, a distance that turning both by the same
    // angle keeps.
    return GtRound(std::hypot(double(g.m_ptCell[1].x) - g.m_ptCaret[1].x,
                              double(g.m_ptCell[1].y) - g.m_ptCaret[1].y));
}
