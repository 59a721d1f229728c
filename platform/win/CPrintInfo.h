#pragma once
// CPrintInfo: what a print job tells the code that draws it, and what that
// code tells the print loop back (continue, the page drawn).
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CRect.h"
#include "platform/afx/CString.h"

class CPrintInfo {
public:
    CString GetDeviceName() const { return m_strDeviceName; }

    CString m_strDeviceName;
    // The loop prints another page while this stays set; a page cancelled
    // by the user or by the view clears it.
    BOOL m_bContinuePrinting = TRUE;
    BOOL m_bPreview = FALSE;
    // The printable part of the device page, in logical units.
    CRect m_rectDraw;
    UINT m_nCurPage = 1;
    // The print dialog's "selection" option: only selected objects print.
    BOOL m_bSelectionOnly = FALSE;
    // The print dialogs' options block (not owned); null for the defaults.
    void* m_lpUserData = nullptr;
};
