// The archive of a graphic-text block: the compact form (bare codes in the
// block's own style) and the full form (every character an object), the
// older forms still read, and the rebuilding after a read.
#include "graphictext/CTTBlock.h"

#include "document/CTavixDoc.h"
#include "document/CUserServices.h"
#include "document/DocumentFormat.h"
#include "drawing/CTransfItem.h"
#include "drawing/DocUnits.h"
#include "graphictext/CTTChar.h"
#include "graphictext/GtMath.h"
#include "graphictext/TypingFont.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"

#include <cmath>
#include <cstring>
#include <memory>

// Writes a text block with its typing state to an archive and builds a working block from such a
// record. Serialize sends writing to StoreBlock, and reading to LoadBlock from version 6 up or to
// LoadOldBlock below that. Fields carry no tags, so the readers must take them in exactly the
// order and width in which they were written, and any change of the record needs a version branch.
// Both readers call ResetForLoad before the first field, which turns live updating off, and turn
// it on again as their last step. Values out of range end the reading through
// ThrowArchiveBadFormat.
IMPLEMENT_SERIAL(CTTBlock, CTextDraw, VERSIONABLE_SCHEMA | 10)

namespace {

// A size or factor outside this range is damage (and would overflow the
// integer conversions that follow).
constexpr double kTtaMaxFloat = 1.0e7;

double TtaReadFloat(CArchive& ar)
{
    float f = 0.0f;
    ar >> f;
    // The finite test is needed beside the limit: a NaN compares false with everything, so the
    // range check alone would let it through.
    if (!std::isfinite(f) || std::fabs(f) > kTtaMaxFloat)
        ThrowArchiveBadFormat(ar);
    return f;
}

void TtaWritePoint(CArchive& ar, POINT p) { ar << LONG(p.x) << LONG(p.y); }

POINT TtaReadPoint(CArchive& ar)
{
    LONG x = 0, y = 0;
    ar >> x >> y;
    return POINT{x, y};
}

// Cuts toward zero: 12.7 gives 12 and -12.7 gives -12. The argument must fit an int, which is why
// sizes are range-checked as they are read.
int TtaTrunc(double v) { return int(v); }

// Typing sizes of a font (points) and places on a sheet's work area: beyond
// them the layout's integer arithmetic would overflow.
void TtaCheckSize(CArchive& ar, double size)
{
    // Written as a negated range so that a NaN, for which both comparisons are false, is refused
    // as well.
    if (!(size >= 0.0 && size <= 10000.0))
        ThrowArchiveBadFormat(ar);
}

POINT TtaReadPlace(CArchive& ar)
{
    const POINT p = TtaReadPoint(ar);
    // Two places at this limit still add up to 2,000,000,000, which fits a 32-bit LONG.
    constexpr LONG kLimit = 1000000000;
    if (p.x < -kLimit || p.x > kLimit || p.y < -kLimit || p.y > kLimit)
        ThrowArchiveBadFormat(ar);
    return p;
}

// The order here (five 32-bit fields, eight bytes, then the face as a string) must stay the same
// as in TtaLoadFont.
void TtaStoreFont(CArchive& ar, const LOGFONT& lf)
{
    ar << DWORD(lf.lfHeight) << DWORD(lf.lfWidth) << DWORD(lf.lfEscapement) << DWORD(lf.lfOrientation)
       << DWORD(lf.lfWeight);
    ar << BYTE(lf.lfItalic) << BYTE(lf.lfUnderline) << BYTE(lf.lfStrikeOut) << BYTE(lf.lfCharSet)
       << BYTE(lf.lfOutPrecision) << BYTE(lf.lfClipPrecision) << BYTE(lf.lfQuality) << BYTE(lf.lfPitchAndFamily);
    // The length is bounded by the array, since a face name that fills it has no terminating zero.
    ar << CString(lf.lfFaceName, int(strnlen(lf.lfFaceName, LF_FACESIZE)));
}

// The face enters the record cut to the record's 31 characters.
void TtaLoadFont(CArchive& ar, LOGFONT& lf)
{
    DWORD d[5] = {};
    for (DWORD& v : d)
        ar >> v;
    lf.lfHeight = LONG(d[0]);
    lf.lfWidth = LONG(d[1]);
    lf.lfEscapement = LONG(d[2]);
    lf.lfOrientation = LONG(d[3]);
    lf.lfWeight = LONG(d[4]);
    BYTE* bytes[8] = {&lf.lfItalic,       &lf.lfUnderline,     &lf.lfStrikeOut, &lf.lfCharSet,
                      &lf.lfOutPrecision, &lf.lfClipPrecision, &lf.lfQuality,   &lf.lfPitchAndFamily};
    for (BYTE* b : bytes)
        ar >> *b;
    CString face;
    ar >> face;
    // Clearing the whole array first and then copying at most LF_FACESIZE - 1 characters leaves a
    // terminating zero for a face of any length.
    std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
    std::memcpy(lf.lfFaceName, LPCTSTR(face), size_t(std::min(face.GetLength(), LF_FACESIZE - 1)));
}

bool TtaIsUniformScale(const CTransfItem& t)
{
    // A zero factor is excluded because FoldOldScales divides by m_a.
    return t.m_kind == kTransformScale && t.m_a == t.m_b && t.m_a != 0.0;
}

} // namespace

