#pragma once
// CParchemin: a scroll, a text frame between two rolls; the rolls' length
// as a percentage of the extent across them, and the direction they lie in.
#include "text/CTextRect.h"

class CParchemin : public CTextRect {
    DECLARE_DYNAMIC(CParchemin)

public:
    // A scroll over body; orientation 0 puts the rolls at the left and right.
    explicit CParchemin(const CRect& body = CRect(), int orientation = 0);

    BOOL IsParchemin() override { return TRUE; }

    int GetOrientation() const { return m_nOrientation; }
    int GetRollPercent() const { return m_nRollPercent; }
    // Set as it is: the text between the rolls is not laid out again.
    void SetRollPercent(int percent) { m_nRollPercent = percent; }

private:
    int m_nOrientation = 0;
    int m_nRollPercent = 20;
};
