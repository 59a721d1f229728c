#include "platform/afx/CInstanceLock.h"

#include "platform/afx/CodePage.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

CInstanceLock::~CInstanceLock()
{
    Release(FALSE);
}

BOOL CInstanceLock::Acquire(LPCTSTR lpszPath)
{
    Release(FALSE);
    const std::string path = CodePage::ToUtf8(lpszPath);
    // A holder that removes the file as it lets go leaves a lock on a name
    // nobody can see; a lock only counts on the file the name gives now.
    for (int attempt = 0; attempt < 10; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return FALSE;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return FALSE;
        }
        struct stat held {}, named {};
        if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino
            && held.st_dev == named.st_dev) {
            m_fd = fd;
            m_path = lpszPath;
            return TRUE;
        }
        ::close(fd);
    }
    return FALSE;
}

void CInstanceLock::Release(BOOL bRemove)
{
    if (m_fd < 0)
        return;
    if (bRemove)
        ::unlink(CodePage::ToUtf8(m_path.GetString()).c_str());
    ::close(m_fd);
    m_fd = -1;
    m_path.Empty();
}
