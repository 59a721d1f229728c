/*
 * Replaces the picture of the first object in the saved selection, by one of two routes chosen by
 * the file's extension. On the raster route the constructor keeps the old picture and its place,
 * Do loads the new one into the same object, and Undo restores what was kept. On the metafile
 * route DoMetafile builds a replacement task that does and undoes the whole change. m_pSubTask
 * holds that task or, on the raster route, the mask-shape changes; once it exists, later runs
 * replay it instead of building it again.
 */
#include "undo/CChangeBitmapTask.h"

#include "document/CAppState.h"
#include "document/CPage.h"
#include "document/CTavixDoc.h"
#include "drawing/CClone.h"
#include "drawing/CComplexDraw.h"
#include "drawing/CTmpGroup.h"
#include "drawing/CTransformator.h"
#include "pictures/CTvxBmp.h"
#include "pictures/CTvxEmf.h"
#include "pictures/CTvxWmf.h"
#include "resources/StringIds.h"
#include "undo/CMultiTask.h"
#include "undo/CReplaceObjectTask.h"
#include "undo/CTransformDrawTask.h"

namespace {

// The limit used when the application state has no settings to give.
constexpr int kDefaultResMax = 150;

// The object's place in its parent.
CPoint PlaceInParent(CDraw* pObject)
{
    POINT at{0, 0};
    if (CComplexDraw* pParent = CComplexDraw::AsComplex(pObject->GetParent()))
        pParent->GetDirectChildOffset(&at, pObject);
    return at;
}

// Moves the object and its clones by d in their parents.
void MoveWithClones(CDraw* pObject, CSize d)
{
    if (d.cx == 0 && d.cy == 0)
        return;
    // Each clone is shifted from its own place in its own parent, not set to the object's
    // coordinates. One without a composite parent is left alone.
    auto move = [&d](CDraw* p) {
        CComplexDraw* pParent = CComplexDraw::AsComplex(p->GetParent());
        if (!pParent)
            return;
        POINT at{};
        pParent->GetDirectChildOffset(&at, p);
        pParent->SetChildOffset(p, at.x + d.cx, at.y + d.cy);
    };
    move(pObject);
    POSITION pos = nullptr;
    pObject->GetFirstClonePosition(pos);
    while (pos)
        move(pObject->GetNextClone(pos));
}

} // namespace

CChangeBitmapTask::CChangeBitmapTask(CTavixDoc* pDoc, const CString& path, int resize, int reduce)
    : CTaskTmpGroup(pDoc), m_strPath(path), m_nResize(resize), m_bReduce(reduce)
{
    // Four characters include the dot: "a.emf" gives ".EMF". A longer extension such as ".jpeg"
    // gives "JPEG", which matches neither metafile type and takes the raster route.
    m_strExtension = path.Right(4);
    m_strExtension.MakeUpper();
    POSITION pos = m_savedSelection.GetFirstChildPosition(nullptr);
    CDraw* pObject = pos ? m_savedSelection.GetNextChild(&pos) : nullptr;
    CTvxBmp* pPicture = pObject ? FindPicture(pObject, nullptr) : nullptr;
    if (!pPicture)
        return;
    if (!IsMetafile()) {
        m_old.Take(*pPicture, true);
        m_ptOldPlace = PlaceInParent(pPicture);
    }
}

CChangeBitmapTask::~CChangeBitmapTask() { delete m_pSubTask; }

bool CChangeBitmapTask::IsMetafile() const { return m_strExtension == ".EMF" || m_strExtension == ".WMF"; }

CTvxBmp* CChangeBitmapTask::FindPicture(CDraw* pObject, POINT* pOffset) const
{
    auto asPicture = [](CDraw* p) {
        return p->IsPicture() && p->IsKindOf(RUNTIME_CLASS(CTvxBmp)) ? static_cast<CTvxBmp*>(p) : nullptr;
    };
    // For a simple object pOffset is not written, so the caller must set it to zero first. In a
    // composite only direct children are looked at, not those of nested groups.
    if (!pObject->IsComplex())
        return asPicture(pObject);
    CComplexDraw* pGroup = CComplexDraw::AsComplex(pObject);
    for (POSITION pos = pGroup ? pGroup->GetFirstChildPosition(nullptr) : nullptr; pos;) {
        CDraw* pChild = pGroup->GetNextChild(&pos);
        if (CTvxBmp* pPicture = asPicture(pChild)) {
            if (pOffset)
                pGroup->GetDirectChildOffset(pOffset, pChild);
            return pPicture;
        }
    }
    return nullptr;
}

