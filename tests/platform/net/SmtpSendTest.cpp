// Messages handed to a loopback SMTP server: submission only over TLS with a
// trusted certificate, a login that reaches the server, and nothing sent when
// either is missing.
#include "platform/net/MxLookup.h"
#include "platform/net/SmtpSend.h"
#include "tests/common/LoopbackSmtp.h"

#include <gtest/gtest.h>

#include <arpa/nameser.h>

namespace {

// Lines end in CRLF as SMTP wants, and the blank line parts the headers from the body.
const std::string kMessage = "From: a@exemple.test\r\nTo: b@exemple.test\r\nSubject: essai\r\n\r\nBonjour\r\n";

// The port and certificate come from the running server, so it must be started first. User and
// password stay unset: a test that wants a login adds them itself.
SmtpServer Local(const pavo_test::LoopbackSmtp& smtp, SmtpSecurity security)
{
    SmtpServer server;
    server.host = "localhost";
    server.port = smtp.Port();
    server.security = security;
    server.caFile = CString::FromQString(smtp.CaFile());
    server.timeoutSeconds = 20;
    return server;
}

} // namespace

TEST(SmtpSend, StartTlsWithLoginAndTlsFromTheStartDeliver)
{
    pavo_test::LoopbackSmtp starttls("starttls");
    ASSERT_GT(starttls.Port(), 0);
    SmtpServer server = Local(starttls, SmtpSecurity::StartTls);
    server.user = "pavo";
    server.password = pavo_test::LoopbackSmtp::kPassword;
    SmtpResult r = SendSmtpMessage(server, "a@exemple.test", {"b@exemple.test", "c@exemple.test"}, kMessage);
    EXPECT_TRUE(r.sent) << r.error;
    // The response kept is the one to the message itself, not a later goodbye, so a caller can
    // show what the server said on accepting it.
    EXPECT_EQ(std::string(r.lastResponse), "250 Accepted as message 0");
    ASSERT_EQ(starttls.Messages().size(), 1);
    // One message carries both recipients, in the order given; the server puts them on a line
    // ahead of the text it received.
    EXPECT_TRUE(starttls.Messages()[0].startsWith("RCPT: b@exemple.test,c@exemple.test\r\n"));
    EXPECT_FALSE(r.lastResponse.Find(pavo_test::LoopbackSmtp::kPassword) >= 0);

    pavo_test::LoopbackSmtp tls("tls");
    ASSERT_GT(tls.Port(), 0);
    // No user is set here, so this delivery goes through TLS without a login.
    r = SendSmtpMessage(Local(tls, SmtpSecurity::Tls), "a@exemple.test", {"b@exemple.test"}, kMessage);
    EXPECT_TRUE(r.sent) << r.error;
    EXPECT_EQ(tls.Messages().size(), 1);
}

TEST(SmtpSend, NoStartTlsOrAnUntrustedCertificateIsRefusedBeforeAnyMessage)
{
    pavo_test::LoopbackSmtp plain("plain");
    ASSERT_GT(plain.Port(), 0);
    SmtpResult r = SendSmtpMessage(Local(plain, SmtpSecurity::StartTls), "a@exemple.test", {"b@exemple.test"}, kMessage);
    EXPECT_FALSE(r.sent);
    // Must be checked before the next send, which does deliver a message to this same server.
    EXPECT_TRUE(plain.Messages().isEmpty());
    // An exchanger without STARTTLS still gets the message in the clear.
    r = SendSmtpMessage(Local(plain, SmtpSecurity::Exchanger), "a@exemple.test", {"b@exemple.test"}, kMessage);
    EXPECT_TRUE(r.sent) << r.error;

    pavo_test::LoopbackSmtp starttls("starttls");
    ASSERT_GT(starttls.Port(), 0);
    pavo_test::ScratchDir other;
    // A second certificate with its own key, unrelated to the one the server presents. Used as the
    // CA file below, it makes verification fail although the server does offer STARTTLS.
    ASSERT_TRUE(pavo_test::LoopbackSmtp::MakeCertificate(other.file("cert.pem"), other.file("key.pem")));
    SmtpServer server = Local(starttls, SmtpSecurity::StartTls);
    server.caFile = CString::FromQString(other.file("cert.pem"));
    r = SendSmtpMessage(server, "a@exemple.test", {"b@exemple.test"}, kMessage);
    EXPECT_FALSE(r.sent);
    EXPECT_TRUE(starttls.Messages().isEmpty());
}

