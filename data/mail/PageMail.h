#pragma once
// A page sent by e-mail: the MIME message (multipart/related, the page as
// text/html in UTF-8, one image/png part per picture named by the Content-ID
// the page's "cid:" references use), and the sending through one server or
// through each recipient's own exchanger, one message per recipient.
#include "platform/afx/CString.h"
#include "platform/net/SmtpSend.h"

#include <functional>
#include <string>
#include <vector>

namespace pagemail {

// The addresses of a field: separated by ',' or ';', blanks trimmed.
std::vector<CString> SplitAddresses(const CString& text);

struct Content {
    CString from;
    std::vector<CString> to, cc; // headers only; blind copies appear nowhere
    CString subject;             // code page text
    CString html;                // UTF-8
    std::vector<CString> pictures; // paths; the file name is the Content-ID
};

// The message with CRLF line ends; empty when a picture cannot be read.
std::string BuildMessage(const Content& content, const std::string& boundary = "pavonel-related-boundary-5a1f");

struct Request {
    CString from, to, cc, bcc, subject, html;
    std::vector<CString> pictures;
    bool personal = false;        // one message per "To" address
    bool recipientServer = false; // through each recipient's exchanger
    SmtpServer server;
};

struct Outcome {
    int sent = 0;
    std::vector<CString> failed; // addresses that got no message
    CString error;               // the sending stopped on this error
    std::vector<CString> responses; // the server's last reply after each message
    bool Succeeded() const { return error.IsEmpty() && failed.empty() && sent > 0; }
};

using Sender = std::function<SmtpResult(const SmtpServer&, const CString& from, const std::vector<CString>& to,
                                        const std::string& data)>;

// Sends as the dialog asked. Personal sending takes the "To" addresses from
// the last to the first. An address without '@', or whose domain has no
// exchanger, is listed as failed and the others still go.
Outcome Send(const Request& request, const Sender& sender = SendSmtpMessage);

// The sender and server the desktop's mail program uses, when it is
// Thunderbird (profiles.ini, then the profile's prefs.js under home). Any
// other program leaves both empty.
void DetectMailSettings(const CString& mailtoHandler, const CString& home, CString* pFrom, CString* pServer);
// The desktop's mailto handler (xdg-mime), empty when none.
CString DefaultMailtoHandler();

} // namespace pagemail
