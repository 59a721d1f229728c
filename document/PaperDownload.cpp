/*
 * Fetches paper pictures, and the list naming their remote paths, over HTTPS from the host in
 * PaperService. EnsurePaperList puts the list file or a one-byte marker on disk, FindPaperPath
 * turns a picture name into a remote path from that list, and DownloadPaperPicture fetches the
 * picture at such a path. The functions share no state in memory: what one leaves for the next is
 * the file on disk. The path found is returned unchecked, so DownloadPaperPicture tests it with
 * IsSafePaperPath before it touches the disk or the network.
 */
#include "document/PaperDownload.h"

#include "platform/net/HttpDownload.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>

namespace {

constexpr int kMaxComponents = 4;
// 2^28, which still fits an int; the product compared with it is computed in 64 bits, so large
// announced sides cannot wrap below the limit.
constexpr int kMaxPixels = 16384 * 16384;
constexpr qint64 kMaxListBytes = 1 << 20;
constexpr int kMaxListLine = 1024;
constexpr qint64 kMarkerLifeSeconds = 24 * 3600;

bool SafeChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.';
}

// Whether the picture file decodes, without allocating for a header that
// announces a huge picture.
bool DecodesAsPicture(const CString& path)
{
    QImageReader reader(path.ToQString());
    // size() comes from the header, so the limit is applied before read() allocates the pixels. A
    // format that does not tell its size is refused too.
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || qint64(size.width()) * size.height() > kMaxPixels)
        return false;
    return !reader.read().isNull();
}

// Where the folder really is, symbolic links followed, with a final '/'.
QString Canonical(const QString& folder)
{
    const QString path = QFileInfo(folder).canonicalFilePath();
    return path.isEmpty() ? QString() : path + '/';
}

} // namespace

// A linear search that stops at the first match; path is written only when TRUE is returned.
BOOL FindPaperPath(const CString& listFile, const CString& pictureName, CString& path)
{
    QFile file(listFile.ToQString());
    if (pictureName.IsEmpty() || file.size() > kMaxListBytes || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return FALSE;
    QTextStream in(&file);
    const QString wanted = pictureName.ToQString();
    while (!in.atEnd()) {
        const QString raw = in.readLine();
        // Tested on the raw line, before trimming: a line with a leading or trailing tab is
        // skipped, not repaired.
        if (raw.size() > kMaxListLine ||
            std::any_of(raw.begin(), raw.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7f; }))
            continue;
        const QString line = raw.trimmed();
        // With the line "cards/blue/Rose.png", the last component "Rose.png" matches a wanted
        // "rose.png", and the whole line becomes the path.
        if (!line.isEmpty() && line.section('/', -1).compare(wanted, Qt::CaseInsensitive) == 0) {
            path = CString::FromQString(line);
            return TRUE;
        }
    }
    return FALSE;
}

BOOL IsSafePaperPath(const CString& path)
{
    int components = 1;
    int length = 0; // of the current component
    CString component;
    // The final zero byte closes a component just as '/' does, so the last one gets the same
    // tests. "a/../b" fails at the second slash, "a/" and "" fail on an empty component, and
    // "a/b/c/d/e" fails at the fourth slash, when the count reaches 5.
    for (const char* p = path;; ++p) {
        if (*p == '/' || *p == '\0') {
            if (length == 0 || component == "." || component == "..")
                return FALSE;
            if (*p == '\0')
                return TRUE;
            if (++components > kMaxComponents)
                return FALSE;
            length = 0;
            component.Empty();
            continue;
        }
        if (!SafeChar(*p))
            return FALSE;
        ++length;
        component += *p;
    }
}

