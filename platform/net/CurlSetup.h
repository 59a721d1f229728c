#pragma once
// The libcurl set-up every transfer of the program shares: the library
// opened and initialised at the first transfer, no redirects, no signals,
// certificate and host name checked on https.
// Calls go through the table of functions, which curl's checking macros
// cannot wrap.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include "platform/win/LateLibrary.h"

#define PAVO_CURL_FUNCTIONS(F) \
    F(curl_global_init) F(curl_easy_init) F(curl_easy_setopt) F(curl_easy_perform) F(curl_easy_cleanup) \
    F(curl_easy_strerror) F(curl_slist_append) F(curl_slist_free_all)

struct CurlApi {
    PAVO_CURL_FUNCTIONS(PAVO_LATE_MEMBER)
};

// libcurl, opened and initialised once; null when it cannot be used (the
// user is told).
const CurlApi* CurlLibrary();
// The table, once CurlLibrary() has given it.
const CurlApi& Curl();

// protocols: "https", or "http,https" where the caller's setting allows
// plain http. caFile: certificates to trust; null or empty for the system's.
void SetSafeTransferOptions(CURL* curl, const char* protocols, const char* caFile);
