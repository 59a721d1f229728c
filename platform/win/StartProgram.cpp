#include "platform/win/StartProgram.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#if __has_include(<linux/close_range.h>)
#include <linux/close_range.h>
#endif

namespace {

// Runs in the child between fork and exec, so only async-signal-safe calls.
// Descriptors are marked close-on-exec rather than closed: Qt's own pipe that
// reports a failed exec must stay open until exec.
void MarkDescriptorsCloseOnExec()
{
#if defined(SYS_close_range) && defined(CLOSE_RANGE_CLOEXEC)
    if (syscall(SYS_close_range, 3u, ~0u, CLOSE_RANGE_CLOEXEC) == 0)
        return;
#endif
    rlimit limit{};
    rlim_t last = 65536;
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < last)
        last = limit.rlim_cur;
    for (int fd = 3; rlim_t(fd) < last; ++fd) {
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            fcntl(fd, F_SETFD, flags | FD_CLOEXEC);
    }
}

} // namespace

BOOL StartProgram(LPCTSTR program, const std::vector<CString>& arguments, DWORD waitMilliseconds)
{
    const QString path = CString(program).ToQString();
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || !QFileInfo(path).isFile())
        return FALSE;
    QStringList args;
    for (const CString& a : arguments)
        args << a.ToQString();
    // The program may outlive this call: its QProcess is deleted when it ends
    // and never destroyed before, since that would kill it.
    auto* process = new QProcess;
    process->setProgram(path);
    process->setArguments(args);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setChildProcessModifier(MarkDescriptorsCloseOnExec);
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return FALSE;
    }
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    if (waitMilliseconds > 0)
        process->waitForFinished(int(std::min<DWORD>(waitMilliseconds, INT32_MAX)));
    return TRUE;
}
