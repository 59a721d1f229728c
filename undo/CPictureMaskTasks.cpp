/*
 * Three undoable edits that join a picture to a second object. The masking and combining tasks
 * build themselves from sub-tasks that run at once in the constructor, because later steps measure
 * or select what earlier ones left behind. Steps that act on the page's selection need SelectOnly
 * on their target first. What the sub-tasks do not cover, the shape's name and the combine effect,
 * is handled in Do and Undo around the base class calls. The crop task has no sub-tasks: it works
 * out its rectangle once and reuses it on each run.
 */
#include "undo/CPictureMaskTasks.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "pictures/CTvxBmp.h"
#include "pictures/SEffet.h"
#include "resources/StringIds.h"
#include "undo/CChangeZorderTask.h"
#include "undo/CComplexTypeTask.h"
#include "undo/CDeleteObjectTask.h"
#include "undo/CGroupTask.h"
#include "undo/CMoveObjectTask.h"
#include "undo/CStepZorderTask.h"
#include "undo/CTaskMoveTmpGroup.h"
#include "undo/CTransformObjectTask.h"
#include "undo/TransformRequest.h"

namespace {

// The object alone in the page's selection.
void SelectOnly(CPage* pPage, CDraw* pObject)
{
    pPage->SelectObject(pObject, FALSE);
    pPage->GetSelectionGroup()->Refresh();
}

// Scales the selection by fx, fy about its centre.
CTask* ScaleTask(CTavixDoc* pDoc, double fx, double fy)
{
    // The rectangle is that of the current selection, so the caller must have run SelectOnly on
    // the object to scale. The factors are ratios: 0.5 halves a side.
    CRect selection;
    pDoc->m_pCurrentPage->GetSelectionGroup()->GetRect(&selection);
    const CPoint centre = selection.CenterPoint();
    TransformRequest scale;
    scale.kind = 6;
    scale.value1 = fx;
    scale.value2 = fy;
    scale.centreX = centre.x;
    scale.centreY = centre.y;
    for (int i = 0; i < 3; ++i)
        scale.firstColor[i] = scale.lastColor[i] = 0x02000000;
    return new CTransformObjectTask(pDoc, scale);
}

bool IsMaskablePicture(CDraw* pObject) { return pObject->IsPicture() || pObject->IsWmf() || pObject->IsEmf(); }

} // namespace

// -- Masking. --

