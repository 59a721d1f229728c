/*
 * Undoable edits of a picture's image, together with the helpers that keep and give back its
 * former state. A task records the old state in its constructor, before the first Do changes
 * anything. Do and Undo then bring back the recorded selection, find the picture, change it, mark
 * its display cache as stale and leave the selection again. Tasks that look the picture up through
 * FirstPictureOf do so on each run instead of keeping a pointer, and do nothing to the image when
 * it returns null. The frame task differs: it holds its picture and swaps state with it.
 */
#include "undo/CPictureTasks.h"

#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CSettings.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransfItem.h"
#include "pictures/CTvxBmp.h"
#include "resources/StringIds.h"
#include "undo/CKeptGradientPoints.h"

#include <algorithm>

CTvxBmp* FirstPictureOf(CTmpGroup* pSelection)
{
    POSITION pos = pSelection ? pSelection->GetFirstChildPosition(nullptr) : nullptr;
    CDraw* pObject = pos ? pSelection->GetNextChild(&pos) : nullptr;
    return pObject && pObject->IsPicture() && pObject->IsKindOf(RUNTIME_CLASS(CTvxBmp))
               ? static_cast<CTvxBmp*>(pObject)
               : nullptr;
}

// No real zoom is negative, so the cached image cannot match the next zoom asked for.
void ResetDisplayCache(CTvxBmp& picture) { picture.m_dCacheZoom = -1.0; }

CRect ClampedInto(const CRect& r, const CRect& bounds)
{
    // With bounds (0, 0, 100, 80), the rectangle (-5, 10, 120, 90) becomes (0, 10, 100, 80). One
    // lying wholly outside collapses onto an edge: left 150 and right 200 both become 100, leaving
    // no width.
    auto clamp = [](LONG v, LONG low, LONG high) { return v < low ? low : (v >= high ? high : v); };
    return CRect(clamp(r.left, bounds.left, bounds.right), clamp(r.top, bounds.top, bounds.bottom),
                 clamp(r.right, bounds.left, bounds.right), clamp(r.bottom, bounds.top, bounds.bottom));
}

void KeptPicture::Take(CTvxBmp& picture, bool bWithTransforms)
{
    picture.m_dib.CopyTo(&dib);
    base = picture.BaseRect();
    CSettings settings;
    // The qualified call reads the settings at CDraw level, whatever a derived class would answer.
    picture.CDraw::GetSettings(&settings);
    gradient = settings.m_gradientPoint;
    if (bWithTransforms)
        pTransforms = std::make_unique<KeptTransforms>(picture);
}

void KeptPicture::Restore(CTvxBmp& picture) const
{
    // The order matters. The transformation list must be back before SetCropRect rebuilds the
    // geometry, and the gradient point is set after that rebuild because the rebuild would shift
    // it. The owner is set after the copy so that the data refers to this picture.
    picture.m_dib.Clear();
    dib.CopyTo(&picture.m_dib);
    picture.m_dib.m_pOwner = &picture;
    if (pTransforms)
        pTransforms->Restore(picture);
    picture.SetCropRect(base.left, base.top, base.right, base.bottom);
    CKeptGradientPoints::SetOwnGradientPoint(&picture, gradient);
    ResetDisplayCache(picture);
}

KeptTransforms::KeptTransforms(CDraw& object)
{
    POSITION pos = nullptr;
    object.GetFirstTransformPosition(pos);
    while (pos) {
        const CTransfItem* p = object.GetNextTransform(pos);
        auto* pCopy = new CTransfItem(p->m_center.x, p->m_center.y, p->m_a, p->m_b, p->m_c, p->m_kind,
                                      p->m_bAboutCenter);
        // The constructor above does not take the deformation, so it is handed over separately;
        // without this line a restored object would lose it.
        pCopy->SetDeformation(p->m_pDeformation);
        m_items.AddTail(pCopy);
    }
}

KeptTransforms::~KeptTransforms()
{
    // The list holds bare pointers and does not free what they point to.
    while (!m_items.IsEmpty())
        delete m_items.RemoveHead();
}

void KeptTransforms::Restore(CDraw& object) const
{
    object.RemoveAllTransforms();
    object.CopyTransforms(m_items);
}

