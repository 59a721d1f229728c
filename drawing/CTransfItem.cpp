#include "drawing/CTransfItem.h"

#include "document/CTavixDoc.h"
#include "drawing/CTransformator.h"
#include "graphictext/deform/CTransfoSpes.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"

#include <cmath>
#include <memory>

IMPLEMENT_SERIAL(CTransfItem, CObject, VERSIONABLE_SCHEMA | 6)

namespace {

// The format version of the object whose record is being read; a record
// read outside a document is taken as this program's own.
int LoadedObjectVersion(const CArchive& ar)
{
    const CTavixDoc* pDoc = CTavixDoc::FromArchive(ar);
    return pDoc ? pDoc->m_nObjectVersion : kTransfoSpesGeneration;
}

} // namespace

CTransfItem::CTransfItem(int cx, int cy, double a, double b, double c, int kind,
                         BOOL aboutCentre)
    : m_center(cx, cy), m_a(a), m_b(b), m_c(c), m_kind(kind), m_bAboutCenter(aboutCentre)
{
}

CTransfItem::~CTransfItem()
{
    delete m_pDeformation;
}

BOOL CTransfItem::IsEqual(const CTransfItem* pOther) const
{
    return pOther && m_center == pOther->m_center && m_a == pOther->m_a && m_b == pOther->m_b &&
           m_c == pOther->m_c && m_kind == pOther->m_kind && m_bAboutCenter == pOther->m_bAboutCenter;
}

void CTransfItem::SetDeformation(const CTransfoSpes* pSource)
{
    if (!pSource)
        return;
    CTransfoSpes* pCopy = pSource->Clone();
    pCopy->SetOffset(m_center.x, m_center.y);
    delete m_pDeformation;
    m_pDeformation = pCopy;
}

// Parameters in single precision. A kind-10 element always carries a
// deformation type code, 0 when it has no deformation, so that every
// element written can be read back.
void CTransfItem::UndoOnPoint(CPoint& point) const
{
    if (m_kind == kTransformDeform)
        return;
    CTransformator t(COperation(m_kind, m_a, m_center.x, m_center.y, m_b, m_c));
    t.Invert();
    POINT p = point;
    t.TransformPoints(&p, 1, m_bAboutCenter);
    point = p;
}

void CTransfItem::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << LONG(m_center.x) << LONG(m_center.y);
        ar << float(m_a) << float(m_b) << float(m_c);
        ar << DWORD(m_kind) << BYTE(m_bAboutCenter & 0xFF);
        if (m_kind == kTransformDeform)
            SerializeDeformation(ar);
        return;
    }
    // An element read on its own rather than as an object has no stored
    // schema (-1, unsigned): it is read in the newest form.
    const UINT schema = ar.GetObjectSchema();
    LONG cx, cy;
    float a, b, c = 0.0f;
    DWORD kind;
    BYTE flag;
    ar >> cx >> cy >> a >> b;
    if (schema >= 5)
        ar >> c;
    ar >> kind >> flag;
    // A value that is not a finite number would be replayed into geometry
    // that nothing can draw or undo.
    if (kind < 1 || kind > DWORD(kTransformDeform) || !std::isfinite(a) || !std::isfinite(b) ||
        !std::isfinite(c))
        ThrowArchiveBadFormat(ar, CArchiveException::genericException);
    m_center = CPoint(cx, cy);
    m_a = a;
    m_b = b;
    m_c = c;
    m_kind = int(kind);
    m_bAboutCenter = flag;
    delete m_pDeformation;
    m_pDeformation = nullptr;
    if (schema >= 6 && m_kind == kTransformDeform)
        SerializeDeformation(ar);
}

void CTransfItem::SerializeDeformation(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_pDeformation ? m_pDeformation->GetTypeCode() : 0);
        if (m_pDeformation)
            m_pDeformation->Serialize(ar, 0);
        return;
    }
    DWORD code;
    ar >> code;
    if (code == 0)
        return;
    // A code without a class has no known record length: nothing after it
    // could be read.
    std::unique_ptr<CTransfoSpes> pDef(CTransfoSpes::CreateFromTypeCode(code));
    if (!pDef)
        ThrowArchiveBadFormat(ar, CArchiveException::genericException);
    pDef->Serialize(ar, LoadedObjectVersion(ar));
    m_pDeformation = pDef.release();
}

COperation OperationOf(const CTransfItem& item)
{
    return COperation(item.m_kind, item.m_a, item.m_center.x, item.m_center.y, item.m_b, 0.0);
}
