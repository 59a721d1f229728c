#pragma once
// CDynamicTextTaskType: a character typed into graphic text, replacing the
// selection when there is one. The font is an index into the application's
// font list; a negative index -n sets font n for this character only (a
// symbol), the typing font staying what it was.
#include "undo/CDynamicTextTask.h"

#include <memory>

class CDynamicTextTaskType : public CDynamicTextTask {
public:
    // A font index outside the list: the block's typing font.
    static constexpr int kTypingFont = 0x7fffffff;

    CDynamicTextTaskType(CTavixDoc* pDoc, CTTBlock* pBlock, BYTE ch, int bold, int italic, int underline, int font);
    ~CDynamicTextTaskType() override;

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    BYTE GetChar() const { return m_ch; }
    int GetFont() const { return m_nFont; }
    int GetBold() const { return m_nBold; }
    int GetItalic() const { return m_nItalic; }
    int GetUnderline() const { return m_nUnderline; }

private:
    BYTE m_ch;
    int m_nBold, m_nItalic, m_nUnderline;
    int m_nFont;
    double m_dSize, m_dScaledSize;
    CSettings m_style;
    std::unique_ptr<CDynamicTextTaskDelete> m_pReplaced;
    BOOL m_bInserted = FALSE; // the block took the character (vertical text refuses breaks)
};
