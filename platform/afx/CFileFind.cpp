/*
 * Reads a whole folder at once in FindFile and keeps the sorted matches, which FindNextFile then
 * steps through. The getters and IsReadOnly work on the current match, so FindNextFile must be
 * called once before them. Files created after FindFile do not appear.
 */
#include "platform/afx/CFileFind.h"

#include "platform/afx/CodePage.h"

#include <algorithm>
#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

BOOL CFileFind::FindFile(LPCTSTR lpszPattern)
{
    Close();
    const CString pattern(lpszPattern ? lpszPattern : "*");
    const int slash = pattern.ReverseFind('/');
    m_folder = slash < 0 ? CString("./") : pattern.Left(slash + 1);
    const std::string mask = CodePage::ToUtf8(pattern.Mid(slash + 1).GetString());
    DIR* dir = ::opendir(CodePage::ToUtf8(m_folder.GetString()).c_str());
    if (!dir)
        return FALSE;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || ::fnmatch(mask.c_str(), name.c_str(), 0) != 0)
            continue;
        const CString found = CString(CodePage::FromUtf8(name).c_str());
        struct stat st {};
        // stat follows links, so a link to a folder is skipped too, while a broken link stays in
        // the list.
        if (::stat(CodePage::ToUtf8((m_folder + found).GetString()).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
            continue;
        m_names.push_back(found);
    }
    ::closedir(dir);
    // The order of the folder's listing, made stable.
    std::sort(m_names.begin(), m_names.end(), [](const CString& a, const CString& b) { return a.str() < b.str(); });
    return m_names.empty() ? FALSE : TRUE;
}

BOOL CFileFind::FindNextFile()
{
    // m_next is the one-based number of the current match, 0 before the first step. With two
    // matches the first call gives 1 and TRUE, the second 2 and FALSE, so the caller must still
    // handle the match that comes with FALSE.
    if (m_next < m_names.size())
        ++m_next;
    return m_next < m_names.size() ? TRUE : FALSE;
}

CString CFileFind::GetFileName() const
{
    return m_next >= 1 && m_next <= m_names.size() ? m_names[m_next - 1] : CString();
}

CString CFileFind::GetFilePath() const
{
    return m_next >= 1 && m_next <= m_names.size() ? m_folder + m_names[m_next - 1] : CString();
}

BOOL CFileFind::IsReadOnly() const
{
    struct stat st {};
    if (::stat(CodePage::ToUtf8(GetFilePath().GetString()).c_str(), &st) != 0)
        return FALSE;
    return (st.st_mode & S_IWUSR) ? FALSE : TRUE;
}

void CFileFind::Close()
{
    m_folder.Empty();
    m_names.clear();
    m_next = 0;
}
