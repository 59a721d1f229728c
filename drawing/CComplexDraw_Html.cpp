// Composites in an HTML page: their children one by one, or one picture.
#include "drawing/CComplexDraw.h"

BOOL CComplexDraw::ExportHtml(CString* pHtml, double scale, int* pZIndex, CString folder, BOOL bForMail,
                              CStringArray* pFiles, int options, BOOL bSmooth)
{
    // Text only: a straight line becomes a rule.
    if ((options & 2) && IsLine() && GetPointCount() == 2) {
        *pHtml += "<hr>";
        return TRUE;
    }
    if (CDraw::GetLockLevel() == kLockHidden)
        return TRUE;
    const bool masked = m_nComplexType == kComplexMaskedPicture || m_nComplexType == kComplexMaskedPictureInverted;
    if (!IsPage() && !(m_nChildCount > 1 && HasSeveralChildren() && !masked))
        return CDraw::ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, options, bSmooth);
    // Bottom to top, as drawn; the first failure ends the export.
    for (POSITION pos = m_records.GetTailPosition(); pos;) {
        CDraw* pChild = m_records.GetPrev(pos).pChild;
        if (!pChild || pChild->GetLockLevel() == kLockHidden)
            continue;
        if (!pChild->ExportHtml(pHtml, scale, pZIndex, folder, bForMail, pFiles, options, bSmooth))
            return FALSE;
    }
    return TRUE;
}
