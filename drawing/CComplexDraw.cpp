/*
 * Keeps a composite's children in one ordered list of records, each able to hold a child, its
 * current offset and its untransformed offset. Flags mark which offsets a record has, so a single
 * list serves as three, and Seek, Step and End walk it for the part wanted. Offsets may be added
 * ahead of their child, and the next AddChild at the same end completes that record. Adding and
 * removing keep the child count and the wrapping count in step with the list. The composite owns
 * its children and deletes them when it dies, unless they were detached first.
 */
#include "drawing/CComplexDraw.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "pictures/CDIBProperties.h"
#include "tables/CCalende.h"

#include <utility>

IMPLEMENT_SERIAL(CComplexDraw, CDraw, VERSIONABLE_SCHEMA | 10)

CComplexDraw::CComplexDraw()
{
    // A new composite takes the user's default colours: fill, second, line
    // and shadow from "Color", "BkColor", "BorderColor" and "ShColor".
    COLORREF fill = 0x2000000, second = 0x2FFFFFF, line = 0x2000000, shadow = 0x20000FF;
    if (const std::optional<ModelSettings> settings = AppState().GetSettings()) {
        fill = settings->fillColor;
        second = settings->secondColor;
        line = settings->lineColor;
        shadow = settings->shadowColor;
    }
    m_settings.m_fillColor = fill;
    m_settings.m_secondColor = second;
    m_settings.m_lineColor = line;
    m_settings.m_shadowColor = shadow;
    m_settings.m_fillKind = kFillSolid;
    m_settings.m_fillStyle = 0;
    m_settings.m_lineWidthPt = 0;
    m_settings.m_rop = 13;
}

CComplexDraw::~CComplexDraw() { DeleteAllChildren(); }

// -- Records --

POSITION CComplexDraw::Seek(POSITION pos, bool forward, Part part) const
{
    // The search starts at pos itself, so a position that already holds the part comes back
    // unchanged; null means that no record in that direction holds it.
    while (pos) {
        const ChildRecord& r = m_records.GetAt(pos);
        const bool holds = part == Part::Child    ? r.pChild != nullptr
                           : part == Part::Offset ? r.hasCurrent
                                                  : r.hasUntransformed;
        if (holds)
            break;
        if (forward)
            m_records.GetNext(pos);
        else
            m_records.GetPrev(pos);
    }
    return pos;
}

CComplexDraw::ChildRecord& CComplexDraw::Step(POSITION* pPos, bool forward, Part part)
{
    if (!pPos)
        AfxThrowInvalidArgException();
    // Returns the record at *pPos and moves *pPos on to the next one that holds the part. Because
    // the step is taken before the caller sees the record, the caller may remove that record and
    // go on iterating. *pPos must not be null, so loops test it first.
    POSITION pos = *pPos;
    ChildRecord& r = forward ? m_records.GetNext(pos) : m_records.GetPrev(pos);
    *pPos = Seek(pos, forward, part);
    return r;
}

POSITION CComplexDraw::End(POSITION* pPos, bool head, Part part) const
{
    POSITION pos = head ? Seek(m_records.GetHeadPosition(), true, part)
                        : Seek(m_records.GetTailPosition(), false, part);
    if (pPos)
        *pPos = pos;
    return pos;
}

