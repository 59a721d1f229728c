/*
 * Adds the percentage to the line's archiving and copying, and builds a star's type name from its
 * branch count.
 */
#include "drawing/CStar.h"

#include "platform/afx/CArchive.h"
#include "resources/StringIds.h"

IMPLEMENT_SERIAL(CStar, CLine, VERSIONABLE_SCHEMA | 10)

void CStar::Serialize(CArchive& ar)
{
    ReadVersion(ar);
    CLine::Serialize(ar);
    if (ar.IsStoring()) {
        ar << DWORD(m_nPercentage);
        return;
    }
    m_nPercentage = 50;
    // Earlier versions hold no percentage, so the 50 set above stays.
    if (m_nFormatVersion >= 6) {
        DWORD percentage;
        ar >> percentage;
        m_nPercentage = int(percentage);
    }
}

CDraw* CStar::Clone()
{
    auto* pCopy = new CStar;
    pCopy->m_nPercentage = m_nPercentage;
    CopyLineTo(pCopy);
    return pCopy;
}

void CStar::GetTypeName(CString& name)
{
    CString format;
    format.LoadString(IDS_STAR_OF_N);
    name.Format(format.GetString(), m_nPoints / 2);
}