void RestoreEffects(CTvxBmp& picture, const std::vector<SEffet>& effects)
{
    picture.m_dib.RemoveEffect(-2);
    // With no effect to add, the loop below never runs, so the plain image and the geometry are
    // refreshed here instead.
    if (effects.empty()) {
        picture.m_dib.ApplyEffects();
        picture.m_dib.UpdateDisplayBitmap(0);
        picture.TransformGeometry(TRUE, FALSE);
    }
    // Only the last effect asks for the update: three effects pass false, false, true, and the
    // costly work happens once.
    for (size_t i = 0; i < effects.size(); ++i)
        picture.AddEffect(effects[i], i + 1 == effects.size());
    ResetDisplayCache(picture);
}

// -- Colour adjustments. --

CDIBPropertiesTask::CDIBPropertiesTask(CTavixDoc* pDoc, int brightness, int contrast, int saturation, int hue)
    : CTaskTmpGroup(pDoc)
{
    m_new.Set(brightness, contrast, saturation, hue);
    if (!pDoc->m_pCurrentPage)
        return;
    RestoreSelectionAndGroupChildren(pDoc, TRUE);
    CTmpGroup* pSelection = pDoc->m_pCurrentPage->GetSelectionGroup();
    // Recorded first to last, one entry a member even when it is no picture, so that positions in
    // m_old match positions in the selection.
    for (POSITION pos = pSelection->GetFirstChildPosition(nullptr); pos;) {
        CDIBProperties old;
        pSelection->GetNextChild(&pos)->GetColorAdjustments(&old);
        m_old.push_back(old);
    }
}

void CDIBPropertiesTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    for (POSITION pos = pSelection->GetLastChildPosition(nullptr); pos;)
        pSelection->GetPrevChild(&pos)->SetColorAdjustments(m_new.m_nBrightness, m_new.m_nContrast,
                                                           m_new.m_nSaturation, m_new.m_nHue);
    LeaveSelection(pDoc);
    RefreshContextBars(pDoc);
}

void CDIBPropertiesTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    // Both walks run backwards from the end, which pairs each member with its own entry: for
    // members A, B, C, the values recorded for C go back first. The second test stops the loop
    // when fewer values than members were recorded, as when there was no current page.
    auto old = m_old.rbegin();
    for (POSITION pos = pSelection->GetLastChildPosition(nullptr); pos && old != m_old.rend(); ++old)
        pSelection->GetPrevChild(&pos)->SetColorAdjustments(old->m_nBrightness, old->m_nContrast,
                                                           old->m_nSaturation, old->m_nHue);
    LeaveSelection(pDoc);
    RefreshContextBars(pDoc);
}

const char* CDIBPropertiesTask::GetName() { return LoadName(IDS_UNDO_PICTURE_PROPERTIES); }

// -- Resolution. --

CChangeDPIBitmapTask::CChangeDPIBitmapTask(CTavixDoc* pDoc, double factor, int flag)
    : CTaskTmpGroup(pDoc), m_dFactor(factor), m_nFlag(flag)
{
    if (CTvxBmp* pPicture = FirstPictureOf(&m_savedSelection))
        m_old.Take(*pPicture, true);
}

void CChangeDPIBitmapTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection)) {
        pPicture->ChangeResolution(m_dFactor, m_nFlag);
        pPicture->TransformGeometry(FALSE, FALSE);
        ResetDisplayCache(*pPicture);
    }
    LeaveSelection(pDoc);
}

void CChangeDPIBitmapTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    // pTransforms is filled only when the constructor found a picture, so it also tells whether
    // there is anything to give back. Restoring from an empty copy would wipe the image.
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection); pPicture && m_old.pTransforms)
        m_old.Restore(*pPicture);
    LeaveSelection(pDoc);
}

const char* CChangeDPIBitmapTask::GetName() { return LoadName(IDS_UNDO_REDUCE_RESOLUTION); }

// -- Crop. --

CCropDIBTask::CCropDIBTask(CTavixDoc* pDoc, RECT crop) : CTaskTmpGroup(pDoc), m_rcCrop(crop)
{
    CTvxBmp* pPicture = FirstPictureOf(&m_savedSelection);
    if (!pPicture)
        return;
    m_old.Take(*pPicture, false);
    CRect rc;
    pPicture->GetRect(&rc);
    // Clamping needs the picture's rectangle as it is before the crop; a redo then uses the same
    // stored result.
    m_rcCrop = ClampedInto(m_rcCrop, rc);
}

