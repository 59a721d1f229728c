#pragma once
// CTextTool: the two text modes (text frames and graphic text). A press
// starts editing the text under the pointer and places its caret, or walks
// to the next or previous frame of a chain, or starts a new text object;
// dragging selects, a double click selects a word and a third press the
// paragraph, Shift extends the selection and Ctrl selects the sentence. A
// press inside the selected text of a frame arms a drag and drop of that
// text (CTextTool_Create.cpp, with the creation of new text objects).
#include "platform/afx/CRect.h"
#include "view/tools/CViewTool.h"

class CDraw;
class CTextDraw;
class CTextRect;

class CTextTool : public CViewTool {
public:
    using CViewTool::CViewTool;
    ToolReply OnButtonDown(UINT nFlags, CPoint point) override;
    ToolReply OnMouseMove(UINT nFlags, CPoint point) override;
    ToolReply OnButtonUp(UINT nFlags, CPoint point) override;
    ToolReply OnDoubleClick(UINT nFlags, CPoint point) override;
    // The text modes' menu (CTextTool_Menu.cpp).
    ToolReply OnRightButtonUp(UINT nFlags, CPoint point) override;

    void OnTextLButtonDown(UINT nFlags, CPoint point);
    void OnTextMouseMove(UINT nFlags, CPoint point);
    void OnTextLButtonUp(UINT nFlags, CPoint point);
    void OnTextLButtonDblClk(UINT nFlags, CPoint point);

    // The view's current text attributes read from the edited text, the
    // style bars showing its font and size; bFaceCharset also hands the
    // face and character set back to the text.
    void TakeTextAttributes(CTextDraw* pText, BOOL bFaceCharset);
    // Copies the base style record of the object's family into its current
    // one and lets the object fill it (a frame also resets the typing
    // colours to their defaults).
    void CaptureStyle(CDraw* pObject);
    // The selection's area repainted, so that its tracker shows as the
    // edit state now draws it (rather than an inverted tracker toggled,
    // which a repaint in between would leave behind).
    void RepaintSelectionArea();
    // The edited text's caret put at a device point.
    void PlaceCaret(CTextDraw* pText, CPoint point);

    // The status prompt last shown (for tests: no frame in them).
    UINT m_nPrompt = 0;

private:
    void SetTextPrompt(UINT nID);
    void SetModeCursor();
    BOOL PressTripleClick(CDraw* pSingle);
    BOOL PressWithoutSelection(CPoint point);
    void PressWithSelection(UINT nFlags, CPoint point, CDraw* pSingle);
    BOOL WalkChain(CTextRect* pFrame, int handle, CDraw*& pTarget);
    void PressOnObject(UINT nFlags, CPoint point, CTextDraw* pOld, BOOL bPageChanged);
    void SwitchModeFor(CTextDraw* pText);
    void LeaveEditing(CTextDraw* pText, BOOL bRepaint);
    void ReleaseEditing(int state);

    // Creation and drag and drop (CTextTool_Create.cpp).
    void StartCreation(CPoint point);
    void MoveCreation(UINT nFlags, CPoint point);
    void ReleaseCreation(CPoint point);
    void ReleaseFrameCreation(CPoint point);
    void ReleaseGraphicTextCreation(CPoint point);
    void DrawCreationRubber(CDC* pDC) const;
    void MoveDrag(CPoint point);
    void ReleaseDrag(UINT nFlags, CPoint point);
    // The text frame under a device point, other than the edited one, whose
    // frame holds text: a drop target. pt: the point in its coordinates.
    CTextRect* DropFrameAt(CPoint point, CTextRect* pDragged, CPoint& pt);
    void EraseDropCaret();

    // A press in linking: the frame pressed continues the source's chain,
    // or the user is told why it cannot.
    void LinkTo(CDraw* pHit);

    BOOL m_ignoreNextButtonUp = FALSE; // a triple click's release
    CTextRect* m_pLinkSource = nullptr; // the last frame of a chain to continue
    CRect m_dropCaretRect;              // device pixels; empty: no drop place
};
