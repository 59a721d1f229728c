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
    // Printed at once on the application's printer, without the dialog.
    BOOL m_bDirect = FALSE;
    // The pages offered (min..max) and the pages chosen (from..to).
    UINT m_nMinPage = 1, m_nMaxPage = 1;
    UINT m_nFromPage = 1, m_nToPage = 1;
    // The printable part of the device page, in logical units.
    CRect m_rectDraw;
    UINT m_nCurPage = 1;
    // The print dialog's "selection" option: only selected objects print.
    BOOL m_bSelectionOnly = FALSE;
    // The print job's record (a PrintJob, whose options block comes first;
    // not owned); null for the defaults.
    void* m_lpUserData = nullptr;
};
