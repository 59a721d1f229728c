/*
 * Common ground of the text deformations: it makes one from an archived type code, reads and
 * writes the fields that open a record, and turns doubles into integers that saturate. A derived
 * Serialize calls SerializeBase first and then handles its own fields through the checking
 * readers, while a Clone makes a fresh object and hands it to CopyInto. m_rcText ties these parts
 * together: alignment shifts are taken from it and handles may be measured from it, so it has to
 * be set before them.
 */
#include "graphictext/deform/CTransfoSpes.h"

#include "graphictext/CTTBlock.h"
#include "graphictext/GtMath.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>

IMPLEMENT_DYNAMIC(CTransfoSpes, CObject)

CTransfoSpes* CTransfoSpes::CreateFromTypeCode(DWORD code)
{
    // Indexed by code - kTransfoSpesCourbe.
    static const char* const names[] = {
        "CTransfoSpesCourbe",   "CTransfoSpesCercle", "CTransfoSpesBezier",
        "CTransfoSpesCylindre", "CTransfoSpesLibre",  "CTransfoSpesPerspective",
        "CTransfoSpesSphere",   "CTransfoSpesSpirale", "CTransfoSpesCercle2",
    };
    // The check keeps the index within the table: 32867 gives index 2, CTransfoSpesBezier.
    if (code < kTransfoSpesCourbe || code > kTransfoSpesCercle2)
        return nullptr;
    const CRuntimeClass* pClass = CRuntimeClass::FromName(names[code - kTransfoSpesCourbe]);
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CTransfoSpes)))
        return nullptr;
    return static_cast<CTransfoSpes*>(pClass->CreateObject());
}

// Saturated, so that a point far off (or a damaged record) still gives an
// integer rather than an undefined conversion.
int CTransfoSpes::Round(double v)
{
    if (std::isnan(v))
        return 0;
    // The upper limit leaves room for the half that GtRound adds: 2147483646.5 becomes exactly the
    // largest int. NaN is sorted out beforehand because clamp would let it through.
    return GtRound(std::clamp(v, double(INT_MIN), double(INT_MAX) - 0.5));
}

int CTransfoSpes::Trunc(double v)
{
    if (std::isnan(v))
        return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

void CTransfoSpes::SetRect(int left, int top, int right, int bottom)
{
    m_rcText = CRect(left, top, right, bottom);
    Recalc();
}

void CTransfoSpes::SerializeBase(CArchive& ar, int version)
{
    if (ar.IsStoring()) {
        ar << LONG(m_rcText.left) << LONG(m_rcText.top) << LONG(m_rcText.right) << LONG(m_rcText.bottom);
        ar << DWORD((m_bVertical ? 4 : 0) | (m_bCurved ? 2 : 0) | (m_bProjected ? 1 : 0));
        WritePoint(ar, m_ptOffset);
        return;
    }
    LONG l, t, r, b;
    DWORD flags;
    ar >> l >> t >> r >> b >> flags;
    m_rcText = CRect(l, t, r, b);
    m_bProjected = flags & 1;
    m_bCurved = (flags >> 1) & 1;
    m_bVertical = (flags >> 2) & 1;
    // Records below generation 7 hold no offset, and reading one would take the derived class's
    // fields instead.
    m_ptOffset = version >= 7 ? ReadPoint(ar) : CPoint(0, 0);
}

int CTransfoSpes::OwnerCount() const
{
    if (!m_pOwner)
        return 1;
    const int n = m_pOwner->GetChildCount();
    // An empty owner counts as one, since the spacing code divides by the count.
    return n > 0 ? n : 1;
}

int CTransfoSpes::OwnerAlignment() const { return m_pOwner ? m_pOwner->m_nAlignment : 1; }

int CTransfoSpes::AlignmentShift(int newAlignment) const
{
    // Left-aligned text spanning 0 to 800 moves by 800 when it becomes right-aligned and by 400
    // when centred; 1 and 2 count as the same side.
    const int old = OwnerAlignment();
    const auto leftish = [](int a) { return a == 1 || a == 2; };
    if (old == newAlignment || (leftish(old) && leftish(newAlignment)))
        return 0;
    if (leftish(newAlignment))
        return m_rcText.left;
    if (newAlignment == 0)
        return m_rcText.right;
    if (newAlignment != 3 && newAlignment != 4)
        return 0;
    if (leftish(old))
        return m_rcText.right / 2;
    if (old == 0)
        return m_rcText.left / 2;
    // Between centred and vertical text the reference point barely moves.
    return 0;
}

CTransfoSpes* CTransfoSpes::CopyInto(CTransfoSpes* pCopy) const
{
    // The bounds go first because SetHandles may measure from them, as the circle does for its
    // radius. GetHandles is not told how much room it has, so a list must fit in 16 entries.
    pCopy->SetRect(m_rcText.left, m_rcText.top, m_rcText.right, m_rcText.bottom);
    POINT handles[16] = {};
    GetHandles(handles);
    pCopy->SetHandles(handles);
    return pCopy;
}

float CTransfoSpes::ReadFiniteFloat(CArchive& ar)
{
    float f;
    ar >> f;
    if (!std::isfinite(f))
        ThrowArchiveBadFormat(ar, CArchiveException::genericException);
    return f;
}

double CTransfoSpes::AsStoredFloat(double v)
{
    if (std::isnan(v))
        return 0.0;
    // The clamp keeps a large value from becoming an infinity, which ReadFiniteFloat would refuse
    // on loading.
    return double(float(std::clamp(v, -double(FLT_MAX), double(FLT_MAX))));
}

double CTransfoSpes::ReadFiniteDouble(CArchive& ar)
{
    double d;
    ar >> d;
    if (!std::isfinite(d))
        ThrowArchiveBadFormat(ar, CArchiveException::genericException);
    return d;
}

void CTransfoSpes::WritePoint(CArchive& ar, CPoint pt) { ar << LONG(pt.x) << LONG(pt.y); }

CPoint CTransfoSpes::ReadPoint(CArchive& ar)
{
    LONG x, y;
    ar >> x >> y;
    return CPoint(x, y);
}

DWORD CTransfoSpes::ReadDword(CArchive& ar)
{
    DWORD v;
    ar >> v;
    return v;
}