CMasqueBMPTask::CMasqueBMPTask(CTavixDoc* pDoc, int mode, int invert) : CMultiTask(pDoc), m_bInvert(invert)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage)
        return;
    CTmpGroup* pSelection = pPage->GetSelectionGroup();
    CDraw* pPicture = nullptr;
    CDraw* pShape = nullptr;
    // With more than two members the first of each in selection order wins.
    for (POSITION pos = pSelection->GetLastChildPosition(nullptr); pos;) {
        CDraw* pMember = pSelection->GetPrevChild(&pos);
        (IsMaskablePicture(pMember) ? pPicture : pShape) = pMember;
    }
    if (!pPicture || !pShape)
        return;
    m_pShape = pShape;
    m_strFormerShapeName = pShape->GetInternalName();
    m_strShapeName = mode != 0 ? "Adjust" : "";
    pShape->SetInternalName(m_strShapeName);
    if (auto* pParent = CComplexDraw::AsComplex(pPicture->GetParent()); pParent && pParent == pPage) {
        // The neighbour is noted before anything moves. The shape cannot serve as the mark, since
        // it ends up inside the new group, so its own neighbour is taken instead.
        m_pStackingPlace = pParent->GetChildBefore(pPicture);
        if (m_pStackingPlace == pShape)
            m_pStackingPlace = pParent->GetChildBefore(pShape);
    }
    if (mode == 2) {
        const CRect shape = PageRectOf(pPage, pShape), picture = PageRectOf(pPage, pPicture);
        if (picture.Width() > 0 && picture.Height() > 0) {
            // A shape of 200 by 100 and a picture of 400 by 400 give the factors 0.5 and 0.25,
            // which bring the picture to the shape's size.
            SelectOnly(pPage, pPicture);
            AddAndDo(ScaleTask(pDoc, double(shape.Width()) / picture.Width(), double(shape.Height()) / picture.Height()));
        }
    }
    // A shape inside a group leaves it: the group is dissolved.
    while (pShape->GetParent() && pShape->GetParent() != pPage && CComplexDraw::AsComplex(pShape->GetParent())) {
        // Each pass dissolves the shape's present parent, so nested groups go one level at a time
        // until the page itself is the parent.
        SelectOnly(pPage, pShape->GetParent());
        AddAndDo(new CGroupTask(pDoc, FALSE));
    }
    // Both rectangles are measured again, as the scaling and ungrouping above may have changed
    // them.
    const CRect picture = PageRectOf(pPage, pPicture);
    const CRect shape = PageRectOf(pPage, pShape);
    CRect overlap;
    if (mode != 0 || !overlap.IntersectRect(picture, shape)) {
        // Mode 0 gets here only when the two do not meet. With the picture centred at (300, 200)
        // and the shape at (100, 50), the shape moves by (200, 150).
        const CPoint d(picture.CenterPoint().x - shape.CenterPoint().x, picture.CenterPoint().y - shape.CenterPoint().y);
        SelectOnly(pPage, pShape);
        AddAndDo(new CMoveObjectTask(pDoc, pSelection, d.x, d.y));
        if (mode == 1 && shape.Width() > 0 && shape.Height() > 0) {
            SelectOnly(pPage, pShape);
            // Scaling works about the centre, so doing it after the move keeps the two centres
            // together. The rectangle dates from before the move, but only its size is used.
            AddAndDo(ScaleTask(pDoc, double(picture.Width()) / shape.Width(), double(picture.Height()) / shape.Height()));
        }
    }
    SelectOnly(pPage, pShape);
    AddAndDo(new CSendToFrontTask(pDoc));
    pPage->SelectObject(pPicture, FALSE);
    pPage->SelectObject(pShape, TRUE);
    pSelection->Refresh();
    auto* pGroup = new CGroupTask(pDoc, TRUE);
    AddAndDo(pGroup);
    // The group can be asked for only after AddAndDo has run the sub-task that makes it.
    m_pGroup = pGroup->GetGroup();
    if (m_pGroup) {
        if (m_pStackingPlace) {
            SelectOnly(pPage, m_pGroup);
            AddAndDo(new CChangeZorderTask(pDoc, m_pStackingPlace));
        }
        AddAndDo(new CComplexTypeTask(pDoc, m_pGroup, m_bInvert ? kInvertedMask : kMaskedPicture));
        SelectOnly(pPage, m_pGroup);
    }
    m_bRestoreAfter = FALSE;
    m_bRestoreBefore = TRUE;
}

void CMasqueBMPTask::Do(CTavixDoc* pDoc)
{
    if (m_pShape)
        m_pShape->SetInternalName(m_strShapeName);
    CMultiTask::Do(pDoc);
}

void CMasqueBMPTask::Undo(CTavixDoc* pDoc)
{
    // The reverse of Do, which sets the name before the sub-tasks run: here they are undone first
    // and the name follows.
    CMultiTask::Undo(pDoc);
    if (m_pShape)
        m_pShape->SetInternalName(m_strFormerShapeName);
}

const char* CMasqueBMPTask::GetName() { return LoadName(IDS_UNDO_MASK_PICTURE); }

// -- Mask adjustment. --

