#include "platform/net/DesktopMail.h"

#include "platform/win/StartProgram.h"

#include <QProcess>
#include <QStandardPaths>

namespace {

CString DesktopTool(const char* name)
{
    return CString::FromQString(QStandardPaths::findExecutable(QString::fromLatin1(name)));
}

// The mail program may take a while to come up before xdg-email returns.
constexpr int kComposeWaitMs = 60000;

} // namespace

bool HasLineBreak(const CString& text) { return text.Find('\r') >= 0 || text.Find('\n') >= 0; }

BOOL OpenLocalFile(const CString& path)
{
    if (path.IsEmpty() || path[0] != '/')
        return FALSE;
    const CString tool = DesktopTool("xdg-open");
    if (tool.IsEmpty())
        return FALSE;
    return StartProgram(tool, {path}, 5000);
}

BOOL ComposeMailWithProgram(const CString& subject, const std::vector<CString>& attachments)
{
    if (HasLineBreak(subject))
        return FALSE;
    const CString tool = DesktopTool("xdg-email");
    if (tool.IsEmpty())
        return FALSE;
    QStringList arguments{QStringLiteral("--utf8"), QStringLiteral("--subject"), subject.ToQString()};
    for (const CString& file : attachments) {
        if (file.IsEmpty() || file[0] != '/')
            return FALSE;
        arguments << QStringLiteral("--attach") << file.ToQString();
    }
    // The exit status tells whether the message reached the mail program; the
    // attached files are removed afterwards, so their handing over must be done.
    QProcess process;
    process.setProgram(tool.ToQString());
    process.setArguments(arguments);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(kComposeWaitMs)) {
        process.kill();
        process.waitForFinished(1000);
        return FALSE;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}
