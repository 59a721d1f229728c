#pragma once
// A loopback SMTP server for the mail tests (python3-aiosmtpd on 127.0.0.1):
// "starttls" requires STARTTLS before MAIL and offers login (user "pavo",
// password kPassword) only under TLS; "plain" offers no STARTTLS; "tls"
// speaks TLS from the start. Its certificate is made for localhost by
// openssl when the server starts; CaFile() trusts it. Every message received
// is kept as "NNN.eml" in Inbox(), its envelope's recipients on a first line
// "RCPT: a,b".
#include "tests/common/TestUtil.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>

namespace pavo_test {

class LoopbackSmtp {
public:
    static constexpr const char* kPassword = "s3cret-Pw!";

    explicit LoopbackSmtp(const QString& mode)
    {
        QDir().mkpath(Inbox());
        if (!MakeCertificate(m_dir.file("cert.pem"), m_dir.file("key.pem")))
            return;
        QFile script(m_dir.file("smtp.py"));
        if (script.open(QIODevice::WriteOnly))
            script.write(kServer);
        script.close();
        // The distribution's interpreter: aiosmtpd comes as a Debian package.
        m_process.start("/usr/bin/python3", {script.fileName(), mode, m_dir.file("cert.pem"), m_dir.file("key.pem"), Inbox()});
        if (m_process.waitForStarted(10000) && m_process.waitForReadyRead(15000))
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~LoopbackSmtp()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    LoopbackSmtp(const LoopbackSmtp&) = delete;
    LoopbackSmtp& operator=(const LoopbackSmtp&) = delete;

    int Port() const { return m_port; } // 0 when the server did not start
    QString CaFile() const { return m_dir.file("cert.pem"); }
    QString Inbox() const { return m_dir.file("inbox"); }
    // The messages received, oldest first.
    QStringList Messages() const
    {
        QStringList out;
        const QDir inbox(Inbox());
        for (const QString& name : inbox.entryList({"*.eml"}, QDir::Files, QDir::Name)) {
            QFile f(inbox.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out << QString::fromUtf8(f.readAll());
        }
        return out;
    }

    // A self-signed certificate for localhost and 127.0.0.1.
    static bool MakeCertificate(const QString& cert, const QString& key)
    {
        QProcess openssl;
        openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                                  "-days", "2", "-subj", "/CN=localhost", "-addext",
                                  "subjectAltName=DNS:localhost,IP:127.0.0.1"});
        return openssl.waitForFinished(30000) && openssl.exitCode() == 0;
    }

private:
    static constexpr const char* kServer = R"PY(
import os, socket, ssl, sys, time
from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

mode, cert, key, inbox = sys.argv[1:5]

class Handler:
    async def handle_DATA(self, server, session, envelope):
        n = len(os.listdir(inbox))
        path = os.path.join(inbox, "%03d.eml" % n)
        with open(path + ".part", "wb") as f:
            f.write(("RCPT: " + ",".join(envelope.rcpt_tos) + "\r\n").encode())
            f.write(envelope.original_content or envelope.content)
        os.rename(path + ".part", path)
        return "250 Accepted as message %d" % n

def check(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == b"pavo" and auth_data.password == b"s3cret-Pw!"
    return AuthResult(success=ok)

with socket.socket() as s:
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
ctx.load_cert_chain(cert, key)
kw = dict(hostname="127.0.0.1", port=port, authenticator=check, auth_require_tls=True)
if mode == "starttls":
    kw.update(tls_context=ctx, require_starttls=True)
elif mode == "tls":
    kw.update(ssl_context=ctx)
c = Controller(Handler(), **kw)
c.start()
print(port, flush=True)
while True:
    time.sleep(3600)
)PY";

    ScratchDir m_dir;
    QProcess m_process;
    int m_port = 0;
};

} // namespace pavo_test
