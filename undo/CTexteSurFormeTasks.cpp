/*
 * Bends the selected graphic text along the selected circle or curve. The constructors do the
 * work: they find the pair, straighten the text, then move, deform and raise it, each step being a
 * sub-task carried out at once through AddAndDo. FindPair records the gradient points and
 * reference offsets before the first sub-task, KeepFinalPoints after the last. Undo and a true
 * redo run the sub-tasks and then write those records over the outcome.
 */
#include "undo/CTexteSurFormeTasks.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTransfItem.h"
#include "drawing/CTransformator.h"
#include "graphictext/CTTBlock.h"
#include "undo/CMoveObjectTask.h"
#include "undo/CSpesTask.h"
#include "undo/CStepZorderTask.h"
#include "undo/CTransformObjectTask.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

// Each case brings one edge of the text onto the shape's top or bottom. Take a text from 0 to 20
// at 100 and a shape from 0 to 200, in x and y, at 50: without flags dy is 200 - 20 - 100 + 50 =
// 130, which takes the text's bottom from 120 to 250, the shape's bottom. Bit 4 alone puts the
// text's top there instead, with radius 120.
CirclePlacement PlaceTextOnCircle(int flags, const RECT& text, int textY, const RECT& shape, int shapeY)
{
    const int t = text.top, b = text.bottom, h = b - t;
    // Half the width: the shape's centre x gives a wrong radius for a
    // rectangle that does not start at 0.
    const int r = std::abs(shape.right - shape.left) / 2;
    const bool fromBottom = (flags & 8) != 0, otherSide = (flags & 4) != 0;
    if (!fromBottom && !otherSide)
        return {r, shape.bottom - b - textY + shapeY};
    if (!fromBottom)
        return {r + h, shape.bottom - t - textY + shapeY};
    // The height comes off the radius only while something is left: 100 and 20 give 80, but 100
    // and 120 keep 100.
    if (!otherSide)
        return {r > h ? r - h : r, shape.top - t - textY + shapeY};
    return {r, shape.top - b - textY + shapeY};
}

void CircleAngles(int flags, BOOL bEqual, double& first, double& second)
{
    if (flags & 8) {
        first = (first - 90) * M_PI / 180;
        second = (90 - second) * M_PI / 180;
    } else {
        first = (270 - first) * M_PI / 180;
        second = (second - 270) * M_PI / 180;
    }
    // Copied after the conversion, because the two formulas have opposite signs: without bit 8,
    // 300 degrees would make the first angle -30 and the second 30 degrees, in radians.
    if (bEqual)
        second = first;
}

// The untransformed offset of an object in its parent's list.
static POINT* TsfReferenceOffset(CDraw* pObject)
{
    CComplexDraw* pParent = pObject ? CComplexDraw::AsComplex(pObject->CDraw::GetParent()) : nullptr;
    if (!pParent)
        return nullptr;
    POSITION ref = nullptr;
    pParent->GetFirstUntransformedOffsetPosition(&ref);
    // The children and the offsets are walked in step, the nth offset being the nth child's. The
    // pointer returned leads into the parent's own list, so that callers can write through it.
    for (POSITION pos = pParent->GetFirstChildPosition(nullptr); pos && ref;) {
        CDraw* p = pParent->GetNextChild(&pos);
        POINT* at = pParent->GetNextUntransformedOffsetPtr(&ref);
        if (p == pObject)
            return at;
    }
    return nullptr;
}

// The offsets are kept as values beside their object and looked up afresh on restoring, so the
// object may have changed its place in the parent's list meanwhile.
static void TsfKeepReferences(std::vector<std::pair<CDraw*, CPoint>>& kept, CDraw* pText, CDraw* pShape)
{
    kept.clear();
    for (CDraw* p : {pText, pShape})
        if (const POINT* at = TsfReferenceOffset(p))
            kept.emplace_back(p, CPoint(*at));
}

static void TsfRestoreReferences(const std::vector<std::pair<CDraw*, CPoint>>& kept)
{
    for (const auto& [pObject, at] : kept)
        if (POINT* p = TsfReferenceOffset(pObject))
            *p = at;
}

// -- The shared part --

CTexteSurFormeTask::CTexteSurFormeTask(CTavixDoc* pDoc, UINT nLabel) : CMultiTask(pDoc), m_nLabel(nLabel) {}

const char* CTexteSurFormeTask::GetName()
{
    // A member holds the text because the pointer returned must outlive the call. "Hint\nName"
    // gives "Name"; a string without a line feed is used whole.
    m_strLabel = LoadName(m_nLabel);
    const int feed = m_strLabel.Find('\n');
    if (feed >= 0)
        m_strLabel = m_strLabel.Mid(feed + 1);
    return m_strLabel;
}

void CTexteSurFormeTask::Do(CTavixDoc* pDoc)
{
    // Read before the base class runs, which may change it. The first Do finds the work done by
    // the constructor and has nothing to restore.
    const BOOL redo = !m_bAlreadyDone;
    CMultiTask::Do(pDoc);
    if (redo) {
        m_after.Restore();
        TsfRestoreReferences(m_referencesAfter);
    }
}

void CTexteSurFormeTask::Undo(CTavixDoc* pDoc)
{
    CMultiTask::Undo(pDoc);
    m_before.Restore();
    TsfRestoreReferences(m_referencesBefore);
    // The selection is rebuilt member by member, which leaves the origin
    // of the last one added: the command's own come back.
    RestoreSelectionPoints(pDoc);
}

