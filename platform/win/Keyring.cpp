/*
 * Keeps passwords in a map for the session and, when libsecret can be loaded, in the desktop's
 * secret service as well. Lookups try the map first and copy what the service finds into it;
 * storing and removing change the map before the service, so they take effect in this process even
 * if the service fails. Callers reach the keyring through Keyring(), which follows a pointer that
 * SetKeyring can redirect.
 */
#include "platform/win/Keyring.h"

// gio names a member "signals", which Qt defines as a keyword.
#undef signals
#include <libsecret/secret.h>

#include "platform/win/LateLibrary.h"

#include "LateLibraries.h"

#include <map>
#include <string>

namespace {

const SecretSchema* PasswordSchema()
{
    // Built once and kept for the whole run, since its address is handed out. The zeroed
    // attributes after "path" end the list for libsecret.
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = "org.pavonel.DataFilePassword";
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0].name = "path";
        s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
        return s;
    }();
    return &schema;
}

// This list is expanded twice, into the members of SecretApi and into their binding, so a function
// added here is also required: if one is missing, the whole library counts as unusable.
#define PAVO_SECRET_FUNCTIONS(F) \
    F(secret_password_store_sync) F(secret_password_lookup_sync) F(secret_password_clear_sync) \
    F(secret_password_free) F(g_error_free)

struct SecretApi {
    PAVO_SECRET_FUNCTIONS(PAVO_LATE_MEMBER)
};

// libsecret, opened at the first password stored or looked up; null when it
// cannot be: passwords are then kept for the session only (the user is told
// once, when one is stored).
const SecretApi* SecretLibrary(bool tell)
{
    static LateLibrary library(PAVO_LIBRARY_SECRET, AFX_IDS_LATE_KEYRING);
    return library.Table<SecretApi>([](LateLibrary& lib, SecretApi& api) {
        // The macro leaves a trailing && after each Bind, which the final true completes; binding
        // stops at the first function not found.
        return PAVO_SECRET_FUNCTIONS(PAVO_LATE_BIND_MEMBER) true;
    }, tell);
}

void DropError(const SecretApi* api, GError* error)
{
    if (error)
        api->g_error_free(error);
}

// The secret service, with this process's memory in front of it.
class CSecretServiceKeyring : public IKeyring {
public:
    void Store(const CString& key, const CString& secret) override
    {
        const std::string path = key.ToUtf8(), value = secret.ToUtf8();
        m_session[path] = secret;
        const SecretApi* api = SecretLibrary(true);
        if (!api)
            return;
        GError* error = nullptr;
        // The path is both the label shown for the entry and the attribute that lookup and removal
        // match on. The last null ends the attribute list.
        api->secret_password_store_sync(PasswordSchema(), SECRET_COLLECTION_DEFAULT, path.c_str(), value.c_str(),
                                        nullptr, &error, "path", path.c_str(), nullptr);
        // A failed store is not passed on: the copy in m_session still answers until the program
        // ends.
        DropError(api, error);
    }
    bool Lookup(const CString& key, CString& secret) override
    {
        const std::string path = key.ToUtf8();
        if (auto it = m_session.find(path); it != m_session.end()) {
            secret = it->second;
            return true;
        }
        // Not told here: a lookup without the library simply finds nothing.
        const SecretApi* api = SecretLibrary(false);
        if (!api)
            return false;
        GError* error = nullptr;
        gchar* value =
            api->secret_password_lookup_sync(PasswordSchema(), nullptr, &error, "path", path.c_str(), nullptr);
        DropError(api, error);
        // A missing entry and a failed call both give null, and both read as nothing kept.
        if (!value)
            return false;
        // Copied before the free, because the buffer belongs to libsecret and must go back through
        // its own function.
        secret = CString::FromUtf8(value);
        api->secret_password_free(value);
        m_session[path] = secret;
        return true;
    }
    void Remove(const CString& key) override
    {
        const std::string path = key.ToUtf8();
        // Erased first, or a later Lookup would still find the password here.
        m_session.erase(path);
        const SecretApi* api = SecretLibrary(false);
        if (!api)
            return;
        GError* error = nullptr;
        api->secret_password_clear_sync(PasswordSchema(), nullptr, &error, "path", path.c_str(), nullptr);
        DropError(api, error);
    }

private:
    std::map<std::string, CString> m_session;
};

CSecretServiceKeyring g_desktopKeyring;
IKeyring* g_pKeyring = &g_desktopKeyring;

} // namespace

IKeyring& Keyring() { return *g_pKeyring; }

void SetKeyring(IKeyring* pKeyring) { g_pKeyring = pKeyring ? pKeyring : &g_desktopKeyring; }
