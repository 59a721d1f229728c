#include "platform/win/FileSystem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Entries of folder that could stand for part: the exact name first (when it
// exists), then the names equal to it without regard to case, in name order.
// Names the code page cannot spell are left out.
QStringList Candidates(const QString& folder, const QString& part)
{
    QStringList found;
    if (QFileInfo::exists(folder + part))
        found << part;
    if (part == u"." || part == u"..")
        return found;
    const QStringList names = QDir(folder.isEmpty() ? QStringLiteral(".") : folder)
                                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                             QDir::Name);
    for (const QString& name : names)
        if (name != part && name.compare(part, Qt::CaseInsensitive) == 0
            && CString::FromQString(name).ToQString() == name)
            found << name;
    return found;
}

struct Match {
    QString path;      // the components matched, spelt as on disk
    qsizetype depth = 0; // how many matched
};

// Depth-first, so that "Paper/x" is still found when "PAPER" also exists
// without x. The deepest match is kept for a path that does not exist.
Match MatchFrom(const QString& folder, const QStringList& parts, qsizetype i)
{
    Match best{folder, i};
    if (i == parts.size())
        return best;
    for (const QString& name : Candidates(folder, parts[i])) {
        const bool last = i + 1 == parts.size();
        Match m = MatchFrom(folder + name + (last ? QString() : QStringLiteral("/")), parts, i + 1);
        if (m.depth == parts.size())
            return m;
        if (m.depth > best.depth)
            best = m;
    }
    return best;
}

} // namespace

BOOL CopyFile(LPCTSTR lpExistingFileName, LPCTSTR lpNewFileName, BOOL bFailIfExists)
{
    if (!lpExistingFileName || !lpNewFileName)
        return FALSE;
    const QString from = CString(lpExistingFileName).ToQString();
    const QString to = CString(lpNewFileName).ToQString();
    if (!QFileInfo(from).isFile())
        return FALSE;
    if (bFailIfExists) {
        // Created exclusively: a file that appears meanwhile is never replaced.
        QFile in(from), out(to);
        if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return FALSE;
        char buffer[65536];
        for (qint64 n; (n = in.read(buffer, sizeof buffer)) != 0;) {
            if (n < 0 || out.write(buffer, n) != n) {
                out.remove();
                return FALSE;
            }
        }
        if (!out.flush()) {
            out.remove();
            return FALSE;
        }
        out.setPermissions(in.permissions());
        return TRUE;
    }
    if (QFileInfo::exists(to) && (QFileInfo(to).isDir() || !QFile::remove(to)))
        return FALSE;
    return QFile::copy(from, to);
}

BOOL CreateDirectory(LPCTSTR lpPathName, void* /*lpSecurityAttributes*/)
{
    if (!lpPathName || !*lpPathName)
        return FALSE;
    const QString path = CString(lpPathName).ToQString();
    if (QFileInfo::exists(path))
        return FALSE;
    return QDir().mkpath(path);
}

BOOL FindPathNoCase(CString& path)
{
    const QString given = path.ToQString();
    if (given.isEmpty())
        return FALSE;
    const QStringList parts = given.split(u'/', Qt::SkipEmptyParts);
    const Match match = MatchFrom(given.startsWith(u'/') ? QStringLiteral("/") : QString(), parts, 0);
    QString found = match.path;
    for (qsizetype rest = match.depth; rest < parts.size(); ++rest)
        found += parts[rest] + (rest + 1 < parts.size() ? QStringLiteral("/") : QString());
    if (given.endsWith(u'/') && !found.endsWith(u'/'))
        found += u'/';
    path = CString::FromQString(found);
    return match.depth == parts.size();
}
