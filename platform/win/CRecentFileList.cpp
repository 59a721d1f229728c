/*
 * Keeps names in memory and copies them to and from numbered profile entries. Add and Remove touch
 * only the memory copy, so a change is stored only when WriteList follows. Keys count from 1, list
 * indexes from 0.
 */
#include "platform/win/CRecentFileList.h"

#include "platform/win/CWinApp.h"

#include <algorithm>

CRecentFileList::CRecentFileList(LPCTSTR section, LPCTSTR entryFormat, int nSize, int nMaxDispLen)
    : m_strSection(section), m_strEntryFormat(entryFormat), m_nSize(std::max(nSize, 0)),
      m_nMaxDispLen(std::max(nMaxDispLen, 0))
{
}

CString CRecentFileList::Entry(int n) const
{
    CString entry;
    entry.Format(m_strEntryFormat, n);
    return entry;
}

void CRecentFileList::Add(const CString& name)
{
    if (m_nSize == 0 || name.IsEmpty())
        return;
    // Erasing first turns a repeat into a move: adding B to A, B, C gives B, A, C.
    std::erase(m_names, name);
    m_names.insert(m_names.begin(), name);
    if (int(m_names.size()) > m_nSize)
        m_names.resize(size_t(m_nSize));
}

void CRecentFileList::Remove(int nIndex)
{
    if (nIndex >= 0 && size_t(nIndex) < m_names.size())
        m_names.erase(m_names.begin() + nIndex);
}

void CRecentFileList::ReadList(const CWinApp& app)
{
    m_names.clear();
    for (int i = 1; i <= m_nSize; ++i) {
        const CString name = app.GetProfileString(m_strSection, Entry(i), "");
        // Gaps close up: if only keys 1 and 3 hold names, they become indexes 0 and 1.
        if (!name.IsEmpty())
            m_names.push_back(name);
    }
}

void CRecentFileList::WriteList(CWinApp& app) const
{
    // The emptied keys keep names dropped from the list from coming back at the next ReadList.
    for (int i = 1; i <= m_nSize; ++i)
        app.WriteProfileString(m_strSection, Entry(i), size_t(i) <= m_names.size() ? LPCTSTR(m_names[i - 1]) : "");
}

CString CRecentFileList::GetDisplayName(int nIndex) const
{
    if (nIndex < 0 || size_t(nIndex) >= m_names.size())
        return CString();
    const CString& name = m_names[size_t(nIndex)];
    if (m_nMaxDispLen == 0 || name.GetLength() <= m_nMaxDispLen)
        return name;
    // Characters, not bytes: a cut never splits an accented letter.
    const QString whole = name.ToQString();
    if (whole.size() <= m_nMaxDispLen)
        return name;
    // A limit of 10 leaves 7 characters and the dots.
    return CString::FromQString(whole.left(std::max(m_nMaxDispLen - 3, 0)) + "...");
}
