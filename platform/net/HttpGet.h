#pragma once
// An HTTP/1.0 GET whose body comes back in memory, for the short text
// answers of a lookup service. The transfer has an idle time-out (no byte
// for that long ends it), an overall time limit and a size cap, follows no
// redirect, and speaks plain http only when the caller allows it.
#include "platform/afx/CString.h"

#include <atomic>
#include <functional>

struct HttpGetOptions {
    bool allowPlainHttp = false;
    long idleTimeoutMs = 2000;
    long timeLimitMs = 20000;
    long long maxBytes = 1 << 20;
    CString caFile; // certificates to trust; empty: the system's
    // Set from another thread to end the transfer (checked several times a second).
    const std::atomic<bool>* cancel = nullptr;
};

enum class HttpGetError {
    None,
    BadUrl,      // not http(s), or http where it is not allowed
    Resolve,     // the host name did not resolve
    Connect,     // no connection
    TimedOut,    // idle too long or over the time limit
    TooLarge,    // the body passed the size cap
    NoAnswer,    // the server closed the connection without an answer
    Cancelled,   // the caller's cancel flag was set
    Transfer     // any other failure (a malformed answer...)
};

// Fetches url into body (the bytes after the HTTP header, unread). enough,
// when given, sees the body received so far after each chunk; when it
// returns true the transfer ends there, successfully. On failure body keeps
// what arrived.
HttpGetError HttpGet(const CString& url, const HttpGetOptions& options, CString& body,
                     const std::function<bool(const CString& bodySoFar)>& enough = {});
