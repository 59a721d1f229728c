#pragma once
// A picture combined with a second object: masked by a shape (the two
// grouped as a masked picture), cropped to its mask's bounds, or mixed with
// a second picture that then leaves the page.
#include "pictures/CDIB.h"
#include "platform/afx/CRect.h"
#include "platform/imaging/LeadBitmap.h"
#include "undo/CMultiTask.h"
#include "undo/CPictureTasks.h"

class CComplexDraw;
class CDraw;
class CTvxBmp;

// Masks the selected picture (raster or metafile) with the selected shape.
// Modes: 0 keep both sizes (a shape away from the picture is centred on
// it), 1 fit the mask to the picture, 2 fit the picture to the mask. The
// group is of complex kind 5, 6 with an inverted mask, and takes the
// picture's place in the stacking order. Without a picture and a shape the
// task holds no sub-task.
class CMasqueBMPTask : public CMultiTask {
public:
    enum { kMaskedPicture = 5, kInvertedMask = 6 };
    CMasqueBMPTask(CTavixDoc* pDoc, int mode, int invert);
    // The shape's internal name ("Adjust" when the mask was fitted) goes and
    // comes back with the masking.
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;
    CComplexDraw* GetGroup() const { return m_pGroup; }

private:
    int m_bInvert;
    CDraw* m_pShape = nullptr; // not owned
    CString m_strShapeName, m_strFormerShapeName;
    CDraw* m_pStackingPlace = nullptr; // in front of the picture; null: the front
    CComplexDraw* m_pGroup = nullptr;
};

// Crops the picture of a selected masked picture to its shape's bounds.
class CAjustMaskTask : public CTaskTmpGroup {
public:
    explicit CAjustMaskTask(CTavixDoc* pDoc);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;
    const CRect& GetCropRect() const { return m_rcCrop; }

private:
    CTvxBmp* m_pPicture = nullptr; // not owned
    KeptPicture m_old;
    CRect m_rcCrop;
};

// The second picture folded into the first as a combine effect; the second
// leaves the page. The task keeps the second picture's display bitmap
// (its pixels shared).
class CCombiDIBTask : public CMultiTask {
public:
    CCombiDIBTask(CTavixDoc* pDoc, CTvxBmp* pFirst, CTvxBmp* pSecond, int swap, int mode);
    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

private:
    CTvxBmp* m_pFirst; // not owned
    struct_LEAD_Bitmap m_second;
    int m_nMode;
};
