#pragma once
// CBackBmp: the background (paper) picture of a page, owned by the page:
// the flags that the page reads and the picture's file name.
#include "drawing/CDraw.h"

class CBackBmp : public CDraw {
public:
    CBackBmp() = default;

    int m_nTransparency = 0;   // 0 none, 1 colour key, 2 alpha mask
    BOOL m_bFitToLabel = FALSE; // covers one label, repeated on every label
    CString m_strFileName;      // the picture file it shows
};
