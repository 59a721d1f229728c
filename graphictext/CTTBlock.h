#pragma once
// CTTBlock: a block of graphic text, the composite (complex type 2) whose
// characters may follow a deformation, and the deformation it owns.
#include "drawing/CComplexDraw.h"

class CTransfoSpes;

class CTTBlock : public CComplexDraw {
    DECLARE_DYNAMIC(CTTBlock)

public:
    CTTBlock();
    ~CTTBlock() override;

    // Puts the characters back on their undeformed outlines, deletes the
    // block's deformation and lays the block out again.
    void RemoveDeformation();
    // Replaces the block's text, kept as a plain string.
    virtual void SetText(const CString& text) { m_strText = text; }
    // Typing into the block's plain text at its end: a character, a tab, a
    // line break (bParagraph: CR, else LF).
    void InsertChar(char ch) { m_strText += ch; }
    void InsertTab() { m_strText += '\t'; }
    void InsertLineBreak(BOOL bParagraph) { m_strText += bParagraph ? '\r' : '\n'; }

    CTransfoSpes* m_pDeformation = nullptr; // owned
    int m_nPlacementCount = 0; // placements on a curve or in a shape
    CString m_strText;
};