void CTTBlock::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    if (ar.IsStoring()) {
        StoreBlock(ar);
        return;
    }
    if (m_nFormatVersion >= 6)
        LoadBlock(ar);
    else
        LoadOldBlock(ar);
}

void CTTBlock::StoreBlock(CArchive& ar)
{
    m_PreTransform.Serialize(ar);
    // This flag tells LoadBlock whether a type code, the deformation and m_PostTransform follow;
    // without a deformation m_PostTransform is not written at all.
    ar << DWORD(m_pDeformation ? 1 : 0);
    if (m_pDeformation) {
        ar << DWORD(m_pDeformation->GetTypeCode());
        m_pDeformation->Serialize(ar, 0);
        m_PostTransform.Serialize(ar);
    }
    ar << BYTE(m_bUpright) << DWORD(m_nLastLine) << DWORD(m_nParaSpacing) << DWORD(m_nCharSpacing)
       << DWORD(m_nLineSpacing) << DWORD(m_nTabStep) << BYTE(m_nAlignment);
    TtaWritePoint(ar, m_ptOrigin);
    // A block without children takes the full form, because reading the compact form always
    // creates an end marker and the block would come back with one.
    const bool compact = HasUniformStyle() && GetChildCount() > 0;
    ar << DWORD(compact ? 1 : 0);
    if (!compact) {
        CComplexDraw::Serialize(ar);
        return;
    }
    CDraw::Serialize(ar);
    m_groupTransform.Serialize(ar);
    // Writes the extrusion record in the field order LoadBlock reads for versions below 9: dx, dy,
    // fixed point, scale, present, type. The zero present byte makes it load as type -1, no matter
    // what the type byte says.
    if (OldFormatLevel(ar) == 3) {
        m_extrusion.type = -1;
        ar << 0.0f << 0.0f << DWORD(m_extrusion.fixedPoint) << 1.0f << BYTE(0) << BYTE(0);
    }
    TtaStoreFont(ar, m_lfTyping);
    TtaWritePoint(ar, m_ptTypingSize[0]);
    TtaWritePoint(ar, m_ptTypingSize[1]);
    ar << float(m_dTypingBaseSize) << float(m_dTypingSize);
    const POSITION first = FirstTextPos();
    // LoadBlock reads this point and drops it, but it has to be written because the character
    // codes follow right after it.
    TtaWritePoint(ar, first ? POINT(GetLayoutPointAt(first)) : POINT{});
    const POSITION last = LastTextPos();
    for (POSITION pos = first; pos; NextTextPos(pos)) {
        const int code = GetCodeAt(pos);
        if (code == 0 && pos != last)
            continue; // a 0 inside the text would end the list
        // The last position is written as 0 whatever code it holds, which closes the list. The
        // text "AB" with its end marker gives the bytes 65, 66, 0.
        ar << BYTE(pos == last ? 0 : code);
    }
}

