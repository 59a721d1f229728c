// The transformation list of page objects: the recorded transformations,
// most recent at the head, and their removal and simplification. Removing
// an element maps the gradient point back through it (the point is not
// re-derived from the list).
#include "drawing/CDraw.h"

#include "drawing/CComplexDraw.h"
#include "drawing/CTransformator.h"
#include "graphictext/CTTBlock.h"
#include "platform/afx/CException.h"

#include <cmath>

namespace {

bool SameParams(const CTransfItem& e, double a, double b, int kind)
{
    return e.m_a == a && e.m_b == b && e.m_kind == kind;
}


// Unlinks, compensates and deletes the element at pos.
void DeleteAt(CTypedPtrList<CObList, CTransfItem*>& list, CPoint& gradientPoint, POSITION pos)
{
    CTransfItem* pItem = list.GetAt(pos);
    list.RemoveAt(pos);
    pItem->UndoOnPoint(gradientPoint);
    delete pItem;
}

using ItemList = CTypedPtrList<CObList, CTransfItem*>;

double Whole(double v)
{
    return std::trunc(v);
}

// The centre about which merged scalings act: X / (1 - s), whole, and 0
// when there is none or it lies beyond any page.
double MergedCentre(double value, double factor)
{
    if (factor == 1)
        return 0;
    const double q = value / (1 - factor);
    return std::fabs(q) > 21474836.0 ? 0 : Whole(q);
}

// Removes the tail element with the base RemoveTransform, which compensates
// it. An element that matches nothing, not even itself (a NaN parameter from
// a damaged file), is dropped all the same so the walk ends.
void TakeTail(CDraw& obj, ItemList& list)
{
    const INT_PTR before = list.GetCount();
    obj.CDraw::RemoveTransform(list.GetTail());
    if (list.GetCount() == before)
        delete list.RemoveTail();
}

// The run of scalings with equal flags at the tail (oldest end) of list,
// taken up into one scaling, with translations where they cancel out.
// Elements built go to the head of out.
void TakeScalings(CDraw& obj, ItemList& list, ItemList& out)
{
    const BOOL flag = list.GetTail()->m_bAboutCenter;
    double sx = 1, sy = 1, cx = 0, cy = 0;
    while (!list.IsEmpty() && list.GetTail()->m_kind == kTransformScale &&
           list.GetTail()->m_bAboutCenter == flag) {
        const CTransfItem* pItem = list.GetTail();
        const double a = pItem->m_a, b = pItem->m_b;
        const double x = pItem->m_center.x, y = pItem->m_center.y;
        const double X = a * (1 - sx) * cx + (1 - a) * x;
        const double Y = b * (1 - sy) * cy + (1 - b) * y;
        sx *= a;
        sy *= b;
        if (cx == 0 && cy == 0) {
            if (sx != 1 || sy != 1) {
                cx = x;
                cy = y;
            }
        } else if (sx == 1 && sy == 1) {
            out.AddHead(new CTransfItem(0, 0, Whole(X), Whole(Y), 0.0, kTransformTranslate, TRUE));
        } else {
            cx = MergedCentre(X, sx);
            cy = MergedCentre(Y, sy);
        }
        TakeTail(obj, list);
    }
    if (sx != 1 || sy != 1)
        out.AddHead(new CTransfItem(int(cx), int(cy), sx, sy, 1.0, kTransformScale, flag));
}

// The run of translations at the tail of list, taken up into one.
void TakeTranslations(CDraw& obj, ItemList& list, ItemList& out)
{
    double dx = 0, dy = 0;
    while (!list.IsEmpty() && list.GetTail()->m_kind == kTransformTranslate) {
        const CTransfItem* pItem = list.GetTail();
        dx += Whole(pItem->m_a);
        dy += Whole(pItem->m_b);
        TakeTail(obj, list);
    }
    if (dx != 0 || dy != 0)
        out.AddHead(new CTransfItem(0, 0, dx, dy, 0.0, kTransformTranslate, FALSE));
}

// Deletes the elements of a list that nothing took over.
struct ItemListGuard {
    ItemList& list;
    ~ItemListGuard()
    {
        while (!list.IsEmpty())
            delete list.RemoveHead();
    }
};

} // namespace

