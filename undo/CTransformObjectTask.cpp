/*
 * Transforms the selection in place, or makes a series of copies, each a step further than the one
 * before and optionally graded in colour. The constructor builds the copies, already transformed
 * and coloured, and records the marks and colours of the originals. Do then only has to insert the
 * copies in the page or, when none were asked for, transforms the selection itself; Undo takes the
 * same branch backwards. The copies belong to the task while they are out of the page, which
 * m_bOwnsCopies tracks.
 */
#include "undo/CTransformObjectTask.h"

#include "document/CUserServices.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CSettings.h"
#include "document/CPageViewLink.h"

UINT TransformTaskLabel(int kind)
{
    switch (kind) {
    case kTransformRotate: return 51473;
    case kTransformSlantX:
    case kTransformSlantY: return 51474;
    case kTransformScaleX:
    case 5:
    case kTransformScale:
    case kTransformAxisScale: return 51475;
    case kTransformReflect: return 51476;
    case kTransformTranslate: return 51477;
    default: return 51478;
    }
}

namespace {

CRect RectAt(CDraw* pObject, CPoint at)
{
    CRect rc;
    pObject->GetRect(&rc);
    rc.OffsetRect(at.x, at.y);
    return rc;
}

// The transformed mark has no setter besides MarkTransformed, and undo
// gives back a 0: the member is reached through a class derived from CDraw.
struct TransformedMark : CDraw {
    // Naming the member through TransformedMark satisfies protected access, while the pointer
    // keeps the type of the class that declares it and so fits a plain CDraw.
    static void Set(CDraw* pObject, int mark) { pObject->*(&TransformedMark::m_nTransformed) = mark; }
};

void SetTransformedMark(CDraw* pObject, int mark) { TransformedMark::Set(pObject, mark); }

void Invalidate(CPageViewLink* pView, const CRect& rc)
{
    if (pView)
        pView->InvalidateDocRect(rc, FALSE, 1);
}

} // namespace

CTransformObjectTask::CTransformObjectTask(CTavixDoc* pDoc, const TransformRequest& r)
    : CTaskTmpGroup(pDoc), m_nKind(r.kind), m_nSecondKind(r.secondKind),
      m_nCopyCount(r.copies > 0 ? r.copies : 0), m_a(r.value1), m_b(r.value2), m_c(r.value3),
      m_center(r.centreX, r.centreY), m_step(r.offset[0], r.offset[1]), m_nColorMode(r.colorFlag),
      m_startRgb{r.firstColor[0], r.firstColor[1], r.firstColor[2]},
      m_endRgb{r.lastColor[0], r.lastColor[1], r.lastColor[2]}
{
    const int startRed = r.firstColor[0], colorMode = r.colorFlag, kind = r.kind;
    // A negative first red turns the colouring off, here as well as in MakeCopy and Do.
    if (m_nCopyCount != 0 && colorMode != 0 && startRed >= 0)
        m_startColor = RGB(r.firstColor[0], r.firstColor[1], r.firstColor[2]);
    // Undo gives the marks back: the page's record then reads as before.
    for (POSITION pos = m_savedSelection.GetLastChildPosition(nullptr); pos;)
        if (CDraw* p = m_savedSelection.GetPrevChild(&pos)) {
            m_formerMarks.emplace_back(p, p->IsMarkedTransformed());
            p->MarkTransformed();
        }

    // Recorded only when Do will recolour the originals; otherwise the list stays empty and
    // RestoreOriginalColors does nothing.
    if (m_nCopyCount != 0 && startRed >= 0 && colorMode != 0)
        for (POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr); pos;)
            RecordOriginalColors(m_savedSelection.GetNextChild(&pos));

    m_copies.reserve(size_t(m_nCopyCount));
    // For 4 copies the progress goes 0, 25, 50, 75. A reflection with 4 copies leaves out step 2,
    // so steps 1, 3 and 4 are made.
    for (int i = 1; i <= m_nCopyCount; ++i) {
        UserServices().SetProgressPos(100 * (i - 1) / m_nCopyCount);
        // The middle step of a reflection would lie flat on its axis.
        if (kind == kTransformReflect && 2 * i == m_nCopyCount)
            continue;
        MakeCopy(pDoc, i);
    }
    m_transformed.CopyFrom(&m_savedSelection, FALSE);
}