POSITION CComplexDraw::FindRecord(const CDraw* pChild) const
{
    // Records with offsets only have a null child, so a search for null would otherwise match one
    // of them.
    if (!pChild)
        return nullptr;
    // Small lists, and lists that change between lookups, are walked: the
    // index pays only when several lookups share one shape of the list.
    constexpr INT_PTR kIndexedFrom = 32;
    constexpr int kLookupsBeforeIndex = 4;
    const unsigned long long version = m_records.Version();
    if (m_records.GetCount() >= kIndexedFrom) {
        if (m_indexVersion != version) {
            if (m_lookupVersion != version) {
                m_lookupVersion = version;
                m_lookupsSinceChange = 0;
            }
            // The fifth lookup on an unchanged list of 32 or more records builds the index; the
            // first four walk. A new version puts the count back to zero, so a list edited every
            // few lookups is not indexed again and again.
            if (++m_lookupsSinceChange > kLookupsBeforeIndex) {
                m_recordIndex.clear();
                m_recordIndex.reserve(size_t(m_records.GetCount()));
                for (POSITION pos = m_records.GetHeadPosition(); pos;) {
                    const POSITION here = pos;
                    if (const CDraw* p = m_records.GetNext(pos).pChild)
                        m_recordIndex.try_emplace(p, here);
                }
                m_indexVersion = version;
            }
        }
        if (m_indexVersion == version) {
            const auto it = m_recordIndex.find(pChild);
            if (it != m_recordIndex.end() && m_records.GetAt(it->second).pChild == pChild)
                return it->second;
            // A record given another child in place is found by the walk.
        }
    }
    for (POSITION pos = m_records.GetHeadPosition(); pos; m_records.GetNext(pos)) {
        if (m_records.GetAt(pos).pChild == pChild)
            return pos;
    }
    return nullptr;
}

POSITION CComplexDraw::NewRecord(bool atHead, const CPoint& pt, bool untransformed, bool current)
{
    ChildRecord r;
    r.untransformed = pt;
    r.current = pt;
    r.hasUntransformed = untransformed;
    r.hasCurrent = current;
    return atHead ? m_records.AddHead(r) : m_records.AddTail(r);
}

// A record lives as long as it has a child or either offset. After this call pos may no longer be
// valid.
void CComplexDraw::DropIfEmpty(POSITION pos)
{
    const ChildRecord& r = m_records.GetAt(pos);
    if (!r.pChild && !r.hasCurrent && !r.hasUntransformed)
        m_records.RemoveAt(pos);
}

void CComplexDraw::CountWrapping(CDraw* pChild, int delta)
{
    if (m_bCountsWrapping && pChild->GetWrapMode() != 0)
        m_nWrappingChildren += delta;
}

void CComplexDraw::ForgetReshapeChild(const CDraw* pChild)
{
    if (m_pReshapeChild == pChild)
        m_pReshapeChild = nullptr;
    if (m_pReshapeCandidate == pChild)
        m_pReshapeCandidate = nullptr;
}

CComplexDraw* CComplexDraw::AsComplex(CDraw* pObject)
{
    return pObject && pObject->IsKindOf(RUNTIME_CLASS(CComplexDraw))
               ? static_cast<CComplexDraw*>(pObject)
               : nullptr;
}

// -- Adding and removing children --

int CComplexDraw::GetChildCount() { return m_nChildCount; }

void CComplexDraw::AddChild(bool atHead, int x, int y, CDraw* pChild, bool bBounds)
{
    // The offsets the caller added just before go with the child; without
    // them the child gets (x, y) for both.
    POSITION pos = atHead ? m_records.GetHeadPosition() : m_records.GetTailPosition();
    // An end record that still lacks its child takes this one; otherwise a new record is made with
    // (x, y) as both offsets. With offsets (10, 20) waiting at the tail, AddChildTail(0, 0, p)
    // leaves p at (10, 20).
    if (!pos || Record(pos).pChild)
        pos = NewRecord(atHead, CPoint(x, y), true, true);
    ChildRecord& r = Record(pos);
    r.pChild = pChild;
    if (!r.hasUntransformed)
        r.untransformed = CPoint(x, y);
    if (!r.hasCurrent)
        r.current = CPoint(x, y);
    r.hasUntransformed = r.hasCurrent = true;
    ++m_nChildCount;

    if (bBounds)
        RecalcBounds(x, y, 1);
    CountWrapping(pChild, +1);
    // The first child leaves the mask alone; every later one narrows it.
    if (HasSeveralChildren())
        m_nHandleMask &= pChild->GetHandleMask();
}

void CComplexDraw::AddChildHead(int x, int y, CDraw* pChild) { AddChild(true, x, y, pChild); }
void CComplexDraw::AddChildTail(int x, int y, CDraw* pChild) { AddChild(false, x, y, pChild); }

