#pragma once
// One message handed to an SMTP server over libcurl. Submission servers are
// reached on 587 with STARTTLS required or on 465 with TLS from the start,
// the certificate and host name checked, with an optional login. A
// recipient's own exchanger is reached on 25 without login, with STARTTLS
// whenever the server offers it.
#include "platform/afx/CString.h"

#include <string>
#include <vector>

enum class SmtpSecurity { StartTls = 0, Tls = 1, Exchanger = 2 };

struct SmtpServer {
    CString host;
    int port = 587;
    SmtpSecurity security = SmtpSecurity::StartTls;
    CString user;      // empty: no login
    CString password;  // never written anywhere
    CString caFile;    // certificates to trust; empty: the system's
    long timeoutSeconds = 60;
};

struct SmtpResult {
    bool sent = false;
    CString lastResponse; // the server's last reply line
    CString error;        // why it failed, in words
};

// Sends data (a complete message, CRLF line ends) from sender to every
// recipient (bare addresses). An address holding a line break or '<', '>'
// is refused before any connection.
SmtpResult SendSmtpMessage(const SmtpServer& server, const CString& sender, const std::vector<CString>& recipients,
                           const std::string& data);
