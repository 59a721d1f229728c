#pragma once
// CDynamicTextTaskType: a character typed into graphic text with its bold,
// italic and underline attributes and its font, given as the negated index
// of the font in the application's font list.
#include "undo/CTask.h"

class CTextDraw;

class CDynamicTextTaskType : public CTask {
public:
    CDynamicTextTaskType(CTavixDoc* pDoc, CTextDraw* pText, BYTE ch, int bold, int italic, int underline, int font);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    BYTE GetChar() const { return m_ch; }
    int GetFont() const { return m_nFont; }
    int GetBold() const { return m_nBold; }
    int GetItalic() const { return m_nItalic; }
    int GetUnderline() const { return m_nUnderline; }

private:
    CTextDraw* m_pText;
    BYTE m_ch;
    int m_nBold, m_nItalic, m_nUnderline;
    int m_nFont;
};