// The flag decides the child's fate: 0 detaches it and leaves ownership with the caller, any other
// value deletes it, and 2 also leaves the bounds alone. Otherwise the bounds are recomputed even
// when the child was not found, except on a page.
void CComplexDraw::RemoveChild(CDraw* pChild, int flag)
{
    if (POSITION pos = FindRecord(pChild)) {
        CountWrapping(pChild, -1);
        // Unlinked before it is deleted: its destructor may come back here.
        m_records.RemoveAt(pos);
        --m_nChildCount;
        ForgetReshapeChild(pChild);
        if (flag != 0)
            delete pChild;
    }
    if (!IsPage() && flag != 2)
        RecalcBounds(0, 0, 0);
}

// Drops the records without deleting the children, so someone else must already own them or take
// them over.
void CComplexDraw::ForgetAllChildren()
{
    m_records.RemoveAll();
    m_nChildCount = 0;
    m_nWrappingChildren = 0;
    m_pReshapeChild = m_pReshapeCandidate = nullptr;
}

void CComplexDraw::RemoveChildAt(POSITION& pos)
{
    // Takes only the child out: a record that still has an offset stays. pos becomes null when the
    // record goes, so the caller must test it before using it again. The child is not deleted and
    // the bounds are not recomputed.
    ChildRecord& r = Record(pos);
    CDraw* pChild = std::exchange(r.pChild, nullptr);
    if (!pChild)
        return;
    CountWrapping(pChild, -1);
    --m_nChildCount;
    ForgetReshapeChild(pChild);
    if (!r.hasCurrent && !r.hasUntransformed) {
        m_records.RemoveAt(pos);
        pos = nullptr;
    }
}

void CComplexDraw::InsertChildAfter(CDraw* pChild, CDraw* pAfter)
{
    // Only a child of this composite moves: a foreign object would end up
    // owned twice.
    if (!FindRecord(pChild))
        return;
    // Both offsets go with the child: a change of place in the order moves
    // nothing, and its undo must find the object as it was.
    POINT offset, untransformed;
    // Read before RemoveChild, which drops the record with both offsets; afterwards each lookup
    // would give (-1, -1).
    GetDirectChildOffset(&offset, pChild);
    GetDirectChildUntransformedOffset(&untransformed, pChild);
    RemoveChild(pChild, 0);

    // Looked up after the removal, which has changed the list. A null or foreign pAfter, or pChild
    // itself, sends the child to the head.
    POSITION after = pAfter != pChild ? FindRecord(pAfter) : nullptr;
    if (!after) {
        AddOffsetsHead(&offset);
        // AddOffsetsHead has set both offsets to the current one, so the untransformed one is put
        // right before AddChildHead fills in the child.
        Record(m_records.GetHeadPosition()).untransformed = untransformed;
        AddChildHead(offset.x, offset.y, pChild);
        return;
    }
    ChildRecord r;
    r.pChild = pChild;
    r.current = offset;
    r.untransformed = untransformed;
    r.hasUntransformed = r.hasCurrent = true;
    m_records.InsertAfter(after, r);
    ++m_nChildCount;
    CountWrapping(pChild, +1);
    RecalcBounds(offset.x, offset.y, 1);
}

void CComplexDraw::DeleteAllChildren()
{
    while (!m_records.IsEmpty()) {
        // The record leaves the list before its child is deleted, so a destructor that calls back
        // cannot find a dying child. For a record without a child the delete gets null and does
        // nothing.
        CDraw* pChild = m_records.RemoveHead().pChild;
        if (pChild)
            --m_nChildCount;
        delete pChild;
    }
    m_nChildCount = 0;
    m_nWrappingChildren = 0;
    m_pReshapeChild = m_pReshapeCandidate = nullptr;
}

void CComplexDraw::RemoveEmptyChildren()
{
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos) {
        // GetNextChild has already moved pos past this child, so removing its record does not
        // disturb the loop.
        CDraw* pChild = GetNextChild(&pos);
        CRect rc;
        pChild->GetRect(&rc);
        if (rc.IsRectEmpty()) {
            RemoveChild(pChild, 1);
        } else if (pChild->IsComplex() && pChild->GetTextKind() == 0) {
            if (CComplexDraw* pComplex = AsComplex(pChild))
                pComplex->RemoveEmptyChildren();
        }
    }
}

