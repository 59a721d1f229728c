#pragma once
// CTextDraw: the composite base of the text objects (text frames and
// graphic text): a page object that is also a CText. Its operations follow
// those of CComplexDraw in slot order; subclasses override them in place.
#include "drawing/CComplexDraw.h"
#include "text/CText.h"

#include <vector>

class CParAttr;

class CCharAttr;
class CFontCaract;

class CTextDraw : public CComplexDraw, public CText {
    DECLARE_DYNAMIC(CTextDraw)

public:
    CTextDraw() = default;

    int GetTextKind() override;

    // -- CText: what a text object without a story answers. --
    void ClearSelection() override {}
    void DeleteKey(int) override {}
    void SelectWord() override {}
    void SelectSentence() override {}
    void SelectParagraph() override {}
    void SelectToPoint(int, int) override {}
    void SetBold(BOOL) override {}
    void SetItalic(BOOL) override {}
    void SetUnderline(BOOL) override {}
    void SetFaceName(const CString&) override {}
    void GetCharFormat(CString& face, int& height, BOOL& bold, BOOL& italic, BOOL& underline, int& alignment,
                       int& charSet) override;
    void SetCharset(int, int) override {}
    int SetAlignment(int alignment) override { return alignment; }

    // -- Operations that text objects add, in slot order. --
    // Graphic text: fewer than two characters; a text frame never is (its
    // emptiness is IsEmpty).
    virtual BOOL HasNoCharacters();
    virtual void EraseCaretMark() {}
    virtual void RemoveCaret() {}
    // x, y in document units, page coordinates.
    virtual void PlaceCaretAtPoint(int, int) {}
    virtual void ShowCaret() {}
    // Where the object was last shown: its origin, the scroll and the zoom.
    virtual void SetCaretOrigin(int, int, int, int, double) {}
    // The caret line in device pixels; empty without a caret.
    virtual void GetCaretDeviceRect(RECT* pRect);
    virtual void SetCaretMetrics(int, int) {}
    virtual void GetTypingColors(COLORREF& text, COLORREF& highlight, COLORREF& third);
    virtual void UpdateCaret() {}
    virtual void DeleteChars(UINT, UINT) {}
    virtual void SelectAll() {}
    virtual void CaretFrameStart(UINT) {}
    virtual void CaretLineStart(UINT) {}
    virtual void CaretFrameEnd(UINT) {}
    virtual void CaretLineEnd(UINT) {}
    virtual void CaretRight(UINT, UINT) {}
    virtual void CaretWordRight(UINT, UINT) {}
    virtual void CaretLeft(UINT, UINT) {}
    virtual void CaretWordLeft(UINT, UINT) {}
    virtual void CaretDown(UINT, UINT) {}
    virtual void CaretParagraphDown(UINT, UINT) {}
    virtual void CaretUp(UINT, UINT) {}
    virtual void CaretParagraphUp(UINT, UINT) {}
    virtual void CaretPageUp(UINT, UINT) {}
    virtual void CaretPageDown(UINT, UINT) {}
    virtual void TypeControlChar(BYTE ch, int, int) { InsertControlChar(ch); }
    virtual void TypeCharWithFont(BYTE, const CFontCaract&, BOOL, BOOL, BOOL) {}
    virtual void TypeGlyph(CDraw*, int) {}
    virtual void TypeChar(BYTE ch, int a, int b, int c, int d, int e, double f, int g, int)
    {
        InsertChar(ch, a, b, c, d, e, f, g);
    }
    virtual void FillCalendarTags(int, int, int) {}
    virtual void InvalidateSelection(CDC*) {}
    // The selection as objects and attributes for the clipboard.
    virtual int CopySelection(int& count, std::vector<CDraw*>&, std::vector<CCharAttr>&) { return count = 0; }
    // The selected characters for the application clipboard: their text (CR
    // line ends), copies of their character objects and the records of their
    // paragraphs, all the caller's; answers how many characters there are.
    virtual int CopySelectedText(CString& text, std::vector<CDraw*>&, std::vector<CParAttr*>&)
    {
        text.Empty();
        return 0;
    }
    virtual BOOL IsPointInSelection(int, int) { return FALSE; }
    virtual void GetText(CString& text, int) { text.Empty(); }
    virtual BOOL IsEmpty() { return HasNoCharacters(); }

    // Graphic text: the laid-out width of its characters (document units).
    virtual int MeasureCharacters() { return 0; }
    // The code page of the text typed at the caret.
    virtual UINT GetTypingCodePage();
    // Types a character (a byte of that code page) nRepCnt times at the caret.
    virtual void TypeCharacter(BYTE ch, UINT nRepCnt);

    // -- Not virtual. --
    // The area the last re-layout changed, in the parent's document units:
    // grown by union, handed out and emptied.
    void AddDirtyRect(const CRect& rc);
    CRect TakeDirtyRect();
    const CRect& GetDirtyRect() const { return m_dirtyRect; }

    // The caret point; graphic text's pen during a layout pass.
    CPoint m_ptCaret;

protected:
    CRect m_dirtyRect;
};
