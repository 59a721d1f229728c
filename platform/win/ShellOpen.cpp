/*
 * Builds and checks addresses, then hands them to the desktop's own programs. LinkAddress and
 * WebAddress return an empty QUrl for text they refuse, and the opening functions check the
 * address again, so such a result can be passed on and simply yields FALSE. Web pages and links go
 * through QDesktopServices, while a local page starts xdg-open, where it is found, as a process
 * whose outcome is watched.
 */
#include "platform/win/ShellOpen.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrlQuery>

namespace {
bool IsWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}
bool IsLinkUrl(const QUrl& url)
{
    if (IsWebUrl(url))
        return true;
    return url.isValid() && url.scheme().compare(u"mailto", Qt::CaseInsensitive) == 0 && !url.path().isEmpty();
}
} // namespace

QUrl LinkAddress(const CString& link)
{
    const QString text = link.ToQString().trimmed();
    if (text.isEmpty())
        return QUrl();
    // A scheme is letters, digits, '+', '-' or '.' before the first ':'; a
    // text without one ("www.site.fr", "site.fr:8080/page") is a web address.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:(?!\\d)"));
    QUrl url(scheme.match(text).hasMatch() ? text : QStringLiteral("http://") + text, QUrl::StrictMode);
    return IsLinkUrl(url) ? url : QUrl();
}

BOOL OpenLink(const QUrl& url)
{
    if (!IsLinkUrl(url))
        return FALSE;
    return QDesktopServices::openUrl(url);
}

QUrl WebAddress(const CString& address, const std::vector<std::pair<CString, CString>>& query)
{
    QUrl url(address.ToQString().trimmed(), QUrl::StrictMode);
    if (!IsWebUrl(url))
        return QUrl();
    QUrlQuery items(url);
    for (const auto& [key, value] : query)
        items.addQueryItem(key.ToQString(), value.ToQString());
    url.setQuery(items);
    return url;
}

BOOL OpenWebPage(const QUrl& url)
{
    if (!IsWebUrl(url))
        return FALSE;
    return QDesktopServices::openUrl(url);
}

BOOL OpenLocalPage(const QUrl& url, std::function<void()> failed)
{
    if (!url.isValid() || !url.isLocalFile())
        return FALSE;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (tool.isEmpty())
        return QDesktopServices::openUrl(url);
    // The browser outlives the program: the process ended with it is
    // xdg-open's shell, not its child; and it holds none of our pipes.
    auto* opener = new QProcess(QCoreApplication::instance());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    // Dropping the connections first lets failed run once at most; deleteLater is needed because
    // this runs inside a signal of opener.
    const auto done = [opener, failed](bool ok) {
        opener->disconnect();
        opener->deleteLater();
        if (!ok && failed)
            failed();
    };
    QObject::connect(opener, &QProcess::finished, opener,
                     [done](int code, QProcess::ExitStatus status) { done(status == QProcess::NormalExit && code == 0); });
    // A process that never started sends no finished signal; after a crash finished does come, so
    // other errors are left to it.
    QObject::connect(opener, &QProcess::errorOccurred, opener, [done](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            done(false);
    });
    opener->start(tool, {url.toString(QUrl::FullyEncoded)});
    return TRUE;
}

BOOL HasDefaultMailProgram()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return FALSE;
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    // Blocks the caller for up to 3 seconds; a tool that hangs counts as no mail program.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return FALSE;
    }
    // Exit code 0 with no output means that no program is set.
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}
