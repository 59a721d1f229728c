/*
 * Keeps the flat list of tree records and answers questions about it: names, nesting, and names
 * without their extension. Records point upwards through the parent's number, so depth is found by
 * walking that chain and is not stored. A copy hands over flags and records, then has the target
 * rebuild its own content.
 */
#include "tables/CArborescenceDraw.h"

#include "drawing/CDraw.h"
#include "platform/afx/CArchive.h"

#include <algorithm>

void SBranche::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        ar << DWORD(m_nNumber) << DWORD(m_nParent) << DWORD(m_nKind) << m_strName;
        return;
    }
    DWORD number = 0, parent = 0, kind = 0;
    ar >> number >> parent >> kind >> m_strName;
    m_nNumber = int(number);
    m_nParent = int(parent);
    m_nKind = int(kind);
}

CArborescenceDraw* CArborescenceDraw::Of(CDraw* pObject) { return dynamic_cast<CArborescenceDraw*>(pObject); }

CString CArborescenceDraw::WithoutExtension(const CString& name)
{
    const int dot = name.ReverseFind('.');
    const int slash = std::max(name.ReverseFind('/'), name.ReverseFind('\\'));
    // One test covers three cases: no full stop (-1), one inside a folder, and one leading the
    // file name. In "a/.b" the slash is at 1 and the stop at 2, so the name stays whole.
    if (dot <= slash + 1)
        return name;
    return name.Left(dot);
}

void CArborescenceDraw::CopyTo(CArborescenceDraw& other) const
{
    other.m_nColumns = m_nColumns;
    other.m_bHideExtensions = m_bHideExtensions;
    other.m_branches = m_branches;
    // Comes last because the rebuild works from the flags and records set above.
    other.Rebuild();
}

void CArborescenceDraw::GetNames(std::vector<CString>& names)
{
    for (const SBranche& b : m_branches)
        names.push_back(b.m_strName);
}

int CArborescenceDraw::GetDepth(int index) const
{
    // Parents come before their children: a number that does not, or a
    // loop in a damaged list, ends the walk.
    int depth = 0;
    for (int i = index; i >= 0 && i < GetCount();) {
        const int parent = m_branches[size_t(i)].m_nParent - 1;
        if (parent < 0 || parent >= i)
            break;
        ++depth;
        i = parent;
    }
    return depth;
}

int CArborescenceDraw::GetMaxDepth() const
{
    int most = 0;
    for (int i = 0; i < GetCount(); ++i)
        most = std::max(most, GetDepth(i));
    return most;
}