// -- Position iterators --

POSITION CComplexDraw::GetFirstChildPosition(POSITION* pPos)
{
    return End(pPos, true, Part::Child);
}

CDraw* CComplexDraw::GetNextChild(POSITION* pPos) { return Step(pPos, true, Part::Child).pChild; }
CDraw* CComplexDraw::GetPrevChild(POSITION* pPos) { return Step(pPos, false, Part::Child).pChild; }

CDraw* CComplexDraw::GetChildAt(POSITION* pPos)
{
    if (!pPos)
        AfxThrowInvalidArgException();
    return Record(*pPos).pChild;
}

POSITION CComplexDraw::GetLastChildPosition(POSITION* pPos)
{
    return End(pPos, false, Part::Child);
}

void CComplexDraw::AddOffsetsHead(const POINT* pt) { NewRecord(true, *pt, true, true); }
void CComplexDraw::AddOffsetsTail(const POINT* pt) { NewRecord(false, *pt, true, true); }

// Only the flag is cleared while the child or the current offset still needs the record; otherwise
// the record goes, and pos with it.
void CComplexDraw::RemoveUntransformedOffsetAt(POSITION pos)
{
    Record(pos).hasUntransformed = false;
    DropIfEmpty(pos);
}

POSITION CComplexDraw::GetFirstUntransformedOffsetPosition(POSITION* pPos)
{
    return End(pPos, true, Part::Untransformed);
}

void CComplexDraw::GetNextUntransformedOffset(POINT* pPoint, POSITION* pPos)
{
    *pPoint = Step(pPos, true, Part::Untransformed).untransformed;
}

POINT* CComplexDraw::GetNextUntransformedOffsetPtr(POSITION* pPos)
{
    return &Step(pPos, true, Part::Untransformed).untransformed;
}

POSITION CComplexDraw::GetLastUntransformedOffsetPosition(POSITION* pPos)
{
    return End(pPos, false, Part::Untransformed);
}

void CComplexDraw::GetPrevUntransformedOffset(POINT* pPoint, POSITION* pPos)
{
    *pPoint = Step(pPos, false, Part::Untransformed).untransformed;
}

POINT* CComplexDraw::GetPrevUntransformedOffsetPtr(POSITION* pPos)
{
    return &Step(pPos, false, Part::Untransformed).untransformed;
}

POSITION CComplexDraw::GetFirstOffsetPosition(POSITION* pPos)
{
    return End(pPos, true, Part::Offset);
}

void CComplexDraw::RemoveOffsetAt(POSITION pos)
{
    Record(pos).hasCurrent = false;
    DropIfEmpty(pos);
}

void CComplexDraw::RemoveAllOffsets()
{
    POSITION pos = m_records.GetHeadPosition();
    while (pos) {
        // The step to the next record comes first, because DropIfEmpty may remove this one.
        // Records with a child stay in the list, without a current offset.
        POSITION here = pos;
        m_records.GetNext(pos);
        Record(here).hasCurrent = false;
        DropIfEmpty(here);
    }
}

void CComplexDraw::AddOffsetHead(const POINT* pt)
{
    // Completes the record that AddUntransformedOffsetHead has just begun.
    POSITION pos = m_records.GetHeadPosition();
    if (pos && !Record(pos).pChild && !Record(pos).hasCurrent) {
        Record(pos).current = *pt;
        Record(pos).hasCurrent = true;
        return;
    }
    NewRecord(true, *pt, false, true);
}

// Mirrors AddOffsetHead, so the two halves may come in either order: (10, 20) here and then (12,
// 25) there give one record, which AddChildHead completes. A head record that already has a child
// or this half is left alone and a new one begins.
void CComplexDraw::AddUntransformedOffsetHead(const POINT* pt)
{
    POSITION pos = m_records.GetHeadPosition();
    if (pos && !Record(pos).pChild && !Record(pos).hasUntransformed) {
        Record(pos).untransformed = *pt;
        Record(pos).hasUntransformed = true;
        return;
    }
    NewRecord(true, *pt, true, false);
}