// The folders from root down to parent, made level by level; a level that
// exists, a link among them, must lead to a folder inside root before
// anything is made in it.
static bool MakeFoldersInside(const QString& root, const QString& parent)
{
    QString current = root;
    // root and parent both end in '/', so mid() leaves just the levels below root; for a picture
    // directly in root nothing is left and the loop does not run.
    for (const QString& part : parent.mid(root.size()).split('/', Qt::SkipEmptyParts)) {
        current += part + '/';
        const QFileInfo level(current);
        if (!level.exists() && !QDir().mkdir(current))
            return false;
        // The final '/' on both sides matters: without it "/data/papers2" would pass as lying
        // inside "/data/papers". A level that cannot be resolved gives an empty string and fails
        // as well.
        if (!Canonical(current).startsWith(root))
            return false;
    }
    return true;
}

BOOL DownloadPaperPicture(const CString& path, const CString& folder, const PaperService& service,
                          BOOL bWholeBase, const std::atomic<bool>* cancel)
{
    if (!IsSafePaperPath(path) || service.host.IsEmpty())
        return FALSE;
    // Made canonical first, because MakeFoldersInside compares resolved paths with it; the folder
    // itself must already exist.
    const QString root = Canonical(folder.ToQString());
    if (root.isEmpty())
        return FALSE;
    const QString target = root + path.ToQString();
    const QString parent = QFileInfo(target).absolutePath();
    if (!MakeFoldersInside(root, parent + '/'))
        return FALSE;
    const QString old = target + "old";
    const bool hadPicture = QFileInfo::exists(target);
    if (hadPicture) {
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        // QFile::rename does not overwrite, so an "old" file left from an earlier run would make
        // the rename below fail.
        QFile::remove(old);
        if (!QFile::rename(target, old))
            return FALSE;
    }
    DownloadOptions options;
    options.caFile = service.caFile;
    options.cancel = cancel;
    QUrlQuery query;
    if (bWholeBase)
        query.addQueryItem("BD", "1");
    query.addQueryItem("Paper", path.ToQString());
    QUrl address("https://" + service.host.ToQString() + "/share/sendpapier.asp");
    address.setQuery(query);
    const CString url = CString::FromQString(address.toString(QUrl::FullyEncoded));
    // DecodesAsPicture is handed over as the check on the downloaded file, so data that is not a
    // readable picture counts as a failed download.
    const DownloadError error =
        DownloadToFile(url, CString::FromQString(target), options, DecodesAsPicture);
    if (error != DownloadError::None) {
        if (hadPicture)
            QFile::rename(old, target);
        return FALSE;
    }
    if (hadPicture)
        QFile::remove(old);
    return TRUE;
}

BOOL EnsurePaperList(const CString& listFile, const PaperService& service, const std::atomic<bool>* cancel)
{
    const QString target = listFile.ToQString();
    const QFileInfo info(target);
    if (info.exists()) {
        const bool marker = info.size() == 1;
        // A marker three hours old (10800 s, under 86400) gives TRUE without a fetch, although
        // there is no list to search. A file of any other size is taken as the list and is not
        // refreshed here.
        if (!marker || info.lastModified().secsTo(QDateTime::currentDateTime()) < kMarkerLifeSeconds)
            return TRUE;
        QFile::remove(target);
    }
    bool fetched = false;
    if (!service.host.IsEmpty() && QDir().mkpath(info.absolutePath())) {
        DownloadOptions options;
        options.caFile = service.caFile;
        // The same limit as in FindPaperPath, which would refuse to read a larger list.
        options.maxBytes = kMaxListBytes;
        options.cancel = cancel;
        // Fetched while the right click waits for its menu.
        options.connectTimeoutSeconds = 5;
        options.timeoutSeconds = 20;
        const CString url = CString("https://") + service.host + "/downloadr/QVS5Papiers/qvsPapiers.txt";
        fetched = DownloadToFile(url, listFile, options) == DownloadError::None;
    }
    // A cancelled fetch leaves no marker: the next right click asks again.
    if (!fetched && !(cancel && cancel->load())) {
        // One line end makes the size exactly 1, by which the next call knows the marker;
        // FindPaperPath sees only an empty line in it and matches nothing. It is also written when
        // no host is set.
        QFile marker(target);
        if (marker.open(QIODevice::WriteOnly | QIODevice::Truncate))
            marker.write("\n", 1);
    }
    return fetched ? TRUE : FALSE;
}