CTransfoSpes* CDraw::FindDeformation()
{
    bool sawDeformation = false;
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const CTransfItem* pItem = m_transforms.GetPrev(pos);
        if (pItem->m_kind != kTransformDeform)
            continue;
        if (pItem->m_pDeformation)
            return pItem->m_pDeformation;
        sawDeformation = true;
    }
    // An element without its deformation stands for the enclosing object's.
    if (sawDeformation && m_pParent && !m_pParent->IsPage())
        return m_pParent->FindDeformation();
    return nullptr;
}

CTransformator* CDraw::GetGroupTransform()
{
    return nullptr;
}

void CDraw::GetFirstTransformPosition(POSITION& pos)
{
    pos = m_transforms.GetHeadPosition();
}

CTransfItem* CDraw::GetNextTransform(POSITION& pos)
{
    return m_transforms.GetNext(pos);
}

void CDraw::GetLastTransformPosition(POSITION& pos)
{
    pos = m_transforms.GetTailPosition();
}

CTransfItem* CDraw::GetPrevTransform(POSITION& pos)
{
    return m_transforms.GetPrev(pos);
}

// The oldest element equal to the key in centre, a, b and kind; failing
// that, the oldest equal in a, b and kind. The key may be an element of
// this list, so its values are taken first.
void CDraw::RemoveTransform(const CTransfItem* pKey)
{
    if (pKey) {
        const CPoint centre = pKey->m_center;
        const double a = pKey->m_a, b = pKey->m_b;
        const int kind = pKey->m_kind;
        POSITION match = nullptr;
        for (int pass = 0; pass < 2 && !match; ++pass) {
            for (POSITION pos = m_transforms.GetTailPosition(); pos && !match;) {
                const POSITION at = pos;
                const CTransfItem* pItem = m_transforms.GetPrev(pos);
                if (SameParams(*pItem, a, b, kind) && (pass == 1 || pItem->m_center == centre))
                    match = at;
            }
        }
        if (match)
            DeleteAt(m_transforms, m_settings.m_gradientPoint, match);
    }
    RecalcBounds(0, 0, TRUE);
}

void CDraw::RemoveAllTransforms()
{
    while (!m_transforms.IsEmpty())
        DeleteAt(m_transforms, m_settings.m_gradientPoint, m_transforms.GetHeadPosition());
}

void CDraw::RemoveTransformsOfKind(int kind)
{
    for (POSITION pos = m_transforms.GetHeadPosition(); pos;) {
        const POSITION at = pos;
        if (m_transforms.GetNext(pos)->m_kind == kind)
            DeleteAt(m_transforms, m_settings.m_gradientPoint, at);
    }
}

// Index 0 is the most recent element; an index past the oldest raises the
// invalid-argument exception. Callers follow with TransformGeometry.
void CDraw::RemoveTransformAt(int index)
{
    const POSITION pos = m_transforms.FindIndex(index);
    if (!pos)
        AfxThrowInvalidArgException();
    DeleteAt(m_transforms, m_settings.m_gradientPoint, pos);
}

BOOL CDraw::HasRotation()
{
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        if (m_transforms.GetPrev(pos)->m_kind == kTransformRotate)
            return TRUE;
    }
    return FALSE;
}

BOOL CDraw::HasSlant()
{
    for (POSITION pos = m_transforms.GetTailPosition(); pos;) {
        const int kind = m_transforms.GetPrev(pos)->m_kind;
        if (kind == kTransformSlantX || kind == kTransformSlantY)
            return TRUE;
    }
    return FALSE;
}

// Copies carry no deformation object: they stand for the enclosing object's.
// The count is taken first, so a list can be copied onto itself.
void CDraw::CopyTransforms(const CObList& source)
{
    POSITION pos = source.GetHeadPosition();
    for (INT_PTR n = source.GetCount(); n > 0; --n) {
        const auto* pItem = static_cast<const CTransfItem*>(source.GetNext(pos));
        m_transforms.AddTail(new CTransfItem(pItem->m_center.x, pItem->m_center.y, pItem->m_a,
                                             pItem->m_b, pItem->m_c, pItem->m_kind,
                                             pItem->m_bAboutCenter));
    }
}

void CDraw::TransformGeometry(BOOL, BOOL) {}

