#include "text/CTextRect.h"

IMPLEMENT_SERIAL(CTextRect, CSimpleDraw, VERSIONABLE_SCHEMA | 10)

CTextRect::CTextRect(CDraw* pBlock)
{
    RECT rc;
    pBlock->GetRect(&rc);
    m_rect = rc;
}
