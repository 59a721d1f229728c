#pragma once
// CDynamicTextTaskSpacing: the four spacings of a graphic-text block, one
// undo step labelled "Espacements".
#include "undo/CTask.h"

class CTextDraw;

class CDynamicTextTaskSpacing : public CTask {
public:
    CDynamicTextTaskSpacing(CTavixDoc* pDoc, CTextDraw* pText, int paragraph, int character, int line, int tab);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override;
    const char* GetName() override;

    CTextDraw* GetText() const { return m_pText; }
    int GetParagraphSpacing() const { return m_nParagraph; }
    int GetCharacterSpacing() const { return m_nCharacter; }
    int GetLineSpacing() const { return m_nLine; }
    int GetTabDistance() const { return m_nTab; }

private:
    CTextDraw* m_pText;
    int m_nParagraph, m_nCharacter, m_nLine, m_nTab;
};
