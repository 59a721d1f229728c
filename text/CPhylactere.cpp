#include "text/CPhylactere.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CPhylactere, CTextRect)

CPhylactere::CPhylactere(const CRect& body) : m_rcBody(body), m_ptTail(body.CenterPoint())
{
    SetCreationRect(body);
}

void CPhylactere::SetTailPoint(int x, int y)
{
    m_ptTail = CPoint(x, y);
    CRect bounds = m_rcBody;
    bounds.left = std::min<LONG>(bounds.left, x);
    bounds.top = std::min<LONG>(bounds.top, y);
    bounds.right = std::max<LONG>(bounds.right, x);
    bounds.bottom = std::max<LONG>(bounds.bottom, y);
    SetCreationRect(bounds);
}
