// The desktop's keyring without a reachable secret service: a secret stored
// is found again in this process only, one never stored is not found (so the
// caller asks), and a removed one is gone; nothing hangs or fails.
#include "platform/win/Keyring.h"

#include <QtGlobal>
#include <gtest/gtest.h>

TEST(Keyring, WithoutASecretServiceSecretsLiveInTheProcess)
{
    const QByteArray kept = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/pavonel-test-bus");
    IKeyring& keyring = Keyring();
    CString secret = "unchanged";
    EXPECT_FALSE(keyring.Lookup("/tmp/jamais.mdb", secret));
    EXPECT_EQ(secret, CString("unchanged"));
    keyring.Store("/tmp/clients.mdb", CString::FromUtf8("Cl\xC3\xA9 1"));
    ASSERT_TRUE(keyring.Lookup("/tmp/clients.mdb", secret));
    EXPECT_EQ(secret, CString::FromUtf8("Cl\xC3\xA9 1"));
    keyring.Remove("/tmp/clients.mdb");
    EXPECT_FALSE(keyring.Lookup("/tmp/clients.mdb", secret));
    if (kept.isNull())
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    else
        qputenv("DBUS_SESSION_BUS_ADDRESS", kept);
}
