#pragma once
// CPictureCommands: the commands of a selected picture, masked picture and
// picture crop reached from their context menus and bars.
#include "platform/afx/CRect.h"
#include "view/commands/CViewCommands.h"

class CCmdUI;
class CComplexDraw;
class CDraw;
class CTvxBmp;

// The parts of a masked picture: its picture and mask (the first child that
// is not a picture) with their offsets in the group.
struct MaskedParts {
    CComplexDraw* group = nullptr;
    CDraw* picture = nullptr;
    CDraw* mask = nullptr;
    CPoint pictureAt;
    CPoint maskAt;
};
// Null group when the object is no masked picture (complex kind 5 or 6).
MaskedParts FindMaskedParts(CDraw* object);
// What can mask a picture: a closed line or figure, a glyph of graphic text,
// or text that is not a text frame.
bool IsMaskCandidate(CDraw* object);

class CTTBlock;
class CTTBmp;

class CPictureCommands : public CViewCommands {
public:
    using CViewCommands::CViewCommands;
    afx_msg void OnBlackAndWhite();
    afx_msg void OnRestoreColors();
    afx_msg void OnInitialProportion();
    afx_msg void OnChangePicture();
    afx_msg void OnCrop();
    afx_msg void OnCropCancel();
    afx_msg void OnMaskWithShape();
    afx_msg void OnMaskWithShapeDirect();
    void MaskWithShape(bool bAsk);
    afx_msg void OnInvertMask();
    afx_msg void OnConvertToTransparent();
    afx_msg void OnFitToMask();
    afx_msg void OnMoveMask();
    afx_msg void OnMoveMaskedPicture();
    afx_msg void OnSelectMaskedPicture();
    afx_msg void OnUngroup();
    afx_msg void OnCutPictureToGrid();
    afx_msg void OnLinkPicture();
    afx_msg void OnTransparency();
    afx_msg void OnPictureFrame();
    afx_msg void OnColorize();
    afx_msg void OnRemoveEffects();
    afx_msg BOOL OnEffects(UINT nID);
    afx_msg void OnAdjustColors();
    afx_msg void OnMixPictures();
    afx_msg void OnReduceResolution();
    afx_msg void OnUpdateMixPictures(CCmdUI* pCmdUI);
    afx_msg void OnUpdateLinkPicture(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSinglePicture(CCmdUI* pCmdUI);
    afx_msg void OnUpdateSingleObject(CCmdUI* pCmdUI);
    afx_msg void OnUpdateChangePicture(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCrop(CCmdUI* pCmdUI);
    afx_msg void OnUpdateCropCancel(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMaskWithShape(CCmdUI* pCmdUI);
    afx_msg void OnUpdateMaskedPicture(CCmdUI* pCmdUI);
    afx_msg void OnUpdateUngroup(CCmdUI* pCmdUI);
    // Graphic text shown through a picture, and the picture taken away.
    afx_msg void OnTextToPictureMask();
    afx_msg void OnRemoveTextPicture();
    afx_msg void OnUpdateTextToPictureMask(CCmdUI* pCmdUI);
    afx_msg void OnUpdateRemoveTextPicture(CCmdUI* pCmdUI);

private:
    // The selected picture when it is the only object selected.
    CTvxBmp* SinglePicture() const;
    // The picture a replacement goes to: the single selected picture, or the
    // first picture of a selected composite.
    CDraw* ChangeTarget() const;
    // The selected graphic-text block (not a picture-filled one), or null.
    CTTBlock* SingleTextBlock() const;
    // The selected picture-filled text, or null.
    CTTBmp* SingleTextPicture() const;
    // A composite step replacing the selected text by pNew (deleted when the
    // user keeps the clones); the clones go first, once the user agrees.
    void ReplaceSelectedText(CDraw* pOld, CDraw* pNew);
    // The mask (bMask) or the picture of the selected masked picture follows
    // the pointer until the next click.
    void StartMaskMove(bool bMask);
    // A dialog that applied tasks and was cancelled leaves neither them nor a redo.
    void DropAppliedTasks(int count);

    DECLARE_MESSAGE_MAP()
};