bool CTexteSurFormeTask::FindPair(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return false;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* p = pGroup->GetNextChild(&pos);
        // With more than two objects selected, the last of each sort wins. A text that is not a
        // CTTBlock counts as the shape, which the cast in the circle task relies on.
        if (p->GetTextKind() != 0 && p->IsKindOf(RUNTIME_CLASS(CTTBlock)))
            m_pText = p;
        else
            m_pShape = p;
    }
    if (!m_pText || !m_pShape)
        return false;
    m_before.Keep(m_pText);
    m_before.Keep(m_pShape);
    TsfKeepReferences(m_referencesBefore, m_pText, m_pShape);
    return true;
}

CPoint CTexteSurFormeTask::PlaceOf(CTavixDoc* pDoc, CDraw* pObject) const
{
    POINT at{0, 0};
    pDoc->m_pCurrentPage->GetChildOffset(&at, pObject);
    return at;
}

void CTexteSurFormeTask::StraightenText(CTavixDoc* pDoc)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    pPage->GetSelectionGroup()->Refresh();
    DeselectAllOnCurrentPage(pDoc);
    // CTransformObjectTask acts on the selection, so the shape must be out of it or it would turn
    // too.
    pPage->AddToSelection(m_pText, 0);
    std::vector<CTransfItem*> rotations; // oldest first
    POSITION pos = nullptr;
    for (m_pText->GetLastTransformPosition(pos); pos;)
        if (CTransfItem* pItem = m_pText->GetPrevTransform(pos); pItem->m_kind == kTransformRotate)
            rotations.push_back(pItem);
    // The values first: each task changes the list.
    std::vector<TransformRequest> requests;
    for (const CTransfItem* pItem : rotations) {
        TransformRequest r;
        r.kind = kTransformRotate;
        r.value1 = -pItem->m_a;
        r.centreX = pItem->m_center.x;
        r.centreY = pItem->m_center.y;
        requests.push_back(r);
    }
    for (const TransformRequest& r : requests)
        AddAndDo(new CTransformObjectTask(pDoc, r));
}

void CTexteSurFormeTask::KeepFinalPoints()
{
    m_after.Keep(m_pText);
    m_after.Keep(m_pShape);
    TsfKeepReferences(m_referencesAfter, m_pText, m_pShape);
    m_bRestoreAfter = FALSE;
    m_bRestoreBefore = FALSE;
}

// -- Text on a circle --

CTexteSurCercleTask::CTexteSurCercleTask(CTavixDoc* pDoc, int flags, int further, double firstAngle,
                                         double secondAngle, BOOL bEqualAngles)
    : CTexteSurFormeTask(pDoc, 32834)
{
    if (!FindPair(pDoc))
        return;
    StraightenText(pDoc);
    CircleAngles(flags, bEqualAngles, firstAngle, secondAngle);

    auto* pBlock = static_cast<CTTBlock*>(m_pText);
    CRect text, shape;
    pBlock->GetTextBounds(&text, FALSE);
    m_pShape->GetRect(&shape);
    const CPoint textAt = PlaceOf(pDoc, m_pText), shapeAt = PlaceOf(pDoc, m_pShape);
    const CirclePlacement place = PlaceTextOnCircle(flags, text, textAt.y, shape, shapeAt.y);
    // With the text at x 30 and a shape from 0 to 200 at 50, dx is 100 - 30 + 50 = 120: the text's
    // origin lands on 150, the shape's centre.
    const int dx = (shape.left + shape.right) / 2 - textAt.x + shapeAt.x;
    AddAndDo(new CMoveObjectTask(pDoc, pDoc->m_pCurrentPage->GetSelectionGroup(), dx, place.dy));

    CircleRecord record;
    record.radius = place.radius;
    // Angles are stored as whole hundred-thousandths of a radian, the rest cut off: a quarter turn
    // becomes 157079.
    record.firstAngle = int(firstAngle * 100000);
    record.secondAngle = int(secondAngle * 100000);
    record.flags = flags;
    record.further = further;
    AddAndDo(new CSpesTaskCercle(pDoc, record));
    AddAndDo(new CSendToFrontTask(pDoc));
    KeepFinalPoints();
}

// -- Text on a curve --

CTexteSurCourbeTask::CTexteSurCourbeTask(CTavixDoc* pDoc, int firstFlag, int secondFlag)
    : CTexteSurFormeTask(pDoc, 32833)
{
    if (!FindPair(pDoc))
        return;
    StraightenText(pDoc);
    const CPoint textAt = PlaceOf(pDoc, m_pText), curveAt = PlaceOf(pDoc, m_pShape);
    CPage* pPage = pDoc->m_pCurrentPage;
    AddAndDo(new CMoveObjectTask(pDoc, pPage->GetSelectionGroup(), curveAt.x - textAt.x, curveAt.y - textAt.y));
    AddAndDo(new CSendToFrontTask(pDoc));
    // The deformation task finds the text and the curve in its selection.
    pPage->AddToSelection(m_pShape, 1);

    CComplexDraw* pCurve = CComplexDraw::AsComplex(m_pShape);
    const int segments = pCurve ? std::max(pCurve->GetBezierCount(), 0) : 0;
    // A chain of n Bezier segments has 3n + 1 control points, and one more entry carries the
    // flags. Two segments give 8 entries, the flags in the last.
    std::vector<POINT> points(size_t(3 * segments + 2), POINT{0, 0});
    if (segments > 0)
        pCurve->GetControlPoints(points.data());
    points.back().x = (secondFlag << 8) | firstFlag;
    AddAndDo(new CSpesTaskCourbe(pDoc, points.data(), int(points.size())));
    KeepFinalPoints();
}
