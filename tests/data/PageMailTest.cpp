// The page sent by e-mail: the MIME message, the order and failures of a
// personal sending, exchangers through a fake resolver, the mail settings
// found in a Thunderbird profile, and the dialog end to end against a
// loopback server.
#include "app/CTavixApp.h"
#include "view/dialogs/mail/CDlgSmtp.h"
#include "data/mail/PageMail.h"
#include "document/AppFolders.h"
#include "platform/net/MxLookup.h"
#include "platform/win/AfxMessageBox.h"
#include "resources/StringIds.h"
#include "tests/app/AppDialogUtil.h"
#include "tests/common/FakeKeyring.h"
#include "tests/common/LoopbackSmtp.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QRegularExpression>
#include <gtest/gtest.h>

using pavo_test::ClickModal;
using pavo_test::ModalControl;
using pavo_test::WhenModal;

namespace {

// Two small pictures in the folder, named as the export names them.
std::vector<CString> MailPictures(const pavo_test::ScratchDir& dir)
{
    std::vector<CString> paths;
    for (int i = 1; i <= 2; ++i) {
        QImage image(4, 3, QImage::Format_RGB32);
        // Red is 10 in the first picture and 20 in the second, so the two files differ in content.
        image.fill(qRgb(10 * i, 20, 30));
        // The names 1.png and 2.png have to match the cids in kMailHtml, since the message test
        // looks for a part under the name each cid gives.
        const QString path = dir.file(QString::number(i) + ".png");
        image.save(path);
        paths.push_back(CString::FromQString(path));
    }
    return paths;
}

// The accented letters are UTF-8 bytes here, unlike the code page subject of the message test; the
// decoded page is compared with these bytes exactly.
const char* kMailHtml = "<html><body><img src=\"cid:1.png\"><img src=\"cid:2.png\">\xC3\xA9t\xC3\xA9</body></html>";

// One accepted sending. The envelope recipients are held apart from the message text, so a test
// can see that a blind copy is in the one and not in the other.
struct SentMessage {
    CString host;
    int port;
    SmtpSecurity security;
    std::vector<CString> to;
    std::string data;
};

// Takes the place of the network for pagemail::Send: it accepts whatever is not addressed to a
// host in refusedHosts and records it in order. A refused attempt leaves no entry, so positions in
// sent count successes alone.
struct RecordingSender {
    std::vector<SentMessage> sent;
    std::vector<CString> refusedHosts;
    pagemail::Sender Sender()
    {
        // The function holds a pointer to this recorder, which must therefore outlive it; the
        // tests read sent after Send has returned.
        return [this](const SmtpServer& s, const CString&, const std::vector<CString>& to, const std::string& data) {
            SmtpResult r;
            r.sent = std::find(refusedHosts.begin(), refusedHosts.end(), s.host) == refusedHosts.end();
            if (r.sent) {
                sent.push_back({s.host, s.port, s.security, to, data});
                r.lastResponse = "250 OK";
            }
            return r;
        };
    }
};

void TypeIn(int id, const char* text)
{
    // A control that is missing or is not a line edit is passed over silently; setText replaces
    // the whole content, including a value the dialog filled in itself.
    if (auto* edit = qobject_cast<QLineEdit*>(ModalControl(id)))
        edit->setText(QString::fromUtf8(text));
}

QString ReadAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty text.
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

} // namespace

TEST(PageMail, MessageIsMultipartRelatedWithAPartForEveryCid)
{
    pavo_test::ScratchDir dir;
    pagemail::Content c;
    c.from = "moi@exemple.test";
    c.to = {"a@x.test", "b@y.test"};
    c.subject = "Page \xE9t\xE9"; // code page text
    c.html = kMailHtml;
    c.pictures = MailPictures(dir);
    // A given boundary makes the delimiters predictable, so they can be searched for literally.
    const QString m = QString::fromStdString(pagemail::BuildMessage(c, "BOUNDARY"));
    EXPECT_TRUE(m.contains("Content-Type: multipart/related; type=\"text/html\"; boundary=\"BOUNDARY\"\r\n"));
    EXPECT_TRUE(m.contains("To: a@x.test, b@y.test\r\n"));
    EXPECT_TRUE(m.contains("Subject: =?UTF-8?B?" + QByteArray("Page \xC3\xA9t\xC3\xA9").toBase64() + "?=\r\n"));
    EXPECT_TRUE(m.contains("Content-Type: text/html; charset=utf-8\r\n"));
    // One delimiter opens the page and two open the pictures. The closing one has two more dashes
    // before its line break and so is not counted.
    EXPECT_EQ(m.count("\r\n--BOUNDARY\r\n"), 3);
    EXPECT_TRUE(m.endsWith("\r\n--BOUNDARY--\r\n"));
    // The page travels whole, and each "cid:" it names has its part.
    const int body = m.indexOf("Content-Transfer-Encoding: base64\r\n\r\n") + 37;
    // The 37 added to body is the length of the text searched for: 33 characters of header and two
    // line breaks of two. The slice stops at the next delimiter, and fromBase64 skips the line
    // breaks inside it.
    const QByteArray page = QByteArray::fromBase64(m.mid(body, m.indexOf("--BOUNDARY", body) - body).toLatin1());
    EXPECT_EQ(page, QByteArray(kMailHtml));
    // The capture runs up to the closing quote, giving 1.png and 2.png.
    const QRegularExpression cid("cid:([^\"]+)");
    int cids = 0;
    for (auto it = cid.globalMatch(QString::fromUtf8(page)); it.hasNext(); ++cids) {
        const QString name = it.next().captured(1);
        EXPECT_TRUE(m.contains("Content-Type: image/png; name=\"" + name + "\"\r\nContent-Transfer-Encoding: base64\r\n"
                               "Content-ID: <" + name + ">\r\n")) << name.toStdString();
    }
    EXPECT_EQ(cids, 2);

    c.pictures.push_back(CString::FromQString(dir.file("missing.png")));
    EXPECT_TRUE(pagemail::BuildMessage(c).empty()) << "an unreadable picture sends nothing";
}

