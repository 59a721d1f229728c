// The composite part of the document archive: complex type, children with
// their two offset lists and the group transformation, the older formats'
// extrusion block and style record, and the repairs after loading.
#include "drawing/CComplexDraw.h"

#include "pictures/CDIB.h"
#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"
#include "platform/afx/CFile.h"
#include "text/CTextRect.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// Deeper nesting than any document holds is damage (or a loop).
constexpr size_t kMaxNesting = 64;

// The composites being read, outermost first, with the children each has
// read so far: a child may be none of these.
struct Loading {
    const CDraw* pComposite;
    const std::vector<CDraw*>* pChildren;
};
thread_local std::vector<Loading> t_loading;

bool IsTaken(const CDraw* pChild)
{
    for (const Loading& l : t_loading) {
        if (l.pComposite == pChild ||
            std::find(l.pChildren->begin(), l.pChildren->end(), pChild) != l.pChildren->end())
            return true;
    }
    return false;
}

// Keeps this composite on the stack of those being read.
class LoadingScope {
public:
    LoadingScope(CArchive& ar, const CDraw* pObject, const std::vector<CDraw*>* pChildren)
    {
        if (t_loading.size() >= kMaxNesting)
            ThrowArchiveBadFormat(ar);
        t_loading.push_back({pObject, pChildren});
    }
    ~LoadingScope() { t_loading.pop_back(); }
    LoadingScope(const LoadingScope&) = delete;
    LoadingScope& operator=(const LoadingScope&) = delete;
};

void WriteOffset(CArchive& ar, const CPoint& pt)
{
    const COwnPoint point(pt.x, pt.y);
    ar.WriteUnsharedObject(&point);
}

// A child's offset within its composite: at most the work area of the
// largest sheet (two and a half times 5 metres). A larger one is damage.
constexpr LONG kMaxOffset = 1250000000;

// A list of offsets as the framework's list archive stores it.
void ReadOffsets(CArchive& ar, std::vector<CPoint>& out)
{
    const DWORD count = ar.ReadCount();
    for (DWORD i = 0; i < count; ++i) {
        std::unique_ptr<CObject> pOb(ar.ReadUnsharedObject(RUNTIME_CLASS(COwnPoint)));
        const auto* pPoint = static_cast<const COwnPoint*>(pOb.get());
        const auto outside = [](LONG v) { return v < -kMaxOffset || v > kMaxOffset; };
        if (outside(pPoint->x) || outside(pPoint->y))
            ThrowArchiveBadFormat(ar);
        out.emplace_back(pPoint->x, pPoint->y);
    }
}

} // namespace

void CComplexDraw::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CDraw::Serialize(ar);
    if (ar.IsStoring())
        StoreOwnPart(ar);
    else
        LoadOwnPart(ar);
}

void CComplexDraw::StoreOwnPart(CArchive& ar)
{
    // The 3.x block carries no extrusion; the object keeps its own.
    if (OldFormatLevel(ar) == 3)
        ar << 0.0f << 0.0f << DWORD(m_extrusion.fixedPoint) << 1.0f << BYTE(0) << BYTE(0);
    ar << DWORD(m_nComplexType);
    ar.WriteCount(DWORD(m_nChildCount));
    for (POSITION pos = Seek(m_records.GetHeadPosition(), true, Part::Child); pos;)
        ar.WriteObject(Step(&pos, true, Part::Child).pChild);
    ar.WriteCount(DWORD(m_nChildCount));
    for (POSITION pos = Seek(m_records.GetHeadPosition(), true, Part::Child); pos;)
        WriteOffset(ar, Step(&pos, true, Part::Child).untransformed);
    ar.WriteCount(DWORD(m_nChildCount));
    for (POSITION pos = Seek(m_records.GetHeadPosition(), true, Part::Child); pos;)
        WriteOffset(ar, Step(&pos, true, Part::Child).current);
    m_groupTransform.Serialize(ar);
}

