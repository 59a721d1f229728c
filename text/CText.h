#pragma once
// CText: the editing interface of everything that holds editable text. The
// view, the undo tasks and the tables edit text only through it (and
// CTextDraw), whatever kind of text object they hold. The order of the
// operations is part of the contract: subclasses override them in place.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CText {
public:
    CText() = default;
    virtual ~CText() = default;

    virtual BOOL IsShiftDown() { return m_bShiftDown; }
    virtual BOOL IsCtrlDown() { return m_bCtrlDown; }
    virtual void SetShiftDown(BOOL bDown) { m_bShiftDown = bDown; }
    virtual void SetCtrlDown(BOOL bDown) { m_bCtrlDown = bDown; }
    // Entering or leaving editing drops both modifiers, so a key held while
    // the user clicks into another text does not leak into it.
    virtual void SetEditState(int state);
    virtual BOOL IsEditableText() { return TRUE; }
    virtual BOOL HasSelection() { return m_bSelectionActive; }
    virtual void ClearSelection() = 0;
    virtual void DeleteKey(int flags) = 0;
    virtual void SelectWord() = 0;
    virtual void SelectSentence() = 0;
    virtual void SelectParagraph() = 0;
    // x, y in document units, page coordinates.
    virtual void SelectToPoint(int x, int y) = 0;
    virtual void SetBold(BOOL bBold) = 0;
    virtual void SetItalic(BOOL bItalic) = 0;
    virtual void SetUnderline(BOOL bUnderline) = 0;
    virtual void SetFaceName(const CString& face) = 0;
    virtual void GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline,
                               int& alignment, int& charSet) = 0;
    virtual void SetCharset(int charSet, int language) = 0;
    // 0 right, 1 left, 2 justified, 3 centred.
    virtual int SetAlignment(int alignment) = 0;
    virtual void InsertControlChar(BYTE) {}
    virtual void InsertChar(BYTE, int, int, int, int, int, double, int) {}

    int GetEditState() const { return m_nEditState; }

    BOOL m_bSelectionActive = FALSE;
    int m_nEditState = 0;
    BOOL m_bCtrlDown = FALSE;
    BOOL m_bShiftDown = FALSE;
};
