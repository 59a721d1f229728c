/*
 * Sends one finished message over SMTP with libcurl. SendSmtpMessage checks the addresses, sets up
 * the connection and envelope, then blocks in curl_easy_perform, which pulls the text through
 * SmtpRead and reports the server's replies to SmtpTrace. The result carries the last useful reply
 * on success and failure alike. The upload state, reply string, error buffer and recipient list
 * must all live until the transfer ends.
 */
#include "platform/net/SmtpSend.h"

#include "platform/net/CurlSetup.h"

#include <algorithm>
#include <cstring>

namespace {

struct SmtpUpload {
    const std::string* data;
    size_t offset = 0;
};

// Hands out the next piece and returns 0 once all is sent, which libcurl takes as the end of the
// message. With 100 bytes, 80 already sent and room for 64, it copies 20.
size_t SmtpRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* up = static_cast<SmtpUpload*>(user);
    const size_t n = std::min(size * count, up->data->size() - up->offset);
    std::memcpy(buffer, up->data->data() + up->offset, n);
    up->offset += n;
    return n;
}

// The server's replies as they arrive; the last one before the closing 221
// (the message's acceptance) is kept. Nothing the client sends passes here,
// so no credential can reach the log.
int SmtpTrace(CURL*, curl_infotype type, char* text, size_t size, void* user)
{
    if (type != CURLINFO_HEADER_IN)
        return 0;
    std::string line(text, size);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r'))
        line.pop_back();
    // Each reply overwrites the one before, so after "250 ok" and "221 bye" the 250 remains.
    if (!line.empty() && line.rfind("221", 0) != 0)
        *static_cast<std::string*>(user) = line;
    return 0;
}

// Refuses blanks, control characters and angle brackets, since the address is put between < and >
// on a command line. Bytes above 0x7F pass; as signed values they would fall below the blank.
bool SmtpAddressOk(const CString& address)
{
    if (address.IsEmpty())
        return false;
    for (int i = 0; i < address.GetLength(); ++i) {
        const unsigned char c = (unsigned char)address[i];
        if (c <= ' ' || c == '<' || c == '>' || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace

SmtpResult SendSmtpMessage(const SmtpServer& server, const CString& sender, const std::vector<CString>& recipients,
                           const std::string& data)
{
    SmtpResult result;
    // The empty list needs its own test, as all_of is true for it.
    if (!SmtpAddressOk(sender) || recipients.empty() ||
        !std::all_of(recipients.begin(), recipients.end(), SmtpAddressOk) || !SmtpAddressOk(server.host)) {
        result.error = CString::FromUtf8("adresse refusée");
        return result;
    }
    CURL* curl = CurlLibrary() ? Curl().curl_easy_init() : nullptr;
    if (!curl) {
        result.error = "libcurl";
        return result;
    }
    const bool tls = server.security == SmtpSecurity::Tls;
    CString url;
    url.Format("%s://%s:%d", tls ? "smtps" : "smtp", static_cast<const char*>(server.host), server.port);
    Curl().curl_easy_setopt(curl, CURLOPT_URL, static_cast<const char*>(url));
    SetSafeTransferOptions(curl, "smtp,smtps", static_cast<const char*>(server.caFile));
    // An exchanger gets encryption when it offers it and plain SMTP otherwise; the other modes
    // fail without it.
    Curl().curl_easy_setopt(curl, CURLOPT_USE_SSL,
                     long(server.security == SmtpSecurity::Exchanger ? CURLUSESSL_TRY : CURLUSESSL_ALL));
    // The user name and password are not given for an exchanger, whose connection may be
    // unencrypted.
    if (server.security != SmtpSecurity::Exchanger && !server.user.IsEmpty()) {
        Curl().curl_easy_setopt(curl, CURLOPT_USERNAME, static_cast<const char*>(server.user));
        Curl().curl_easy_setopt(curl, CURLOPT_PASSWORD, static_cast<const char*>(server.password));
    }
    const CString from = "<" + sender + ">";
    Curl().curl_easy_setopt(curl, CURLOPT_MAIL_FROM, static_cast<const char*>(from));
    curl_slist* rcpt = nullptr;
    // libcurl copies the string into the list, so the temporary may go.
    for (const CString& r : recipients)
        rcpt = Curl().curl_slist_append(rcpt, static_cast<const char*>("<" + r + ">"));
    Curl().curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, rcpt);
    SmtpUpload upload{&data};
    Curl().curl_easy_setopt(curl, CURLOPT_READFUNCTION, SmtpRead);
    Curl().curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    Curl().curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    Curl().curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 20L);
    Curl().curl_easy_setopt(curl, CURLOPT_TIMEOUT, server.timeoutSeconds);
    std::string last;
    Curl().curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, SmtpTrace);
    Curl().curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &last);
    // SmtpTrace is called only in verbose mode.
    Curl().curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    char error[CURL_ERROR_SIZE] = {};
    Curl().curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    const CURLcode code = Curl().curl_easy_perform(curl);
    // MAIL_RCPT keeps the pointer and not a copy, so the list is freed only after the transfer.
    Curl().curl_slist_free_all(rcpt);
    Curl().curl_easy_cleanup(curl);
    result.lastResponse = last.c_str();
    result.sent = code == CURLE_OK;
    // The buffer starts empty and may stay so; the code's general text then stands in.
    if (!result.sent)
        result.error = *error ? error : Curl().curl_easy_strerror(code);
    return result;
}