POINT* CComplexDraw::GetNextOffsetPtr(POSITION* pPos) { return &Step(pPos, true, Part::Offset).current; }

POINT* CComplexDraw::GetOffsetPtrAt(POSITION* pPos)
{
    if (!pPos)
        AfxThrowInvalidArgException();
    return &Record(*pPos).current;
}

POSITION CComplexDraw::GetLastOffsetPosition(POSITION* pPos)
{
    return End(pPos, false, Part::Offset);
}

void CComplexDraw::GetPrevOffset(POINT* pPoint, POSITION* pPos)
{
    *pPoint = Step(pPos, false, Part::Offset).current;
}

POINT* CComplexDraw::GetPrevOffsetPtr(POSITION* pPos) { return &Step(pPos, false, Part::Offset).current; }

// -- Offsets of children and descendants --

void CComplexDraw::GetDirectChildOffset(POINT* pPoint, const CDraw* pChild)
{
    POSITION pos = FindRecord(pChild);
    *pPoint = pos ? POINT(Record(pos).current) : POINT{-1, -1};
}

// Tells a missing child apart by its result, which GetDirectChildOffset cannot, as (-1, -1) may
// also be a real offset. On false, offset keeps its old value.
bool CComplexDraw::FindDirectChildOffset(const CDraw* pChild, CPoint& offset) const
{
    const POSITION pos = FindRecord(pChild);
    if (pos)
        offset = m_records.GetAt(pos).current;
    return pos != nullptr;
}

void CComplexDraw::GetDirectChildUntransformedOffset(POINT* pPoint, const CDraw* pChild)
{
    POSITION pos = FindRecord(pChild);
    *pPoint = pos ? POINT(Record(pos).untransformed) : POINT{-1, -1};
}

// Adds up the offsets on the way down to the object: a group at (100, 50) holding it at (10, 5)
// gives (110, 55). Direct children are looked up first, as that needs no descent. Both this
// composite itself and an object not found give (0, 0).
void CComplexDraw::GetChildOffset(POINT* pPoint, const CDraw* pObject)
{
    *pPoint = POINT{0, 0};
    if (pObject == this)
        return;
    if (const POSITION own = FindRecord(pObject)) {
        *pPoint = m_records.GetAt(own).current;
        return;
    }
    for (POSITION pos = m_records.GetHeadPosition(); pos; m_records.GetNext(pos)) {
        const ChildRecord& r = m_records.GetAt(pos);
        if (!r.pChild)
            continue;
        if (r.pChild == pObject) {
            *pPoint = r.current;
            return;
        }
        CComplexDraw* pComplex = AsComplex(r.pChild);
        // Containment is tested before descending, because the (0, 0) of a failed inner search
        // looks like a true offset.
        if (pComplex && pComplex->IsOrContains(pObject)) {
            POINT inner;
            pComplex->GetChildOffset(&inner, pObject);
            *pPoint = POINT{inner.x + r.current.x, inner.y + r.current.y};
            return;
        }
    }
}

void CComplexDraw::GetChildPosition(POINT* pPoint, CDraw* pObject)
{
    CPage* pPage = GetPage();
    POINT pos;
    if (pPage && pObject && pObject == pPage->GetSelectionGroup()) {
        RecalcBounds(0, 0, 1);
        pos = pPage->m_ptSelectionOffset;
    } else {
        GetChildOffset(&pos, pObject);
    }
    // The object's rectangle need not start at its offset, so its corner is added: offset (100,
    // 50) with a rectangle starting at (-5, 0) gives (95, 50).
    CRect rc;
    pObject->GetRect(&rc);
    *pPoint = POINT{pos.x + rc.left, pos.y + rc.top};
}

// Changes the current offset only: the untransformed one and the bounds stay as they are, unlike
// in MoveChild.
POINT* CComplexDraw::SetChildOffset(CDraw* pChild, int x, int y)
{
    POSITION pos = FindRecord(pChild);
    if (!pos)
        return nullptr;
    Record(pos).current = CPoint(x, y);
    return &Record(pos).current;
}