// Replaces runs of neighbouring scalings and of neighbouring translations
// by single elements, oldest first. The gradient point, moved by each
// removal, is put back at the end.
void CDraw::SimplifyTransforms()
{
    if (m_transforms.IsEmpty())
        return;
    const CPoint gradientPoint = m_settings.m_gradientPoint;
    ItemList merged;
    ItemListGuard guard{merged};
    while (!m_transforms.IsEmpty()) {
        const CTransfItem* pItem = m_transforms.GetTail();
        if (pItem->m_kind == kTransformScale) {
            TakeScalings(*this, m_transforms, merged);
        } else if (pItem->m_kind == kTransformTranslate) {
            TakeTranslations(*this, m_transforms, merged);
        } else {
            merged.AddHead(new CTransfItem(pItem->m_center.x, pItem->m_center.y, pItem->m_a,
                                           pItem->m_b, pItem->m_c, pItem->m_kind,
                                           pItem->m_bAboutCenter));
            TakeTail(*this, m_transforms);
        }
    }
    while (!merged.IsEmpty())
        m_transforms.AddTail(merged.RemoveHead());
    TransformGeometry(TRUE, FALSE);
    m_settings.m_gradientPoint = gradientPoint;
}

// -- Composite forms: the own list, then the children. --

void CComplexDraw::SimplifyTransforms()
{
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;)
        GetNextChild(&pos)->SimplifyTransforms();
    CDraw::SimplifyTransforms();
}

CTransformator* CComplexDraw::GetGroupTransform()
{
    return &m_groupTransform;
}

// The key's values are copied first: removing from the own list may delete
// the key itself.
void CComplexDraw::RemoveTransform(const CTransfItem* pKey)
{
    if (!pKey) {
        CDraw::RemoveTransform(pKey);
        return;
    }
    const CTransfItem key(pKey->m_center.x, pKey->m_center.y, pKey->m_a, pKey->m_b, pKey->m_c,
                          pKey->m_kind, pKey->m_bAboutCenter);
    CDraw::RemoveTransform(&key);
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;)
        GetNextChild(&pos)->RemoveTransform(&key);
}

void CComplexDraw::RemoveAllTransforms()
{
    CDraw::RemoveAllTransforms();
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;)
        GetNextChild(&pos)->RemoveAllTransforms();
}

void CComplexDraw::RemoveTransformsOfKind(int kind)
{
    CDraw::RemoveTransformsOfKind(kind);
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;)
        GetNextChild(&pos)->RemoveTransformsOfKind(kind);
}

// Tables and calendars keep their cells' lists in step by index; other
// children match the element by value. Clones, and composites holding
// clones, follow their sources instead.
void CComplexDraw::RemoveTransformAt(int index)
{
    if (m_transforms.IsEmpty())
        return;
    const POSITION at = m_transforms.FindIndex(index);
    if (!at)
        AfxThrowInvalidArgException();
    const CTransfItem* pItem = m_transforms.GetAt(at);
    if (pItem->m_kind == kTransformDeform) {
        // Only graphic-text blocks hold deformation elements.
        if (IsKindOf(RUNTIME_CLASS(CTTBlock)))
            static_cast<CTTBlock*>(this)->RemoveDeformation();
        return;
    }
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        CDraw* pChild = GetNextChild(&pos);
        if (pChild->GetTableKind() != 0)
            pChild->RemoveTransformAt(index);
        else if (pChild->IsClone() == 0)
            pChild->RemoveTransform(pItem);
    }
    CDraw::RemoveTransformAt(index);
}

// Each child's offset is its untransformed offset taken through the own
// list, oldest first, up to the first deformation. Scalings along an axis
// keep their axis angle, so the offsets come out where Transform put them.
void CComplexDraw::TransformGeometry(BOOL, BOOL bSecond)
{
    for (POSITION pos = GetFirstChildPosition(nullptr); pos;) {
        ChildRecord& r = Record(pos);
        CDraw* pChild = GetNextChild(&pos);
        POINT pt = r.untransformed;
        for (POSITION t = m_transforms.GetTailPosition(); t;) {
            const CTransfItem* pItem = m_transforms.GetPrev(t);
            if (pItem->m_kind == kTransformDeform)
                break;
            CTransformator transform;
            transform.SetFromParams(pItem->m_kind, pItem->m_a, pItem->m_center.x,
                                    pItem->m_center.y, pItem->m_b, pItem->m_c);
            transform.TransformPoints(&pt, 1, pItem->m_bAboutCenter);
        }
        r.current = pt;
        r.hasCurrent = true;
        pChild->TransformGeometry(FALSE, bSecond);
    }
    RecalcBounds(0, 0, TRUE);
}
