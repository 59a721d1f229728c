/*
 * Collects the body of a GET in a string, with limits on size, silence and total time. HttpGet
 * checks the scheme, sets the options and blocks in curl_easy_perform, while libcurl calls
 * HttpGetWrite for each chunk and HttpGetProgress in between. Both callbacks end a transfer by
 * returning a value libcurl takes as an error, and note the real reason in the shared HttpGetSink.
 * HttpGet reads those flags before it looks at libcurl's code.
 */
#include "platform/net/HttpGet.h"

#include "platform/net/CurlSetup.h"

#include <chrono>

namespace {

using HttpGetClock = std::chrono::steady_clock;

// Holds pointers to HttpGet's own arguments, so it is valid only during that call. Of the four
// flags, stopped means success and the others a failure.
struct HttpGetSink {
    CString* body;
    const HttpGetOptions* options;
    const std::function<bool(const CString&)>* enough;
    HttpGetClock::time_point lastData;
    bool tooLarge = false;
    bool stopped = false;
    bool idle = false;
    bool cancelled = false;
};

size_t HttpGetWrite(char* data, size_t size, size_t count, void* user)
{
    auto* sink = static_cast<HttpGetSink*>(user);
    const size_t bytes = size * count;
    sink->lastData = HttpGetClock::now();
    // Tested before appending, so body stays within maxBytes and keeps the earlier chunks when the
    // next one is too much.
    if ((long long)sink->body->GetLength() + (long long)bytes > sink->options->maxBytes) {
        sink->tooLarge = true;
        return 0;
    }
    *sink->body += CString(data, int(bytes));
    // The pointer is set in every case; the function behind it may be empty, hence the first test.
    if (*sink->enough && (*sink->enough)(*sink->body)) {
        sink->stopped = true;
        return 0; // ends the transfer; not a failure
    }
    return bytes;
}

int HttpGetProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto* sink = static_cast<HttpGetSink*>(user);
    if (sink->options->cancel && sink->options->cancel->load()) {
        sink->cancelled = true;
        return 1;
    }
    const auto idleFor =
        std::chrono::duration_cast<std::chrono::milliseconds>(HttpGetClock::now() - sink->lastData).count();
    // The clock starts just before the transfer, so connecting and waiting for the first byte
    // count as silence too. With a limit of 2000 ms, 2000 goes on and 2001 ends it.
    if (idleFor > sink->options->idleTimeoutMs) {
        sink->idle = true;
        return 1;
    }
    return 0;
}

} // namespace

HttpGetError HttpGet(const CString& url, const HttpGetOptions& options, CString& body,
                     const std::function<bool(const CString&)>& enough)
{
    body.Empty();
    const bool https = url.Left(8).CompareNoCase("https://") == 0;
    const bool http = url.Left(7).CompareNoCase("http://") == 0;
    if (!https && !(http && options.allowPlainHttp))
        return HttpGetError::BadUrl;
    CURL* curl = CurlLibrary() ? Curl().curl_easy_init() : nullptr;
    if (!curl)
        return HttpGetError::Transfer;
    HttpGetSink sink{&body, &options, &enough, HttpGetClock::now()};
    Curl().curl_easy_setopt(curl, CURLOPT_URL, static_cast<const char*>(url));
    SetSafeTransferOptions(curl, options.allowPlainHttp ? "http,https" : "https",
                           static_cast<const char*>(options.caFile));
    Curl().curl_easy_setopt(curl, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    // Connecting gets the same limit as the whole transfer, so in practice the idle check ends a
    // slow connection first when its limit is shorter.
    Curl().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.timeLimitMs);
    Curl().curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.timeLimitMs);
    Curl().curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, HttpGetWrite);
    Curl().curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    Curl().curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    Curl().curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, HttpGetProgress);
    Curl().curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &sink);
    const CURLcode code = Curl().curl_easy_perform(curl);
    Curl().curl_easy_cleanup(curl);
    // An early end wanted by enough reaches libcurl as a write error, so it must be recognised
    // before the code is examined.
    if (sink.stopped)
        return HttpGetError::None;
    if (sink.cancelled)
        return HttpGetError::Cancelled;
    if (sink.tooLarge)
        return HttpGetError::TooLarge;
    if (sink.idle)
        return HttpGetError::TimedOut;
    switch (code) {
    case CURLE_OK:
        // An HTTP error status also ends here: a 404 page counts as success, with its text in
        // body.
        return HttpGetError::None;
    case CURLE_COULDNT_RESOLVE_HOST:
        return HttpGetError::Resolve;
    case CURLE_COULDNT_CONNECT:
        return HttpGetError::Connect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpGetError::TimedOut;
    case CURLE_GOT_NOTHING:
        return HttpGetError::NoAnswer;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return HttpGetError::BadUrl;
    default:
        return HttpGetError::Transfer;
    }
}
