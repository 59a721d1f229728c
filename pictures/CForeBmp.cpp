#include "pictures/CForeBmp.h"

#include "platform/afx/CArchive.h"

IMPLEMENT_SERIAL(CForeBmp, CTvxBmp, VERSIONABLE_SCHEMA | 10)

CForeBmp::CForeBmp() { m_dCacheZoom = 1.0; }

void CForeBmp::Serialize(CArchive& ar)
{
    CTvxBmp::Serialize(ar);
    if (ar.IsLoading())
        m_bMirrored = 0;
}

void CForeBmp::ResetToImageSize(int, int, int pixelWidth, int pixelHeight, int dpi)
{
    SizeFromPixels(pixelWidth, pixelHeight, dpi);
}

BOOL CForeBmp::AcquireFromScanner(double, HWND hWnd)
{
    if (!m_dib.AcquireFromTwain(hWnd))
        return FALSE;
    m_dib.m_pOwner = this;
    m_dCacheZoom = 0.0;
    ResetToImageSize(0, 0, m_dib.m_bmpDisplay.Width, m_dib.m_bmpDisplay.Height, 0);
    return TRUE;
}

BOOL CForeBmp::LoadFromBitmap(int width, int height, const struct_LEAD_Bitmap& bitmap)
{
    struct_LEAD_Bitmap copy;
    if (L_CopyBitmap(&copy, &bitmap) != SUCCESS)
        return FALSE;
    m_dib.Clear();
    m_dib.m_bmpOriginal = copy;
    m_dib.m_pOwner = this;
    m_dib.ApplyEffects();
    m_dCacheZoom = 0.0;
    ResetToImageSize(width, height, m_dib.m_bmpDisplay.Width, m_dib.m_bmpDisplay.Height, 0);
    return TRUE;
}