// The common reading start: nothing kept from a block this object was.
void CTTBlock::ResetForLoad()
{
    m_nWrapWidth = 0;
    delete m_pDeformation;
    // The pointer must be null from here on: ReadDeformation sets it only after a successful read,
    // and the later steps test it to see whether the block is deformed.
    m_pDeformation = nullptr;
    SetEditState(0);
    m_bLiveUpdate = FALSE;
}

void CTTBlock::ReadDeformation(CArchive& ar, int version)
{
    DWORD code = 0;
    ar >> code;
    // The code is checked before the factory sees it, and the factory may still return null for a
    // code within the range.
    if (code < kTransfoSpesCourbe || code > kTransfoSpesCercle2)
        ThrowArchiveBadFormat(ar);
    std::unique_ptr<CTransfoSpes> pDef(CTransfoSpes::CreateFromTypeCode(code));
    if (!pDef)
        ThrowArchiveBadFormat(ar);
    const bool owned = code == kTransfoSpesCercle || code == kTransfoSpesCercle2 || code == kTransfoSpesSpirale ||
                       code == kTransfoSpesPerspective || code == kTransfoSpesSphere || code == kTransfoSpesCourbe;
    // The kinds listed above get this block as their owner, the others get null.
    pDef->SetOwner(owned ? this : nullptr);
    pDef->Serialize(ar, version);
    // Until this point the unique_ptr holds the object, so a throw while it reads its fields frees
    // it and leaves m_pDeformation null.
    m_pDeformation = pDef.release();
}

// With current set, the typing sizes follow the font directly. Older records have other fields in
// between, so LoadOldBlock passes false and reads the sizes itself.
void CTTBlock::ReadTypingRecord(CArchive& ar, bool current)
{
    TtaLoadFont(ar, m_lfTyping);
    // Must come before CreateLoadedEndMarker, which measures the line with this font.
    UserServices().SubstituteMissingFont(m_lfTyping);
    if (current) {
        m_ptTypingSize[0] = TtaReadPoint(ar);
        m_ptTypingSize[1] = TtaReadPoint(ar);
        m_dTypingBaseSize = TtaReadFloat(ar);
        m_dTypingSize = TtaReadFloat(ar);
        TtaCheckSize(ar, m_dTypingBaseSize);
        TtaCheckSize(ar, m_dTypingSize);
    }
}

void CTTBlock::CreateLoadedEndMarker(CPoint at)
{
    // Needs m_lfTyping and m_dTypingBaseSize already read. The size is passed in tenths with a
    // negative sign: a base size of 12.5 gives -125.
    TypingFont font(m_lfTyping, TtaTrunc(m_dTypingBaseSize * -10));
    const TEXTMETRIC& tm = font.Metrics();
    // Truncated as a block built from a string measures them: rounded, the
    // marker's cell (and so the block's bottom) moved by one unit at the
    // first reopening of every block.
    m_nTypingDescent = int(tm.tmDescent * kGtDocPerFontUnit);
    m_nTypingLineHeight = int((tm.tmHeight + tm.tmExternalLeading) * kGtDocPerFontUnit);
    // In version 6 the paragraph spacing is raised by the descent less the external leading,
    // converted to document units and scaled by the line spacing as a percentage: 100 adds the
    // whole difference, 150 one and a half times. Both spacings must therefore be read before this
    // call.
    if (m_nFormatVersion == 6)
        m_nParaSpacing += TtaTrunc(double(DeviceToDoc(tm.tmDescent - tm.tmExternalLeading, 0.28)) *
                                   m_nLineSpacing / 100);
    auto* pEnd = new CTTChar;
    pEnd->Create(0, m_lfTyping, m_dTypingBaseSize, 0, 0, 0, m_nTypingDescent, m_nTypingLineHeight, m_settings,
                 m_groupTransform, m_PreTransform, &m_transforms, 1.0, 1, CTTChar::Extrusion());
    pEnd->SetParent(this);
    pEnd->RecalcBounds(0, 0, 2);
    const POINT p = at;
    AddOffsetsTail(&p);
    AddChildTail(p.x, p.y, pEnd);
    m_ptCaret = at;
}