TEST(PageMail, PersonalSendingGoesFromTheLastAddressAndListsTheFailedOnes)
{
    RecordingSender rec;
    pagemail::Request r;
    r.from = "moi@exemple.test";
    // Both separators are used, and the middle entry has no '@'.
    r.to = "a@x.test, sans-arobase; b@y.test";
    r.html = "<html></html>";
    r.personal = true;
    r.server.host = "smtp.exemple.test";
    pagemail::Outcome out = pagemail::Send(r, rec.Sender());
    // Three entries give two sendings: the recorder refuses no host here, so the entry without '@'
    // never reached it.
    ASSERT_EQ(rec.sent.size(), 2u);
    EXPECT_STREQ(rec.sent[0].to.at(0), "b@y.test");
    EXPECT_STREQ(rec.sent[1].to.at(0), "a@x.test");
    EXPECT_NE(rec.sent[0].data.find("To: b@y.test\r\n"), std::string::npos);
    ASSERT_EQ(out.failed.size(), 1u);
    EXPECT_STREQ(out.failed[0], "sans-arobase");
    EXPECT_FALSE(out.Succeeded()) << "not every address got its message";

    // Together: one message, blind copies in the envelope only.
    rec.sent.clear();
    r.personal = false;
    r.to = "a@x.test, b@y.test";
    r.bcc = "cache@z.test";
    out = pagemail::Send(r, rec.Sender());
    ASSERT_EQ(rec.sent.size(), 1u);
    // Two addresses from the To field and the blind copy share one envelope.
    EXPECT_EQ(rec.sent[0].to.size(), 3u);
    EXPECT_EQ(rec.sent[0].data.find("cache@z.test"), std::string::npos);
    EXPECT_TRUE(out.Succeeded());

    // The line break would end the Subject field, and the rest would be read as a Bcc header of
    // its own.
    r.subject = "Sujet\r\nBcc: x@y.fr";
    // Emptied again so that an empty list after the call means this request sent nothing.
    rec.sent.clear();
    out = pagemail::Send(r, rec.Sender());
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_FALSE(out.error.IsEmpty()) << "a line break in a header field is refused";
}

TEST(PageMail, RecipientsExchangersComeFromTheResolverAndTheServerIsTheFallback)
{
    // The resolver is set for the whole process, not for one request: x.test has two exchangers,
    // y.test has one and other domains have none.
    SetMxResolver([](const CString& domain) {
        if (domain == "x.test")
            return std::vector<CString>{"mx1.x.test", "mx2.x.test"};
        if (domain == "y.test")
            return std::vector<CString>{"mx.y.test"};
        return std::vector<CString>{};
    });
    RecordingSender rec;
    rec.refusedHosts = {"mx.y.test"};
    pagemail::Request r;
    r.from = "moi@exemple.test";
    r.to = "a@x.test,b@y.test,c@inconnu.test";
    r.html = "<html></html>";
    r.personal = r.recipientServer = true;
    r.server.host = "smtp.exemple.test";
    r.server.user = "moi";
    r.server.password = "secret";
    pagemail::Outcome out = pagemail::Send(r, rec.Sender());
    // Takes the fake resolver out again before the checks, so that a failing ASSERT cannot leave
    // it in place for later tests.
    SetMxResolver({});
    ASSERT_EQ(rec.sent.size(), 2u);
    // y.test's exchanger refused: the user's own server took it.
    EXPECT_STREQ(rec.sent[0].host, "smtp.exemple.test");
    EXPECT_STREQ(rec.sent[0].to.at(0), "b@y.test");
    EXPECT_STREQ(rec.sent[1].host, "mx1.x.test");
    // Port 25 is the standard port on which mail servers take mail from one another.
    EXPECT_EQ(rec.sent[1].port, 25);
    EXPECT_EQ(int(rec.sent[1].security), int(SmtpSecurity::Exchanger));
    // The user's server would have accepted this one too, but it steps in after a refusal, not
    // when the domain has no exchanger.
    ASSERT_EQ(out.failed.size(), 1u);
    EXPECT_STREQ(out.failed[0], "c@inconnu.test") << "no exchanger found";
}