CTransformObjectTask::~CTransformObjectTask()
{
    // A task dropped after Do must leave its copies alone, for they stand in the page; only those
    // undone or not yet placed are freed.
    if (m_bOwnsCopies)
        for (CDraw* p : m_copies)
            delete p;
}

COperation CTransformObjectTask::MainOperation(int step) const
{
    // Scale factors are spread over the steps, so a factor of 3 with 4 copies gives 1.5, 2, 2.5
    // and 3; angles add up, so 30 gives 30, 60, 90 and 120. Without copies n and i are both 1 and
    // the plain values come out.
    const int n = m_nCopyCount ? m_nCopyCount : 1;
    // A double, so that i / n in the reflection keeps its fraction: step 1 of 4 gives 0.75, not 1.
    const double i = m_nCopyCount ? step : 1;
    switch (m_nKind) {
    case kTransformAxisScale:
        return COperation(m_nKind, 1 - i * (1 - m_a) / n, m_center.x, m_center.y,
                          1 - i * (1 - m_b) / n, m_c);
    case kTransformScale:
        return COperation(m_nKind, 1 - i * (1 - m_a) / n, m_center.x, m_center.y,
                          1 - i * (1 - m_b) / n, 0.0);
    case kTransformReflect:
        return COperation(m_nKind, m_a, m_center.x, m_center.y,
                          m_nCopyCount ? 1 - i / n : m_b, 0.0);
    default: return COperation(m_nKind, i * m_a, m_center.x, m_center.y);
    }
}

COperation CTransformObjectTask::SecondOperation(int step) const
{
    const double i = m_nCopyCount ? step : 1;
    return COperation(m_nSecondKind, i * m_b, m_center.x, m_center.y);
}

COLORREF CTransformObjectTask::GradientColor(int step) const
{
    // From red 0 to 200 with 4 copies, step 1 gives 50 and step 4 the full 200; the start colour
    // itself is left to the originals, which take it in Do. The copy count must not be 0 here.
    const double t = double(step) / m_nCopyCount;
    int rgb[3];
    for (int k = 0; k < 3; ++k)
        rgb[k] = int(m_startRgb[k] * (1 - t) + m_endRgb[k] * t);
    // Same layout as PALETTERGB: 2 in the top byte, then blue, green and, lowest, red.
    return 0x02000000 + COLORREF(rgb[2]) * 65536 + COLORREF(rgb[1]) * 256 + COLORREF(rgb[0]);
}

void CTransformObjectTask::MakeCopy(CTavixDoc* pDoc, int step)
{
    CDraw* pCopy = m_savedSelection.Clone();
    if (!pCopy)
        return;
    // A failed clone adds to neither list, so m_copies and m_copySteps stay parallel.
    m_copies.push_back(pCopy);
    m_copySteps.push_back(step);
    pCopy->SetParent(pDoc->m_pCurrentPage);
    if (m_nKind != 0)
        pCopy->Transform(MainOperation(step), TRUE, TRUE, TRUE);
    if (m_nSecondKind != 0)
        pCopy->Transform(SecondOperation(step), TRUE, TRUE, TRUE);
    if (m_startRgb[0] < 0)
        return;
    CSettings settings;
    pCopy->GetSettings(&settings);
    settings.m_fillColor = GradientColor(step);
    if (m_nColorMode == 2)
        settings.m_lineColor = settings.m_fillColor;
    pCopy->ApplySettings(settings, m_nColorMode == 2 ? 11 : 8, TRUE);
}