// A CRLF inside an address would end the RCPT line and start a second command; a blank, angle
// brackets or an empty address would spoil the command's syntax. The sender is held to the same
// rule, with a bare line feed as its example.
TEST(SmtpSend, AddressesThatCouldInjectCommandsAreRefused)
{
    SmtpServer server;
    server.host = "localhost";
    server.port = 1;
    for (const char* bad : {"a@b.fr\r\nRCPT TO:<x@y.fr>", "a b@c.fr", "<a@b.fr>", ""})
        EXPECT_FALSE(SendSmtpMessage(server, "a@exemple.test", {bad}, kMessage).sent) << bad;
    EXPECT_FALSE(SendSmtpMessage(server, "a@b.fr\nX: y", {"b@c.fr"}, kMessage).sent);
}

TEST(MxLookup, AnswersAreReadWithinTheirBoundsAndSortedByPreference)
{
    // Header, the question "x.fr MX", then two MX answers (20 mx2.x.fr, 10
    // mx1 compressed against the question's name).
    std::vector<unsigned char> a = {0x12, 0x34, 0x81, 0x80, 0, 1, 0, 2, 0, 0, 0, 0};
    // A name on the wire is a run of labels, each after its length, closed by a zero. It starts at
    // offset 12, just after the header, and the answers point back there.
    const unsigned char qname[] = {1, 'x', 2, 'f', 'r', 0};
    a.insert(a.end(), qname, qname + sizeof qname);
    a.insert(a.end(), {0, ns_t_mx, 0, 1});
    // Appends one record: a pointer to offset 12 as its name, type MX, class IN, a lifetime of
    // 0x0E10 (3600) seconds, the data length, the preference and the exchanger. The preference's
    // high byte is fixed at 0, so pass no more than 255.
    const auto answer = [&](int preference, std::vector<unsigned char> exchange) {
        a.insert(a.end(), {0xC0, 12, 0, ns_t_mx, 0, 1, 0, 0, 0x0E, 0x10});
        // The length covers the two preference bytes too: 6 bytes of exchanger give 8.
        const int rdlen = 2 + int(exchange.size());
        a.insert(a.end(), {(unsigned char)(rdlen >> 8), (unsigned char)rdlen, 0, (unsigned char)preference});
        a.insert(a.end(), exchange.begin(), exchange.end());
    };
    // The less preferred host goes first, so the order checked below can only come from sorting.
    answer(20, {3, 'm', 'x', '2', 0xC0, 12});
    answer(10, {3, 'm', 'x', '1', 0xC0, 12});
    // The packet is 62 bytes: 22 of header and question, then 20 for each answer. The cuts below
    // go from 12 to 60, and the one at 42 falls exactly after the first answer: that too must give
    // nothing, as the header promises two.
    const std::vector<CString> hosts = ParseMxAnswer(a.data(), int(a.size()));
    ASSERT_EQ(hosts.size(), 2u);
    EXPECT_STREQ(hosts[0], "mx1.x.fr");
    EXPECT_STREQ(hosts[1], "mx2.x.fr");
    // Cut anywhere inside the records: nothing, and no read past the end.
    for (size_t cut = 12; cut < a.size(); cut += 3)
        EXPECT_TRUE(ParseMxAnswer(a.data(), int(cut)).empty()) << cut;

    SetMxResolver([](const CString& domain) { return std::vector<CString>{"mx." + domain}; });
    EXPECT_STREQ(LookupMailExchangers("y.test").at(0), "mx.y.test");
    // The resolver set above would answer for any text, so the empty result has to come from the
    // check of the name.
    EXPECT_TRUE(LookupMailExchangers("y.test;rm -rf").empty()) << "not a domain name";
    // The resolver is not tied to this test, so the lambda is taken out again for those that
    // follow.
    SetMxResolver({});
}