// A full form holds characters and embedded blocks, and ends with its end
// marker: anything else is damage. A block never built from a string has
// no children at all.
void CTTBlock::CheckLoadedChildren(CArchive& ar)
{
    const POSITION last = LastTextPos();
    if (!last)
        return;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos)) {
        CDraw* pChild = GetChildAtPos(pos);
        if (!CTTChar::AsTTChar(pChild) && !(pChild && pChild->IsKindOf(RUNTIME_CLASS(CTTBlock))))
            ThrowArchiveBadFormat(ar);
    }
    if (GetCodeAt(last) != 0)
        ThrowArchiveBadFormat(ar);
}

void CTTBlock::ResetEditingAfterLoad()
{
    // Positions and selection set before the reading don't belong to the loaded text, so the caret
    // goes to the first position and the selection becomes empty.
    m_posCaret = FirstTextPos();
    m_nCaretLine = 0;
    m_posSelStart = m_posSelEnd = nullptr;
    m_nSelCount = 0;
    m_bSelForward = TRUE;
    m_bSelectionActive = FALSE;
    SetCtrlDown(FALSE);
    SetShiftDown(FALSE);
}

void CTTBlock::MapTypingSize()
{
    m_ptTypingSize[0] = POINT{0, 0};
    // A base size of 12 gives a vector of length 120000 before the mapping. The largest size let
    // in, 10000, gives 100,000,000 and still fits an int. In LoadBlock the result replaces the two
    // points read from the record.
    m_ptTypingSize[1] = POINT{0, TtaTrunc(m_dTypingBaseSize * 10000)};
    m_groupTransform.TransformPoints(m_ptTypingSize, 2, FALSE);
}

void CTTBlock::FinishLoad()
{
    m_dZoom = 1.0;
    m_ptDrawOrigin = m_ptScrollOrigin = CPoint();
    TakeDirtyRect();
    const POSITION first = FirstTextPos();
    m_ptCaret = first ? GetOffsetAt(first) : CPoint();
    SetEditState(0);
    POINT offset{}, vector{};
    if (first)
        GetCaretGeometryAt(first, &offset, &vector);
    // The sum is made in double and clamped, so a caret far down the sheet cannot overflow the
    // integer addition.
    m_caret.SetRect(m_ptCaret.x, GtClampInt(double(m_ptCaret.y) + m_nTypingDescent), vector.x, vector.y, nullptr);
    m_bLiveUpdate = TRUE;
}

void CTTBlock::RecountLines()
{
    // Counts from zero: a text with two breaks gives 2, the index of its third line. The count
    // kept in the record is not used.
    m_nLastLine = 0;
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
        if (IsBreakCode(GetCodeAt(pos)))
            ++m_nLastLine;
}

// The typing format from the last child before the end marker.
void CTTBlock::TakeTypingFormatFromText()
{
    const POSITION end = LastTextPos();
    POSITION pos = end;
    PrevTextPos(pos);
    // With nothing before the end marker there is no format to take, and the typing format stays
    // as it was.
    if (!pos)
        return;
    CString face;
    BYTE charset = 0;
    BOOL bold = FALSE, italic = FALSE, underline = FALSE;
    CDraw* pChild = GetChildAtPos(pos);
    if (CTTChar* pChar = CTTChar::AsTTChar(pChild)) {
        const CChar& g = pChar->Glyph();
        face = CString(g.m_LogFont.lfFaceName, int(strnlen(g.m_LogFont.lfFaceName, LF_FACESIZE)));
        // Any weight other than 400 counts as bold and becomes 700 in the typing font below, so a
        // weight of 600 comes out as 700.
        bold = g.m_LogFont.lfWeight != 400;
        italic = g.m_LogFont.lfItalic;
        underline = g.m_LogFont.lfUnderline;
        charset = g.m_LogFont.lfCharSet;
        m_dTypingSize = g.m_dFontSize;
        m_dTypingBaseSize = g.m_dBaseSize;
        CTTChar* pEnd = CTTChar::AsTTChar(GetChildAtPos(end));
        // An end marker with no size of its own takes the format of the character before it; one
        // that has a size keeps its format.
        if (pEnd && pEnd->Glyph().m_dFontSize == 0.0)
            pEnd->SetCharFormat(bold, BYTE(italic), BYTE(underline), LPCTSTR(face), m_dTypingSize);
    } else if (auto* pBlock = dynamic_cast<CTTBlock*>(pChild)) {
        double size = 0.0;
        // An embedded block has no single glyph to ask, so the character format at its caret is
        // used, along with its own typing base size.
        pBlock->GetCaretCharFormat(face, size, bold, italic, underline, charset);
        m_dTypingSize = size;
        m_dTypingBaseSize = pBlock->m_dTypingBaseSize;
    }
    LOGFONT& lf = m_lfTyping;
    lf = LOGFONT{};
    std::memcpy(lf.lfFaceName, LPCTSTR(face), size_t(std::min(face.GetLength(), LF_FACESIZE - 1)));
    lf.lfCharSet = charset;
    lf.lfHeight = TtaTrunc(m_dTypingBaseSize * 10);
    lf.lfWeight = bold ? 700 : 400;
    lf.lfItalic = BYTE(italic);
    lf.lfUnderline = BYTE(underline);
    lf.lfOutPrecision = 4;
    lf.lfQuality = 2;
    // Comes last, once the typing font and both sizes are complete.
    UpdateTypingMetrics();
}