// A group is recorded ahead of its members; the backward walk in RestoreOriginalColors depends on
// that to reach the members first.
void CTransformObjectTask::RecordOriginalColors(CDraw* pObject)
{
    CSettings settings;
    pObject->GetSettings(&settings);
    m_originalColors.push_back({pObject, settings.m_fillColor, settings.m_lineColor});
    if (CComplexDraw* pComplex = CComplexDraw::AsComplex(pObject))
        for (POSITION pos = pComplex->GetFirstChildPosition(nullptr); pos;)
            RecordOriginalColors(pComplex->GetNextChild(&pos));
}

// Children first, so that a group's own colours do not spread over them.
void CTransformObjectTask::RestoreOriginalColors()
{
    for (auto it = m_originalColors.rbegin(); it != m_originalColors.rend(); ++it) {
        CSettings settings;
        it->pObject->GetSettings(&settings);
        settings.m_fillColor = it->fill;
        settings.m_lineColor = it->line;
        it->pObject->ApplySettings(settings, 11, FALSE);
    }
}

// The copy's step offset, turned with the step's operations about the
// centre (scalings keep it as it is), from the selection's origin.
CPoint CTransformObjectTask::CopyPlace(size_t k) const
{
    // k counts copies, not steps: where step 2 was skipped, copy 1 belongs to step 3.
    const int step = m_copySteps[k];
    // With an offset of (10, 0), step 3 starts as (30, 0). It is set at the centre, transformed
    // and the centre taken off again, so that only the offset itself turns and not its distance
    // from the page's origin.
    POINT p{step * m_step.x, step * m_step.y};
    if (m_nKind != 0 && m_nKind != kTransformScale) {
        p.x += m_center.x;
        p.y += m_center.y;
        CTransformator(MainOperation(step)).TransformPoints(&p, 1, FALSE);
        if (m_nSecondKind != 0)
            CTransformator(SecondOperation(step)).TransformPoints(&p, 1, FALSE);
        p.x -= m_center.x;
        p.y -= m_center.y;
    }
    return CPoint(p.x + m_ptSelectionOrigin.x, p.y + m_ptSelectionOrigin.y);
}

void CTransformObjectTask::PlaceCopies(CTavixDoc*, CPage* pPage)
{
    CPageViewLink* pView = pPage->GetView();
    for (size_t k = 0; k < m_copies.size(); ++k) {
        CDraw* pCopy = m_copies[k];
        const CPoint at = CopyPlace(k);
        const POINT offset = at;
        pPage->AddOffsetsHead(&offset);
        pPage->InsertObject(at.x, at.y, pCopy, FALSE);
        pCopy->SetParent(pPage);
        pCopy->RecalcBounds(at.x, at.y, 1);
        pPage->InvalidateClones();
        Invalidate(pView, RectAt(pCopy, at));
    }
    m_bOwnsCopies = FALSE;
}

void CTransformObjectTask::RemoveCopies(CPage* pPage)
{
    CPageViewLink* pView = pPage->GetView();
    for (size_t k = 0; k < m_copies.size(); ++k) {
        CDraw* pCopy = m_copies[k];
        const CPoint at = CopyPlace(k);
        pCopy->RecalcBounds(at.x, at.y, 1);
        Invalidate(pView, RectAt(pCopy, at));
        CComplexDraw* pParent = CComplexDraw::AsComplex(pCopy->CDraw::GetParent());
        if (!pParent)
            continue;
        if (pCopy->HasClones(FALSE))
            pCopy->InvalidateClones();
        pParent->RemoveChild(pCopy, FALSE);
    }
    // The copies stay alive for a redo, and from here on they are the destructor's to free.
    m_bOwnsCopies = TRUE;
}

void CTransformObjectTask::TransformSelection()
{
    m_gradientPoints.Clear();
    for (POSITION pos = m_transformed.GetFirstChildPosition(nullptr); pos;) {
        CDraw* p = m_transformed.GetNextChild(&pos);
        m_gradientPoints.Keep(p);
        POSITION first = nullptr;
        p->GetFirstTransformPosition(first);
        // Asked before Transform adds a record: an object that has none yet hands over its present
        // gradient point as the one from before its records.
        if (!first) {
            CSettings settings;
            p->CDraw::GetSettings(&settings);
            p->KeepGradientBeforeRecords(settings.m_gradientPoint);
        }
    }
    // Main operation, second operation and offset go on in this order, one record each;
    // UntransformSelection has to take off just as many.
    if (m_nKind != 0)
        m_transformed.Transform(MainOperation(1), TRUE, TRUE, TRUE);
    if (m_nSecondKind != 0)
        m_transformed.Transform(SecondOperation(1), TRUE, TRUE, TRUE);
    if (m_step != CPoint(0, 0))
        m_transformed.Transform(COperation(kTransformTranslate, m_step.x, 0, 0, m_step.y), TRUE,
                                TRUE, TRUE);
}

