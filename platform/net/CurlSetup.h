#pragma once
// The libcurl set-up every transfer of the program shares: one global
// initialisation, no redirects, no signals, certificate and host name
// checked on https.
#include <curl/curl.h>

void InitCurlOnce();

// protocols: "https", or "http,https" where the caller's setting allows
// plain http. caFile: certificates to trust; null or empty for the system's.
void SetSafeTransferOptions(CURL* curl, const char* protocols, const char* caFile);
