/*
 * Fetches an https body into a temporary file beside the target and renames it into place, and
 * holds the libcurl table and common options that other transfers use too. DownloadToFile opens
 * the file and runs Transfer, during which libcurl calls WriteBody and Progress. These share one
 * Sink, whose flags afterwards tell apart causes that libcurl reports with a single code.
 * CurlLibrary() must have returned a table before Curl() is used, as Curl() dereferences the
 * result directly.
 */
#include "platform/net/HttpDownload.h"

#include "platform/net/CurlSetup.h"

#include "LateLibraries.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <cstdio>
#include <mutex>

namespace {

// State of one transfer, living on DownloadToFile's stack and handed to both callbacks as their
// user pointer. It borrows the file and the cancel flag, so both must outlive the transfer.
struct Sink {
    QTemporaryFile* file;
    long long maxBytes;
    const std::atomic<bool>* cancel;
    long long received = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

// A result other than 0 makes libcurl abort with CURLE_ABORTED_BY_CALLBACK; without a cancel flag
// the transfer simply goes on.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* sink = static_cast<Sink*>(user);
    return sink->cancel && sink->cancel->load() ? 1 : 0;
}

size_t WriteBody(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<Sink*>(user);
    const size_t bytes = size * count;
    sink->received += (long long)bytes;
    // Counted before writing, so the chunk that passes the cap is not stored: with a cap of 100
    // and 90 bytes received, a chunk of 20 gives 110 and is refused. A body of exactly 100 passes.
    if (sink->received > sink->maxBytes) {
        sink->tooLarge = true;
        return 0; // aborts the transfer
    }
    if (sink->file->write(data, qint64(bytes)) != qint64(bytes)) {
        sink->writeFailed = true;
        return 0;
    }
    return bytes;
}

DownloadError Transfer(const CString& url, Sink& sink, const DownloadOptions& options)
{
    CURL* curl = Curl().curl_easy_init();
    if (!curl)
        return DownloadError::Transfer;
    Curl().curl_easy_setopt(curl, CURLOPT_URL, static_cast<const char*>(url));
    SetSafeTransferOptions(curl, "https", static_cast<const char*>(options.caFile));
    Curl().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    Curl().curl_easy_setopt(curl, CURLOPT_TIMEOUT, options.timeoutSeconds);
    // Lets libcurl refuse a body whose announced length is too large; WriteBody's own count covers
    // a length that is not announced.
    Curl().curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(options.maxBytes));
    // A status of 400 or above becomes a failure, so a server's error page is not stored as the
    // file.
    Curl().curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    Curl().curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    Curl().curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // The progress callback runs only when this is switched off.
    Curl().curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Curl().curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Progress);
    Curl().curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    const CURLcode code = Curl().curl_easy_perform(curl);
    Curl().curl_easy_cleanup(curl);
    if (code == CURLE_ABORTED_BY_CALLBACK && sink.cancel && sink.cancel->load())
        return DownloadError::Cancelled;
    // The flags come before the general code: a stop in WriteBody arrives as a write error, which
    // would otherwise be reported as Transfer.
    if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return DownloadError::TooLarge;
    if (sink.writeFailed)
        return DownloadError::File;
    return code == CURLE_OK ? DownloadError::None : DownloadError::Transfer;
}

} // namespace

const CurlApi* CurlLibrary()
{
    static LateLibrary library(PAVO_LIBRARY_CURL, AFX_IDS_LATE_NETWORK);
    return library.Table<CurlApi>([](LateLibrary& lib, CurlApi& api) {
        // The initialisation comes after the binding because it is itself called through the table
        // just filled.
        return PAVO_CURL_FUNCTIONS(PAVO_LATE_BIND_MEMBER) api.curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    });
}

const CurlApi& Curl() { return *CurlLibrary(); }

void SetSafeTransferOptions(CURL* curl, const char* protocols, const char* caFile)
{
    Curl().curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, protocols);
    Curl().curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // 2 demands that the certificate matches the host name.
    Curl().curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (caFile && *caFile)
        Curl().curl_easy_setopt(curl, CURLOPT_CAINFO, caFile);
    // Without signals libcurl's time-outs do not disturb the other threads of the program.
    Curl().curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
}

DownloadError DownloadToFile(const CString& url, const CString& path, const DownloadOptions& options,
                             const std::function<bool(const CString&)>& accept)
{
    if (url.Left(8).CompareNoCase("https://") != 0)
        return DownloadError::BadUrl;
    if (!CurlLibrary())
        return DownloadError::Transfer;
    const QString target = path.ToQString();
    // The same directory keeps both names on one file system, which rename needs. Until
    // auto-removal is switched off, each early return deletes the temporary file.
    QTemporaryFile file(QFileInfo(target).absolutePath() + "/.download-XXXXXX");
    if (!file.open())
        return DownloadError::File;
    Sink sink{&file, options.maxBytes, options.cancel};
    DownloadError error = Transfer(url, sink, options);
    // Writes are buffered, so a full disk may show only here.
    if (error == DownloadError::None && !file.flush())
        error = DownloadError::File;
    file.close();
    if (error != DownloadError::None)
        return error;
    if (accept && !accept(CString::FromQString(file.fileName())))
        return DownloadError::Rejected;
    // rename(2) replaces the target in one step.
    const QByteArray from = QFile::encodeName(file.fileName());
    const QByteArray to = QFile::encodeName(target);
    if (std::rename(from.constData(), to.constData()) != 0)
        return DownloadError::File;
    // The file now bears the target's name; the destructor must not try to remove the old one.
    file.setAutoRemove(false);
    return DownloadError::None;
}

// Works byte by byte in the string's own encoding: a space becomes %20, and byte 0xE9 becomes %E9
// (0xE9 >> 4 is 14, E; 0xE9 & 15 is 9). The unsigned cast keeps the table index from going
// negative for bytes above 0x7F.
CString UrlEscape(const CString& value)
{
    static const char hex[] = "0123456789ABCDEF";
    CString out;
    const char* p = value;
    for (; *p; ++p) {
        const auto c = static_cast<unsigned char>(*p);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}