void CTransformObjectTask::Do(CTavixDoc* pDoc)
{
    // Without copies the selection is rebuilt once, after its transformation.
    CPage* pPage = EnterRebuiltPage(pDoc, !m_copies.empty());
    if (!pPage)
        return;
    // When copies were asked for but none could be made, neither branch runs and the selection
    // stays as it is.
    if (!m_copies.empty()) {
        PlaceCopies(pDoc, pPage);
        if (m_nColorMode != 0 && m_startRgb[0] >= 0) {
            CSettings settings;
            m_transformed.GetSettings(&settings);
            settings.m_fillColor = m_startColor;
            if (m_nColorMode == 2)
                settings.m_lineColor = m_startColor;
            m_transformed.ApplySettings(settings, m_nColorMode == 2 ? 11 : 8, TRUE);
        }
    } else if (m_nCopyCount == 0) {
        TransformSelection();
    }
    for (auto& [object, mark] : m_formerMarks)
        object->MarkTransformed();
    ReselectAfterTransform(pDoc, FALSE);
}

void CTransformObjectTask::UntransformSelection(CTavixDoc* pDoc, CPage* pPage)
{
    // Must match the Transform calls of TransformSelection: a rotation with an offset gives 1 + 0
    // + 1 = 2. Each removal at 0 brings the next newest record to the front.
    const int count = (m_step != CPoint(0, 0)) + (m_nSecondKind != 0) + (m_nKind != 0);
    for (int k = 0; k < count; ++k)
        m_transformed.RemoveTransformAt(0);
    // The geometry is rebuilt once, after the last removal; the gradient points follow, so that
    // the rebuilding cannot overwrite them.
    m_transformed.TransformGeometry(TRUE, TRUE);
    m_gradientPoints.Restore();
    RestoreSelection(pDoc, FALSE);
    pPage->GetSelectionGroup()->PushOffsetsToParents(TRUE);
    m_transformed.CopyFrom(&m_savedSelection, FALSE);
}

void CTransformObjectTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return;
    CTmpGroup* pGroup = pPage->GetSelectionGroup();
    const bool transformsSelection = m_nCopyCount == 0;
    if (transformsSelection) {
        m_transformed.RecalcBounds(m_ptSelectionOrigin.x, m_ptSelectionOrigin.y, 1);
        Invalidate(pPage->GetView(), RectAt(&m_transformed, m_ptSelectionOrigin));
    } else {
        RemoveCopies(pPage);
        RestoreOriginalColors();
    }
    RestoreSelectionAndClones(pDoc, TRUE);
    pGroup->Refresh();
    pGroup->ReflowWithoutWrap();
    // The objects still stand transformed: where they stand is repainted too.
    if (transformsSelection)
        Invalidate(pPage->GetView(), pPage->GetSelectionRect());
    if (transformsSelection)
        UntransformSelection(pDoc, pPage);
    else {
        RestoreSelection(pDoc, FALSE);
        pGroup->PushOffsetsToParents(TRUE);
        m_transformed.CopyFrom(&m_savedSelection, FALSE);
    }
    // The text is laid out only now that the objects are back in their places, since it wraps
    // around where they stand.
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pMember = pGroup->GetNextChild(&pos);
        ReflowTextAround(pMember);
        pMember->SetManagerMark(kManagerLook);
    }
    for (auto& [object, mark] : m_formerMarks)
        SetTransformedMark(object, mark);
    ReselectAfterTransform(pDoc, TRUE);
}