void CComplexDraw::LoadOwnPart(CArchive& ar)
{
    const int v = m_nFormatVersion;
    if (v < 9)
        LoadOldExtrusion(ar);
    DWORD type = 0;
    if (v >= 6)
        ar >> type;
    m_nComplexType = int(type);
    LoadLists(ar);
    if (v < 6)
        m_settings.Serialize(ar, v);
    m_groupTransform.Serialize(ar);
    RepairAfterLoad();
}

void CComplexDraw::LoadOldExtrusion(CArchive& ar)
{
    float a, b, c;
    DWORD fixedPoint;
    BYTE present, type;
    ar >> a >> b >> fixedPoint >> c >> present >> type;
    m_extrusion.dx = a;
    m_extrusion.dy = b;
    m_extrusion.scale = c;
    m_extrusion.fixedPoint = int(fixedPoint);
    const bool none = present == 0 || (a == 0.0f && b == 0.0f && c == 1.0f);
    m_extrusion.type = none ? -1 : int(type);
}

// The three lists must be of one length; every child is a page object that
// has no parent yet, is neither this composite nor one being read around it,
// and is no child of those (an object read by reference the second time).
void CComplexDraw::LoadLists(CArchive& ar)
{
    std::vector<CDraw*> children; // owned until handed to the records
    LoadingScope scope(ar, this, &children);
    auto freeChildren = [&children] {
        for (CDraw* pChild : children)
            delete pChild;
    };
    std::vector<CPoint> untransformed, current;
    try {
        const DWORD count = ar.ReadCount();
        for (DWORD i = 0; i < count; ++i) {
            CDraw* pChild = nullptr;
            ar >> pChild;
            if (!pChild || pChild->GetParent() || pChild->IsPage() || IsTaken(pChild) ||
                ar.IsBeingRead(pChild))
                ThrowArchiveBadFormat(ar);
            if (CTextRect* pFrame = AsTextFrame(pChild))
                pFrame->TakeFromStory();
            children.push_back(pChild);
        }
        ReadOffsets(ar, untransformed);
        ReadOffsets(ar, current);
        if (untransformed.size() != children.size() || current.size() != children.size())
            ThrowArchiveBadFormat(ar);
    } catch (...) {
        freeChildren();
        throw;
    }
    for (size_t i = 0; i < children.size(); ++i) {
        POSITION pos = NewRecord(false, untransformed[i], true, true);
        ChildRecord& r = Record(pos);
        r.current = current[i];
        r.pChild = children[i];
        ++m_nChildCount;
    }
}

void CComplexDraw::RepairAfterLoad()
{
    for (POSITION pos = Seek(m_records.GetHeadPosition(), true, Part::Child); pos;) {
        ChildRecord& r = Step(&pos, true, Part::Child);
        if (r.pChild->IsWWBlock()) {
            CDraw* pFrame = new CTextRect(r.pChild);
            delete std::exchange(r.pChild, pFrame);
        } else if (r.pChild->GetWrapMode() != 0) {
            ++m_nWrappingChildren;
        }
        r.pChild->SetParent(this);
    }
    if (m_nComplexType != kComplexCombinedPictures)
        return;
    POSITION pos = GetLastChildPosition(nullptr);
    CDraw* pResult = pos ? GetPrevChild(&pos) : nullptr;
    CDraw* pSource = pos ? GetPrevChild(&pos) : nullptr;
    if (!pSource)
        AfxThrowArchiveException(CArchiveException::badIndex);
    if (!pResult->IsPicture() || !pSource->IsPicture())
        return;
    CDIB* pSourceDib = GetObjectDIB(pSource);
    CDIB* pResultDib = GetObjectDIB(pResult);
    if (pSourceDib && pResultDib) {
        struct_LEAD_Bitmap shown;
        pSourceDib->GetBitmap(&shown, CDIB::kDisplay);
        pResultDib->SetCombinePicture(shown);
    }
}
