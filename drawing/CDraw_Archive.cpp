// The page-object part of the document archive: format versions, the
// current record, the older formats that still load and the reduced record
// of the 3.x format.
#include "drawing/CDraw.h"

#include "document/CAppState.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

namespace {

// Reads such a list, each element of class T, appending to the list; an
// element of another class raises the archive's bad-class error. The
// elements of an owning list (given T's class) are new objects: a damaged
// file naming one read before (perhaps inside an object since discarded)
// would give it two owners.
template <class T, class List> void ReadList(CArchive& ar, List& list, const CRuntimeClass* pOwned)
{
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        T* pElement = nullptr;
        if (pOwned)
            pElement = static_cast<T*>(ar.ReadUnsharedObject(pOwned));
        else
            ar >> pElement; // the typed read
        if (!pElement)
            AfxThrowArchiveException(CArchiveException::badIndex);
        list.AddTail(pElement);
    }
}

} // namespace

int CDraw::OldFormatLevel(const CArchive& ar)
{
    const CTavixDoc* pDoc = CTavixDoc::FromArchive(ar);
    return pDoc && pDoc->m_bOldFormat ? pDoc->m_nSaveFormat : 0;
}

void CDraw::ReadVersion(CArchive& ar)
{
    if (!ar.IsLoading() || m_nFormatVersion != -1)
        return;
    // The cache is the reading document's: one archive, one set of schemas.
    CTavixDoc* pDoc = CTavixDoc::FromArchive(ar);
    const CRuntimeClass* pClass = GetRuntimeClass();
    if (pDoc) {
        auto it = pDoc->m_versionCache.find(pClass);
        if (it != pDoc->m_versionCache.end())
            m_nFormatVersion = it->second;
    }
    if (m_nFormatVersion == -1) {
        const UINT schema = ar.GetObjectSchema();
        m_nFormatVersion = schema == UINT(-1) ? 0 : int(WORD(schema));
        if (pDoc)
            pDoc->m_versionCache[pClass] = WORD(m_nFormatVersion);
    }
    if (pDoc)
        pDoc->m_nObjectVersion = m_nFormatVersion;
}

void CDraw::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    if (ar.IsStoring()) {
        // The 3.x format has no colour marks and no extrusion parameters.
        const bool old3x = OldFormatLevel(ar) > 2;
        ar << LONG(m_rect.left) << LONG(m_rect.top) << LONG(m_rect.right) << LONG(m_rect.bottom);
        ar << DWORD(m_nHandleMask) << DWORD(m_nCloneCount) << DWORD(m_nTransformed);
        ar << m_strName;
        ar << DWORD(m_nWrapMode) << DWORD(m_nWrapDistance) << DWORD(m_nWrapStyle);
        ar << BYTE(m_nLockLevel);
        if (!old3x)
            ar << m_nColorMark;
        m_settings.Serialize(ar, 0);
        if (!old3x) {
            ar << m_extrusion.dx << m_extrusion.dy << m_extrusion.scale;
            ar << LONG(m_extrusion.fixedPoint) << LONG(m_extrusion.type);
        }
        WriteObjectList(ar, m_transforms);
        WriteObjectList(ar, m_clones);
        return;
    }
    LoadPart(ar);
}

// Reading, for every format version.
void CDraw::LoadPart(CArchive& ar)
{
    const int v = m_nFormatVersion;
    LONG l, t, r, b;
    ar >> l >> t >> r >> b;
    m_rect = CRect(l, t, r, b);
    if (v < 6)
        LoadOldStyle(ar);
    DWORD handleMask, cloneCount;
    ar >> handleMask >> cloneCount;
    if (v >= 1) {
        DWORD transformed;
        ar >> transformed;
        m_nTransformed = int(transformed);
    }
    TextWrap wrap;
    BYTE lockLevel = 0;
    if (v >= 4) {
        ar >> m_strName;
        if (v >= 6) {
            DWORD mode, distance, style;
            ar >> mode >> distance >> style >> lockLevel;
            wrap = TextWrap{int(mode), int(style), int(distance)};
            if (v >= 8)
                ar >> m_nColorMark;
            m_settings.Serialize(ar, v);
            if (v >= 9) {
                LONG fixedPoint, type;
                ar >> m_extrusion.dx >> m_extrusion.dy >> m_extrusion.scale >> fixedPoint >> type;
                m_extrusion.fixedPoint = fixedPoint;
                m_extrusion.type = type;
            }
        }
    }
    m_nWrapMode = wrap.mode;
    m_nWrapDistance = wrap.distance;
    m_nWrapStyle = wrap.style;
    m_nLockLevel = lockLevel;
    m_nHandleMask = int(handleMask);
    m_nCloneCount = int(cloneCount);
    ReadList<CTransfItem>(ar, m_transforms, RUNTIME_CLASS(CTransfItem));
    // The clones are the page's; the source only lists them.
    ReadList<CClone>(ar, m_clones, nullptr);
    for (POSITION pos = m_clones.GetHeadPosition(); pos;)
        m_clones.GetNext(pos)->SetSource(this);
    // The list read is what the object has; a stored count that disagrees
    // must not make it claim clones it lacks.
    m_nCloneCount = int(m_clones.GetCount());
}

// Before version 6 the part held four style values in place of the record.
void CDraw::LoadOldStyle(CArchive& ar)
{
    DWORD fill, second, oldKind, style;
    ar >> fill >> second >> oldKind >> style;
    m_settings.m_fillColor = fill;
    m_settings.m_secondColor = second;
    m_settings.m_fillStyle = int(style);
    if (oldKind <= 6) {
        int kind = int(oldKind);
        int fillStyle = int(style);
        CSettings::ConvertOldFill(kind, fillStyle);
        m_settings.m_fillKind = kind;
        m_settings.m_fillStyle = fillStyle;
    }
    m_settings.m_fillParam = 80;
    m_settings.m_gradientPoint = CPoint(int((LONGLONG(m_rect.left) + m_rect.right) / 2),
                                        int((LONGLONG(m_rect.top) + m_rect.bottom) / 2));
}