CAjustMaskTask::CAjustMaskTask(CTavixDoc* pDoc) : CTaskTmpGroup(pDoc)
{
    POSITION first = m_savedSelection.GetFirstChildPosition(nullptr);
    CComplexDraw* pGroup = first ? CComplexDraw::AsComplex(m_savedSelection.GetNextChild(&first)) : nullptr;
    if (!pGroup)
        return;
    CPoint pictureAt;
    CRect picture, crop;
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pChild = pGroup->GetNextChild(&pos);
        POINT at{0, 0};
        pGroup->GetDirectChildOffset(&at, pChild);
        if (pChild->IsPicture() && pChild->IsKindOf(RUNTIME_CLASS(CTvxBmp))) {
            m_pPicture = static_cast<CTvxBmp*>(pChild);
            m_old.Take(*m_pPicture, false);
            m_pPicture->GetRect(&picture);
            pictureAt = at;
        } else {
            pChild->GetBoundRect(&crop, FALSE);
            crop.OffsetRect(at.x, at.y);
        }
    }
    // Done after the loop because the picture may come after the shape. Shape bounds (0, 0, 50,
    // 40) at (30, 20) give (30, 20, 80, 60) in the group; a picture at (10, 10) turns that into
    // (20, 10, 70, 50) in its own coordinates.
    crop.OffsetRect(-pictureAt.x, -pictureAt.y);
    m_rcCrop = ClampedInto(crop, picture);
}

void CAjustMaskTask::Do(CTavixDoc* pDoc)
{
    EnterSelection(pDoc, FALSE);
    if (m_pPicture) {
        m_pPicture->CropImage(m_rcCrop.left, m_rcCrop.top, m_rcCrop.right, m_rcCrop.bottom, TRUE);
        ResetDisplayCache(*m_pPicture);
    }
    LeaveSelection(pDoc);
}

void CAjustMaskTask::Undo(CTavixDoc* pDoc)
{
    EnterSelection(pDoc, TRUE);
    if (m_pPicture)
        m_old.Restore(*m_pPicture);
    LeaveSelection(pDoc);
}

const char* CAjustMaskTask::GetName() { return LoadName(IDS_UNDO_MASK_PICTURE); }

// -- Combining. --

CCombiDIBTask::CCombiDIBTask(CTavixDoc* pDoc, CTvxBmp* pFirst, CTvxBmp* pSecond, int, int mode)
    : CMultiTask(pDoc), m_pFirst(pFirst), m_nMode(mode)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    if (!pPage || !pFirst || !pSecond || pFirst == pSecond)
        return;
    // Taken while the second picture is still on the page. When the constructor returns early this
    // is never filled, and the Allocated tests in Do and Undo then skip the effect.
    pSecond->m_dib.GetBitmap(&m_second, CDIB::kDisplay);
    SelectOnly(pPage, pSecond);
    AddAndDo(new CDeleteObjectTask(pDoc, 0));
    SelectOnly(pPage, pFirst);
    m_bRestoreAfter = TRUE;
    m_bRestoreBefore = TRUE;
}

void CCombiDIBTask::Do(CTavixDoc* pDoc)
{
    CMultiTask::Do(pDoc);
    if (!m_pFirst || !m_second.Flags.Allocated)
        return;
    if (CPage* pPage = pDoc->m_pCurrentPage)
        SelectOnly(pPage, m_pFirst);
    SEffet effect;
    effect.m_nType = SEffet::kCombine;
    effect.m_nParam3 = DWORD(m_nMode);
    // The effect gets a bitmap of its own on each run, so m_second stays with the task for the
    // next redo.
    effect.m_pBitmap = new struct_LEAD_Bitmap;
    L_CopyBitmap(effect.m_pBitmap, &m_second);
    m_pFirst->AddEffect(effect, TRUE);
    ResetDisplayCache(*m_pFirst);
}

void CCombiDIBTask::Undo(CTavixDoc* pDoc)
{
    if (m_pFirst && m_second.Flags.Allocated && !m_pFirst->m_dib.m_effects.empty()) {
        // The effect comes off before the base class brings the second picture back, the reverse
        // of Do. This counts on Do's effect still being the last one in the list.
        m_pFirst->m_dib.RemoveEffect(-1);
        m_pFirst->m_dib.ApplyEffects();
        m_pFirst->TransformGeometry(TRUE, FALSE);
        ResetDisplayCache(*m_pFirst);
    }
    CMultiTask::Undo(pDoc);
}

const char* CCombiDIBTask::GetName() { return LoadName(IDS_EFFECT_COMBINE); }
