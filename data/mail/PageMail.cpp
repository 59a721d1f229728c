/*
 * Builds a mail from a page's HTML and pictures, hands it to a sender callback, and looks up
 * default mail settings. Send copies the request into a Content, BuildMessage turns that into the
 * MIME text, and the callback transmits it; the Outcome gathers successes, failed addresses and an
 * error. One message goes to all recipients together, or, in personal mode, a separate one to each
 * address. DetectMailSettings is independent of sending: it takes a handler name such as
 * DefaultMailtoHandler returns and reads Thunderbird's profile.
 */
#include "data/mail/PageMail.h"

#include "platform/afx/CodePage.h"
#include "platform/net/DesktopMail.h"
#include "platform/net/MxLookup.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTextStream>
#include <QUuid>

namespace pagemail {

namespace {

std::string MailBase64Lines(const QByteArray& bytes)
{
    const QByteArray encoded = bytes.toBase64();
    std::string out;
    // MIME limits an encoded line to 76 characters: 60 bytes encode to 80 characters, cut into
    // lines of 76 and 4. Empty input gives no line.
    for (qsizetype i = 0; i < encoded.size(); i += 76) {
        out.append(encoded.constData() + i, size_t(std::min<qsizetype>(76, encoded.size() - i)));
        out += "\r\n";
    }
    return out;
}

std::string MailJoin(const std::vector<CString>& list)
{
    std::string out;
    for (const CString& a : list) {
        if (!out.empty())
            out += ", ";
        out += a.GetString();
    }
    return out;
}

CString MailFileName(const CString& path)
{
    const int slash = path.ReverseFind('/');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

} // namespace

std::vector<CString> SplitAddresses(const CString& text)
{
    std::vector<CString> list;
    CString current;
    for (int i = 0; i <= text.GetLength(); ++i) {
        const char c = i < text.GetLength() ? text[i] : ';';
        if (c == ',' || c == ';') {
            current.Trim();
            if (!current.IsEmpty())
                list.push_back(current);
            current.Empty();
        } else {
            current += c;
        }
    }
    return list;
}

// An empty result means that a picture could not be read; Send relies on this, so a partial
// message must not be returned. Blind copies have no place in the headers: their addresses appear
// only in the recipient list Send gives to the sender.
std::string BuildMessage(const Content& content, const std::string& boundary)
{
    const std::string subject =
        CodePage::ToUtf8(std::string_view(content.subject.GetString(), size_t(content.subject.GetLength())));
    std::string m;
    m += "From: " + std::string(content.from.GetString()) + "\r\n";
    if (!content.to.empty())
        m += "To: " + MailJoin(content.to) + "\r\n";
    if (!content.cc.empty())
        m += "Cc: " + MailJoin(content.cc) + "\r\n";
    m += "Subject: =?UTF-8?B?" + QByteArray::fromStdString(subject).toBase64().toStdString() + "?=\r\n";
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toStdString() + "\r\n";
    // Each call makes a new identifier, so the separate messages of personal mode do not share
    // one.
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + "@pavonel>\r\n";
    m += "MIME-Version: 1.0\r\n";
    m += "Content-Type: multipart/related; type=\"text/html\"; boundary=\"" + boundary + "\"\r\n\r\n";
    // The HTML has to be the first part: with no "start" parameter in the header,
    // multipart/related takes the first part as the root that refers to the others.
    m += "--" + boundary + "\r\n";
    m += "Content-Type: text/html; charset=utf-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
    m += MailBase64Lines(QByteArray(content.html.GetString(), content.html.GetLength()));
    for (const CString& path : content.pictures) {
        QFile file(path.ToQString());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const std::string name = MailFileName(path).GetString();
        m += "--" + boundary + "\r\n";
        m += "Content-Type: image/png; name=\"" + name + "\"\r\n";
        m += "Content-Transfer-Encoding: base64\r\n";
        // The bare file name is the identifier that a "cid:" address in the HTML must match, so
        // pictures from different folders must not share a name.
        m += "Content-ID: <" + name + ">\r\n";
        m += "Content-Disposition: inline; filename=\"" + name + "\"\r\n\r\n";
        m += MailBase64Lines(file.readAll());
    }
    m += "--" + boundary + "--\r\n";
    return m;
}

Outcome Send(const Request& request, const Sender& sender)
{
    Outcome out;
    Content content;
    content.from = request.from;
    content.subject = request.subject;
    content.html = request.html;
    content.pictures = request.pictures;
    // From, To and Cc are copied unencoded into header lines, where a line break would begin
    // another header. The check comes before any message is built or sent.
    for (const CString* field : {&request.from, &request.subject, &request.to, &request.cc, &request.bcc})
        if (HasLineBreak(*field)) {
            out.error = "Un champ contient un saut de ligne.";
            return out;
        }
    // Counts messages, not recipients: one accepted mail to five addresses adds 1 to out.sent. The
    // result is also returned, as each caller treats a failure differently.
    const auto deliver = [&](const SmtpServer& server, const std::vector<CString>& rcpt, const std::string& data) {
        const SmtpResult r = sender(server, request.from, rcpt, data);
        if (r.sent) {
            ++out.sent;
            out.responses.push_back(r.lastResponse);
        }
        return r;
    };
    if (!request.personal) {
        content.to = SplitAddresses(request.to);
        content.cc = SplitAddresses(request.cc);
        std::vector<CString> rcpt = content.to;
        for (const CString& a : content.cc)
            rcpt.push_back(a);
        for (const CString& a : SplitAddresses(request.bcc))
            rcpt.push_back(a);
        const std::string data = BuildMessage(content);
        if (data.empty()) {
            out.error = CString::FromUtf8("Une image n'a pas pu être lue.");
            return out;
        }
        const SmtpResult r = deliver(request.server, rcpt, data);
        if (!r.sent)
            out.error = r.error + (r.lastResponse.IsEmpty() ? CString() : " (" + r.lastResponse + ")");
        return out;
    }
    std::vector<CString> addresses = SplitAddresses(request.to);
    // The last address typed is mailed first, and out.failed fills in that order too. Only the To
    // list is read in this mode; the Cc and Bcc texts are not used.
    for (auto it = addresses.rbegin(); it != addresses.rend(); ++it) {
        const CString& address = *it;
        const int at = address.Find('@');
        if (at < 0) {
            out.failed.push_back(address);
            continue;
        }
        content.to = {address};
        const std::string data = BuildMessage(content);
        // An unreadable picture ends the whole run, while out.sent keeps the count of messages
        // already delivered.
        if (data.empty()) {
            out.error = CString::FromUtf8("Une image n'a pas pu être lue.");
            return out;
        }
        if (!request.recipientServer) {
            const SmtpResult r = deliver(request.server, {address}, data);
            // Through the user's own server the first failure stops the run, leaving the remaining
            // addresses untried. With recipientServer set, a failure is noted in out.failed and
            // the loop goes on.
            if (!r.sent) {
                out.error = r.error + (r.lastResponse.IsEmpty() ? CString() : " (" + r.lastResponse + ")");
                return out;
            }
            continue;
        }
        // The domain is what follows the first "@". Of the servers found for it, only the first is
        // tried.
        const std::vector<CString> exchangers = LookupMailExchangers(address.Mid(at + 1));
        if (exchangers.empty()) {
            out.failed.push_back(address);
            continue;
        }
        SmtpServer exchanger = request.server;
        exchanger.host = exchangers.front();
        exchanger.port = 25;
        exchanger.security = SmtpSecurity::Exchanger;
        // The copy starts with the user's settings, so the login is cleared: the recipient's
        // server has no use for it and must not receive it.
        exchanger.user.Empty();
        exchanger.password.Empty();
        if (deliver(exchanger, {address}, data).sent)
            continue;
        // The exchanger refused: the user's own server, when there is one.
        if (request.server.host.IsEmpty() || !deliver(request.server, {address}, data).sent)
            out.failed.push_back(address);
    }
    return out;
}

// The two results are written only when a matching line is found, so values set by the caller
// beforehand survive every early return.
void DetectMailSettings(const CString& mailtoHandler, const CString& home, CString* pFrom, CString* pServer)
{
    if (mailtoHandler.Find("thunderbird") < 0 && mailtoHandler.Find("Thunderbird") < 0)
        return;
    const QString base = home.ToQString() + QStringLiteral("/.thunderbird/");
    QFile profiles(base + QStringLiteral("profiles.ini"));
    if (!profiles.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QString profile;
    bool relative = true;
    QTextStream in(&profiles);
    while (!in.atEnd()) {
        const QString line = in.readLine(4096).trimmed();
        // The default is a relative path. IsRelative counts only when it stands before the first
        // "Path=" line, where the loop stops: "IsRelative=0" makes the path be used without the
        // base folder.
        if (line.startsWith(QStringLiteral("IsRelative=")))
            relative = line.mid(11) != QStringLiteral("0");
        if (line.startsWith(QStringLiteral("Path="))) {
            profile = line.mid(5);
            break;
        }
    }
    // A ".." could lead out of the base folder, so such a path is not followed.
    if (profile.isEmpty() || profile.contains(QStringLiteral("..")))
        return;
    QFile prefs((relative ? base + profile : profile) + QStringLiteral("/prefs.js"));
    if (!prefs.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    // The value between the line's last two double quotes.
    const auto value = [](const QString& line) {
        const int close = line.lastIndexOf(QLatin1Char('"'));
        const int open = close > 0 ? line.lastIndexOf(QLatin1Char('"'), close - 1) : -1;
        return open >= 0 ? CString::FromQString(line.mid(open + 1, close - open - 1)) : CString();
    };
    QTextStream pin(&prefs);
    while (!pin.atEnd()) {
        const QString line = pin.readLine(4096);
        if (line.contains(QStringLiteral("mail.identity.id1.useremail")))
            *pFrom = value(line);
        // The loop ends at the server's line, so the address is found only if its line comes
        // earlier; in a sorted file "mail.identity" precedes "mail.smtpserver".
        if (line.contains(QStringLiteral("mail.smtpserver.smtp1.hostname")) ||
            line.contains(QStringLiteral("mail.smtpserver.smtp.hostname"))) {
            *pServer = value(line);
            break;
        }
    }
}

CString DefaultMailtoHandler()
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return CString();
    QProcess query;
    query.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/mailto")});
    // The wait is limited to three seconds so that a hanging tool cannot block the caller for
    // long; the second wait collects the killed process. The empty text returned then makes
    // DetectMailSettings leave at once.
    if (!query.waitForFinished(3000)) {
        query.kill();
        query.waitForFinished(1000);
        return CString();
    }
    return CString::FromQString(QString::fromUtf8(query.readAllStandardOutput().trimmed()));
}

} // namespace pagemail
