#pragma once
// CPlacementTool: the gestures that place something with one click, in any
// mode: a prepared object or the clipboard's content follows the pointer as
// a dotted outline and the release drops it (with the metafile conversions
// and the picture-file drops); copy format gives the selected object's
// characteristics to the objects clicked next; a colour link recolours the
// selected object and the clicked one together from then on.
#include "platform/afx/CString.h"
#include "view/tools/CViewTool.h"

class CBarCode;
class CCmdUI;
class CDraw;

class CPlacementTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    ~CPlacementTool() override;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    // Escape during a placement.
    BOOL OnKeyDown(UINT nChar, UINT nRepCnt) override;
    // A pending placement ends; nothing is placed.
    void Cancel() override { CancelPlacement(); }

    // The view's object to place (owned by the view until it is placed).
    void StartPlacingObject(CDraw* pObject);
    // The object (owned by the view from now on) follows the pointer in
    // `state`, its rectangle as the outline.
    void StartPlacing(CDraw* pObject, int state);
    // Starts placing in `state`, with the view's m_placeRect as the outline.
    void BeginPlacement(int state);
    void TrackPlacementOutline(CPoint point);
    // The release of a placement state; FALSE when it was not one.
    BOOL DropPlacement(CPoint point);
    // Escape during a placement: the outline goes, nothing is placed.
    BOOL CancelPlacementByKey();
    void CancelPlacement();
    void OnCopyFormat();
    void OnUpdateCopyFormat(CCmdUI* pCmdUI);
    void ReleaseCopyFormat(CPoint point);
    // The selected object waits for the object its colours follow.
    void StartColorLink();
    void ReleaseColorLink(CPoint point);

    CRect m_placeShownRect; // the outline on the screen, device pixels
    // The metafile a conversion drop reads, and its black-and-white choice.
    CString m_placeFilePath;
    int m_placeBlackWhite = 0;

private:
    void SetUpPlacedBarcode(CBarCode& code);
    void DrawPlacementOutline(CDC* pDC);
    void ErasePlacementOutline();
    // The object under a device point; with a source of several objects,
    // the top-level object that holds it.
    CDraw* TargetUnder(CPoint point, CDraw* pSource);
    void DropConvertedMetafile(int state, CPoint at);
    void FillClipartOutline(int state, CDraw* pObject, CPoint at);
    void DropPictureFiles(CPoint at);

    CPoint m_ptTrack;                 // the pointer at the last outline move
    CDraw* m_pFormatSource = nullptr; // owned while copy format runs
};