void CCropDIBTask::Do(CTavixDoc* pDoc)
{
    GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    RestoreSelection(pDoc, FALSE);
    CTmpGroup* pSelection = pDoc->m_pCurrentPage->GetSelectionGroup();
    pSelection->Refresh();
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection)) {
        pPicture->CropImage(m_rcCrop.left, m_rcCrop.top, m_rcCrop.right, m_rcCrop.bottom, TRUE);
        ResetDisplayCache(*pPicture);
    }
    RestoreSelection(pDoc, FALSE);
    pSelection->Refresh();
}

void CCropDIBTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    // An unallocated original means that nothing was kept, and Restore would then clear the
    // picture.
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection); pPicture && m_old.dib.m_bmpOriginal.Flags.Allocated)
        m_old.Restore(*pPicture);
    LeaveSelection(pDoc);
}

const char* CCropDIBTask::GetName() { return LoadName(IDS_UNDO_CROP_PICTURE); }

// -- Removing effects. --

CEffetRemoveTask::CEffetRemoveTask(CTavixDoc* pDoc, CTvxBmp* pPicture, int count, const int* indices)
    : CTaskTmpGroup(pDoc)
{
    // The list is read from pPicture, while Do and Undo use the first member of the selection, so
    // the two must be the same object.
    if (pPicture)
        pPicture->m_dib.GetEffects(m_oldEffects);
    const int size = int(m_oldEffects.size());
    // Negative indices have to go, since RemoveEffect gives -1 and -2 meanings of their own. With
    // four effects, {3, 1, 3, 9} ends up as {1, 3}.
    for (int i = 0; indices && i < count; ++i)
        if (indices[i] >= 0 && indices[i] < size)
            m_indices.push_back(indices[i]);
    std::sort(m_indices.begin(), m_indices.end());
    m_indices.erase(std::unique(m_indices.begin(), m_indices.end()), m_indices.end());
}

void CEffetRemoveTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection)) {
        // The highest index goes first so that the lower ones still point at the right effects.
        // Taking 3 and then 1 from A, B, C, D leaves A, C; taking 1 first would shift D to 2, and
        // index 3 would miss it.
        for (auto it = m_indices.rbegin(); it != m_indices.rend(); ++it)
            if (*it < int(pPicture->m_dib.m_effects.size()))
                pPicture->m_dib.RemoveEffect(*it);
        pPicture->m_dib.ApplyEffects();
        pPicture->m_dib.UpdateDisplayBitmap(0);
        pPicture->TransformGeometry(TRUE, FALSE);
        ResetDisplayCache(*pPicture);
    }
    LeaveSelection(pDoc);
}

void CEffetRemoveTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, TRUE);
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection))
        RestoreEffects(*pPicture, m_oldEffects);
    LeaveSelection(pDoc);
}

const char* CEffetRemoveTask::GetName() { return LoadName(IDS_UNDO_REMOVE_EFFECTS); }

// -- Transparency. --

void KeptTransparency::Take(const CDIB& dib)
{
    mode = dib.GetTransparency(&alpha, &colour);
    if (mode == CDIB::kAlphaMask && alpha.Flags.Allocated)
        L_InvertBitmap(&alpha); // the picture hands the mask out inverted
}

void KeptTransparency::Restore(CDIB& dib) const
{
    switch (mode) {
    case CDIB::kColorKey:
        dib.SetTransparentColor(colour);
        break;
    case CDIB::kAlphaMask:
        if (alpha.Flags.Allocated) {
            // FALSE makes the kept mask replace the present one instead of being combined with it.
            dib.SetAlphaMask(&alpha, FALSE);
            break;
        }
        // A mask mode without a mask bitmap is treated as opaque.
        [[fallthrough]];
    default:
        dib.RemoveAlpha();
        break;
    }
}

