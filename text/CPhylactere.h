#pragma once
// CPhylactere: a speech bubble, a text frame with a tail: its tail point,
// whose change recomputes the bubble's bounds, and its style.
#include "text/CTextRect.h"

class CPhylactere : public CTextRect {
    DECLARE_DYNAMIC(CPhylactere)

public:
    // A bubble whose body fills body; the tail starts at the body's centre.
    explicit CPhylactere(const CRect& body = CRect());

    BOOL IsPhylactere() override { return TRUE; }

    // The tail point, in the bubble's own document units.
    CPoint GetTailPoint() const { return m_ptTail; }
    // Moves the tail; the bounds become the body and the tail together.
    void SetTailPoint(int x, int y);
    // The outline style: 0 comics, 1 classic to the right, 2 classic to
    // the left, 3 thoughts.
    int GetStyle() const { return m_nStyle; }
    void SetStyle(int kind) { m_nStyle = kind; }

private:
    CRect m_rcBody;
    CPoint m_ptTail;
    int m_nStyle = 0;
};