void CChangeBitmapTask::Do(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return;
    RestoreSelectionAndClones(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
    POSITION first = m_savedSelection.GetFirstChildPosition(nullptr);
    CDraw* pObject = first ? m_savedSelection.GetNextChild(&first) : nullptr;
    POINT pictureAt{0, 0};
    CTvxBmp* pPicture = pObject ? FindPicture(pObject, &pictureAt) : nullptr;
    if (IsMetafile()) {
        DoMetafile(pDoc, pPicture);
        return;
    }
    if (!pPicture) {
        m_bSucceeded = 0;
        return;
    }
    // Measured before the new picture goes in: the mask shapes are scaled by the ratio of new to
    // old corners.
    const CRect oldCorners = pPicture->GetCornerBounds();
    if (m_pLoaded) {
        // Later runs: the picture that the first run read.
        pPicture->m_dib.Clear();
        m_pLoaded->CopyTo(&pPicture->m_dib);
        pPicture->FitLoadedPicture(m_nResize);
    } else {
        if (!pPicture->m_dib.LoadImageFile(m_strPath)) {
            m_nResize = 0;
            m_bSucceeded = 0;
            return;
        }
        m_pLoaded = std::make_unique<CDIB>();
        // Copied before fitting and resampling, so that a redo repeats both steps from the same
        // pixels.
        pPicture->m_dib.CopyTo(m_pLoaded.get());
        pPicture->FitLoadedPicture(m_nResize);
    }
    if (pObject->IsComplex()) {
        const CRect newCorners = pPicture->GetCornerBounds();
        // An existing sub-task runs again even if the corners now agree.
        if (oldCorners != newCorners || m_pSubTask)
            AdjustMaskShapes(pDoc, CComplexDraw::AsComplex(pObject), pPicture, pictureAt, oldCorners);
    }
    if (m_bReduce) {
        const auto settings = AppState().GetSettings();
        const int resMax = settings ? settings->resMax : kDefaultResMax;
        const int dpi = pPicture->ComputeDPI(FALSE);
        // A picture at 300 dpi with a limit of 150 is scaled by 0.5. One within the limit clears
        // the flag, so later runs skip this step; a limit of 0 also means no reduction.
        if (resMax > 0 && dpi > resMax) {
            pPicture->ChangeResolution(double(resMax) / dpi, 1);
            pPicture->TransformGeometry(FALSE, FALSE);
            ResetDisplayCache(*pPicture);
        } else {
            m_bReduce = 0;
        }
    }
    RestoreSelection(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
}

void CChangeBitmapTask::AdjustMaskShapes(CTavixDoc* pDoc, CComplexDraw* pGroup, CTvxBmp* pPicture, CPoint pictureAt,
                                         const CRect& oldCorners)
{
    if (m_pSubTask) {
        m_pSubTask->Do(pDoc);
        return;
    }
    const CRect newCorners = pPicture->GetCornerBounds();
    // An empty old picture would make the ratios below divide by zero.
    if (!pGroup || oldCorners.Width() <= 0 || oldCorners.Height() <= 0)
        return;
    const double sx = double(newCorners.Width()) / oldCorners.Width();
    const double sy = double(newCorners.Height()) / oldCorners.Height();
    if (sx == 1.0 && sy == 1.0)
        return;
    auto multi = std::make_unique<CMultiTask>(pDoc);
    for (POSITION pos = pGroup->GetFirstChildPosition(nullptr); pos;) {
        CDraw* pChild = pGroup->GetNextChild(&pos);
        const CString name = pChild->GetInternalName();
        // Only non-picture children with "Adjust" in their internal name follow the size.
        if (pChild->IsPicture() || name.Find("Adjust") < 0)
            continue;
        POINT childAt{0, 0};
        pGroup->GetDirectChildOffset(&childAt, pChild);
        // The old picture's centre in the shape's frame.
        const CPoint c(oldCorners.CenterPoint().x + pictureAt.x - childAt.x,
                       oldCorners.CenterPoint().y + pictureAt.y - childAt.y);
        auto transform = [&](int kind, double a, double b, CPoint centre) {
            // Performed at once as well as recorded, so a following translation acts on the shape
            // already scaled.
            multi->AddAndDo(new CTransformDrawTask(pDoc, pChild, kind, a, b, centre.x, centre.y));
        };
        if (name == "Adjust") {
            transform(kTransformScale, sx, sy, c);
            continue;
        }
        // Half the growth falls on each side: heights 100 and then 140 give -20 for a "Haut" shape
        // and, with the sign turned below, +20 for a "Bas" one.
        int vShift = (oldCorners.Height() - newCorners.Height()) / 2;
        int hShift = (oldCorners.Width() - newCorners.Width()) / 2;
        const bool top = name.Find("Haut") >= 0, bottom = name.Find("Bas") >= 0;
        const bool left = name.Find("Gauche") >= 0, right = name.Find("Droite") >= 0;
        if (bottom)
            vShift = -vShift;
        if (right)
            hShift = -hShift;
        // The whole name is compared: an edge shape also stretches along its edge, while one named
        // for two sides, such as "AdjustHautGauche", is only moved, on both axes.
        if ((name == "AdjustHaut" || name == "AdjustBas") && sx != 1.0)
            transform(kTransformScale, sx, 1.0, c);
        if ((name == "AdjustGauche" || name == "AdjustDroite") && sy != 1.0)
            transform(kTransformScale, 1.0, sy, c);
        if (vShift != 0 && (top || bottom))
            transform(kTransformTranslate, 0.0, vShift, CPoint());
        if (hShift != 0 && (left || right))
            transform(kTransformTranslate, hShift, 0.0, CPoint());
    }
    // With no shape to change the list is dropped and m_pSubTask stays null.
    if (multi->GetCount() > 0) {
        multi->Do(pDoc); // clears its already-done flag: later runs perform it
        m_pSubTask = multi.release();
    }
}

void CChangeBitmapTask::DoMetafile(CTavixDoc* pDoc, CDraw* pObject)
{
    CPage* pPage = pDoc->m_pCurrentPage;
    // Only the first run reads the file; later ones go straight to the replacement task.
    if (!m_pSubTask) {
        if (!pObject) {
            m_bSucceeded = 0;
            return;
        }
        const bool enhanced = m_strExtension == ".EMF";
        CDraw* pNew = enhanced ? static_cast<CDraw*>(new CTvxEmf) : static_cast<CDraw*>(new CTvxWmf);
        pNew->SetParent(pPage);
        const BOOL loaded = enhanced ? static_cast<CTvxEmf*>(pNew)->LoadFile(m_strPath, 0, 0)
                                     : static_cast<CTvxWmf*>(pNew)->LoadFile(m_strPath, 0, 0);
        if (!loaded) {
            // Reported as a raster file's failure: the caller shows the
            // message and discards the task.
            delete pNew;
            m_bSucceeded = 0;
            return;
        }
        m_pSubTask = new CReplaceObjectTask(pDoc, pObject, pNew, 3);
        if (enhanced)
            pPage->ImportEnhMetafile(m_strPath, POINT{0, 0}, 0, pNew, 0);
        else
            pPage->ImportMetafile(m_strPath, POINT{0, 0}, 0, pNew, 0);
    }
    m_pSubTask->Do(pDoc);
    // The replacement puts another object in the picture's place, so the selection is saved anew
    // for the next run.
    SaveSelection(pDoc);
}

void CChangeBitmapTask::Undo(CTavixDoc* pDoc)
{
    CPage* pPage = GoToTaskPage(pDoc);
    DeselectAllOnCurrentPage(pDoc);
    if (!pPage)
        return;
    // Taken back first, in the reverse order of Do: the shapes were adjusted after the picture was
    // loaded.
    if (m_pSubTask)
        m_pSubTask->Undo(pDoc);
    if (IsMetafile()) {
        if (m_pSubTask)
            SaveSelection(pDoc);
        return;
    }
    RestoreSelectionAndClones(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
    POSITION first = m_savedSelection.GetFirstChildPosition(nullptr);
    CDraw* pObject = first ? m_savedSelection.GetNextChild(&first) : nullptr;
    if (CTvxBmp* pPicture = pObject ? FindPicture(pObject, nullptr) : nullptr;
        pPicture && m_old.pTransforms && m_bSucceeded) {
        // The old picture, its base, its transformations and its place,
        // exactly as they were.
        m_old.Restore(*pPicture);
        // Read after Restore, so the shift covers what still separates the picture from its old
        // place: from (4, 7) back to (10, 10) is (6, 3), and the clones move by as much.
        const CPoint at = PlaceInParent(pPicture);
        MoveWithClones(pPicture, CSize(m_ptOldPlace.x - at.x, m_ptOldPlace.y - at.y));
    }
    RestoreSelectionAndClones(pDoc, TRUE);
    pPage->GetSelectionGroup()->Refresh();
    RestoreSelection(pDoc, FALSE);
}

const char* CChangeBitmapTask::GetName() { return LoadName(IDS_UNDO_IMPORT_PICTURE); }