void CTTBlock::RelayoutAfterLoad()
{
    // The layout must come first, so that the deformation is applied to the new positions.
    RecalcLayout(0);
    if (m_pDeformation)
        ApplyDeformation(FALSE);
}

void CTTBlock::LoadBlock(CArchive& ar)
{
    const int v = m_nFormatVersion;
    ResetForLoad();
    m_PreTransform.Serialize(ar);
    DWORD hasDeformation = 0;
    ar >> hasDeformation;
    if (hasDeformation) {
        // The deformation has to be read before the children, since a version-6 full block hands
        // it on to their transformation lists afterwards.
        ReadDeformation(ar, v);
        m_PostTransform.Serialize(ar);
    }
    BYTE upright = 0, alignment = 0;
    DWORD lastLine = 0, para = 0, charSpacing = 0, lineSpacing = 0, tabStep = 0, form = 0;
    ar >> upright >> lastLine >> para >> charSpacing >> lineSpacing >> tabStep >> alignment;
    if (alignment > 4)
        ThrowArchiveBadFormat(ar);
    m_bUpright = upright;
    m_nParaSpacing = int(para);
    m_nCharSpacing = int(charSpacing);
    m_nLineSpacing = int(lineSpacing);
    m_nTabStep = int(tabStep);
    m_nAlignment = alignment;
    m_ptOrigin = TtaReadPlace(ar);
    ar >> form;

    if (form == 0) {
        // The count is compared again after the children are read. If it has changed, a character
        // got another font whose widths may differ, so the stored positions are laid out anew;
        // otherwise they are kept.
        const int substitutions = CTTChar::SubstitutionCount();
        CComplexDraw::Serialize(ar);
        CheckLoadedChildren(ar);
        if (v == 6 && m_pDeformation)
            AttachDeformationCopies();
        RecountLines();
        // Must run before MapTypingSize, which works from the base size taken here.
        TakeTypingFormatFromText();
        ResetEditingAfterLoad();
        MapTypingSize();
        if (CTTChar::SubstitutionCount() != substitutions)
            RelayoutAfterLoad();
        FinishLoad();
        return;
    }

    CDraw::Serialize(ar);
    m_groupTransform.Serialize(ar);
    // Versions below 9 have an extrusion record here. A zero present byte gives type -1, whatever
    // the type byte holds.
    if (v < 9) {
        float a = 0.0f, b = 0.0f, c = 1.0f;
        DWORD fixedPoint = 4;
        BYTE present = 0, type = 0;
        ar >> a >> b >> fixedPoint >> c >> present >> type;
        m_extrusion.dx = a;
        m_extrusion.dy = b;
        m_extrusion.scale = c;
        m_extrusion.fixedPoint = int(fixedPoint);
        m_extrusion.type = present ? int(type) : -1;
    }
    ReadTypingRecord(ar, true);
    TtaReadPoint(ar); // the first layout point: the layout makes it again
    CreateLoadedEndMarker(CPoint());
    ResetEditingAfterLoad();
    MapTypingSize();
    m_nLastLine = 0;
    ReadOldChars(ar);
    // The sizes are compared rounded to whole numbers: 12.4 and 12.0 both give 12 and pass as
    // equal, while 18 against 12 does not. The correction applies only with a default group
    // transformation, since a scaled group can account for a difference between the two sizes.
    if (TtaTrunc(m_dTypingSize + 0.5) != TtaTrunc(m_dTypingBaseSize + 0.5) && !(m_groupTransform != CTransformator())) {
        SetSelectionCharFormat(FALSE, 0, 0, nullptr, m_dTypingSize, 0.0, 8);
        m_dTypingBaseSize = m_dTypingSize;
    }
    if (HasExtrusion())
        BuildExtrusion(&m_extrusion);
    // The caret was set before the characters were read, so it is put at the start of the finished
    // text.
    m_posCaret = FirstTextPos();
    // The compact form holds codes but no position for each character, so the layout always runs
    // here, even if no font was replaced.
    RelayoutAfterLoad();
    FinishLoad();
}

