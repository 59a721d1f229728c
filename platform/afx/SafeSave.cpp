#include "platform/afx/SafeSave.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string RandomTag()
{
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device device;
    std::string tag;
    for (int i = 0; i < 8; ++i)
        tag += kChars[device() % (sizeof kChars - 1)];
    return tag;
}

std::string TempPrefix(const std::string& target) { return "." + target.substr(target.rfind('/') + 1) + "."; }

std::string TempNameBeside(const std::string& target)
{
    return FolderOf(target) + "/" + TempPrefix(target) + RandomTag() + ".tmp";
}

bool IsTempName(const std::string& name, const std::string& prefix)
{
    if (name.size() != prefix.size() + 8 + 4 || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - 4, 4, ".tmp") != 0)
        return false;
    for (size_t i = prefix.size(); i < prefix.size() + 8; ++i)
        if (!((name[i] >= 'a' && name[i] <= 'z') || (name[i] >= '0' && name[i] <= '9')))
            return false;
    return true;
}

// The temporary files a killed writer left beside the target, each as large
// as the document. A writer still at work holds the lock on its own until it
// commits or discards; the lock of a dead one went with it.
void RemoveStaleTemps(const std::string& target)
{
    const std::string folder = FolderOf(target);
    const std::string prefix = TempPrefix(target);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir)) {
        if (!IsTempName(entry->d_name, prefix))
            continue;
        const std::string path = folder + "/" + entry->d_name;
        int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) // it has the document's bits, which may allow writing only
            fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.c_str());
        ::close(fd);
    }
    ::closedir(dir);
}

// Opens a new, uniquely named file beside the target. O_EXCL makes the name
// ours alone; mode 0666 lets the umask decide the bits of a new document.
int OpenUniqueTemp(const std::string& target, std::string& temp)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = TempNameBeside(target);
        const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            temp = std::move(candidate);
            return fd;
        }
        if (errno != EEXIST)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Copies source into the open descriptor out and syncs it.
bool CopyInto(const std::string& source, int out)
{
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    char buffer[65536];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        for (ssize_t done = 0; ok && done < got;) {
            const ssize_t put = ::write(out, buffer + done, size_t(got - done));
            if (put < 0 && errno == EINTR)
                continue;
            ok = put > 0;
            done += put > 0 ? put : 0;
        }
        if (!ok)
            break;
    }
    const int saved = errno;
    ::close(in);
    ok = ok && ::fsync(out) == 0;
    errno = ok ? 0 : saved;
    return ok;
}

bool SyncAndClose(int fd)
{
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return ok;
}

} // namespace

SafeSave::SafeSave(std::string target) : m_target(std::move(target))
{
    if (char* real = ::realpath(m_target.c_str(), nullptr)) {
        m_target = real;
        std::free(real);
    }
}

SafeSave::~SafeSave()
{
    Discard();
}

int SafeSave::CreateTemp()
{
    Discard();
    struct stat old {};
    const bool exists = ::stat(m_target.c_str(), &old) == 0;
    if (exists && ::faccessat(AT_FDCWD, m_target.c_str(), W_OK, AT_EACCESS) != 0)
        return -1;
    RemoveStaleTemps(m_target);
    const int fd = OpenUniqueTemp(m_target, m_temp);
    if (fd < 0)
        return fd;
    // Held through m_syncFd until the rename: the file is not stale.
    (void)::flock(fd, LOCK_EX | LOCK_NB);
    m_syncFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (m_syncFd < 0) {
        const int saved = errno;
        ::close(fd);
        Discard();
        errno = saved;
        return -1;
    }
    if (!exists)
        return fd;
    // Owner first: changing it may clear the set-id bits that fchmod restores.
    if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
        (void)!::fchown(fd, old.st_uid, old.st_gid);
    (void)!::fchmod(fd, old.st_mode & 07777);
    return fd;
}

bool SafeSave::Commit()
{
    if (m_temp.empty()) {
        errno = ENOENT;
        return false;
    }
    // Closed (and its lock let go) only once renamed.
    const bool synced = m_syncFd >= 0 && ::fsync(m_syncFd) == 0;
    if (!synced || !MakeBackup() || ::rename(m_temp.c_str(), m_target.c_str()) != 0) {
        const int saved = errno;
        Discard();
        errno = saved;
        return false;
    }
    ::close(m_syncFd);
    m_syncFd = -1;
    m_temp.clear();
    return SyncAndClose(::open(FolderOf(m_target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

void SafeSave::Discard()
{
    if (m_syncFd >= 0) {
        ::close(m_syncFd);
        m_syncFd = -1;
    }
    if (!m_temp.empty()) {
        ::unlink(m_temp.c_str());
        m_temp.clear();
    }
}

bool SafeSave::MakeBackup() const
{
    struct stat old {};
    if (m_backup.empty() || ::stat(m_target.c_str(), &old) != 0 || !S_ISREG(old.st_mode) || old.st_size == 0)
        return true;
    // What a killed save left on its way to the backup goes as the target's
    // own temporaries do; the one made here is locked until it is renamed.
    RemoveStaleTemps(m_backup);
    // A second name for the old file, then renamed over the backup: the old
    // backup stays whole until the new one is complete.
    std::string temp;
    for (int attempt = 0; attempt < 100 && temp.empty(); ++attempt) {
        std::string candidate = TempNameBeside(m_backup);
        if (::link(m_target.c_str(), candidate.c_str()) == 0) {
            temp = std::move(candidate);
        } else if (errno != EEXIST) {
            // No hard links here (another volume, a file system without them).
            const int fd = ::open(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0) {
                if (errno == EEXIST)
                    continue;
                return false;
            }
            (void)!::fchmod(fd, old.st_mode & 0777);
            const bool copied = CopyInto(m_target, fd);
            const int saved = errno;
            ::close(fd);
            if (!copied) {
                ::unlink(candidate.c_str());
                errno = saved;
                return false;
            }
            temp = std::move(candidate);
        }
    }
    if (temp.empty()) {
        errno = EEXIST;
        return false;
    }
    const int lock = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock >= 0)
        (void)::flock(lock, LOCK_EX | LOCK_NB);
    const bool renamed = ::rename(temp.c_str(), m_backup.c_str()) == 0;
    const int saved = errno;
    if (!renamed)
        ::unlink(temp.c_str());
    if (lock >= 0)
        ::close(lock);
    errno = saved;
    return renamed;
}
