#pragma once
// The undoable edits of a picture object's image. Each works on the first
// member of the selection it recorded (the frame task on its own picture).
// The edits that resample or cut pixels keep a copy of the picture data
// (its bitmaps shared with the picture until one side changes them); the
// others keep the previous value of what they change.
#include "pictures/CCadre.h"
#include "pictures/CDIB.h"
#include "pictures/CDIBProperties.h"
#include "pictures/SEffet.h"
#include "platform/afx/CList.h"
#include "platform/afx/CRect.h"
#include "platform/imaging/LeadBitmap.h"
#include "undo/CTaskTmpGroup.h"

#include <memory>
#include <vector>

class CTvxBmp;

// The first member of a selection when it is a raster picture, else null.
CTvxBmp* FirstPictureOf(CTmpGroup* pSelection);
// The next paint rebuilds the picture's device image.
void ResetDisplayCache(CTvxBmp& picture);
// r with left and right clamped into [bounds.left, bounds.right], top and
// bottom into [bounds.top, bounds.bottom].
CRect ClampedInto(const CRect& r, const CRect& bounds);

// An object's transformation list, copied to be given back.
class KeptTransforms {
public:
    explicit KeptTransforms(CDraw& object);
    ~KeptTransforms();
    KeptTransforms(const KeptTransforms&) = delete;
    KeptTransforms& operator=(const KeptTransforms&) = delete;
    // Replaces the object's list by the kept one.
    void Restore(CDraw& object) const;

private:
    CObList m_items; // owned CTransfItem copies, in the object's order
};

// A picture's data, base rectangle and gradient point (and, when asked,
// its transformation list), kept to be given back: the geometry rebuilt
// from the list would carry the point a unit away.
struct KeptPicture {
    void Take(CTvxBmp& picture, bool bWithTransforms);
    // Puts the data back and rebuilds the geometry from the kept base.
    void Restore(CTvxBmp& picture) const;
    CDIB dib;
    CRect base;
    CPoint gradient;
    std::unique_ptr<KeptTransforms> pTransforms;
};

// The picture's effect list replaced by a kept one, re-applied once with
// one geometry update.
void RestoreEffects(CTvxBmp& picture, const std::vector<SEffet>& effects);

// The four colour adjustments of every selected picture, those inside
// selected groups too.
class CDIBPropertiesTask : public CTaskTmpGroup {
public:
    CDIBPropertiesTask(CTavixDoc* pDoc, int brightness, int contrast, int saturation, int hue);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CDIBProperties m_new;
    std::vector<CDIBProperties> m_old; // one a member, in selection order
};

// A lower resolution: the picture resampled by the factor, keeping its
// shown size. Undo gives back the pixels, the base rectangle and the
// transformation list, so a redo adds exactly one scale again.
class CChangeDPIBitmapTask : public CTaskTmpGroup {
public:
    CChangeDPIBitmapTask(CTavixDoc* pDoc, double factor, int flag);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;
    const CDIB& GetKeptPicture() const { return m_old.dib; }

private:
    KeptPicture m_old;
    double m_dFactor;
    int m_nFlag;
};

// Cropping to a rectangle of the picture's coordinates, clamped into the
// picture's rectangle when the task is built.
class CCropDIBTask : public CTaskTmpGroup {
public:
    CCropDIBTask(CTavixDoc* pDoc, RECT crop);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;
    const CRect& GetCropRect() const { return m_rcCrop; }

private:
    KeptPicture m_old;
    CRect m_rcCrop;
};

// Removing effects by their indices (sorted; repeats and indices outside
// the list dropped); undo puts the whole former list back.
class CEffetRemoveTask : public CTaskTmpGroup {
public:
    CEffetRemoveTask(CTavixDoc* pDoc, CTvxBmp* pPicture, int count, const int* indices);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    std::vector<SEffet> m_oldEffects;
    std::vector<int> m_indices; // ascending
};

// The transparency a picture had, to be given back.
struct KeptTransparency {
    void Take(const CDIB& dib);
    void Restore(CDIB& dib) const;
    int mode = CDIB::kOpaque;
    COLORREF colour = 0;
    struct_LEAD_Bitmap alpha; // mode 2: the alpha channel, 255 opaque
};

// Transparency: kind -1 removes it, 0 and 1 fade the edges (rectangle,
// ellipse) over value %, 2 makes every pixel 255 - value opaque, 3 makes
// the colour under (x, y) transparent within the tolerance value.
class CTransparentDIBTask : public CTaskTmpGroup {
public:
    CTransparentDIBTask(CTavixDoc* pDoc, int kind, int value, int x, int y, int contiguous, int keep);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    int m_nValue;
    int m_nKind;
    KeptTransparency m_old;
    int m_bKeep;
    int m_bContiguous;
    CPoint m_point;
};

// An alpha mask drawn by the user (grey, 255 opaque). The picture's
// selection rectangle is burnt into the caller's mask first.
class CAlphaDIBTask : public CTaskTmpGroup {
public:
    CAlphaDIBTask(CTavixDoc* pDoc, struct_LEAD_Bitmap* pMask, int combine);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    KeptTransparency m_old;
    struct_LEAD_Bitmap m_mask;
    int m_bCombine;
};

// The picture's frame set (or removed, with a null frame); each run
// exchanges the task's frame with the picture's.
class CEncadreBmpTask : public CTaskTmpGroup {
public:
    CEncadreBmpTask(CTavixDoc* pDoc, CTvxBmp* pPicture, const CCadre* pFrame);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

private:
    CTvxBmp* m_pPicture; // not owned
    int m_bRemove;
    CCadre m_frame;
};
