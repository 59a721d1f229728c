#include "text/CParchemin.h"

IMPLEMENT_DYNAMIC(CParchemin, CTextRect)

CParchemin::CParchemin(const CRect& body, int orientation) : m_nOrientation(orientation)
{
    SetCreationRect(body);
}
