#pragma once
// CTextDraw: the composite base of the text objects (text frames and
// graphic text). What composites ask of their text children: where they are
// shown, their edit state and whether they are empty.
#include "drawing/CComplexDraw.h"

class CTextDraw : public CComplexDraw {
    DECLARE_DYNAMIC(CTextDraw)

public:
    CTextDraw() = default;

    int GetTextKind() override;

    // -- Operations that text objects add, in slot order. --
    // Stores where the object is shown: its origin in the view, two view
    // values and the zoom; the companion takes the two values alone.
    virtual void PlaceInView(int x, int y, int a, int b, double zoom);
    virtual void PlaceInViewExtra(int a, int b);
    // Changing the edit state redraws the object.
    virtual int GetEditMode();
    virtual void SetEditMode(int mode);
    // Graphic text: fewer than two characters; a text frame never is.
    virtual BOOL IsTextEmpty();
    virtual void HideCaret();
    virtual void ShowTextCaret() {}
    // Graphic text: the block's measure of its characters.
    virtual int MeasureCharacters() { return 0; }
    // The code page of the text typed at the caret.
    virtual UINT GetTypingCodePage();
    // Types a character (a byte of that code page) nRepCnt times at the caret.
    virtual void TypeCharacter(BYTE ch, UINT nRepCnt);

protected:
    int m_nEditMode = 0;
};
