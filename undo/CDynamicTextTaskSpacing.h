#pragma once
// CDynamicTextTaskSpacing: the four spacings of a graphic-text block, one
// undo step labelled "Espacements". It holds the values to apply next and
// exchanges them with the block's, so Undo is a second Do; vertical text
// takes only the character spacing.
#include "undo/CDynamicTextTask.h"

class CDynamicTextTaskSpacing : public CDynamicTextTask {
public:
    CDynamicTextTaskSpacing(CTavixDoc* pDoc, CTTBlock* pBlock, int paragraph, int character, int line, int tab);

    void Do(CTavixDoc* pDoc) override;
    void Undo(CTavixDoc* pDoc) override { Do(pDoc); }
    const char* GetName() override;

    int GetParagraphSpacing() const { return m_nParagraph; }
    int GetCharacterSpacing() const { return m_nCharacter; }
    int GetLineSpacing() const { return m_nLine; }
    int GetTabDistance() const { return m_nTab; }

private:
    int m_nParagraph, m_nCharacter, m_nLine, m_nTab;
};
