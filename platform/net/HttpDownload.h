#pragma once
// URL download to a file over libcurl, for the few files the program
// fetches from its paper service. Only HTTPS, with the peer's certificate
// and host name checked, no redirects, time-outs and a size cap. The body
// goes to a temporary file beside the target, which replaces the target
// (one rename) only when the transfer succeeded and the caller's check of
// the received file passed; otherwise nothing at the target changes.
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <atomic>
#include <functional>

struct DownloadOptions {
    long connectTimeoutSeconds = 15;
    long timeoutSeconds = 120;         // the whole transfer
    long long maxBytes = 64ll << 20;   // a larger body is refused
    CString caFile;                    // certificates to trust; empty: the system's
    // Set from another thread to end the transfer (checked several times a
    // second, also while no byte arrives).
    const std::atomic<bool>* cancel = nullptr;
};

// Why a download failed.
enum class DownloadError { None, BadUrl, Transfer, TooLarge, File, Rejected, Cancelled };

// Downloads url (an https address) to path ('/' path in the ANSI code page).
// accept, when given, sees the temporary file's path and decides whether
// it may replace the target. DownloadError::None on success.
DownloadError DownloadToFile(const CString& url, const CString& path, const DownloadOptions& options,
                             const std::function<bool(const CString& receivedPath)>& accept = {});

// The query value escaped for a URL (RFC 3986 unreserved characters kept).
CString UrlEscape(const CString& value);
