#include "pictures/CBackBmp.h"

#include "platform/imaging/LeadFile.h"

CBackBmp::~CBackBmp() { L_FreeBitmap(&m_bitmap); }

int CBackBmp::LoadBackground(int width, int height, const CString& path, int mode, BOOL bFitToLabel)
{
    struct_LEAD_Bitmap loaded;
    if (path.IsEmpty() || L_LoadBitmap(path.ToQString(), &loaded) != SUCCESS)
        return 0;
    L_FreeBitmap(&m_bitmap);
    m_bitmap = loaded;
    m_strFileName = path;
    m_bFitToLabel = bFitToLabel;
    ResetRenderScale();
    FitToPage(width, height, mode);
    return 1;
}

CDraw* CBackBmp::Clone()
{
    auto* pCopy = new CBackBmp;
    CopyTo(pCopy);
    if (m_bitmap.Flags.Allocated && L_CopyBitmap(&pCopy->m_bitmap, &m_bitmap) != SUCCESS) {
        delete pCopy;
        return nullptr;
    }
    pCopy->m_nTransparency = m_nTransparency;
    pCopy->m_bFitToLabel = m_bFitToLabel;
    pCopy->m_strFileName = m_strFileName;
    pCopy->m_nFitMode = m_nFitMode;
    return pCopy;
}

void CBackBmp::FitToPage(int width, int height, int mode)
{
    m_nFitMode = mode;
    SetRect(CRect(0, 0, width, height));
}