void CComplexDraw::MoveChild(CDraw* pChild, int dx, int dy)
{
    if (POSITION pos = FindRecord(pChild)) {
        ChildRecord& r = Record(pos);
        r.current.Offset(dx, dy);
        // The untransformed offset moves by the displacement taken back
        // through the group's transformations, newest first. A displacement
        // is a vector: translations do not change it.
        POINT v{dx, dy};
        for (POSITION t = m_transforms.GetHeadPosition(); t;) {
            const CTransfItem* pItem = m_transforms.GetNext(t);
            if (pItem->m_kind == kTransformDeform)
                continue;
            CTransformator item;
            item.SetFromParams(pItem->m_kind, pItem->m_a, pItem->m_center.x, pItem->m_center.y,
                               pItem->m_b, pItem->m_c);
            CTransformator inverse = item.Linear();
            inverse.Invert();
            // If the group was scaled to twice its size, a move of 10 becomes 5 here. v holds
            // whole units, so each step passes integers on to the next.
            inverse.TransformPoints(&v, 1, FALSE);
        }
        r.untransformed.Offset(v.x, v.y);
        pChild->MarkTransformed();
    }
    RecalcBounds(0, 0, 1);
}

CDraw* CComplexDraw::GetChildBefore(CDraw* pChild)
{
    // From the child's record back: putting back the order of thousands of
    // objects asks this of each.
    POSITION pos = FindRecord(pChild);
    if (!pos)
        return nullptr;
    // Seek would return the child's own record, so the step back comes first. The first child
    // gives null.
    m_records.GetPrev(pos);
    pos = Seek(pos, false, Part::Child);
    return pos ? m_records.GetAt(pos).pChild : nullptr;
}

void CComplexDraw::SetGroupTransform(CTransformator transform) { m_groupTransform = transform; }

// -- Queries --

void CComplexDraw::CollectPictures(CObList* pList)
{
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos)
        GetNextChild(&pos)->CollectPictures(pList);
}

void CComplexDraw::CollectColorAdjustments(CObList* pList)
{
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos) {
        CDraw* pChild = GetNextChild(&pos);
        // One new object per child, in child order, so the list can be matched to the children by
        // position. The receiver of the list has to delete them.
        auto* pProperties = new CDIBProperties;
        pChild->GetColorAdjustments(pProperties);
        pList->AddTail(pProperties);
    }
}

// Marks the composite as a year calendar only if its twelve children are calendars of one year
// with different months. Twelve distinct values from 0 to 11 must cover the year, so no final
// count is needed. A mismatch returns early and leaves m_nComplexType as it was.
void CComplexDraw::DetectYearCalendar()
{
    if (GetChildCount() != 12)
        return;
    bool seen[12] = {};
    int firstYear = 0;
    bool first = true;
    POSITION pos = GetFirstChildPosition(nullptr);
    while (pos) {
        CDraw* pChild = GetNextChild(&pos);
        // The class test is what makes the static_cast below valid; the table kind alone does not
        // prove the type.
        if (pChild->GetTableKind() != 3 || !pChild->IsKindOf(RUNTIME_CLASS(CCalende)))
            return;
        int month = 0, year = 0, extra1 = 0, extra2 = 0;
        static_cast<CCalende*>(pChild)->GetDateFields(&month, &year, &extra1, &extra2);
        if (first)
            firstYear = year;
        first = false;
        if (year != firstYear || month < 0 || month > 11 || seen[month])
            return;
        seen[month] = true;
    }
    m_nComplexType = kComplexYearCalendar;
}

// -- Curve slots: nothing until curves give them bodies --

void CComplexDraw::GetControlPoints(POINT*) {}
// A count of 0 tells the caller not to read the array given to GetControlPoints, which leaves it
// untouched here.
int CComplexDraw::GetBezierCount() { return 0; }
double CComplexDraw::GetLength() { return 0.0; }
BOOL CComplexDraw::IsClosed() { return FALSE; }
BOOL CComplexDraw::IsWithin(CDraw*, int, int) { return FALSE; }
BOOL CComplexDraw::Overlaps(CDraw*, int, int) { return FALSE; }