TEST(PageMail, ThunderbirdProfileGivesSenderAndServerOtherMailersNothing)
{
    pavo_test::ScratchDir home;
    // QFile creates no folders, so the profile folder, and .thunderbird above it, must exist
    // before the two files are written.
    QDir().mkpath(home.file(".thunderbird/abcd.default"));
    QFile ini(home.file(".thunderbird/profiles.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // With IsRelative=1 the Path is taken from the folder of profiles.ini, which leads to
    // .thunderbird/abcd.default.
    ini.write("[General]\nStartWithLastProfile=1\n\n[Profile0]\nName=default\nIsRelative=1\nPath=abcd.default\n");
    ini.close();
    QFile prefs(home.file(".thunderbird/abcd.default/prefs.js"));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    // Two servers are listed and the first, smtp1, is the expected answer.
    prefs.write("user_pref(\"mail.identity.id1.useremail\", \"jean@exemple.test\");\n"
                "user_pref(\"mail.smtpserver.smtp1.hostname\", \"smtp.exemple.test\");\n"
                "user_pref(\"mail.smtpserver.smtp2.hostname\", \"autre.test\");\n");
    // Closing writes out the buffered text, which must be on disk before the detection reads it.
    prefs.close();
    const CString root = CString::FromQString(home.path());
    const struct {
        const char* handler;
        const char* from;
        const char* server;
    } cases[] = {
        {"thunderbird.desktop", "jean@exemple.test", "smtp.exemple.test"},
        {"org.mozilla.Thunderbird.desktop", "jean@exemple.test", "smtp.exemple.test"},
        {"org.gnome.Evolution.desktop", "", ""},
        {"", "", ""},
    };
    // The same profile is there for all four handlers, so the empty answers come from the
    // handler's name and not from absent files.
    for (const auto& c : cases) {
        CString from, server;
        pagemail::DetectMailSettings(c.handler, root, &from, &server);
        EXPECT_STREQ(from, c.from) << c.handler;
        EXPECT_STREQ(server, c.server) << c.handler;
    }
}

TEST(PageMail, DialogSendsPersonallyStoresWhatWasTypedAndKeepsThePasswordOut)
{
    pavo_test::LoopbackSmtp smtp("starttls");
    ASSERT_GT(smtp.Port(), 0);
    pavo_test::FakeKeyring keyring;
    CTavixApp app;
    app.SetRegistryKey("Tavix");
    pavo_test::ScratchDir dir;
    CStringArray pictures;
    for (const CString& p : MailPictures(dir))
        pictures.Add(p);
    const QString port = QString::number(smtp.Port());
    const auto run = [&](const char* to, bool personal) {
        CDlgSmtp dialog;
        // The loopback server runs with starttls, so the dialog is given that server's own CA
        // file.
        dialog.m_strCaFile = CString::FromQString(smtp.CaFile());
        dialog.SetMessage("Ma page", kMailHtml, pictures);
        // Arranged before DoModal, which does not return until the dialog closes; the actions run
        // once it is open.
        WhenModal([&] {
            auto* book = qobject_cast<QAbstractButton*>(pavo_test::ModalControl(CDlgSmtp::IDC_BOOK));
            EXPECT_TRUE(book && !book->icon().isNull()) << "the address book's picture";
            TypeIn(CDlgSmtp::IDC_FROM, "moi@exemple.test");
            TypeIn(CDlgSmtp::IDC_TO, to);
            TypeIn(CDlgSmtp::IDC_SERVER, "localhost");
            TypeIn(CDlgSmtp::IDC_PORT, port.toUtf8().constData());
            TypeIn(CDlgSmtp::IDC_USER, "pavo");
            TypeIn(CDlgSmtp::IDC_PASSWORD, pavo_test::LoopbackSmtp::kPassword);
            if (personal)
                ClickModal(CDlgSmtp::IDC_PERSONAL);
            ClickModal(IDOK);
        });
        return dialog.DoModal();
    };
    CMessageBoxScript boxes{IDOK, IDOK, IDOK};
    EXPECT_EQ(run("a@x.test, b@y.test", true), IDOK);
    // Messages accumulate over both runs: two after this one, three after the next.
    const QStringList got = smtp.Messages();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].startsWith("RCPT: b@y.test\r\n"));
    EXPECT_TRUE(got[1].startsWith("RCPT: a@x.test\r\n"));
    ASSERT_EQ(boxes.Count(), 1);
    CString sentText;
    sentText.LoadString(IDS_MAIL_SENT);
    EXPECT_STREQ(boxes.Boxes()[0].text, sentText);
    // What was typed is kept; the password only in the keyring.
    EXPECT_STREQ(app.GetProfileString("Defaults", "eTo"), "a@x.test, b@y.test");
    EXPECT_STREQ(app.GetProfileString("Defaults", "eFrom"), "moi@exemple.test");
    EXPECT_STREQ(app.GetProfileString("Defaults", "Serveur"), "localhost");
    EXPECT_EQ(int(app.GetProfileInt("Defaults", "ServeurPort", 0)), smtp.Port());
    // The user name and server may be stored in clear, but the settings file must not hold the
    // password.
    EXPECT_FALSE(ReadAll(app.Profile().UserFile()).contains(pavo_test::LoopbackSmtp::kPassword));
    const QString log = ReadAll((GetAppDataFolder(FALSE) + "SendMessage.log").ToQString());
    // The log has one line for each message, the server's last response to it, in the order of
    // sending.
    EXPECT_EQ(log, "250 Accepted as message 0\n250 Accepted as message 1\n");
    ASSERT_EQ(keyring.secrets.size(), 1u);
    EXPECT_STREQ(keyring.secrets.begin()->second, pavo_test::LoopbackSmtp::kPassword);

    // An address without '@': listed, the others sent, no success and no
    // settings stored.
    EXPECT_EQ(run("sans-arobase, c@z.test", true), IDOK);
    EXPECT_EQ(smtp.Messages().size(), 3);
    // The script counts boxes over both runs, so the second run's box is at index 1.
    ASSERT_EQ(boxes.Count(), 2);
    EXPECT_TRUE(std::string(boxes.Boxes()[1].text).find("\nsans-arobase") != std::string::npos);
    // Still the first run's list: a sending with a failed address closes the dialog with IDOK but
    // leaves the stored settings alone.
    EXPECT_STREQ(app.GetProfileString("Defaults", "eTo"), "a@x.test, b@y.test");
}

