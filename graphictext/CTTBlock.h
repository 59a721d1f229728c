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

    CTransfoSpes* m_pDeformation = nullptr; // owned
    int m_nPlacementCount = 0; // placements on a curve or in a shape
    CString m_strText;
};