// A version-6 full block keeps its deformation in the kind-10 elements of
// its own and its children's lists.
void CTTBlock::AttachDeformationCopies()
{
    auto attach = [this](CDraw* pObject) {
        POSITION pos;
        pObject->GetFirstTransformPosition(pos);
        while (pos) {
            CTransfItem* pItem = pObject->GetNextTransform(pos);
            if (pItem->m_kind == kTransformDeform)
                pItem->SetDeformation(m_pDeformation);
        }
    };
    attach(this);
    for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
        attach(GetChildAtPos(pos));
}

void CTTBlock::LoadOldBlock(CArchive& ar)
{
    const int v = m_nFormatVersion;
    if (GetFormatGeneration() == 0) {
        UserServices().ShowMessage(IDS_IMPORT_UNKNOWN, MB_ICONEXCLAMATION);
        ThrowArchiveBadFormat(ar);
    }
    ResetForLoad();
    m_groupTransform.Serialize(ar);
    m_PreTransform.Serialize(ar);
    DWORD wrapWidth = 0;
    ar >> wrapWidth;
    m_nWrapWidth = int(wrapWidth);
    ReadTypingRecord(ar, false);
    BYTE upright = 0;
    ar >> upright;
    m_bUpright = upright;
    // Versions below 3 have three more floats here. They are read only to reach the next field,
    // yet a value out of range among them still ends the reading.
    if (v < 3)
        for (int i = 0; i < 3; ++i)
            TtaReadFloat(ar);
    m_dTypingSize = TtaReadFloat(ar);
    m_ptTypingSize[0] = TtaReadPoint(ar);
    m_ptTypingSize[1] = TtaReadPoint(ar);
    m_dTypingBaseSize = TtaReadFloat(ar);
    TtaCheckSize(ar, m_dTypingBaseSize);
    TtaCheckSize(ar, m_dTypingSize);
    DWORD lastLine = 0, unused = 0;
    ar >> lastLine >> unused >> unused;
    // Both branches pass over eight bytes; only the older one, which holds floats, checks their
    // range.
    if (v >= 3) {
        ar >> unused >> unused;
    } else {
        TtaReadFloat(ar);
        TtaReadFloat(ar);
    }
    TtaReadFloat(ar);
    DWORD spacing[4] = {};
    for (DWORD& s : spacing)
        ar >> s;
    m_nParaSpacing = int(spacing[0]);
    m_nCharSpacing = int(spacing[1]);
    m_nLineSpacing = int(spacing[2]);
    m_nTabStep = int(spacing[3]);
    const POINT caretDirection = TtaReadPoint(ar);
    const POINT caretPoint = TtaReadPoint(ar);
    BYTE alignment = 0;
    ar >> alignment;
    if (alignment > 4)
        ThrowArchiveBadFormat(ar);
    m_nAlignment = alignment;
    m_ptOrigin = TtaReadPlace(ar);
    DWORD form = 0;
    ar >> form;

    // A wrapped block keeps its stored scales and layout: the folding of scales and the new layout
    // below are both skipped for it.
    const bool wrapped = IsWWBlock() != FALSE;
    if (form != 0) {
        CDraw::Serialize(ar);
        float a = 0.0f, b = 0.0f, c = 1.0f;
        DWORD fixedPoint = 4;
        BYTE present = 0, type = 0;
        ar >> a >> b >> fixedPoint >> c >> present >> type;
        m_extrusion = CExtrusionParams(a, b, c, int(fixedPoint), int(type));
        m_settings.Serialize(ar, v);
        m_groupTransform.Serialize(ar);
        CreateLoadedEndMarker(m_ptOrigin);
    } else {
        const CTransformator group = m_groupTransform;
        CComplexDraw::Serialize(ar);
        // Puts back the group transformation read at the start of the record, whatever the base
        // class's reading left there. FoldOldScales compares against it, so this must come first.
        m_groupTransform = group;
        CheckLoadedChildren(ar);
        if (!wrapped)
            FoldOldScales(true);
    }
    // No characters have been read yet in the compact form, so there are no child points to adjust
    // and only the list is shortened.
    if (form != 0 && !wrapped)
        FoldOldScales(false);

    ResetEditingAfterLoad();
    m_dZoom = 1.0;
    m_ptDrawOrigin = m_ptScrollOrigin = CPoint();
    TakeDirtyRect();
    const POSITION first = FirstTextPos();
    m_ptCaret = first ? GetOffsetAt(first) : m_ptOrigin;
    SetEditState(0);
    m_caret.SetRect(caretPoint.x, caretPoint.y, caretDirection.x, caretDirection.y, nullptr);
    // The caret's start is taken from the loaded text, one typing descent below the caret point,
    // while its direction stays as recorded.
    m_caret.m_ptStart = GtPointSum(m_ptCaret, POINT{0, m_nTypingDescent});

    if (form != 0) {
        m_nLastLine = 0;
        ReadOldChars(ar);
        m_posCaret = FirstTextPos();
        if (!wrapped)
            RecalcLayout(0);
    } else {
        RecountLines();
        TakeTypingFormatFromText();
        if (!wrapped) {
            for (POSITION pos = FirstTextPos(); pos; NextTextPos(pos))
                GetChildAtPos(pos)->TransformGeometry(TRUE, TRUE);
            RecalcLayout(0);
        }
    }
    (void)lastLine; // recounted from the text
    m_bLiveUpdate = TRUE;
}

