#include "graphictext/CTTBlock.h"

#include "graphictext/CTransfoSpes.h"

IMPLEMENT_DYNAMIC(CTTBlock, CComplexDraw)

CTTBlock::CTTBlock()
{
    SetComplexType(kComplexTTBlock);
}

CTTBlock::~CTTBlock()
{
    delete m_pDeformation;
}

void CTTBlock::RemoveDeformation()
{
    delete m_pDeformation;
    m_pDeformation = nullptr;
}
