#pragma once
// CBackBmp: the background (paper) picture of a page, owned by the page: the
// picture, the size it is fitted to, and the flags that the page reads.
#include "drawing/CDraw.h"
#include "platform/imaging/LeadBitmap.h"

class CBackBmp : public CDraw {
public:
    CBackBmp() = default;
    ~CBackBmp() override;
    CBackBmp(const CBackBmp&) = delete;
    CBackBmp& operator=(const CBackBmp&) = delete;

    // Reads the picture file (within the imaging kit's size limits) and fits
    // it to width x height; 0 when the file does not read as a picture.
    int LoadBackground(int width, int height, const CString& path, int mode, BOOL bFitToLabel);
    // A copy with its own picture, fitted the same way (a page copy's).
    CDraw* Clone() override;
    // Fits the picture to width x height (document units); mode: the half
    // turn times 2, plus 1 for a portrait page.
    void FitToPage(int width, int height, int mode);
    // Forgets the scale of the last rendering, so the next one starts anew.
    void ResetRenderScale() { m_dRenderScale = -1.0; }
    double GetRenderScale() const { return m_dRenderScale; }
    int GetFitMode() const { return m_nFitMode; }
    const struct_LEAD_Bitmap& GetBitmap() const { return m_bitmap; }

    int m_nTransparency = 0;   // 0 none, 1 colour key, 2 alpha mask
    BOOL m_bFitToLabel = FALSE; // covers one label, repeated on every label
    CString m_strFileName;      // the picture file it shows

private:
    struct_LEAD_Bitmap m_bitmap;
    double m_dRenderScale = -1.0;
    int m_nFitMode = 1;
};