// Older blocks kept a uniform scaling both in the list and in the group
// transformation; the extra ones at the list's tail are dropped until the
// list's product matches the group's scale.
void CTTBlock::FoldOldScales(bool full)
{
    // First multiplies the unbroken run of uniform scales at the tail, then drops them from the
    // end until the product is within 0.001 of the group's m_m11. With scales 2 and 2 and a group
    // scale of 2, the product is 4; one is dropped, the product becomes 2 and the other stays. If
    // no product matches, the whole run goes.
    double s = 1.0;
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        if (!TtaIsUniformScale(*pItem))
            break;
        s *= pItem->m_a;
    }
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        // GetPrev moves pos on to the item before, so the position to remove is kept here, and the
        // removal leaves pos valid.
        const POSITION at = pos;
        CTransfItem* pItem = m_transforms.GetPrev(pos);
        if (!TtaIsUniformScale(*pItem) || std::fabs(s - m_groupTransform.m_m11) <= 0.001)
            break;
        s /= pItem->m_a;
        // In the full form the dropped scaling is applied to each child's untransformed point, so
        // that its effect on the positions is not lost with the item.
        if (full) {
            const CTransformator t(OperationOf(*pItem));
            for (POSITION p = FirstTextPos(); p; NextTextPos(p)) {
                ChildRecord& r = Record(p);
                POINT pt = r.untransformed;
                t.TransformPoints(&pt, 1, pItem->m_bAboutCenter);
                r.untransformed = pt;
            }
        }
        m_transforms.RemoveAt(at);
        // The list holds bare pointers, so removing the entry does not free the item.
        delete pItem;
    }
}
