#pragma once
// The libcurl set-up every transfer of the program shares: the library
// opened and initialised at the first transfer, no redirects, no signals,
// certificate and host name checked on https.
// Calls go through the table of functions, which curl's checking macros
// cannot wrap.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "platform/win/LateLibrary.h"

struct CurlApi {
    PAVO_LATE_FUNCTION(curl_global_init);
    PAVO_LATE_FUNCTION(curl_easy_init);
    PAVO_LATE_FUNCTION(curl_easy_setopt);
    PAVO_LATE_FUNCTION(curl_easy_perform);
    PAVO_LATE_FUNCTION(curl_easy_cleanup);
    PAVO_LATE_FUNCTION(curl_easy_strerror);
    PAVO_LATE_FUNCTION(curl_slist_append);
    PAVO_LATE_FUNCTION(curl_slist_free_all);
};

// libcurl, opened and initialised once; null when it cannot be used (the
// user is told).
const CurlApi* CurlLibrary();
// The table, once CurlLibrary() has given it.
const CurlApi& Curl();

// protocols: "https", or "http,https" where the caller's setting allows
// plain http. caFile: certificates to trust; null or empty for the system's.
void SetSafeTransferOptions(CURL* curl, const char* protocols, const char* caFile);
