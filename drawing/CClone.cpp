#include "drawing/CClone.h"

IMPLEMENT_SERIAL(CClone, CDraw, VERSIONABLE_SCHEMA | 10)

CClone::CClone()
{
    m_nHandleMask = 0; // a clone offers no handles
}

CClone::~CClone()
{
    if (m_pSource)
        m_pSource->RemoveClone(this);
}

BOOL CClone::IsClone() { return TRUE; }
void CClone::SetSource(CDraw* pSource) { m_pSource = pSource; }
void CClone::ReservedCloneHook() {}
