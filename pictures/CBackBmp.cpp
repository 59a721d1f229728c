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

void CBackBmp::FitToPage(int width, int height, int mode)
{
    m_nFitMode = mode;
    SetRect(CRect(0, 0, width, height));
}