CTransparentDIBTask::CTransparentDIBTask(CTavixDoc* pDoc, int kind, int value, int x, int y, int contiguous,
                                         int keep)
    : CTaskTmpGroup(pDoc), m_nValue(value), m_nKind(kind), m_bKeep(keep), m_bContiguous(contiguous), m_point(x, y)
{
    if (CTvxBmp* pPicture = FirstPictureOf(&m_savedSelection))
        m_old.Take(pPicture->m_dib);
}

void CTransparentDIBTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection)) {
        // Kinds other than -1 and 3 go to SetShapeTransparency unchanged. Only kind 3 uses the
        // recorded point and the contiguous flag.
        if (m_nKind == -1)
            pPicture->m_dib.RemoveAlpha();
        else if (m_nKind == 3)
            pPicture->MakeColorTransparent(m_point, m_bContiguous, m_nValue, m_bKeep);
        else
            pPicture->m_dib.SetShapeTransparency(m_nValue, m_nKind, m_bKeep);
        ResetDisplayCache(*pPicture);
    }
    LeaveSelection(pDoc);
}

void CTransparentDIBTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection)) {
        m_old.Restore(pPicture->m_dib);
        ResetDisplayCache(*pPicture);
    }
    LeaveSelection(pDoc);
}

const char* CTransparentDIBTask::GetName() { return LoadName(IDS_UNDO_TRANSPARENCY); }

CAlphaDIBTask::CAlphaDIBTask(CTavixDoc* pDoc, struct_LEAD_Bitmap* pMask, int combine)
    : CTaskTmpGroup(pDoc), m_bCombine(combine)
{
    CTvxBmp* pPicture = FirstPictureOf(&m_savedSelection);
    if (pPicture)
        m_old.Take(pPicture->m_dib);
    if (!pMask)
        return;
    // This writes into the caller's bitmap, and it must come before the copy so that the task's
    // own mask includes the selection.
    if (pPicture)
        pPicture->m_dib.ApplySelectionToMask(pMask);
    L_CopyBitmap(&m_mask, pMask);
}

void CAlphaDIBTask::Do(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    // Without a mask given to the constructor, m_mask is unallocated and the picture is left as it
    // is.
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection); pPicture && m_mask.Flags.Allocated) {
        pPicture->m_dib.SetAlphaMask(&m_mask, m_bCombine);
        ResetDisplayCache(*pPicture);
    }
    LeaveSelection(pDoc);
}

void CAlphaDIBTask::Undo(CTavixDoc* pDoc)
{
    CTmpGroup* pSelection = EnterSelection(pDoc, FALSE);
    if (CTvxBmp* pPicture = FirstPictureOf(pSelection)) {
        m_old.Restore(pPicture->m_dib);
        ResetDisplayCache(*pPicture);
    }
    LeaveSelection(pDoc);
}

const char* CAlphaDIBTask::GetName() { return LoadName(IDS_UNDO_TRANSPARENCY); }

// -- Frame. --

CEncadreBmpTask::CEncadreBmpTask(CTavixDoc* pDoc, CTvxBmp* pPicture, const CCadre* pFrame)
    : CTaskTmpGroup(pDoc), m_pPicture(pPicture), m_bRemove(pFrame == nullptr)
{
    if (pFrame)
        m_frame = *pFrame;
}

void CEncadreBmpTask::Do(CTavixDoc* pDoc)
{
    EnterSelection(pDoc, TRUE);
    if (m_pPicture) {
        CCadre current;
        CCadre* pCurrent = &current;
        // The present frame must be read before it is replaced, as it is what the next run puts
        // back.
        const BOOL hadFrame = m_pPicture->m_dib.CopyFrameTo(&pCurrent);
        if (m_bRemove)
            m_pPicture->m_dib.RemoveFrame();
        else
            m_pPicture->m_dib.SetFrame(m_frame);
        ResetDisplayCache(*m_pPicture);
        // Do and Undo are the same swap, so they must alternate. Setting a frame on a bare picture
        // leaves m_bRemove true; the next run removes that frame, stores it here and turns
        // m_bRemove false, ready for a redo.
        m_frame = current;
        m_bRemove = !hadFrame;
    }
    LeaveSelection(pDoc);
}

const char* CEncadreBmpTask::GetName() { return LoadName(IDS_UNDO_PICTURE_FRAME); }