TEST(PageMail, NoRecipientKeepsTheDialogOpen)
{
    CTavixApp app;
    CDlgSmtp dialog;
    CMessageBoxScript boxes{IDOK};
    WhenModal([] {
        ClickModal(IDOK);
        // Arranged after the OK click, for the dialog that is still open once the script has
        // answered the message box. Had OK closed it, DoModal would not return IDCANCEL.
        WhenModal([] { ClickModal(IDCANCEL); });
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    ASSERT_EQ(boxes.Count(), 1);
    CString text;
    text.LoadString(IDS_MAIL_NO_RECIPIENT);
    EXPECT_STREQ(boxes.Boxes()[0].text, text);
}

TEST(PageMail, DialogOpensFoldedAndTheServerRowsFoldOnceAServerIsKnown)
{
    CTavixApp app;
    app.SetRegistryKey("Tavix");
    const auto shown = [](int id) {
        QWidget* w = ModalControl(id);
        // A control that does not exist counts as hidden.
        return w && w->isVisible();
    };
    const auto look = [&](const char* server) {
        // Written before the dialog is made, so that it opens with this server already stored.
        app.WriteProfileString("Defaults", "Serveur", server);
        std::vector<bool> seen;
        CDlgSmtp dialog;
        WhenModal([&] {
            // Six answers are gathered: copy field, personal box and server field as the dialog
            // opens, then the same three after the fold button is pressed.
            seen = {shown(CDlgSmtp::IDC_CC), shown(CDlgSmtp::IDC_PERSONAL), shown(CDlgSmtp::IDC_SERVER)};
            pavo_test::ClickModalWindow(CDlgSmtp::IDC_FOLD);
            seen.insert(seen.end(),
                        {shown(CDlgSmtp::IDC_CC), shown(CDlgSmtp::IDC_PERSONAL), shown(CDlgSmtp::IDC_SERVER)});
            ClickModal(IDCANCEL);
        });
        dialog.DoModal();
        return seen;
    };
    EXPECT_EQ(look("smtp.exemple.test"), std::vector<bool>({false, false, false, true, true, true}));
    EXPECT_EQ(look(""), std::vector<bool>({false, false, true, true, true, true})) << "the server stays to be filled in";
    // A null value removes the entry, so the server stored here does not carry over to a later
    // test.
    app.WriteProfileString("Defaults", "Serveur", nullptr);
}
