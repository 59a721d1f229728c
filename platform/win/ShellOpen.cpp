#include "platform/win/ShellOpen.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrlQuery>

namespace {
bool IsWebUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https") && !url.host().isEmpty();
}
} // namespace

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

BOOL HasDefaultMailProgram()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return FALSE;
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return FALSE;
    }
    return query.exitCode() == 0 && !query.readAllStandardOutput().trimmed().isEmpty();
}
